/*
 * Turns game events into sounds: OnCreate builds a table from event to cue, and the static calls
 * find the world's board and go through that table to the audio device. Until OnCreate has run,
 * the table and device_ are empty and a play does nothing. A loop's voice is remembered in loops_
 * so that StopCue and the destructor can end it; one-shots are started and forgotten.
 */
#include "game/sound/sound_board.h"

#include <cmath>
#include <limits>

#include "platform/core/game_time.h"
#include "platform/render/sprite.h"
#include "platform/scene/engine.h"
#include "platform/scene/level_check.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/image.h"


SoundBoard::~SoundBoard() {
  // The level's loops end with it (its sounds are freed next).
  if (device_)
    for (VoiceId v : loops_) device_->Stop(v);
}

void SoundBoard::Reflect(Reflector& r) {
  r("cues", cues);
  r("speakerIcon", speakerIcon);
  r("soundOnSprite", soundOnSprite);
  r("soundOffSprite", soundOffSprite);
}

void SoundBoard::CheckLevel(LevelCheck& check) const {
  std::array<bool, static_cast<size_t>(SoundEvent::Count)> seen{};
  for (size_t i = 0; i < cues.size(); ++i) {
    const SoundCue& c = cues[i];
    const std::string field = "cues/" + std::to_string(i);
    if (!c.sound) check.Problem((field + "/sound").c_str(), "a sound asset", "nothing");
    const auto e = static_cast<size_t>(c.event);
    if (e < seen.size() && seen[e])
      check.Problem((field + "/event").c_str(), "one cue per event", EnumNames(c.event)[e]);
    if (e < seen.size()) seen[e] = true;
  }
}

void SoundBoard::OnCreate() {
  ClaimInstance();
  device_ = EngineOf(GetWorld()).audio;
  byEvent_.fill(nullptr);
  // Minus infinity lets the first play of each event pass the minInterval test, even at game time
  // 0.
  lastPlayed_.fill(-std::numeric_limits<float>::infinity());
  for (const SoundCue& c : cues) {
    const auto e = static_cast<size_t>(c.event);
    // A later cue for the same event replaces an earlier one. The table points into cues, so that
    // vector must not grow or be reassigned afterwards.
    if (e < byEvent_.size() && c.sound) byEvent_[e] = &c;
  }
}

void SoundBoard::OnStart() {
  if (const AudioDevice* device = device_) ShowMuted(device->Muted());
  PlayCue(SoundEvent::Music);
}

void SoundBoard::OnUpdate() {
  if (EngineOf(GetWorld()).input.GetKeyDown(Key::M)) ToggleMute();
}

bool SoundBoard::Invoke(std::string_view method) {
  if (!HasMethod(method)) return false;
  // HasMethod accepts a single name, so no dispatch is needed; a second name there would need a
  // branch here.
  ToggleMute();
  return true;
}

void SoundBoard::ToggleMute() {
  AudioDevice* device = device_;
  if (!device) return;
  device->SetMuted(!device->Muted());
  ShowMuted(device->Muted());
}

void SoundBoard::ShowMuted(bool muted) {
  if (!speakerIcon) return;
  Sprite* s = muted ? soundOffSprite : soundOnSprite;
  if (s) speakerIcon->sprite = s;
}

void SoundBoard::Play(const World& world, SoundEvent event) {
  if (SoundBoard* board = instance(world)) board->PlayCue(event);
}

void SoundBoard::Stop(const World& world, SoundEvent event) {
  if (SoundBoard* board = instance(world)) board->StopCue(event);
}

void SoundBoard::PlayCue(SoundEvent event) {
  const auto e = static_cast<size_t>(event);
  const SoundCue* cue = e < byEvent_.size() ? byEvent_[e] : nullptr;
  AudioDevice* device = cue ? device_ : nullptr;
  if (!device) return;
  if (!cue->loop && cue->minInterval > 0) {
    const float now = TimeOf(GetWorld()).timeSinceLevelLoad;
    // Skips the vibration too, and leaves lastPlayed_ alone: with minInterval 0.1, calls at 0,
    // 0.06 and 0.12 seconds sound at 0 and 0.12.
    if (now - lastPlayed_[e] < cue->minInterval) return;
    lastPlayed_[e] = now;
  }
  if (cue->vibrate > 0) device->Vibrate(cue->vibrate);
  if (!cue->loop) {
    // The draw is mapped to 0..1, so jitter only lowers the level: volume 0.8 with volumeJitter
    // 0.25 gives 0.6 to 0.8.
    const float gain = cue->volume * (1 - cue->volumeJitter * (Jitter() * 0.5f + 0.5f));
    const float pitch = std::exp2(cue->pitchJitter * Jitter() / 12);
    device->Play(*cue->sound, gain, false, pitch);
    return;
  }
  if (loops_[e] == 0) loops_[e] = device->Play(*cue->sound, cue->volume, true);
}

float SoundBoard::Jitter() {
  // xorshift32: small, and the same on every platform.
  uint32_t x = jitterState_;
  // A state of 0 would stay 0 and make every draw -1, so the starting value must not be 0.
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  jitterState_ = x;
  // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, shifted here to
  // -1 to just under 1.
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 23) - 1;
}

void SoundBoard::StopCue(SoundEvent event) {
  const auto e = static_cast<size_t>(event);
  if (e >= loops_.size() || loops_[e] == 0) return;
  if (AudioDevice* device = device_) device->Stop(loops_[e]);
  loops_[e] = 0;
}
