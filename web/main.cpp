// The game's page: plays the default level on the page's canvas, driven by the browser's
// animation frames. `?autopilot=1` lets the autopilot play; `?level=rush` plays another level
// of the packed folder; `?frames=N` stops the game after N frames with its summary in the
// console, as the desktop's --frames N does.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <limits>

#include "game/game_types.h"
#include "platform/app/app.h"
#include "runner_delegate.h"
#include "ui_probe.h"
#include "web_delegate.h"

namespace {

// Whether the page's address has `name=1` in its query. Only that exact value turns it on.
EM_JS(int, web_query_flag, (const char* name), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  return value === "1" ? 1 : 0;
});

// The value of `name` in the page's query, "" when absent, at most size - 1 bytes.
EM_JS(void, web_query_value, (const char* name, char* out, int size), {
  var value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
  stringToUTF8(value, out, size);
});

// A level is named, never given as a path: only letters, digits, '-' and '_' pick a file of
// the packed level folder.
bool LevelName(const char* name) {
  if (!*name) return false;
  for (const char* c = name; *c; ++c)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '-' || *c == '_')) return false;
  return true;
}

struct Page {
  App& app;
  WebDelegate& delegate;
};

// Animation frames come at the display's rate; the main loop's pacer runs a game frame on the
// ones that are due, 30 a second.
void Frame(void* user) {
  Page& page = *static_cast<Page*>(user);
  if (page.delegate.Stopped()) {
    emscripten_cancel_main_loop();
    WebDelegate::PublishStopped();
    return;
  }
  if (!page.app.Step()) {
    emscripten_cancel_main_loop();
    WebDelegate::PublishError("the level could not be loaded again");
  }
}

// `?frames=N`: a whole number of frames from 1 to 10^8, else 0 (no limit).
int FrameLimit() {
  char text[16];
  web_query_value("frames", text, sizeof text);
  long n = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9' || n > 10000000) return 0;
    n = n * 10 + (*c - '0');
  }
  return n >= 1 && n <= 100000000 ? static_cast<int>(n) : 0;
}

}  // namespace

int main() {
  RegisterGameTypes();
  static AppOptions options;
  const bool autopilot = web_query_flag("autopilot") != 0;
  char level[33];
  web_query_value("level", level, sizeof level);
  // A name that filled the buffer may have been cut: refused rather than read as another.
  if (*level && (!LevelName(level) || std::strlen(level) == sizeof level - 1)) {
    WebDelegate::PublishError("a level is named with letters, digits, - and _ only");
    return 1;
  }
  if (*level && std::strcmp(level, "default") != 0) options.level = std::string("levels/default/") + level + ".json";
  // A page runs until it is closed.
  options.maxSeconds = std::numeric_limits<float>::infinity();
  static RunnerDelegate runner(options, autopilot, false);
  static WebDelegate delegate(runner, autopilot, FrameLimit());
  static App app(options, delegate);
  ProbeUiOf(app);
  if (!app.Start()) {
    WebDelegate::PublishError("the level could not be loaded");
    return 1;
  }
  std::printf("playing %s on %s%s\n", options.level.c_str(), app.BackendName(), autopilot ? " with the autopilot" : "");
  // 0: the browser's animation frames; main returns and the page keeps the game alive.
  static Page page{app, delegate};
  emscripten_set_main_loop_arg(Frame, &page, 0, false);
  return 0;
}
