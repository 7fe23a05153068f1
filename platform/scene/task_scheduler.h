#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/frame_task.h"

class Behaviour;

// Owns the running root tasks and resumes them at their wait points. Iteration is in start
// order, so tasks resumed in the same phase run in the order they were started.
class TaskScheduler {
 public:
  TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  ~TaskScheduler();

  TaskHandle Start(FrameTask task, Behaviour* owner);
  void Stop(TaskHandle handle);
  bool IsRunning(TaskHandle handle) const;
  // Stops every task in the owner's list (the list is the owner's and is cleared).
  void StopAll(std::vector<uint32_t>& ownerSlots);

  // frame: the index of the frame being run; time: game time in seconds.
  void BeginFrame(int64_t frame, float time) {
    frame_ = frame;
    time_ = time;
    endOfFramePassed_ = false;
  }
  // Resumes tasks waiting for the next frame, for seconds or for a condition.
  void RunFrameWaits();
  // Resumes tasks waiting for the end of this frame.
  void RunEndOfFrame();

  size_t RunningCount() const { return running_; }

  // Called by the awaiters.
  void WaitNextFrame(uint32_t record, coro::coroutine_handle<> leaf);
  void WaitEndOfFrame(uint32_t record, coro::coroutine_handle<> leaf);
  void WaitSeconds(uint32_t record, coro::coroutine_handle<> leaf, float seconds);
  void WaitUntil(uint32_t record, coro::coroutine_handle<> leaf, WaitCondition predicate);
  void OnRootFinished(uint32_t record);

 private:
  enum class Wait : uint8_t { None, Frame, EndOfFrame, Done };
  struct Record {
    FrameTask::Handle root;
    coro::coroutine_handle<> leaf;
    Behaviour* owner = nullptr;
    WaitCondition predicate;
    int64_t readyFrame = 0;
    float wakeTime = 0;
    uint32_t generation = 0;
    Wait wait = Wait::None;
    bool inUse = false;
    bool resuming = false;
    bool stopRequested = false;
  };

  void Resume(uint32_t slot);
  void Free(uint32_t slot);
  void Compact();

  std::vector<Record> records_;
  std::vector<uint32_t> freeSlots_;
  std::vector<TaskHandle> order_;  // in start order; ended ones are compacted away
  size_t running_ = 0;
  int64_t frame_ = 0;
  float time_ = 0;
  bool endOfFramePassed_ = false;
  bool needsCompact_ = false;
};
