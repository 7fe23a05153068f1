#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/level/level_loader.h"
#include "platform/level/platform_types.h"
#include "platform/render/gizmos.h"

namespace {

// Keeps what was drawn: shapes by kind, labels by text.
class RecordingGizmos : public Gizmos {
 public:
  void DrawLine(Vec3, Vec3) override { shapes.push_back("line"); }
  void DrawWireCube(Vec3, Vec3) override { shapes.push_back("wire cube"); }
  void DrawCube(Vec3, Vec3) override { shapes.push_back("cube"); }
  void DrawWireSphere(Vec3, float) override { shapes.push_back("wire sphere"); }
  void DrawSphere(Vec3, float) override { shapes.push_back("sphere"); }
  void DrawLabel(Vec3, std::string_view text) override { labels.emplace_back(text); }
  std::vector<std::string> shapes, labels;
};

// What F3 shows of physics: trigger volumes by name, and the casts of the current frame only.
TEST(PhysicsGizmos, TriggersByNameAndTheCastsOfThisFrame) {
  PhysicsTest t;
  RegisterPlatformTypes(TypeRegistry::Get());
  LevelLoader loader;
  ASSERT_TRUE(loader.LoadText(t.world, R"({"objects": [
      {"name": "Gate", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "isTrigger": true}]},
      {"name": "Wall", "position": [0, 0, 9], "components": [{"type": "BoxCollider"}]}]})",
                              "level.json", "."));
  t.Tick();
  t.Physics().SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 20, PhysicsLayers{~0u});
  t.Physics().Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), 20, PhysicsLayers{~0u});

  RecordingGizmos g;
  for (const auto& o : t.world.Objects())
    for (const auto& c : o->Components()) c->OnDrawGizmos(g);
  t.Physics().DrawGizmos(g);
  EXPECT_EQ(g.labels, (std::vector<std::string>{"Gate", "sphere cast"}));  // the ray hit nothing
  EXPECT_EQ(g.shapes, (std::vector<std::string>{"wire cube", "line", "wire sphere", "line"}));

  t.Tick();  // a new frame forgets the last one's casts
  RecordingGizmos next;
  t.Physics().DrawGizmos(next);
  EXPECT_TRUE(next.shapes.empty());
}

}  // namespace
