#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/ironing/ironing_dump.h"
#include "headless_gpu.h"
#include "station_fixture.h"

namespace {

// Runs the iron from z0 at x over garment A and stops it past A, which lets A go.
// Steering right the iron turns, and so does the brush.
void IronAcross(StationFixture& s, float x, float z0 = 2.5f, bool steerRight = false) {
  s.iron->moveStarted = false;
  s.Tick();
  s.PlaceIron(z0);
  s.iron->pos.x = x;
  s.iron->Node().SetLocalPosition(s.iron->pos);
  s.StartIron();
  s.input.keys[static_cast<size_t>(Key::Right)] = steerRight;
  while (s.iron->Node().LocalPosition().z < 5.2f) s.Tick();
  s.input.keys[static_cast<size_t>(Key::Right)] = false;
  s.iron->moveStarted = false;
  s.Tick();
}

// The same station with nothing but the CPU: the paint camera is drawn by the ironing's raster.
struct CpuStation : StationFixture {
  void TestBody() override {}
};

// The station drawn by a GPU device: the paint camera renders into its target every frame.
struct IroningPaintTest : StationFixture {
  std::unique_ptr<GpuDevice> gpu;

  void SetUp() override {
    std::string why;
    gpu = MakeHeadlessGpu(why);
    if (!gpu) GTEST_SKIP() << why;
    engine.gpu = gpu.get();
    StationFixture::SetUp();
    // A red background shows wherever the seeding did not draw the garment's texture.
    iron->paintCam->background = Rgba{1, 0, 0, 1};
  }
  void TearDown() override {
    gpu.reset();
    engine.gpu = nullptr;
  }

  void IronAcrossA(float x, float z0 = 2.5f) { IronAcross(*this, x, z0); }

  static bool Pressed(Rgba c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; }
  static bool Black(Rgba c) { return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f; }

  // Whether every row through the middle is pressed within a few pixels of texture coordinate
  // u. Each read-back moves the picture half a pixel up and right (its lower-left sampling),
  // and a re-selection reads back every frame until the back probe is over the garment.
  static bool PressedColumn(const Texture& t, float u) {
    const int x = static_cast<int>(u * t.Width());
    for (int y = t.Height() / 4; y < 3 * t.Height() / 4; ++y) {
      bool row = false;
      for (int dx = -3; dx <= 3; ++dx) row = row || Pressed(t.GetPixel(x + dx, y));
      if (!row) return false;
    }
    return true;
  }
};

TEST_F(IroningPaintTest, BackProbeLeavesAPressedStrokeOnBlackWhereTheIronPassed) {
  IronAcrossA(0);
  ASSERT_EQ(a->transTex, &a->ReadBackTexture());
  const Texture& t = *a->transTex;
  // Along the garment's middle (u 0.5), seeded from black: no red of the background anywhere.
  EXPECT_TRUE(PressedColumn(t, 0.5f));
  EXPECT_TRUE(Black(t.GetPixel(2, 16)));
  EXPECT_TRUE(Black(t.GetPixel(29, 3)));
  nlohmann::json game;
  DumpIroning(world, game);
  EXPECT_EQ(game["garmentsIroned"], 1);
}

TEST_F(IroningPaintTest, ReselectedGarmentContinuesFromItsEarlierStrokes) {
  IronAcrossA(0);
  // The first run ended with the front probe over garment B: the shared target holds B when A
  // returns.
  IronAcrossA(-0.8f);
  const Texture& t = *a->transTex;
  EXPECT_TRUE(PressedColumn(t, 0.5f));  // the first stroke survived the re-seeding
  EXPECT_TRUE(PressedColumn(t, 0.1f));  // u = (x + 1) / 2 of the second
  EXPECT_TRUE(Black(t.GetPixel(29, 16)));
}

TEST_F(IroningPaintTest, OnlyAFrontProbeOverAGarmentPaintsNothing) {
  iron->verSpeed = 0;
  PlaceIron(4.95f);  // only the front probe is over garment B
  StartIron();
  Tick(20);
  iron->moveStarted = false;
  Tick();
  ASSERT_NE(b->transTex, nullptr);
  EXPECT_FALSE(HasPressedPixels(*b->transTex));
  EXPECT_TRUE(Black(b->transTex->GetPixel(16, 16)));
}

// Three strokes, each after a re-selection, the last with the brush turned, on the GPU and on
// the CPU alone: the same pixels.
TEST_F(IroningPaintTest, TheCpuRasterPressesWhatTheGpuPresses) {
  IronAcrossA(0);
  IronAcrossA(-0.8f, 2.3f);
  IronAcross(*this, -0.6f, 2.2f, true);
  const Texture gpuResult = *a->transTex;
  CpuStation cpu;
  cpu.SetUp();
  ASSERT_EQ(cpu.engine.gpu, nullptr);
  cpu.iron->paintCam->background = Rgba{1, 0, 0, 1};
  IronAcross(cpu, 0);
  IronAcross(cpu, -0.8f, 2.3f);
  IronAcross(cpu, -0.6f, 2.2f, true);
  EXPECT_NE(cpu.brush->LocalEulerAngles().z, 0) << "the last stroke turned the brush";
  const Texture& cpuResult = *cpu.a->transTex;
  ASSERT_EQ(cpuResult.Width(), gpuResult.Width());
  ASSERT_EQ(cpuResult.Height(), gpuResult.Height());
  int pressed = 0, differ = 0, off = 0;
  for (int y = 0; y < cpuResult.Height(); ++y)
    for (int x = 0; x < cpuResult.Width(); ++x) {
      const Rgba g = gpuResult.GetPixel(x, y), c = cpuResult.GetPixel(x, y);
      pressed += Pressed(g);
      differ += Pressed(g) != Pressed(c);
      off += !(g == c);
    }
  EXPECT_GT(pressed, 0);
  EXPECT_LE(differ, 0) << "of " << pressed << " pressed";
  EXPECT_LE(off, 0);
  nlohmann::json onGpu, onCpu;
  DumpIroning(world, onGpu);
  DumpIroning(cpu.world, onCpu);
  EXPECT_EQ(onGpu["garmentsIroned"], onCpu["garmentsIroned"]);
}

}  // namespace

// On a software GPU the raster draws the paint in the GPU's place: the GPU never draws into
// the target (nothing of it to read back), and the garment is pressed as the GPU presses it.
TEST_F(IroningPaintTest, OnASoftwareGpuTheCpuDrawsThePaintInTheGpusPlace) {
  IronAcrossA(0);
  IronAcross(*this, -0.6f, 2.2f, true);
  const Texture gpuResult = *a->transTex;
  gpu->cpuDrawsTargets = true;
  CpuStation soft;
  soft.engine.gpu = gpu.get();
  soft.SetUp();
  soft.iron->paintCam->background = Rgba{1, 0, 0, 1};
  IronAcross(soft, 0);
  IronAcross(soft, -0.6f, 2.2f, true);
  EXPECT_FALSE(soft.paint->ReadBack()) << "the GPU drew into the paint target";
  const Texture& result = *soft.a->transTex;
  ASSERT_EQ(result.Width(), gpuResult.Width());
  ASSERT_EQ(result.Height(), gpuResult.Height());
  EXPECT_TRUE(result.Pixels() == gpuResult.Pixels());
  EXPECT_TRUE(PressedColumn(result, 0.5f));
}

// The paint camera draws only while it has something to draw: a selection's clear and seeding
// or the brush. Waiting, or moving between garments, it is idle and costs the frame nothing.
TEST_F(IroningPaintTest, ThePaintCameraIsIdleWhileTheStationDoesNotPaint) {
  iron->paintCam->clearMode = ClearMode::DepthOnly;  // as the level has it: a selection clears
  Tick(3);
  EXPECT_TRUE(iron->paintCam->idle) << "waiting for the runner";
  PlaceIron(0);  // short of garment A
  StartIron();
  int idleBefore = 0, drawn = 0;
  while (iron->Node().LocalPosition().z < 5.2f) {
    Tick();
    if (!iron->paintCam->idle) ++drawn;
    else if (drawn == 0) ++idleBefore;
  }
  EXPECT_GT(idleBefore, 0) << "moving toward the first garment";
  EXPECT_GT(drawn, 0);
  iron->moveStarted = false;
  Tick(2);
  EXPECT_TRUE(iron->paintCam->idle) << "stopped";
  EXPECT_TRUE(PressedColumn(*a->transTex, 0.5f));
}
