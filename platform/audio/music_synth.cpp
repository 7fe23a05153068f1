#include "platform/audio/music_synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/audio/music_score.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// A two-pole filter (the cookbook's biquads), from rest.
class Biquad {
 public:
  Biquad(bool high, double hz, double rate) {
    const double w = 2 * kPi * hz / rate, alpha = std::sin(w) / (2 * std::sqrt(0.5)), c = std::cos(w);
    const double a0 = 1 + alpha;
    b0_ = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
    b1_ = (high ? -(1 + c) : 1 - c) / a0;
    b2_ = b0_;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
  }
  void Run(std::vector<float>& x) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& v : x) {
      const double y = b0_ * v + b1_ * x1 + b2_ * x2 - a1_ * y1 - a2_ * y2;
      x2 = x1, x1 = v, y2 = y1, y1 = y;
      v = static_cast<float>(y);
    }
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
};

size_t Samples(double seconds, int rate) { return static_cast<size_t>(std::lround(seconds * rate)); }

// One note's waveform before its envelope.
std::vector<float> Tone(const MusicScore::Voice& v, int midi, int rate) {
  std::vector<float> out(Samples(v.seconds, rate));
  const double noteHz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
  const double from = v.fromHz > 0 ? v.fromHz : noteHz, to = v.toHz > 0 ? v.toHz : from;
  // An exponential sweep from the first pitch to the second over the note: the step's
  // increment grows by the same factor each sample.
  double step = from / rate;
  const double grow = std::pow(to / from, 1.0 / static_cast<double>(std::max<size_t>(1, out.size())));
  // The tremolo's phase as a turning unit vector (no cosine per sample).
  const double tw = 2 * kPi * v.tremoloHz / rate, tc = std::cos(tw), ts = std::sin(tw);
  double cx = 1, cy = 0;
  double phase = 0;
  uint32_t noise = 0x9E3779B9u;  // the same hiss every run
  for (size_t i = 0; i < out.size(); ++i) {
    double s;
    switch (v.wave) {
      case MusicScore::Wave::Sine: s = std::sin(2 * kPi * phase); break;
      case MusicScore::Wave::Noise:
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        s = static_cast<double>(noise) / 2147483648.0 - 1;
        break;
      default: s = phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4; break;
    }
    s *= 1 - v.tremoloDepth * 0.5 * (1 - cx);
    const double nx = cx * tc - cy * ts;
    cy = cx * ts + cy * tc, cx = nx;
    out[i] = static_cast<float>(s * v.gain);
    phase += step;
    phase -= std::floor(phase);
    step *= grow;
  }
  if (v.lowpass > 0) Biquad(false, v.lowpass, rate).Run(out);
  // A band's edges steep enough to keep its noise inside it: three stages each side.
  for (int stage = 0; v.bandLow > 0 && stage < 3; ++stage) {
    Biquad(true, v.bandLow, rate).Run(out);
    Biquad(false, v.bandHigh, rate).Run(out);
  }
  return out;
}

// Attack, exponential decay, then a straight release ending in silence at n, or held seconds
// plus the release when shorter.
std::vector<float> Envelope(const MusicScore::Voice& v, size_t n, double held, int rate) {
  const size_t end = held > 0 ? std::min(n, Samples(held + v.release, rate)) : n;
  const size_t relStart = end - std::min(end, Samples(v.release, rate));
  const double attack = std::max<double>(1, Samples(v.attack, rate)), decay = v.decay * rate;
  std::vector<float> out(end);
  for (size_t i = 0; i < end; ++i) {
    double g = std::min(1.0, static_cast<double>(i) / attack);
    if (decay > 0) g *= std::exp(-static_cast<double>(i) / decay);
    if (i >= relStart) g *= static_cast<double>(end - i) / static_cast<double>(end - relStart);
    out[i] = static_cast<float>(g);
  }
  return out;
}
}  // namespace

size_t MusicSynth::Frames(const MusicScore& score) {
  return Samples(score.beats * 60.0 / score.bpm, score.sampleRate);
}

size_t MusicSynth::Work(const MusicScore& score) {
  size_t work = 0;
  for (const MusicScore::Voice& v : score.voices) work += v.notes.size() * Samples(v.seconds, score.sampleRate);
  return work;
}

std::vector<int16_t> MusicSynth::Render(const MusicScore& score) {
  const int rate = score.sampleRate;
  const size_t length = Frames(score);
  if (length == 0) return {};
  const double beatSamples = 60.0 * rate / score.bpm;
  std::vector<float> mix(length);
  for (const MusicScore::Voice& v : score.voices) {
    std::map<int, std::vector<float>> tones;
    std::map<float, std::vector<float>> envelopes;
    for (const MusicScore::Note& note : v.notes) {
      const int key = v.wave == MusicScore::Wave::Noise || v.fromHz > 0 ? 0 : note.midi;
      auto tone = tones.find(key);
      if (tone == tones.end()) tone = tones.emplace(key, Tone(v, key, rate)).first;
      auto env = envelopes.find(note.held);
      if (env == envelopes.end())
        env = envelopes.emplace(note.held, Envelope(v, tone->second.size(), note.held * 60.0 / score.bpm, rate)).first;
      // Placed round the loop: a tail past the end rings on at the start.
      size_t at = static_cast<size_t>(std::lround(note.beat * beatSamples)) % length;
      const float* s = tone->second.data();
      const float* e = env->second.data();
      for (size_t left = env->second.size(); left > 0;) {
        const size_t run = std::min(left, length - at);
        float* m = mix.data() + at;
        for (size_t i = 0; i < run; ++i) m[i] += s[i] * e[i] * note.accent;
        s += run, e += run, left -= run, at = 0;
      }
    }
  }
  float peak = 0;
  for (float x : mix) peak = std::max(peak, std::abs(x));
  const float scale = peak > 0 ? score.peak * 32767.0f / peak : 0;
  std::vector<int16_t> out(length);
  for (size_t i = 0; i < length; ++i) {
    const float x = mix[i] * scale;
    out[i] = static_cast<int16_t>(x < 0 ? x - 0.5f : x + 0.5f);
  }
  return out;
}
