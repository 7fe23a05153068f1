// A headless run draws its screen only for the frames it writes out; what the game reads back
// (the ironing's paint target) is drawn either way, so the run is the same. A short level with
// an ironing station, the finish and its panels keeps the drawn run to a few seconds.
#include <gtest/gtest.h>

#include <string>

#include "game/game_types.h"
#include "platform/render/headless_gl_context.h"
#include "runner_delegate.h"

namespace {

RunStats Play(bool drawEveryFrame) {
  RegisterGameTypes();
  AppOptions o;
  o.level = std::string(SOURCE_DIR) + "/tests/e2e/levels/short_ironing/level.json";
  o.headless = true;
  o.backend = "headless";
  o.maxSeconds = 240;
  o.drawEveryFrame = drawEveryFrame;
  RunnerDelegate run(o, true, false);
  App app(o, run);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_STREQ(app.BackendName(), "headless");
  return run.Stats();
}

TEST(ScreenDrawing, DrawingTheScreenEveryFrameOrOnlyWhenReadGivesTheSameRun) {
  std::string error;
  if (!HeadlessGlContext::Create(error)) GTEST_SKIP() << "no headless GL: " << error;
  const RunStats drawn = Play(true);
  const RunStats unread = Play(false);
  EXPECT_EQ(unread.garmentsIroned, 2) << "the paint target must still be drawn";
  EXPECT_EQ(drawn.garmentsIroned, unread.garmentsIroned);
  EXPECT_EQ(drawn.digest, unread.digest);
}

}  // namespace
