/*
 * Turns each frame's state into text lines for its differences from the previous frame, gathered
 * in memory until Save writes them out. Frames without a change add no line but still advance the
 * count.
 */
#include "platform/input/input_recorder.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>

void InputRecorder::Line(const char* format, ...) {
  char buffer[128];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length it wanted, which can exceed the buffer, so at most the 127
  // characters really written are appended.
  if (n > 0) text_.append(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

void InputRecorder::SetOrigin(const std::string& level, uint64_t fingerprint, uint64_t seed) {
  std::string shown;
  for (char c : level) shown += c == '\n' || c == '#' ? '_' : c;  // one line, no comment
  // Appended directly because a long path would be cut by Line's buffer. ScriptedInput accepts
  // level and seed lines only before the first change, hence the order of calls.
  text_ += "level " + shown + " ";
  Line("%016llx\nseed %llu\n", static_cast<unsigned long long>(fingerprint), static_cast<unsigned long long>(seed));
}

void InputRecorder::Record(const InputState& state) {
  const int frame = frames_++;
  // Nine significant digits give back the same float when read, so a replay is exact.
  if (state.pointer != last_.pointer || state.pointerDown != last_.pointerDown) {
    Line("frame %d pointer %.9g %.9g %s\n", frame, static_cast<double>(state.pointer.x),
         static_cast<double>(state.pointer.y), state.pointerDown ? "down" : "up");
  }
  for (size_t k = 0; k < state.keys.size(); ++k) {
    if (state.keys[k] == last_.keys[k]) continue;
    const std::string_view name = KeyName(static_cast<Key>(k));
    Line("frame %d key %.*s %s\n", frame, static_cast<int>(name.size()), name.data(),
         state.keys[k] ? "down" : "up");
  }
  last_ = state;
}

bool InputRecorder::Save(const std::string& path, std::string* error) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text_;
  if (out) out.flush();
  if (out) return true;
  if (error) *error = path + ": cannot write the input recording";
  return false;
}
