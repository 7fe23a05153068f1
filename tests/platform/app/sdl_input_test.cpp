// The same gestures through SDL's event queue and through a scripted timeline give the same
// per-frame input: the window and the autopilot or a replay feed the game alike.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/app/sdl_input.h"
#include "platform/input/scripted_input.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kDt = 1 / 30.f;

struct Frame {
  std::vector<SDL_Event> events;
};

SDL_Event MouseButton(bool down, int x, int yFromTop) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = yFromTop;
  return e;
}
SDL_Event MouseMove(int x, int yFromTop) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = yFromTop;
  return e;
}
SDL_Event Key(bool down, SDL_Scancode code) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}
SDL_Event Finger(Uint32 type, float x, float yFromTop) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = yFromTop;
  return e;
}

struct Snapshot {
  int touches;
  Vec2 delta;
  bool held, down, up;
  Vec2 pointer;
  float axis;
  bool leftKey;
};

Snapshot Take(const Input& in) {
  return {in.TouchCount(), in.GetTouch(0).deltaPosition, in.GetMouseButton(0), in.GetMouseButtonDown(0),
          in.GetMouseButtonUp(0), in.MousePosition(), in.GetAxis("Horizontal"), in.GetKey(Key::Left)};
}

TEST(SdlInput, EventsThroughTheQueueMatchTheScriptedTimeline) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // A mouse drag, a key held for a few frames, then a finger drag.
  std::vector<Frame> frames(14);
  frames[1].events = {MouseButton(true, 270, 480)};
  frames[2].events = {MouseMove(290, 480)};
  frames[3].events = {MouseMove(320, 470)};
  frames[4].events = {MouseButton(false, 320, 470)};
  frames[5].events = {Key(true, SDL_SCANCODE_LEFT)};
  frames[8].events = {Key(false, SDL_SCANCODE_LEFT)};
  frames[9].events = {Finger(SDL_FINGERDOWN, 0.5f, 0.75f)};
  frames[10].events = {Finger(SDL_FINGERMOTION, 0.6f, 0.75f)};
  frames[12].events = {Finger(SDL_FINGERUP, 0.6f, 0.75f)};

  const char* script =
      "frame 1 pointer 270 480 down\n"
      "frame 2 pointer 290 480 down\n"
      "frame 3 pointer 320 490 down\n"
      "frame 4 pointer 320 490 up\n"
      "frame 5 key Left down\n"
      "frame 8 key Left up\n"
      "frame 9 pointer 270 240 down\n"
      "frame 10 pointer 324 240 down\n"
      "frame 12 pointer 324 240 up\n";
  ScriptedInput scripted;
  std::string error;
  ASSERT_TRUE(scripted.Parse(script, &error)) << error;

  SdlInput sdl;
  sdl.SetWindowSize(kWidth, kHeight);
  InputState fromEvents;
  Input a, b;
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE(f);
    for (SDL_Event& e : frames[f].events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event e;
    const InputState start = fromEvents;
    while (sdl.Next(e, start, fromEvents)) sdl.Apply(e, fromEvents);
    a.BeginFrame(fromEvents, kDt);
    b.BeginFrame(scripted.Step(), kDt);
    const Snapshot sa = Take(a), sb = Take(b);
    EXPECT_EQ(sa.touches, sb.touches);
    EXPECT_EQ(sa.delta, sb.delta);
    EXPECT_EQ(sa.held, sb.held);
    EXPECT_EQ(sa.down, sb.down);
    EXPECT_EQ(sa.up, sb.up);
    EXPECT_EQ(sa.pointer, sb.pointer);
    EXPECT_FLOAT_EQ(sa.axis, sb.axis);
    EXPECT_EQ(sa.leftKey, sb.leftKey);
  }
  SDL_Quit();
}

// A click or a key tap quicker than a frame reaches the game as a press in one frame and the
// release in the next, whatever else the queue holds.
TEST(SdlInput, APressAndItsReleaseInOneFrameAreSeenOverTwo) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  std::vector<SDL_Event> burst = {MouseButton(true, 100, 200), MouseButton(false, 100, 200),
                                  Key(true, SDL_SCANCODE_M),     Key(false, SDL_SCANCODE_M),
                                  MouseButton(true, 300, 400)};
  for (SDL_Event& e : burst) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  SdlInput sdl;
  sdl.SetWindowSize(kWidth, kHeight);
  InputState state;
  Input in;
  struct Seen {
    bool down, up, keyDown, keyHeld;
  };
  const Seen want[] = {{true, false, false, false},  // the press; its release waits
                       {false, true, true, true},    // the release, then M down
                       {true, false, false, false},  // M up, the second press
                       {false, false, false, false}};
  for (const Seen& w : want) {
    SDL_Event e;
    const InputState start = state;
    while (sdl.Next(e, start, state)) sdl.Apply(e, state);
    in.BeginFrame(state, kDt);
    EXPECT_EQ(in.GetMouseButtonDown(0), w.down);
    EXPECT_EQ(in.GetMouseButtonUp(0), w.up);
    EXPECT_EQ(in.GetKeyDown(Key::M), w.keyDown);
    EXPECT_EQ(in.GetKey(Key::M), w.keyHeld);
  }
  EXPECT_EQ(in.MousePosition(), Vec2(300, kHeight - 400));
  SDL_Quit();
}

}  // namespace
