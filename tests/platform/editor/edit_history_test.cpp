#include <gtest/gtest.h>

#include <functional>

#include "editor_level.h"
#include "platform/physics/box_collider.h"
#include "platform/core/easing_curve.h"
#include "platform/render/camera.h"

namespace {

// Every kind of edit, undone and redone: the files go back to the same bytes and forward again,
// and what is saved at each end loads into the world the editor shows.
TEST_F(EditorLevel, UndoAndRedoOfEveryEditKindGoBackToTheSameBytes) {
  struct Kind {
    const char* name;
    std::function<bool()> edit;
  };
  const Kind kinds[] = {
      {"field typed",
       [&] {
         editor->Select(world->Find("/Track/Box"));
         Frame();
         Frame();
         const FieldEditor::Drawn* size = Widget("/size");
         if (!size) return false;
         ui.ClickAndType(size->minX + 6, (size->minY + size->maxY) / 2, true, "3", [&] { Frame(); });
         return world->Find("/Track/Box")->GetComponent<BoxCollider>()->size.get().x == 3.0f;
       }},
      {"create from a template", [&] { return editor->Create("template:Crate", "/Track", Vec3(1, 0, 4)); }},
      {"duplicate into a part", [&] { return editor->Create("/Sign", "", Vec3(-2, 0, 6), Props()); }},
      {"delete", [&] { return editor->Delete(*world->Find("/Sign/Flag"), false) == false &&
                              editor->Delete(*world->Find("/Sign/Flag"), true); }},
      {"curve key added on the plot",
       [&] {
         const CurvePlot& plot = PlotOf("curves/pop");
         Click(ImVec2(plot.X(0.5f), plot.Y(0.8f)), 0, 2);
         editor->showAssets = false;
         return static_cast<EasingCurve*>(world->FindAsset("curves/pop"))->Keys().size() == 3;
       }},
      {"re-parent across files", [&] { return editor->Reparent(*world->Find("/Track/Box"), world->Find("/Sign")); }},
  };
  const auto original = Disk();
  const auto shownAtStart = Shown(*world);
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const auto before = Drafts();
    const auto shownBefore = Shown(*world);
    ASSERT_TRUE(k.edit()) << editor->Status();
    Frame();
    const auto after = Drafts();
    const auto shownAfter = Shown(*world);
    EXPECT_NE(after, before);
    EXPECT_NE(shownAfter, shownBefore);
    ASSERT_TRUE(editor->Undo());
    EXPECT_EQ(Drafts(), before);
    EXPECT_EQ(Shown(*world), shownBefore);
    ASSERT_TRUE(editor->Redo());
    EXPECT_EQ(Drafts(), after);
    EXPECT_EQ(Shown(*world), shownAfter);
    // What is saved is what is shown.
    ASSERT_TRUE(editor->Save()) << editor->Status();
    auto reloaded = Load();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(Shown(*reloaded), Shown(*world));
  }
  // All the way back, through the keys: the files as they were, byte for byte.
  for (int i = 0; i < 40 && editor->History().CanUndo(); ++i) ui.Press(ImGuiHarness::kZ, true, false, [&] { Frame(); });
  EXPECT_EQ(Drafts(), original);
  EXPECT_EQ(Shown(*world), shownAtStart);
  EXPECT_GT(editor->PendingEdits(), 0u);  // the files on disk hold the last save
  ASSERT_TRUE(editor->Save());
  EXPECT_EQ(Disk(), original);
  EXPECT_EQ(editor->PendingEdits(), 0u);
  // And forward again with Ctrl+Shift+Z and Ctrl+Y.
  ui.Press(ImGuiHarness::kZ, true, true, [&] { Frame(); });
  ui.Press(ImGuiHarness::kY, true, false, [&] { Frame(); });
  EXPECT_EQ(world->Find("/Track/Crate") != nullptr, true);
}

// A drag over a number is one step; the unsaved count follows undo and redo.
TEST_F(EditorLevel, ADragIsOneStepAndTheUnsavedCountFollowsUndo) {
  editor->Select(world->Find("/Track/Box"));
  Frame();
  const FieldEditor::Drawn* size = Widget("/size");
  ASSERT_NE(size, nullptr);
  const float y = (size->minY + size->maxY) / 2;
  ui.Drag(ImVec2(size->minX + 6, y), ImVec2(size->minX + 60, y), 8, [&] { Frame(); });
  const float dragged = world->Find("/Track/Box")->GetComponent<BoxCollider>()->size.get().x;
  EXPECT_GT(dragged, 2.0f);
  EXPECT_EQ(editor->History().Size(), 1u);
  EXPECT_EQ(editor->PendingEdits(), 1u);
  // Two more, typed.
  for (const char* v : {"5", "6"}) {
    Frame();
    size = Widget("/size");
    ui.ClickAndType(size->minX + 6, y, true, v, [&] { Frame(); });
  }
  EXPECT_EQ(editor->PendingEdits(), 3u);
  editor->Undo();
  EXPECT_EQ(editor->PendingEdits(), 2u);
  EXPECT_EQ(world->Find("/Track/Box")->GetComponent<BoxCollider>()->size.get().x, 5.0f);
  editor->Undo();
  EXPECT_EQ(world->Find("/Track/Box")->GetComponent<BoxCollider>()->size.get().x, dragged);
  editor->Undo();
  EXPECT_EQ(world->Find("/Track/Box")->GetComponent<BoxCollider>()->size.get().x, 2.0f);
  EXPECT_EQ(editor->PendingEdits(), 0u);
  EXPECT_EQ(Drafts(), Disk());
  editor->Redo();
  EXPECT_EQ(editor->PendingEdits(), 1u);
  ASSERT_TRUE(editor->Save());
  EXPECT_EQ(editor->PendingEdits(), 0u);
  editor->Undo();  // behind the save: the disk holds the drag, the editor not
  EXPECT_EQ(editor->PendingEdits(), 1u);
}

// The history holds more than two hundred steps and takes every one of them back.
TEST_F(EditorLevel, TwoHundredAndTenEditsAreAllUndone) {
  const auto original = Disk();
  for (int i = 0; i < 210; ++i)
    ASSERT_TRUE(editor->Create("template:Crate", "", Vec3(static_cast<float>(i % 7), 0, static_cast<float>(i))))
        << editor->Status();
  EXPECT_EQ(editor->History().Size(), 210u);
  EXPECT_EQ(editor->PendingEdits(), 210u);
  while (editor->Undo()) {
  }
  EXPECT_EQ(Drafts(), original);
  EXPECT_EQ(editor->PendingEdits(), 0u);
}

}  // namespace
