/*
 * Runs the game in a resizable SDL window with a GL context. Create acquires the video subsystem,
 * the window and the context in that order, undoing the earlier steps itself on failure; after
 * success the destructor releases them in reverse. Each PollEvents call feeds SDL's queue through
 * the input translator and also handles quitting, fullscreen, minimising and resizing, while
 * ReadSize keeps the drawable size and the pointer's units in step with the window.
 */
#include "platform/app/sdl_window_backend.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// SDL's eglTerminate on quit unloads Mesa's GL driver, and LeakSanitizer then reports what the
// driver still held in its statics as leaked from an unknown module. Sanitizer builds pin the
// driver that the context loaded (RTLD_NOLOAD finds it, RTLD_NODELETE keeps it) so that its
// statics stay reachable; leaks of ours are still reported.
void KeepGlDriverLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const char* name = info->dlpi_name;
        if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
          static_cast<std::vector<std::string>*>(out)->push_back(name);
        // Zero tells dl_iterate_phdr to go on to the next loaded object.
        return 0;
      },
      &drivers);
  for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepGlDriverLoaded() {}
#endif

// The attributes are global to SDL and read when a context is created, so each attempt sets the
// profile and both version numbers again.
SDL_GLContext TryContext(SDL_Window* window, bool gles) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  return SDL_GL_CreateContext(window);
}

}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(const char* title, int width, int height,
                                                           std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Buffer attributes must be set before the window is created, as they help choose its pixel
  // format.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  if (!window) {
    // The message is copied before the cleanup, whose own SDL calls could replace it.
    error = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GLContext ctx = TryContext(window, false);
  // Desktop GL 3.3 core is tried first, then GLES 3.0; the error below therefore carries the
  // reason of the second attempt.
  if (!ctx) ctx = TryContext(window, true);
  if (!ctx) {
    error = std::string("no GL 3.3 core or GLES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // The driver is loaded by the time a context exists, so an earlier call could find nothing to
  // pin.
  KeepGlDriverLoaded();
  SDL_GL_MakeCurrent(window, ctx);
  // Asks for a swap that waits for vsync; a refusal is not treated as an error.
  SDL_GL_SetSwapInterval(1);
  std::unique_ptr<SdlWindowBackend> b(new SdlWindowBackend());
  b->window_ = window;
  b->context_ = ctx;
  b->ReadSize();
  return b;
}

SdlWindowBackend::~SdlWindowBackend() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowBackend::ReadSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // A drawable with no area is reported as 1x1, so sizes never reach zero.
  width_ = w > 0 ? w : 1;
  height_ = h > 0 ? h : 1;
  // Pointer positions are mapped with the window's size in the units SDL reports them in.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  input_.SetWindowSize(ww, wh);
}

AppBackend::Events SdlWindowBackend::PollEvents(InputState& state) {
  Events out;
  // Undoes compares against this snapshot, so it must be taken before the first event changes the
  // state.
  const InputState start = state;
  SDL_Event e;
  while (input_.Next(e, start, state)) {
    input_.Apply(e, state);
    if (e.type == SDL_QUIT) out.quit = true;
    // Key repeats are skipped, or holding F11 would keep switching fullscreen on and off.
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.scancode == SDL_SCANCODE_F3) out.toggleGizmos = true;
      if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
        fullscreen_ = !fullscreen_;
        SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      }
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        // The input translator has already taken the new window size from this event; ReadSize
        // adds the drawable size, which can differ on high-density displays.
        case SDL_WINDOWEVENT_SIZE_CHANGED: ReadSize(); break;
        default: break;
      }
    }
  }
  return out;
}

// With a null event SDL leaves what arrived in the queue for PollEvents; the wait ends after 100
// ms at the latest.
void SdlWindowBackend::WaitWhilePaused() { SDL_WaitEventTimeout(nullptr, 100); }

void SdlWindowBackend::Present() { SDL_GL_SwapWindow(window_); }
