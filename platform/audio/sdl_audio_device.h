#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"

// The desktop's sound card through SDL2's audio callback, mixed by our Mixer. The callback
// runs on SDL's audio thread; every change of the voices takes SDL's device lock.
class SdlAudioDevice : public AudioDevice {
 public:
  // Null (with a message) when there is no sound card or driver.
  static std::unique_ptr<SdlAudioDevice> Create(std::string& error);
  ~SdlAudioDevice() override;
  const char* Name() const override { return "sdl"; }
  void Stop(VoiceId voice) override;
  void Release(Sound& sound) override;

 protected:
  VoiceId Start(Sound& sound, float gain, bool loop, float pitch) override;
  void OnMuted(bool muted) override;
  void OnPaused(bool paused) override;

 private:
  explicit SdlAudioDevice(int rate) : mixer_(rate) {}
  static void Callback(void* self, uint8_t* stream, int bytes);
  uint32_t device_ = 0;
  Mixer mixer_;
};
