#pragma once
#include <memory>
#include <string>
#include <thread>

class GpuDevice;
class HeadlessBackend;

// The headless backend and its GPU opened on a thread of their own while the level loads: a
// software GL driver takes about as long to load, start and compile the shaders as the level
// takes to read, and the two need nothing of each other. Take hands both over with the GL
// context current on the calling thread.
class HeadlessOpening {
 public:
  HeadlessOpening(int width, int height);
  ~HeadlessOpening();
  HeadlessOpening(const HeadlessOpening&) = delete;
  HeadlessOpening& operator=(const HeadlessOpening&) = delete;

  struct Opened {
    std::unique_ptr<HeadlessBackend> backend;  // null when there is no usable EGL
    std::unique_ptr<GpuDevice> gpu;            // null when the context lacks what it needs
    std::string error;                         // why either is missing
  };
  // Waits until it is open. Once.
  Opened Take();

 private:
  Opened opened_;
  std::thread thread_;
};
