#include "game/ironing/texture_utils.h"

#include <gtest/gtest.h>

#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace {

// Grey levels that tell pixels apart: value(x, y) = (10 * x + 40 * y) / 255.
float Level(int x, int y) { return (10.0f * x + 40.0f * y) / 255.0f; }

// The levels are whole byte steps, so eight-bit storage keeps them exactly: a 4x4 texture runs
// from 0 to 150 with no value twice. Red alone carries them, which is why the tests compare r.
void FillLevels(Texture& t) {
  for (int y = 0; y < t.Height(); ++y)
    for (int x = 0; x < t.Width(); ++x) t.SetPixel(x, y, Rgba{Level(x, y), 0, 0, 1});
}

// One step of an eight-bit channel, the tolerance for blended values that get rounded when stored.
// Tests expecting one exact pixel use half of it.
constexpr float kByte = 1.0f / 255.0f;

}  // namespace

// Without a GPU the read-back leaves the target's CPU pixels, so they stand for its contents.
TEST(ScaleTexture, SameSizeBlendsEachPixelWithItsLeftAndLowerNeighbours) {
  RenderTarget rt(4, 4);
  rt.wrap = WrapMode::Repeat;
  FillLevels(rt);
  const auto out = ExtensionMethod::ScaleTexture(&rt, 4, 4);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->Width(), 4);
  ASSERT_EQ(out->Height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Neighbours beyond the left and bottom edges wrap around.
      const int xl = (x + 3) % 4, yb = (y + 3) % 4;
      // A pixel's corner is equally far from four texel centres, so each weighs a quarter. At (0,
      // 0) the wrapped neighbours are 150, 120 and 30 and the pixel itself 0, which makes 75.
      const float mean = (Level(xl, yb) + Level(x, yb) + Level(xl, y) + Level(x, y)) / 4;
      EXPECT_NEAR(out->GetPixel(x, y).r, mean, kByte) << x << "," << y;
    }
  EXPECT_EQ(ExtensionMethod::ActiveRenderTarget(), &rt);
}

TEST(ScaleTexture, EdgeNeighboursFollowTheSourceWrapSetting) {
  RenderTarget rt(4, 4);
  rt.wrap = WrapMode::Clamp;
  FillLevels(rt);
  const auto out = ExtensionMethod::ScaleTexture(&rt, 4, 4);
  // Clamped, the corner's neighbours are the corner itself.
  EXPECT_NEAR(out->GetPixel(0, 0).r, Level(0, 0), kByte);
  // On the bottom row the lower neighbours clamp to the row itself, leaving the mean of columns 1
  // and 2: 10 and 20 give 15.
  EXPECT_NEAR(out->GetPixel(2, 0).r, (Level(1, 0) + Level(2, 0)) / 2, kByte);
}

TEST(ScaleTexture, SmallerSizeSkipsSourcePixels) {
  // A quarter-width copy samples source x = 0 and 4 at their lower-left corners, blending only
  // the columns 7|0 and 3|4: a bright column 5 vanishes, where averaging would show a quarter.
  RenderTarget rt(8, 8);
  for (int y = 0; y < 8; ++y) rt.SetPixel(5, y, Rgba{1, 1, 1, 1});
  auto out = ExtensionMethod::ScaleTexture(&rt, 2, 2);
  EXPECT_NEAR(out->GetPixel(0, 1).r, 0.0f, kByte);
  EXPECT_NEAR(out->GetPixel(1, 1).r, 0.0f, kByte);
  // With column 4 lit too, one of the two blended columns is bright: (0 + 1) / 2 = 0.5. Rows 3 and
  // 4 are both lit there, so the vertical blend changes nothing.
  for (int y = 0; y < 8; ++y) rt.SetPixel(4, y, Rgba{1, 1, 1, 1});
  out = ExtensionMethod::ScaleTexture(&rt, 2, 2);
  EXPECT_NEAR(out->GetPixel(1, 1).r, 0.5f, kByte);
}

TEST(ScaleTexture, WideTargetReadBackAsSquareOfItsHeightIntoAReusedTexture) {
  RenderTarget rt(512, 256);
  Texture dest(3, 3);
  ASSERT_TRUE(ExtensionMethod::ScaleTexture(&rt, rt.Height(), rt.Height(), dest));
  EXPECT_EQ(dest.Width(), 256);
  EXPECT_EQ(dest.Height(), 256);
  // A null source reports failure and leaves the destination at its earlier size.
  EXPECT_FALSE(ExtensionMethod::ScaleTexture(nullptr, 4, 4, dest));
  EXPECT_EQ(dest.Width(), 256);
}

// The copy is a bilinear sample of the source at each pixel's corner, to the byte, whatever the
// sizes and wrap mode.
TEST(ScaleTexture, EqualsABilinearSampleAtEveryPixel) {
  struct Case {
    int sw, sh, w, h;
    WrapMode wrap;
  } cases[] = {{7, 5, 7, 5, WrapMode::Repeat}, {7, 5, 3, 9, WrapMode::Clamp},
               {16, 16, 5, 5, WrapMode::Repeat}, {3, 4, 11, 2, WrapMode::Clamp},
               {256, 256, 256, 256, WrapMode::Clamp}};  // the iron's, on the vectorised path
  for (const Case& c : cases) {
    RenderTarget rt(c.sw, c.sh);
    rt.wrap = c.wrap;
    uint32_t seed = 12345;
    // The fixed seed repeats the same bytes on every run. The top byte is taken because the low
    // bits of such a generator repeat after short periods; the unsigned product wraps by
    // definition.
    for (uint8_t& b : rt.Pixels()) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    Texture dest;
    ASSERT_TRUE(ExtensionMethod::ScaleTexture(&rt, c.w, c.h, dest));
    Texture expected(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        expected.SetPixel(x, y, rt.GetPixelBilinear(static_cast<float>(x) / c.w, static_cast<float>(y) / c.h));
    // Whole buffers are compared without tolerance, so all channels must round the same way as
    // GetPixelBilinear.
    EXPECT_EQ(dest.Pixels(), expected.Pixels()) << c.sw << "x" << c.sh << " -> " << c.w << "x" << c.h;
  }
}

// A read-back after the last one at the same sizes redoes only what changed: every step must
// still equal a fresh bilinear sample, whatever changed in the source, the wrap or the texture.
TEST(ScaleTexture, RepeatedReadBacksFollowEveryChangeOfSourceWrapAndTexture) {
  RenderTarget rt(8, 6);
  rt.wrap = WrapMode::Clamp;
  uint32_t seed = 777;
  for (uint8_t& b : rt.Pixels()) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  Texture a, b;
  auto check = [&](Texture& dest, const char* step) {
    ASSERT_TRUE(ExtensionMethod::ScaleTexture(&rt, 8, 6, dest));
    Texture expected(8, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        expected.SetPixel(x, y, rt.GetPixelBilinear(static_cast<float>(x) / 8, static_cast<float>(y) / 6));
    EXPECT_EQ(dest.Pixels(), expected.Pixels()) << step;
  };
  check(a, "first");
  check(a, "unchanged");
  rt.SetPixel(3, 2, Rgba{1, 0, 1, 1});  // rows 2 and 3 read source row 2
  check(a, "one source pixel");
  rt.SetPixel(7, 5, Rgba{0, 1, 0, 0});  // the top row, and the wrap's neighbour
  check(a, "the top row");
  a.SetPixel(0, 4, Rgba{1, 1, 1, 1});  // the texture changed by someone else
  check(a, "the texture written");
  check(b, "another texture");
  rt.SetPixel(0, 0, Rgba{0, 0, 0, 1});
  check(a, "back to the first");
  rt.wrap = WrapMode::Repeat;
  check(a, "the wrap");
}

TEST(GetPixelFromUV, RoundsHalvesToEven) {
  struct Case {
    int size;
    Vec2 uv;
    int x, y;
  } const cases[] = {
      {5, {0.5f, 0.5f}, 2, 2},   // 2.5 -> 2
      {3, {0.5f, 0.5f}, 2, 2},   // 1.5 -> 2
      {7, {0.5f, 0.0f}, 4, 0},   // 3.5 -> 4
      {5, {0.62f, 0.1f}, 3, 0},  // 3.1 -> 3, 0.5 -> 0
  };
  for (const Case& c : cases) {
    Texture t(c.size, c.size);
    FillLevels(t);
    EXPECT_NEAR(ExtensionMethod::GetPixelFromUV(c.uv, t).r, Level(c.x, c.y), kByte / 2)
        << c.size << " at " << c.uv.x << "," << c.uv.y;
  }
}

TEST(GetPixelFromUV, OutsideTheTextureTheWrapSettingDecides) {
  Texture t(4, 4);
  FillLevels(t);
  t.wrap = WrapMode::Repeat;
  EXPECT_NEAR(ExtensionMethod::GetPixelFromUV({1.25f, 0}, t).r, Level(1, 0), kByte / 2);
  t.wrap = WrapMode::Clamp;
  EXPECT_NEAR(ExtensionMethod::GetPixelFromUV({1.25f, 0}, t).r, Level(3, 0), kByte / 2);
}

TEST(TexResize, StretchesWithPointFilteringAndLeavesItsTargetActive) {
  Texture src(2, 2);
  FillLevels(src);
  const auto out = ExtensionMethod::TexResize(&src, 4, 2);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->filter, FilterMode::Point);
  const int expectedSourceX[] = {0, 0, 1, 1};
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(out->GetPixel(x, 1).r, Level(expectedSourceX[x], 1), kByte / 2);
  const RenderTarget* active = ExtensionMethod::ActiveRenderTarget();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->Width(), 4);
  EXPECT_EQ(active->Height(), 2);
}

TEST(ToTexture2D, CopiesExactlyAndRestoresTheActiveTarget) {
  RenderTarget previous(2, 2);
  ExtensionMethod::ScaleTexture(&previous, 1, 1);
  RenderTarget src(3, 2);
  FillLevels(src);
  const auto out = ExtensionMethod::toTexture2D(&src);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Pixels(), src.Pixels());
  EXPECT_EQ(ExtensionMethod::ActiveRenderTarget(), &previous);
}
