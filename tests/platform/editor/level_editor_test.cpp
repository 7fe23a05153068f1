/*
 * Drives the level editor end to end on a real file: a level is written to a temporary folder,
 * loaded into a world, picked from and edited through simulated mouse and keyboard input, then
 * saved. The edit must reach the live component first and the file only on saving. Comparing the
 * whole text afterwards shows that nothing but the edited number changed.
 */
#include "platform/editor/level_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "imgui_harness.h"
#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/type_info.h"
#include "platform/scene/world.h"

namespace {

namespace fs = std::filesystem;

// The uneven spaces before "size" matter: a save that reformatted the file would lose them and
// fail the comparison.
const char* const kLevel = R"({
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 1, -10],
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Crate", "position": [0, 1, 0],
     "components": [{"type": "BoxCollider",   "size": [2, 2, 2]}]},
    {"name": "Far", "position": [40, 0, 0], "components": [{"type": "BoxCollider"}]}
  ]
}
)";

// Binary mode keeps line endings as they are, so the comparison is byte for byte.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(LevelEditorTest, PickEditAndSaveChangesOnlyThatFieldInTheFile) {
  RegisterPlatformTypes(TypeRegistry::Get());
  const fs::path dir = fs::temp_directory_path() / "level_editor_test_level";
  // A failed ASSERT returns before the removal at the end, so an earlier run may have left its
  // folder.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "level.json", std::ios::binary) << kLevel;

  Engine engine;
  World world(engine);
  LevelLoader loader;
  ASSERT_TRUE(loader.Load(world, (dir / "level.json").string()))
      << (loader.Errors().empty() ? "" : loader.Errors()[0]);
  world.Tick(1.0f / 30);  // colliders and cameras join their systems

  LevelEditor editor((dir / "level.json").string());
  editor.SetWorld(&world);
  // Camera and Crate share x = 0 and y = 1, so the screen's centre falls on Crate, while Far is 40
  // units aside.
  ASSERT_TRUE(editor.Pick(Vec2(engine.screenWidth / 2.0f, engine.screenHeight / 2.0f)));
  ASSERT_NE(editor.Selected(), nullptr);
  EXPECT_EQ(editor.Selected()->name, "Crate");

  ImGuiHarness ui;
  auto frame = [&] { ui.Frame([&] { editor.Draw(); }, false); };
  frame();
  frame();  // a window that fits its contents takes its size in its second frame
  const FieldEditor::Drawn* size = nullptr;
  for (const auto& d : editor.Fields()->Widgets())
    if (d.pointer == "/size") size = &d;
  ASSERT_NE(size, nullptr);
  // Six pixels from the left edge lands in the first of the three numbers, so only x becomes 3.
  ui.ClickAndType(size->minX + 6, (size->minY + size->maxY) / 2, true, "3", frame);
  EXPECT_EQ(editor.Selected()->GetComponent<BoxCollider>()->size.get().x, 3.0f);
  EXPECT_EQ(editor.PendingEdits(), 1u);

  EXPECT_TRUE(editor.Save()) << editor.Status();
  std::string expected = kLevel;
  expected.replace(expected.find("[2, 2, 2]"), 9, "[3, 2, 2]");
  EXPECT_EQ(Read(dir / "level.json"), expected);
  EXPECT_EQ(editor.PendingEdits(), 0u);
  fs::remove_all(dir);
}

}  // namespace
