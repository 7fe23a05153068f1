#include "platform/level/level_sources.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/level/level_context.h"

namespace {

using nlohmann::json;

// Records an object, then its children, before moving to the next sibling. The pointer counts
// array places, not objects, so a skipped entry does not shift it: in [5, {"name": "A"}] A is at
// /objects/1.
void Walk(const json& list, const std::string& listPtr, const std::string& parentPath,
          const std::string& file, std::unordered_map<std::string, LevelSources::Source>& out) {
  if (!list.is_array()) return;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& o = list[i];
    if (!o.is_object()) continue;
    auto name = o.find("name");
    const std::string own = name != o.end() && name->is_string() ? name->get<std::string>() : "";
    const std::string path = parentPath + "/" + own;
    const std::string ptr = listPtr + "/" + std::to_string(i);
    // Siblings of the same name: a path finds the first, so the first declaration wins.
    out.emplace(path, LevelSources::Source{file, ptr});
    if (auto children = o.find("children"); children != o.end())
      Walk(*children, ptr + "/children", path, file, out);
  }
}

bool ReadJson(const std::string& file, json& doc, std::string* error) {
  // The loader's checks: a FIFO, a device or a huge file is refused, not read.
  std::string text, found;
  if (!ReadRegularFile(file, LevelContext::kMaxFileBytes, text, found)) {
    if (error) *error = file + ": cannot be read: " + found;
    return false;
  }
  doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = file + ": not valid JSON";
    return false;
  }
  return true;
}

}  // namespace

bool LevelSources::Read(const std::string& levelFile, std::string* error) {
  byPath_.clear();
  files_.clear();
  json level;
  if (!ReadJson(levelFile, level, error)) return false;
  std::vector<std::pair<std::string, json>> docs;
  docs.emplace_back(levelFile, std::move(level));
  bool ok = true;
  if (auto inc = docs[0].second.find("include"); inc != docs[0].second.end() && inc->is_array()) {
    const std::filesystem::path folder = std::filesystem::path(levelFile).parent_path();
    for (const json& part : *inc) {
      if (!part.is_string()) continue;
      const std::string name = (folder / part.get<std::string>()).string();
      // A part leading out of the folder (by "..", an absolute path or a link) is never read.
      std::error_code ec;
      const std::string base = std::filesystem::weakly_canonical(folder.empty() ? "." : folder, ec).string();
      const std::string full = std::filesystem::weakly_canonical(name, ec).string();
      json doc;
      if (ec || full.compare(0, base.size(), base) != 0 || full.size() <= base.size() || full[base.size()] != '/') {
        if (error) *error = name + ": outside the level's folder";
        ok = false;
        continue;
      }
      if (!ReadJson(name, doc, error)) {
        ok = false;
        files_.push_back(name);  // still one of the level's files, in whatever state
        continue;
      }
      docs.emplace_back(name, std::move(doc));
    }
  }
  // Templates take the "template:" prefix in place of the leading slash, as scene paths do.
  for (const auto& [file, doc] : docs) {
    files_.push_back(file);
    if (!doc.is_object()) continue;
    if (auto t = doc.find("templates"); t != doc.end()) {
      std::unordered_map<std::string, Source> templates;
      Walk(*t, "/templates", "", file, templates);
      for (auto& [path, source] : templates) byPath_.emplace("template:" + path.substr(1), source);
    }
    if (auto o = doc.find("objects"); o != doc.end()) Walk(*o, "/objects", "", file, byPath_);
  }
  return ok;
}

const LevelSources::Source* LevelSources::Find(const std::string& path) const {
  auto it = byPath_.find(path);
  return it == byPath_.end() ? nullptr : &it->second;
}
