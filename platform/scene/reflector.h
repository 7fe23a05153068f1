#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/field_bounds.h"
#include "platform/scene/type_info.h"

class Asset;
class Component;
class SceneNode;
class SceneObject;

// A set of physics layers (0..31) that filters casts and overlaps.
struct PhysicsLayers {
  uint32_t mask = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }
};

// Walks the authored fields of a component or record. Every type declares its fields once,
// in Reflect(Reflector&), by their level-file names; the level loader, the cloner and the
// scene dump are the visitors. Elements of arrays are visited with a null name.
class Reflector {
 public:
  virtual ~Reflector() = default;

  virtual void Bool(const char* name, bool& v) = 0;
  // bounds: the values the level may give (field_bounds.h).
  virtual void Int(const char* name, int& v, const FieldBounds& bounds) = 0;
  virtual void Float(const char* name, float& v, const FieldBounds& bounds) = 0;
  virtual void String(const char* name, std::string& v) = 0;
  // Vec2/Vec3/Vec4 and Rgba: n floats, each within bounds.
  virtual void Floats(const char* name, float* v, int n, const FieldBounds& bounds) = 0;
  // An Rgba colour: four floats in 0..1, which tools may show as a colour.
  virtual void Color(const char* name, float* rgba) { Floats(name, rgba, 4, field_bounds::kColor); }
  virtual void Enum(const char* name, int& v, std::span<const char* const> names) = 0;
  // A set of physics layers as a bit mask.
  virtual void Mask(const char* name, uint32_t& v) = 0;
  virtual void ObjectRef(const char* name, SceneObject*& v) = 0;
  virtual void NodeRef(const char* name, SceneNode*& v) = 0;
  virtual void ComponentRef(const char* name, Component*& v, const TypeInfo& type) = 0;
  // accepts tells whether an asset is of the field's type; typeName is for messages.
  virtual void AssetRef(const char* name, Asset*& v, const char* typeName,
                        bool (*accepts)(const Asset*)) = 0;
  // The visitor may change count (the loader sets it from the file); false skips the array.
  virtual bool BeginArray(const char* name, size_t& count) = 0;
  virtual void EndArray() = 0;
  virtual bool BeginRecord(const char* name) = 0;
  virtual void EndRecord() = 0;

  void operator()(const char* n, bool& v) { Bool(n, v); }
  void operator()(const char* n, int& v, const FieldBounds& b = field_bounds::kAny) { Int(n, v, b); }
  void operator()(const char* n, float& v, const FieldBounds& b = field_bounds::kAny) { Float(n, v, b); }
  void operator()(const char* n, std::string& v) { String(n, v); }
  void operator()(const char* n, Vec2& v, const FieldBounds& b = field_bounds::kAny) { Floats(n, &v.x, 2, b); }
  void operator()(const char* n, Vec3& v, const FieldBounds& b = field_bounds::kAny) { Floats(n, &v.x, 3, b); }
  void operator()(const char* n, Vec4& v, const FieldBounds& b = field_bounds::kAny) { Floats(n, &v.x, 4, b); }
  void operator()(const char* n, Rgba& v) { Color(n, &v.r); }
  void operator()(const char* n, PhysicsLayers& v) { Mask(n, v.mask); }
  void operator()(const char* n, SceneObject*& v) { ObjectRef(n, v); }
  void operator()(const char* n, SceneNode*& v) { NodeRef(n, v); }

  // Enumerations: an EnumNames(E) function found next to the enum lists the value names.
  template <class E>
    requires std::is_enum_v<E>
  void operator()(const char* n, E& v) {
    int i = static_cast<int>(v);
    Enum(n, i, EnumNames(E{}));
    v = static_cast<E>(i);
  }

  // Scene nodes and objects have overloads of their own; ruling them out first keeps a field
  // whose class is only declared from reaching std::is_base_of (clang checks these templates
  // even when a plain overload matches).
  template <class T>
    requires(!std::is_same_v<T, SceneNode> && !std::is_same_v<T, SceneObject> && std::is_base_of_v<Component, T>)
  void operator()(const char* n, T*& v) {
    Component* c = v;
    ComponentRef(n, c, T::StaticType());
    v = static_cast<T*>(c);
  }

  template <class T>
    requires(!std::is_same_v<T, SceneNode> && !std::is_same_v<T, SceneObject> && std::is_base_of_v<Asset, T>)
  void operator()(const char* n, T*& v) {
    Asset* a = v;
    AssetRef(n, a, T::kTypeName, [](const Asset* x) { return dynamic_cast<const T*>(x) != nullptr; });
    v = static_cast<T*>(a);
  }

  // Plain records held by value: any type with a Reflect member that is not a component.
  template <class T>
    requires(!std::is_base_of_v<Component, T> && requires(T& t, Reflector& r) { t.Reflect(r); })
  void operator()(const char* n, T& v) {
    if (!BeginRecord(n)) return;
    v.Reflect(*this);
    EndRecord();
  }

  template <class T>
  void operator()(const char* n, std::vector<T>& v) {
    size_t count = v.size();
    if (!BeginArray(n, count)) return;
    v.resize(count);
    static_assert(!std::is_same_v<T, bool>, "vector<bool> has no addressable elements");
    for (size_t i = 0; i < count; ++i) (*this)(nullptr, v[i]);
    EndArray();
  }

  // A list of numbers, each within bounds.
  template <class T>
    requires(std::is_same_v<T, int> || std::is_same_v<T, float>)
  void operator()(const char* n, std::vector<T>& v, const FieldBounds& b) {
    size_t count = v.size();
    if (!BeginArray(n, count)) return;
    v.resize(count);
    for (size_t i = 0; i < count; ++i) (*this)(nullptr, v[i], b);
    EndArray();
  }
};
