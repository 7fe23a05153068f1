#pragma once
#include <string>

class Texture;

// Decodes a PNG or JPEG file's bytes into tex (row 0 at the bottom). The header's size is read
// first and an image of more than maxSide pixels a side is refused before any pixel is
// decoded. False with what was found instead ("an image of 20000x20000 pixels").
bool DecodeImageFile(const std::string& bytes, int maxSide, Texture& tex, std::string& found);
