#pragma once
#include <string>

// The engine's log. Lines go to standard error; tests can capture them.
namespace logging {
void Info(const std::string& line);
void Warn(const std::string& line);
// A line only a verbose run shows (start-up chatter a player does not need).
void Detail(const std::string& line);
void SetVerbose(bool verbose);
// Capture redirects every line into the given string (one line each) until Capture(nullptr).
void Capture(std::string* sink);
}  // namespace logging
