#pragma once
// Records the input state of every frame and writes it in ScriptedInput's text format, one line
// per change, so that replaying the file gives back exactly the recorded states.
#include <cstdint>
#include <string>

#include "platform/input/input.h"

class InputRecorder {
 public:
  // Where the recording is made (the level as given, its fingerprint, the seed), written before
  // the first change; called before the first Record.
  void SetOrigin(const std::string& level, uint64_t fingerprint, uint64_t seed);
  // One call per frame, in frame order; the first call is frame 0.
  void Record(const InputState& state);
  int FrameCount() const { return frames_; }
  const std::string& Text() const { return text_; }
  // On failure returns false and sets error to what went wrong with the file.
  bool Save(const std::string& path, std::string* error) const;

 private:
  void Line(const char* format, ...);

  std::string text_ = "# input recording: one line per change, from that frame on\n";
  InputState last_;  // the rest state, which a replay starts from
  int frames_ = 0;
};
