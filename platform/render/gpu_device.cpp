/*
 * Checks the current context's version, then forwards drawing and read-back to a GlRenderer,
 * keeping the screenshot queue and the process-wide read-back hook here. A queued path makes the
 * next Render draw the screen even when screenWanted is false, and the files are written straight
 * after that draw. Read-backs asked of a RenderTarget arrive through a function pointer that
 * Create sets and the destructor clears.
 */
#include "platform/render/gpu_device.h"

#include <epoxy/gl.h>

#include "platform/core/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/render/texture_readback.h"

namespace {
GpuDevice* g_device = nullptr;
bool ReadBackThroughDevice(RenderTarget& target) { return g_device && g_device->ReadBack(target); }
}  // namespace

std::unique_ptr<GpuDevice> GpuDevice::Create(std::string& error) {
  // epoxy_gl_version is ten times the major version plus the minor: GLES 3.0 reads as 30 and
  // passes, while desktop GL 3.2 reads as 32 and is refused below.
  if (!epoxy_is_desktop_gl() && epoxy_gl_version() < 30) {
    error = "GLES 3.0 or later is needed";
    return nullptr;
  }
  if (epoxy_is_desktop_gl() && epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 or later is needed";
    return nullptr;
  }
  const bool gles = !epoxy_is_desktop_gl();
  std::unique_ptr<GpuDevice> d(new GpuDevice());
  d->gl_ = GlRenderer::Create(gles, error);
  if (!d->gl_) return nullptr;
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString can return null, which std::string must not be built from.
  const std::string name = renderer ? renderer : "";
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
    if (name.find(software) != std::string::npos) d->cpuDrawsTargets = true;
  d->shots_.reserve(4);
  // One device at a time answers RenderTarget::ReadBack: the latest.
  g_device = d.get();
  render_detail::g_readBack = &ReadBackThroughDevice;
  return d;
}

GpuDevice::~GpuDevice() {
  // An older device destroyed after a newer one was created leaves the newer one's hook in place.
  if (g_device == this) {
    g_device = nullptr;
    render_detail::g_readBack = nullptr;
  }
}

bool GpuDevice::IsGles() const { return gl_->IsGles(); }
void GpuDevice::SetScreen(int width, int height, bool offscreen) { gl_->SetScreen(width, height, offscreen); }
int GpuDevice::ScreenWidth() const { return gl_->ScreenWidth(); }
int GpuDevice::ScreenHeight() const { return gl_->ScreenHeight(); }

void GpuDevice::Render(RenderSystem& system, std::span<Camera* const> order, bool targets) {
  const bool screen = screenWanted || !shots_.empty();
  gl_->Render(system, order, showGizmos, targets, screen);
  WriteQueuedScreenshots();
}

bool GpuDevice::ReadBack(RenderTarget& target) { return gl_->ReadBack(target); }
bool GpuDevice::ReadScreen(Texture& out) { return gl_->ReadScreen(out); }
bool GpuDevice::Blit(const Texture& source, RenderTarget& target) { return gl_->Blit(source, target); }
const RenderStats& GpuDevice::Stats() const { return gl_->Stats(); }
void GpuDevice::ReleaseResources() { gl_->ReleaseResources(); }
bool GpuDevice::BuildEveryShader(std::string& error) { return gl_->BuildEveryVariant(error); }

void GpuDevice::QueueScreenshot(std::string path) { shots_.push_back(std::move(path)); }

int GpuDevice::WriteQueuedScreenshots() {
  if (shots_.empty()) return 0;
  Texture screen;
  int written = 0;
  if (ReadScreen(screen))
    for (const std::string& path : shots_) {
      std::string file;
      if (!Screenshot::WriteNewPng(path, screen, &file)) {
        logging::Warn("screenshot not saved: cannot write " + path);
        continue;
      }
      logging::Info("screenshot saved: " + file);
      ++written;
    }
  // Emptied even when reading or writing failed, so a bad path is not retried and does not keep
  // forcing the screen to be drawn.
  shots_.clear();
  return written;
}
