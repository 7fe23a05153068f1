// Steady frames of a drawn scene allocate nothing on the heap. The replaced operator new
// counts for the whole binary, which is why this test has a program of its own.
#include <gtest/gtest.h>

#include "../../support/allocation_counter.h"
#include "../render/gpu_fixture.h"
#include "platform/render/render_context.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"

namespace {

class Labels : public RenderHook {
 public:
  void AfterCameras(RenderContext& ctx) override {
    ctx.SetClip({{0, 0}, {32, 32}});
    ctx.DrawRect({{0, 0}, {20, 20}}, {1, 0, 0, 1});
    ctx.ClearClip();
    ctx.DrawText(nullptr, "Score 12", {2, 40}, 12, {1, 1, 1, 1});
  }
  void AfterCamera(RenderContext& ctx, const Camera&) override {
    for (int i = 0; i < 50; ++i) ctx.DrawBillboard({i * 0.1f, 0, 6}, {0.2f, 0.2f}, i * 7.0f, {1, 1, 1, 0.5f});
  }
};

class SteadyFrame : public GpuTest {};

TEST_F(SteadyFrame, DrawingCamerasTargetsSpritesAndOverlaysAllocatesNothing) {
  SKIP_UNLESS_ALLOCATIONS_COUNTED();
  auto* target = world->MakeAsset<RenderTarget>();
  target->Resize(32, 32);
  Camera* paint = MakeCamera("Paint", target);
  paint->clearMode = ClearMode::DepthOnly;
  MakeCamera("Cam");
  Material* painted = MakeMaterial({1, 1, 1, 1});
  painted->SetTexture("_TransTex", target);
  for (int i = 0; i < 20; ++i) MakeCube({i * 0.3f - 3, 0, 8}, i % 2 ? painted : MakeMaterial({1, 0, 0, 0.5f}));
  SceneObject* o = Object("Brush", {0, 0, 5});
  world->AddComponent<SpriteRenderer>(*o);
  Activate(o);
  Labels labels;
  world->GetOrAddSystem<RenderSystem>().AddOverlay(&labels);
  for (int i = 0; i < 5; ++i) world->Tick(1.0f / 30);  // uploads, first batches, font
  const long before = AllocationCount();
  for (int i = 0; i < 30; ++i) {
    o->Node().SetPosition({i * 0.1f, 0, 5});
    world->Tick(1.0f / 30);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
