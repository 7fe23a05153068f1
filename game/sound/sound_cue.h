#pragma once
#include "game/sound/sound_event.h"
#include "platform/audio/sound.h"
#include "platform/scene/reflector.h"

// One row of a sound board: what an event plays, how loud, whether it loops, and how long the
// phone vibrates with it (0: not at all). A sound heard many times a second (the shots) varies:
// each play takes a pitch up to pitchJitter semitones either way and a level up to volumeJitter
// below volume, and a play sooner than minInterval seconds after the last one is left out.
struct SoundCue {
  SoundEvent event = SoundEvent::Shot;
  Sound* sound = nullptr;
  float volume = 1;
  bool loop = false;
  int vibrate = 0;  // milliseconds
  float pitchJitter = 0;   // semitones
  float volumeJitter = 0;  // share of volume
  float minInterval = 0;   // seconds of game time

  void Reflect(Reflector& r) {
    r("event", event);
    r("sound", sound);
    r("volume", volume, FieldBounds{0, 1});
    r("loop", loop);
    r("vibrate", vibrate, FieldBounds{0, 1000});
    r("pitchJitter", pitchJitter, FieldBounds{0, 12});
    r("volumeJitter", volumeJitter, FieldBounds{0, 1});
    r("minInterval", minInterval, FieldBounds{0, 10});
  }
};
