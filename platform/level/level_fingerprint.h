#pragma once
#include <cstdint>
#include <string>

// A 64-bit fingerprint (FNV-1a) of the values of a level file and the part files it includes
// (their layout of spaces aside): a recording says which level it was made on, and a replay on another (or on an edited
// one) is refused instead of playing the input against a different track.
uint64_t LevelFingerprint(const std::string& levelFile);
