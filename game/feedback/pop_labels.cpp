/*
 * Shows short texts that rise, swell and fade, drawn from a fixed ring of labels. OnCreate records
 * the size and opacity of each label; Show then takes the next one in the ring, stops the pop
 * still running on it, writes the text and starts Pop, which animates it frame by frame and hides
 * it at the end. OnCreate has to run before the first Show, because running_ and rest_ get their
 * length there.
 */
#include "game/feedback/pop_labels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/game_time.h"
#include "platform/scene/level_check.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/text.h"


namespace {
// The swell: the label grows past its size, then settles, in the first part of its rise.
constexpr float kSwellShare = 0.25f;
constexpr float kSwell = 1.35f;
// It fades over the last part.
constexpr float kFadeShare = 0.4f;
// Room for a label's text, so that writing "+1" or a gate's "+12" never allocates.
constexpr size_t kTextRoom = 15;
}  // namespace

void PopLabels::Reflect(Reflector& r) {
  r("labels", labels);
  r("rise", rise, FieldBounds{-100, 100});
  r("duration", duration, FieldBounds{0.05, 10});
}

void PopLabels::CheckLevel(LevelCheck& check) const {
  if (labels.empty()) check.Problem("labels", "at least one Text label", "none");
  for (size_t i = 0; i < labels.size(); ++i)
    if (!labels[i]) check.Problem(("labels/" + std::to_string(i)).c_str(), "a Text", "nothing");
}

void PopLabels::OnCreate() {
  ClaimInstance();
  running_.assign(labels.size(), TaskHandle{});
  rest_.assign(labels.size(), Rest{});
  for (size_t i = 0; i < labels.size(); ++i) {
    Text* label = labels[i];
    if (!label) continue;
    label->text.reserve(kTextRoom);
    rest_[i] = {label->Node().LocalScale(), label->color.a};
  }
}

void PopLabels::Show(const World& world, std::string_view text, Vec3 position) {
  PopLabels* self = instance(world);
  if (!self || self->labels.empty()) return;
  const size_t i = self->next_;
  self->next_ = (self->next_ + 1) % self->labels.size();
  Text* label = self->labels[i];
  // An empty entry still uses up its turn, so that pop is dropped and the next one moves on.
  if (!label) return;
  // Comes before the new pop starts, or two tasks would move the same label.
  self->StopTask(self->running_[i]);
  label->text.assign(text.substr(0, kTextRoom));
  self->running_[i] = self->StartTask(self->Pop(i, position));
}

FrameTask PopLabels::Pop(size_t index, Vec3 from) {
  Text* label = labels[index];
  SceneObject& object = label->Object();
  SceneNode& node = object.Node();
  const Vec3 scale = rest_[index].scale;
  Rgba color = label->color;
  const float alpha = rest_[index].alpha;
  object.SetActive(true);
  float t = 0;
  while (t < 1) {
    // At t 0.125 the sine is 1 and the label stands at 1.35 times its size; from 0.25 on it is
    // back at 1.
    const float swell = t < kSwellShare ? std::sin(t / kSwellShare * std::numbers::pi_v<float>) * (kSwell - 1) : 0;
    // Fast at first, then slowing: half the time already covers 1 - 0.25 = 0.75 of the rise.
    node.SetPosition(from + Vec3(0, rise * (1 - (1 - t) * (1 - t)), 0));
    node.SetLocalScale(scale * (1 + swell));
    color.a = alpha * std::clamp((1 - t) / kFadeShare, 0.0f, 1.0f);
    label->color = color;
    co_await NextFrame{};
    t += TimeOf(GetWorld()).deltaTime / duration;
  }
  node.SetLocalScale(scale);
  color.a = alpha;
  label->color = color;
  object.SetActive(false);
}
