/*
 * Holds the texts of a level file and the files it includes, edited in memory, and indexes what
 * they declare and refer to. Read fills the texts and a copy of them as the base; SetText changes
 * a text and marks the index stale; the queries call Index, which parses again only when it is
 * stale. Save writes the files that differ from the base, and only where the disk still matches
 * it.
 */
#include "platform/editor/level_draft.h"
#include "platform/editor/text_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using nlohmann::json;

// Escapes a key for use in a JSON pointer: "a/b~c" becomes "a~1b~0c". Going character by character
// keeps an inserted '~' from being escaped again.
std::string Key(const std::string& k) {
  std::string out;
  for (const char c : k) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

// Goes by the beginning alone, so any string starting with '/' or '.' counts as a reference,
// whatever its field means.
bool LooksLikePath(const std::string& s) {
  return !s.empty() && (s[0] == '/' || s[0] == '.' || s.rfind("template:", 0) == 0 || s.rfind("asset:", 0) == 0);
}

// Holds references to the file name and to the index being filled, so it must not outlive them.
struct Walker {
  const std::string& file;
  std::unordered_map<std::string, LevelDraft::Declared>& byPath;
  std::vector<LevelDraft::Reference>& refs;

  // Goes down through arrays and objects to every string that looks like a path. The one ref is
  // reused: Objects has set its holder, type, ordinal and file, and each push copies it with the
  // place filled in. Its pointer starts at the document's root, "/objects/0/components/1/target",
  // while its field starts at the component, "/target".
  void Values(const json& v, const std::string& ptr, const std::string& field, LevelDraft::Reference& ref) {
    if (v.is_string() && LooksLikePath(v.get<std::string>())) {
      ref.field = field;
      ref.pointer = ptr;
      ref.written = v.get<std::string>();
      ref.target = LevelDraft::Resolve(ref.written, ref.holder);
      refs.push_back(ref);
    } else if (v.is_array()) {
      for (size_t i = 0; i < v.size(); ++i)
        Values(v[i], ptr + "/" + std::to_string(i), field + "/" + std::to_string(i), ref);
    } else if (v.is_object()) {
      for (auto it = v.begin(); it != v.end(); ++it)
        Values(it.value(), ptr + "/" + Key(it.key()), field + "/" + Key(it.key()), ref);
    }
  }

  // Walks the object tree and builds each path from the names above it: "Runner" under "Level" is
  // "/Level/Runner", and a template "Coin" is "template:Coin". Entries that are not objects are
  // skipped but still counted, so the pointers match the positions in the file.
  void Objects(const json& list, const std::string& listPtr, const std::string& parentPath, bool templates) {
    if (!list.is_array()) return;
    for (size_t i = 0; i < list.size(); ++i) {
      const json& o = list[i];
      if (!o.is_object()) continue;
      auto name = o.find("name");
      const std::string own = name != o.end() && name->is_string() ? name->get<std::string>() : "";
      // Templates take the "template:" prefix in place of the leading slash, as scene paths do.
      const std::string path = parentPath.empty() ? (templates ? "template:" : "/") + own : parentPath + "/" + own;
      const std::string ptr = listPtr + "/" + std::to_string(i);
      // Siblings of the same name: a path finds the first, so the first declaration wins.
      byPath.emplace(path, LevelDraft::Declared{file, ptr});
      if (auto comps = o.find("components"); comps != o.end() && comps->is_array()) {
        // Counts per type within one object, so two components of the same type get the ordinals 0
        // and 1 and can be told apart.
        std::map<std::string, int> ordinals;
        for (size_t c = 0; c < comps->size(); ++c) {
          const json& comp = (*comps)[c];
          if (!comp.is_object()) continue;
          LevelDraft::Reference ref;
          ref.holder = path;
          ref.type = comp.value("type", "");
          ref.ordinal = ordinals[ref.type]++;
          ref.file = file;
          const std::string cptr = ptr + "/components/" + std::to_string(c);
          for (auto it = comp.begin(); it != comp.end(); ++it)
            if (it.key() != "type") Values(it.value(), cptr + "/" + Key(it.key()), "/" + Key(it.key()), ref);
        }
      }
      if (auto children = o.find("children"); children != o.end())
        Objects(*children, ptr + "/children", path, templates);
    }
  }
};

}  // namespace

std::string LevelDraft::Reference::Describe() const {
  return holder + " " + type + field + " -> " + written;
}

// Relative paths start at the holder itself, not at its parent. From "/Level/Runner", "../Gate"
// first drops "/Runner" and then gives "/Level/Gate", while "./Gate" gives "/Level/Runner/Gate".
// An empty result means that the path cannot be resolved; a filled one need not name anything that
// exists.
std::string LevelDraft::Resolve(const std::string& written, const std::string& holder) {
  if (written.empty()) return "";
  if (written[0] == '/' || written.rfind("template:", 0) == 0 || written.rfind("asset:", 0) == 0) return written;
  if (written[0] != '.') return "";
  std::string cur = holder;
  size_t pos = 0;
  // At the last part end is the size, so pos passes it and the loop stops. A trailing slash gives
  // one empty part, which is skipped.
  while (pos <= written.size()) {
    size_t end = written.find('/', pos);
    if (end == std::string::npos) end = written.size();
    const std::string part = written.substr(pos, end - pos);
    if (part == "..") {
      const size_t slash = cur.rfind('/');
      if (slash == std::string::npos || slash == 0) return "";  // above a root
      cur.erase(slash);
    } else if (part != "." && !part.empty()) {
      cur += "/" + part;
    }
    pos = end + 1;
  }
  return cur;
}

// Drops the earlier draft, edits included. An included file that cannot be read makes the result
// false, but the other files are still loaded; error then names the last one that failed.
bool LevelDraft::Read(const std::string& levelFile, std::string* error) {
  levelFile_ = levelFile;
  files_.clear();
  base_.clear();
  texts_.clear();
  indexed_ = false;
  std::string text;
  if (!ReadText(levelFile, text)) {
    if (error) *error = levelFile + ": cannot be read";
    return false;
  }
  files_.push_back(levelFile);
  texts_[levelFile] = text;
  // With exceptions turned off, bad JSON comes back as a discarded value.
  const json level = json::parse(text, nullptr, false);
  if (level.is_discarded()) {
    if (error) *error = levelFile + ": not valid JSON";
    return false;
  }
  bool ok = true;
  if (auto inc = level.find("include"); level.is_object() && inc != level.end() && inc->is_array()) {
    // Includes are relative to the level file's folder. Only the level file's own list is
    // followed, not lists in the included files.
    const std::filesystem::path folder = std::filesystem::path(levelFile).parent_path();
    for (const json& part : *inc) {
      if (!part.is_string()) continue;
      const std::string name = (folder / part.get<std::string>()).string();
      if (!ReadText(name, text)) {
        if (error) *error = name + ": cannot be read";
        ok = false;
        continue;
      }
      files_.push_back(name);
      texts_[name] = text;
    }
  }
  // What the disk held at this moment, against which Dirty and Save compare.
  base_ = texts_;
  return ok;
}

const std::string* LevelDraft::Text(const std::string& file) const {
  auto it = texts_.find(file);
  return it == texts_.end() ? nullptr : &it->second;
}

// A file that is not part of the draft is ignored, and an equal text keeps the index valid.
void LevelDraft::SetText(const std::string& file, std::string text) {
  auto it = texts_.find(file);
  if (it == texts_.end() || it->second == text) return;
  it->second = std::move(text);
  indexed_ = false;
}

void LevelDraft::Index() const {
  if (indexed_) return;
  byPath_.clear();
  assets_.clear();
  refs_.clear();
  for (const std::string& file : files_) {
    // A text that does not parse adds nothing to the index, so references to what it declares
    // count as dangling until it parses again.
    const json doc = json::parse(texts_.at(file), nullptr, false);
    if (!doc.is_object()) continue;
    Walker w{file, byPath_, refs_};
    if (auto t = doc.find("templates"); t != doc.end()) w.Objects(*t, "/templates", "", true);
    if (auto o = doc.find("objects"); o != doc.end()) w.Objects(*o, "/objects", "", false);
    // The index key is the plain "kind/name", while the pointer has both parts escaped. As with
    // objects, the first declaration in the order of files_ wins.
    if (auto a = doc.find("assets"); a != doc.end() && a->is_object())
      for (auto kind = a->begin(); kind != a->end(); ++kind)
        if (kind->is_object())
          for (auto it = kind->begin(); it != kind->end(); ++it)
            assets_.emplace(kind.key() + "/" + it.key(),
                            Declared{file, "/assets/" + Key(kind.key()) + "/" + Key(it.key())});
  }
  // Done after all files are walked, since a reference may name something declared in a later one.
  for (Reference& r : refs_)
    r.resolves = r.target.rfind("asset:", 0) == 0 ? assets_.count(r.target.substr(6)) > 0
                                                   : !r.target.empty() && byPath_.count(r.target);
  indexed_ = true;
}

// Null when nothing has that path. The pointer leads into the index, so it is good only until the
// index is built again.
const LevelDraft::Declared* LevelDraft::Find(const std::string& path) const {
  Index();
  auto it = byPath_.find(path);
  return it == byPath_.end() ? nullptr : &it->second;
}

const LevelDraft::Declared* LevelDraft::FindAsset(const std::string& path) const {
  Index();
  auto it = assets_.find(path);
  return it == assets_.end() ? nullptr : &it->second;
}

std::vector<std::string> LevelDraft::AssetPaths() const {
  Index();
  std::vector<std::string> out;
  for (const auto& [path, at] : assets_) out.push_back(path);
  return out;
}

// A view of the index itself; copy what must outlast the next SetText.
const std::vector<LevelDraft::Reference>& LevelDraft::References() const {
  Index();
  return refs_;
}

std::vector<std::string> LevelDraft::Dangling() const {
  std::vector<std::string> out;
  for (const Reference& r : References())
    if (!r.resolves) out.push_back(r.Describe());
  return out;
}

// Compares whole texts, so an edit that is taken back leaves the draft unchanged again.
bool LevelDraft::Dirty() const { return texts_ != base_; }

// Each file succeeds or fails on its own, and a failed one keeps its old base, so the next Save
// tries it again. The result looks at the whole problems list, so pass it in empty.
bool LevelDraft::Save(std::vector<std::string>& written, std::vector<std::string>& problems) {
  for (const std::string& file : files_) {
    const std::string& text = texts_[file];
    if (text == base_[file]) continue;
    std::string disk;
    // Guards against overwriting a change made by another program since the last read or save.
    if (!ReadText(file, disk) || disk != base_[file]) {
      problems.push_back(file + ": changed on disk since the level editor read it; not saved");
      continue;
    }
    if (!WriteText(file, text)) {
      problems.push_back(file + ": cannot be written");
      continue;
    }
    // The written text becomes the new base, so the next Save expects to find it on disk.
    base_[file] = text;
    written.push_back(file);
  }
  return problems.empty();
}
