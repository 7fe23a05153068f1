#pragma once
#include <vector>

#include "platform/render/render_hook.h"
#include "platform/scene/world_system.h"

class Camera;
class DirectionalLight;
class Fog;
class MeshRenderer;
class SpriteRenderer;
class World;
class RenderContext;

// Draws the world's enabled cameras in the render phase: cameras with a target texture first,
// then screen cameras, each group by depth. Renderers and cameras join its lists when their
// object becomes active and leave when it goes inactive, so a frame never scans the scene.
// Without a GPU device (Engine::gpu null) it draws nothing.
class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  void RunPhase(FramePhase phase) override;

  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(SpriteRenderer* r);
  void Remove(SpriteRenderer* r);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(DirectionalLight* l);
  void Remove(DirectionalLight* l);
  void Add(Fog* f);
  void Remove(Fog* f);

  // Hooks are not owned; remove them before they go.
  void AddOverlay(RenderHook* hook);
  void RemoveOverlay(RenderHook* hook);

  // Active mesh renderers, in no particular order.
  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshes_; }
  const std::vector<SpriteRenderer*>& SpriteRenderers() const { return sprites_; }
  // Active cameras in activation order (enabled or not).
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<RenderHook*>& Overlays() const { return hooks_; }
  // The scene's light: the first active one, or nullptr (ambient only).
  DirectionalLight* Light() const { return lights_.empty() ? nullptr : lights_.front(); }
  // The screen's fog and sky: the first active one, or nullptr (the camera's clear colour).
  Fog* ActiveFog() const { return fogs_.empty() ? nullptr : fogs_.front(); }
  // The first enabled active camera tagged "MainCamera".
  Camera* MainCamera() const;

  // Draws every camera now (the render phase calls this). With targets false only the screen's
  // cameras draw: a picture of the state as it is, the targets the game reads left untouched.
  void Render(bool targets = true);

  World& GetWorld() const { return *world_; }

 private:
  World* world_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<Camera*> cameras_;
  std::vector<DirectionalLight*> lights_;
  std::vector<Fog*> fogs_;
  std::vector<Camera*> order_;  // scratch: cameras in drawing order
  std::vector<RenderHook*> hooks_;
};
