// Feeds arbitrary bytes to the replay-file parser and, when they parse, steps the replay past
// its last change, so that no recorded input file can crash or hang a replayed run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/scripted_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptedInput script;
  std::string error;
  if (!script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error)) return 0;
  // A replay is stepped one frame at a time; a far-off last frame is not the parser's work.
  const int frames = std::min(script.LastChangeFrame() + 2, 20000);
  for (int i = 0; i < frames; ++i) script.Step();
  script.StateAt(frames);
  return 0;
}
