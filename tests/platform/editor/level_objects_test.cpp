#include <gtest/gtest.h>

#include "editor_level.h"
#include "platform/core/easing_curve.h"
#include "platform/editor/edit_history.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"

namespace {

// Where the main camera's ray through a pixel meets the ground (y = 0).
Vec3 Ground(World& w, Vec2 pixel) {
  Vec3 o, d;
  w.GetSystem<RenderSystem>()->MainCamera()->ScreenPointToRay(pixel, o, d);
  return o + d * (-o.y / d.y);
}

// A template placed with a click and a copy put into a part: saved, loaded and checked by the
// loader, each file changed only by the text that was added.
TEST_F(EditorLevel, CreatedObjectsSaveLoadAndValidate) {
  const auto original = Disk();
  editor->Select(world->Find("/Track/Box"));  // a new object goes beside the selection
  editor->BeginPlacing("template:Crate");
  EXPECT_TRUE(editor->Placing());
  const Vec2 pixel(270, 300);
  ASSERT_TRUE(editor->Click(pixel)) << editor->Status();
  SceneObject* crate = world->Find("/Track/Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(editor->Selected(), crate);
  const Vec3 at = Ground(*world, pixel);
  EXPECT_NEAR(glm::length(crate->Node().Position() - at), 0, 1e-3f);
  // A copy of the selected crate, then a copy of an object of the part, into the part.
  ASSERT_TRUE(editor->Create("/Track/Crate", "/Track", Vec3(-1, 0, 2)));
  EXPECT_NE(world->Find("/Track/Crate2"), nullptr);
  ASSERT_TRUE(editor->Create("/Track/Crate2", "/Track", Vec3(-2, 0, 2)));  // a numbered name counts on
  EXPECT_NE(world->Find("/Track/Crate3"), nullptr);
  ASSERT_TRUE(editor->Create("/Sign", "", Vec3(0, 0, 8), Props()));
  ASSERT_TRUE(editor->Save()) << editor->Status();

  for (const auto& [file, text] : Disk()) {
    SCOPED_TRACE(file);
    const auto diff = EditHistory::Diff(original, {{file, text}});
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff.begin()->second.before, "");  // only added text
  }
  auto loaded = Load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Validate(), "");
  EXPECT_EQ(Shown(*loaded), Shown(*world));
  // A copy's reference to a part of itself names its own part, as a clone's does.
  SceneObject* copy = loaded->Find("/Track/Crate2");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Aim>()->target, loaded->Find("/Track/Crate2/Lid"));
  EXPECT_EQ(loaded->Find("/Sign2")->GetComponent<Aim>()->target, loaded->Find("/Track/Box"));
}

// Deleting what others name asks first, listing who; confirmed, it clears those references.
TEST_F(EditorLevel, DeletingAReferencedObjectListsWhoAndClearsThem) {
  SceneObject* box = world->Find("/Track/Box");
  SceneObject* sign = world->Find("/Sign");
  EXPECT_FALSE(editor->Delete(*box, false));
  ASSERT_EQ(editor->ConfirmDelete().size(), 1u);
  EXPECT_EQ(editor->ConfirmDelete()[0], "/Sign Aim/target -> /Track/Box");
  EXPECT_EQ(Drafts(), Disk());
  Frame();  // the confirmation window
  ASSERT_TRUE(editor->Delete(*box, true)) << editor->Status();
  EXPECT_EQ(world->Find("/Track/Box"), nullptr);
  EXPECT_EQ(sign->GetComponent<Aim>()->target, nullptr);
  ASSERT_TRUE(editor->Save());
  EXPECT_NE(Read(Props()).find("\"target\": null"), std::string::npos);
  auto loaded = Load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(Shown(*loaded), Shown(*world));
  editor->Undo();
  EXPECT_EQ(world->Find("/Track/Box"), box);
  EXPECT_EQ(sign->GetComponent<Aim>()->target, box);
}

// Re-parenting saves into the parent's file, takes absolute references along and is refused
// where a relative one would name nothing.
TEST_F(EditorLevel, ReparentMovesTheDeclarationAndRefusesADanglingReference) {
  const auto original = Disk();
  SceneObject* pole = world->Find("/Sign/Pole");
  EXPECT_FALSE(editor->Reparent(*pole, world->Find("/Track"))) << editor->Status();
  EXPECT_NE(editor->Status().find("/Track/Pole Aim/target -> ../Flag"), std::string::npos) << editor->Status();
  EXPECT_EQ(Drafts(), original);
  EXPECT_EQ(pole->Node().Parent(), &world->Find("/Sign")->Node());
  EXPECT_FALSE(editor->Reparent(*world->Find("/Sign"), pole));  // under itself

  SceneObject* box = world->Find("/Track/Box");
  ASSERT_TRUE(editor->Reparent(*box, world->Find("/Sign"))) << editor->Status();
  EXPECT_EQ(box->Path(), "/Sign/Box");
  ASSERT_TRUE(editor->Save());
  EXPECT_EQ(Read(File()).find("\"Box\""), std::string::npos);
  EXPECT_NE(Read(Props()).find("\"target\": \"/Sign/Box\""), std::string::npos);
  auto loaded = Load();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Find("/Sign")->GetComponent<Aim>()->target, loaded->Find("/Sign/Box"));
  EXPECT_EQ(Shown(*loaded), Shown(*world));
}

// A drag in the scene tree re-parents.
TEST_F(EditorLevel, DraggingATreeEntryOntoAnotherReparents) {
  auto row = [&](const char* path) {
    for (const auto& r : editor->TreeRows())
      if (r.object == world->Find(path)) return ImVec2(r.minX + 20, (r.minY + r.maxY) / 2);
    ADD_FAILURE() << path << " is not in the tree";
    return ImVec2(0, 0);
  };
  const ImVec2 sign = row("/Sign"), track = row("/Track");
  SceneObject* moved = world->Find("/Sign");
  ui.Drag(sign, track, 6, [&] { Frame(); });
  EXPECT_EQ(moved->Path(), "/Track/Sign") << editor->Status();
  ASSERT_TRUE(editor->Save());
  auto loaded = Load();
  ASSERT_TRUE(loaded);
  EXPECT_NE(loaded->Find("/Track/Sign/Pole"), nullptr);
}

// A curve's keys moved and deleted on its plot: saved into the level's assets, loaded back.
TEST_F(EditorLevel, CurveKeysMovedAndDeletedOnThePlotSaveIntoTheAssets) {
  auto* curve = static_cast<EasingCurve*>(world->FindAsset("curves/pop"));
  const CurvePlot& plot = PlotOf("curves/pop");
  // Drag the last key from (1, 1) to (0.75, 0.5): one step however many frames it takes.
  const ImVec2 from(std::floor(plot.X(1)), std::floor(plot.Y(1)));
  const ImVec2 to(std::floor(plot.X(0.75f)), std::floor(plot.Y(0.5f)));
  ui.Drag(from, to, 6, [&] { Frame(); });
  const auto& a = plot.LastArea();
  ASSERT_EQ(curve->Keys().size(), 2u) << a.minX << " " << a.minY << " " << a.maxX << " " << a.maxY << " " << from.x << "," << from.y;
  EXPECT_NEAR(curve->Keys()[1].time, 0.75f, 0.02f);
  EXPECT_NEAR(curve->Keys()[1].value, 0.5f, 0.02f);
  EXPECT_EQ(editor->History().Size(), 1u);
  // Right-click the first key: gone.
  Frame();
  Click(ImVec2(plot.X(0), plot.Y(0)), 1, 1);
  ASSERT_EQ(curve->Keys().size(), 1u);
  ASSERT_TRUE(editor->Save());
  auto loaded = Load();
  ASSERT_TRUE(loaded);
  const auto& keys = static_cast<EasingCurve*>(loaded->FindAsset("curves/pop"))->Keys();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].time, curve->Keys()[0].time);
  EXPECT_EQ(keys[0].value, curve->Keys()[0].value);
  editor->Undo();
  editor->Undo();
  EXPECT_EQ(curve->Keys().size(), 2u);
  EXPECT_EQ(curve->Keys()[1].value, 1.0f);
}

// Play from here runs the unsaved edits from the selected object's distance; stop comes back
// to them, still unsaved, and saving then writes them.
TEST_F(EditorLevel, PlayFromHereRunsTheUnsavedEditsAndStopKeepsThem) {
  const auto original = Disk();
  ASSERT_TRUE(editor->Create("/Sign", "", Vec3(0, 0, 3), Props()));  // a part's text too
  ASSERT_TRUE(editor->Create("template:Crate", "/Track", Vec3(0, 0, 12)));
  editor->Select(world->Find("/Track/Crate"));
  editor->PlayFromHere();
  EXPECT_TRUE(editor->Playing());
  EXPECT_FALSE(editor->paused);
  std::map<std::string, std::string> texts;
  bool fromDistance = false;
  float distance = 0;
  ASSERT_TRUE(editor->TakePlayRequest(texts, fromDistance, distance));
  EXPECT_FALSE(editor->TakePlayRequest(texts, fromDistance, distance));  // once
  EXPECT_TRUE(fromDistance);
  EXPECT_EQ(distance, 12.0f);
  EXPECT_EQ(texts, Drafts());
  // The main loop loads the level from the texts, as the files would be once saved.
  auto played = std::make_unique<World>(engine);
  LevelLoader loader;
  editor->SetWorld(nullptr);
  ASSERT_TRUE(loader.Load(*played, File(), &texts)) << loader.Errors()[0];
  played->Tick(1.0f / 30);
  editor->SetWorld(played.get());
  world = std::move(played);
  EXPECT_NE(world->Find("/Sign2"), nullptr);
  EXPECT_EQ(editor->Selected(), world->Find("/Track/Crate"));
  EXPECT_EQ(editor->PendingEdits(), 2u);
  EXPECT_EQ(Disk(), original);

  editor->StopPlay();
  EXPECT_TRUE(editor->paused);
  ASSERT_TRUE(editor->TakePlayRequest(texts, fromDistance, distance));
  EXPECT_FALSE(fromDistance);
  auto stopped = std::make_unique<World>(engine);
  editor->SetWorld(nullptr);
  ASSERT_TRUE(loader.Load(*stopped, File(), &texts));
  editor->SetWorld(stopped.get());
  world = std::move(stopped);
  EXPECT_EQ(editor->PendingEdits(), 2u);
  ASSERT_TRUE(editor->Save());
  EXPECT_EQ(Disk(), texts);
}

// A clone made in play becomes an authored copy of its template at its place.
TEST_F(EditorLevel, AClonePlayMadeBecomesAnAuthoredCopy) {
  SceneObject* clone = world->Clone(*world->Find("template:Crate"), Vec3(4, 0, 9), Quat(1, 0, 0, 0), nullptr);
  EXPECT_FALSE(editor->MakeAuthored(*world->Find("/Track/Box")));  // authored already
  ASSERT_TRUE(editor->MakeAuthored(*clone)) << editor->Status();
  ASSERT_TRUE(editor->Save());
  auto loaded = Load();
  ASSERT_TRUE(loaded);
  SceneObject* made = loaded->Find("/Crate2");  // the clone holds "/Crate"
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Node().Position(), Vec3(4, 0, 9));
  EXPECT_EQ(made->GetComponent<Aim>()->target, loaded->Find("/Crate2/Lid"));
}

}  // namespace
