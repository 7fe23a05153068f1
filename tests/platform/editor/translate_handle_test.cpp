#include "platform/editor/translate_handle.h"

#include <gtest/gtest.h>

#include "editor_level.h"
#include "platform/render/camera.h"

namespace {

// Where along the line p + t*e the ray o + s*d comes closest.
float Closest(Vec3 p, Vec3 e, Vec3 o, Vec3 d) {
  const Vec3 w = p - o;
  const float b = glm::dot(e, d);
  return (b * glm::dot(d, w) - glm::dot(e, w)) / (1 - b * b);
}

class HandleTest : public EditorLevel {
 protected:
  // Drags from a point of the arrow or square to a point of the screen; ctrl: no snapping.
  // Returns the pointer's first point (whole points, as Dear ImGui takes them).
  ImVec2 DragHandle(Vec3 grabbed, ImVec2 to, bool ctrl) {
    ScreenView view;
    editor->View(view);
    Vec2 from;
    EXPECT_TRUE(view.Project(grabbed, from));
    from = glm::floor(from);
    ImGui::GetIO().KeyCtrl = ctrl;
    ui.Drag(ImVec2(from.x, from.y), to, 10, [&] { Frame(); });
    ImGui::GetIO().KeyCtrl = false;
    Frame();
    return ImVec2(from.x, from.y);
  }
  Vec3 RayAt(ImVec2 p, Vec3& dir) {
    ScreenView view;
    editor->View(view);
    Vec3 o;
    view.Ray(Vec2(p.x, p.y), o, dir);
    return o;
  }
};

// The arrow's drag moves the object along its axis by where the pointer's ray passes closest,
// the square's over the ground plane by where the ray meets it; one step each, into the file.
TEST_F(HandleTest, TheHandlesDragMovesTheObjectByThePointersRay) {
  SceneObject* box = world->Find("/Track/Box");
  editor->Select(box);
  Frame();
  ScreenView view;
  ASSERT_TRUE(editor->View(view));
  const Vec3 start = box->Node().Position();
  const float len = TranslateHandle::Length(view, start);

  // The x arrow, grabbed at its middle, without snapping.
  const Vec3 grab = start + Vec3(len * 0.6f, 0, 0);
  const ImVec2 to(520, 380);
  const ImVec2 from = DragHandle(grab, to, true);
  Vec3 d, o = RayAt(to, d), d0, o0 = RayAt(from, d0);
  const float expectedX = start.x + Closest(start, Vec3(1, 0, 0), o, d) - Closest(start, Vec3(1, 0, 0), o0, d0);
  EXPECT_NEAR(box->Node().Position().x, expectedX, 1e-3f);
  EXPECT_EQ(box->Node().Position().y, start.y);
  EXPECT_EQ(box->Node().Position().z, start.z);
  EXPECT_EQ(editor->History().Size(), 1u);
  EXPECT_NE(editor->Draft().Text(File())->find(FieldEditor::FloatText(box->Node().LocalPosition().x)),
            std::string::npos);

  // The square over the ground plane, snapped to the grid.
  editor->gridStep = 0.5f;
  const Vec3 now = box->Node().Position();
  const float l2 = TranslateHandle::Length(view, now);
  const Vec3 grab2 = now + Vec3(l2 * 0.3f, 0, l2 * 0.3f);
  const ImVec2 to2(600, 300);
  const ImVec2 from2 = DragHandle(grab2, to2, false);
  o = RayAt(to2, d);
  o0 = RayAt(from2, d0);
  const Vec3 hit = o + d * ((now.y - o.y) / d.y), hit0 = o0 + d0 * ((now.y - o0.y) / d0.y);
  const Vec3 expected = now + (hit - hit0);
  EXPECT_NEAR(box->Node().Position().x, std::round(expected.x / 0.5f) * 0.5f, 1e-4f);
  EXPECT_NEAR(box->Node().Position().z, std::round(expected.z / 0.5f) * 0.5f, 1e-4f);
  EXPECT_EQ(box->Node().Position().y, now.y);
  EXPECT_EQ(editor->History().Size(), 2u);

  editor->Undo();
  editor->Undo();
  EXPECT_EQ(box->Node().Position(), start);
  EXPECT_EQ(Drafts(), Disk());
}

// The free camera flies the main camera and gives the game's placement back.
TEST_F(HandleTest, TheFreeCameraGivesTheGamesCameraBack) {
  SceneObject* camera = world->Find("/Camera");
  const Vec3 p = camera->Node().Position();
  const Quat q = camera->Node().Rotation();
  editor->SetFreeCamera(true);
  EXPECT_TRUE(editor->paused);
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(600, 650);
  io.MouseWheel = 3;  // zoom in
  Frame();
  io.MouseWheel = 0;
  io.MouseDown[1] = true;  // orbit
  for (int i = 0; i < 5; ++i) {
    io.MousePos.x += 20;
    Frame();
  }
  io.MouseDown[1] = false;
  Frame();
  EXPECT_GT(glm::length(camera->Node().Position() - p), 1.0f);
  editor->SetFreeCamera(false);
  EXPECT_FALSE(editor->paused);
  EXPECT_NEAR(glm::length(camera->Node().Position() - p), 0, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(camera->Node().Rotation(), q)), 1, 1e-5f);
  EXPECT_EQ(Drafts(), Disk());  // the editor's view is no edit
}

}  // namespace
