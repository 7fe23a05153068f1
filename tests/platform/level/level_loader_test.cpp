/*
 * Loads small levels, from text or from files, into a World and checks both outcomes: a good level
 * with its references resolved, a bad one with its exact error lines. Probe lists its fields in
 * Reflect, so a component's JSON can set them and the tests read them back from the world. Its
 * created flag tells whether the creation hook ran, which it does for active objects and clones
 * but not for templates, inactive objects or refused levels. The component types must be
 * registered before a load, which SetUp does. A test that loads several levels gives each its own
 * world and loader.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/easing_curve.h"
#include "platform/level/level_loader.h"
#include "platform/physics/physics_types.h"
#include "platform/level/scene_dump.h"
#include "platform/render/material.h"
#include "platform/scene/world.h"

namespace {

// The values index the names below, so both lists need the same order.
enum class Kind { Plain, Fancy };
// Chosen by the type of its argument; the value is not used. The array is static because the span
// only refers to it and would otherwise outlive it. An unknown name in a level is answered with
// this list: "expected one of Plain, Fancy".
std::span<const char* const> EnumNames(Kind) {
  static const char* const names[] = {"Plain", "Fancy"};
  return names;
}

// A record inside a component: no Behaviour, just a Reflect of its own. Its keys appear below the
// field's name, so an unknown one is reported at .../inner/wait.
struct Inner {
  float weight = 0;
  void Reflect(Reflector& r) { r("weight", weight); }
};

// One field of every kind the loader reads.
class Probe : public Behaviour {
 public:
  COMPONENT_TYPE(Probe, Behaviour)
  void Reflect(Reflector& r) override {
    // The names given here are the keys a level uses, the last part of the path in an error, and
    // the keys of the dump's fields. Renaming one breaks the level texts and the expected lines
    // below.
    r("speed", speed);
    r("count", count);
    r("on", on);
    r("label", label);
    r("offset", offset);
    r("tint", tint);
    r("kind", kind);
    r("layers", layers);
    r("target", target);
    r("node", node);
    r("peer", peer);
    r("material", material);
    r("curve", curve);
    r("values", values);
    r("inner", inner);
  }
  // For rules that the type of a field cannot express. A count of -1 reads as a sound integer and
  // is refused only here, at the path of the field named in the first argument.
  void CheckLevel(LevelCheck& check) const override {
    if (count < 0) check.Problem("count", "a count of 0 or more", std::to_string(count));
  }
  void OnCreate() override { created = true; }

  float speed = 0;
  int count = 0;
  bool on = false;
  std::string label;
  Vec3 offset{0, 0, 0};
  Rgba tint;
  Kind kind = Kind::Plain;
  PhysicsLayers layers;
  // The pointers start as null, so one that is set shows that the loader resolved its reference.
  SceneObject* target = nullptr;
  SceneNode* node = nullptr;
  Probe* peer = nullptr;
  Material* material = nullptr;
  EasingCurve* curve = nullptr;
  std::vector<float> values;
  Inner inner;
  // Not listed in Reflect, so a level cannot set it: only OnCreate does.
  bool created = false;
};

// A registered component that is not a Probe. An object holding only this one exists, yet cannot
// serve as a Probe's peer.
class Other : public Behaviour {
 public:
  COMPONENT_TYPE(Other, Behaviour)
};

struct LoaderTest : testing::Test {
  // Runs before each test, so the same types are added again when several tests share a process.
  // The physics types are needed for the BoxCollider case, which would otherwise fail as an
  // unknown component.
  void SetUp() override {
    TypeRegistry::Get().Add<Probe>();
    TypeRegistry::Get().Add<Other>();
    RegisterPhysicsTypes(TypeRegistry::Get());
  }
  // The world is built on the engine, so the engine has to be declared first: members are made in
  // this order and destroyed in reverse.
  Engine engine;
  World world{engine};
  LevelLoader loader;
  // The name given here opens each error line, and "." is the folder that file paths start from.
  // The text itself is not read from disk.
  bool Load(const std::string& text) { return loader.LoadText(world, text, "level.json", "."); }
};

// One level with each way to write a reference: from the root (/Level/Camera), relative
// (../Camera, ./Door), to a template and to an asset. Runner refers to Camera, which is declared
// after it, so references can be resolved only once the objects exist.
TEST_F(LoaderTest, GoodLevelResolvesEveryKindOfReferenceAndRunsCreationHooks) {
  ASSERT_TRUE(Load(R"({
    "assets": {
      "colors": {"red": [1, 0, 0]},
      "curves": {"pop": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}},
      "materials": {"gate": {"color": "asset:colors/red", "floats": {"_Flash": 0.5}}}
    },
    "templates": [{"name": "Closet", "components": [{"type": "Probe", "target": "./Door"}],
                   "children": [{"name": "Door"}]}],
    "objects": [
      {"name": "Level", "children": [
        {"name": "Runner", "tag": "Player", "layer": 3, "position": [1, 2, 3],
         "components": [{"type": "Probe", "speed": 2.5, "count": 4, "on": true, "label": "hi",
                         "offset": [1, 2, 3], "tint": "#ff000080", "kind": "Fancy",
                         "layers": [3, 8], "target": "template:Closet", "node": "../Camera",
                         "peer": "/Level/Camera", "material": "asset:materials/gate",
                         "curve": "asset:curves/pop", "values": [1, 2], "inner": {"weight": 9}}]},
        {"name": "Camera", "active": false, "components": [{"type": "Probe"}]}
      ]}
    ]
  })")) << testing::PrintToString(loader.Errors());
  SceneObject* runner = world.Find("/Level/Runner");
  ASSERT_TRUE(runner);
  auto* p = runner->GetComponent<Probe>();
  // Runner is active, so its hook has run by the time the load returns.
  EXPECT_TRUE(p->created);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->count, 4);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(runner->tag, "Player");
  EXPECT_EQ(runner->layer, 3);
  // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(p->kind, Kind::Fancy);
  // The list [3, 8] names single layers and not a range, so 4 is not in it.
  EXPECT_TRUE(p->layers.Contains(8));
  EXPECT_FALSE(p->layers.Contains(4));
  // The template itself, not a copy of it.
  EXPECT_EQ(p->target, world.Find("template:Closet"));
  // "../Camera" starts at Runner, goes up to Level and down to Camera. The field is a SceneNode,
  // so it gets the node of the object found.
  EXPECT_EQ(p->node, &world.Find("/Level/Camera")->Node());
  // The same object as above, but this field asks for a Probe and gets the component.
  EXPECT_EQ(p->peer, world.Find("/Level/Camera")->GetComponent<Probe>());
  ASSERT_TRUE(p->material);
  // The material takes its colour through another asset, whose three numbers leave the alpha at 1.
  EXPECT_EQ(p->material->color, (Rgba{1, 0, 0, 1}));
  // The curve's last key has the value 1 at time 1.
  EXPECT_FLOAT_EQ(p->curve->Evaluate(1), 1);
  EXPECT_EQ(p->values, (std::vector<float>{1, 2}));
  EXPECT_FLOAT_EQ(p->inner.weight, 9);
  // Inactive and template objects wait for activation / cloning.
  EXPECT_FALSE(world.Find("/Level/Camera")->GetComponent<Probe>()->created);
  auto* tmpl = world.Find("template:Closet")->GetComponent<Probe>();
  EXPECT_FALSE(tmpl->created);
  // A relative path in a template stays within the template: "./Door" is its own child.
  EXPECT_EQ(tmpl->target, world.Find("template:Closet/Door"));
  // The dump writes the references back as paths.
  const auto dump = DumpWorld(world);
  // The dump lists the objects flat, a parent before its children: Level is 0 and Runner 1.
  EXPECT_EQ(dump["objects"][1]["path"], "/Level/Runner");
  EXPECT_EQ(dump["objects"][1]["components"][0]["fields"]["peer"], "/Level/Camera");
  EXPECT_EQ(dump["objects"][1]["components"][0]["fields"]["material"], "asset:materials/gate");
  EXPECT_EQ(dump["objects"][1]["position"], (nlohmann::json{1, 2, 3}));
}

// A level text with a single fault and the one line it must give, compared in full. Any change to
// the loader's wording therefore has to be made here too.
struct BadCase {
  const char* what;
  const char* text;
  const char* message;
};

// Broken JSON is placed by line and column, counted from 1; other faults by a JSON pointer. The
// limit on all spares counts copies of every object: the first template has 3 objects, 3 * 1000
// copies, and the next eight add 2000 each, 19000 in all. The tenth brings 3000 more and passes
// 20000, so the error names /templates/9. In the long path the cut falls before a two-byte
// character, which is dropped whole, not split.
const BadCase kBad[] = {
    {"not JSON", "{\"objects\": [", "level.json:1:14: expected JSON, found the text ending early"},
    {"bad token", "{\"objects\": x}", "level.json:1:13: expected JSON, found a syntax error while parsing value - invalid literal"},
    {"not an object", "[]", "level.json: /: expected an object with assets, templates and objects, found an array of 0"},
    {"unknown section", R"({"scenes": []})", "level.json: /scenes: expected include, generator, assets, templates or objects, found \"scenes\""},
    {"objects not a list", R"({"objects": {}})", "level.json: /objects: expected an array of objects, found an object"},
    {"missing name", R"({"objects": [{"tag": "x"}]})", "level.json: /objects/0/name: expected a non-empty name without '/', found nothing"},
    {"unknown object key", R"({"objects": [{"name": "a", "colour": 1}]})",
     "level.json: /objects/0/colour: expected one of name, tag, layer, active, position, euler, scale, spares, components, children, found \"colour\""},
    {"layer out of range", R"({"objects": [{"name": "a", "layer": 40}]})", "level.json: /objects/0/layer: expected a layer in 0..31, found 40"},
    {"negative spares", R"({"templates": [{"name": "a", "spares": -1}]})", "level.json: /templates/0/spares: expected a spare count in 0..1000, found -1"},
    {"too many spares", R"({"templates": [{"name": "a", "spares": 5000}]})", "level.json: /templates/0/spares: expected a spare count in 0..1000, found 5000"},
    {"spares in all", R"({"templates": [{"name": "a", "spares": 1000, "children": [{"name": "b", "children": [{"name": "c"}]}]},
                                        {"name": "d", "spares": 1000, "children": [{"name": "e"}]},
                                        {"name": "f", "spares": 1000, "children": [{"name": "g"}]},
                                        {"name": "h", "spares": 1000, "children": [{"name": "i"}]},
                                        {"name": "j", "spares": 1000, "children": [{"name": "k"}]},
                                        {"name": "l", "spares": 1000, "children": [{"name": "m"}]},
                                        {"name": "n", "spares": 1000, "children": [{"name": "o"}]},
                                        {"name": "p", "spares": 1000, "children": [{"name": "q"}]},
                                        {"name": "r", "spares": 1000, "children": [{"name": "s"}]},
                                        {"name": "t", "spares": 1000, "children": [{"name": "u", "children": [{"name": "v"}]}]}]})",
     "level.json: /templates/9/spares: expected at most 20000 spare copies in the level, found more"},
    {"spares not a count", R"({"templates": [{"name": "a", "spares": "many"}]})", "level.json: /templates/0/spares: expected an integer, found \"many\""},
    {"position of two", R"({"objects": [{"name": "a", "position": [1, 2]}]})", "level.json: /objects/0/position: expected an array of 3 numbers, found an array of 2"},
    {"unknown component", R"({"objects": [{"name": "a", "components": [{"type": "Nope"}]}]})",
     "level.json: /objects/0/components/0/type: expected a known component type, found \"Nope\""},
    {"component without type", R"({"objects": [{"name": "a", "components": [{}]}]})",
     "level.json: /objects/0/components/0/type: expected a component type name, found nothing"},
    {"wrong type", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": "fast"}]}]})",
     "level.json: /objects/0/components/0/speed: expected a number, found \"fast\""},
    {"float for int", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "count": 2.5}]}]})",
     "level.json: /objects/0/components/0/count: expected an integer, found 2.5"},
    {"unknown field", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "sped": 1}]}]})",
     "level.json: /objects/0/components/0/sped: expected a field of this type, found \"sped\""},
    {"dangling reference", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "target": "/Level/Nope"}]}]})",
     "level.json: /objects/0/components/0/target: expected a path to an existing object, found \"/Level/Nope\""},
    {"wrong kind of object", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "peer": "/b"}]}, {"name": "b", "components": [{"type": "Other"}]}]})",
     "level.json: /objects/0/components/0/peer: expected an object with a Probe, found \"/b\""},
    {"bad enum", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "kind": "Odd"}]}]})",
     "level.json: /objects/0/components/0/kind: expected one of Plain, Fancy, found \"Odd\""},
    {"bad layer list", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "layers": [32]}]}]})",
     "level.json: /objects/0/components/0/layers: expected a list of layers 0..31, found 32"},
    {"missing asset", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "material": "asset:materials/x"}]}]})",
     "level.json: /objects/0/components/0/material: expected an asset declared in the level's assets, found \"asset:materials/x\""},
    {"wrong asset kind", R"({"assets": {"curves": {"c": {"preset": "linear"}}}, "objects": [{"name": "a", "components": [{"type": "Probe", "material": "asset:curves/c"}]}]})",
     "level.json: /objects/0/components/0/material: expected \"asset:<kind>/<name>\" of a Material, found \"asset:curves/c\""},
    {"array expected", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "values": 3}]}]})",
     "level.json: /objects/0/components/0/values: expected an array, found 3"},
    {"array element", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "values": [1, "x"]}]}]})",
     "level.json: /objects/0/components/0/values/1: expected a number, found \"x\""},
    {"record field", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "inner": {"wait": 1}}]}]})",
     "level.json: /objects/0/components/0/inner/wait: expected a field of this type, found \"wait\""},
    {"behaviour's own check", R"({"objects": [{"name": "a", "components": [{"type": "Probe", "count": -1}]}]})",
     "level.json: /objects/0/components/0/count: expected a count of 0 or more, found -1"},
    {"image outside the folder", R"({"assets": {"textures": {"t": {"file": "../secret.png"}}}})",
     "level.json: /assets/textures/t/file: expected a file path inside the level's folder, found \"../secret.png\""},
    {"a long path cut where a character of two bytes begins", R"({"assets": {"textures": {"t": {"file": "../aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaébcdef"}}}})",
     "level.json: /assets/textures/t/file: expected a file path inside the level's folder, found \"../aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...\""},
    // Ambiguity: a path that could mean two objects, a name a path cannot spell or show.
    {"two roots of one name", R"({"objects": [{"name": "Level"}, {"name": "Level"}]})",
     "level.json: /objects/1/name: expected a name no sibling has, found \"Level\", as level.json: /objects/0 has"},
    {"two children of one name", R"({"templates": [{"name": "T", "children": [{"name": "a"}, {"name": "b"}, {"name": "a"}]}]})",
     "level.json: /templates/0/children/2/name: expected a name no sibling has, found \"a\", as level.json: /templates/0/children/0 has"},
    {"a name holding NUL", R"({"objects": [{"name": "a\u0000b"}]})",
     "level.json: /objects/0/name: expected a name without control characters, found \"a\\u0000b\""},
    {"a name holding a line break", R"({"objects": [{"name": "a\nb"}]})",
     "level.json: /objects/0/name: expected a name without control characters, found \"a\\nb\""},
    {"a collider below an object of scale 0", R"({"objects": [{"name": "Level", "scale": [1, 0, 1], "children": [
        {"name": "Runner", "components": [{"type": "BoxCollider"}]}]}]})",
     "level.json: /objects/0/children/0/components/0: expected a collider on an object of non-zero scale, found [1, 0, 1], set at level.json: /objects/0/scale"},
    {"absolute image path", R"({"assets": {"textures": {"t": {"file": "/etc/passwd"}}}})",
     "level.json: /assets/textures/t/file: expected a file path inside the level's folder, found \"/etc/passwd\""},
    {"unknown mesh primitive", R"({"assets": {"meshes": {"m": {"primitive": "torus"}}}})",
     "level.json: /assets/meshes/m/primitive: expected one of cube, plane, quad, cylinder, sphere, extrusion, found \"torus\""},
    {"bad colour", R"({"assets": {"colors": {"c": "red"}}})",
     "level.json: /assets/colors/c: expected a colour ([r, g, b] or [r, g, b, a] in 0..1, \"#rrggbb\" or \"asset:colors/name\"), found \"red\""},
    {"font path outside", R"({"assets": {"fonts": {"f": {"system": "/usr/x.ttf"}}}})",
     "level.json: /assets/fonts/f/system: expected DejaVuSans or DejaVuSans-Bold, found \"/usr/x.ttf\""},
};

// A refused level may leave objects in the world, but none of them may have been started: the
// hooks have to wait until the whole level has passed its checks.
TEST_F(LoaderTest, RefusesBadLevelsWithOneLinePerProblemAndRunsNoHook) {
  for (const BadCase& c : kBad) {
    SCOPED_TRACE(c.what);
    // New for each case, so that neither objects nor errors of the case before are counted. The
    // engine comes first because the world is built on it.
    Engine e;
    World w(e);
    LevelLoader l;
    EXPECT_FALSE(l.LoadText(w, c.text, "level.json", "."));
    // A second line would mean that one fault set off another. It is an ASSERT because the next
    // line reads the first element.
    ASSERT_EQ(l.Errors().size(), 1u) << testing::PrintToString(l.Errors());
    EXPECT_EQ(l.Errors()[0], c.message);
    // Holds trivially when the load got no further than the JSON and made no objects.
    for (const auto& o : w.Objects())
      if (auto* p = o->GetComponent<Probe>()) {
        EXPECT_FALSE(p->created);
      }
  }
}

// A count holds for the object that names it and everything below, up to a descendant with a count
// of its own. Hook therefore follows Hanger's 5 and not Closet's 3.
TEST_F(LoaderTest, SparesCoverAnObjectAndItsChildrenUnlessAChildNamesItsOwn) {
  ASSERT_TRUE(Load(R"({
    "templates": [{"name": "Closet", "spares": 3, "components": [{"type": "Probe", "values": [1, 2]}],
                   "children": [{"name": "Door"}, {"name": "Hanger", "spares": 5, "children": [{"name": "Hook"}]}]},
                  {"name": "Plain"}]
  })")) << (loader.Errors().empty() ? "" : loader.Errors()[0]);
  // Find's result is dereferenced at once, so the path has to exist.
  auto spares = [&](const char* path) { return world.SpareCount(*world.Find(path)); };
  EXPECT_EQ(spares("template:Closet"), 3u);
  EXPECT_EQ(spares("template:Closet/Door"), 3u);
  EXPECT_EQ(spares("template:Closet/Hanger"), 5u);
  EXPECT_EQ(spares("template:Closet/Hanger/Hook"), 5u);
  // Without a count on the object or above it there are no spares.
  EXPECT_EQ(spares("template:Plain"), 0u);
  // A clone takes them, with the fields as authored.
  SceneObject* copy = world.Clone(*world.Find("template:Closet"));
  // One clone uses one spare of each object it copies: 3 becomes 2 for Closet, and 5 becomes 4 for
  // Hook.
  EXPECT_EQ(spares("template:Closet"), 2u);
  EXPECT_EQ(spares("template:Closet/Hanger/Hook"), 4u);
  EXPECT_EQ(copy->GetComponent<Probe>()->values, (std::vector<float>{1, 2}));
  // The template's own hook does not run; that of its active copy does.
  EXPECT_TRUE(copy->GetComponent<Probe>()->created);
}

// Three faults over two objects: a boolean for speed, a string for count and a layer below 0.
// Reading has to go on after a bad field and after a bad object to find them all.
TEST_F(LoaderTest, ReportsEveryProblemOfAFileNotJustTheFirst) {
  EXPECT_FALSE(Load(R"({"objects": [{"name": "a", "components": [{"type": "Probe", "speed": true, "count": "x"}]},
                                    {"name": "b", "layer": -1}]})"));
  EXPECT_EQ(loader.Errors().size(), 3u);
}

// Uses Load with a path instead of LoadText, so the level is read from disk and the images are
// looked for beside it.
TEST_F(LoaderTest, ReadsImageFilesFromTheLevelFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("level_loader_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A 1x1 PNG, red.
  const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
                               0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53,
                               0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xCF, 0xC0, 0x00,
                               0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E,
                               0x44, 0xAE, 0x42, 0x60, 0x82};
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the load reads them.
  std::ofstream(dir / "red.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  std::ofstream(dir / "level.json") << R"({"assets": {"textures": {"red": {"file": "red.png"}}}})";
  ASSERT_TRUE(loader.Load(world, (dir / "level.json").string())) << testing::PrintToString(loader.Errors());
  // A JPEG the decoder cannot read is refused with a line that says why (made by cjpeg, see
  // images/make_images.sh).
  fs::copy_file(fs::path(SOURCE_DIR) / "tests/platform/level/images/arithmetic.jpg", dir / "arithmetic.jpg");
  // Replaces the level of the first half; the image it names was copied in just above.
  std::ofstream(dir / "level.json") << R"({"assets": {"textures": {"a": {"file": "arithmetic.jpg"}}}})";
  // The fixture's world already holds the first level, so the second gets its own.
  Engine e;
  World w(e);
  LevelLoader l;
  EXPECT_FALSE(l.Load(w, (dir / "level.json").string()));
  // Load puts the path it was given in front of each problem, where LoadText uses the name passed
  // to it.
  EXPECT_EQ(l.Errors(), std::vector<std::string>{(dir / "level.json").string() +
                                                 ": /assets/textures/a/file: expected a PNG or JPEG image of at most "
                                                 "4096x4096 pixels, found \"arithmetic.jpg\", an arithmetic-coded JPEG "
                                                 "(only Huffman-coded JPEGs are read: save it with Huffman coding)"});
  fs::remove_all(dir);
}

// A level split over part files: references cross files both ways, and a problem in a part
// names the part's file.
TEST_F(LoaderTest, PartFilesJoinTheLevelAndReportProblemsUnderTheirOwnName) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("level_loader_parts_test_" + std::to_string(::getpid()));
  fs::create_directories(dir / "parts");
  // Main's peer lies in the part file, while the part points back to Main and to a curve declared
  // here. Neither file can be resolved alone, so both must be read before references are looked
  // up.
  std::ofstream(dir / "level.json") << R"({"include": ["parts/a.json"],
    "assets": {"curves": {"main": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}}},
    "objects": [{"name": "Main", "components": [{"type": "Probe", "peer": "/Part"}]}]})";
  std::ofstream(dir / "parts/a.json") << R"({"assets": {"curves": {"part": {"preset": "linear"}}},
    "objects": [{"name": "Part", "components": [{"type": "Probe", "peer": "/Main", "curve": "asset:curves/main"}]}]})";
  ASSERT_TRUE(loader.Load(world, (dir / "level.json").string())) << testing::PrintToString(loader.Errors());
  auto* main = world.Find("/Main")->GetComponent<Probe>();
  auto* part = world.Find("/Part")->GetComponent<Probe>();
  EXPECT_EQ(main->peer, part);
  EXPECT_EQ(part->peer, main);
  // The curve comes from the main file's assets, reached from a part.
  EXPECT_NE(part->curve, nullptr);

  // The text written to parts/b.json, the path the level includes, and the full error line
  // expected.
  struct Case {
    const char* part;
    const char* include;
    std::string message;
  };
  // Faults inside a part are reported under this path.
  const std::string partName = (dir / "parts/b.json").string();
  // In the first three cases the part itself is bad and is named. In the last two the include is
  // bad, so the error belongs to level.json at /include/0, and the sound "{}" in parts/b.json is
  // never reached.
  const Case cases[] = {
      {R"({"objects": [{"name": "P", "layer": 40}]})", "parts/b.json",
       partName + ": /objects/0/layer: expected a layer in 0..31, found 40"},
      {R"({"include": ["x.json"]})", "parts/b.json",
       partName + ": /include: expected assets, templates or objects, found \"include\""},
      {R"({"objects": [)", "parts/b.json", partName + ":1:14: expected JSON, found the text ending early"},
      {"{}", "../b.json",
       (dir / "level.json").string() + ": /include/0: expected a file path inside the level's folder, found \"../b.json\""},
      {"{}", "parts/missing.json",
       (dir / "level.json").string() + ": /include/0: expected a readable part file, found \"parts/missing.json\", nothing at that path"},
  };
  {
    // One part twice, under two spellings: every object of it would be declared twice.
    std::ofstream(dir / "parts/b.json") << "{}";
    // Both spellings lead to the same file, so comparing the paths as text would not notice. The
    // error stands at the second one and points to the first.
    std::ofstream(dir / "level.json") << R"({"include": ["parts/b.json", "parts/./b.json"]})";
    Engine e;
    World w{e};
    LevelLoader l;
    EXPECT_FALSE(l.Load(w, (dir / "level.json").string()));
    EXPECT_EQ(l.Errors(), std::vector<std::string>{(dir / "level.json").string() +
                                                   ": /include/1: expected a part file not included before, found "
                                                   "\"parts/./b.json\", as /include/0 is"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.include);
    std::ofstream(dir / "parts/b.json") << c.part;
    // The include path is spliced into the JSON as it is, so it must not hold a quote or a
    // backslash.
    std::ofstream(dir / "level.json") << std::string(R"({"include": [")") + c.include + "\"]}";
    Engine e;
    World w{e};
    LevelLoader l;
    EXPECT_FALSE(l.Load(w, (dir / "level.json").string()));
    ASSERT_EQ(l.Errors().size(), 1u) << testing::PrintToString(l.Errors());
    EXPECT_EQ(l.Errors()[0], c.message);
  }
  // This test makes its own folder, and the fixture has no TearDown to remove it.
  fs::remove_all(dir);
}

}  // namespace
