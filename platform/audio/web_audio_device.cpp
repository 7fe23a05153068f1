/*
 * Plays sounds in the browser by passing numbers between C++ and a page-side object that owns the
 * audio context. A sound is uploaded under a handle on its first start, and each start that is
 * accepted gets a voice number, which stops it later. One-shots need a running context, while
 * loops can wait in a pending list under the voice number already returned. Sources pass through
 * their own gain into one master gain, which does the muting.
 */
#include "platform/audio/web_audio_device.h"

#include <emscripten.h>

#include "platform/audio/sound.h"

// The page's side. Module.sfx holds the context, the master gain, the sounds' samples (as
// Float32Arrays until the context exists, then AudioBuffers) and the playing sources by voice.
// clang-format off
EM_JS(int, sfx_init, (), {
  var muted = false;
  try { muted = window.localStorage.getItem("closetRunner.muted") === "1"; } catch (e) {}
  var sfx = Module.sfx = {ctx: null, master: null, sounds: {}, voices: {}, pending: {}, next: 1, muted: muted};
  // Loops asked for before the first tap (the music) start once the context runs.
  var startPending = function() {
    // The keys are a snapshot, so entries can be deleted while walking them. Each goes before its
    // loop begins, so a second tap cannot start it twice.
    Object.keys(sfx.pending).forEach(function(id) {
      var p = sfx.pending[id];
      delete sfx.pending[id];
      sfx.begin(Number(id), p.sound, p.gain, true, p.pitch);
    });
  };
  sfx.begin = function(id, handle, gain, loop, pitch) {
    var s = sfx.sounds[handle];
    if (!s) return;
    if (!s.buffer) {
      // Made on first play because a buffer needs the context, which may not have existed at
      // upload; later plays share it.
      s.buffer = sfx.ctx.createBuffer(1, s.pcm.length, s.rate);
      s.buffer.getChannelData(0).set(s.pcm);
    }
    var src = sfx.ctx.createBufferSource();
    src.buffer = s.buffer;
    src.loop = loop;
    src.playbackRate.value = pitch || 1;
    var g = sfx.ctx.createGain();
    g.gain.value = gain;
    src.connect(g);
    g.connect(sfx.master);
    sfx.voices[id] = {src: src, sound: handle};
    src.onended = function() { if (sfx.voices[id] && sfx.voices[id].src === src) delete sfx.voices[id]; };
    src.start();
  };
  var start = function() {
    var Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    if (!sfx.ctx) {
      sfx.ctx = new Ctx();
      sfx.master = sfx.ctx.createGain();
      sfx.master.gain.value = sfx.muted ? 0 : 1;
      sfx.master.connect(sfx.ctx.destination);
    }
    // Resuming is asynchronous, so waiting loops start only once it has succeeded.
    if (sfx.ctx.state === "running") startPending();
    else sfx.ctx.resume().then(startPending);
  };
  ["pointerdown", "touchend", "keydown"].forEach(function(type) {
    window.addEventListener(type, start, {capture: true});
  });
  // A hidden page stops its frames; its music stops with them.
  document.addEventListener("visibilitychange", function() {
    if (!sfx.ctx) return;
    if (document.hidden) sfx.ctx.suspend();
    else sfx.ctx.resume();
  });
  return muted ? 1 : 0;
});

// Copies the samples out of the WebAssembly heap. The pointer is a byte address and HEAP16 counts
// 16-bit elements, hence the shift: address 1000 is element 500. A sample of -16384 becomes -0.5.
EM_JS(void, sfx_upload, (int handle, const short* data, int count, int rate), {
  var f = new Float32Array(count);
  for (var i = 0; i < count; ++i) f[i] = HEAP16[(data >> 1) + i] / 32768;
  Module.sfx.sounds[handle] = {pcm: f, rate: rate, buffer: null};
});

// Returns 0 when nothing will play; voice numbers count up from 1 and are not reused.
EM_JS(int, sfx_play, (int handle, float gain, int loop, float pitch), {
  var sfx = Module.sfx;
  if (!sfx.sounds[handle]) return 0;
  var running = sfx.ctx && sfx.ctx.state === "running";
  if (!running && !loop) return 0;
  var id = sfx.next++;
  if (running) sfx.begin(id, handle, gain, !!loop, pitch);
  else sfx.pending[id] = {sound: handle, gain: gain, pitch: pitch};
  return id;
});

EM_JS(void, sfx_stop, (int voice), {
  delete Module.sfx.pending[voice];
  var v = Module.sfx.voices[voice];
  if (!v) return;
  try { v.src.stop(); } catch (e) {}
  delete Module.sfx.voices[voice];
});

// Both lists are searched: a loop still waiting for the context would otherwise stay queued for a
// sound that is gone.
EM_JS(void, sfx_release, (int handle), {
  var sfx = Module.sfx;
  Object.keys(sfx.voices).forEach(function(id) {
    var v = sfx.voices[id];
    if (v.sound !== handle) return;
    try { v.src.stop(); } catch (e) {}
    delete sfx.voices[id];
  });
  Object.keys(sfx.pending).forEach(function(id) {
    if (sfx.pending[id].sound === handle) delete sfx.pending[id];
  });
  delete sfx.sounds[handle];
});

// Before the context exists only the flag changes, and the master gain takes its value from it
// when created. Muted sources keep running, so unmuting resumes them mid-play.
EM_JS(void, sfx_mute, (int muted), {
  var sfx = Module.sfx;
  sfx.muted = !!muted;
  if (sfx.master) sfx.master.gain.value = muted ? 0 : 1;
  try { window.localStorage.setItem("closetRunner.muted", muted ? "1" : "0"); } catch (e) {}
});

EM_JS(void, sfx_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});
// clang-format on

WebAudioDevice::WebAudioDevice() { muted_ = sfx_init() != 0; }

VoiceId WebAudioDevice::Start(Sound& sound, float gain, bool loop, float pitch) {
  // Samples changed after this upload are not heard until Release resets the handle.
  if (sound.handle < 0) {
    sound.handle = ++nextHandle_;
    sfx_upload(sound.handle, sound.samples.data(), static_cast<int>(sound.samples.size()), sound.sampleRate);
  }
  return static_cast<VoiceId>(sfx_play(sound.handle, gain, loop ? 1 : 0, pitch));
}

void WebAudioDevice::Stop(VoiceId voice) {
  if (voice != 0) sfx_stop(static_cast<int>(voice));
}

void WebAudioDevice::Release(Sound& sound) {
  if (sound.handle >= 0) sfx_release(sound.handle);
  // A later start then uploads again under a new number.
  sound.handle = -1;
  if (sound.device == this) sound.device = nullptr;
}

void WebAudioDevice::DoVibrate(int milliseconds) { sfx_vibrate(milliseconds); }

void WebAudioDevice::OnMuted(bool muted) { sfx_mute(muted ? 1 : 0); }
