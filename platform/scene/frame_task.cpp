#include "platform/scene/frame_task.h"

#include <new>
#include <vector>

#include "platform/scene/task_scheduler.h"

namespace {
// Size classes of 64 bytes; frames larger than the last class go to the global heap.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;

struct FreeNode {
  FreeNode* next;
};
FreeNode* g_free[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }
}  // namespace

void* FrameTask::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (FreeNode* n = g_free[c]) {
    g_free[c] = n->next;
    return n;
  }
  return ::operator new(c * kGranule);
}

void FrameTask::promise_type::operator delete(void* p, std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<FreeNode*>(p);
  n->next = g_free[c];
  g_free[c] = n;
}

coro::coroutine_handle<> FrameTask::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) return p.parent;
  if (p.scheduler) p.scheduler->OnRootFinished(p.record);
  return coro::noop_coroutine();
}

void NextFrame::await_suspend(FrameTask::Handle h) const noexcept {
  h.promise().scheduler->WaitNextFrame(h.promise().record, h);
}

void EndOfFrame::await_suspend(FrameTask::Handle h) const noexcept {
  h.promise().scheduler->WaitEndOfFrame(h.promise().record, h);
}

void Seconds::await_suspend(FrameTask::Handle h) const noexcept {
  h.promise().scheduler->WaitSeconds(h.promise().record, h, seconds);
}

void Until::await_suspend(FrameTask::Handle h) noexcept {
  h.promise().scheduler->WaitUntil(h.promise().record, h, std::move(predicate));
}
