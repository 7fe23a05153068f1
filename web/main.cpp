// The game's page: plays the campaign on the page's canvas, driven by the browser's animation
// frames, with the player's progress kept in the browser's localStorage. `?autopilot=1` lets
// the autopilot play (keeping no progress unless `&progress=1`); `?level=rush` plays one level
// of the packed folder on its own; `?frames=N` stops the game after N frames with its summary in
// the console, as the desktop's --frames N does; `?replay=NAME` plays the input recording NAME
// (fetched from beside the page before the game starts, see shell.html) on its level, as the
// desktop's --replay does.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <limits>

#include "campaign_start.h"
#include "game/game_types.h"
#include "game/progress/progress_slot.h"
#include "local_storage.h"
#include "ui_probe.h"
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
    // The level that was there is gone with the failed load.
    SetUiProbeWorld(nullptr);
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

// One line in the console's warnings (standard error would show as an error).
EM_JS(void, web_warn, (const char* line), { console.warn(UTF8ToString(line)); });

void WarnInConsole(const std::string& line) { web_warn(line.c_str()); }

// The campaign of the packed level folder, its progress in localStorage: a player's page keeps
// it; the autopilot's keeps it only when asked (`&progress=1`), as a desktop's unattended run.
std::unique_ptr<CampaignPlay> PageCampaign(bool autopilot) {
  static LocalStorage storage;
  std::unique_ptr<ProgressStore> store;
  if (!autopilot || web_query_flag("progress")) store = std::make_unique<ProgressSlot>(storage, "closetRunner.progress");
  auto play = StartCampaign("levels/default/campaign.json", std::move(store), WarnInConsole);
  if (play) play->SelectAtStart(!autopilot);
  return play;
}

// Where the page's script put the recording `?replay=NAME` names, and whether it arrived.
constexpr const char* kReplayFile = "/replay.input";

EM_JS(int, web_replay_fetched, (), { return Module.replayFetched ? 1 : 0; });

}  // namespace

int main() {
  RegisterGameTypes();
  static AppOptions options;
  options.level = RunnerDelegate::kDefaultLevel;
  const bool autopilot = web_query_flag("autopilot") != 0;
  char level[33];
  web_query_value("level", level, sizeof level);
  // A name that filled the buffer may have been cut: refused rather than read as another.
  if (*level && (!LevelName(level) || std::strlen(level) == sizeof level - 1)) {
    WebDelegate::PublishError("a level is named with letters, digits, - and _ only");
    return 1;
  }
  if (*level && std::strcmp(level, "default") != 0) options.level = std::string("levels/default/") + level + ".json";
  char replay[2];
  web_query_value("replay", replay, sizeof replay);
  if (*replay) {
    if (!web_replay_fetched()) {
      WebDelegate::PublishError("the recording could not be fetched (see the console)");
      return 1;
    }
    options.replay = kReplayFile;
  }
  // A page runs until it is closed.
  options.maxSeconds = std::numeric_limits<float>::infinity();
  static RunnerDelegate runner(options, autopilot, false);
  // A recording plays the one level it was made on, never the campaign's select or next level.
  if (!*level && !*replay) {
    auto campaign = PageCampaign(autopilot);
    if (!campaign) {
      WebDelegate::PublishError("the campaign could not be read");
      return 1;
    }
    runner.PlayCampaign(std::move(campaign));
  }
  static WebDelegate delegate(runner, autopilot, FrameLimit());
  static App app(options, delegate);
  if (!app.Start()) {
    WebDelegate::PublishError(*replay ? "the recording could not be played (see the console)" : "the level could not be loaded");
    return 1;
  }
  std::printf("playing %s on %s%s\n", *level ? options.level.c_str() : "the campaign", app.BackendName(),
              autopilot ? " with the autopilot" : "");
  // 0: the browser's animation frames; main returns and the page keeps the game alive.
  static Page page{app, delegate};
  emscripten_set_main_loop_arg(Frame, &page, 0, false);
  return 0;
}
