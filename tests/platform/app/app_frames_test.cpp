// The main loop on its headless and null platforms: frames out as PNG files.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>

#include "platform/app/app.h"
#include "platform/level/platform_types.h"
#include "platform/render/headless_gl_context.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

namespace fs = std::filesystem;

// A level whose one camera clears the screen to a known colour.
const char kLevel[] = R"({
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera", "background": [0.0, 0.5, 1.0, 1.0]}
    ]}
  ]
})";

// Plays a whole App on a one-camera level and checks what reaches the disk. SetUp gives each test
// its own folder, level file and options; the test then picks a backend and calls Run, which plays
// six frames and returns an exit code. With GL, every second frame becomes a PNG whose first pixel
// is checked; without it, the world still advances but the output folder stays empty.
class AppFrames : public ::testing::Test {
 protected:
  fs::path dir;
  AppOptions options;
  AppDelegate delegate;

  void SetUp() override {
    // SetUp runs before each test but a static's initialiser only once per process, so the types
    // are registered a single time.
    static bool registered = [] {
      RegisterPlatformTypes(TypeRegistry::Get());
      return true;
    }();
    (void)registered;
    dir = fs::temp_directory_path() / ("app_frames_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // App reads it.
    std::ofstream(dir / "level.json") << kLevel;
    options.level = (dir / "level.json").string();
    options.headless = true;
    options.frames = 6;
    options.every = 2;
    options.width = 40;
    options.height = 72;
    options.framesOut = (dir / "frames").string();
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(AppFrames, HeadlessRunWritesEveryNthFrameShowingTheCamera) {
  std::string error;
  if (!HeadlessGlContext::Create(error)) GTEST_SKIP() << "no headless GL: " << error;
  options.backend = "headless";
  App app(options, delegate);
  ASSERT_EQ(app.Run(), 0);
  EXPECT_STREQ(app.BackendName(), "headless");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "frames")) names.push_back(e.path().filename().string());
  // Directory iteration has no guaranteed order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"frame_000002.png", "frame_000004.png", "frame_000006.png"}));
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load((dir / "frames" / "frame_000006.png").string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 72);
  EXPECT_EQ(png[0], 0);
  // Green 0.5 is 127.5 as a byte and may round either way.
  EXPECT_NEAR(png[1], 128, 2);
  EXPECT_EQ(png[2], 255);
  stbi_image_free(png);
}

TEST_F(AppFrames, WithoutGlTheRunStillPlaysAndDrawsNothing) {
  options.backend = "none";
  App app(options, delegate);
  EXPECT_EQ(app.Run(), 0);
  EXPECT_STREQ(app.BackendName(), "none");
  EXPECT_EQ(app.GetEngine().gpu, nullptr);
  // is_empty throws on a missing path, so the folder has to exist even when nothing is drawn.
  EXPECT_TRUE(fs::is_empty(dir / "frames"));
  ASSERT_NE(app.CurrentWorld(), nullptr);
  EXPECT_EQ(app.CurrentWorld()->Time().frameCount, 6);
}

}  // namespace
