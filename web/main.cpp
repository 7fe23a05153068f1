// The game's page: plays the default level on the page's canvas, driven by the browser's
// animation frames. `?autopilot=1` lets the autopilot play.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <limits>

#include "game/game_types.h"
#include "platform/app/app.h"
#include "runner_delegate.h"
#include "web_delegate.h"

namespace {

constexpr double kFrameMs = 1000.0 / 30;
// A display's refresh is not an exact multiple of 30 Hz: a frame a little early still counts.
constexpr double kFrameSlackMs = 4;

// Whether the page's address has `name=1` in its query. Only that exact value turns it on.
EM_JS(int, web_query_flag, (const char* name), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  return value === "1" ? 1 : 0;
});

struct Page {
  App* app = nullptr;
  double lastFrame = -1e9;
};

void Frame(void* user) {
  Page& page = *static_cast<Page*>(user);
  // Animation frames come at the display's rate; the game runs at 30 a second.
  const double now = emscripten_get_now();
  if (now - page.lastFrame < kFrameMs - kFrameSlackMs) return;
  page.lastFrame = now;
  if (!page.app->Step()) {
    emscripten_cancel_main_loop();
    WebDelegate::PublishError("the level could not be loaded again");
  }
}

}  // namespace

int main() {
  RegisterGameTypes();
  static AppOptions options;
  const bool autopilot = web_query_flag("autopilot") != 0;
  // A page runs until it is closed; the autopilot plays in fixed frames, the same run on any
  // device however fast it draws.
  options.maxSeconds = std::numeric_limits<float>::infinity();
  options.fixedStep = autopilot;
  static RunnerDelegate runner(options, autopilot, false);
  static WebDelegate delegate(runner, autopilot);
  static App app(options, delegate);
  if (!app.Start()) {
    WebDelegate::PublishError("the level could not be loaded");
    return 1;
  }
  std::printf("playing on %s%s\n", app.BackendName(), autopilot ? " with the autopilot" : "");
  static Page page;
  page.app = &app;
  // 0: the browser's animation frames; main returns and the page keeps the game alive.
  emscripten_set_main_loop_arg(Frame, &page, 0, false);
  return 0;
}
