#pragma once
#include <map>
#include <memory>
#include <string>
#include <type_traits>

class Component;
class Behaviour;

// Run-time description of a component type: its name in level files, its base, a factory, and
// whether it has a per-frame hook (so that only those join the world's update list). IsA is one
// compare: each type keeps its line of bases by depth, so "is a T" asks whether the base at T's
// depth is T (the components' hot paths use it in place of dynamic_cast).
struct TypeInfo {
  using Factory = std::unique_ptr<Component> (*)();
  static constexpr int kMaxDepth = 12;

  TypeInfo(const char* name, const TypeInfo* base, Factory create, bool hasUpdate)
      : name(name), base(base), create(create), hasUpdate(hasUpdate), depth(base ? base->depth + 1 : 0) {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t->depth < kMaxDepth) line[t->depth] = t;
  }

  const char* name;
  const TypeInfo* base;
  Factory create;
  bool hasUpdate;
  int depth;                                // 0 for the root, Component
  const TypeInfo* line[kMaxDepth] = {};     // line[d]: the base at depth d (this at depth)

  bool IsA(const TypeInfo& other) const {
    if (other.depth > depth) return false;
    if (other.depth < kMaxDepth) return line[other.depth] == &other;
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
};

// Whether T declared its own type (COMPONENT_TYPE) rather than inheriting its base's; other
// classes (an interface a component also implements) are cast by the language.
template <class T>
concept DeclaresOwnType = requires { typename T::TypeOwner; } && std::is_same_v<typename T::TypeOwner, T>;

// c as a T when it is one (or null): a type id compare for component types.
template <class T, class C>
T* ComponentCast(C* c) {
  if (!c) return nullptr;
  if constexpr (DeclaresOwnType<std::remove_const_t<T>>) {
    return c->Type().IsA(std::remove_const_t<T>::StaticType()) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

// Name -> type, for the level loader. Types are added explicitly at start-up.
class TypeRegistry {
 public:
  static TypeRegistry& Get();
  void Add(const TypeInfo& type) { types_[type.name] = &type; }
  template <class T>
  void Add() { Add(T::StaticType()); }
  const TypeInfo* Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
  }
  // Every registered type by name (for tools that list what a level may name).
  const std::map<std::string, const TypeInfo*>& Types() const { return types_; }

 private:
  std::map<std::string, const TypeInfo*> types_;
};

namespace type_detail {
template <class T>
std::unique_ptr<Component> Create() {
  if constexpr (std::is_abstract_v<T>) return nullptr;
  else return std::make_unique<T>();
}
template <class T>
constexpr bool HasUpdate() {
  if constexpr (std::is_base_of_v<Behaviour, T>)
    return !std::is_same_v<decltype(&T::OnUpdate), void (Behaviour::*)()>;
  else return false;
}
}  // namespace type_detail

// Put in the public part of every component class: COMPONENT_TYPE(Closet, Behaviour)
#define COMPONENT_TYPE(Class, Base)                                                      \
  using TypeOwner = Class;                                                               \
  static const TypeInfo& StaticType() {                                                  \
    static const TypeInfo info{#Class, &Base::StaticType(), &type_detail::Create<Class>, \
                               type_detail::HasUpdate<Class>()};                         \
    return info;                                                                         \
  }                                                                                      \
  const TypeInfo& Type() const override { return StaticType(); }
