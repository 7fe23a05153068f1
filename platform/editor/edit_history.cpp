/*
 * Keeps a line of steps with cursor_ dividing the done from the undone. Push drops the undone
 * ones, then folds the new step into the open one or appends it. Undo and Redo only move the
 * cursor and hand back the step for the caller to apply. saved_ is a position on the same line, so
 * it is adjusted whenever steps are dropped.
 */
#include "platform/editor/edit_history.h"

#include <algorithm>

std::map<std::string, EditHistory::TextChange> EditHistory::Diff(
    const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::map<std::string, TextChange> out;
  for (const auto& [file, a] : after) {
    auto it = before.find(file);
    if (it == before.end() || it->second == a) continue;
    const std::string& b = it->second;
    size_t head = 0;
    const size_t shorter = std::min(a.size(), b.size());
    while (head < shorter && a[head] == b[head]) ++head;
    // Stopping at shorter - head keeps the common end from overlapping the common start: "aa" to
    // "aaa" gives head 2, tail 0 and an inserted "a".
    size_t tail = 0;
    while (tail < shorter - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    out[file] = TextChange{head, b.substr(head, b.size() - head - tail), a.substr(head, a.size() - head - tail)};
  }
  return out;
}

void EditHistory::Push(Step step, const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) {
  if (cursor_ < steps_.size()) {
    // A save among the dropped steps can no longer be reached by redo.
    if (saved_ > static_cast<long>(cursor_)) saved_ = -1;
    steps_.erase(steps_.begin() + static_cast<long>(cursor_), steps_.end());
    open_ = false;
  }
  // No merge right after a save: the cursor would not move, and the changed state would still
  // count as saved.
  const bool merge = open_ && !steps_.empty() && !step.mergeKey.empty() &&
                     steps_.back().mergeKey == step.mergeKey && saved_ != static_cast<long>(cursor_);
  if (!merge) openBefore_.clear();
  for (const auto& [file, text] : before) openBefore_.emplace(file, text);  // the drag's start wins
  step.files = Diff(openBefore_, after);
  if (merge) {
    // One drag: the first step's undo, the last one's redo, the texts from its start to now.
    Step& top = steps_.back();
    top.files = std::move(step.files);
    top.redo = std::move(step.redo);
    top.label = std::move(step.label);
    return;
  }
  steps_.push_back(std::move(step));
  ++cursor_;
  open_ = true;
  if (steps_.size() > kMaxSteps) {
    steps_.pop_front();
    --cursor_;
    // Dropping the oldest step shifts positions down by one; a save at 0 is lost with it.
    saved_ = saved_ > 0 ? saved_ - 1 : -1;
  }
}

const EditHistory::Step* EditHistory::Undo() {
  Seal();
  if (!cursor_) return nullptr;
  return &steps_[--cursor_];
}

const EditHistory::Step* EditHistory::Redo() {
  Seal();
  if (cursor_ >= steps_.size()) return nullptr;
  return &steps_[cursor_++];
}

const std::string& EditHistory::NextUndoLabel() const {
  static const std::string none;
  return cursor_ ? steps_[cursor_ - 1].label : none;
}

const std::string& EditHistory::NextRedoLabel() const {
  static const std::string none;
  return cursor_ < steps_.size() ? steps_[cursor_].label : none;
}

size_t EditHistory::UnsavedSteps() const {
  // Without a reachable save the count is at least 1, even with everything undone.
  if (saved_ < 0) return std::max<size_t>(cursor_, 1);
  const long d = static_cast<long>(cursor_) - saved_;
  return static_cast<size_t>(d < 0 ? -d : d);
}

void EditHistory::Clear() {
  steps_.clear();
  openBefore_.clear();
  cursor_ = 0;
  saved_ = 0;
  open_ = false;
}
