// The default level's cloth colours stay apart from each other and from the track they fly
// over and land on, by CIE76 colour difference in L*a*b* (about 2 is just noticeable; 30 is
// plainly another colour).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

struct Lab {
  double l, a, b;
};

Lab ToLab(const json& rgb) {
  auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const double r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
  // sRGB to XYZ under D65, relative to the white point.
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const json& p, const json& q) {
  const Lab a = ToLab(p), b = ToLab(q);
  return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

json Read(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

const json* FindComponent(const json& objects, const std::string& type) {
  for (const json& o : objects) {
    if (o.contains("components"))
      for (const json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    if (!o.contains("children")) continue;
    if (const json* found = FindComponent(o["children"], type)) return found;
  }
  return nullptr;
}

TEST(Palette, ClothColoursStandApartFromEachOtherAndFromTheTrack) {
  const std::string dir = std::string(SOURCE_DIR) + "/levels/default/";
  const json level = Read(dir + "level.json");
  json assets = level["assets"];
  for (const json& part : level["include"]) {
    const json p = Read(dir + part.get<std::string>());
    if (!p.contains("assets")) continue;
    for (const auto& [kind, list] : p["assets"].items()) assets[kind].update(list);
  }
  const json* gm = FindComponent(level["objects"], "GameManager");
  ASSERT_NE(gm, nullptr);
  std::map<std::string, json> cloth;
  for (const json& ref : (*gm)["clothCols"]) {
    const std::string name = ref.get<std::string>().substr(std::string("asset:colors/").size());
    cloth[name] = assets["colors"][name];
  }
  ASSERT_GE(cloth.size(), 6u);
  // What the track shows: its pieces, the side platform, the ground's two checker colours.
  const std::map<std::string, json> track = {
      {"platform", assets["materials"]["platform"]["color"]},
      {"side platform", assets["materials"]["sidePlatform"]["color"]},
      {"ground", assets["textures"]["track"]["color"]},
      {"ground checker", assets["textures"]["track"]["color2"]},
  };
  constexpr double kApart = 30;
  for (const auto& [name, colour] : cloth) {
    for (const auto& [surface, shade] : track) {
      ASSERT_TRUE(shade.is_array()) << surface << " has no colour";
      EXPECT_GE(DeltaE(colour, shade), kApart) << name << " on the " << surface;
    }
    for (const auto& [other, second] : cloth) {
      if (name >= other) continue;  // each pair once
      EXPECT_GE(DeltaE(colour, second), kApart) << name << " beside " << other;
    }
  }
}

}  // namespace
