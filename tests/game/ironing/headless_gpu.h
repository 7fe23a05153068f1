#pragma once
#include <memory>
#include <string>

#include "platform/render/gpu_device.h"
#include "platform/render/headless_gl_context.h"

// One headless GL context for the whole program, made on first use; null without EGL.
inline HeadlessGlContext* SharedContext() {
  static std::string error;
  static std::unique_ptr<HeadlessGlContext> ctx = HeadlessGlContext::Create(error);
  return ctx.get();
}

// A GPU device on the shared context, or null (with the reason) when the machine has none.
// It draws the paint itself, as a hardware GPU does, though the context is a software one.
inline std::unique_ptr<GpuDevice> MakeHeadlessGpu(std::string& why) {
  if (!SharedContext()) {
    why = "no headless GL context on this machine";
    return nullptr;
  }
  SharedContext()->MakeCurrent();
  auto gpu = GpuDevice::Create(why);
  if (!gpu) return gpu;
  gpu->SetScreen(32, 32, true);
  gpu->cpuDrawsTargets = false;
  return gpu;
}
