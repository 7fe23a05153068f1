#pragma once

// The values a level may give one authored field, inclusive at both ends. A field declares
// them where it is reflected, r("maxParticles", maxParticles, FieldBounds{1, 10000}), and
// that one declaration is what the loader enforces and what the type listing and the level
// documentation show. A float must also be finite; integer fields compare exactly.
//
// Every field has bounds: one that declares none gets the default of its kind below, so no
// count or coordinate is ever unbounded. The defaults are wide; fields whose value sizes
// memory or work (counts, capacities, lengths) or divides (durations, intervals) declare
// tighter ones.
struct FieldBounds {
  double min;
  double max;
};

namespace field_bounds {
// Positions, offsets and distances: a level is a few thousand units long, and a float keeps
// a hundredth of a unit up to about a hundred thousand.
inline constexpr FieldBounds kAny{-100000, 100000};
// Colour channels.
inline constexpr FieldBounds kColor{0, 1};
// Elements in one list a level gives a field, and characters in one string: far beyond any
// sensible level, small enough that no list sizes memory a phone lacks.
inline constexpr int kMaxListLength = 1000;
inline constexpr int kMaxStringLength = 4096;
}  // namespace field_bounds
