#pragma once
#include <string>
#include <vector>

// Writes field changes made in play back into the level's files: each change goes into the
// file that declares its object, at the component and field it names, through a text patch
// that keeps the file's order, layout and every untouched value byte for byte.
class LevelSaver {
 public:
  struct Change {
    std::string objectPath;  // "/Level/Runner", "template:Closet"
    std::string type;        // the component's type name
    int ordinal = 0;         // which component of that type on the object (0 = the first)
    std::string field;       // JSON pointer inside the component: "/horSpeed", "/list/2"
    std::string json;        // the new value as JSON text
    // For a change inside a list or record: the whole top-level field, written instead when
    // the file does not spell the field out (it was at its default).
    std::string wholeField, wholeJson;
  };

  // Saves every change; a change that cannot be placed (an object made in play, a file that
  // changed shape) is reported in Problems() and the others are still written. Files are
  // replaced whole (written beside, then renamed), so a failed write never leaves half a file.
  bool Save(const std::string& levelFile, const std::vector<Change>& changes);
  // Writes one change into the text of the file that declares its object, whose declaration
  // is at objectPointer. False (text unchanged) with the reason in error.
  static bool Place(std::string& text, const std::string& objectPointer, const Change& change, std::string& error);

  const std::vector<std::string>& Problems() const { return problems_; }
  const std::vector<std::string>& Written() const { return written_; }

 private:
  std::vector<std::string> problems_;
  std::vector<std::string> written_;
};
