#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/gpu_device.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
template <class T>
bool Holds(const std::vector<T*>& list, int index, const T* item) {
  return index >= 0 && static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == item;
}
}  // namespace

RenderSystem::RenderSystem(World& world) : world_(&world) {
  // A level switches cameras on and off in play (the ironing station's paint camera).
  cameras_.reserve(16);
  order_.reserve(16);
  sprites_.reserve(64);  // and its sprites (the iron's brush)
}

void RenderSystem::RunPhase(FramePhase phase) {
  if (phase == FramePhase::Render) Render();
}

// Renderers switch on and off with every pooled object: both by the renderer's own index. The
// list's order does not matter (the renderer sorts its draws), so the last one fills the gap.
void RenderSystem::Add(MeshRenderer* r) {
  if (Holds(meshes_, r->renderIndex_, r)) return;
  r->renderIndex_ = static_cast<int>(meshes_.size());
  meshes_.push_back(r);
}
void RenderSystem::Remove(MeshRenderer* r) {
  const int i = r->renderIndex_;
  if (!Holds(meshes_, i, r)) return;
  MeshRenderer* last = meshes_.back();
  meshes_[static_cast<size_t>(i)] = last;
  last->renderIndex_ = i;
  meshes_.pop_back();
  r->renderIndex_ = -1;
}
void RenderSystem::Add(SpriteRenderer* r) { AddOnce(sprites_, r); }
void RenderSystem::Remove(SpriteRenderer* r) { RemoveKeepingOrder(sprites_, r); }
void RenderSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera* c) { RemoveKeepingOrder(cameras_, c); }
void RenderSystem::Add(DirectionalLight* l) { AddOnce(lights_, l); }
void RenderSystem::Remove(DirectionalLight* l) { RemoveKeepingOrder(lights_, l); }
void RenderSystem::Add(Fog* f) { AddOnce(fogs_, f); }
void RenderSystem::Remove(Fog* f) { RemoveKeepingOrder(fogs_, f); }
void RenderSystem::AddOverlay(RenderHook* hook) { AddOnce(hooks_, hook); }
void RenderSystem::RemoveOverlay(RenderHook* hook) { RemoveKeepingOrder(hooks_, hook); }

Camera* RenderSystem::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->enabled && c->Object().tag == "MainCamera") return c;
  return nullptr;
}

void RenderSystem::Render(bool targets) {
  GpuDevice* gpu = EngineOf(*world_).gpu;
  if (!gpu) return;
  order_.clear();
  for (Camera* c : cameras_)
    if (c->enabled) order_.push_back(c);
  // Insertion sort: stable, and a handful of cameras needs no scratch buffer.
  auto before = [](const Camera* a, const Camera* b) {
    const bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
    if (at != bt) return at;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < order_.size(); ++i)
    for (size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
  gpu->Render(*this, order_, targets);
}
