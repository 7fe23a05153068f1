#pragma once
#include <string>

// A level file's text as the editor reads and saves it.
bool ReadText(const std::string& file, std::string& text);
// Written beside and renamed over the file, so a failed save leaves the old text whole.
bool WriteText(const std::string& file, const std::string& text);
