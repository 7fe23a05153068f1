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

// Whether the page's address has `name=1` in its query. Only that exact value turns it on.
EM_JS(int, web_query_flag, (const char* name), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  return value === "1" ? 1 : 0;
});

// Animation frames come at the display's rate; the main loop's pacer runs a game frame on the
// ones that are due, 30 a second.
void Frame(void* user) {
  App& app = *static_cast<App*>(user);
  if (!app.Step()) {
    emscripten_cancel_main_loop();
    WebDelegate::PublishError("the level could not be loaded again");
  }
}

}  // namespace

int main() {
  RegisterGameTypes();
  static AppOptions options;
  const bool autopilot = web_query_flag("autopilot") != 0;
  // A page runs until it is closed.
  options.maxSeconds = std::numeric_limits<float>::infinity();
  static RunnerDelegate runner(options, autopilot, false);
  static WebDelegate delegate(runner, autopilot);
  static App app(options, delegate);
  if (!app.Start()) {
    WebDelegate::PublishError("the level could not be loaded");
    return 1;
  }
  std::printf("playing on %s%s\n", app.BackendName(), autopilot ? " with the autopilot" : "");
  // 0: the browser's animation frames; main returns and the page keeps the game alive.
  emscripten_set_main_loop_arg(Frame, &app, 0, false);
  return 0;
}
