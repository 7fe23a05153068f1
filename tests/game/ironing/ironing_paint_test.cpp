#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ironing/ironing_dump.h"
#include "headless_gpu.h"
#include "station_fixture.h"

namespace {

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

  // Runs the iron from z0 at x over garment A and stops it past A, which lets A go.
  void IronAcrossA(float x, float z0 = 2.5f) {
    iron->moveStarted = false;
    Tick();
    PlaceIron(z0);
    iron->pos.x = x;
    iron->Node().SetLocalPosition(iron->pos);
    StartIron();
    while (iron->Node().LocalPosition().z < 5.2f) Tick();
    iron->moveStarted = false;
    Tick();
  }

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

}  // namespace
