#pragma once
#include <string>
#include <vector>

#include "platform/scene/reflector.h"

class World;

// Draws a component's authored fields as Dear ImGui widgets, the widget chosen by the field's
// type as its Reflect declaration names it, and collects what the user changed, each change
// with the JSON pointer of the field inside the component and the JSON text of its new value
// (the form the level files use), so that it can be saved back. Call Draw inside a window.
class FieldEditor : public Reflector {
 public:
  struct Edit {
    std::string pointer;  // "/horSpeed", "/skipStartZ/0"
    std::string json;     // "2.5", "[0, 1, 0]", "\"/Level/Runner\""
  };
  // What was drawn for one field: the widget kind and where it is on screen.
  struct Drawn {
    std::string pointer;
    const char* widget;
    float minX, minY, maxX, maxY;
  };

  explicit FieldEditor(World& world) : world_(world) {}

  bool expandAll = false;  // open every array and record instead of keeping the user's choice

  // Draws every field of c; its edits replace those of the last call.
  void Draw(Component& c);
  const std::vector<Edit>& Edits() const { return edits_; }
  const std::vector<Drawn>& Widgets() const { return drawn_; }

  void Bool(const char* name, bool& v) override;
  void Int(const char* name, int& v, const FieldBounds& bounds) override;
  void Float(const char* name, float& v, const FieldBounds& bounds) override;
  void String(const char* name, std::string& v) override;
  void Floats(const char* name, float* v, int n, const FieldBounds& bounds) override;
  void Color(const char* name, float* rgba) override;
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

  // The shortest decimal text that reads back as the same float ("0.1", not "0.100000001").
  static std::string FloatText(float v);

 private:
  struct Scope {
    std::string pointer;
    size_t next = 0;  // index of the next element, inside an array
    bool array = false;
  };
  // Starts a field: its pointer and label; elements of arrays are named by their index.
  std::string Begin(const char* name, std::string& label);
  void Done(const std::string& pointer, const char* widget, bool changed, std::string json);
  // A text box holding a reference's path; true when the user entered a new one.
  bool PathField(const std::string& label, std::string& path);

  World& world_;
  std::vector<Scope> scopes_;
  std::vector<Edit> edits_;
  std::vector<Drawn> drawn_;
};
