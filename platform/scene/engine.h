#pragma once
#include <string>

#include "platform/core/kept_values.h"
#include "platform/core/random.h"
#include "platform/input/input.h"

class AudioDevice;
class GpuDevice;

// The edges of the screen that a notch, rounded corners or the system's bars cover, in pixels.
struct ScreenInsets {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// What outlives a level: the random source, input, the GPU, the screen, the values a level keeps
// for the session, and the requests a level makes of the main loop (frame rate, loading a
// scene). One per process.
struct Engine {
  Random random;
  Input input;                   // fed once a frame by the main loop (or a test)
  GpuDevice* gpu = nullptr;      // null without a GL context: nothing is drawn
  AudioDevice* audio = nullptr;  // null: nothing is played or recorded
  int screenWidth = 540;
  int screenHeight = 960;
  ScreenInsets safeArea;         // what UI must keep clear of (canvases with fitSafeArea)
  float pixelsPerPoint = 1;      // screen pixels per point (a CSS pixel): a UI's least sizes
  int targetFrameRate = 60;
  int requestedScene = -1;       // set by LoadScene; the main loop loads it after the frame
  std::string screenshotDir = ".";
  // Game time when the last level was left: a new world's clock starts from it, so that game
  // time runs on across reloads (the seconds since the level was loaded start again at 0).
  float gameTime = 0;
  KeptValues kept;  // e.g. each level's best score, read again after a reload

  void LoadScene(int index) { requestedScene = index; }
};
