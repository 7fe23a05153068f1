/*
 * Puts recorded input in place of the frame's own and keeps a copy of what was played. Open
 * creates the replay and the recorder only for the options given, and Take and Finish test those
 * pointers. With both present, the recording holds the replayed input.
 */
#include "platform/app/input_tape.h"

#include <cstdio>

#include "platform/app/output_path.h"
#include "platform/core/printable.h"
#include "platform/input/input_recorder.h"
#include "platform/input/scripted_input.h"
#include "platform/level/level_fingerprint.h"
#include "platform/scene/engine.h"

// Defined here, where ScriptedInput and InputRecorder are complete types, as the unique_ptr
// members need.
InputTape::InputTape() = default;
InputTape::~InputTape() = default;

bool InputTape::Open(AppOptions& options, Engine& engine) {
  if (!options.replay.empty()) {
    replay_ = std::make_unique<ScriptedInput>();
    std::string error;
    if (!replay_->Load(options.replay, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    // Comes before the recorder is set up, because it may change options.seed and the recording
    // must name the seed that is really played.
    if (!CheckOrigin(options, engine)) return false;
  }
  if (!options.recordInput.empty()) {
    recorder_ = std::make_unique<InputRecorder>();
    recorder_->SetOrigin(OutputPath::Shown(options.level), LevelFingerprint(options.level), options.seed);
    recordFile_ = options.recordInput;
  }
  return true;
}

bool InputTape::CheckOrigin(AppOptions& options, Engine& engine) const {
  const auto& origin = replay_->RecordedOn();
  if (!origin) return true;  // a script written by hand plays on any level
  const std::string shown = Printable(options.replay);
  // Recorded with seed 7 and run with 3: an explicit --seed 3 is refused, otherwise the run
  // switches to 7 and the engine is seeded again. A recording without a seed skips this, but its
  // level is still checked.
  if (origin->seed && *origin->seed != options.seed) {
    if (options.seedGiven) {
      std::fprintf(stderr, "%s: recorded with seed %llu, not %llu: replay it without --seed or with --seed %llu\n",
                   shown.c_str(), static_cast<unsigned long long>(*origin->seed),
                   static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(*origin->seed));
      return false;
    }
    options.seed = *origin->seed;
    engine.random.Seed(options.seed);
  }
  // Only the fingerprint decides; the recorded level name serves the message alone.
  const uint64_t here = LevelFingerprint(options.level);
  if (here == origin->fingerprint) return true;
  char prints[80];
  std::snprintf(prints, sizeof prints, " (%016llx, here %016llx)", static_cast<unsigned long long>(origin->fingerprint),
                static_cast<unsigned long long>(here));
  std::fprintf(stderr, "%s: recorded on the level %s, not on %s as it is now%s: the input would steer another track\n",
               shown.c_str(), Printable(origin->level).c_str(), OutputPath::Shown(options.level).c_str(), prints);
  return false;
}

void InputTape::Take(InputState& state) {
  // The replay overwrites the whole state, so it must come before the recording.
  if (replay_) state = replay_->Step();
  if (recorder_) recorder_->Record(state);
}

bool InputTape::Finish() {
  if (!recorder_) return true;
  const std::string shown = OutputPath::Shown(recordFile_);
  std::string error;
  if (!recorder_->Save(recordFile_, &error)) {
    std::fprintf(stderr, "%s\n", Printable(error).c_str());
    return false;
  }
  std::printf("input recording: %s (%d frames)\n", shown.c_str(), recorder_->FrameCount());
  return true;
}
