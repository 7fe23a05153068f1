#pragma once

// The clock of one level: game time since start-up (it runs on across reloads), this frame's
// delta and the seconds since the level was loaded. The target frame rate is a request to the
// main loop.
struct GameTime {
  float time = 0;
  float deltaTime = 0;
  float timeSinceLevelLoad = 0;
  int frameCount = 0;
  int targetFrameRate = 60;
};
