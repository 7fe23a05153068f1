/*
 * Checks input that is written down as text and replayed frame by frame, and the recorder that
 * produces such text. ScriptedInput holds changes tied to frame numbers; Step returns the state of
 * the next frame and moves on, while StateAt looks at a frame without replaying. Changes may come
 * from parsed text, from a file or from calls made during the replay. The recorder tests close the
 * circle: states are recorded, saved, loaded and replayed, and must come back equal.
 */
#include "platform/input/scripted_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/input/input_recorder.h"

namespace {

bool KeyHeld(const InputState& s, Key k) { return s.keys[static_cast<size_t>(k)]; }

TEST(ScriptedInput, StatesHoldFromTheirFrameOn) {
  ScriptedInput script;
  std::string error;
  // The lines are not in frame order, the key lines for frames 1 and 4 coming after the pointer
  // line for frame 5, and a comment may follow a change on its line.
  ASSERT_TRUE(script.Parse(R"(# a drag and a key
frame 2 pointer 270 480 down
frame 3 pointer 300.5 470 down   # moved
frame 5 pointer 300.5 470 up

frame 1 key Left down
frame 4 key Left up
frame 4 key Space down
)",
                           &error))
      << error;
  // The highest frame number counts, not that of the last line, which is 4.
  EXPECT_EQ(script.LastChangeFrame(), 5);

  // The first Step returns frame 0, before any change, so it equals a default state.
  const InputState s0 = script.Step();
  EXPECT_EQ(s0, InputState{});
  const InputState s1 = script.Step();
  EXPECT_TRUE(KeyHeld(s1, Key::Left));
  EXPECT_FALSE(s1.pointerDown);
  const InputState s2 = script.Step();
  EXPECT_TRUE(s2.pointerDown);
  EXPECT_EQ(s2.pointer, Vec2(270, 480));
  // A pointer change leaves the keys alone: Left is held from frame 1 until its release in frame
  // 4.
  EXPECT_TRUE(KeyHeld(s2, Key::Left));
  EXPECT_EQ(script.Step().pointer, Vec2(300.5f, 470));
  const InputState s4 = script.Step();
  EXPECT_FALSE(KeyHeld(s4, Key::Left));
  EXPECT_TRUE(KeyHeld(s4, Key::Space));
  EXPECT_TRUE(s4.pointerDown);
  const InputState s5 = script.Step();
  EXPECT_FALSE(s5.pointerDown);
  EXPECT_EQ(s5.pointer, Vec2(300.5f, 470));
  EXPECT_EQ(script.Step(), s5);  // past the last change the state stays

  // Replaying to a frame and asking for it directly must agree. Frame 6 lies past the last change,
  // and Rewind is needed since earlier steps have moved the script on.
  for (int f = 0; f <= 6; ++f) {
    script.Rewind();
    for (int i = 0; i < f; ++i) script.Step();
    EXPECT_EQ(script.Step(), script.StateAt(f)) << "frame " << f;
  }
}

TEST(ScriptedInput, BuiltInCodeInAnyOrderAndDuringReplay) {
  ScriptedInput script;
  script.SetKey(3, Key::D, true);
  script.SetKey(1, Key::D, true);
  // Order of calls decides only within a frame. The press in frame 3 was added first and still
  // takes effect after the release in frame 1.
  script.SetKey(1, Key::D, false);  // same frame: the later call wins
  EXPECT_FALSE(KeyHeld(script.StateAt(1), Key::D));
  EXPECT_TRUE(KeyHeld(script.StateAt(3), Key::D));

  // The autopilot adds changes as it goes, including for the frame about to be stepped.
  for (int f = 0; f < 3; ++f) script.Step();
  script.SetPointer(3, Vec2(5, 6), true);
  const InputState s3 = script.Step();
  EXPECT_TRUE(s3.pointerDown);
  EXPECT_TRUE(KeyHeld(s3, Key::D));
  // A change for a frame already passed does not restart the replay.
  script.SetKey(0, Key::C, true);
  EXPECT_EQ(script.NextFrame(), 4);
  // The late change to frame 0 isn't lost: C shows up held in frame 4, the next one stepped.
  EXPECT_TRUE(KeyHeld(script.Step(), Key::C));
}

TEST(ScriptedInput, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* line;
    const char* says;
  };
  // The second string is a part of the message that tells the reasons apart: -1 is a whole number
  // but too low, while 3x and the eleven-digit number don't count as whole numbers at all.
  const Case cases[] = {
      {"frame 3 pointer 1 2", "expected"},
      {"frame 3 pointer 1 2 down extra", "expected"},
      {"frame -1 key Left down", "0 or more"},
      {"frame 3x key Left down", "whole number"},
      {"frame 99999999999 key Left down", "whole number"},
      {"frame 3 key Up down", "unknown key"},
      {"frame 3 key Left pressed", "'down' or 'up'"},
      {"frame 3 pointer 1 nan down", "finite"},
      {"frame 3 pointer 1 2y down", "finite"},
      {"frame 3 pointer 1 2 held", "'down' or 'up'"},
      {"frames 3 key Left down", "expected"},
      {"key Left down", "expected"},
  };
  for (const Case& c : cases) {
    ScriptedInput script;
    // A is set before parsing, and the good first line of the text presses C. Finding A held and C
    // not held afterwards shows that a bad line discards the whole text, including good lines
    // before it.
    script.SetKey(0, Key::A, true);
    std::string error;
    const std::string text = std::string("frame 0 key C down\n\n") + c.line + "\n";
    EXPECT_FALSE(script.Parse(text, &error)) << c.line;
    EXPECT_NE(error.find("line 3: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find(c.line), std::string::npos) << error;
    // The script keeps what it had.
    EXPECT_TRUE(KeyHeld(script.StateAt(0), Key::A));
    EXPECT_FALSE(KeyHeld(script.StateAt(0), Key::C));
  }
}

TEST(ScriptedInput, MissingFileIsReportedWithItsPath) {
  ScriptedInput script;
  std::string error;
  EXPECT_FALSE(script.Load("no-such-dir/input.txt", &error));
  EXPECT_NE(error.find("no-such-dir/input.txt"), std::string::npos) << error;
}

TEST(InputRecorder, RecordingReplaysExactly) {
  // Awkward floats, a hover, several keys changing in one frame, and frames with no change.
  std::vector<InputState> frames;
  // The state lives outside the loop, so a frame in which nothing changes repeats the one before.
  InputState s;
  for (int f = 0; f < 120; ++f) {
    // Thirds and tenths have no exact float value, so they only survive the file if enough digits
    // are written.
    if (f % 7 == 0) s.pointer = Vec2(f / 3.0f, 960 - f * 0.1f);
    if (f % 11 == 0) s.pointerDown = !s.pointerDown;
    if (f % 13 == 0) s.keys[static_cast<size_t>(Key::Left)] ^= true;
    if (f % 13 == 0) s.keys[static_cast<size_t>(Key::F11)] ^= true;
    // 1e-7 would become 0 if written with six decimals. Frame 50 is no multiple of 7, so this
    // position stays until frame 56.
    if (f == 50) s.pointer = Vec2(-0.0f, 1e-7f);
    frames.push_back(s);
  }
  InputRecorder recorder;
  for (const InputState& state : frames) recorder.Record(state);
  EXPECT_EQ(recorder.FrameCount(), 120);

  const std::string path = ::testing::TempDir() + "input_recording.txt";
  std::string error;
  ASSERT_TRUE(recorder.Save(path, &error)) << error;
  ScriptedInput replay;
  ASSERT_TRUE(replay.Load(path, &error)) << error;
  // Removed before the comparison, so a failing ASSERT in the loop leaves no file behind.
  std::remove(path.c_str());
  for (size_t f = 0; f < frames.size(); ++f) {
    // Stops at the first differing frame, since a wrong change carries on into the frames after
    // it.
    ASSERT_EQ(replay.Step(), frames[f]) << "frame " << f << "\n" << recorder.Text();
  }

  // Recording the replay writes the same file again.
  InputRecorder again;
  // Without Rewind the replay would stand past frame 119, and the second recording would see only
  // the final state.
  replay.Rewind();
  for (size_t f = 0; f < frames.size(); ++f) again.Record(replay.Step());
  EXPECT_EQ(again.Text(), recorder.Text());
}

TEST(InputRecorder, UnwritablePathIsReported) {
  InputRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.Save("no-such-dir/out.txt", &error));
  EXPECT_NE(error.find("no-such-dir/out.txt"), std::string::npos) << error;
}

}  // namespace
