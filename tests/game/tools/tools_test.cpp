/*
 * Checks the small level tools by loading one level text that holds a camera, a billboard, the
 * depth switch and the screenshot key, then ticking the world. One fixture runs without a GPU and
 * captures the log; the other creates a headless GL context and a temporary folder, so that key
 * presses produce real files to list. The naming rule for screenshots and the zip functions are
 * static calls and are tested without a world.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/tools/cam_bill_board.h"
#include "game/tools/cap_screen_shot.h"
#include "game/tools/tools_types.h"
#include "game/tools/zip_util.h"
#include "platform/core/log.h"
#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_device.h"
#include "platform/render/headless_gl_context.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

constexpr float kDt = 1.0f / 30.0f;

// A main camera, a billboard, the depth switch and the screenshot key, as a level authors them.
const char* const kLevel = R"({
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 5, -10], "components": [{"type": "Camera"}]},
    {"name": "Sign", "position": [3, 0, 0], "components": [{"type": "CamBillBoard"}]},
    {"name": "Tools", "components": [{"type": "CamDepth"}, {"type": "CapScreenShot"}]}
  ]
})";

struct ToolsTest : ::testing::Test {
  Engine engine;
  World world{engine};
  InputState input;
  std::string log;

  void SetUp() override {
    // The level names its components by type, so both sets of types have to be registered before
    // it is loaded.
    RegisterPlatformTypes(TypeRegistry::Get());
    RegisterToolsTypes(TypeRegistry::Get());
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadText(world, kLevel, "level.json", ".")) << testing::PrintToString(loader.Errors());
    // Capture starts after loading, so the log holds just what the test itself causes.
    logging::Capture(&log);
  }
  void TearDown() override {
    // The log string belongs to the fixture, so capture has to end before the fixture is
    // destroyed.
    logging::Capture(nullptr);
  }

  void Tick(float dt = kDt) {
    engine.input.BeginFrame(input, dt);
    world.Tick(dt);
  }
  SceneNode& NodeAt(const char* path) { return world.Find(path)->Node(); }
};

TEST_F(ToolsTest, BillboardTurnsAboutTheVerticalTowardTheMainCamera) {
  Tick();
  // Facing from (3, 0, 0) toward (0, 5, -10), ignoring the height.
  const Vec3 forward = NodeAt("/Sign").Forward();
  // Camera minus sign is (-3, 5, -10); dropping the height leaves (-3, 0, -10).
  const Vec3 expected = glm::normalize(Vec3(-3, 0, -10));
  EXPECT_NEAR(forward.x, expected.x, 1e-5f);
  EXPECT_NEAR(forward.y, 0, 1e-5f);
  EXPECT_NEAR(forward.z, expected.z, 1e-5f);
  EXPECT_NEAR(NodeAt("/Sign").Up().y, 1, 1e-5f);

  // Followed every frame.
  NodeAt("/Cam").SetPosition(Vec3(13, 0, 0));
  Tick();
  // The camera is now ten units along plus x from the sign, so forward becomes (1, 0, 0).
  EXPECT_NEAR(NodeAt("/Sign").Forward().x, 1, 1e-5f);

  // Without a main camera the sign keeps its rotation.
  world.Find("/Cam")->SetActive(false);
  const Quat kept = NodeAt("/Sign").Rotation();
  Tick();
  EXPECT_EQ(NodeAt("/Sign").Rotation(), kept);
}

// The flag is still off after loading and is set when the world runs, so whatever needs the depth
// texture can count on it after the first tick.
TEST_F(ToolsTest, DepthSwitchTurnsOnTheMainCamerasDepthTexture) {
  const Camera* camera = world.Find("/Cam")->GetComponent<Camera>();
  EXPECT_FALSE(camera->depthTexture);
  Tick();
  EXPECT_TRUE(camera->depthTexture);
}

// The screenshot key on a headless GPU, saving into a fresh folder. Skips without EGL.
struct ScreenshotKeyTest : ::testing::Test {
  Engine engine;
  std::unique_ptr<HeadlessGlContext> context;
  std::unique_ptr<GpuDevice> gpu;
  std::unique_ptr<World> world;
  std::filesystem::path folder;
  InputState input;

  void SetUp() override {
    std::string error;
    context = HeadlessGlContext::Create(error);
    // A skip leaves SetUp here with no GPU, no world and an empty folder path, and TearDown still
    // runs, so it has to cope with all three.
    if (!context) GTEST_SKIP() << "no headless GL context: " << error;
    // Creating the device needs a current GL context on this thread.
    context->MakeCurrent();
    gpu = GpuDevice::Create(error);
    ASSERT_TRUE(gpu) << error;
    engine.gpu = gpu.get();
    engine.screenWidth = 32;
    engine.screenHeight = 48;
    gpu->SetScreen(32, 48, true);
    // One folder per process and test: ctest runs the tests of this fixture side by side, and
    // the sanitizer's allocator gives each process the same addresses.
    folder = std::filesystem::temp_directory_path() /
             ("cap_screen_shot_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    engine.screenshotDir = folder.string();
    world = std::make_unique<World>(engine);
    RegisterPlatformTypes(TypeRegistry::Get());
    RegisterToolsTypes(TypeRegistry::Get());
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadText(*world, kLevel, "level.json", ".")) << testing::PrintToString(loader.Errors());
  }
  void TearDown() override {
    // The world goes first, then the device; the context they rely on is released last, with the
    // fixture.
    world.reset();
    gpu.reset();
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  void Tick(float dt) {
    engine.input.BeginFrame(input, dt);
    world->Tick(dt);
  }
  void SetC(bool down) { input.keys[static_cast<size_t>(Key::C)] = down; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ScreenshotKeyTest, KeyCSavesOneFilePerPressNamedFromScreenSizeAndGameTime) {
  Tick(12.345f);
  EXPECT_TRUE(Files().empty());
  SetC(true);
  Tick(0.001f);  // 12.346 s
  Tick(0.5f);    // held: no second file
  SetC(false);
  Tick(0.001f);
  SetC(true);
  Tick(0.001f);  // 12.848 s
  EXPECT_EQ(Files(), (std::vector<std::string>{"32X48 1234.png", "32X48 1284.png"}));
}

// The presses fall at 12.346 s and 12.348 s, so both ask for 1234, a name the old file already
// holds. They become (2) and (3), and the old file keeps its content. In the sorted list the
// numbered names come first because a space sorts before a dot.
TEST_F(ScreenshotKeyTest, PressesInTheSameHundredthOrOverAnOldFileEachGetAFileOfTheirOwn) {
  std::ofstream(folder / "32X48 1234.png") << "an earlier run's picture";
  Tick(12.345f);
  for (int press = 0; press < 2; ++press) {
    SetC(true);
    Tick(0.001f);
    SetC(false);
    Tick(0.001f);
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"32X48 1234 (2).png", "32X48 1234 (3).png", "32X48 1234.png"}));
  std::ifstream old(folder / "32X48 1234.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "an earlier run's picture");
}

TEST(ScreenshotName, JoinsTheSizeAnXASpaceAndTheHundredthsOfGameTime) {
  struct Case {
    int width, height;
    float time;
    const char* name;
  };
  // Fractions of a hundredth are cut off, not rounded: 12.345 s is 1234.5 hundredths and gives
  // 1234, and 0.019 s is 1.9 and gives 1.
  const Case cases[] = {{1080, 1920, 12.345f, "1080X1920 1234.png"},
                        {540, 960, 0, "540X960 0.png"},
                        {540, 960, 0.019f, "540X960 1.png"}};
  for (const Case& c : cases) EXPECT_EQ(CapScreenShot::FileName(c.width, c.height, c.time), c.name);
  // Two presses within one hundredth of a second share a name.
  EXPECT_EQ(CapScreenShot::FileName(8, 8, 3.001f), CapScreenShot::FileName(8, 8, 3.009f));
}

// This fixture leaves the engine without a GPU, so a press has no picture to take and has to say
// so in the log.
TEST_F(ToolsTest, WithoutAGpuTheKeyLogsThatNothingWasSaved) {
  input.keys[static_cast<size_t>(Key::C)] = true;
  Tick();
  EXPECT_NE(log.find("not saved"), std::string::npos) << log;
}

// The listing is nullopt rather than an empty list, whether the arguments look usable or are
// empty.
TEST(ZipUtilTest, OperationsDoNothingAndTheListingIsAlwaysAbsent) {
  ZipUtil::Unzip("a.zip", "out");
  ZipUtil::Zip("a.zip", {"x", "y"});
  EXPECT_EQ(ZipUtil::ZipDirectoryContents("a.zip", "."), std::nullopt);
  EXPECT_EQ(ZipUtil::ZipDirectoryContents("", ""), std::nullopt);
}

}  // namespace
