#pragma once
// FrameTask: a resumable routine driven by the world's frame scheduler.
//
// Calling a task function only stores its arguments (the coroutine starts suspended).
// Behaviour::StartTask runs the first step at once and makes the behaviour its owner. Each step
// ends with co_await of NextFrame{}, EndOfFrame{}, Seconds{s}, Until{predicate} or another
// FrameTask, which runs nested: it starts at once and its parent resumes, in the same phase,
// the moment it ends. Stopping a task destroys its whole nested chain.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/coroutine.h"

class TaskScheduler;

class FrameTask {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    coro::coroutine_handle<> parent;  // resumed when this task ends, if it runs nested
    TaskScheduler* scheduler = nullptr;
    uint32_t record = UINT32_MAX;     // the scheduler record of the root task

    FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // Frames come from a recycling pool so that starting tweens in steady play allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };

  FrameTask() = default;
  explicit FrameTask(Handle h) : h_(h) {}
  FrameTask(FrameTask&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  FrameTask& operator=(FrameTask&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  FrameTask(const FrameTask&) = delete;
  FrameTask& operator=(const FrameTask&) = delete;
  ~FrameTask() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  Handle Release() { return std::exchange(h_, {}); }

  // co_await task: runs it nested.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().parent = parent;
      child.promise().scheduler = parent.promise().scheduler;
      child.promise().record = parent.promise().record;
      return child;
    }
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() const& noexcept { return {h_}; }
  NestedAwaiter operator co_await() const&& noexcept { return {h_}; }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Resume in the next frame, after the per-frame hooks.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume at the end of the current frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume once this many seconds of game time have passed (at the earliest in the next frame).
struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// A condition kept without the heap: a callable of up to kSize bytes (a lambda capturing a few
// pointers or values) copied into an inline buffer, with one function pointer that calls it.
class WaitCondition {
 public:
  static constexpr std::size_t kSize = 48;

  WaitCondition() = default;
  WaitCondition(std::nullptr_t) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, WaitCondition> && std::is_invocable_r_v<bool, std::decay_t<F>&>)
  WaitCondition(F&& f) {  // NOLINT: converts from a lambda, as Until{[..] {..}} reads
    using Fn = std::decay_t<F>;
    static_assert(sizeof(Fn) <= kSize, "an Until condition captures too much: capture a pointer to it");
    static_assert(alignof(Fn) <= alignof(std::max_align_t));
    static_assert(std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn>,
                  "an Until condition may capture only pointers, references and plain values");
    ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
    call_ = [](void* p) -> bool { return (*static_cast<Fn*>(p))(); };
  }

  explicit operator bool() const { return call_ != nullptr; }
  bool operator()() { return call_(buffer_); }

 private:
  alignas(std::max_align_t) unsigned char buffer_[kSize] = {};
  bool (*call_)(void*) = nullptr;
};

// Resume in the first frame (from the next on) in which the predicate holds; tested once a frame.
struct Until {
  WaitCondition predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameTask::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Identifies a started task; stays safe to use after the task has ended.
struct TaskHandle {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;
  explicit operator bool() const { return slot != UINT32_MAX; }
};
