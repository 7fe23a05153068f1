#pragma once
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

// The level's files as the level editor has changed them: the text of the level file and of
// each part it includes, changed in memory edit by edit and written only by Save. It knows
// where each authored object is declared and every reference the components spell out, so an
// edit can be checked for references it would leave pointing at nothing.
class LevelDraft {
 public:
  struct Declared {
    std::string file;     // the level file or a part, as the loader names it
    std::string pointer;  // "/objects/0/children/2"
  };
  // A string in a component that names an object or asset: "/Level/Runner",
  // "template:Closet/Door", "./Child", "../Sibling", ".", "asset:materials/gate".
  struct Reference {
    std::string holder;    // the path of the object whose component names it
    std::string type;      // the component's type
    int ordinal = 0;       // which component of that type on the holder
    std::string field;     // pointer inside the component: "/runner", "/bodyParts/1"
    std::string file, pointer;  // where the string is
    std::string written;   // as the file spells it
    std::string target;    // the absolute path it names, empty when it cannot name one
    bool resolves = false;  // an authored object or a declared asset has that path
    std::string Describe() const;  // "/Level/GameManager GameManager/runner -> /Level/Runner"
  };

  // Reads the level file and the parts its "include" lists from disk; the draft is then the
  // files as they are. False (with a line in error) when one cannot be read or parsed.
  bool Read(const std::string& levelFile, std::string* error);

  const std::string& LevelFile() const { return levelFile_; }
  const std::vector<std::string>& Files() const { return files_; }
  // The draft text of a file of the level; null for any other file.
  const std::string* Text(const std::string& file) const;
  void SetText(const std::string& file, std::string text);

  const Declared* Find(const std::string& path) const;
  // Where an asset is declared: "curves/pop" -> the file and "/assets/curves/pop".
  const Declared* FindAsset(const std::string& path) const;
  // The declared assets' paths, in name order.
  std::vector<std::string> AssetPaths() const;
  const std::vector<Reference>& References() const;
  // Describe() of every reference that names no authored object.
  std::vector<std::string> Dangling() const;

  // Whether any file's draft differs from what was read or last saved.
  bool Dirty() const;
  // Writes every file whose draft differs from the disk; a file changed on disk since it was
  // read is left alone and reported. Each file is replaced whole (written beside, renamed).
  bool Save(std::vector<std::string>& written, std::vector<std::string>& problems);

  // The absolute path a reference names from holder, or "" when it names none.
  static std::string Resolve(const std::string& written, const std::string& holder);

 private:
  void Index() const;

  std::string levelFile_;
  std::vector<std::string> files_;
  std::map<std::string, std::string> base_;  // as read or last saved
  std::map<std::string, std::string> texts_;
  mutable bool indexed_ = false;
  mutable std::unordered_map<std::string, Declared> byPath_;
  mutable std::map<std::string, Declared> assets_;
  mutable std::vector<Reference> refs_;
};
