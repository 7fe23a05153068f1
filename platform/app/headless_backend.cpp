/*
 * Wraps an offscreen GL context as a backend, which is made only once that context exists.
 */
#include "platform/app/headless_backend.h"

#include "platform/render/headless_gl_context.h"

std::unique_ptr<HeadlessBackend> HeadlessBackend::Create(int width, int height, std::string& error) {
  auto context = HeadlessGlContext::Create(error);
  if (!context) return nullptr;
  // The constructor is private, out of make_unique's reach.
  std::unique_ptr<HeadlessBackend> b(new HeadlessBackend());
  b->context_ = std::move(context);
  b->width_ = width;
  b->height_ = height;
  return b;
}

// Defined here because unique_ptr's deleter needs HeadlessGlContext complete.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::Present() { context_->EndFrame(); }
void HeadlessBackend::MakeCurrent() { context_->MakeCurrent(); }
void HeadlessBackend::ReleaseCurrent() { context_->ReleaseCurrent(); }
