// Hostile and careless level files, one small fixture per class of fault: each is refused
// with its exact lines by the loader, and by the runner's --validate and by a run with exit
// code 1, in a child process under a memory limit and a watchdog (a hang or an allocation of
// what the file asks for ends the child and fails the test).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/game_types.h"
#include "platform/level/level_loader.h"
#include "platform/scene/world.h"

namespace fs = std::filesystem;

namespace {

// Address space for the child: the runner with its software GPU reserves more than 2 GB of it
// (about 80 MB resident; the driver fails now and then below that), what the hostile values
// ask for (particles, places, pixels) is tens of gigabytes.
constexpr rlim_t kChildMemory = rlim_t{4} << 30;

struct Result {
  int exitCode = -1;  // -1: killed (watchdog) or crashed
  std::string output;
};

// Runs the runner with args in a child under the memory limit, killed after 30 s.
Result RunRunner(const std::vector<std::string>& args) {
  const fs::path out = fs::temp_directory_path() / ("hostile_out_" + std::to_string(::getpid()));
  const pid_t pid = ::fork();
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizers reserve terabytes of shadow memory up front: no limit under them.
    const rlimit lim{kChildMemory, kChildMemory};
    ::setrlimit(RLIMIT_AS, &lim);
#endif
    std::FILE* f = std::freopen(out.c_str(), "w", stdout);
    if (!f || ::dup2(::fileno(stdout), 2) < 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(RUNNER_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(RUNNER_EXE, argv.data());
    ::_exit(127);
  }
  Result r;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      r.output = "(killed by the watchdog)";
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.output = "signal " + std::to_string(WTERMSIG(status)) + "\n";
  std::ifstream in(out);
  r.output.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(out);
  return r;
}

// A PNG's signature and header chunk claiming w x h pixels, with no pixel data.
std::string PngHeader(uint32_t w, uint32_t h) {
  auto be = [](uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  const std::string body = "IHDR" + be(w) + be(h) + std::string("\x08\x06\x00\x00\x00", 5);
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : body) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + body + be(~crc);
}

struct Hostile {
  const char* what;
  std::map<std::string, std::string> files;  // level.json and what it names
  std::vector<std::string> lines;             // among the lines, after the level file's path
  bool fifo = false;                          // a FIFO named pipe.json beside the level
};

std::vector<Hostile> Cases() {
  std::string many = R"({"name": "o"})";
  for (int i = 0; i < 20000; ++i) many += R"(, {"name": "o)" + std::to_string(i) + "\"}";
  std::string cutFont;
  {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    cutFont.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    cutFont.resize(std::min<size_t>(cutFont.size(), 30000));
  }
  return {
      {"sizes that would exhaust memory or never end a frame",
       {{"level.json", R"({"objects": [
          {"name": "Fx", "components": [{"type": "ParticleEmitter", "maxParticles": 2000000000, "duration": 1e-30}]},
          {"name": "Track", "components": [{"type": "SpawnController", "initialCounts": 1e9, "maxCount": 1000000000}]},
          {"name": "Rack", "components": [{"type": "RackHandler", "totalSpaces": 1000000000}]},
          {"name": "Case", "components": [{"type": "Suitcase", "towelLen": 1000000000}]}]})"}},
       {": /objects/0/components/0/duration: expected a number in 0.01..3600, found 1e-30",
        ": /objects/0/components/0/maxParticles: expected an integer in 1..10000, found 2000000000",
        ": /objects/1/components/0/initialCounts: expected a number in -100000..200, found 1000000000.0",
        ": /objects/1/components/0/maxCount: expected an integer in -100000..1000, found 1000000000",
        ": /objects/2/components/0/totalSpaces: expected an integer in 1..200, found 1000000000",
        ": /objects/3/components/0/towelLen: expected an integer in -100000..1000, found 1000000000"}},
      {"numbers that break the maths or the design",
       {{"level.json", R"({"objects": [
          {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 0, "nearClip": 5, "farClip": 5}]},
          {"name": "Gate", "components": [{"type": "Multiplier", "minRate": -1e30, "moveSpeed": -2}]},
          {"name": "Runner", "components": [{"type": "PlayerMovement", "horSpeed": 1e300}]},
          {"name": "Light", "components": [{"type": "DirectionalLight", "color": [2, 0, 0]}]}]})"}},
       {": /objects/0/components/0/fieldOfView: expected a number in 1..179, found 0",
        ": /objects/1/components/0/minRate: expected a number in -10..10, found -1e+30",
        ": /objects/1/components/0/moveSpeed: expected a number in 0..100, found -2",
        ": /objects/2/components/0/horSpeed: expected a number in 0..100, found 1e+300",
        ": /objects/3/components/0/color: expected a colour ([r, g, b] or [r, g, b, a] in 0..1, \"#rrggbb\" or "
        "\"asset:colors/name\"), found an array of 3",
        ": /objects/0/components/0/farClip: expected more than nearClip (5.000000), found 5.000000"}},
      {"a listener whose method its target lacks",
       {{"level.json", R"({"objects": [{"name": "UI", "components": [{"type": "UIManager"}]},
          {"name": "Next", "components": [{"type": "Button", "onClick": [{"target": "/UI", "method": "Nxt"}]}]}]})"}},
       {": /objects/1/components/0/onClick/0/method: expected a method of UIManager, found \"Nxt\""}},
      {"files that are not what they claim",
       {{"level.json", R"({"assets": {
          "fonts": {"notFont": {"file": "notes.ttf"}, "cut": {"file": "cut.ttf"}},
          "textures": {"huge": {"file": "huge.png"}, "folder": {"file": "icons"}},
          "materials": {"m": {"floats": 3}}}})"},
        {"notes.ttf", "this is not a font"},
        {"cut.ttf", cutFont},
        {"huge.png", PngHeader(20000, 20000)},
        {"icons/a.txt", "a folder named as an image"}},
       {": /assets/textures/huge/file: expected a PNG or JPEG image of at most 4096x4096 pixels, found \"huge.png\", an "
        "image of 20000x20000 pixels",
        ": /assets/textures/folder/file: expected a PNG or JPEG image of at most 4096x4096 pixels, found \"icons\", a "
        "folder",
        ": /assets/fonts/cut/file: expected a TrueType font file, found \"cut.ttf\", not a usable TrueType font (a font "
        "whose GPOS table ends past the file)",
        ": /assets/fonts/notFont/file: expected a TrueType font file, found \"notes.ttf\", not a usable TrueType font (no "
        "TrueType font)",
        ": /assets/materials/m/floats: expected an object of named numbers, found 3"}},
      {"totals a phone cannot hold",
       {{"level.json", R"({"assets": {"renderTargets": {"a": {"width": 4096, "height": 4096},
          "b": {"width": 4096, "height": 4096}, "c": {"width": 4096, "height": 4096}}}, "objects": [)" + many + "]}"}},
       {": /assets/renderTargets/c: expected textures and render targets of at most 33554432 pixels in all, found more",
        ": /objects/20000: expected at most 20000 objects in the level, found more"}},
      {"placements that never move on (items of no length, spacing 0)",
       {{"level.json", R"({"templates": [{"name": "Flat", "components": [{"type": "MeshRenderer"}]}],
          "objects": [{"name": "Track", "components": [{"type": "SpawnController", "spawnItem": ["template:Flat"],
            "maxCount": 50, "spacing": 0, "maxSpawnDis": 100000, "updateIntervalDis": 10000}]},
           {"name": "Tiny", "components": [{"type": "SpawnController", "spawnItem": ["template:Flat"],
            "spacing": 0.001, "randMax": [0, 0, 0.001]}]}]})"}},
       {": /objects/0/components/0/spacing: expected a spacing that moves each placement on: with randMax z and the "
        "longest item at least 0.01, found 0 with a randMax z of 0 and items at most 0 long",
        ": /objects/1/components/0/spacing: expected a spacing that moves each placement on: with randMax z and the "
        "longest item at least 0.01, found 0.001 with a randMax z of 0.001 and items at most 0 long"}},
      {"an include that names a FIFO",
       {{"level.json", R"({"include": ["pipe.json"]})"}},
       {": /include/0: expected a readable part file, found \"pipe.json\", a FIFO"},
       true},
  };
}

struct HostileLevels : testing::Test {
  static void SetUpTestSuite() { RegisterGameTypes(); }
};

TEST_F(HostileLevels, EachIsRefusedWithItsLinesAndExitCodeOneByValidateAndByARun) {
  int n = 0;
  for (const Hostile& c : Cases()) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fs::temp_directory_path() / ("hostile_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, text] : c.files) {
      fs::create_directories((dir / name).parent_path());
      std::ofstream(dir / name, std::ios::binary) << text;
    }
    if (c.fifo) {
      ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    }
    const std::string file = (dir / "level.json").string();
    std::vector<std::string> expected;
    for (const std::string& l : c.lines) expected.push_back(file + l);

    Engine engine;
    World world(engine);
    LevelLoader loader;
    EXPECT_FALSE(loader.Load(world, file));
    // The fixtures are minimal, so a behaviour may add lines of its own (a missing template).
    for (const std::string& line : expected)
      EXPECT_NE(std::find(loader.Errors().begin(), loader.Errors().end(), line), loader.Errors().end())
          << line << "\n" << testing::PrintToString(loader.Errors());

    for (const auto& args : {std::vector<std::string>{"--validate", "--level", file},
                             std::vector<std::string>{"--headless", "--level", file}}) {
      SCOPED_TRACE(args[0]);
      const Result r = RunRunner(args);
      EXPECT_EQ(r.exitCode, 1) << r.output;
      for (const std::string& line : expected) EXPECT_NE(r.output.find(line + "\n"), std::string::npos) << line << "\n" << r.output;
    }
    fs::remove_all(dir);
  }
}

// Memory running out while loading, with sizes inside the bounds (two textures of the largest
// side, 128 MB) but a smaller address space than they need: a refusal, never a terminate. The
// load runs in a forked child whose address space is what it already maps plus 96 MB.
TEST_F(HostileLevels, RunningOutOfMemoryWhileLoadingIsARefusal) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves its shadow memory up front";
#else
  const char* text =
      R"({"assets": {"textures": {"a": {"width": 4096, "height": 4096}, "b": {"width": 4096, "height": 4096}}}})";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
      std::fclose(f);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{96} << 20);
    const rlimit lim{limit, limit};
    ::setrlimit(RLIMIT_AS, &lim);
    Engine engine;
    World world(engine);
    LevelLoader loader;
    const bool loaded = loader.LoadText(world, text, "level.json", ".");
    const std::string line = loaded || loader.Errors().empty() ? "loaded" : loader.Errors()[0];
    if (::write(fds[1], line.data(), line.size()) < 0) ::_exit(3);
    ::_exit(loaded ? 0 : 1);
  }
  ::close(fds[1]);
  char buf[512] = {};
  const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0),
            "level.json: /: expected a level that fits in memory, found one whose loading ran out of it");
#endif
}

// A syntax error names the file, line and column, as an editor counts them.
TEST_F(HostileLevels, ASyntaxErrorNamesItsLineAndColumn) {
  Engine engine;
  World world(engine);
  LevelLoader loader;
  EXPECT_FALSE(loader.LoadText(world, "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}", "level.json", "."));
  ASSERT_EQ(loader.Errors().size(), 1u);
  EXPECT_EQ(loader.Errors()[0],
            "level.json:3:18: expected JSON, found a syntax error while parsing object key - unexpected ','; "
            "expected string literal");
}

}  // namespace
