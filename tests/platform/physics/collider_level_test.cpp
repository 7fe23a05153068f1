/*
 * Loads physics objects from level text and checks that the authored fields reach the colliders,
 * by looking at trigger entries, casts and texture coordinates. LevelTest adds a loader to
 * PhysicsTest, so a loaded level lives in the fixture's world and its TriggerLog components write
 * to the fixture's log.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/mesh_collider.h"

namespace {

struct LevelTest : PhysicsTest {
  LevelLoader loader;
  // Types must be registered before Load, since the text names them; TriggerLog is the tests' own
  // and is added separately.
  LevelTest() {
    RegisterPlatformTypes(TypeRegistry::Get());
    TypeRegistry::Get().Add<TriggerLog>();
  }
  bool Load(const std::string& text) { return loader.LoadText(world, text, "level.json", "."); }
};

TEST(ColliderLevel, FieldsByTheirNames) {
  LevelTest t;
  ASSERT_TRUE(t.Load(R"({
    "assets": {"meshes": {"cloth": {"primitive": "plane", "size": [2, 2]}}},
    "objects": [
      {"name": "Gate", "layer": 4, "position": [0, 0, 5], "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0, 1], "size": [4, 2, 0.5]},
        {"type": "TriggerLog", "label": "Gate"}]},
      {"name": "Bullet", "position": [1.5, 0, 6], "components": [
        {"type": "SphereCollider", "radius": 0.3, "center": [0, 0, 0]}, {"type": "TriggerLog", "label": "Bullet"}]},
      {"name": "Off", "position": [0, 0, 6], "components": [{"type": "SphereCollider", "enabled": false}]},
      {"name": "Cloth", "layer": 6, "position": [0, -1, 0], "components": [
        {"type": "MeshCollider", "mesh": "asset:meshes/cloth"}]}
    ]})")) << t.loader.Errors()[0];
  // Gate, Bullet and Cloth; the disabled collider on Off does not count.
  EXPECT_EQ(t.Physics().ColliderCount(), 3u);
  t.Tick();
  // The center offset decides this: it moves the gate to z 5.75..6.25, around the bullet at z 6.
  // Without it the gate would end at 5.25, short of the bullet's near side at 5.7.
  EXPECT_EQ(t.log, (std::vector<std::string>{"Gate<Bullet", "Bullet<Gate"}));
  RaycastHit hit;
  // The cloth spans -1..1 on both axes, so x and z of 0.5 give (0.5 + 1) / 2 = 0.75.
  ASSERT_TRUE(t.Physics().Raycast(Vec3(0.5f, 0, 0.5f), Vec3(0, -1, 0), 2, PhysicsLayers{1u << 6}, &hit));
  EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);
  EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-5f);
  EXPECT_TRUE(t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 6, PhysicsLayers{1u << 4}));
}

TEST(ColliderLevel, MeshColliderWithoutAMeshIsRefused) {
  LevelTest t;
  EXPECT_FALSE(t.Load(R"({"objects": [{"name": "a", "components": [{"type": "MeshCollider"}]}]})"));
  ASSERT_EQ(t.loader.Errors().size(), 1u);
  EXPECT_EQ(t.loader.Errors()[0], "level.json: /objects/0/components/0/mesh: expected a mesh asset, found nothing");
}

}  // namespace
