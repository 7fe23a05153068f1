#pragma once
#include <nlohmann/json.hpp>

class Texture;
class World;

// Whether a garment's ironing texture holds pressed pixels: the brush paints light strokes
// into a dark ironing texture, so any pixel at half brightness or more counts.
bool HasPressedPixels(const Texture& tex);
// How many of them: the pressed coverage of a garment.
int PressedPixels(const Texture& tex);

// The ironing station's part of the game dump: "garmentsIroned", the garments whose ironing
// texture holds pressed pixels.
void DumpIroning(const World& world, nlohmann::json& game);
