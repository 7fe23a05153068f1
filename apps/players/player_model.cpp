#include "player_model.h"

namespace {

// Reaction times: a simple visual reaction is about 0.25 s; choosing a side on a small screen
// in a game not yet known takes a newcomer about three times that, a practised player about
// 0.35-0.4 s. Aim: a thumb on glass lands within a few millimetres, a few tenths of a metre on
// the track, and a newcomer also misjudges where the runner will stop. Sight: the fog starts
// at 45 m and a spike is some 30 pixels tall at 40 m on a phone; a newcomer watches the runner
// and notices things later than a player who reads the track ahead. Drag speed: a relaxed
// thumb moves one screen width in a second or so, a practised one two or more; the runner
// reaches full sideways speed at well under one screen width a second, so the limit shows when
// a long steer runs the finger into the screen's edge and it must grip again. Room beside a
// hazard, on top of the runner's half width: a newcomer leaves about a body width, a practised
// player less.
constexpr PlayerModel kModels[] = {
    // name       steering           sight react spread aim   drag  chase margin
    {"newcomer", Steering::Avoid, 28, 0.75f, 0.20f, 0.45f, 0.9f, 0.15f, 0.50f},
    {"casual", Steering::Chase, 34, 0.55f, 0.12f, 0.30f, 1.3f, 1.00f, 0.40f},
    {"skilled", Steering::Plan, 42, 0.38f, 0.07f, 0.15f, 2.0f, 1.00f, 0.30f},
    {"idle", Steering::None, 0, 0, 0, 0, 0, 0, 0},
    {"still", Steering::Still, 34, 0.55f, 0.12f, 0, 1.3f, 0, 0},
    {"blind", Steering::Blind, 34, 0.55f, 0.12f, 0.30f, 1.3f, 0, 0},
};

}  // namespace

std::span<const PlayerModel> Models() { return kModels; }

const PlayerModel* FindModel(std::string_view name) {
  for (const PlayerModel& m : kModels)
    if (name == m.name) return &m;
  return nullptr;
}
