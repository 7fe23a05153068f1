#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/music_score.h"
#include "platform/level/level_context.h"

// Reads a sound's score file ({"score": "sounds/music.json"}) into a MusicScore, checking
// every figure against its bounds and the render's cost; a problem names the score file and
// the figure's place in it.
class MusicScoreReader {
 public:
  explicit MusicScoreReader(LevelContext& ctx) : ctx_(ctx) {}
  // False, with the problems said, when the score cannot be played.
  bool Read(const nlohmann::json& doc, MusicScore& out);

 private:
  bool ReadVoice(const nlohmann::json& v, const std::string& ptr, const MusicScore& score, MusicScore::Voice& out);
  bool ReadNote(const nlohmann::json& v, const std::string& ptr, const MusicScore& score, MusicScore::Note& out);
  // An optional number under key, within bounds.
  bool Optional(const nlohmann::json& v, const char* key, const std::string& ptr, float& out, const FieldBounds& b);

  LevelContext& ctx_;
};
