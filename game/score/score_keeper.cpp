/*
 * Gathers what the run did and derives the result panels' figures from it. Counted and Ended fill
 * the state during the run, while Points, Stars and Progress are worked out afresh at each call.
 * RecordBest compares the points of that moment with the engine's kept values, so it belongs after
 * the last event that should count.
 */
#include "game/score/score_keeper.h"

#include <algorithm>

#include "game/hud/progress_bar.h"
#include "platform/core/math.h"
#include "platform/scene/engine.h"
#include "platform/scene/world_clock.h"


namespace {
// Garments under one ironing station; a longer board only grows the list once.
constexpr size_t kIronedRoom = 16;
// The longest cause a panel shows; a longer one is cut there.
constexpr size_t kCauseRoom = 64;
}  // namespace

void ScoreKeeper::Reflect(Reflector& r) {
  r("levelId", levelId);
  r("starScores", starScores, FieldBounds{0, 100000});
  r("progress", progress);
}

void ScoreKeeper::CheckLevel(LevelCheck& check) const {
  if (levelId.empty()) check.Problem("levelId", "a name for the level's best score", "an empty string");
  if (starScores.size() != 2) {
    check.Problem("starScores", "two numbers: the points for a second and a third star",
                  std::to_string(starScores.size()) + " numbers");
  } else if (starScores[0] > starScores[1]) {
    check.Problem("starScores/1", "at least the points for a second star (" + std::to_string(starScores[0]) + ")",
                  std::to_string(starScores[1]));
  }
}

void ScoreKeeper::OnCreate() {
  LevelInstance<ScoreKeeper>::ClaimInstance();
  RunReport::ClaimInstanceIn(GetWorld());
  ironed_.reserve(kIronedRoom);
  cause_.reserve(kCauseRoom);
}

void ScoreKeeper::Counted(ScoreEvent event, const void* what) {
  RunTally& t = tally_;
  switch (event) {
    case ScoreEvent::ClosetFilled: ++t.closetsFilled; break;
    case ScoreEvent::GatePassed: ++t.gatesPassed; break;
    case ScoreEvent::OutfitHung: ++t.outfitsHung; break;
    case ScoreEvent::GarmentIroned:
      // The address serves only as an identity and is never dereferenced. A second report of the
      // same garment returns before the tally changes.
      if (std::find(ironed_.begin(), ironed_.end(), what) != ironed_.end()) return;
      ironed_.push_back(what);
      ++t.garmentsIroned;
      break;
  }
}

void ScoreKeeper::Ended(std::string_view cause) {
  // The first cause stands. An empty one leaves cause_ empty, so the next report can still set it.
  if (!cause_.empty()) return;
  cause_.assign(cause.substr(0, kCauseRoom));
}

int ScoreKeeper::Stars(bool success) const {
  // Without exactly two scores both marks are 0, and a successful run then gets three stars.
  const int two = starScores.size() == 2 ? starScores[0] : 0;
  const int three = starScores.size() == 2 ? starScores[1] : 0;
  return RunScore::Stars(Points(), success, two, three);
}

float ScoreKeeper::Progress() const { return progress ? math::Clamp01(progress->Shown()) : 0.0f; }

// A levelId of "a" gives "best/a/points"; levels with the same id share one best.
std::string ScoreKeeper::Key(const char* what) const { return "best/" + levelId + "/" + what; }

bool ScoreKeeper::RecordBest(bool success) {
  if (recorded_) return newBest_;
  // Set before the success test, so a failed first call closes the record too and a later
  // successful one stores nothing.
  recorded_ = true;
  if (!success) return false;
  KeptValues& kept = EngineOf(GetWorld()).kept;
  const int points = Points();
  // The default of -1 lets a first finish with 0 points count as a new best; a tie does not.
  newBest_ = points > kept.Get(Key("points"), -1);
  if (newBest_) kept.Set(Key("points"), points);
  kept.Set(Key("stars"), std::max(kept.Get(Key("stars"), 0), Stars(true)));
  return newBest_;
}

int ScoreKeeper::BestPoints() const { return std::max(0, EngineOf(GetWorld()).kept.Get(Key("points"), 0)); }

int ScoreKeeper::BestStars() const { return EngineOf(GetWorld()).kept.Get(Key("stars"), 0); }
