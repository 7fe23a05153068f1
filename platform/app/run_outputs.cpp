/*
 * Writes what a run leaves behind: numbered frames, a world dump and a contact sheet. Check tests
 * the paths beforehand, Take handles one frame at a time, and Finish writes the dump and the
 * sheet. Reads applies the same two tests as Take, so a caller can learn ahead which frames will
 * be read from the screen. Frames and sheet share one pixels_ texture, made at first need.
 */
#include "platform/app/run_outputs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/app/app_delegate.h"
#include "platform/app/contact_sheet.h"
#include "platform/app/level_host.h"
#include "platform/app/output_path.h"
#include "platform/level/scene_dump.h"
#include "platform/render/gpu_device.h"
#include "platform/render/screenshot.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"

RunOutputs::RunOutputs(const AppOptions& options, Engine& engine) : options_(options) {
  engine.screenshotDir = options.screenshotDir;
  if (!options.contactSheet.empty()) sheet_ = std::make_unique<ContactSheet>();
}

RunOutputs::~RunOutputs() = default;

// Goes through all the outputs instead of stopping at the first problem, so one attempt lists
// everything to correct. A missing frames folder is created on the way.
bool RunOutputs::Check() const {
  struct Output {
    const char* what;
    const std::string& path;
    bool folder;
  };
  const Output outputs[] = {{"frames into", options_.framesOut, true},
                            {"the dump to", options_.dumpFile, false},
                            {"the contact sheet to", options_.contactSheet, false},
                            {"the input recording to", options_.recordInput, false}};
  bool ok = true;
  for (const Output& o : outputs) {
    if (o.path.empty()) continue;
    const std::string problem = o.folder ? OutputPath::FolderProblem(o.path) : OutputPath::FileProblem(o.path);
    if (problem.empty()) continue;
    std::fprintf(stderr, "cannot write %s %s: %s\n", o.what, OutputPath::Shown(o.path).c_str(), problem.c_str());
    ok = false;
  }
  return ok;
}

bool RunOutputs::ToFolder(int frame) const {
  // The test of every comes before the modulo and keeps a zero from dividing. With every = 3,
  // frames 0, 3 and 6 are taken.
  return !options_.framesOut.empty() && options_.every >= 1 && frame % options_.every == 0;
}

bool RunOutputs::Reads(int frame) const { return ToFolder(frame) || (sheet_ && sheet_->Wants(frame)); }

void RunOutputs::Take(int frame, GpuDevice* gpu) {
  const bool toFolder = ToFolder(frame);
  const bool toSheet = sheet_ && sheet_->Wants(frame);
  // Reading the screen back is skipped unless the folder or the sheet wants this frame.
  if (!gpu || (!toFolder && !toSheet)) return;
  if (!pixels_) pixels_ = std::make_unique<Texture>();
  if (!gpu->ReadScreen(*pixels_)) return;
  if (toSheet) sheet_->Add(*pixels_);
  if (!toFolder) return;
  char name[32];
  // Frame 42 becomes frame_000042.png; the padding keeps names in frame order up to 999999.
  std::snprintf(name, sizeof name, "frame_%06d.png", frame);
  const std::string path = (std::filesystem::path(options_.framesOut) / name).string();
  if (Screenshot::WritePng(path, *pixels_)) {
    ++written_;
    return;
  }
  // Once: a full disk would otherwise say it every frame.
  if (!failed_) std::fprintf(stderr, "cannot write the frame %s\n", OutputPath::Shown(path).c_str());
  // Later frames are still tried, but one failure makes Finish return false.
  failed_ = true;
}

bool RunOutputs::Finish(LevelHost& host, AppDelegate& delegate, GpuDevice* gpu) {
  bool ok = !failed_;
  if (!options_.framesOut.empty())
    std::printf("frames written: %d into %s\n", written_, OutputPath::Shown(options_.framesOut).c_str());
  // The call stands left of the && so that an earlier failure does not skip the dump; the sheet
  // below is written on the same principle.
  ok = WriteDump(host, delegate) && ok;
  return WriteSheet(host, gpu) && ok;
}

bool RunOutputs::WriteDump(LevelHost& host, AppDelegate& delegate) const {
  if (options_.dumpFile.empty()) return true;
  // A world must still be loaded here, though only when a dump was asked for.
  World& world = *host.CurrentWorld();
  nlohmann::json dump = DumpWorld(world);
  dump["game"] = delegate.GameDump(world);
  std::ofstream out(options_.dumpFile);
  out << dump.dump(2) << "\n";
  // Closing flushes the buffer, so a write that fails only at the end, as on a full disk, shows in
  // the test below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write the dump to %s\n", OutputPath::Shown(options_.dumpFile).c_str());
    return false;
  }
  std::printf("dump: %s\n", OutputPath::Shown(options_.dumpFile).c_str());
  return true;
}

// Without a GPU no closing frame is added, but the sheet is still written from what it holds.
bool RunOutputs::WriteSheet(LevelHost& host, GpuDevice* gpu) {
  if (!sheet_) return true;
  // The last frame always closes the sheet: the run's ending is what it is read for.
  if (gpu) {
    // screenWanted tells whether the last frame reached the screen; reading without the redraw
    // would not give the run's final moment.
    if (!gpu->screenWanted) {
      // The last frame was not drawn to the screen: drawn now, the paint targets left alone.
      gpu->screenWanted = true;
      host.DrawAgain();
    }
    if (!pixels_) pixels_ = std::make_unique<Texture>();
    // Added without asking Wants, so the ending is included whatever its frame number.
    if (gpu->ReadScreen(*pixels_)) sheet_->Add(*pixels_);
  }
  const std::string shown = OutputPath::Shown(options_.contactSheet);
  std::string error;
  if (!sheet_->Write(options_.contactSheet, &error)) {
    std::fprintf(stderr, "cannot write the contact sheet to %s: %s\n", shown.c_str(), error.c_str());
    return false;
  }
  std::printf("contact sheet: %s (%d frames)\n", shown.c_str(), sheet_->Count());
  return true;
}
