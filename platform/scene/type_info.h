#pragma once
#include <map>
#include <memory>
#include <string>
#include <type_traits>

class Component;
class Behaviour;

// Run-time description of a component type: its name in level files, its base, a factory, and
// whether it has a per-frame hook (so that only those join the world's update list).
struct TypeInfo {
  const char* name;
  const TypeInfo* base;
  std::unique_ptr<Component> (*create)();
  bool hasUpdate;

  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
      if (t == &other) return true;
    return false;
  }
};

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
  static const TypeInfo& StaticType() {                                                  \
    static const TypeInfo info{#Class, &Base::StaticType(), &type_detail::Create<Class>, \
                               type_detail::HasUpdate<Class>()};                         \
    return info;                                                                         \
  }                                                                                      \
  const TypeInfo& Type() const override { return StaticType(); }
