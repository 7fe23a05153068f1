#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What a generated level is made from and how hard it is.
struct LevelGenOptions {
  std::uint64_t seed = 1;
  float length = 520;      // metres from the start to where the track ends and the finish stands
  float difficulty = 0.5;  // 0 (first level) .. 1 (the top of the campaign)
  std::string name = "generated";  // the level's file stem and its levelId

  static constexpr float kMinLength = 300;
  static constexpr float kMaxLength = 3000;
  // A difficulty by name (easy, normal, hard, expert) or as a number from 0 to 1.
  static std::optional<float> ParseDifficulty(const std::string& text);
  // Empty when the options make a level; else what is wrong, for the user.
  std::string Problem() const;
};

// One file of a generated level, relative to the level's folder.
struct GeneratedFile {
  std::string path;
  std::string text;
};

// Writes a level from a seed, a length and a difficulty, reusing a hand-made level's models,
// sounds, finish, HUD and parts: the track's sets of closets and gates, their patrols, the gates'
// values, the hazards between the sets, the suitcases, the ironing station and the runner's
// speed are the generator's; everything else is the base level's. The same options and base
// give the same bytes on every machine (its own random stream, no library distribution).
class LevelGenerator {
 public:
  // The base level's documents: its level file and its track, ironing and suitcase parts.
  struct Base {
    nlohmann::ordered_json level;      // level.json
    nlohmann::ordered_json track;      // parts/track.json
    nlohmann::ordered_json ironing;    // parts/ironing.json
    nlohmann::ordered_json suitcases;  // parts/suitcases.json
  };
  // Reads the base from a level folder; false with the reason when a file is missing or bad.
  static bool ReadBase(const std::string& folder, Base& base, std::string& why);

  // The level file first, then its parts. Empty with `why` set when the base lacks what the
  // generator changes.
  static std::vector<GeneratedFile> Generate(const Base& base, const LevelGenOptions& options, std::string& why);

  // Writes the files into `folder`: each beside its place, then renamed into it, the level file
  // last, so a level file never stands without its parts. A file it would replace must be one it
  // wrote (a level file carrying the stamp below, and that level's parts). Returns the paths
  // written, or empty with `why` (`refused` true when an existing file is not the generator's).
  static std::vector<std::string> Write(const std::string& folder, const std::vector<GeneratedFile>& files,
                                        std::string& why, bool* refused = nullptr);

  // Writes endless level `number` of a campaign into `folder` as endless.json and its parts
  // (replacing the last one): generator seed `number`, its level id "endless_<number>". The
  // level file's path, or empty with why.
  static std::string WriteEndless(const std::string& folder, int number, float difficulty, float length,
                                  std::string* why);

  // JSON laid out as the hand-written files are: one key a line, short lists of numbers on one.
  static std::string Format(const nlohmann::ordered_json& doc);

  // The key a generated level file carries, naming how it was made: a file holding it is the
  // generator's own to replace.
  static constexpr const char* kStampKey = "generator";
};
