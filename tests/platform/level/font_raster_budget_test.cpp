// The rasteriser's memory while a level's font is baked is bounded: a font that needs more is
// refused with a reason (never an abort, and nothing it held is left behind: the sanitizer
// preset's leak check sees to that), and the next bake starts afresh.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/render/font_atlas.h"

TEST(FontRasterBudget, AFontNeedingMoreThanItsBudgetIsRefusedAndTheNextBakes) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  const std::string font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(font.empty());
  for (size_t budget : {size_t{0}, size_t{64}, size_t{4096}}) {
    SCOPED_TRACE(budget);
    std::string error;
    EXPECT_EQ(FontAtlas::Bake(font, error, budget), nullptr);
    EXPECT_EQ(error, "not a usable TrueType font (a font that needs more memory to draw than a font may take)");
  }
  std::string error;
  EXPECT_NE(FontAtlas::Bake(font, error), nullptr) << error;
}
