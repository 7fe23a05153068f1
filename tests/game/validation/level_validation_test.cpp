// Bad level files built from the game's own behaviours: the loader refuses each one with its
// exact lines, at load, before any hook has run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/level/level_loader.h"
#include "platform/scene/world.h"

namespace {

// Builds level files as JSON text in memory and checks that the loader turns each faulty one away
// with an exact list of error lines. Small string helpers assemble a level from fragments, and a
// table pairs each faulty text with the lines expected for it. One test runs that table, a second
// loads close relatives of the faulty files that must pass, and a third uses a real file on disk,
// because a level that includes itself needs a path to be read from. Game types are registered
// once before the tests, while engine, world and loader are new for each level, so nothing carries
// over from one load to the next.
struct BadLevel {
  // Shown in the failure trace, as the cases share the same assertion lines and could not be told
  // apart otherwise.
  const char* what;
  std::string text;
  // Every line the loader must report, in its order. A missing, extra or reordered line fails the
  // case.
  std::vector<std::string> lines;
};

// {"templates": [templates], "objects": [objects]} with optional assets.
std::string Level(const std::string& objects, const std::string& templates = "",
                  const std::string& assets = "") {
  // The arguments are pasted in as raw JSON, with no escaping and no check, so a case can hold any
  // fault. Several templates or objects go in as one string with ", " between them.
  std::string s = "{";
  // The optional sections can end in a comma because "objects" always follows them. An empty
  // argument drops the whole key, so a case without assets has no "assets" section at all.
  if (!assets.empty()) s += "\"assets\": {" + assets + "}, ";
  if (!templates.empty()) s += "\"templates\": [" + templates + "], ";
  // "objects" is written even when empty: Level("", t) gives {"templates": [t], "objects": []},
  // which lets a case put its fault in a template or an asset alone.
  return s + "\"objects\": [" + objects + "]}";
}

// One object named name with one component: {"type": type, fields}.
std::string One(const std::string& name, const std::string& type, const std::string& fields = "",
                const std::string& rest = "") {
  // The fields are bare JSON members without braces or a leading comma; the comma is added here
  // only when there are some. One("Closet", "Closet") therefore yields the component {"type":
  // "Closet"}, with every field left out.
  std::string c = "{\"type\": \"" + type + "\"" + (fields.empty() ? "" : ", " + fields) + "}";
  // The rest lands beside "components", on the object itself and not in the component. Cases use
  // it for "children", so that a relative path such as ./Rail/Hanger has something to find.
  return "{\"name\": \"" + name + "\", \"components\": [" + c + "]" + (rest.empty() ? "" : ", " + rest) + "}";
}

// Builds one expected error line. At(kObj + "/totalSpaces", "an integer in 1..200", "0") gives
// "level.json: /objects/0/components/0/totalSpaces: expected an integer in 1..200, found 0". It
// adds no quotes, so where the loader shows a JSON string, as for "4" in place of 4, the caller
// passes the quotes as part of the found text.
std::string At(const std::string& pointer, const std::string& expected, const std::string& found) {
  return "level.json: " + pointer + ": expected " + expected + ", found " + found;
}

// The first component of the first scene object, and of the first template.
const std::string kObj = "/objects/0/components/0";
// Templates are numbered apart from objects, so the first template is index 0 whatever the scene
// holds.
const std::string kTmpl = "/templates/0/components/0";

// Carries both components on purpose: a garment template with a Dress but no MeshRenderer is
// refused, and that fault has a case of its own.
const char* const kGarment = R"({"name": "Shirt", "components": [{"type": "MeshRenderer"}, {"type": "Dress"}]})";
// The name must stay Bullet, since pmOk refers to it as template:Bullet.
const char* const kBullet = R"({"name": "Bullet", "components": [{"type": "ClothBullet"}]})";
// With no components it plays two parts: a valid hanger for the racks, and the wrong template
// wherever a Dress, ClothBullet, MeshRenderer or ParticleEmitter is required. Giving it a
// component could make some of those cases pass the check they are meant to fail. Being a plain
// char pointer, it needs a std::string around it when joined to another literal.
const char* const kHanger = R"({"name": "Hanger"})";

// Makes a chain of objects with depth levels of children below the outermost one. Nested(0) is a
// single object, Nested(2) an object with a child and a grandchild.
std::string Nested(int depth) {
  std::string s = "{\"name\": \"n\"}";
  // Wraps from the inside out: the chain so far becomes the only child of a new object, so every
  // step adds one level on top.
  for (int i = 0; i < depth; ++i) s = "{\"name\": \"n\", \"children\": [" + s + "]}";
  return s;
}

// The table of faulty levels. Each text must be sound apart from its named fault, because the
// whole error list is compared and a side complaint would fail the case. That is why cases about
// one field still supply the templates and other fields their component requires.
std::vector<BadLevel> BadLevels() {
  // One colour is enough for the palette rule, so the cases that start from this report only what
  // they add. It has no trailing comma; an added field brings its own.
  const std::string gmOk = R"("clothCols": [[1, 0, 0]])";
  // Use it together with kBullet as the templates. Without that template the reference would point
  // at nothing and add a line of its own.
  const std::string pmOk = R"("bulletObj": "template:Bullet")";
  // Syntax errors give line and column instead of a pointer, so they are spelled out without At.
  // The first text has 31 characters, and 1:32 is the place just past its end. The last case fixes
  // the order across objects: both number ranges, on objects 0 and 1, come before the missing
  // hanger template on object 0.
  return {
      // The file itself.
      {"not JSON", "{\"objects\": [{\"name\": \"Runner\",", {"level.json:1:32: expected JSON, found the text ending early"}},
      {"a number beyond a double", R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})",
       {"level.json: /: expected JSON numbers within a double's range, found a number beyond it"}},
      {"children nested past the limit", Level(Nested(70)),
       {At("/objects/0" + [] {
             // Called on the spot to build the path. The outermost object is level 0 and 64 levels
             // of children are allowed, so the first one too deep lies 65 steps down. Nested(70)
             // goes on to level 70, yet one line is expected: the levels below the first offender
             // are not reported again.
             std::string p;
             for (int i = 0; i < 65; ++i) p += "/children/0";
             return p;
           }(),
           "at most 64 levels of children", "deeper nesting")}},
      {"a texture file above the level's folder",
       Level("", "", R"("textures": {"t": {"file": "../../shared/skin.png"}})"),
       {At("/assets/textures/t/file", "a file path inside the level's folder", "\"../../shared/skin.png\"")}},
      {"an absolute part path", R"({"include": ["/tmp/part.json"]})",
       {At("/include/0", "a file path inside the level's folder", "\"/tmp/part.json\"")}},

      // Names, types and references, on the game's own components.
      {"unknown component", Level(One("Runner", "PlayerMovment")),
       {At(kObj + "/type", "a known component type", "\"PlayerMovment\"")}},
      {"unknown field", Level(One("Closet", "Closet", R"("dressHanger": "./Rail/Hanger", "boundryX": 2)",
                                  R"("children": [{"name": "Rail", "children": [{"name": "Hanger"}]}])")),
       {At(kObj + "/boundryX", "a field of this type", "\"boundryX\"")}},
      {"count as a string", Level(One("Rack", "RackHandler", R"("totalSpaces": "4", "hangerObj": "template:Hanger")"), kHanger),
       {At(kObj + "/totalSpaces", "an integer", "\"4\"")}},
      {"unknown outfit type", Level(One("Rack", "RackHandler", R"("hangerObj": "template:Hanger", "preferredOutfitTypes": ["Hat"])"), kHanger),
       {At(kObj + "/preferredOutfitTypes/0", "one of TShirt, Trouser, Skirt, Shoes, Socks, Towels", "\"Hat\"")}},
      {"dangling reference", Level(One("End", "EndArea", R"("fillCam": "/FillCam", "endCam": "/EndCam")") + ", {\"name\": \"EndCam\"}"),
       {At(kObj + "/fillCam", "a path to an existing object", "\"/FillCam\"")}},
      {"reference to an object of the wrong kind",
       Level(One("Area", "InteractionArea", R"("ironBox": "/Iron")") + ", {\"name\": \"Iron\"}"),
       {At(kObj + "/ironBox", "an object with a IroningController", "\"/Iron\"")}},
      {"garment list naming a plain template", Level(One("GM", "GameManager", gmOk + R"(, "availDress": ["template:Hanger"])"), kHanger),
       {At(kObj + "/availDress/0", "an object with a Dress", "\"template:Hanger\"")}},

      // What the behaviours need to run safely.
      {"empty palette", Level(One("GM", "GameManager", R"("clothCols": [])")),
       {At(kObj + "/clothCols", "at least one colour", "an empty list")}},
      {"skip zones without their ends", Level(One("GM", "GameManager", gmOk + R"(, "skipStartZ": [10, 50], "skipEndZ": [20])")),
       {At(kObj + "/skipEndZ", "as many ends as skipStartZ has starts (2)", "1")}},
      {"closets but no garment templates",
       Level(One("GM", "GameManager", gmOk), One("Closet", "Closet", R"("dressHanger": "./Rail/Hanger")",
                                                 R"("children": [{"name": "Rail", "children": [{"name": "Hanger"}]}])")),
       {At(kObj + "/availDress", "at least one garment template for the closets",
           "an empty list (template:Closet is a closet)")}},
      {"an empty entry in the garment templates",
       Level(One("GM", "GameManager", gmOk + R"(, "availDress": ["template:Shirt", null])"), kGarment),
       {At(kObj + "/availDress/1", "a garment template", "nothing")}},
      {"steering that divides by zero", Level(One("Runner", "PlayerMovement", pmOk + R"(, "touchDeltaX": 0)"), kBullet),
       {At(kObj + "/touchDeltaX", "a number in 0.01..10000", "0")}},
      {"negative steering travel", Level(One("Runner", "PlayerMovement", pmOk + R"(, "touchDeltaX": -20)"), kBullet),
       {At(kObj + "/touchDeltaX", "a number in 0.01..10000", "-20")}},
      {"runner without a projectile", Level(One("Runner", "PlayerMovement")),
       {At(kObj + "/bulletObj", "a projectile template", "nothing")}},
      {"projectile template without ClothBullet", Level(One("Runner", "PlayerMovement", R"("bulletObj": "template:Hanger")"), kHanger),
       {At(kObj + "/bulletObj", "a template that carries a ClothBullet", "template:Hanger")}},
      {"rack without a place", Level(One("Rack", "RackHandler", R"("totalSpaces": 0, "hangerObj": "template:Hanger")"), kHanger),
       {At(kObj + "/totalSpaces", "an integer in 1..200", "0")}},
      {"rack with negative places", Level(One("Rack", "RackHandler", R"("totalSpaces": -3, "hangerObj": "template:Hanger")"), kHanger),
       {At(kObj + "/totalSpaces", "an integer in 1..200", "-3")}},
      {"rack without a hanger template", Level(One("Rack", "RackHandler", R"("totalSpaces": 2)")),
       {At(kObj + "/hangerObj", "a hanger template", "nothing")}},
      {"drawer without a parent", Level(One("Drawer", "RackHandler", R"("hangerObj": "template:Hanger", "isDrawer": true)"), kHanger),
       {At(kObj + "/isDrawer", "a drawer with a parent node", "a drawer at the top level")}},
      {"item spawner without items", Level(One("Track", "SpawnController", R"("maxCount": 2)")),
       {At(kObj + "/spawnItem", "at least one item template", "an empty list")}},
      {"item template without a mesh renderer",
       Level(One("Track", "SpawnController", R"("spawnItem": ["template:Road", "template:Hanger"])"),
             R"({"name": "Road", "components": [{"type": "MeshRenderer"}]}, )" + std::string(kHanger)),
       {At(kObj + "/spawnItem/1", "a template with a MeshRenderer on its root", "template:Hanger")}},
      {"an item whose model was refused, with no spacing", Level(One("Track", "SpawnController", R"("spawnItem": ["template:Road"])"),
             R"({"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "asset:meshes/road"}]})",
             R"("meshes": {"road": {"file": "models/none.glb"}})"),
       // The model's line alone: the spawner's step follows from a length no one could measure.
       {At("/assets/meshes/road/file", "a glTF file of at most 32 MB", "\"models/none.glb\", nothing at that path"),
        At("/templates/0/components/0/mesh", "an asset declared in the level's assets", "\"asset:meshes/road\"")}},
      {"an empty entry among the items", Level(One("Track", "SpawnController", R"("spawnItem": [null])")),
       {At(kObj + "/spawnItem/0", "an item template", "nothing")}},
      {"obstacle spawner without families",
       Level(One("Obstacles", "SpawnController", R"("isObstacle": true, "obsContainer": ["/Layout"])") + ", {\"name\": \"Layout\"}"),
       {At(kObj + "/obsList", "at least one obstacle family", "an empty list")}},
      {"obstacle family without templates",
       Level(One("Obstacles", "SpawnController",
                 R"("isObstacle": true, "obsContainer": ["/Layout"], "obsList": [{"obsList": ["template:Hanger"]}, {"obsList": []}])") +
                 ", {\"name\": \"Layout\"}",
             kHanger),
       {At(kObj + "/obsList/1/obsList", "at least one template", "an empty list")}},
      {"obstacle spawner without a layout",
       Level(One("Obstacles", "SpawnController", R"("isObstacle": true, "obsList": [{"obsList": ["template:Hanger"]}])"), kHanger),
       {At(kObj + "/obsContainer", "a layout node at index 0", "nothing")}},
      {"effect pool without a template", Level(One("FX", "ParticleSpawner", R"("parContainer": [{"parType": "GateFX"}])")),
       {At(kObj + "/parContainer/0/parFX", "an effect template", "nothing")}},
      {"effect template without an emitter",
       Level(One("FX", "ParticleSpawner", R"("parContainer": [{"parType": "GateFX", "parFX": "template:Hanger"}])"), kHanger),
       {At(kObj + "/parContainer/0/parFX", "a template whose root carries a ParticleEmitter", "template:Hanger")}},
      {"emitter with a cycle of no length", Level(One("Sparks", "ParticleEmitter", R"("duration": 0)")),
       {At(kObj + "/duration", "a number in 0.01..3600", "0")}},
      {"gate with one colour",
       Level(One("Gate", "Multiplier", R"("mulCols": [[1, 0, 0]], "mulMesh": ["./Head", "./Body"])",
                 R"("children": [{"name": "Head", "components": [{"type": "MeshRenderer"}]}, {"name": "Body", "components": [{"type": "MeshRenderer"}]}])")),
       {At(kObj + "/mulCols", "two colours (negative, zero or more)", "1")}},
      {"gate without its meshes", Level(One("Gate", "Multiplier", R"("mulCols": [[1, 0, 0], [0, 1, 0]])")),
       {At(kObj + "/mulMesh", "two mesh renderers (header, body)", "0")}},
      {"closet without a hanger", Level(One("Closet", "Closet")),
       {At(kObj + "/dressHanger", "the hanger object", "nothing")}},
      {"closet hanger at the top level", Level(One("Closet", "Closet", R"("dressHanger": "/Hanger")") + ", {\"name\": \"Hanger\"}"),
       {At(kObj + "/dressHanger", "a hanger with a parent node to line its copies up under", "/Hanger")}},
      {"garment template without a mesh renderer", Level("", R"({"name": "Shirt", "components": [{"type": "Dress"}]})"),
       {At(kTmpl + "/Dress", "a MeshRenderer on the garment's object", "none")}},
      {"suitcase with towels but no towel", Level(One("Case", "Suitcase", R"("towelLen": 2)")),
       {At(kObj + "/towelObj", "a towel garment", "nothing")}},
      {"suitcase with an empty shoe entry", Level(One("Case", "Suitcase", R"("shoes": [null])")),
       {At(kObj + "/shoes", "a garment in every entry", "an empty entry")}},
      {"hazard without a volume", Level(One("Saw", "Hazard")),
       {At(kObj, "a Hazard on an object with a collider", "none")}},
      {"hazard placer without a hazard", Level(One("Spikes", "HazardPlacer")),
       {At(kObj, "a HazardPlacer on an object with a Hazard", "none")}},
      {"hazard placer with its range upside down",
       Level(R"({"name": "Spikes", "components": [{"type": "HazardPlacer", "minX": 2, "maxX": 1.5}, {"type": "Hazard"}, {"type": "BoxCollider"}]})"),
       {At(kObj + "/maxX", "at least minX (2)", "1.5")}},
      {"mirrored hazard placer reaching across the middle",
       Level(R"({"name": "Spikes", "components": [{"type": "HazardPlacer", "minX": -1, "maxX": 2, "mirror": true}, {"type": "Hazard"}, {"type": "BoxCollider"}]})"),
       {At(kObj + "/minX", "0 or more with mirror (the mirrored range is -maxX..-minX)", "-1")}},
      {"hazard placer with a negative z range",
       Level(R"({"name": "Spikes", "components": [{"type": "HazardPlacer", "zRange": -1}, {"type": "Hazard"}, {"type": "BoxCollider"}]})"),
       {At(kObj + "/zRange", "a number in 0..1000", "-1")}},
      {"result panels missing", Level(One("UI", "UIManager", R"("successGroup": "/Win")") + R"(, {"name": "Win", "components": [{"type": "CanvasGroup"}]})"),
       {At(kObj + "/failGroup", "a CanvasGroup", "nothing")}},
      {"tray button without its picture", Level(One("Button", "OutfitUI", R"("outfitCounts": "/Count")") + R"(, {"name": "Count", "components": [{"type": "Text"}]})"),
       {At(kObj + "/outfitImg", "an Image", "nothing")}},
      {"rack camera that cannot follow",
       Level(One("Racks", "RacksManager", R"("fillCam": "/Cam", "cmBrain": "/Brain", "rackCen": "/Brain")") +
             R"(, {"name": "Cam", "components": [{"type": "VirtualCamera"}]}, {"name": "Brain", "components": [{"type": "CameraBrain"}]})"),
       {At(kObj + "/fillCam", "a VirtualCamera with a ThirdPersonFollow", "none on that object")}},
      {"finish without its closing camera", Level(One("End", "EndArea", R"("fillCam": "/Cam")") + ", {\"name\": \"Cam\"}"),
       {At(kObj + "/endCam", "the closing camera object", "nothing")}},
      {"paint camera without a render target",
       Level(One("Iron", "IroningController", R"("brush": "/Plane", "paintBG": "/Plane", "paintCam": "/PaintCam")") +
             R"(, {"name": "Plane", "components": [{"type": "MeshRenderer"}]}, {"name": "PaintCam", "components": [{"type": "Camera"}]})"),
       {At(kObj + "/paintCam", "a camera that draws into a render target", "a camera without targetTexture")}},
      {"ironing garment without a mesh renderer", Level(One("Sheet", "IroningDress")),
       {At(kObj + "/dressMat", "a MeshRenderer on the garment's object to take the material from", "none")}},
      {"button listener without a method",
       Level(One("Next", "Button", R"("onClick": [{"target": "/UI"}])") + R"(, {"name": "UI", "components": [{"type": "Hazard"}, {"type": "BoxCollider"}]})"),
       {At(kObj + "/onClick", "a method name for every listener", "\"\"")}},

      // Several problems of one file, each on its own line.
      {"every problem of the file",
       Level(One("Rack", "RackHandler", R"("totalSpaces": 0)") + ", " + One("Runner", "PlayerMovement", pmOk + R"(, "touchDeltaX": -1)"), kBullet),
       {At(kObj + "/totalSpaces", "an integer in 1..200", "0"),
        At("/objects/1/components/0/touchDeltaX", "a number in 0.01..10000", "-1"),
        At(kObj + "/hangerObj", "a hanger template", "nothing")}},
  };
}

struct Validation : testing::Test {
  // Has to come before any load, since levels name their components by type and an unknown type is
  // refused. Once for the suite is enough, as the tests share the registration.
  static void SetUpTestSuite() { RegisterGameTypes(); }
};

// Uses expectations that do not stop the test, so one wrong case still lets the remaining ones run
// and report.
TEST_F(Validation, RefusesEachBadLevelWithItsLinesBeforeAnyHook) {
  for (const BadLevel& c : BadLevels()) {
    SCOPED_TRACE(c.what);
    // Declared before the world that is built on it, so it is also destroyed after it.
    Engine engine;
    World world(engine);
    LevelLoader loader;
    // The name passed here is the prefix that At writes; the two must stay the same or every
    // expected line is wrong.
    EXPECT_FALSE(loader.LoadText(world, c.text, "level.json", "."));
    EXPECT_EQ(loader.Errors(), c.lines);
    // Nothing ran: no behaviour made its clones or took its place as the level's instance.
    EXPECT_EQ(world.UpdateListSize(), 0u);
  }
}

// The smallest sound versions of the files above load, so each bad file fails for its one fault.
TEST_F(Validation, TheRepairedFilesLoad) {
  // Several sit right beside a refused case. The drawer now has Room as its parent and one place,
  // the lowest count allowed. A Track without items loads with maxCount 0 or -1 but is refused
  // with 2, and a Suitcase without a towel loads with towelLen -1 but is refused with 2.
  const std::string good[] = {
      Level(One("GM", "GameManager", R"("clothCols": [[1, 0, 0]], "availDress": ["template:Shirt"])"),
            std::string(kGarment) + ", " +
                One("Closet", "Closet", R"("dressHanger": "./Rail/Hanger")",
                    R"("children": [{"name": "Rail", "children": [{"name": "Hanger"}]}])")),
      Level(One("Runner", "PlayerMovement", R"("bulletObj": "template:Bullet", "touchDeltaX": 0.5)"), kBullet),
      Level(R"({"name": "Room", "children": [)" +
                One("Drawer", "RackHandler", R"("totalSpaces": 1, "hangerObj": "template:Hanger", "isDrawer": true)") + "]}",
            kHanger),
      Level(One("Track", "SpawnController", R"("maxCount": 0)")),
      // Values whose meaning is "none": no towel, no spawn call before the first frame, no item.
      Level(One("Case", "Suitcase", R"("towelLen": -1)")),
      Level(One("Track", "SpawnController", R"("initialCounts": -1, "maxCount": -1)")),
  };
  for (const std::string& text : good) {
    Engine engine;
    World world(engine);
    LevelLoader loader;
    // These levels carry no label, so a failure prints the text itself along with the loader's
    // complaints.
    EXPECT_TRUE(loader.LoadText(world, text, "level.json", ".")) << text << "\n"
                                                                  << testing::PrintToString(loader.Errors());
  }
}

// A level file that lists itself among its parts would read itself again and again.
TEST_F(Validation, ALevelIncludingItselfIsRefused) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("level_validation_self_include_" + std::to_string(::getpid()));
  // Comes before the write, because an output stream does not create missing folders.
  fs::create_directories(dir);
  // The stream is a temporary that closes at the end of this statement, so the full text is on
  // disk before the loader opens it.
  std::ofstream(dir / "level.json") << R"({"include": ["level.json"], "objects": [{"name": "A"}]})";
  Engine engine;
  World world(engine);
  LevelLoader loader;
  // Loads by path, unlike the other tests, so the error line starts with this full path and not
  // with a bare level.json.
  EXPECT_FALSE(loader.Load(world, (dir / "level.json").string()));
  EXPECT_EQ(loader.Errors(), std::vector<std::string>{(dir / "level.json").string() +
                                                      ": /include/0: expected a part file not included before, found "
                                                      "\"level.json\", the level file itself"});
  // Reached even when a check above fails, since those are expectations and not assertions, so the
  // folder does not stay behind.
  fs::remove_all(dir);
}

}  // namespace
