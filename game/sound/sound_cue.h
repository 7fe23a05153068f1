#pragma once
#include "game/sound/sound_event.h"
#include "platform/audio/sound.h"
#include "platform/scene/reflector.h"

// One row of a sound board: what an event plays, how loud, whether it loops, and how long the
// phone vibrates with it (0: not at all).
struct SoundCue {
  SoundEvent event = SoundEvent::Shot;
  Sound* sound = nullptr;
  float volume = 1;
  bool loop = false;
  int vibrate = 0;  // milliseconds

  void Reflect(Reflector& r) {
    r("event", event);
    r("sound", sound);
    r("volume", volume, FieldBounds{0, 1});
    r("loop", loop);
    r("vibrate", vibrate, FieldBounds{0, 1000});
  }
};
