/*
 * Shrinks screen frames into thumbnails held in memory, then tiles them into one PNG. Add doesn't
 * check the pace itself: callers ask Wants first, or skip it to force a closing frame in. Write
 * leaves the thumbnails untouched.
 */
#include "platform/app/contact_sheet.h"

#include <algorithm>

#include "platform/render/screenshot.h"

void ContactSheet::Add(const Texture& screen) {
  if (screen.Width() <= 0 || screen.Height() <= 0) return;
  if (static_cast<int>(thumbs_.size()) == kMaxThumbnails) {
    // Keep every other one: the sheet still spans the whole run, at half the pace.
    for (size_t i = 0; i < thumbs_.size() / 2; ++i) thumbs_[i] = std::move(thumbs_[i * 2]);
    thumbs_.resize(thumbs_.size() / 2);
    // Wants divides by this, so the first thinning moves the pace from 15 frames to 30.
    every_ *= 2;
  }
  Texture thumb(kThumbWidth, kThumbHeight);
  for (int y = 0; y < kThumbHeight; ++y)
    for (int x = 0; x < kThumbWidth; ++x)
      thumb.SetPixel(x, y, screen.GetPixelBilinear((x + 0.5f) / kThumbWidth, (y + 0.5f) / kThumbHeight));
  thumbs_.push_back(std::move(thumb));
}

bool ContactSheet::Write(const std::string& path, std::string* error) const {
  if (thumbs_.empty()) {
    if (error) *error = "no frames were drawn (no GPU?)";
    return false;
  }
  constexpr int kGap = 4;
  const int count = static_cast<int>(thumbs_.size());
  const int cols = std::min(count, kColumns);
  // Rounds up: 7 thumbnails take (7 + 5) / 6 = 2 rows.
  const int rows = (count + kColumns - 1) / kColumns;
  Texture sheet(cols * (kThumbWidth + kGap) + kGap, rows * (kThumbHeight + kGap) + kGap);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.SetPixel(x, y, {0.12f, 0.12f, 0.14f, 1});
  for (int i = 0; i < count; ++i) {
    // Row 0 of a texture is the bottom: the first thumbnail goes top left.
    const int ox = kGap + (i % kColumns) * (kThumbWidth + kGap);
    // With 36 thumbnails the sheet is 1468 high: the top row starts at 1468 - 244 = 1224, the
    // bottom one at 4, leaving a gap at both edges.
    const int oy = sheet.Height() - (i / kColumns + 1) * (kThumbHeight + kGap);
    const Texture& t = thumbs_[static_cast<size_t>(i)];
    for (int y = 0; y < kThumbHeight; ++y)
      for (int x = 0; x < kThumbWidth; ++x) sheet.SetPixel(ox + x, oy + y, t.GetPixel(x, y));
  }
  if (!Screenshot::WritePng(path, sheet)) {
    if (error) *error = "the PNG could not be written";
    return false;
  }
  return true;
}
