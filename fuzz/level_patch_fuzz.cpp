// Fuzzes the behaviours with levels the loader accepts: the bytes choose a few edits of the
// real default level (a number, a flag, a reference or an enum swapped for another value, a
// list cut short or grown), and whatever still loads is played for eight seconds. Raw bytes
// (level_fuzz) almost never make a loadable level; these edits mostly do.
//
// FUZZ_WRITE_LEVEL=FILE writes the edited level of each input run into FILE, to keep a
// crashing one as a plain level file in fuzz/regressions/.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_run.h"
#include "game/game_types.h"
#include "platform/core/log.h"

using nlohmann::json;

namespace {

constexpr int kMaxEdits = 6;
const char kFolder[] = "levels/default";

std::string g_log;
json g_level;                        // the default level with its parts merged in
std::vector<json::json_pointer> g_leaves;  // every value and list of it
std::vector<std::string> g_strings;  // every string of it: names, references, enums

json ReadJson(const std::string& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return json::parse(ss.str());
}

// The parts' assets, templates and objects joined into the level itself.
json MergedLevel() {
  json level = ReadJson(std::string(kFolder) + "/level.json");
  const json includes = level.value("include", json::array());
  level.erase("include");
  for (const json& inc : includes) {
    const json part = ReadJson(std::string(kFolder) + "/" + inc.get<std::string>());
    if (part.contains("assets"))
      for (auto kind = part["assets"].begin(); kind != part["assets"].end(); ++kind)
        for (auto a = kind->begin(); a != kind->end(); ++a) level["assets"][kind.key()][a.key()] = *a;
    for (const char* list : {"templates", "objects"})
      if (part.contains(list))
        for (const json& o : part[list]) level[list].push_back(o);
  }
  return level;
}

void Collect(const json& v, const json::json_pointer& at) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) Collect(*it, at / it.key());
    return;
  }
  g_leaves.push_back(at);
  if (v.is_string()) g_strings.push_back(v.get<std::string>());
  if (v.is_array())
    for (size_t i = 0; i < v.size(); ++i) Collect(v[i], at / i);
}

void Edit(json& level, FuzzedDataProvider& in) {
  const json::json_pointer& at = g_leaves[in.ConsumeIntegralInRange<size_t>(0, g_leaves.size() - 1)];
  if (!level.contains(at)) return;  // inside a list an earlier edit cut
  json& v = level[at];
  static const int64_t kInts[] = {0, -1, 1, 2, 3, 7, 64, 1000, -1000, 100000};
  static const double kFloats[] = {0, -1, 0.001, -0.001, 0.5, 1, 2, 100, 1e4, -1e4, 1e9, -1e9, 1e30};
  if (v.is_boolean()) {
    v = !v.get<bool>();
  } else if (v.is_number_integer()) {
    v = in.ConsumeBool() ? kInts[in.ConsumeIntegralInRange<size_t>(0, std::size(kInts) - 1)]
                         : v.get<int64_t>() + in.ConsumeIntegralInRange<int64_t>(-3, 3);
  } else if (v.is_number()) {
    v = in.ConsumeBool() ? kFloats[in.ConsumeIntegralInRange<size_t>(0, std::size(kFloats) - 1)]
                         : v.get<double>() * in.ConsumeFloatingPointInRange<double>(-2, 2);
  } else if (v.is_string()) {
    v = g_strings[in.ConsumeIntegralInRange<size_t>(0, g_strings.size() - 1)];
  } else if (v.is_array() && !v.empty()) {
    if (in.ConsumeBool()) v.erase(v.begin() + static_cast<long>(in.ConsumeIntegralInRange<size_t>(0, v.size() - 1)), v.end());
    else v.push_back(v[in.ConsumeIntegralInRange<size_t>(0, v.size() - 1)]);
  } else {
    v = nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterGameTypes();
  logging::Capture(&g_log);
  g_level = MergedLevel();
  Collect(g_level, json::json_pointer());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_log.clear();
  FuzzedDataProvider in(data, size);
  json level = g_level;
  const int edits = in.ConsumeIntegralInRange(1, kMaxEdits);
  for (int i = 0; i < edits && in.remaining_bytes() > 0; ++i) Edit(level, in);
  const std::string text = level.dump();
  if (const char* out = std::getenv("FUZZ_WRITE_LEVEL")) std::ofstream(out) << level.dump(1) << "\n";
  fuzz_run::LoadAndRun(text, kFolder, fuzz_run::kLongFrames);
  return 0;
}
