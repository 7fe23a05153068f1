/*
 * Checks how the run's screen follows the state of the run, by loading a level from JSON text,
 * stepping it frame by frame and reading the scene nodes back. The tests change that state through
 * input, through the runner's fields and calls, or by letting the runner reach the finish, and
 * then tick before they look, because the screen catches up during a frame. Frames last a
 * thirtieth of a second, so tick counts stand for times: 75 ticks are 2.5 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/hud/progress_bar.h"
#include "game/closets/closet.h"
#include "game/hud/situation_hint.h"
#include "game/hud/start_hint.h"
#include "game/player/troop_counter.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/game/player/run_fixture.h"

namespace {

using run_fixture::Level;
using run_fixture::RunFixture;

// The run's screen: the start hint, the progress bar and the troop badge on a canvas, and a
// finish that stands still at z 50 (the runner covers 10 a second).
const char kHud[] = R"(,
  {"name": "Finish", "position": [0, 0, 51], "components": [
    {"type": "EndArea", "playerOffset": 1, "fillCam": "/Level/NormalCam", "endCam": "/Level/NormalCam"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hint", "components": [{"type": "StartHint", "hand": "./Hand", "handTravel": 100, "handPeriod": 1}],
     "children": [{"name": "Hand", "components": [{"type": "RectTransform", "anchoredPosition": [0, -50]}]}]},
    {"name": "Bar", "components": [{"type": "ProgressBar", "fill": "./Fill"}], "children": [
      {"name": "Fill", "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0}]}]},
    {"name": "Troop", "components": [{"type": "TroopCounter", "label": "./Label", "prefix": "TROOP "}], "children": [
      {"name": "Label", "components": [{"type": "Text", "text": "?"}]}]}]})";

// Loads the whole screen for the first four tests. Hand, Fill and TroopText find their node again
// by path at each call, so they read the level loaded last and need Build to have run.
struct Hud : RunFixture {
  SceneObject* hint = nullptr;
  SceneObject* bar = nullptr;
  SceneObject* troop = nullptr;
  void Build() {
    Load(Level("", kHud));
    hint = world->Find("/Level/Hud/Hint");
    bar = world->Find("/Level/Hud/Bar");
    troop = world->Find("/Level/Hud/Troop");
    ASSERT_TRUE(hint && bar && troop);
  }
  Vec2 Hand() const { return world->Find("/Level/Hud/Hint/Hand")->GetComponent<RectTransform>()->anchoredPosition; }
  float Fill() const { return world->Find("/Level/Hud/Bar/Fill")->GetComponent<Image>()->fillAmount; }
  const std::string& TroopText() const { return world->Find("/Level/Hud/Troop/Label")->GetComponent<Text>()->text; }
};

TEST_F(Hud, TheStartHintSwingsUntilThePlayerHasSteeredThenStaysHidden) {
  // The frame number lets a press change over time: the drag moves 8 pixels a frame, from x 100 at
  // frame 0 to 252 at frame 19, while the still finger stays at x 100.
  struct Case {
    const char* press;
    void (*apply)(InputState&, int frame);
    bool steers;
  };
  const Case cases[] = {
      {"a finger held still", [](InputState& s, int) { s.pointerDown = true; s.pointer = {100, 100}; }, false},
      {"a drag", [](InputState& s, int f) { s.pointerDown = true; s.pointer = {100.0f + 8.0f * f, 100}; }, true},
      {"a steering key", [](InputState& s, int) { s.keys[static_cast<size_t>(Key::Left)] = true; }, true},
  };
  for (const Case& c : cases) {
    // A hint that has gone stays hidden for the rest of its level, so each case needs a freshly
    // loaded one.
    Build();
    input = InputState{};
    float reach = 0;
    // Thirty frames cover one second, the authored handPeriod, so the hand passes its farthest
    // point. The largest distance is sampled once a frame and can fall just short of handTravel,
    // hence the tolerance of 5. The height must keep its authored -50.
    for (int i = 0; i < 30; ++i) {
      Tick();
      reach = std::max(reach, std::fabs(Hand().x));
      EXPECT_EQ(Hand().y, -50);
    }
    EXPECT_TRUE(hint->ActiveSelf()) << c.press;
    EXPECT_NEAR(reach, 100, 5) << "the hand swings its whole travel";
    for (int f = 0; f < 20; ++f) {
      c.apply(input, f);
      Tick();
    }
    EXPECT_EQ(hint->ActiveSelf(), !c.steers) << c.press;
    // Letting go must change nothing: a hint hidden by steering does not come back, and one that a
    // still finger left up stays up.
    input = InputState{};
    Ticks(5);
    EXPECT_EQ(hint->ActiveSelf(), !c.steers) << c.press;
  }
}

TEST_F(Hud, TheProgressBarFillsWithTheDistanceToTheFinishAndHidesWhenTheRunEnds) {
  Build();
  Ticks(75);  // 2.5 s of 5 to the finish
  // The finish at z 51 less playerOffset 1 gives the divisor 50. The tight check compares the bar
  // with where the runner really is; the next one, at about 25 / 50 = 0.5, confirms that the
  // runner moved as expected.
  EXPECT_NEAR(Fill(), runner->Node().Position().z / 50, 0.002f);
  EXPECT_NEAR(Fill(), 0.5f, 0.03f);
  EXPECT_TRUE(bar->ActiveSelf());
  // About 2.5 s of running remain, and the limit of 120 frames (4 s) ends the loop even if the run
  // never finishes.
  for (int i = 0; i < 120 && gm->gameState == GameState::Playing; ++i) Tick();
  ASSERT_NE(gm->gameState, GameState::Playing);
  // The state changed during the last tick, so the bar and the badge get one more frame to see it
  // and hide.
  Tick();
  EXPECT_FALSE(bar->ActiveSelf());
  EXPECT_FALSE(troop->ActiveSelf());
  // The fill can still be read on the hidden bar and shows that it was practically full before it
  // went.
  EXPECT_GT(Fill(), 0.98f);
}

TEST_F(Hud, TheTroopBadgeCountsTheTroopInPlace) {
  Build();
  Tick();
  EXPECT_EQ(TroopText(), "TROOP 0");
  // Kept to compare at the end: a text that moved to new storage while growing would have another
  // address.
  const char* storage = TroopText().data();
  runner->AddModel(nullptr);
  runner->AddModel(nullptr);
  Tick();
  EXPECT_EQ(TroopText(), "TROOP 2");
  // One member a frame has the badge rewritten at each count, including the step from 9 to 10 that
  // makes the text a character longer.
  for (int i = 3; i <= 12; ++i) {
    runner->AddModel(nullptr);
    Tick();
  }
  EXPECT_EQ(TroopText(), "TROOP 12");
  EXPECT_EQ(TroopText().data(), storage) << "rewritten in the storage reserved at the start";
  runner->Die();
  Tick();
  EXPECT_FALSE(troop->ActiveSelf());
}

TEST_F(Hud, TheTroopBadgePulsesWhenTheTroopGrowsAndComesBackToItsSize) {
  Build();
  Ticks(3);
  EXPECT_EQ(troop->Node().LocalScale().x, 1) << "no pulse for the troop the run starts with";
  runner->AddModel(nullptr);
  // The peak is collected over 15 frames, half a second, in which the badge must both swell past
  // 1.2 and be back at exactly its own size.
  float peak = 1;
  for (int i = 0; i < 15; ++i) {
    Tick();
    peak = std::max(peak, troop->Node().LocalScale().x);
  }
  EXPECT_GT(peak, 1.2f);
  EXPECT_FLOAT_EQ(troop->Node().LocalScale().x, 1);
}

// The camera's framing point: on the runner while no member runs beside the track, then drawn
// toward the troop's line, at most maxShift from the runner.
TEST_F(Hud, TheShotIsDrawnTowardTheTroopWhileAMemberRunsBesideTheTrack) {
  Load(Level("", R"(, {"name": "Framing", "components": [{"type": "TroopFraming", "pull": 0.5,
      "easeSeconds": 0.3, "maxShift": 1.5}]})"));
  SceneObject* framing = world->Find("/Level/Framing");
  ASSERT_TRUE(framing);
  Ticks(10);
  EXPECT_NEAR(framing->Node().Position().x, runner->Node().Position().x, 1e-4f);
  EXPECT_NEAR(framing->Node().Position().z, runner->Node().Position().z, 1e-4f);
  runner->AddModel(nullptr);  // a member no longer on the platform (a suitcase took it in)
  // One second is more than three times easeSeconds, so any pull would show by now.
  Ticks(30);
  EXPECT_NEAR(framing->Node().Position().x, runner->Node().Position().x, 1e-4f);
  // A closet in the troop; the troop's line is at -walkDisX = -2.
  SceneObject* member = world->CreateObject("Member");
  Closet* closet = world->AddComponent<Closet>(*member);
  world->Activate(*member);
  // Put straight into the runner's list, unlike the null models above, so the framing has a member
  // to find beside the track.
  runner->followPlayers.push_back(closet);
  Ticks(30);
  // Half of the way to the line, by pull 0.5: -2 * 0.5 = -1.
  EXPECT_NEAR(framing->Node().Position().x - runner->Node().Position().x, -1.0f, 0.02f);
  // The line is now at -10 and half of that would be -5, well past maxShift, so the shift stops at
  // -1.5.
  runner->walkDisX = 10;
  Ticks(30);
  EXPECT_NEAR(framing->Node().Position().x - runner->Node().Position().x, -1.5f, 0.02f) << "held at maxShift";
  // The member stays in followPlayers; being inactive is enough for it to stop drawing the shot.
  member->SetActive(false);
  Ticks(30);
  EXPECT_NEAR(framing->Node().Position().x, runner->Node().Position().x, 0.02f) << "back once none is left there";
}

// The ironing hint: up while the iron carries the runner, once a level. (The first closet's
// hint is seen on the shipped level, in default_level_test.)
const char kIronHint[] = R"(,
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "IronHint", "components": [{"type": "SituationHint", "hint": "./Line", "moment": "Ironing"}],
     "children": [{"name": "Line", "active": false}]}]})";

TEST_F(Hud, TheIroningHintShowsWhileTheIronCarriesTheRunnerOnceALevel) {
  Load(Level("", kIronHint));
  SceneObject* line = world->Find("/Level/Hud/IronHint/Line");
  ASSERT_TRUE(line);
  Ticks(10);
  EXPECT_FALSE(line->ActiveSelf());
  // The flag is set by hand, which tests the hint without an ironing station.
  runner->ironControlled = true;
  Tick();
  EXPECT_TRUE(line->ActiveSelf());
  runner->ironControlled = false;
  Tick();
  EXPECT_FALSE(line->ActiveSelf());
  // The flag rises a second time within the same loaded level, and the hint must ignore it.
  runner->ironControlled = true;
  Tick();
  EXPECT_FALSE(line->ActiveSelf()) << "once a level";
  runner->ironControlled = false;
}

}  // namespace
