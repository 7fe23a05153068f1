#include "platform/app/headless_backend.h"

#include <epoxy/gl.h>

#include "platform/render/headless_gl_context.h"

std::unique_ptr<HeadlessBackend> HeadlessBackend::Create(int width, int height, std::string& error) {
  auto context = HeadlessGlContext::Create(error);
  if (!context) return nullptr;
  std::unique_ptr<HeadlessBackend> b(new HeadlessBackend());
  b->context_ = std::move(context);
  b->width_ = width;
  b->height_ = height;
  return b;
}

HeadlessBackend::~HeadlessBackend() = default;

// With no swap to end a frame, the driver would keep queueing frames' work, and every texture
// or buffer a reload deletes stays alive behind that queue. Finishing the frame here is what a
// swap does on a window, and keeps a long headless run's memory flat.
void HeadlessBackend::Present() { glFinish(); }
