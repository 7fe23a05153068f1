#pragma once
#include <cstdint>
#include <span>

#include "platform/scene/reflector.h"

class Dress;

// The kinds of outfit. The numbers matter: the inventory groups by increasing number, the tray
// picks the sprite at the type's number, racks list the types they accept.
enum class OutfitType : int32_t { TShirt = 0, Trouser = 1, Skirt = 2, Shoes = 3, Socks = 4, Towels = 5 };
inline std::span<const char* const> EnumNames(OutfitType) {
  static const char* const names[] = {"TShirt", "Trouser", "Skirt", "Shoes", "Socks", "Towels"};
  return names;
}
constexpr int kOutfitTypeCount = 6;

// What kind of outfit one garment is. Each garment holds its record by value, so a cloned
// garment gets a record of its own; the inventory and the racks point at it.
struct OutfitData {
  OutfitType outfitType = OutfitType::TShirt;
  int32_t outfitID = 0;
  Dress* dress = nullptr;  // the garment that owns the record, set on its creation

  void Reflect(Reflector& r) {
    r("outfitType", outfitType);
    r("outfitID", outfitID, FieldBounds{0, 100000});
  }
};
