// A whole run of the default level with a GPU and with none: the same run, ironing included.
#include <gtest/gtest.h>

#include <string>

#include "game/game_types.h"
#include "runner_delegate.h"

namespace {

struct Played {
  // Stays -1 until Run returns, so a run that never finished can't be taken for exit code 0.
  int code = -1;
  bool drawn = false;
  RunStats stats;
};

Played Play(const char* backend) {
  RegisterGameTypes();
  AppOptions o;
  o.level = std::string(SOURCE_DIR) + "/levels/default/level.json";
  o.headless = true;
  o.backend = backend;
  o.maxSeconds = 240;
  RunnerDelegate run(o, true, false);
  App app(o, run);
  Played p;
  p.code = app.Run();
  // Read after Run, because "auto" may itself end up as "none".
  p.drawn = std::string(app.BackendName()) != "none";
  p.stats = run.Stats();
  return p;
}

TEST(WithoutGpu, TheRunPressesTheSameGarmentsAndGivesTheSameDigest) {
  const Played gpu = Play("auto");
  // Without a GPU both runs would use "none", and comparing them would prove nothing.
  if (!gpu.drawn) GTEST_SKIP() << "no headless GL on this machine to compare with";
  const Played cpu = Play("none");
  ASSERT_EQ(gpu.code, 0);
  ASSERT_EQ(cpu.code, 0);
  // This floor matters: two runs that ironed nothing would agree at 0 and pass every comparison
  // below.
  EXPECT_GE(cpu.stats.garmentsIroned, 1);
  EXPECT_EQ(cpu.stats.garmentsIroned, gpu.stats.garmentsIroned);
  EXPECT_EQ(cpu.stats.pressedPixels, gpu.stats.pressedPixels);
  EXPECT_EQ(cpu.stats.digest, gpu.stats.digest);
}

}  // namespace
