/*
 * Turns a campaign list on disk into level files addressed by a number that starts at 1. Load
 * checks the whole JSON first, then each entry, and fills files_ and ids_ together, so index i in
 * both belongs to level i + 1. Later lookups work from those lists and never read the disk again.
 * A bad entry is reported and skipped while the rest are still checked, so after a false Load the
 * numbers may not match the places in the JSON.
 */
#include "game/campaign/campaign.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// A campaign is a short list; a bigger file is not one.
constexpr std::uintmax_t kMaxBytes = 1 << 20;
constexpr size_t kMaxLevels = 1000;

// The levelId of the first ScoreKeeper among a level file's own objects (not its parts).
std::string KeeperId(const nlohmann::json& objects) {
  // Anything but an array counts as holding no keeper, which also ends the recursion at an odd
  // "children" value.
  if (!objects.is_array()) return {};
  for (const nlohmann::json& o : objects) {
    if (!o.is_object()) continue;
    if (auto comps = o.find("components"); comps != o.end() && comps->is_array())
      for (const nlohmann::json& c : *comps)
        if (c.is_object() && c.value("type", "") == "ScoreKeeper" && c.contains("levelId") && c["levelId"].is_string())
          return c["levelId"].get<std::string>();
    // Depth first: an object's own components come before its children, and its children before
    // its next sibling. An empty levelId found below does not stop the search.
    if (auto children = o.find("children"); children != o.end()) {
      const std::string id = KeeperId(*children);
      if (!id.empty()) return id;
    }
  }
  return {};
}

// Falls back to the file's stem whenever no id can be read. A failed file_size gives the largest
// uintmax_t, so it takes the same way out as a file over 8 MiB.
std::string LevelIdOf(const fs::path& file) {
  std::error_code ec;
  if (fs::file_size(file, ec) > kMaxBytes * 8) return file.stem().string();
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, broken JSON comes back as a discarded value; is_object() is then false
  // and the stem is used.
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  const std::string id = doc.is_object() && doc.contains("objects") ? KeeperId(doc["objects"]) : "";
  return id.empty() ? file.stem().string() : id;
}
}  // namespace

bool Campaign::Load(const std::string& file, std::vector<std::string>& problems) {
  // The result is always false, so a caller can return it or assign it to `good` in one step.
  auto problem = [&](const std::string& pointer, const std::string& expected) {
    problems.push_back(file + (pointer.empty() ? "" : ": " + pointer) + ": expected " + expected);
    return false;
  };
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return problem("", "a campaign file (none is there)");
  if (fs::file_size(file, ec) > kMaxBytes) return problem("", "a campaign file of at most 1 MiB");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return problem("", "a JSON object with \"levels\"");
  const auto levels = doc.find("levels");
  // An empty list is refused because CampaignPlay falls back to level Count(), which must then
  // exist.
  if (levels == doc.end() || !levels->is_array() || levels->empty() || levels->size() > kMaxLevels)
    return problem("/levels", "a list of 1 to 1000 level files");
  // A bare "campaign.json" has no parent path; "." stands for the working directory.
  folder_ = fs::path(file).parent_path().string();
  if (folder_.empty()) folder_ = ".";
  files_.clear();
  ids_.clear();
  select_.clear();
  // A level file inside the folder, relative to it; empty (with the problem) when it is not.
  auto levelInFolder = [&](const std::string& name, const std::string& at) -> fs::path {
    // Normalizing folds "a/../b.json" into "b.json" and moves any leftover ".." to the front, so
    // looking at the first part is enough. The empty test must come first, since begin() of an
    // empty path cannot be read.
    const fs::path rel = fs::path(name).lexically_normal();
    // Levels read only inside their folder; so does the list.
    if (rel.empty() || rel.is_absolute() || *rel.begin() == ".." || rel.extension() != ".json") {
      problem(at, "a .json file inside the campaign's folder, found \"" + name + "\"");
      return {};
    }
    if (!fs::is_regular_file(fs::path(folder_) / rel, ec)) {
      problem(at, "a level file, found none at " + (fs::path(folder_) / rel).string());
      return {};
    }
    return rel;
  };
  bool good = true;
  for (size_t i = 0; i < levels->size(); ++i) {
    const nlohmann::json& entry = (*levels)[i];
    const std::string at = "/levels/" + std::to_string(i);
    if (!entry.is_string()) {
      good = problem(at, "a level file name");
      continue;
    }
    const fs::path rel = levelInFolder(entry.get<std::string>(), at);
    if (rel.empty()) {
      good = false;
      continue;
    }
    // Both lists grow in the same step; LevelId and File depend on their equal length.
    files_.push_back(rel.string());
    ids_.push_back(LevelIdOf(fs::path(folder_) / rel));
  }
  if (auto select = doc.find("select"); select != doc.end()) {
    if (!select->is_string()) good = problem("/select", "the level select's scene file");
    else if (const fs::path rel = levelInFolder(select->get<std::string>(), "/select"); !rel.empty())
      select_ = rel.string();
    else
      good = false;
  }
  // Optional, as are both its members: one left out, or out of range, leaves the value held
  // before. The range is tested as a double, before narrowing to float.
  if (auto endless = doc.find("endless"); endless != doc.end()) {
    if (!endless->is_object()) return problem("/endless", "an object with difficulty and length");
    const auto d = endless->find("difficulty");
    if (d != endless->end()) {
      if (!d->is_number() || !(d->get<double>() >= 0 && d->get<double>() <= 1))
        good = problem("/endless/difficulty", "a number from 0 to 1");
      else
        endlessDifficulty_ = d->get<float>();
    }
    const auto l = endless->find("length");
    if (l != endless->end()) {
      if (!l->is_number() || !(l->get<double>() >= 300 && l->get<double>() <= 3000))
        good = problem("/endless/length", "metres from 300 to 3000");
      else
        endlessLength_ = l->get<float>();
    }
  }
  return good;
}

std::string Campaign::File(int number) const {
  if (number < 1 || number > Count()) return {};
  return (fs::path(folder_) / files_[static_cast<size_t>(number - 1)]).string();
}

std::string Campaign::Select() const { return select_.empty() ? "" : (fs::path(folder_) / select_).string(); }

// The upper bound is tested first: with 3 levels listed, 4 gives "endless_4", 3 gives ids_[2], and
// 0 gives an empty string.
std::string Campaign::LevelId(int number) const {
  if (number > Count()) return "endless_" + std::to_string(number);
  if (number < 1) return {};
  return ids_[static_cast<size_t>(number - 1)];
}
