#pragma once
#include <type_traits>

class Collider;

// A field of a collider's own shape (its centre, size, radius, trigger flag) that tells the
// collider when it is written, so that the physics wakes a collider at rest only when something
// it is made from changed, and a resting one costs nothing per frame. Reads convert to the
// value; writes go through assignment. Reflection writes the value itself and then tells the
// collider (Collider::FieldsWritten).
template <class T>
class ColliderField {
 public:
  ColliderField(Collider* owner, T value) : owner_(owner), value_(value) {}
  ColliderField(const ColliderField&) = delete;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
  ColliderField& operator=(const T& value);

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  // For reflection visitors, which tell the collider after writing.
  T& Raw() { return value_; }

 private:
  Collider* owner_;
  T value_;
};
