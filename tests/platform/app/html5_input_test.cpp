#include "platform/app/html5_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

bool Held(const InputState& s, Key k) { return s.keys[static_cast<size_t>(k)]; }

// A 270x844 CSS canvas: its shorter side is half of kTouchUnitsShortSide, so a CSS pixel is two
// touch units.
Html5Input PhoneInput() {
  Html5Input in;
  in.SetSize(270, 844);
  return in;
}

TEST(Html5Input, TouchPositionsBecomeTouchUnitsFromTheBottomLeft) {
  Html5Input in = PhoneInput();
  InputState s;
  in.TouchStart(7, 100, 200);
  in.Apply(s);
  EXPECT_TRUE(s.pointerDown);
  EXPECT_FLOAT_EQ(s.pointer.x, 200);
  EXPECT_FLOAT_EQ(s.pointer.y, (844 - 200) * 2);
  in.TouchMove(7, 150, 844);
  in.Apply(s);
  EXPECT_FLOAT_EQ(s.pointer.x, 300);
  EXPECT_FLOAT_EQ(s.pointer.y, 0);
  in.TouchEnd(7, 160, 800);
  in.Apply(s);
  EXPECT_FALSE(s.pointerDown);
  EXPECT_FLOAT_EQ(s.pointer.x, 320);
}

// The same share of the screen's shorter side is the same travel on any screen, in portrait
// and on its side alike.
TEST(Html5Input, AFingersTravelIsAShareOfTheScreenNotOfItsPixels) {
  const float sizes[][2] = {{360, 800}, {390, 844}, {412, 915}, {768, 1024}, {844, 390}, {915, 412}};
  for (const auto& size : sizes) {
    Html5Input in;
    in.SetSize(size[0], size[1]);
    const float shorter = std::min(size[0], size[1]);
    InputState s;
    in.TouchStart(1, shorter * 0.5f, 100);
    in.Apply(s);
    const float from = s.pointer.x;
    in.TouchMove(1, shorter * 0.6f, 100);
    in.Apply(s);
    EXPECT_NEAR(s.pointer.x - from, kTouchUnitsShortSide * 0.1f, 1e-3) << size[0] << "x" << size[1];
  }
}

TEST(Html5Input, ATapWithinOneFrameIsSeenAsAPressThenARelease) {
  Html5Input in = PhoneInput();
  InputState s;
  in.TouchStart(1, 10, 10);
  in.TouchEnd(1, 10, 10);
  in.TouchStart(2, 50, 50);  // a second tap right after
  in.Apply(s);
  EXPECT_TRUE(s.pointerDown);
  in.Apply(s);
  EXPECT_FALSE(s.pointerDown);
  in.Apply(s);
  EXPECT_TRUE(s.pointerDown);
  EXPECT_FLOAT_EQ(s.pointer.x, 100);
  EXPECT_FALSE(in.Pending());

  // The same for a key pressed and let go between two frames.
  in.Key("KeyD", true);
  in.Key("KeyD", false);
  in.Apply(s);
  EXPECT_TRUE(Held(s, Key::D));
  in.Apply(s);
  EXPECT_FALSE(Held(s, Key::D));
}

TEST(Html5Input, OnlyTheFirstFingerDownSteers) {
  Html5Input in = PhoneInput();
  InputState s;
  in.TouchStart(1, 10, 10);
  in.TouchStart(2, 300, 300);
  in.TouchMove(2, 310, 310);
  in.Apply(s);
  EXPECT_FLOAT_EQ(s.pointer.x, 20);
  in.TouchEnd(2, 310, 310);
  in.Apply(s);
  EXPECT_TRUE(s.pointerDown) << "another finger lifting does not end the drag";
  in.TouchEnd(1, 10, 10);
  in.TouchMove(2, 320, 320);  // still down, but it started while the first one steered
  in.Apply(s);
  EXPECT_FALSE(s.pointerDown);
  EXPECT_FLOAT_EQ(s.pointer.x, 20);
}

TEST(Html5Input, TheLeftMouseButtonActsAsTheFirstTouch) {
  Html5Input in = PhoneInput();
  InputState s;
  in.MouseDown(2, 40, 40);  // the right button only moves the pointer
  in.Apply(s);
  EXPECT_FALSE(s.pointerDown);
  EXPECT_FLOAT_EQ(s.pointer.x, 80);
  in.MouseDown(0, 50, 50);
  in.Apply(s);
  EXPECT_TRUE(s.pointerDown);
  in.MouseMove(60, 50);
  in.MouseUp(0);  // off the canvas: the position stays the last move's
  in.Apply(s);
  EXPECT_FALSE(s.pointerDown);
  EXPECT_FLOAT_EQ(s.pointer.x, 120);
}

TEST(Html5Input, KeysByTheirPlaceOnTheKeyboard) {
  struct Case {
    const char* code;
    std::optional<Key> key;
    bool handled;  // the page suppresses the browser's own action
  };
  const Case cases[] = {
      {"ArrowLeft", Key::Left, true}, {"ArrowRight", Key::Right, true}, {"KeyA", Key::A, true},
      {"KeyD", Key::D, true},         {"KeyC", Key::C, true},           {"Space", Key::Space, true},
      {"F3", Key::F3, true},          {"Escape", Key::Escape, false},   {"F11", Key::F11, false},
      {"KeyQ", std::nullopt, false},  {"", std::nullopt, false},
  };
  for (const Case& c : cases) {
    Html5Input in = PhoneInput();
    InputState s;
    EXPECT_EQ(in.Key(c.code, true), c.handled) << c.code;
    in.Apply(s);
    InputState expected;
    if (c.key) expected.keys[static_cast<size_t>(*c.key)] = true;
    EXPECT_EQ(s, expected) << c.code;
  }
}

TEST(Html5Input, LosingFocusLetsGoOfEverything) {
  Html5Input in = PhoneInput();
  InputState s;
  in.TouchStart(1, 10, 10);
  in.MouseDown(0, 10, 10);
  in.Key("ArrowLeft", true);
  in.Apply(s);
  in.Blur();
  in.Apply(s);
  EXPECT_FALSE(s.pointerDown);
  EXPECT_FALSE(Held(s, Key::Left));
  // The finger's release after the blur changes nothing, and a new touch steers again.
  in.TouchEnd(1, 10, 10);
  in.TouchStart(3, 20, 20);
  in.Apply(s);
  EXPECT_TRUE(s.pointerDown);
  EXPECT_FLOAT_EQ(s.pointer.x, 40);
}

}  // namespace
