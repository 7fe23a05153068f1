#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>

// The level editor's undo and redo: each step holds what it changed in the level's file texts
// (as the span that differs, not the whole text) and how to put the world back and forward.
// The steps of one drag are one step: a step with the same merge key joins the last one until
// Seal() closes it. The oldest steps are dropped past kMaxSteps.
class EditHistory {
 public:
  static constexpr size_t kMaxSteps = 256;

  struct TextChange {
    size_t at = 0;
    std::string before, after;  // the differing span of the text, before and after
  };
  struct Step {
    std::string label;
    std::string mergeKey;  // empty: never merges
    std::map<std::string, TextChange> files;
    std::function<void()> undo, redo;  // the world's side
  };

  // The step turning the texts before into the texts after (only the files that differ).
  static std::map<std::string, TextChange> Diff(const std::map<std::string, std::string>& before,
                                                const std::map<std::string, std::string>& after);

  // Records a step done already, from the texts of the files it changed before and after it;
  // redo steps above the present are dropped.
  void Push(Step step, const std::map<std::string, std::string>& before,
            const std::map<std::string, std::string>& after);
  void Seal() {
    open_ = false;
    openBefore_.clear();
  }
  // The step to undo or redo (its texts and world are the caller's to change); null if none.
  const Step* Undo();
  const Step* Redo();
  // The step done last (the caller may give it its world's side once the world is changed).
  Step* Top() { return cursor_ ? &steps_[cursor_ - 1] : nullptr; }
  bool CanUndo() const { return cursor_ > 0; }
  bool CanRedo() const { return cursor_ < steps_.size(); }
  size_t Size() const { return steps_.size(); }
  const std::string& NextUndoLabel() const;
  const std::string& NextRedoLabel() const;

  // The files as saved are the present state; UnsavedSteps counts the steps between it and now.
  void MarkSaved() { saved_ = static_cast<long>(cursor_); }
  size_t UnsavedSteps() const;
  void Clear();

 private:
  std::deque<Step> steps_;
  size_t cursor_ = 0;  // steps below it are done
  long saved_ = 0;      // the cursor at the last save; -1 once that state cannot be reached
  bool open_ = false;   // the top step still takes merges
  std::map<std::string, std::string> openBefore_;  // the open step's files as they were at its start
};
