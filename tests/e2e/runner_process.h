#pragma once
// Runs the runner executable as a user would, in a folder of the test's, and keeps what it
// printed (standard output and error together) and its exit code.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

struct RunnerOutput {
  int code = -1;
  std::string text;
};

// Single-quoted for sh: every byte but the quote itself passes as it is.
inline std::string ShellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// `prefix` goes before the runner on the command line (an environment setting, xvfb-run).
inline RunnerOutput RunRunner(const std::string& folder, const std::vector<std::string>& args,
                              const std::string& prefix = "") {
  std::string command = "cd " + ShellQuoted(folder) + " && " + prefix + " " + ShellQuoted(RUNNER_PATH);
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  command += " 2>&1";
  RunnerOutput out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.text.append(buffer.data(), n);
  const int status = pclose(pipe);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}
