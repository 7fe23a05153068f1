#pragma once
#include <string>

// The engine's log. Lines go to standard error; tests can capture them.
namespace logging {
void Info(const std::string& line);
void Warn(const std::string& line);
// Capture redirects every line into the given string (one line each) until Capture(nullptr).
void Capture(std::string* sink);
}  // namespace logging
