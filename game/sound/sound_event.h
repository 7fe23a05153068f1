#pragma once
#include <span>

// The moments of play that make a sound. A level's sound board says which sound each one
// plays, so level designers choose them without code.
enum class SoundEvent : int {
  Shot,      // the runner releases a projectile
  Hit,       // a projectile lands in a closet
  Fill,      // a closet's last garment is filled
  Join,      // a filled closet joins the troop
  Gate,      // the runner passes a gate
  Hazard,    // a hazard takes a troop member
  Suitcase,  // the troop reaches a suitcase
  Iron,      // the iron presses (a loop while it does)
  Hang,      // an outfit is hung on a rack
  Success,   // the success panel
  Failure,   // the failure panel
  Music,     // the level's music loop
  Go,        // the player's first steer
  Count
};
inline std::span<const char* const> EnumNames(SoundEvent) {
  static const char* const names[] = {"Shot", "Hit",  "Fill",    "Join",    "Gate",    "Hazard",
                                      "Suitcase", "Iron", "Hang", "Success", "Failure", "Music", "Go"};
  return names;
}
