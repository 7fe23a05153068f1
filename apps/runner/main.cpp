// The game's executable: plays a level in a window, or headless with the autopilot.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "campaign_start.h"
#include "game/progress/progress_file.h"
#include "game/game_types.h"
#include "game/checks/track_fairness.h"
#include "platform/core/log.h"
#include "platform/core/printable.h"
#include "platform/app/app.h"
#include "platform/level/bounds_writer.h"
#ifndef __EMSCRIPTEN__
#include "platform/editor/editor_tools.h"
#endif
#include "platform/level/level_loader.h"
#include "platform/level/scene_dump.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "runner_delegate.h"

namespace {

namespace fs = std::filesystem;

// Printed whole by --help on standard output and after each refused command line on standard
// error. The options themselves are matched by hand in main, so a new or changed option has to be
// edited in both places, defaults and limits included.
const char kUsage[] =
    "usage: runner [options]\n"
    "Paths are read from the folder the command was started in.\n"
    "  --level FILE         play this level on its own (default: the campaign, from the\n"
    "                       player's current level; levels/default/campaign.json lists it)\n"
    "  --progress FILE      keep the campaign's progress in FILE (default: a window keeps it in\n"
    "                       $XDG_DATA_HOME/closet-runner/progress.json, else under ~/.local/share;\n"
    "                       headless and autopilot runs keep none unless given this)\n"
    "  --reset-progress     forget the kept progress first: the campaign starts at level 1\n"
    "  --headless           no window: fixed 1/30 s frames; also the default without a display\n"
    "  --frames N           stop after N frames (default: when the run is over)\n"
    "  --seed N             seed of the random source (default 1; a replay's own by default)\n"
    "  --screen WxH         the screen's (or window's) size in pixels (default 540x960)\n"
    "  --validate           check the level and exit: 0 when good (warnings may precede the ok),\n"
    "                       else one line per problem\n"
    "  --dump FILE          after the run, write every object and the game state as JSON\n"
    "  --frames-out DIR     headless: write every Nth frame as PNG into DIR\n"
    "  --every N            with --frames-out: every Nth frame (default 30)\n"
    "  --contact-sheet FILE one PNG with a grid of frames from the whole run\n"
    "  --record-input FILE  record the per-frame input into FILE\n"
    "  --replay FILE        play the per-frame input from FILE instead of the devices; a recording\n"
    "                       plays only on the level it was recorded on\n"
    "  --screenshots DIR    folder for the C key's screenshots (default: the starting folder)\n"
    "  --autopilot          let the autopilot play (the default when headless without --replay);\n"
    "                       in a window it plays round after round until Esc\n"
    "  --reload-at-end      the autopilot taps the success panel's reload button\n"
    "  --pacing-report      at the end, print the spacing of the frames on the wall clock\n"
    "                       (mean, median and 99th percentile)\n"
    "  --mute               start with sound off (M or the speaker button switch it)\n"
    "  --keep-position      in a window, a live reload of the edited level puts the runner back\n"
    "                       at the distance it had reached\n"
    "  --no-live-reload     in a window, do not watch the level's files for changes\n"
    "  --types              list every component type a level may name, with its fields,\n"
    "                       their defaults and bounds (one JSON object per line)\n"
    "  --verbose            also print start-up details\n"
    "  --help               this text\n"
    "Keys in a window:\n"
    "  Left, Right / A, D   steer (or drag with the finger or the mouse)\n"
    "  Esc                  quit\n"
    "  M                    sound off and on\n"
    "  C                    save a screenshot\n"
    "  F1                   the level editor\n"
    "  F3                   debug shapes\n"
    "  F5                   check and reload the level's files\n"
    "  F11                  fullscreen\n";

// Reads all of `s` as a decimal whole number from lo to hi, both included. On failure `out` keeps
// its old value, so a caller can't tell from `out` alone and must test the result.
bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  // An empty string needs its own test: strtoll would give 0 with `end` on the terminator, just
  // like a good number. Trailing text is caught by *end, so "30s" stops at the s and is refused.
  if (!s[0] || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// One line per component type: its name, base and authored fields with their defaults, read
// from a fresh instance on an object of a world that never runs.
int ListTypes() {
  Engine engine;
  World world(engine);
  world.BeginLoading();
  SceneObject* holder = world.CreateObject("Types", nullptr);
  for (const auto& [name, info] : TypeRegistry::Get().Types()) {
    // A type without a create function can't be instantiated to read defaults from, so it gets no
    // line.
    if (!info->create) continue;
    Component* c = world.AddComponent(*holder, *info);
    nlohmann::json line = {{"type", name}, {"base", info->base ? info->base->name : ""},
                           {"fields", c ? DumpFields(*c) : nlohmann::json::object()}};
    // If the component could not be added, the type is still listed, with empty fields and bounds.
    line["bounds"] = c ? DescribeFieldBounds(*c) : nlohmann::json::object();
    std::printf("%s\n", line.dump().c_str());
  }
  return 0;
}

// Returns the exit status 2 so that main can report and leave in one statement. The problem may
// quote the caller's arguments, hence Printable.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "runner: %s\n%s", Printable(problem).c_str(), kUsage);
  return 2;
}

// An option's path as the caller meant it: relative to the folder the command was started in
// (./play works from the project's folder and passes the caller's in RUNNER_START_DIR).
std::string Resolve(const std::string& path, const fs::path& base) {
  // Empty means the option was not given and must stay empty: joined to the base it would become
  // the folder itself, and later tests for an absent option would fail.
  if (path.empty()) return path;
  const fs::path p(path);
  // Normalised as text only, without looking at the disk: "../a.json" from /games/run becomes
  // /games/a.json whether or not it exists.
  return (p.is_absolute() ? p : base / p).lexically_normal().string();
}

// The working folder, or the root when it can't be read, for example because it was deleted; the
// error_code form keeps that from throwing.
fs::path Here() {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? fs::path("/") : here;
}

fs::path StartFolder() {
  const char* given = std::getenv("RUNNER_START_DIR");
  // A relative value is ignored, since it would itself need a folder to be relative to.
  if (given && fs::path(given).is_absolute()) return given;
  return Here();
}

// A plain function because StartCampaign takes a function pointer. It prints the line as it
// stands; StartCampaign has already passed the text through Printable.
void WarnOnStderr(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The campaign beside the default level, with the player's kept progress: in the file given,
// else (for a player in a window) the default file, else none. A player in a window who has
// gone past level 1 starts on the level select.
std::unique_ptr<CampaignPlay> OpenCampaign(const std::string& given, bool reset, bool unattended) {
  std::string path = given;
  // An unattended run looks up the default file only to reset it; the store is dropped again
  // below.
  if (path.empty() && (!unattended || reset)) path = ProgressFile::DefaultPath();
  std::unique_ptr<ProgressFile> file;
  if (!path.empty()) file = std::make_unique<ProgressFile>(path);
  std::string why;
  // file->Reset clears the kept progress, while file.reset() further down only lets go of the
  // object. A reset that fails is reported and the run goes on.
  if (file && reset) {
    if (!file->Reset(&why)) std::fprintf(stderr, "%s\n", Printable(why).c_str());
    else std::printf("progress reset: %s\n", Printable(path).c_str());
  }
  // Reset for an unattended run: the run itself keeps nothing.
  if (unattended && given.empty()) file.reset();
  // Resolved against the working folder, not the caller's, as the default level is. The result is
  // null when the list is bad.
  auto play = StartCampaign(Resolve("levels/default/campaign.json", Here()), std::move(file), WarnOnStderr);
  if (play) play->SelectAtStart(!unattended);
  return play;
}

}  // namespace

// Works in a fixed order: read the options, refuse bad combinations, resolve the paths, register
// the game's types, serve the modes that exit at once, then settle who plays and run the app. Exit
// status 2 means a refused command line or a campaign that would not open, 1 a level that failed
// --validate; otherwise it is 0 or what the app returns.
int main(int argc, char** argv) {
  AppOptions opt;
  opt.level = RunnerDelegate::kDefaultLevel;
  bool validate = false;
  bool listTypes = false;
  bool autopilot = false;
  bool reloadAtEnd = false;
  bool everyGiven = false;
  bool levelGiven = false;  // the default level lies in the runner's own folder, not the caller's
  std::string progressFile;
  bool resetProgress = false;
  // Only a default being set: --headless can turn it on as well, but no option turns it off again.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) opt.headless = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i onto it, so the loop does not read the value as an
    // option. Null when nothing follows. A value that starts with dashes is taken like any other.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)name;
      return argv[++i];
    };
    long long n = 0;
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUsage);
      return 0;
    } else if (a == "--headless") {
      opt.headless = true;
    } else if (a == "--validate") {
      validate = true;
    } else if (a == "--types") {
      listTypes = true;
    } else if (a == "--autopilot") {
      autopilot = true;
    } else if (a == "--verbose") {
      // Takes effect at once, unlike most options, which are only stored for later.
      logging::SetVerbose(true);
    } else if (a == "--mute") {
      opt.muted = true;
    } else if (a == "--keep-position") {
      opt.keepPosition = true;
    } else if (a == "--no-live-reload") {
      opt.liveReload = "never";
    } else if (a == "--reset-progress") {
      resetProgress = true;
    } else if (a == "--progress") {
      const char* v = value(a.c_str());
      if (!v) return Usage(a + " needs a value");
      progressFile = v;
    } else if (a == "--reload-at-end") {
      reloadAtEnd = true;
    } else if (a == "--pacing-report") {
      opt.pacingReport = true;
    } else if (a == "--level" || a == "--dump" || a == "--frames-out" || a == "--record-input" ||
               a == "--replay" || a == "--screenshots" || a == "--contact-sheet") {
      const char* v = value(a.c_str());
      if (!v) return Usage(a + " needs a value");
      // levelGiven does more than pick the folder for the path: it also decides below that the
      // single level is played instead of the campaign.
      if (a == "--level") opt.level = v, levelGiven = true;
      else if (a == "--dump") opt.dumpFile = v;
      else if (a == "--frames-out") opt.framesOut = v;
      else if (a == "--record-input") opt.recordInput = v;
      else if (a == "--replay") opt.replay = v;
      else if (a == "--contact-sheet") opt.contactSheet = v;
      else opt.screenshotDir = v;
    } else if (a == "--screen") {
      const char* v = value(a.c_str());
      if (!v) return Usage(a + " needs a size such as 390x844");
      const std::string size = v;
      // Splits at the first x: 390x844 gives 390 and 844. In 390x844x2 the second part is "844x2",
      // which ParseInt refuses.
      const size_t x = size.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(size.substr(0, x).c_str(), 16, 8192, w) ||
          !ParseInt(size.substr(x + 1).c_str(), 16, 8192, h))
        return Usage(a + " needs a width and height of 16 to 8192 pixels such as 390x844, not '" + size + "'");
      opt.width = static_cast<int>(w);
      opt.height = static_cast<int>(h);
    } else if (a == "--frames" || a == "--seed" || a == "--every") {
      const char* v = value(a.c_str());
      if (!v) return Usage(a + " needs a number");
      // A seed may be 0, but zero frames or every 0th frame makes no sense. The upper limit for
      // those two also fits an int, so the casts below lose nothing.
      const long long lo = a == "--seed" ? 0 : 1;
      if (!ParseInt(v, lo, a == "--seed" ? 0x7fffffffffffffffLL : 100000000LL, n))
        return Usage(a + " needs a whole number of at least " + std::to_string(lo) + ", not '" + v + "'");
      if (a == "--frames") opt.frames = static_cast<int>(n);
      else if (a == "--every") opt.every = static_cast<int>(n), everyGiven = true;
      else opt.seed = static_cast<uint64_t>(n), opt.seedGiven = true;
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }

  // Options that mean nothing without another are refused rather than quietly ignored.
  if (everyGiven && opt.framesOut.empty()) return Usage("--every needs --frames-out DIR");
  // Must come before headless runs switch the autopilot on by themselves, so that only an explicit
  // --autopilot counts here.
  if (autopilot && !opt.replay.empty()) return Usage("--autopilot and --replay both give the input: use one");
  // The position is put back on a live reload, so without one the option would do nothing.
  if (opt.keepPosition && opt.liveReload == "never") return Usage("--keep-position needs live reload (drop --no-live-reload)");
  const fs::path start = StartFolder();
  // With RUNNER_START_DIR=/home/a and the working folder /games/run, --level my.json becomes
  // /home/a/my.json, while the default level stays under /games/run.
  opt.level = Resolve(opt.level, levelGiven ? start : Here());
  opt.dumpFile = Resolve(opt.dumpFile, start);
  opt.framesOut = Resolve(opt.framesOut, start);
  opt.contactSheet = Resolve(opt.contactSheet, start);
  opt.recordInput = Resolve(opt.recordInput, start);
  opt.replay = Resolve(opt.replay, start);
  opt.screenshotDir = Resolve(opt.screenshotDir, start);
  progressFile = Resolve(progressFile, start);
  // Works after resolving because an option that was not given is still empty.
  if (levelGiven && (!progressFile.empty() || resetProgress))
    return Usage("--progress and --reset-progress belong to the campaign: drop --level");

  // Needed before ListTypes walks the registry and before a level that names these types is
  // loaded.
  RegisterGameTypes();
  if (listTypes) return ListTypes();
  if (validate) {
    // Loads into a world of its own that is never run, without making a delegate or an app.
    Engine engine;
    World world(engine);
    LevelLoader loader;
    if (loader.Load(world, opt.level)) {
      // Warnings do not refuse the level: it plays, but a player may find it unfair.
      for (const std::string& w : TrackFairness::Check(world))
        std::printf("%s: warning: %s\n", Printable(opt.level).c_str(), Printable(w).c_str());
      std::printf("%s: ok\n", Printable(opt.level).c_str());
      return 0;
    }
    // Problems go to standard output like the ok line, while command line errors go to standard
    // error.
    for (const std::string& e : loader.Errors()) std::printf("%s\n", Printable(e).c_str());
    return 1;
  }
  // Without a window or a replay nobody else would give input. A headless replay keeps the
  // autopilot off.
  if (opt.headless && opt.replay.empty()) autopilot = true;
  // A watched autopilot plays round after round: it taps the result panel's button.
  if (reloadAtEnd && !autopilot)
    return Usage("--reload-at-end needs the autopilot (--autopilot, or a headless run without --replay)");
  // Comes after the check above, which is about what the caller asked for. A headless autopilot
  // still reloads only when told to.
  if (autopilot && !opt.headless) reloadAtEnd = true;
  // Both flags are handed over here, so they must have their final values by now. Declared before
  // the app, the delegate is also destroyed after it.
  RunnerDelegate delegate(opt, autopilot, reloadAtEnd);
  if (!levelGiven) {
    // Any run that is headless or played by the autopilot counts as unattended, and so keeps no
    // progress unless --progress names a file.
    auto campaign = OpenCampaign(progressFile, resetProgress, opt.headless || autopilot);
    // StartCampaign has already printed the reasons.
    if (!campaign) return 2;
    delegate.PlayCampaign(std::move(campaign));
  }
  App app(opt, delegate);
#ifndef __EMSCRIPTEN__
  // Left out for Emscripten together with the editor's header above, so there the app gets no
  // factory.
  app.SetToolsFactory([](const std::string& level, std::string& error) -> std::unique_ptr<AppTools> {
    return EditorTools::Create(level, error);
  });
#endif
  return app.Run();
}
