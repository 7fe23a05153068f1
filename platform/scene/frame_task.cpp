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

// A size class runs dry when more tweens of one kind run at once than ever before: it is
// refilled several frames at a time, so that the next peaks in play find frames waiting.
void Refill(std::size_t c) {
  constexpr std::size_t kBatch = 8;
  auto* block = static_cast<char*>(::operator new(c * kGranule * kBatch));
  for (std::size_t i = 0; i < kBatch; ++i) {
    auto* n = reinterpret_cast<FreeNode*>(block + i * c * kGranule);
    n->next = g_free[c];
    g_free[c] = n;
  }
}

// The first frame ever fills the common small classes four batches deep (about 280 KB), so
// that a kind of tween first started late in a level (the finish's moves), or a new peak of
// garment tweens late in a long run, takes a waiting frame.
constexpr std::size_t kWarmClasses = 16;
constexpr int kWarmBatches = 4;
bool g_warm = false;
}  // namespace

void* FrameTask::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (!g_warm) {
    g_warm = true;
    for (std::size_t k = 1; k <= kWarmClasses; ++k)
      for (int b = 0; b < kWarmBatches; ++b) Refill(k);
  }
  if (!g_free[c]) Refill(c);
  FreeNode* n = g_free[c];
  g_free[c] = n->next;
  return n;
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
