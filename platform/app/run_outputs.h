#pragma once
#include <memory>
#include <string>

#include "platform/app/app_options.h"

class AppDelegate;
class ContactSheet;
class GpuDevice;
class LevelHost;
class Texture;
struct Engine;

// What a run writes besides its summary: every Nth frame as PNG (--frames-out, --every), one
// contact sheet of the whole run (--contact-sheet), the scene as JSON at the end (--dump), and
// the folder the screenshot key saves into (--screenshots). Every path the run will write is
// checked before it starts, so that an hour's run never ends in "cannot write".
class RunOutputs {
 public:
  // The screenshots' folder goes into the engine, where the game's screenshot key reads it.
  RunOutputs(const AppOptions& options, Engine& engine);
  ~RunOutputs();
  // Every output path of the run (the input recording's too) can be written; otherwise says
  // which cannot, and why.
  bool Check() const;
  // The finished frame is one that is written out (only those need an offscreen screen drawn).
  bool Reads(int frame) const;
  // Writes the finished frame where it goes, if anywhere.
  void Take(int frame, GpuDevice* gpu);
  // At the end of the run: how many frames were written, the dump, the contact sheet closed
  // with the last frame. Each is attempted; false when any could not be written.
  bool Finish(LevelHost& host, AppDelegate& delegate, GpuDevice* gpu);

 private:
  bool ToFolder(int frame) const;
  bool WriteDump(LevelHost& host, AppDelegate& delegate) const;
  bool WriteSheet(LevelHost& host, GpuDevice* gpu);

  const AppOptions& options_;
  std::unique_ptr<ContactSheet> sheet_;  // --contact-sheet
  std::unique_ptr<Texture> pixels_;      // reused for every frame read back
  int written_ = 0;
  bool failed_ = false;  // a frame could not be written
};
