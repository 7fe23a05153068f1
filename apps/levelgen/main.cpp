// levelgen: writes a level from a seed, a length and a difficulty into a level folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/levelgen/level_generator.h"

namespace fs = std::filesystem;

namespace {
const char* kHelp =
    "usage: levelgen --seed N --difficulty D [--length M] [--name NAME] [--folder DIR]\n"
    "\n"
    "Writes a level made from the seed into DIR (default levels/default, the folder whose\n"
    "models, sounds, finish and HUD it uses): NAME.json, parts/NAME_track.json and\n"
    "parts/NAME_ironing.json. The same options give the same bytes.\n"
    "\n"
    "  --seed N        any whole number from 0 up\n"
    "  --difficulty D  easy, normal, hard, expert, or a number from 0 to 1\n"
    "  --length M      metres to the finish, 300 to 3000 (default 520)\n"
    "  --name NAME     the level's name: file stem and levelId (default generated)\n"
    "  --folder DIR    the level folder to write into (default levels/default)\n"
    "\n"
    "A file it would replace must be one it wrote (a level file carrying its \"generator\"\n"
    "record, and that level's parts); anything else is refused. Files are written beside and\n"
    "renamed into place, the level file last, so a failure never leaves half a level.\n"
    "Exit status: 0 written, 2 bad options or a refused output, 1 a write failed.\n";

// Besides bad options, main uses this for a level folder it can't read and for options the
// generator turns down, so those end with status 2 as well.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "levelgen: %s\n(levelgen --help lists the options)\n", problem.c_str());
  return 2;
}

// strtoull accepts a minus sign and wraps, turning -1 into the largest value, so a leading one is
// refused first. errno has to be cleared beforehand because success leaves it alone; ERANGE is how
// a number beyond 64 bits shows. seed may be overwritten even when this returns false.
bool ParseSeed(const char* text, std::uint64_t& seed) {
  if (!*text || *text == '-') return false;
  char* end = nullptr;
  errno = 0;
  seed = std::strtoull(text, &end, 10);
  return errno == 0 && *end == '\0';
}

}  // namespace

// Everything that can be refused is settled in order, options, then the base folder, then
// generation, before Write is called, so a refusal up to that point leaves the folder as it was.
int main(int argc, char** argv) {
  LevelGenOptions options;
  std::string folder = "levels/default";
  // Separate flags are needed because any value in options.seed, 0 included, could have been
  // typed.
  bool seedGiven = false, difficultyGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (i + 1 >= argc) return Usage(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--seed") {
      if (!ParseSeed(value.c_str(), options.seed)) return Usage("--seed: expected a whole number from 0 up, got " + value);
      seedGiven = true;
    } else if (arg == "--difficulty") {
      const auto d = LevelGenOptions::ParseDifficulty(value);
      if (!d) return Usage("--difficulty: expected easy, normal, hard, expert or a number from 0 to 1, got " + value);
      options.difficulty = *d;
      difficultyGiven = true;
    } else if (arg == "--length") {
      char* end = nullptr;
      // strtof stops at the first character it can't use, so "520m" leaves end on the m and is
      // refused. Empty text would leave end on the terminator and pass that test, hence the extra
      // check.
      options.length = std::strtof(value.c_str(), &end);
      if (value.empty() || *end) return Usage("--length: expected metres, got " + value);
    } else if (arg == "--name") {
      options.name = value;
    } else if (arg == "--folder") {
      folder = value;
    } else {
      return Usage("unknown option " + arg);
    }
  }
  if (!seedGiven || !difficultyGiven) return Usage("--seed and --difficulty are needed");
  // This runs after the loop so that options are judged together, whatever order they were typed
  // in.
  if (const std::string problem = options.Problem(); !problem.empty()) return Usage(problem);

  LevelGenerator::Base base;
  std::string why;
  if (!LevelGenerator::ReadBase(folder, base, why)) return Usage("the level folder " + folder + ": " + why);
  const auto files = LevelGenerator::Generate(base, options, why);
  if (files.empty()) return Usage(why);

  // Write returns an empty list both when it refuses and when it fails; this flag separates the
  // two, giving status 2 or 1.
  bool refused = false;
  const auto written = LevelGenerator::Write(folder, files, why, &refused);
  if (written.empty()) {
    std::fprintf(stderr, "levelgen: %s\n", why.c_str());
    return refused ? 2 : 1;
  }
  for (const std::string& path : written) std::printf("wrote %s\n", path.c_str());
  return 0;
}
