/*
 * Gives each test a GPU device and a world on a shared headless GL context, with helpers that
 * build cameras, materials and cubes in that world. Object leaves its result inactive so that the
 * caller can add components before Activate; the camera and cube helpers do both steps. A test
 * then calls world->Tick for a frame and compares pixels it reads back through Near.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/gpu_device.h"
#include "platform/render/headless_gl_context.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/scene/world.h"

// One headless GL context for the whole test program (made on first use).
inline HeadlessGlContext* SharedContext() {
  static std::string error;
  // Initialised once, so a failed Create leaves null for the whole run and later tests skip
  // without another try.
  static std::unique_ptr<HeadlessGlContext> ctx = HeadlessGlContext::Create(error);
  return ctx.get();
}

// A world drawn by a GPU device onto a small offscreen screen. Tests skip without EGL.
class GpuTest : public ::testing::Test {
 protected:
  static constexpr int kW = 64, kH = 64;
  Engine engine;
  std::unique_ptr<World> world;
  std::unique_ptr<GpuDevice> gpu;

  void SetUp() override {
    // Returns from this function only, with gpu and world still null, so a derived SetUp must
    // check IsSkipped before it uses them.
    if (!SharedContext()) GTEST_SKIP() << "no headless GL context on this machine";
    SharedContext()->MakeCurrent();
    std::string error;
    gpu = GpuDevice::Create(error);
    ASSERT_TRUE(gpu) << error;
    engine.gpu = gpu.get();
    engine.screenWidth = kW;
    engine.screenHeight = kH;
    gpu->SetScreen(kW, kH, true);
    world = std::make_unique<World>(engine);
  }
  void TearDown() override {
    // The world goes first, while the device that engine.gpu points to still exists.
    world.reset();
    gpu.reset();
  }

  SceneObject* Object(const std::string& name, Vec3 position = {0, 0, 0}) {
    SceneObject* o = world->CreateObject(name);
    o->Node().SetPosition(position);
    return o;
  }
  void Activate(SceneObject* o) { world->Activate(*o); }

  // A camera at the origin looking along +z.
  Camera* MakeCamera(const std::string& name, RenderTarget* target = nullptr, Rgba background = {0, 0, 0, 1}) {
    SceneObject* o = Object(name);
    auto* cam = world->AddComponent<Camera>(*o);
    cam->targetTexture = target;
    cam->background = background;
    cam->fieldOfView = 60;
    Activate(o);
    return cam;
  }

  Material* MakeMaterial(Rgba color, const std::string& shader = "lit") {
    auto* m = world->MakeAsset<Material>();
    m->color = color;
    m->shader = shader;
    return m;
  }

  MeshRenderer* MakeCube(Vec3 position, Material* material, Vec3 size = {1, 1, 1}) {
    auto* mesh = world->MakeAsset<Mesh>();
    mesh_builder::Cube(*mesh, size);
    SceneObject* o = Object("Cube", position);
    auto* r = world->AddComponent<MeshRenderer>(*o);
    r->mesh = mesh;
    r->SetSharedMaterial(material);
    Activate(o);
    return r;
  }

  // The screen's pixel after a frame.
  Rgba ScreenPixel(int x, int y) {
    // Reads the whole screen for one pixel; a test that scans many calls ReadScreen once and looks
    // in the texture.
    Texture screen;
    EXPECT_TRUE(gpu->ReadScreen(screen));
    return screen.GetPixel(x, y);
  }
};

inline ::testing::AssertionResult Near(Rgba got, Rgba want, float tolerance = 0.03f) {
  // Each channel must be within the tolerance by itself. The default 0.03 is a little over 7 steps
  // of an 8-bit channel.
  const bool ok = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                  std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                       << "), want (" << want.r << ", " << want.g << ", " << want.b << ", "
                                       << want.a << ")";
}
