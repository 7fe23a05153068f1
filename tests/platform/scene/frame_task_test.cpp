/*
 * Checks when coroutine tasks resume, how they nest and what ends them. Task steps write marks
 * made of a tag, the frame number and a phase string; the fixture, the owner's update hook and a
 * world system change that string as the frame advances, so a step resumed too early or too late
 * shows the wrong phase. A task runs inside StartTask up to its first wait, and later steps run
 * from Tick.
 */
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {
using Log = std::vector<std::string>;

// Each step records "<tag>@<frame>:<phase>" so that tests can see where it resumed.
// Marks the phases around the task phases: after the per-frame hooks comes "tasks", after
// rendering "end".
class PhaseMarker : public WorldSystem {
 public:
  explicit PhaseMarker(World&) {}
  void RunPhase(FramePhase p) override {
    // The pointer is null until TaskTest sets it, which happens after the system has been created.
    if (p == FramePhase::Render && phase) *phase = "end";
  }
  std::string* phase = nullptr;
};

struct TaskTest : SceneTest {
  Recorder* owner;
  std::string phase = "load";
  std::vector<std::string> marks;
  TaskTest() {
    world.BeginLoading();
    owner = Make("owner");
    world.FinishLoading();
    // The owner is the only behaviour here, so once its update has run the per-frame hooks are
    // over; a step resumed before that would be marked "update".
    owner->onUpdate = [this](Recorder&) { phase = "tasks"; };
    world.GetOrAddSystem<PhaseMarker>().phase = &phase;
  }
  void Mark(const std::string& tag) {
    marks.push_back(tag + "@" + std::to_string(world.Frame()) + ":" + phase);
  }
  void Tick() {
    phase = "update";
    world.Tick(0.1f);
    phase = "idle";
  }
};

FrameTask Waits(TaskTest& t) {
  t.Mark("first");
  co_await NextFrame{};
  t.Mark("next");
  co_await EndOfFrame{};
  t.Mark("end");
  co_await Seconds{0.25f};
  t.Mark("seconds");
  // The condition is held by the waiting task and refers to the fixture, which must therefore
  // outlive the task.
  co_await Until{[&t] { return t.world.Frame() >= 7; }};
  t.Mark("until");
}

TEST(FrameTasks, EachWaitResumesInItsPhaseOfTheRightFrame) {
  TaskTest t;
  t.Tick();  // frame 1
    t.phase = "start-call";
  t.owner->StartTask(Waits(t));
  // 2: next, then end of frame 2 (time 0.2); 0.25 s later is 0.45, so frame 5 (time 0.5);
  // the condition holds from frame 7.
  for (int i = 0; i < 7; ++i) t.Tick();
  EXPECT_EQ(t.marks, (Log{"first@1:start-call", "next@2:tasks", "end@2:end", "seconds@5:tasks",
                        "until@7:tasks"}));
  EXPECT_EQ(t.world.Tasks().RunningCount(), 0u);
}

FrameTask Child(TaskTest& t) {
  t.Mark("child-start");
  co_await NextFrame{};
  t.Mark("child-end");
}

FrameTask Parent(TaskTest& t) {
  co_await Child(t);
  t.Mark("parent-after");
  // The second child starts in the step that ended the first, without waiting a frame, so two
  // ticks are enough: the first child ends in frame 2 and the second in frame 3.
  co_await Child(t);
  t.Mark("parent-done");
}

TEST(FrameTasks, NestedTaskStartsAtOnceAndResumesItsParentInTheSamePhase) {
  TaskTest t;
  t.Tick();
    t.phase = "start-call";
  t.owner->StartTask(Parent(t));
  t.Tick();
  t.Tick();
  EXPECT_EQ(t.marks, (Log{"child-start@1:start-call", "child-end@2:tasks", "parent-after@2:tasks",
                        "child-start@2:tasks", "child-end@3:tasks", "parent-done@3:tasks"}));
}

FrameTask Forever(int& steps) {
  for (;;) {
    ++steps;
    co_await NextFrame{};
  }
}

TEST(FrameTasks, StoppingOrDeactivatingTheOwnerEndsTasksWithWhatTheyRunNested) {
  TaskTest t;
  int steps = 0;
  // The count is 1 as soon as StartTask returns, and the tick makes it 2.
  const TaskHandle h = t.owner->StartTask(Forever(steps));
  t.Tick();
  EXPECT_EQ(steps, 2);
  t.owner->StopTask(h);
  EXPECT_FALSE(t.owner->IsTaskRunning(h));
  t.Tick();
  EXPECT_EQ(steps, 2);

  // The counter comes in as a parameter because parameters live in the coroutine's frame, while
  // captures would stay in the lambda object.
  auto nested = [](int& s) -> FrameTask { co_await Forever(s); };
  t.owner->StartTask(nested(steps));
  EXPECT_EQ(steps, 3);
  t.owner->Object().SetActive(false);
  EXPECT_EQ(t.world.Tasks().RunningCount(), 0u);
  // Switching the owner on again does not revive the ended tasks, so the count stays at 3.
  t.owner->Object().SetActive(true);
  t.Tick();
  EXPECT_EQ(steps, 3);
  // An inactive behaviour cannot start one.
  t.owner->Object().SetActive(false);
  // The refused start gives a handle that tests false, and the body does not run even to its first
  // wait.
  EXPECT_FALSE(t.owner->StartTask(Forever(steps)));
  EXPECT_EQ(steps, 3);
}

FrameTask StopsItself(TaskTest& t, TaskHandle* self) {
  // The caller's handle is assigned only once StartTask returns, so this wait must come before
  // self is read.
  co_await NextFrame{};
  t.owner->StopTask(*self);
  t.Mark("after-stop");  // the step finishes; the task never resumes
  co_await NextFrame{};
  t.Mark("never");
}

TEST(FrameTasks, ATaskStoppedInsideItsOwnStepEndsWhenTheStepYields) {
  TaskTest t;
  TaskHandle h;
  h = t.owner->StartTask(StopsItself(t, &h));
  t.Tick();
  t.Tick();
  EXPECT_EQ(t.marks, (Log{"after-stop@1:tasks"}));
  EXPECT_EQ(t.world.Tasks().RunningCount(), 0u);
}

}  // namespace
