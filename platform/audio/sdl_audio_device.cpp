#include "platform/audio/sdl_audio_device.h"

#include <SDL.h>
#ifdef __linux__
#include <dlfcn.h>
#endif

#include "platform/audio/sound.h"

namespace {
#ifdef __linux__
void Silent(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints a line to standard error for every device it probes and cannot open (nine on a
// machine without sound) before SDL gets to say so once. SDL loads the same library, so its
// error handler, set here first, keeps them quiet; the one line is ours.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;  // kept loaded for SDL
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&Silent);
}
#endif
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Create(std::string& error) {
#ifdef __linux__
  QuietAlsa();
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a shot is heard with its flash
  want.callback = &SdlAudioDevice::Callback;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our mono 16-bit stream to whatever the card takes.
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice(want.freq));
  want.userdata = d.get();
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->device_ == 0) {
    error = std::string("SDL audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(d->device_, 0);
  return d;
}

SdlAudioDevice::~SdlAudioDevice() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  // SDL counts bytes and the mixer samples: 1024 bytes are 512 frames.
  d->mixer_.Mix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t)));
}

VoiceId SdlAudioDevice::Start(Sound& sound, float gain, bool loop, float pitch) {
  SDL_LockAudioDevice(device_);
  const VoiceId id = mixer_.Start(sound, gain, loop, pitch);
  SDL_UnlockAudioDevice(device_);
  return id;
}

void SdlAudioDevice::Stop(VoiceId voice) {
  SDL_LockAudioDevice(device_);
  mixer_.Stop(voice);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Release(Sound& sound) {
  SDL_LockAudioDevice(device_);
  // Once this returns, no voice points at the sound, so its samples can be freed without the audio
  // thread reading them.
  mixer_.StopSound(sound);
  SDL_UnlockAudioDevice(device_);
  if (sound.device == this) sound.device = nullptr;
}

void SdlAudioDevice::OnMuted(bool muted) {
  SDL_LockAudioDevice(device_);
  mixer_.SetMuted(muted);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::OnPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }
