#include "platform/input/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/file_read.h"
#include "platform/core/printable.h"

namespace {

// How much of a bad line an error quotes.
constexpr size_t kQuotedBytes = 80;

// Shared by the two checks that reject a line's general shape, a wrong start and a wrong kind or
// word count.
constexpr std::string_view kExpected =
    "expected 'frame N pointer X Y down|up' or 'frame N key NAME down|up'";

// The words are views into the given line, so they are valid only as long as the text behind it. A
// carriage return counts as a blank, which lets files with Windows line ends parse.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole word must be consumed: "12" passes, "12x", "-1" and a number too large for int do not.
bool ParseFrame(std::string_view word, int& frame) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), frame);
  return ec == std::errc{} && end == word.data() + word.size() && frame >= 0;
}

// strtof also accepts "inf" and "nan" and returns infinity on overflow; the isfinite test turns
// these away.
bool ParseCoordinate(std::string_view word, float& value) {
  const std::string text(word);  // strtof needs a terminated string
  char* end = nullptr;
  value = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && !text.empty() && std::isfinite(value);
}

bool ParseDown(std::string_view word, bool& down) {
  if (word == "down") down = true;
  else if (word == "up") down = false;
  else return false;
  return true;
}

}  // namespace

bool ScriptedInput::Parse(std::string_view text, std::string* error) {
  // Gathered in file order and sorted once at the end: inserting each change in frame order
  // as it comes would take quadratic time for a file out of frame order.
  std::vector<Change> changes;
  std::optional<Origin> origin;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    ++lineNumber;
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = Words(line);
    if (w.empty()) continue;

    auto fail = [&](std::string_view what) {
      if (error) {
        // Quoted escaped and cut short: the file may be anything, binary garbage included.
        const std::string_view shown = line.substr(0, kQuotedBytes);
        *error = "line " + std::to_string(lineNumber) + ": " + std::string(what) + ", found '" +
                 Printable(shown) + (shown.size() < line.size() ? "'..." : "'");
      }
      return false;
    };
    if (w[0] == "level" && w.size() >= 3 && changes.empty()) {
      Origin o = origin.value_or(Origin{});
      const std::string_view hex = w.back();
      const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), o.fingerprint, 16);
      if (ec != std::errc{} || end != hex.data() + hex.size()) return fail("a level line ends with its fingerprint");
      const size_t from = static_cast<size_t>(w[1].data() - line.data());
      o.level = std::string(line.substr(from, static_cast<size_t>(hex.data() - line.data()) - from));
      while (!o.level.empty() && (o.level.back() == ' ' || o.level.back() == '\t')) o.level.pop_back();
      origin = std::move(o);
      continue;
    }
    if (w[0] == "seed" && w.size() == 2 && changes.empty()) {
      uint64_t seed = 0;
      const auto [end, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), seed);
      if (ec != std::errc{} || end != w[1].data() + w[1].size()) return fail("a seed is a whole number");
      if (!origin) origin = Origin{};
      origin->seed = seed;
      continue;
    }
    int frame = 0;
    if (w[0] != "frame" || w.size() < 2) return fail(kExpected);
    if (!ParseFrame(w[1], frame)) return fail("frame must be a whole number of 0 or more");
    if (w.size() == 6 && w[2] == "pointer") {
      Vec2 p;
      bool down = false;
      if (!ParseCoordinate(w[3], p.x) || !ParseCoordinate(w[4], p.y)) {
        return fail("pointer coordinates must be finite numbers");
      }
      if (!ParseDown(w[5], down)) return fail("pointer state must be 'down' or 'up'");
      changes.push_back({Change::Kind::Pointer, frame, p, Key::Left, down});
      continue;
    }
    if (w.size() == 5 && w[2] == "key") {
      const auto key = KeyFromName(w[3]);
      bool down = false;
      if (!key) return fail("unknown key (Left, Right, A, D, C, Escape, F3, F11, Space)");
      if (!ParseDown(w[4], down)) return fail("key state must be 'down' or 'up'");
      changes.push_back({Change::Kind::Key, frame, Vec2{0, 0}, *key, down});
      continue;
    }
    return fail(kExpected);
  }
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.frame < b.frame; });
  changes_ = std::move(changes);
  origin_ = std::move(origin);
  Rewind();
  return true;
}

bool ScriptedInput::Load(const std::string& path, std::string* error) {
  // A FIFO or a device would block the read or never end, a file of /proc is not what it
  // says: only a regular file of data is a script.
  std::string text, found;
  if (!ReadRegularFile(path, kMaxBytes, text, found)) {
    if (error) *error = Printable(path) + ": cannot open the input script: " + found;
    return false;
  }
  std::string lineError;
  if (Parse(text, &lineError)) return true;
  if (error) *error = Printable(path) + ": " + lineError;
  return false;
}

void ScriptedInput::SetPointer(int frame, Vec2 position, bool down) {
  Insert({Change::Kind::Pointer, frame, position, Key::Left, down});
}

void ScriptedInput::SetKey(int frame, Key key, bool down) {
  Insert({Change::Kind::Key, frame, Vec2{0, 0}, key, down});
}

void ScriptedInput::Insert(const Change& change) {
  // After every change of the same frame, so same-frame changes keep their order.
  const auto at = std::upper_bound(changes_.begin(), changes_.end(), change.frame,
                                   [](int f, const Change& c) { return f < c.frame; });
  // Taken before the insertion, which invalidates the iterator.
  const auto index = static_cast<size_t>(at - changes_.begin());
  changes_.insert(at, change);
  // From cursor_ on nothing has been applied yet, so Step will still meet the change.
  if (index >= cursor_) return;
  // A change for a frame the replay has passed: rebuild the state up to there, so Step keeps
  // giving what StateAt gives and the replay goes on at the same frame.
  const int resumeAt = nextFrame_;
  // With changes at frames 0, 5 and 9 and six steps taken, cursor_ is 2. A new change at frame 3
  // lands at index 1, so the replay starts over and takes six steps again.
  Rewind();
  while (nextFrame_ < resumeAt) Step();
}

void ScriptedInput::Apply(const Change& change, InputState& state) {
  if (change.kind == Change::Kind::Pointer) {
    state.pointer = change.position;
    state.pointerDown = change.down;
    return;
  }
  const auto k = static_cast<size_t>(change.key);
  // Key::Count or a larger value would index past the array, so such a change has no effect.
  if (k < state.keys.size()) state.keys[k] = change.down;
}

const InputState& ScriptedInput::Step() {
  // "At or before" rather than "equal": a change added late for a passed frame, but behind the
  // applied ones, is picked up by the next call.
  while (cursor_ < changes_.size() && changes_[cursor_].frame <= nextFrame_) {
    Apply(changes_[cursor_++], current_);
  }
  ++nextFrame_;
  return current_;
}

void ScriptedInput::Rewind() {
  cursor_ = 0;
  nextFrame_ = 0;
  current_ = InputState{};
}

InputState ScriptedInput::StateAt(int frame) const {
  InputState state;
  for (const Change& c : changes_) {
    // The list is sorted by frame, so the first later change ends the search. StateAt(0) matches
    // the first Step after a rewind.
    if (c.frame > frame) break;
    Apply(c, state);
  }
  return state;
}
