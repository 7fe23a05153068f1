#pragma once
#include <memory>
#include <string>

// An offscreen GL context with no window and no display server (EGL surfaceless, Mesa's
// software rasteriser on CI): tests, frame dumps and headless runs draw through it. There is
// no default framebuffer; the GPU device draws the screen into a buffer of its own.
class HeadlessGlContext {
 public:
  // Desktop GL 3.3 core, or GLES 3.0 when that is all there is. Null, with the reason, when
  // the machine has no EGL or no usable driver.
  static std::unique_ptr<HeadlessGlContext> Create(std::string& error);
  ~HeadlessGlContext();
  HeadlessGlContext(const HeadlessGlContext&) = delete;
  HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

  bool IsGles() const { return gles_; }
  void MakeCurrent();
  // Current on no thread, so that another thread may make it current.
  void ReleaseCurrent();
  // Ends a frame as a swap would: waits until the GPU has run what was sent. With no swap the
  // driver never has to submit, and it keeps every command, buffer and deleted texture a frame
  // used alive for as long as the context lives.
  void EndFrame();

 private:
  HeadlessGlContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
};
