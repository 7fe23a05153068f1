#pragma once
// A timeline of input states: the source that tests, the autopilot and replays feed to Input.
//
// Text format, one change per line; the state holds from that frame on until a later line
// changes it. Frames count from 0, the first frame of the run. Every frame starts from the
// previous frame's state; frame 0 starts from the rest state (pointer up at 0 0, no key held).
//
//   # a comment; blank lines are ignored
//   frame 12 pointer 270 480 down     pointer at (270, 480) pixels, origin bottom left, held
//   frame 20 pointer 300 480 down     the finger (or mouse) moved while held
//   frame 21 pointer 300 480 up       released
//   frame 30 key Left down            a key went down; names as KeyName gives them
//   frame 45 key Left up
//
// Lines may come in any frame order; lines of the same frame apply in file order. A recording
// also says where it was made, before its first change (scripts written by hand may leave it out):
//
//   level levels/default/level.json 3f2a9c0d1e4b5a67   the level as given, and its fingerprint
//   seed 1                                             the seed of the run
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

class ScriptedInput {
 public:
  // Parses the text format above. On a bad line returns false, leaves this script unchanged
  // and sets error to "line N: ..." saying what was expected and what was found.
  bool Parse(std::string_view text, std::string* error);
  // Reads and parses a regular file of at most kMaxBytes; errors name the file.
  bool Load(const std::string& path, std::string* error);
  // An hour of play with a change every frame is a few megabytes.
  static constexpr size_t kMaxBytes = 64u << 20;

  // Where a recording was made, when its file says so.
  struct Origin {
    std::string level;
    uint64_t fingerprint = 0;
    std::optional<uint64_t> seed;
  };
  const std::optional<Origin>& RecordedOn() const { return origin_; }

  // Building in code: each call is one change from frame on, like one line of the format.
  void SetPointer(int frame, Vec2 position, bool down);
  void SetKey(int frame, Key key, bool down);

  // The state of the next frame of a replay; the first call gives frame 0. No allocation.
  const InputState& Step();
  // Starts the replay over at frame 0.
  void Rewind();
  int NextFrame() const { return nextFrame_; }

  // The state of any frame, computed from the start (for tests and tools, not per frame).
  InputState StateAt(int frame) const;
  // The last frame that changes anything; -1 for an empty script.
  int LastChangeFrame() const { return changes_.empty() ? -1 : changes_.back().frame; }

 private:
  struct Change {
    enum class Kind { Pointer, Key } kind;
    int frame;
    Vec2 position;  // Pointer
    Key key;        // Key
    bool down;
  };

  void Insert(const Change& change);
  static void Apply(const Change& change, InputState& state);

  std::optional<Origin> origin_;
  std::vector<Change> changes_;  // sorted by frame, stable within a frame
  size_t cursor_ = 0;            // first change not yet applied by Step
  int nextFrame_ = 0;
  InputState current_;
};
