/*
 * Builds a level by editing copies of the base level's JSON documents, then puts the results on
 * disk. Generate derives the layout from the difficulty and length first, because the spawner
 * settings, the skip zone and the hazard positions are all measured from those numbers. One seeded
 * stream supplies the random choices, so the order of the draws is part of the result. Format
 * turns the edited documents into text, and Write checks what it would replace, stages temporary
 * files and renames them into place. WriteEndless chains reading, generating and writing under one
 * fixed name.
 */
#include "game/levelgen/level_generator.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

using json = nlohmann::ordered_json;

namespace {

// splitmix64: the same numbers from the same seed on every compiler and library.
class Stream {
 public:
  // Each draw advances this one state, so adding, removing or reordering a draw in Generate
  // changes what existing seeds produce from that point on.
  explicit Stream(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits, as many as a double's significand holds, and divides by 2^53, so the
  // result is exact and never reaches 1.
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
  // Uses up one draw whatever p is. As Unit() stays below 1, p = 1 always succeeds and p = 0 never
  // does.
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t state_;
};

// Numbers as a person would type them: the files stay readable and diffs small.
double Round(double v, double step = 0.01) { return std::round(v / step) * step; }

// Depth-first: an object is tested before its children, and the first match wins. The pointer
// leads into the document, so use it before an array around it grows or an ordered_json object
// around it gains a key, as either can move the elements.
json* Find(json& list, const std::string& name) {
  // Indexing a mutable json with an absent key inserts null, so a document without "objects" or
  // "templates" ends up here and reads as not found.
  if (!list.is_array()) return nullptr;
  for (json& o : list) {
    if (o.is_object() && o.value("name", "") == name) return &o;
    if (o.is_object() && o.contains("children"))
      if (json* found = Find(o["children"], name)) return found;
  }
  return nullptr;
}

// Looks only at the object's own components; FindComponent is the one that also searches its
// descendants.
json* Component(json& obj, const std::string& type) {
  if (!obj.contains("components") || !obj["components"].is_array()) return nullptr;
  for (json& c : obj["components"])
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

json* FindComponent(json& list, const std::string& type) {
  if (!list.is_array()) return nullptr;
  for (json& o : list) {
    if (!o.is_object()) continue;
    if (json* c = Component(o, type)) return c;
    if (o.contains("children"))
      if (json* found = FindComponent(o["children"], type)) return found;
  }
  return nullptr;
}

bool ReadJson(const std::string& path, json& out, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // Exceptions are turned off here, so bad syntax gives a discarded value, which the next check
  // reports. An empty file takes the same path.
  out = json::parse(text.str(), nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    why = path + " is not a JSON object";
    return false;
  }
  return true;
}

// The track's layout at one difficulty: everything the sets and gaps are laid out from.
struct Layout {
  // In ascending order: the last entry is taken as the depth of the whole set.
  std::vector<float> slots;  // z of each slot in a set
  float spacing;             // the gap after a set
  float firstSet;
  float lastSet;             // no set starts past this
  float reach;               // how far past its slot a closet or gate may stand
  float zRange;              // how far a hazard may move from its authored z
  // stationEnd is where the skip zone ends. It is filled in later than the other fields, once the
  // base level's skip zone has been read.
  float stationZ, stationEnd;
};

constexpr float kSight = 10;        // the game manager's hazardSightDis: hazards are seen in time
constexpr float kSteerRoom = 5;     // from a hazard's furthest z to the next set
// Between two hazards of one gap: time enough to cross the track after the first.
constexpr float kHazardGapSeconds = 1.7f;
// Kept clear of hazards on both sides of the station's skip zone.
constexpr float kStationMargin = 10;
// Added to the patrol distance to give Layout::reach.
constexpr float kClosetHalfDepth = 0.53f;

}  // namespace

std::optional<float> LevelGenOptions::ParseDifficulty(const std::string& text) {
  if (text == "easy") return 0.15f;
  if (text == "normal") return 0.45f;
  if (text == "hard") return 0.75f;
  if (text == "expert") return 1.0f;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // The whole text must be consumed, so "0.5x" fails. Empty text needs its own test, because there
  // the end pointer equals the start and the value is 0. The negated range test also turns away
  // NaN.
  if (text.empty() || end != text.c_str() + text.size() || !(v >= 0 && v <= 1)) return std::nullopt;
  return v;
}

std::string LevelGenOptions::Problem() const {
  // Written as a negated range so that NaN, which fails every comparison, is reported as a problem
  // too.
  if (!(length >= kMinLength && length <= kMaxLength))
    return "the length must be from " + std::to_string(static_cast<int>(kMinLength)) + " to " +
           std::to_string(static_cast<int>(kMaxLength)) + " metres";
  if (!(difficulty >= 0 && difficulty <= 1)) return "the difficulty must be from 0 to 1";
  if (name.empty() || name.size() > 64) return "the name must have 1 to 64 characters";
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
      return "the name may hold only letters, digits, '_' and '-' (it names files)";
  return {};
}

bool LevelGenerator::ReadBase(const std::string& folder, Base& base, std::string& why) {
  // Stops at the first document that fails, so why names that one; the documents read before it
  // stay filled in base.
  return ReadJson(folder + "/level.json", base.level, why) && ReadJson(folder + "/parts/track.json", base.track, why) &&
         ReadJson(folder + "/parts/ironing.json", base.ironing, why) &&
         ReadJson(folder + "/parts/suitcases.json", base.suitcases, why);
}

std::vector<GeneratedFile> LevelGenerator::Generate(const Base& baseIn, const LevelGenOptions& o, std::string& why) {
  why = o.Problem();
  if (!why.empty()) return {};
  // All edits go to this copy, so the caller's base is unchanged even when a later step gives up
  // halfway.
  Base base = baseIn;
  // The difficulty enters the seed in thousandths, 0.45 as 450, so the same seed draws different
  // numbers at another difficulty. The unsigned arithmetic wraps, which is well defined.
  Stream rng(o.seed * 0x100000001B3ull + static_cast<std::uint64_t>(std::lround(o.difficulty * 1000)));
  const double d = o.difficulty;
  const std::string trackPart = "parts/" + o.name + "_track.json";
  const std::string ironingPart = "parts/" + o.name + "_ironing.json";

  auto missing = [&](const std::string& what) {
    why = "the base level has no " + what;
    return std::vector<GeneratedFile>{};
  };

  // --- Patrols and gate values: livelier and meaner as the difficulty rises.
  json& templates = base.track["templates"];
  // Shared by the closets, the gates and lay.reach below. If the patrols were widened without the
  // reach, the hazard gaps would be measured from the wrong edge.
  const float maxZMove = static_cast<float>(Round(1.5 + 1.5 * d));
  for (const char* name : {"Closet", "WhiteCloset"}) {
    json* t = Find(templates, name);
    json* c = t ? Component(*t, "Closet") : nullptr;
    if (!c) return missing(std::string("closet template ") + name);
    (*c)["moveSpeed"] = Round(1.3 + 1.5 * d);
    (*c)["maxZMove"] = maxZMove;
    (*c)["moveSpeedZ"] = Round(1.5 + 1.5 * d);
  }
  // The range of rates slides down as a whole: -0.2 to 1.2 at difficulty 0, -0.6 to 0.9 at
  // difficulty 1.
  json* gateT = Find(templates, "Gate");
  json* gate = gateT ? Component(*gateT, "Multiplier") : nullptr;
  if (!gate) return missing("gate template");
  (*gate)["minRate"] = Round(-0.2 - 0.4 * d);
  (*gate)["maxRate"] = Round(1.2 - 0.3 * d);
  (*gate)["moveSpeed"] = Round(1.3 + 1.2 * d);
  (*gate)["maxZMove"] = maxZMove;

  // --- The layout of sets and gaps.
  Layout lay;
  // Below 0.5 a set has two slots and is 9 deep; from 0.5 on it has three, closer together, and is
  // 14 deep.
  lay.slots = d < 0.5 ? std::vector<float>{0, 9} : std::vector<float>{0, 7, 14};
  lay.reach = kClosetHalfDepth + maxZMove;
  lay.zRange = static_cast<float>(Round(0.5 + 1.5 * d, 0.1));
  const bool pairs = d >= 0.55;
  // Rounded once and used twice: for the distance between paired hazards and, divided by 8, as the
  // factor on the runner's verSpeed. At difficulty 1 it is 10, a factor of 1.25.
  const float forward = static_cast<float>(Round(8 * (1 + 0.25 * d)));  // the runner's verSpeed below
  const float hazardGap = std::ceil(kHazardGapSeconds * forward + 2 * lay.zRange);
  const float needed = lay.reach + kSight + 2 * lay.zRange + kSteerRoom + (pairs ? hazardGap : 0);
  // The larger of the room the hazards need and a floor that shrinks with difficulty. At
  // difficulty 0 the need is 2.03 + 10 + 1 + 5 = 18.03, so the floor of 34 decides. At difficulty
  // 1 it is 3.53 + 10 + 4 + 5 + 21 = 43.53, which rounds up to 44.
  lay.spacing = static_cast<float>(std::ceil(std::max<double>(needed, 34 - 10 * d)));
  lay.firstSet = 24;
  lay.lastSet = o.length - 40;
  const float stretch = static_cast<float>(Round(1 + 0.5 * d));
  lay.stationZ = static_cast<float>(std::round(0.446 * o.length));

  json* spawner = Find(base.track["objects"], "ObstacleSpawner");
  json* sc = spawner ? Component(*spawner, "SpawnController") : nullptr;
  json* layoutObj = spawner ? Find((*spawner)["children"], "Layout") : nullptr;
  if (!sc || !layoutObj) return missing("obstacle spawner with a Layout");
  (*sc)["spacing"] = lay.spacing;
  (*sc)["initialOffset"] = {0, 0, lay.firstSet};
  (*sc)["maxSpawnDis"] = lay.lastSet;
  // Replaces whatever slots the base layout had, so their number and spacing come from lay.slots
  // alone.
  json slots = json::array();
  for (size_t i = 0; i < lay.slots.size(); ++i)
    slots.push_back({{"name", "Slot" + std::to_string(i)}, {"position", {0, 0, lay.slots[i]}}});
  (*layoutObj)["children"] = slots;
  // The side track's limit lies 40 beyond the platforms': 560 against 520 for a length of 520.
  for (const char* name : {"PlatformSpawner", "SideTrack"}) {
    json* s = Find(base.track["objects"], name);
    json* c = s ? Component(*s, "SpawnController") : nullptr;
    if (!c) return missing(std::string("spawner ") + name);
    (*c)["maxSpawnDis"] = o.length + (std::string(name) == "SideTrack" ? 40 : 0);
  }

  // --- The ironing station, somewhat before the middle, its board longer when harder.
  json* station = Find(base.ironing["objects"], "Ironing");
  json* area = station ? Component(*station, "InteractionArea") : nullptr;
  json* board = station ? Find((*station)["children"], "Board") : nullptr;
  if (!area || !board || !area->contains("playerEntryPt") || !area->contains("playerExitPt"))
    return missing("ironing station with a board and entry and exit points");
  // Read before it is overwritten, because the base skip zone is measured from the old station
  // position further down.
  const float baseStationZ = (*station)["position"][2].get<float>();
  (*station)["position"][2] = lay.stationZ;
  // The exit is stretched about the entry, which stays put: with entry -4, exit 4 and a stretch of
  // 1.5, the exit moves to -4 + 8 * 1.5 = 8.
  const float entryZ = (*area)["playerEntryPt"][2].get<float>();
  const float exitZ = (*area)["playerExitPt"][2].get<float>();
  (*area)["playerExitPt"][2] = Round(entryZ + (exitZ - entryZ) * stretch);
  (*board)["position"][2] = Round((*board)["position"][2].get<float>() * stretch);
  (*board)["scale"] = {1, 1, stretch};
  for (const char* name : {"Shirt", "Dress", "Skirt"}) {
    json* g = Find((*station)["children"], name);
    // A garment the base lacks is passed over without a draw, so removing one from the base also
    // shifts the random choices that follow.
    if (!g) continue;
    (*g)["position"][2] = Round((*g)["position"][2].get<float>() * stretch);
    if (rng.Chance(0.5)) (*g)["position"][0] = -(*g)["position"][0].get<float>();
  }

  // --- The level file: its own parts, the skip zone around the station, the runner's speed.
  json& level = base.level;
  // Rebuilt in the original order with the generated part names put in. An include of the
  // suitcases left here would bring them in a second time at their old places.
  json includes = json::array();
  for (const json& p : level["include"]) {
    const std::string part = p.get<std::string>();
    if (part == "parts/suitcases.json") continue;  // the suitcases stand in the track part
    includes.push_back(part == "parts/track.json" ? trackPart : part == "parts/ironing.json" ? ironingPart : part);
  }
  level["include"] = includes;
  json* gmObj = Find(level["objects"], "GameManager");
  json* gm = gmObj ? Component(*gmObj, "GameManager") : nullptr;
  json* runnerObj = Find(level["objects"], "Runner");
  json* runner = runnerObj ? Component(*runnerObj, "PlayerMovement") : nullptr;
  if (!gm || !runner || !gm->contains("skipStartZ") || !gm->contains("skipEndZ"))
    return missing("game manager with skip zones, or runner");
  // The skip zone is kept as distances from the station, and only the part after it is stretched,
  // as the exit is. Say the base has the station at 200 and a zone from 190 to 230: with the
  // station at 232 and a stretch of 1.5, the zone runs from 222 to 232 + 30 * 1.5 = 277.
  const float skipBefore = baseStationZ - (*gm)["skipStartZ"][0].get<float>();
  const float skipAfter = (*gm)["skipEndZ"][0].get<float>() - baseStationZ;
  const float skipStart = lay.stationZ - skipBefore;
  lay.stationEnd = static_cast<float>(Round(lay.stationZ + skipAfter * stretch));
  (*gm)["skipStartZ"] = {skipStart};
  (*gm)["skipEndZ"] = {lay.stationEnd};
  (*runner)["horSpeed"] = Round(runner->value("horSpeed", 6.0) * (1 + 0.15 * d));
  (*runner)["verSpeed"] = Round(runner->value("verSpeed", 8.0) * forward / 8);
  {
    // Optional, unlike the objects above: a level without a ScoreKeeper is still generated, just
    // without a levelId or scaled marks.
    if (json* keeper = FindComponent(level["objects"], "ScoreKeeper")) {
      (*keeper)["levelId"] = o.name;
      if (keeper->contains("starScores") && (*keeper)["starScores"].is_array()) {
        // The marks grow with the track: more sets, more to fill.
        const double scale = (o.length - 60) / 460.0;
        // Marks are rounded to steps of 50. At length 300 the scale is 240 / 460, about 0.52, so a
        // mark of 1000 becomes 500; at 520 the scale is exactly 1.
        for (json& mark : (*keeper)["starScores"]) mark = static_cast<int>(Round(mark.get<double>() * scale, 50));
      }
    }
  }
  // OwnLevel looks for this key. Without it, Write would refuse to replace the level on the next
  // run.
  level[kStampKey] = {{"seed", o.seed}, {"length", o.length}, {"difficulty", Round(d, 0.001)}};

  // --- Hazards in the gaps between sets: each gap gets one, harder levels often two, and
  // a share of them cover the centre so that a runner who never steers cannot win.
  json* hazardsObj = Find(base.track["objects"], "Hazards");
  if (!hazardsObj || !hazardsObj->contains("children") || (*hazardsObj)["children"].empty())
    return missing("Hazards with children");
  // Copies, not pointers, since the list they come from is replaced below. The first hazard whose
  // mesh name contains "spikeRow" becomes the row model, and the first with any other mesh the
  // single one.
  json spikeT, rowT;
  for (const json& h : (*hazardsObj)["children"]) {
    const json* mr = nullptr;
    for (const json& c : h["components"])
      if (c.value("type", "") == "MeshRenderer") mr = &c;
    if (!mr) continue;
    const std::string mesh = mr->value("mesh", "");
    if (mesh.find("spikeRow") != std::string::npos) {
      if (rowT.is_null()) rowT = h;
    } else if (spikeT.is_null()) {
      spikeT = h;
    }
  }
  if (spikeT.is_null() || rowT.is_null()) return missing("single spikes and a spike row among its hazards");

  // From the start of one set to the start of the next: 9 + 34 = 43 at difficulty 0.
  const float period = lay.slots.back() + lay.spacing;
  const double centreShare = 0.3 + 0.4 * d;
  json hazards = json::array();
  int centres = 0, made = 0;
  auto place = [&](bool centre, float z) {
    // A centre hazard is always a row and takes no draw here; a side hazard takes one to choose
    // between a row and a single spike.
    const bool row = centre || rng.Chance(0.3 + 0.4 * d);
    json h = row ? rowT : spikeT;
    h["name"] = "Spikes" + std::to_string(++made);
    double x = 0, minX = 0, maxX = 0;
    bool mirror = false;
    if (centre) {
      minX = -0.6, maxX = 0.6;
      ++centres;
    } else if (row) {
      minX = 1.4, maxX = 1.9, mirror = true;
      x = 1.6;
    } else {
      // The inner limit moves towards the centre as the difficulty rises, from 1.4 at 0 to 1.1 at
      // 1.
      minX = 1.1 + 0.3 * (1 - d), maxX = 2.6, mirror = true;
      x = 2.2;
    }
    // Rounded up: never nearer to the set before it than the sight rule allows.
    h["position"] = {x, h["position"][1], std::ceil(z * 2) / 2};
    json placer = {{"type", "HazardPlacer"}, {"minX", Round(minX)}, {"maxX", Round(maxX)}, {"mirror", mirror},
                   {"zRange", lay.zRange}};
    // The model's own HazardPlacer is left out so that the new one is the only one; its other
    // components are carried over.
    json comps = json::array();
    for (const json& c : h["components"])
      if (c.value("type", "") != "HazardPlacer") comps.push_back(c);
    comps.push_back(placer);
    h["components"] = comps;
    hazards.push_back(h);
  };
  int gapIndex = 0;
  // Each pass handles the gap after one set. At difficulty 0 the first set starts at 24, its
  // hazard may stand from 24 + 9 + 2.03 + 10 + 0.5 + 0.5 = 46.03 to 67 - 5 - 0.5 = 61.5, and the
  // next set starts at 67. gapIndex also counts the gaps skipped by continue.
  for (float setBase = lay.firstSet; setBase < lay.lastSet; setBase += period, ++gapIndex) {
    // The hazard's own half depth counts too: the rule measures to its near edge.
    const float earliest = setBase + lay.slots.back() + lay.reach + kSight + lay.zRange + 0.5f;
    const float latest = setBase + period - kSteerRoom - lay.zRange;
    // Later gaps lie further on still, so the first one too close to the finish ends the loop.
    if (latest > o.length - 30) break;
    // Nothing near the station, whose skip zone also removes the sets there.
    if (latest > lay.stationZ - kStationMargin - skipBefore && earliest < lay.stationEnd + kStationMargin) continue;
    // Every fifth gap has a centre hazard at least, so not steering always meets one.
    const bool forced = gapIndex % 5 == 1;
    // Easier levels leave most gaps open: each hazard passed close by is a risk for a
    // newcomer, and their number is what the difficulty mostly turns.
    if (!forced && !rng.Chance(0.2 + 0.8 * d)) continue;
    const bool centre = forced || rng.Chance(centreShare);
    // A pair needs a window at least hazardGap wide, and then a draw, with a chance of 0.6 at
    // difficulty 0.75. The first of a pair stands as early as allowed and the second is never a
    // centre hazard; otherwise a single hazard lands anywhere in the window.
    if (pairs && latest - earliest >= hazardGap && rng.Chance(0.3 + 1.2 * (d - 0.5))) {
      place(centre, earliest);
      place(false, earliest + hazardGap);
    } else {
      place(centre, static_cast<float>(rng.Range(earliest, latest)));
    }
  }
  // Counts centre hazards only, so side hazards alone do not make a level.
  if (centres == 0) {
    why = "the length leaves no gap for a hazard";
    return {};
  }
  (*hazardsObj)["children"] = hazards;

  // --- Suitcases where the base level has them, spread along the new length.
  json suitcases = base.suitcases;
  json* cases = Find(suitcases["objects"], "Suitcases");
  if (!cases || !cases->contains("children")) return missing("Suitcases in parts/suitcases.json");
  const double spots[] = {0.25, 0.523, 0.77, 0.985};
  int i = 0;
  for (json& s : (*cases)["children"]) {
    // Any case after the fourth shares the last spot. For a length of 520 the spots are 130, 272,
    // 400 and 512.
    const double at = i < 4 ? spots[i] : 0.985;
    s["position"][2] = Round(o.length * at, 1);
    ++i;
  }
  for (json& obj : suitcases["objects"]) base.track["objects"].push_back(obj);
  // Only objects were merged above, so assets or templates would be lost without a word. The track
  // changed so far is the local copy and is simply dropped.
  if (suitcases.contains("assets") || suitcases.contains("templates")) {
    why = "parts/suitcases.json may hold objects only";
    return {};
  }

  // The level file must stay first: Write takes files.front() as the one carrying the stamp, and
  // WriteEndless edits its text.
  return {{o.name + ".json", Format(level)}, {trackPart, Format(base.track)}, {ironingPart, Format(base.ironing)}};
}

namespace {
bool Scalar(const json& j) { return !j.is_object() && !j.is_array(); }

// Recursive, with one space of indent per level of depth: pad is for the entries, close for the
// closing bracket.
void WriteValue(const json& j, int depth, std::string& out) {
  const std::string pad(static_cast<size_t>(depth + 1), ' ');
  const std::string close(static_cast<size_t>(depth), ' ');
  auto scalar = [](const json& v) {
    // Invalid UTF-8 in a string is replaced here, where dump's default would throw.
    if (!v.is_number_float()) return v.dump(-1, ' ', false, json::error_handler_t::replace);
    // Four decimals are more than a level needs; a float's binary tail is noise to a reader.
    char text[64];
    // The fixed decimals always leave a point in a finite number, which stops the stripping of
    // zeros: "1.3000" becomes "1.3", and "44.0000" becomes "44." and then "44". A tiny negative
    // value comes out as "-0" and is written as "0".
    std::snprintf(text, sizeof text, "%.4f", v.get<double>());
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? std::string("0") : s;
  };
  if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
      return;
    }
    // An array with even one object or array inside goes to the multi-line form below.
    if (std::all_of(j.begin(), j.end(), Scalar)) {
      out += "[";
      for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + scalar(j[i]);
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += pad;
      WriteValue(j[i], depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += close + "]";
    return;
  }
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
      out += pad + json(it.key()).dump() + ": ";
      WriteValue(it.value(), depth + 1, out);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    out += close + "}";
    return;
  }
  out += scalar(j);
}
}  // namespace

std::string LevelGenerator::Format(const json& doc) {
  std::string out;
  WriteValue(doc, 0, out);
  return out + "\n";
}

namespace {
namespace fs = std::filesystem;

// A level file the generator wrote: JSON that carries its stamp.
bool OwnLevel(const fs::path& p) {
  if (!fs::is_regular_file(p)) return false;
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  // A failed parse gives a discarded value, which is not an object, so the key is looked up only
  // in a real object.
  return doc.is_object() && doc.contains(LevelGenerator::kStampKey);
}

bool Taken(const fs::path& p) {
  std::error_code ec;
  // Does not follow links, so a dangling symlink counts as taken. So does a path whose status
  // cannot be read, because its type is then not not_found.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Leaves errno describing the failure for the caller's message; removing the unfinished file is up
// to the caller.
bool WriteBeside(const fs::path& temp, const std::string& text) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (ok && done < text.size()) {
    // write may accept only part of the text, so the loop goes on from done; a call interrupted by
    // a signal is simply repeated.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // Flushed to disk before Write renames it, so that the final name is not given to data still
  // only in memory.
  ok = ok && ::fsync(fd) == 0;
  // close can overwrite errno, which would put the wrong reason in the error message.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}
}  // namespace

std::vector<std::string> LevelGenerator::Write(const std::string& folder, const std::vector<GeneratedFile>& files,
                                               std::string& why, bool* refused) {
  if (refused) *refused = false;
  if (files.empty()) return {};
  auto refuse = [&](const fs::path& p, const char* what) {
    why = fs::absolute(p).string() + " exists and " + what + "; pick another name";
    if (refused) *refused = true;
    return std::vector<std::string>{};
  };
  // Every target is checked before anything is written, so a refusal leaves the folder as it was.
  const fs::path levelPath = fs::path(folder) / files.front().path;
  const bool own = OwnLevel(levelPath);
  if (Taken(levelPath) && !own) return refuse(levelPath, "was not written by the level generator");
  for (size_t i = 1; i < files.size(); ++i) {
    const fs::path part = fs::path(folder) / files[i].path;
    // A part carries no stamp of its own. It may be replaced only when the level file beside it
    // has one and the part is a regular file.
    if (Taken(part) && (!own || !fs::is_regular_file(part)))
      return refuse(part, "is not a part of a level the level generator wrote");
  }
  std::vector<fs::path> temps;
  // Takes the reason from errno before the unlink calls can change it. Files already renamed stay
  // in place, as their temporary names no longer exist.
  auto fail = [&](const fs::path& p) {
    why = "cannot write " + fs::absolute(p).string() + ": " + std::strerror(errno);
    for (const fs::path& t : temps) ::unlink(t.c_str());
    return std::vector<std::string>{};
  };
  for (const GeneratedFile& f : files) {
    // In the target's own directory, so the rename stays within one file system; the process id
    // keeps two running processes from sharing a name. Directories are not created here, so
    // "parts" must already exist in the folder.
    fs::path temp = fs::path(folder) / f.path;
    temp += ".tmp." + std::to_string(::getpid());
    // Recorded before the write, so that fail also removes a file that was only partly written.
    temps.push_back(temp);
    if (!WriteBeside(temp, f.text)) return fail(temp);
  }
  std::vector<std::string> written;
  for (size_t k = 1; k <= files.size(); ++k) {
    // With three files the order is 1, 2, 0; with a single file it is just 0.
    const size_t i = k % files.size();  // the parts, then the level file
    const fs::path target = fs::path(folder) / files[i].path;
    if (::rename(temps[i].c_str(), target.c_str()) != 0) return fail(target);
    written.push_back(fs::absolute(target).string());
  }
  return written;
}

std::string LevelGenerator::WriteEndless(const std::string& folder, int number, float difficulty, float length,
                                         std::string* why) {
  std::string problem;
  Base base;
  if (!ReadBase(folder, base, problem)) {
    if (why) *why = problem;
    return {};
  }
  LevelGenOptions options;
  options.seed = static_cast<std::uint64_t>(number);
  options.difficulty = difficulty;
  options.length = length;
  // The name sets the file names as well as the levelId, so it stays fixed here and only the id is
  // changed, in the finished text.
  options.name = "endless";
  auto files = Generate(base, options, problem);
  // Each endless level keeps its own best, under its number.
  if (!files.empty()) {
    // Must match Format's output exactly, including the single space after the colon. If the level
    // has no ScoreKeeper the text is not found and stays as it is.
    const std::string from = "\"levelId\": \"endless\"";
    if (auto at = files.front().text.find(from); at != std::string::npos)
      files.front().text.replace(at, from.size(), "\"levelId\": \"endless_" + std::to_string(number) + "\"");
  }
  // Generate and Write both report through problem, and Write runs only when there are files.
  if (files.empty() || Write(folder, files, problem).empty()) {
    if (why) *why = problem;
    return {};
  }
  return (fs::path(folder) / files.front().path).string();
}
