// Feeds arbitrary bytes to the level loader as a level file and, when they load, runs a short
// headless stretch of the level with scripted input, so that a file the loader accepts can
// never crash a behaviour. Inputs it has found live in fuzz/regressions/ and run in the tests.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_run.h"
#include "game/game_types.h"
#include "platform/core/log.h"

namespace {
std::string g_log;  // the behaviours' log lines would flood the fuzzer's output
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterGameTypes();
  logging::Capture(&g_log);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_log.clear();
  // Relative asset paths resolve inside the real default level's folder, read-only.
  fuzz_run::LoadAndRun(std::string(reinterpret_cast<const char*>(data), size), "levels/default");
  return 0;
}
