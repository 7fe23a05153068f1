#pragma once
#include <string>
#include <vector>

#include "platform/render/texture.h"

// One picture of a whole run: small copies of frames taken at a steady pace, laid out in a
// grid. The run's length is not known in advance, so when the sheet is full every other
// thumbnail is dropped and the pace halves; memory stays bounded by the sheet's size.
class ContactSheet {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kMaxThumbnails = 36;
  static constexpr int kThumbWidth = 135;  // a quarter of the default 540x960 window
  static constexpr int kThumbHeight = 240;

  // Offers one frame of the screen; it is kept when the pace says so.
  bool Wants(int frame) const { return frame % every_ == 0; }
  void Add(const Texture& screen);
  // Writes the grid as PNG; false (with the reason in error) when it cannot.
  bool Write(const std::string& path, std::string* error) const;
  int Count() const { return static_cast<int>(thumbs_.size()); }

 private:
  std::vector<Texture> thumbs_;
  int every_ = 15;
};
