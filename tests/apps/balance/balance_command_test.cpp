// The balance command as a designer runs it: its help, its refusals, and a small report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Returns the shell's exit code, or -1 when the shell did not exit normally. When asked for, the
// output replaces the string's old content and holds stdout and stderr together, so a test can
// look for a refusal without knowing which stream it went to.
int Balance(const std::string& args, std::string* output = nullptr) {
  // One file per process: ctest runs the tests of this file side by side.
  const fs::path log = fs::temp_directory_path() / ("balance_command_" + std::to_string(getpid()) + ".txt");
  // The cd makes relative paths such as levels/default/rush.json resolve from the source folder.
  // The arguments go in unquoted, so the shell splits them into options.
  const std::string command = std::string("cd ") + SOURCE_DIR + " && " + BALANCE_PATH + " " + args + " >" +
                              log.string() + " 2>&1";
  const int status = std::system(command.c_str());
  if (output) {
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    *output = s.str();
  }
  fs::remove(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(BalanceCommand, HelpAndRefusals) {
  std::string out;
  EXPECT_EQ(Balance("--help", &out), 0);
  EXPECT_NE(out.find("--seeds N"), std::string::npos) << out;
  const struct {
    const char* args;
    const char* says;
  } refusals[] = {
      {"--model expert", "no model named 'expert'"},
      {"--seeds 0", "--seeds needs a whole number of at least 1"},
      {"-j", "-j needs a value"},
      {"--level no/such/level.json", "cannot read the level no/such/level.json"},
      {"--frobnicate 3", "unknown option '--frobnicate'"},
  };
  for (const auto& r : refusals) {
    EXPECT_EQ(Balance(r.args, &out), 2) << r.args;
    EXPECT_NE(out.find(r.says), std::string::npos) << r.args << ": " << out;
  }
}

TEST(BalanceCommand, WritesTheReportWithItsPictures) {
  const fs::path dir = fs::temp_directory_path() / "balance_command_report";
  // Pictures or a report left by an earlier run would satisfy the checks below even if this run
  // wrote nothing.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string out;
  // One level, two models and two seeds make 1 x 2 x 2 = 4 runs, shared by two workers.
  ASSERT_EQ(Balance("--level levels/default/rush.json --model skilled --model blind --seeds 2 -j 2 --out " +
                    (dir / "report.md").string() + " --runs " + (dir / "runs.tsv").string(),
                &out),
            0)
      << out;
  EXPECT_NE(out.find("levels/default/rush.json skilled: success"), std::string::npos) << out;
  std::ifstream md(dir / "report.md");
  std::stringstream text;
  text << md.rdbuf();
  EXPECT_NE(text.str().find("![Success per model and level](report_success.png)"), std::string::npos);
  EXPECT_NE(text.str().find("| skilled |"), std::string::npos);
  for (const char* png : {"report_success.png", "report_failures.png"}) {
    // Asserted first because file_size throws on a missing file, which would hide the picture's
    // name.
    ASSERT_TRUE(fs::exists(dir / png)) << png;
    EXPECT_GT(fs::file_size(dir / png), 1000u) << png;
  }
  std::ifstream runs(dir / "runs.tsv");
  int lines = 0;
  for (std::string line; std::getline(runs, line);) ++lines;
  EXPECT_EQ(lines, 1 + 4) << "a header and one line per run";
  fs::remove_all(dir);
}

}  // namespace
