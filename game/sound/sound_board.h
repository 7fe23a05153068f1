#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "game/sound/sound_cue.h"
#include "platform/audio/audio_device.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/level_instance.h"

class Image;
class Sprite;

// The level's table of sounds by event, and the mute switch (the M key, or a button whose
// listener calls "ToggleMute"). Behaviours call the static Play / Stop with their world, which do
// nothing without a board or an audio device: sound never changes what happens in a run. One per
// level, reached through instance.
class SoundBoard : public Behaviour, public LevelInstance<SoundBoard> {
 public:
  COMPONENT_TYPE(SoundBoard, Behaviour)
  ~SoundBoard() override;
  void Reflect(Reflector& r) override;
  void CheckLevel(LevelCheck& check) const override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  bool Invoke(std::string_view method) override;
  bool HasMethod(std::string_view method) const override { return method == "ToggleMute"; }

  // Plays the event's cue. A looping cue that plays already is left as it is.
  static void Play(const World& world, SoundEvent event);
  // Stops the event's loop, if it plays.
  static void Stop(const World& world, SoundEvent event);
  void ToggleMute();

  std::vector<SoundCue> cues;
  Image* speakerIcon = nullptr;    // shows the switch's state
  Sprite* soundOnSprite = nullptr;
  Sprite* soundOffSprite = nullptr;

 private:
  void PlayCue(SoundEvent event);
  void StopCue(SoundEvent event);
  void ShowMuted(bool muted);
  // A uniform draw in -1..1 from the board's own stream, never the level's random source: the
  // variety of the sounds changes nothing in a run.
  float Jitter();

  // Made at creation from cues: the lookup by event, and each loop's voice.
  std::array<const SoundCue*, static_cast<size_t>(SoundEvent::Count)> byEvent_{};
  std::array<VoiceId, static_cast<size_t>(SoundEvent::Count)> loops_{};
  std::array<float, static_cast<size_t>(SoundEvent::Count)> lastPlayed_{};  // game time
  uint32_t jitterState_ = 0x9e3779b9u;
  AudioDevice* device_ = nullptr;  // the engine's, which outlives the level
};
