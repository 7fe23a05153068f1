/*
 * Takes the run's figures from the ScoreKeeper once, in OnStart, and plays them out frame by frame
 * in OnUpdate. The target score, star count and star marks are fixed at the start, so later events
 * do not move the count. Each update first moves the shown score, then LightStars compares that
 * score with the marks. When the count is over and no star is still popping, the best label is
 * settled and done_ ends the work.
 */
#include "game/score/result_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/score/score_keeper.h"
#include "platform/core/game_time.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace {
// Matches the length of starMarks_ and starAge_; raising it without growing both arrays would
// index past their ends.
constexpr size_t kMaxStars = 3;
// A star's pop: up and back in this many seconds.
constexpr float kPopSeconds = 0.3f;
// Room for the longest number, so that rewriting a label never grows its storage.
constexpr size_t kNumberRoom = 12;
}  // namespace

void ResultPanel::Reflect(Reflector& r) {
  r("success", success);
  r("scoreLabel", scoreLabel);
  r("scorePrefix", scorePrefix);
  r("countSeconds", countSeconds, FieldBounds{0, 60});
  r("stars", stars);
  r("starOn", starOn);
  r("starOff", starOff);
  r("starPop", starPop, FieldBounds{1, 10});
  r("bestLabel", bestLabel);
  r("bestPrefix", bestPrefix);
  r("newBestText", newBestText);
  r("causeLabel", causeLabel);
  r("unknownCause", unknownCause);
  r("progressFill", progressFill);
  r("progressLabel", progressLabel);
  r("progressSuffix", progressSuffix);
}

void ResultPanel::CheckLevel(LevelCheck& check) const {
  if (stars.size() > kMaxStars)
    check.Problem("stars", "at most 3 star images", std::to_string(stars.size()));
  for (size_t i = 0; i < stars.size(); ++i)
    if (!stars[i]) check.Problem(("stars/" + std::to_string(i)).c_str(), "a star Image", "nothing");
}

void ResultPanel::OnStart() {
  ScoreKeeper* k = ScoreKeeper::instance(*this);
  target_ = k ? k->Points() : 0;
  starsEarned_ = k ? k->Stars(success) : 0;
  // Star 0 keeps mark 0, so once earned it lights on the first update. With scores 500 and 900 the
  // others light as the count reaches 500 and 900.
  if (k && k->starScores.size() == 2) {
    starMarks_[1] = k->starScores[0];
    starMarks_[2] = k->starScores[1];
  }
  // The best is kept the moment the panel comes up, whatever the player does next.
  if (k) newBest_ = k->RecordBest(success);
  for (Image* star : stars)
    if (star) star->color = starOff;
  if (scoreLabel) scoreLabel->text.reserve(scorePrefix.size() + kNumberRoom);
  if (bestLabel) bestLabel->Object().SetActive(false);
  if (causeLabel) causeLabel->text = k && !k->Cause().empty() ? k->Cause() : unknownCause;
  const float way = k ? k->Progress() : 0.0f;
  if (progressFill) progressFill->fillAmount = way;
  if (progressLabel) {
    char number[kNumberRoom];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(std::floor(way * 100)));
    progressLabel->text = number + progressSuffix;
  }
  // shown_ starts at -1, so 0 differs from it and the label is written before the first update.
  ShowPoints(0);
}

void ResultPanel::ShowPoints(int points) {
  if (points == shown_) return;
  shown_ = points;
  if (!scoreLabel) return;
  char number[kNumberRoom];
  std::snprintf(number, sizeof number, "%d", points);
  scoreLabel->text.assign(scorePrefix);
  scoreLabel->text.append(number);
}

void ResultPanel::LightStars(float dt) {
  const size_t n = std::min(stars.size(), kMaxStars);
  for (size_t i = 0; i < n; ++i) {
    Image* star = stars[i];
    if (!star) continue;
    // An age below 0 is unlit, up to kPopSeconds popping, beyond that finished. The frame that
    // crosses kPopSeconds still draws, with t held at 1, and so brings the scale back to 1 before
    // later frames skip the star.
    if (starAge_[i] < 0) {
      if (static_cast<int>(i) >= starsEarned_ || shown_ < starMarks_[i]) continue;
      starAge_[i] = 0;
      star->color = starOn;
    } else if (starAge_[i] <= kPopSeconds) {
      starAge_[i] += dt;
    } else {
      continue;
    }
    // Up and back along half a sine, ending at scale 1.
    const float t = std::min(starAge_[i] / kPopSeconds, 1.0f);
    const float s = 1 + (starPop - 1) * std::sin(t * math::kPi);
    star->Node().SetLocalScale(Vec3(s, s, 1));
  }
}

void ResultPanel::OnUpdate() {
  if (done_) return;
  const float dt = TimeOf(GetWorld()).deltaTime;
  elapsed_ += dt;
  const float t = countSeconds > 0 ? std::min(elapsed_ / countSeconds, 1.0f) : 1.0f;
  // Eased out, so that the last figures tick by slowly.
  const float eased = 1 - (1 - t) * (1 - t);
  // With a target of 1000, t = 0.5 gives eased = 0.75 and shows 750. At t = 1 the target is used
  // directly, so float rounding cannot leave a large score slightly off.
  ShowPoints(t >= 1 ? target_ : static_cast<int>(static_cast<float>(target_) * eased));
  LightStars(dt);
  if (t < 1) return;
  bool popping = false;
  // A star that never lit keeps age -1 and does not hold back the best label.
  for (size_t i = 0; i < std::min(stars.size(), kMaxStars); ++i)
    popping = popping || (starAge_[i] >= 0 && starAge_[i] <= kPopSeconds);
  if (popping) return;
  if (bestLabel) {
    const ScoreKeeper* k = ScoreKeeper::instance(*this);
    if (newBest_) {
      bestLabel->text = newBestText;
    } else if (k && success) {
      char number[kNumberRoom];
      std::snprintf(number, sizeof number, "%d", k->BestPoints());
      bestLabel->text = bestPrefix + number;
    }
    bestLabel->Object().SetActive(success);
  }
  done_ = true;
}
