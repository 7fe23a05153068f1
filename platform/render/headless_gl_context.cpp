/*
 * Makes a GL context that is current without any surface, using EGL's surfaceless platform. Create
 * opens and initialises the display, checks that contexts can go without surfaces, then tries
 * desktop GL and falls back to GLES. The context it returns is already current on the calling
 * thread; MakeCurrent and ReleaseCurrent move it between threads afterwards.
 */
#include "platform/render/headless_gl_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// Both the list and the name are padded with spaces so that just a whole word matches:
// EGL_KHR_surfaceless is not found inside EGL_KHR_surfaceless_context. A null list, which
// eglQueryString gives on failure, holds nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const std::string all = std::string(" ") + list + " ";
  return all.find(std::string(" ") + name + " ") != std::string::npos;
}

EGLDisplay OpenDisplay() {
  // Asking without a display gives the client extensions, which must be known before a platform
  // display can be requested.
  const char* clientExts = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasExtension(clientExts, "EGL_MESA_platform_surfaceless") &&
      HasExtension(clientExts, "EGL_EXT_platform_base"))
    return eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  return EGL_NO_DISPLAY;
}

EGLContext MakeContext(EGLDisplay dpy, bool gles) {
  // eglCreateContext makes a context for the API bound on this thread, so the binding has to come
  // first.
  if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return EGL_NO_CONTEXT;
  const EGLint renderable = gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT;
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderable,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // Surfaceless contexts need no config on Mesa; one is used when offered.
  if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) config = EGL_NO_CONFIG_KHR;
  const EGLint glAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
  const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, gles ? esAttribs : glAttribs);
  if (ctx == EGL_NO_CONTEXT) return EGL_NO_CONTEXT;
  // Having no draw or read surface here relies on EGL_KHR_surfaceless_context, which Create checks
  // beforehand. On failure the context is destroyed, leaving the caller free to try the other API.
  if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    eglDestroyContext(dpy, ctx);
    return EGL_NO_CONTEXT;
  }
  return ctx;
}

}  // namespace

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::Create(std::string& error) {
  EGLDisplay dpy = OpenDisplay();
  if (dpy == EGL_NO_DISPLAY) {
    error = "no EGL surfaceless platform";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(dpy, &major, &minor)) {
    error = "eglInitialize failed";
    return nullptr;
  }
  if (!HasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    error = "EGL has no surfaceless contexts";
    return nullptr;
  }
  std::unique_ptr<HeadlessGlContext> c(new HeadlessGlContext());
  // Set before any context is tried: if both attempts fail, the destructor runs with a display and
  // a null context, and skips destroying one.
  c->display_ = dpy;
  EGLContext ctx = MakeContext(dpy, false);
  if (ctx == EGL_NO_CONTEXT) {
    ctx = MakeContext(dpy, true);
    c->gles_ = true;
  }
  if (ctx == EGL_NO_CONTEXT) {
    error = "no GL 3.3 core or GLES 3.0 context";
    return nullptr;
  }
  c->context_ = ctx;
  return c;
}

void HeadlessGlContext::MakeCurrent() {
  eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                 static_cast<EGLContext>(context_));
}

void HeadlessGlContext::ReleaseCurrent() {
  eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void HeadlessGlContext::EndFrame() { glFinish(); }

HeadlessGlContext::~HeadlessGlContext() {
  if (!display_) return;
  EGLDisplay dpy = static_cast<EGLDisplay>(display_);
  // A context that is still current is merely marked for deletion by eglDestroyContext, so it is
  // released first.
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
  // No eglTerminate: it unloads Mesa's driver, which LeakSanitizer then reports as leaked,
  // and a process makes few contexts.
}
