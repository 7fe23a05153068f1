#pragma once
#include <string>

#include "platform/core/random.h"

class Input;
class GpuDevice;

// What outlives a level: the random source, input, the GPU, the screen, and the requests a
// level makes of the main loop (frame rate, loading a scene). One per process.
struct Engine {
  Random random;
  Input* input = nullptr;        // null in pure logic tests
  GpuDevice* gpu = nullptr;      // null without a GL context: nothing is drawn
  int screenWidth = 540;
  int screenHeight = 960;
  int targetFrameRate = 60;
  int requestedScene = -1;       // set by LoadScene; the main loop loads it after the frame
  std::string screenshotDir = ".";

  void LoadScene(int index) { requestedScene = index; }
};
