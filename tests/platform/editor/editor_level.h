#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "imgui_harness.h"
#include "platform/core/easing_curve.h"
#include "platform/editor/level_editor.h"
#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/level/scene_dump.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

// A component that names another object, so that references can be followed and broken.
class Aim : public Behaviour {
 public:
  COMPONENT_TYPE(Aim, Behaviour)
  void Reflect(Reflector& r) override {
    r("target", target);
    r("turn", turn);
  }
  SceneObject* target = nullptr;
  float turn = 0;
};

// A small level of two files in a folder of its own, loaded, with the level editor over it
// and a headless Dear ImGui to drive it.
class EditorLevel : public ::testing::Test {
 protected:
  static constexpr const char* kLevel = R"({
  "include": ["parts/props.json"],
  "assets": {"curves": {"pop": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}}},
  "templates": [
    {"name": "Crate", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Aim", "target": "./Lid"}],
     "children": [{"name": "Lid", "position": [0, 0.5, 0]}]}
  ],
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10],
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Track", "children": [
      {"name": "Box", "position": [2, 3, 0],
       "components": [{"type": "BoxCollider",   "size": [2, 2, 2]}]}
    ]}
  ]
}
)";
  static constexpr const char* kProps = R"({
  "objects": [
    {
      "name": "Sign",
      "position": [3, 0, 5],
      "components": [
        {"type": "Aim", "target": "/Track/Box", "turn": 1}
      ],
      "children": [
        {"name": "Flag"},
        {"name": "Pole", "components": [{"type": "Aim", "target": "../Flag"}]}
      ]
    }
  ]
}
)";

  EditorLevel() {
    static const bool registered = [] {
      RegisterPlatformTypes(TypeRegistry::Get());
      TypeRegistry::Get().Add<Aim>();
      return true;
    }();
    (void)registered;
    dir = std::filesystem::temp_directory_path() /
          ("editor_level_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "parts");
    std::ofstream(dir / "level.json", std::ios::binary) << kLevel;
    std::ofstream(dir / "parts" / "props.json", std::ios::binary) << kProps;
    world = Load();
    editor = std::make_unique<LevelEditor>(File());
    editor->SetWorld(world.get());
    Frame();
    Frame();  // windows that fit their contents take their size in their second frame
  }
  ~EditorLevel() override { std::filesystem::remove_all(dir); }

  std::string File() const { return (dir / "level.json").string(); }
  std::string Props() const { return (dir / "parts" / "props.json").string(); }

  // The level as the files on disk are, in a world of its own; null (and a failure) if refused.
  std::unique_ptr<World> Load() {
    auto w = std::make_unique<World>(engine);
    LevelLoader loader;
    if (!loader.Load(*w, File())) {
      ADD_FAILURE() << (loader.Errors().empty() ? "refused" : loader.Errors()[0]);
      return nullptr;
    }
    w->Tick(1.0f / 30);  // colliders and cameras join their systems
    return w;
  }

  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::map<std::string, std::string> Disk() const { return {{File(), Read(File())}, {Props(), Read(Props())}}; }
  std::map<std::string, std::string> Drafts() const {
    return {{File(), *editor->Draft().Text(File())}, {Props(), *editor->Draft().Text(Props())}};
  }

  // What a world shows of the level's objects: each object's placement and fields by path,
  // leaving out what the editor keeps for undo and clones made in play.
  static std::map<std::string, std::string> Shown(World& w) {
    std::map<std::string, std::string> out;
    const nlohmann::json dump = DumpWorld(w);
    for (const auto& o : dump["objects"]) {
      const std::string path = o["path"];
      if (path.back() == '/' || path.find("//") != std::string::npos) continue;
      out[path] = o.dump();
    }
    for (const auto& a : w.Assets())
      if (const auto* curve = dynamic_cast<const EasingCurve*>(a.get())) {
        std::string keys;
        for (const auto& k : curve->Keys())
          keys += std::to_string(k.time) + " " + std::to_string(k.value) + " " + std::to_string(k.inTangent) + " " +
                  std::to_string(k.outTangent) + ";";
        out["asset:" + a->path()] = keys;
      }
    return out;
  }

  void Frame() {
    ui.Frame([&] { editor->Draw(); }, false);
  }

  // Opens the assets window and draws it until the plot of a curve has its place.
  const CurvePlot& PlotOf(const char* curve) {
    editor->showAssets = true;
    Frame();
    Frame();
    EXPECT_NE(editor->Plot(curve), nullptr);
    return *editor->Plot(curve);
  }
  // Clicks (twice: a double-click) at a point of the screen.
  void Click(ImVec2 at, int button, int times) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    Frame();
    for (int i = 0; i < times; ++i) {
      io.MouseDown[button] = true;
      Frame();
      io.MouseDown[button] = false;
      Frame();
    }
  }

  const FieldEditor::Drawn* Widget(const std::string& pointer) const {
    for (const auto& d : editor->Fields()->Widgets())
      if (d.pointer == pointer) return &d;
    return nullptr;
  }

  std::filesystem::path dir;
  Engine engine;
  std::unique_ptr<World> world;
  std::unique_ptr<LevelEditor> editor;
  ImGuiHarness ui;
};
