/*
 * Works out a virtual camera's placement each frame and stores it for the brain to read.
 * UpdateState settles the position first, then the field of view, then the rotation, because
 * aiming needs the new position and the framing tilt needs the widened angle. Enabling joins the
 * world's rig under a new serial, and disabling leaves it.
 */
#include "platform/camera_rig/virtual_camera.h"

#include <cstdio>
#include <glm/geometric.hpp>

#include "platform/camera_rig/camera_rig_system.h"
#include "platform/camera_rig/screen_framing.h"
#include "platform/camera_rig/third_person_follow.h"
#include "platform/render/gizmos.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/scene/world_systems.h"

void VirtualCamera::Reflect(Reflector& r) {
  r("priority", priority, FieldBounds{-1000, 1000});
  r("follow", follow);
  r("lookAt", lookAt);
  r("fieldOfView", fieldOfView, FieldBounds{1, 179});
}

void VirtualCamera::OnEnable() {
  CameraRigSystem& rig = RigOf(GetWorld());
  activationSerial_ = rig.NextSerial();
  // Without this the first update would glide from wherever the camera stood when it was last
  // active.
  hasState_ = false;
  rig.Add(this);
}

void VirtualCamera::OnDisable() {
  // GetSystem rather than RigOf, so that leaving does not create a rig system.
  if (auto* rig = GetSystem<CameraRigSystem>(GetWorld())) rig->Remove(this);
}

void VirtualCamera::UpdateState(float dt) {
  const ThirdPersonFollow* body = Object().GetComponent<ThirdPersonFollow>();
  const bool followed = body && follow && !follow->Object().IsDestroyed();
  Vec3 pos = Node().Position();
  // Once there is a state, damping continues from statePosition_ and not from the node, so moving
  // the node by hand does not shift a followed camera.
  if (followed) pos = hasState_ ? body->Step(statePosition_, *follow, dt) : body->TargetPosition(*follow);

  Quat rot = followed ? follow->Rotation() : Node().Rotation();
  const ScreenFraming* framing = Object().GetComponent<ScreenFraming>();
  const Engine& engine = EngineOf(GetWorld());
  const float aspect = engine.screenHeight > 0 ? static_cast<float>(engine.screenWidth) / engine.screenHeight : 1;
  stateFov_ = framing ? framing->FieldOfView(fieldOfView, aspect) : fieldOfView;
  if (lookAt && !lookAt->Object().IsDestroyed()) {
    const Vec3 dir = lookAt->Position() - pos;
    // A target on the camera itself gives no direction: keep the last one.
    if (glm::dot(dir, dir) > 1e-10f)
      rot = framing ? framing->Frame(math::LookRotation(dir), stateFov_) : math::LookRotation(dir);
    else if (hasState_)
      rot = stateRotation_;
  }
  statePosition_ = pos;
  stateRotation_ = rot;
  hasState_ = true;
  // Without a follow target the node is also the next frame's input, so a rotation aimed at lookAt
  // stays after lookAt is cleared.
  Node().SetPosition(pos);
  Node().SetRotation(rot);
}

void VirtualCamera::OnDrawGizmos(Gizmos& g) {
  const Vec3 at = hasState_ ? statePosition_ : Node().Position();
  g.color = Rgba{0.4f, 0.7f, 1, 1};
  g.DrawWireCube(at, Vec3(0.4f, 0.3f, 0.5f));
  if (follow) g.DrawLine(at, follow->Position());
  g.color = Rgba{1, 0.9f, 0.3f, 1};
  if (lookAt) g.DrawLine(at, lookAt->Position());
  char text[96];
  std::snprintf(text, sizeof text, "%s (priority %d)", Object().name.c_str(), priority);
  g.DrawLabel(at + Vec3(0, 0.4f, 0), text);
}
