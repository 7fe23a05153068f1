#pragma once
#include <memory>
#include <string>

#include "platform/app/app_options.h"
#include "platform/input/input.h"

class InputRecorder;
class ScriptedInput;
struct Engine;

// The run's input on file: a replay (--replay) plays a recorded or hand-written input in place
// of the devices and the autopilot; a recording (--record-input) keeps the input of every frame
// as it was played, with the level and seed it was made on. Neither: every call does nothing.
class InputTape {
 public:
  InputTape();
  ~InputTape();
  // Before the run: the replay read and checked against the level it was recorded on (its seed
  // taken into the options and the engine, unless one was given), the recording begun. False,
  // with a line printed, when the replay cannot be played here.
  bool Open(AppOptions& options, Engine& engine);
  // The frame's input, once the devices and the autopilot have given theirs.
  void Take(InputState& state);
  // Writes the recording; false, with a line printed, when it cannot.
  bool Finish();

 private:
  // A recording replayed on its own level (and seed, unless one was given); false with a line.
  bool CheckOrigin(AppOptions& options, Engine& engine) const;

  std::unique_ptr<ScriptedInput> replay_;
  std::unique_ptr<InputRecorder> recorder_;
  std::string recordFile_;
};
