#include "platform/scene/task_scheduler.h"

#include <algorithm>

#include "platform/scene/behaviour.h"

TaskScheduler::TaskScheduler() {
  // Room for the tweens of a busy moment (every garment of a troop blinking at once).
  constexpr size_t kRoom = 256;
  records_.reserve(kRoom);
  freeSlots_.reserve(kRoom);
  order_.reserve(kRoom);
}

TaskScheduler::~TaskScheduler() {
  for (Record& r : records_)
    if (r.inUse && r.root) r.root.destroy();
}

TaskHandle TaskScheduler::Start(FrameTask task, Behaviour* owner) {
  FrameTask::Handle h = task.Release();
  if (!h) return {};
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
  }
  Record& r = records_[slot];
  r.root = h;
  r.leaf = h;
  r.owner = owner;
  r.wait = Wait::None;
  r.inUse = true;
  r.stopRequested = false;
  h.promise().scheduler = this;
  h.promise().record = slot;
  order_.push_back({slot, r.generation});
  ++running_;
  if (owner) owner->taskSlots_.push_back(slot);
  const TaskHandle handle{slot, r.generation};
  Resume(slot);  // the first step runs inside the start call
  return handle;
}

void TaskScheduler::Resume(uint32_t slot) {
  {
    Record& r = records_[slot];
    r.wait = Wait::None;
    r.resuming = true;
    coro::coroutine_handle<> leaf = r.leaf;
    leaf.resume();
  }
  // records_ may have grown while the step ran: index again.
  Record& r = records_[slot];
  r.resuming = false;
  if (r.wait == Wait::Done || r.stopRequested) Free(slot);
}

void TaskScheduler::Free(uint32_t slot) {
  Record& r = records_[slot];
  if (!r.inUse) return;
  FrameTask::Handle root = r.root;
  Behaviour* owner = r.owner;
  r.root = {};
  r.leaf = {};
  r.owner = nullptr;
  r.predicate = nullptr;
  r.inUse = false;
  r.wait = Wait::None;
  ++r.generation;
  freeSlots_.push_back(slot);
  needsCompact_ = true;
  --running_;
  if (owner) {
    auto& slots = owner->taskSlots_;
    auto it = std::find(slots.begin(), slots.end(), slot);
    if (it != slots.end()) slots.erase(it);
  }
  // Destroying the root destroys the nested chain it holds.
  if (root) root.destroy();
}

void TaskScheduler::Stop(TaskHandle handle) {
  if (!IsRunning(handle)) return;
  Record& r = records_[handle.slot];
  if (r.resuming) {
    r.stopRequested = true;  // a frame cannot be destroyed while it runs; Resume frees it
    return;
  }
  Free(handle.slot);
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
  if (!handle || handle.slot >= records_.size()) return false;
  const Record& r = records_[handle.slot];
  return r.inUse && r.generation == handle.generation && !r.stopRequested;
}

void TaskScheduler::StopAll(std::vector<uint32_t>& ownerSlots) {
  // Free edits the list; work from a copy of each slot.
  while (!ownerSlots.empty()) {
    const uint32_t slot = ownerSlots.back();
    Record& r = records_[slot];
    if (r.resuming) {
      r.stopRequested = true;
      r.owner = nullptr;
      ownerSlots.pop_back();
      continue;
    }
    Free(slot);
  }
}

void TaskScheduler::WaitNextFrame(uint32_t slot, coro::coroutine_handle<> leaf) {
  Record& r = records_[slot];
  r.leaf = leaf;
  r.wait = Wait::Frame;
  r.readyFrame = frame_ + 1;
  r.wakeTime = 0;
  r.predicate = nullptr;
}

void TaskScheduler::WaitSeconds(uint32_t slot, coro::coroutine_handle<> leaf, float seconds) {
  Record& r = records_[slot];
  r.leaf = leaf;
  r.wait = Wait::Frame;
  r.readyFrame = frame_ + 1;
  r.wakeTime = time_ + seconds;
  r.predicate = nullptr;
}

void TaskScheduler::WaitUntil(uint32_t slot, coro::coroutine_handle<> leaf,
                              WaitCondition predicate) {
  Record& r = records_[slot];
  r.leaf = leaf;
  r.wait = Wait::Frame;
  r.readyFrame = frame_ + 1;
  r.wakeTime = 0;
  r.predicate = std::move(predicate);
}

void TaskScheduler::WaitEndOfFrame(uint32_t slot, coro::coroutine_handle<> leaf) {
  Record& r = records_[slot];
  r.leaf = leaf;
  r.wait = Wait::EndOfFrame;
  // Asked for during the end-of-frame phase itself: the end of the next frame.
  r.readyFrame = endOfFramePassed_ ? frame_ + 1 : frame_;
  r.predicate = nullptr;
}

void TaskScheduler::OnRootFinished(uint32_t slot) { records_[slot].wait = Wait::Done; }

void TaskScheduler::RunFrameWaits() {
  // Tasks started during this loop are appended and wait at least until the next frame.
  for (size_t i = 0; i < order_.size(); ++i) {
    const uint32_t slot = order_[i].slot;
    Record& r = records_[slot];
    if (!r.inUse || r.generation != order_[i].generation) continue;
    if (r.wait != Wait::Frame || r.readyFrame > frame_) continue;
    if (r.wakeTime > time_) continue;
    if (r.predicate && !r.predicate()) continue;
    if (!records_[slot].inUse || records_[slot].stopRequested) continue;  // the predicate may stop it
    Resume(slot);
  }
  Compact();
}

void TaskScheduler::RunEndOfFrame() {
  endOfFramePassed_ = true;
  for (size_t i = 0; i < order_.size(); ++i) {
    const uint32_t slot = order_[i].slot;
    const Record& r = records_[slot];
    if (!r.inUse || r.generation != order_[i].generation) continue;
    if (r.wait != Wait::EndOfFrame || r.readyFrame > frame_) continue;
    Resume(slot);
  }
  Compact();
}

void TaskScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::erase_if(order_, [this](TaskHandle h) {
    const Record& r = records_[h.slot];
    return !r.inUse || r.generation != h.generation;
  });
}
