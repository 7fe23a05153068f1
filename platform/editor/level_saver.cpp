/*
 * Writes changed component fields back into the JSON files that declare their objects. Save looks
 * up the file and pointer of each change's object, and Place patches the field into that file's
 * text in memory, so several changes to one file build on each other. Disk writes start only after
 * the last change has been tried. A change that can't be placed is reported in problems_ and the
 * rest still go ahead, so a false result can come with files already written.
 */
#include "platform/editor/level_saver.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/editor/text_file.h"
#include "platform/level/json_text_patch.h"
#include "platform/level/level_sources.h"

namespace {

// The pointer of the ordinal-th component of that type inside the object at objectPtr.
std::string ComponentPointer(const std::string& text, const std::string& objectPtr,
                             const std::string& type, int ordinal) {
  // Parsing without exceptions turns malformed text into an empty pointer, which Place reports as
  // a missing component.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "";
  const nlohmann::json::json_pointer at(objectPtr + "/components");
  if (!doc.contains(at) || !doc.at(at).is_array()) return "";
  const nlohmann::json& list = doc.at(at);
  int seen = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_object() || list[i].value("type", "") != type) continue;
    // ordinal counts from 0 among components of this type, while the returned index counts them
    // all: in [Mesh, Light, Mesh], Mesh with ordinal 1 gives "/components/2".
    if (seen++ == ordinal) return objectPtr + "/components/" + std::to_string(i);
  }
  return "";
}

}  // namespace

bool LevelSaver::Place(std::string& text, const std::string& objectPointer, const Change& c, std::string& error) {
  const std::string component = ComponentPointer(text, objectPointer, c.type, c.ordinal);
  if (component.empty()) {
    error = "has no such component at " + objectPointer;
    return false;
  }
  JsonTextPatch patch(text);
  // When the field alone can't be set, the whole field is written instead, if the change carries
  // one.
  const bool placed = patch.Set(component + c.field, c.json, &error) ||
                      (!c.wholeField.empty() && patch.Set(component + c.wholeField, c.wholeJson, &error));
  if (!placed) return false;
  // Replaced only on success, so a failed change keeps the earlier ones in text.
  text = patch.Text();
  return true;
}

bool LevelSaver::Save(const std::string& levelFile, const std::vector<Change>& changes) {
  problems_.clear();
  written_.clear();
  LevelSources sources;
  std::string error;
  if (!sources.Read(levelFile, &error)) problems_.push_back(error);

  std::map<std::string, std::string> texts;  // file -> its text with the changes so far
  for (const Change& c : changes) {
    const LevelSources::Source* source = sources.Find(c.objectPath);
    const std::string what = c.objectPath + " " + c.type + c.field;
    if (!source) {
      problems_.push_back(what + ": not saved, the object is not declared in the level's files");
      continue;
    }
    auto [it, fresh] = texts.try_emplace(source->file);
    if (fresh && !ReadText(source->file, it->second)) {
      problems_.push_back(source->file + ": cannot be read");
      continue;
    }
    if (!Place(it->second, source->pointer, c, error))
      problems_.push_back(what + ": not saved, " + source->file + (error.rfind("has no", 0) == 0 ? " " : ": ") + error);
  }
  for (const auto& [file, text] : texts) {
    std::string before;
    // A file that already holds this exact text is neither rewritten nor listed in written_.
    if (ReadText(file, before) && before == text) continue;
    if (!WriteText(file, text)) problems_.push_back(file + ": cannot be written");
    else written_.push_back(file);
  }
  return problems_.empty();
}
