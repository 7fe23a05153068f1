#pragma once
#include <cstdint>
#include <string>

// What a run of the main loop is asked to do: the level, the platform, how long, and what it
// writes. The game's program fills it from its command line (or the page's address).
struct AppOptions {
  std::string level;          // the level file scene 0 plays; the game names its default
  bool headless = false;      // no window: fixed 1/30 s frames, as fast as possible
  int frames = -1;            // stop after this many frames (-1: when the run is over)
  float maxSeconds = 600;     // headless: stop after this much game time
  uint64_t seed = 1;
  bool seedGiven = false;     // a replay runs on its recorded seed unless one is given
  std::string dumpFile;       // write the scene as JSON after the run
  std::string framesOut;      // headless: write every Nth frame as PNG into this folder
  int every = 30;
  std::string contactSheet;   // write one PNG with a grid of frames from the whole run
  std::string recordInput;    // write the per-frame input to this file
  std::string replay;         // read the per-frame input from this file
  std::string screenshotDir = ".";
  int width = 540;
  int height = 960;
  // "auto" (window when not headless, else headless EGL, else none), "window", "headless",
  // "none". The web build always has its page's canvas (or none).
  std::string backend = "auto";
  // Headless: draw the screen every frame, read or not (checks that drawing changes nothing).
  bool drawEveryFrame = false;
  // Print the spacing of the game frames on the wall clock at the end (mean, median, p99).
  bool pacingReport = false;
  bool muted = false;  // start with sound off (the M key and the speaker button switch it)
  // A window watches the level's files and reloads a changed level once it passes the
  // loader's checks (F5 forces it); with keepPosition the delegate puts the player back where
  // it was. "always" watches in any run (tests), "never" in none.
  std::string liveReload = "window";
  bool keepPosition = false;
};
