#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/level/level_context.h"
#include "platform/scene/reflector.h"

// Reads a component's authored fields from its JSON object, checking every type and reference
// and reporting fields the component does not have.
class JsonFieldReader : public Reflector {
 public:
  // ignored: keys of the object that are not fields ("type").
  JsonFieldReader(LevelContext& ctx, const nlohmann::json& object, const std::string& pointer,
                  SceneObject* holder, std::set<std::string> ignored);
  // Reports the keys no field claimed. Call after Reflect.
  void Finish();

  void Bool(const char* name, bool& v) override;
  void Int(const char* name, int& v, const FieldBounds& bounds) override;
  void Float(const char* name, float& v, const FieldBounds& bounds) override;
  void String(const char* name, std::string& v) override;
  void Floats(const char* name, float* v, int n, const FieldBounds& bounds) override;
  void Enum(const char* name, int& v, std::span<const char* const> names) override;
  void Mask(const char* name, uint32_t& v) override;
  void ObjectRef(const char* name, SceneObject*& v) override;
  void NodeRef(const char* name, SceneNode*& v) override;
  void ComponentRef(const char* name, Component*& v, const TypeInfo& type) override;
  void AssetRef(const char* name, Asset*& v, const char* typeName,
                bool (*accepts)(const Asset*)) override;
  bool BeginArray(const char* name, size_t& count) override;
  void EndArray() override;
  bool BeginRecord(const char* name) override;
  void EndRecord() override;

 private:
  struct Frame {
    const nlohmann::json* node;
    std::string pointer;
    size_t next = 0;                 // arrays: the element visited next
    std::set<std::string> consumed;  // objects: the keys fields claimed
  };
  // The JSON value of the field visited now, or nullptr when it is absent (default kept).
  const nlohmann::json* Enter(const char* name, std::string& pointer);
  void CheckUnclaimed(const Frame& f);
  SceneObject* Reference(const nlohmann::json& v, const std::string& ptr, const char* expected);

  LevelContext& ctx_;
  SceneObject* holder_;
  std::vector<Frame> frames_;
  std::set<std::string> ignored_;
};
