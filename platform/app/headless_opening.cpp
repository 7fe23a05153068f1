#include "platform/app/headless_opening.h"

#include "platform/app/headless_backend.h"
#include "platform/render/gpu_device.h"

HeadlessOpening::HeadlessOpening(int width, int height) {
  thread_ = std::thread([this, width, height] {
    opened_.backend = HeadlessBackend::Create(width, height, opened_.error);
    if (!opened_.backend) return;
    opened_.gpu = GpuDevice::Create(opened_.error);
    // The offscreen screen's buffers too, so that nothing of the opening is left for the loop.
    if (opened_.gpu) opened_.gpu->SetScreen(width, height, true);
    // A context is current on one thread at a time: Take makes it current on its own.
    opened_.backend->ReleaseCurrent();
  });
}

HeadlessOpening::~HeadlessOpening() {
  if (thread_.joinable()) thread_.join();
  // Never taken (the level did not load): the GPU's objects go while their context is current.
  if (opened_.backend) opened_.backend->MakeCurrent();
  opened_.gpu.reset();
}

HeadlessOpening::Opened HeadlessOpening::Take() {
  if (thread_.joinable()) thread_.join();
  if (opened_.backend) opened_.backend->MakeCurrent();
  return std::move(opened_);
}
