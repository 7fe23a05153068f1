/*
 * Turns a parsed score document into a MusicScore, refusing one whose figures leave their bounds
 * or whose rendering would cost too much. Read settles the rate, tempo, length and peak first,
 * because ReadVoice takes its filter limit from the rate and ReadNote its range from the beats.
 * Problems go to the shared context with a pointer to the place in the document. An unknown key is
 * reported there but does not by itself make Read return false. After a false, out may be partly
 * filled.
 */
#include "platform/level/music_score_reader.h"

#include "platform/audio/music_synth.h"

using nlohmann::json;

namespace {
// A loop of at most a minute (the longest sound a level holds), at a rate a device plays.
constexpr FieldBounds kRate{8000, 48000};
constexpr FieldBounds kBpm{20, 400};
constexpr FieldBounds kBeats{1, 1024};
constexpr FieldBounds kPeak{0.01, 1};
constexpr FieldBounds kSeconds{0.001, 10};
constexpr FieldBounds kGain{0, 4};
// 24000 is half the highest rate allowed; a score at a lower rate gets its tighter filter limit in
// ReadVoice.
constexpr FieldBounds kHz{20, 24000};
constexpr FieldBounds kTremoloHz{0, 50};
constexpr FieldBounds kUnit{0, 1};
constexpr FieldBounds kMidi{0, 127};
constexpr FieldBounds kHeld{0, 1024};
constexpr double kMaxSeconds = 60;
constexpr size_t kMaxVoices = 16;
constexpr size_t kMaxNotes = 4096;
// Note samples made before mixing: a few million take some milliseconds.
constexpr size_t kMaxWork = 16u << 20;

// The index found here is cast to MusicScore::Wave, so the order must follow that enum's values,
// and the bound of 3 in ReadVoice's loop must follow the length.
const char* const kWaves[] = {"triangle", "sine", "noise"};
}  // namespace

// A missing key counts as success and leaves out at the value it came with; only a value that is
// present can fail.
bool MusicScoreReader::Optional(const json& v, const char* key, const std::string& ptr, float& out,
                                const FieldBounds& b) {
  auto x = v.find(key);
  return x == v.end() || ctx_.ReadFloat(*x, ptr + "/" + key, out, b);
}

bool MusicScoreReader::Read(const json& doc, MusicScore& out) {
  if (!doc.is_object() || !doc.contains("voices") || !doc["voices"].is_object()) {
    ctx_.Problem("", "a score: an object with \"voices\"", LevelContext::Describe(doc));
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "rate" && it.key() != "bpm" && it.key() != "beats" && it.key() != "peak" && it.key() != "voices")
      ctx_.Problem("/" + PointerKey(it.key()), "one of rate, bpm, beats, peak, voices", json(it.key()).dump());
  bool ok = true;
  if (auto x = doc.find("rate"); x != doc.end()) ok = ctx_.ReadInt(*x, "/rate", out.sampleRate, kRate) && ok;
  // The read stands to the left of "&& ok" so that it runs even after an earlier failure: one pass
  // reports every bad figure of this group.
  ok = Optional(doc, "bpm", "", out.bpm, kBpm) && ok;
  ok = Optional(doc, "beats", "", out.beats, kBeats) && ok;
  ok = Optional(doc, "peak", "", out.peak, kPeak) && ok;
  if (!ok) return false;
  // Tempo and length can each be in bounds and still make too long a loop: 64 beats at 120 bpm
  // last 32 s, but 1024 beats at 20 bpm would last 3072 s.
  if (out.beats * 60.0 / out.bpm > kMaxSeconds) {
    ctx_.Problem("/beats", "a loop of at most 60 s", std::to_string(out.beats * 60.0 / out.bpm) + " s");
    return false;
  }
  const json& voices = doc["voices"];
  if (voices.size() > kMaxVoices) {
    ctx_.Problem("/voices", "at most 16 voices", std::to_string(voices.size()));
    return false;
  }
  size_t notes = 0;
  for (auto it = voices.begin(); it != voices.end(); ++it) {
    MusicScore::Voice voice;
    const std::string p = "/voices/" + PointerKey(it.key());
    if (!ReadVoice(*it, p, out, voice)) return false;
    notes += voice.notes.size();
    // The limit is on the sum over the voices: with 300 notes in each, the fourteenth voice brings
    // it to 4200 and the score is refused.
    if (notes > kMaxNotes) {
      ctx_.Problem(p + "/notes", "at most 4096 notes in all", "more");
      return false;
    }
    out.voices.push_back(std::move(voice));
  }
  // The note count alone does not bound the cost, since long notes cost more. By the formula in
  // the message, 100 notes of 4 s at a rate of 44100 are 17640000 samples, over the limit.
  if (MusicSynth::Work(out) > kMaxWork) {
    ctx_.Problem("/voices", "notes of at most 16777216 samples in all (notes times their seconds times the rate)",
                 std::to_string(MusicSynth::Work(out)));
    return false;
  }
  return true;
}

// Reads all the settings before giving up on a bad one, but stops at the first bad note, so a long
// list of wrong notes gives one failure and not thousands.
bool MusicScoreReader::ReadVoice(const json& v, const std::string& p, const MusicScore& score,
                                 MusicScore::Voice& out) {
  if (!v.is_object() || !v.contains("notes") || !v["notes"].is_array()) {
    ctx_.Problem(p, "a voice: an object with \"notes\"", LevelContext::Describe(v));
    return false;
  }
  static const char* const keys[] = {"wave",    "seconds", "gain",   "hz",     "lowpass", "band",
                                     "tremolo", "attack",  "decay",  "release", "notes"};
  for (auto it = v.begin(); it != v.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known)
      ctx_.Problem(p + "/" + PointerKey(it.key()),
                   "one of wave, seconds, gain, hz, lowpass, band, tremolo, attack, decay, release, notes",
                   json(it.key()).dump());
  }
  bool ok = true;
  if (auto x = v.find("wave"); x != v.end()) {
    bool known = false;
    // A json value that is not a string equals none of the names, so a number here ends in the
    // same problem as an unknown word.
    for (int i = 0; i < 3; ++i)
      if (*x == kWaves[i]) known = true, out.wave = static_cast<MusicScore::Wave>(i);
    if (!known) ctx_.Problem(p + "/wave", "one of triangle, sine, noise", LevelContext::Describe(*x));
    ok = known;
  }
  ok = Optional(v, "seconds", p, out.seconds, kSeconds) && ok;
  ok = Optional(v, "gain", p, out.gain, kGain) && ok;
  ok = Optional(v, "lowpass", p, out.lowpass, kHz) && ok;
  ok = Optional(v, "attack", p, out.attack, kSeconds) && ok;
  ok = Optional(v, "decay", p, out.decay, kSeconds) && ok;
  ok = Optional(v, "release", p, out.release, kSeconds) && ok;
  // Pairs: a pitch or a sweep in Hz, a band's edges, a tremolo's rate and depth.
  const auto pair = [&](const char* key, float& a, float& b, const FieldBounds& ba, const FieldBounds& bb) {
    auto x = v.find(key);
    if (x == v.end()) return true;
    const std::string at = p + "/" + key;
    // The size must be known before [0] and [1] are read: indexing a const json array past its end
    // is undefined.
    if (!x->is_array() || x->empty() || x->size() > 2) {
      ctx_.Problem(at, "an array of one or two numbers", LevelContext::Describe(*x));
      return false;
    }
    if (!ctx_.ReadFloat((*x)[0], at + "/0", a, ba)) return false;
    // With one number the second takes the same value: "hz": [440] goes from 440 to 440, with no
    // sweep. A second number then replaces it, under its own bounds.
    b = a;
    return x->size() < 2 || ctx_.ReadFloat((*x)[1], at + "/1", b, bb);
  };
  ok = pair("hz", out.fromHz, out.toHz, kHz, kHz) && ok;
  ok = pair("band", out.bandLow, out.bandHigh, kHz, kHz) && ok;
  ok = pair("tremolo", out.tremoloHz, out.tremoloDepth, kTremoloHz, kUnit) && ok;
  if (!ok) return false;
  // A filter at or past half the rate has no meaning (and its coefficients none either).
  const float nyquist = static_cast<float>(score.sampleRate) / 2;
  // This needs the rate and both band edges, so it waits until the single figures have passed. At
  // a rate of 22050 the limit is 11025: a lowpass of 12000 is within kHz but refused here.
  if (out.lowpass >= nyquist || out.bandHigh >= nyquist || out.bandLow > out.bandHigh) {
    ctx_.Problem(p, "filters below half the rate (" + std::to_string(score.sampleRate / 2) +
                        " Hz), a band's low edge under its high one",
                 "lowpass " + std::to_string(out.lowpass) + ", band " + std::to_string(out.bandLow) + ".." +
                     std::to_string(out.bandHigh));
    return false;
  }
  const json& notes = v["notes"];
  // One more than the limit is kept on purpose: a voice listing a million notes is cut to 4097,
  // enough for the total in Read to go over 4096 and refuse the score without reading the rest.
  out.notes.resize(std::min(notes.size(), kMaxNotes + 1));
  for (size_t i = 0; i < out.notes.size(); ++i)
    if (!ReadNote(notes[i], p + "/notes/" + std::to_string(i), score, out.notes[i])) return false;
  return true;
}

bool MusicScoreReader::ReadNote(const json& v, const std::string& p, const MusicScore& score, MusicScore::Note& out) {
  // [beat, midi, beats held, accent]: all after the beat may be left off.
  if (!v.is_array() || v.empty() || v.size() > 4) {
    ctx_.Problem(p, "a note: [beat, midi, beats held, accent]", LevelContext::Describe(v));
    return false;
  }
  // The range is the score's own length, so a note at beat 20 of a 16-beat loop is refused.
  const FieldBounds beat{0, score.beats};
  if (!ctx_.ReadFloat(v[0], p + "/0", out.beat, beat)) return false;
  // The places are fixed: a note that gives an accent must also give its pitch and length. What is
  // left off keeps the value the Note was made with.
  if (v.size() > 1 && !ctx_.ReadInt(v[1], p + "/1", out.midi, kMidi)) return false;
  if (v.size() > 2 && !ctx_.ReadFloat(v[2], p + "/2", out.held, kHeld)) return false;
  return v.size() < 4 || ctx_.ReadFloat(v[3], p + "/3", out.accent, kGain);
}
