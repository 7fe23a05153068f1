#include "platform/level/level_fingerprint.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/file_read.h"
#include "platform/level/level_context.h"

namespace {
void Mix(uint64_t& h, const std::string& bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
}

// A file's values rather than its layout: the page packs the same levels without their spaces,
// and a recording made on the desktop plays there. Text that is not JSON counts as it is.
void MixValues(uint64_t& h, const std::string& text, const nlohmann::json& parsed) {
  Mix(h, parsed.is_discarded() ? text : parsed.dump());
}
}  // namespace

uint64_t LevelFingerprint(const std::string& levelFile) {
  uint64_t h = 0xcbf29ce484222325ULL;
  std::string text, found;
  if (!ReadRegularFile(levelFile, LevelContext::kMaxFileBytes, text, found)) return h;
  const nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
  MixValues(h, text, level);
  if (!level.is_object() || !level.contains("include") || !level["include"].is_array()) return h;
  const std::filesystem::path folder = std::filesystem::path(levelFile).parent_path();
  for (const auto& part : level["include"]) {
    if (!part.is_string()) continue;
    std::string bytes;
    // What the loader would refuse (a path leading out) it never plays: reading it here only
    // tells files apart.
    if (ReadRegularFile((folder / part.get<std::string>()).string(), LevelContext::kMaxFileBytes, bytes, found))
      MixValues(h, bytes, nlohmann::json::parse(bytes, nullptr, false));
    Mix(h, std::string(1, '\0'));
  }
  return h;
}
