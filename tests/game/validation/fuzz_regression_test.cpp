// The inputs the level fuzzers once crashed on (fuzz/regressions/, edited levels kept as plain
// level files), run as they run them: loaded and, when they load, played for a few seconds. Under the sanitizer preset this is where a
// regression shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_run.h"
#include "game/game_types.h"
#include "platform/audio/ogg_vorbis.h"
#include "platform/audio/sound.h"
#include "platform/level/image_file.h"
#include "platform/render/font_atlas.h"
#include "platform/render/texture.h"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryFoundInputLoadsOrIsRefusedAndRuns) {
  RegisterGameTypes();
  const fs::path dir = fs::path(SOURCE_DIR) / "fuzz/regressions";
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;  // images/, fonts/ and sounds/ are the file fuzzers' finds
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    fuzz_run::LoadAndRun(text.str(), (fs::path(SOURCE_DIR) / "levels/default").string(), fuzz_run::kLongFrames);
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << "no inputs found in " << dir;
}

// The image, font and sound fuzzers' finds: each is refused (none of them is a usable file),
// and under the sanitizer preset no read leaves its bytes. The one exception is a font whose
// composite glyph's transform takes a coordinate beyond a short: the rasteriser clamps it, so
// the font bakes.
TEST(FuzzRegressions, EveryFoundImageFontAndSoundIsRefusedSafely) {
  for (const char* kind : {"images", "fonts", "sounds"}) {
    const fs::path dir = fs::path(SOURCE_DIR) / "fuzz/regressions" / kind;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      SCOPED_TRACE(entry.path().filename().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      std::string found;
      if (std::string(kind) == "images") {
        Texture tex;
        EXPECT_FALSE(DecodeImageFile(bytes.str(), 4096, tex, found));
      } else if (std::string(kind) == "fonts") {
        const bool clamped = entry.path().filename() == "composite-transform-beyond-a-short.ttf";
        EXPECT_EQ(FontAtlas::Bake(bytes.str(), found) != nullptr, clamped) << found;
      } else {
        Sound sound;
        EXPECT_FALSE(DecodeOggVorbis(bytes.str(), sound, 60, found));
        if (entry.path().filename().string().rfind("codebook", 0) == 0) {
          EXPECT_NE(found.find("a Vorbis codebook of 81 entries in 10180 dimensions"), std::string::npos) << found;
        }
      }
    }
  }
}
