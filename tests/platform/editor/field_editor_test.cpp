/*
 * Runs the field editor in a headless Dear ImGui loop and operates its widgets by simulated mouse
 * and keyboard input. Everything names its fields through Reflect; the editor draws a widget for
 * each and records where it lies, under a pointer such as /steps/1. Tests first draw a frame to
 * learn these places, then click and type there, and compare both the changed field and the
 * reported JSON. References are typed as paths and looked up in the world that the fixture fills.
 */
#include "platform/editor/field_editor.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <map>

#include "platform/core/easing_curve.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/world.h"
#include "imgui_harness.h"

namespace {

enum class Mode { Still, Patrol };
// The argument only selects this overload by its type. The names stand in the order of the
// enumerators, and the array is static because the returned span merely points at it.
std::span<const char* const> EnumNames(Mode) {
  static const char* const names[] = {"Still", "Patrol"};
  return names;
}

// A plain struct with its own Reflect, not a component; a field of this type is drawn as a record,
// with its members one level further down, as in /step/size.
struct Step {
  float at = 0;
  Vec2 size{1, 2};
  void Reflect(Reflector& r) {
    r("at", at);
    r("size", size);
  }
};

// Has no fields of its own; it gives the component reference in Everything a type to point at.
class Target : public Behaviour {
 public:
  COMPONENT_TYPE(Target, Behaviour)
};

// One field of every kind a Reflect declaration can name.
class Everything : public Behaviour {
 public:
  COMPONENT_TYPE(Everything, Behaviour)
  void Reflect(Reflector& r) override {
    r("on", on);
    r("count", count);
    r("speed", speed);
    r("label", label);
    r("offset", offset);
    r("position", position);
    r("rotation", rotation);
    r("tint", tint);
    r("mode", mode);
    r("layers", layers);
    r("object", object);
    r("node", node);
    r("target", target);
    r("curve", curve);
    r("steps", steps);
    r("step", step);
  }
  bool on = false;
  int count = 3;
  float speed = 1.5f;
  std::string label = "hello";
  Vec2 offset{0, 0};
  Vec3 position{0, 0, 0};
  Vec4 rotation{0, 0, 0, 1};
  Rgba tint{1, 0, 0, 1};
  Mode mode = Mode::Still;
  PhysicsLayers layers{0b101};
  SceneObject* object = nullptr;
  SceneNode* node = nullptr;
  Target* target = nullptr;
  EasingCurve* curve = nullptr;
  std::vector<float> steps{1, 2};
  Step step;
};

class FieldEditorTest : public ::testing::Test {
 protected:
  FieldEditorTest() : world(engine) {
    // Objects, components and the curve asset are all made between BeginLoading and FinishLoading,
    // so the world is complete before any test draws it.
    world.BeginLoading();
    SceneObject* o = world.CreateObject("Holder");
    SceneObject* t = world.CreateObject("Other");
    fields = world.AddComponent<Everything>(*o);
    target = world.AddComponent<Target>(*t);
    curve = world.MakeAsset<EasingCurve>("curves/pop");
    curve->SetKeys({{0, 0, 0, 0}, {1, 1, 0, 0}});
    world.FinishLoading();
  }

  // Draws once and returns where each field's widget is.
  std::map<std::string, FieldEditor::Drawn> Layout() {
    ui.Frame([&] { editor.Draw(*fields); });
    std::map<std::string, FieldEditor::Drawn> out;
    // The first widget drawn for a pointer is kept; emplace ignores a later one with the same key.
    for (const auto& d : editor.Widgets()) out.emplace(d.pointer, d);
    return out;
  }

  // Draws a frame and keeps what it reported.
  void Frame() {
    ui.Frame([&] { editor.Draw(*fields); });
    // One click with typing takes several frames, and the edit may be reported in any of them, so
    // the reports are collected over all frames.
    edits.insert(edits.end(), editor.Edits().begin(), editor.Edits().end());
  }

  // Clicks a widget near its left edge, then types into it (see ImGuiHarness).
  void ClickAndType(const FieldEditor::Drawn& d, bool ctrl, const std::string& text) {
    // Six pixels in from the left edge and halfway down lands on the value part of a widget, even
    // on a narrow one such as a checkbox.
    ui.ClickAndType(d.minX + 6, (d.minY + d.maxY) / 2, ctrl, text.c_str(), [&] { Frame(); });
  }

  // The order of these members matters: the world is built on the engine and the editor on the
  // world, and the ImGui context in ui exists before the editor and outlives it.
  Engine engine;
  World world;
  Everything* fields = nullptr;
  Target* target = nullptr;
  EasingCurve* curve = nullptr;
  ImGuiHarness ui;
  FieldEditor editor{world};
  std::vector<FieldEditor::Edit> edits;
};

TEST_F(FieldEditorTest, EveryFieldTypeGetsItsWidget) {
  editor.expandAll = true;  // so that the elements of the array and record are drawn too
  const struct {
    const char* pointer;
    const char* widget;
  } expected[] = {
      {"/on", "Checkbox"},        {"/count", "DragInt"},        {"/speed", "DragFloat"},
      {"/label", "InputText"},    {"/offset", "DragFloat2"},    {"/position", "DragFloat3"},
      {"/rotation", "DragFloat4"}, {"/tint", "ColorEdit4"},     {"/mode", "Combo"},
      {"/layers", "Layers"},      {"/object", "ObjectPath"},    {"/node", "NodePath"},
      {"/target", "ComponentPath"}, {"/curve", "CurvePath"},    {"/steps", "Array"},
      {"/step", "Record"},        {"/steps/1", "DragFloat"},    {"/step/size", "DragFloat2"},
  };
  auto drawn = Layout();
  for (const auto& e : expected) {
    ASSERT_TRUE(drawn.count(e.pointer)) << e.pointer << " was not drawn";
    EXPECT_STREQ(drawn[e.pointer].widget, e.widget) << e.pointer;
    // The click position is computed from this rectangle, so a widget without height could not be
    // operated by the other tests.
    EXPECT_GT(drawn[e.pointer].maxY, drawn[e.pointer].minY) << e.pointer << " has no area";
  }
}

TEST_F(FieldEditorTest, EditsThroughTheWidgetsChangeTheFieldAndReportLevelFileJson) {
  // Number fields need ctrl, which turns a drag widget into a text box. The checkbox types
  // nothing, since the click alone turns false into true. The last column checks the field itself:
  // a path has to end up as the pointer to the object, component or curve that it names.
  const struct {
    const char* pointer;
    bool ctrl;
    const char* typed;
    const char* json;
    std::function<bool(const Everything&)> holds;
  } cases[] = {
      {"/on", false, "", "true", [](const Everything& e) { return e.on; }},
      {"/speed", true, "2.25", "2.25", [](const Everything& e) { return e.speed == 2.25f; }},
      {"/count", true, "7", "7", [](const Everything& e) { return e.count == 7; }},
      {"/label", false, "world", "\"world\"", [](const Everything& e) { return e.label == "world"; }},
      {"/object", false, "/Other", "\"/Other\"",
       [this](const Everything& e) { return e.object == &target->Object(); }},
      {"/target", false, "/Other", "\"/Other\"", [this](const Everything& e) { return e.target == target; }},
      {"/curve", false, "asset:curves/pop", "\"asset:curves/pop\"",
       [this](const Everything& e) { return e.curve == curve; }},
  };
  for (const auto& c : cases) {
    // The layout is read again for each case, because an earlier edit may have changed what is
    // drawn and where.
    auto drawn = Layout();
    ASSERT_TRUE(drawn.count(c.pointer)) << c.pointer;
    // Dropping the earlier reports keeps an edit from a previous case from satisfying this one.
    edits.clear();
    ClickAndType(drawn[c.pointer], c.ctrl, c.typed);
    EXPECT_TRUE(c.holds(*fields)) << c.pointer;
    bool reported = false;
    // One matching report is enough; further reports during the same typing do not fail the case.
    for (const auto& e : edits) reported |= e.pointer == c.pointer && e.json == c.json;
    EXPECT_TRUE(reported) << c.pointer << " edit not reported as " << c.json;
  }
}

TEST_F(FieldEditorTest, AReferenceToNothingLeavesTheFieldAlone) {
  // The field starts with a real object, so a failed lookup that cleared it to null would be
  // noticed.
  fields->object = &target->Object();
  auto drawn = Layout();
  ClickAndType(drawn["/object"], false, "/Nowhere");
  EXPECT_EQ(fields->object, &target->Object());
  EXPECT_TRUE(edits.empty());
}

TEST(FieldEditorFloatText, ShortestTextThatReadsBack) {
  const struct {
    float v;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {2.25f, "2.25"}, {-3.0f, "-3"}, {1e-7f, "1e-07"}, {0.3f, "0.3"}};
  // 0.1f printed with nine digits would be 0.100000001, but "0.1" already reads back as the same
  // float. Whole numbers lose their decimal point, as in "-3".
  for (const auto& c : cases) EXPECT_EQ(FieldEditor::FloatText(c.v), c.text);
}

}  // namespace
