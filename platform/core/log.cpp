/*
 * Sends each line through Write, either to stderr with its level or to the captured string without
 * it.
 */
#include "platform/core/log.h"

#include <cstdio>

namespace logging {
namespace {
std::string* g_sink = nullptr;
bool g_verbose = false;

void Write(const char* level, const std::string& line) {
  if (g_sink) {
    *g_sink += line;
    *g_sink += '\n';
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", level, line.c_str());
}
}  // namespace

void Info(const std::string& line) { Write("info", line); }
void Warn(const std::string& line) { Write("warn", line); }
void Detail(const std::string& line) {
  // A capture receives detail lines even when verbose is off.
  if (g_verbose || g_sink) Write("info", line);
}
void SetVerbose(bool verbose) { g_verbose = verbose; }
// Only the pointer is kept, so the string must outlive the capture.
void Capture(std::string* sink) { g_sink = sink; }
}  // namespace logging
