#pragma once
#include <string>
#include <string_view>

// Text from outside (a file's bytes, a path, an argument) made safe to print on a terminal:
// control bytes, DEL, C1 controls and bytes that are not valid UTF-8 become \xNN, so that
// nothing read from a hostile file can move the cursor, change colours or garble the screen.
// Tab stays a tab; valid UTF-8 letters (a path with accents) stay as they are.
std::string Printable(std::string_view text);
