/*
 * Wraps the runner's delegate for the browser: each hook passes the call on, then adds what the
 * page needs. A load clears the per-load flags, BeforeFrame lets the runner steer until a result
 * appears, and AfterFrame detects that result, prints the summary and publishes the figures. The
 * figures go to JavaScript through Module.webStatus, and nothing is published while that object is
 * absent.
 */
#include "web_delegate.h"

#include <emscripten/emscripten.h>

#include "game/flow/game_state.h"
#include "game/player/player_movement.h"
#include "ui_probe.h"
#include "platform/scene/world.h"

// Strings arrive as pointers to static text: the page decodes one only when it changes.
EM_JS(void, web_publish_status,
      (const char* state, const char* result, double runnerX, double distance, int closetsFilled, int troop,
       int gatesPassed, int outfitsGathered, int outfitsHung, int garmentsIroned, int frames, double gameTime,
       int loads, int autopilot, double digestHigh, double digestLow),
      {
        var s = Module.webStatus;
        if (!s) return;
        if (s.statePtr !== state) { s.statePtr = state; s.fields.state = UTF8ToString(state); }
        if (s.resultPtr !== result) { s.resultPtr = result; s.fields.result = UTF8ToString(result); }
        var f = s.fields;
        f.runnerX = runnerX;
        f.distance = distance;
        f.closetsFilled = closetsFilled;
        f.troop = troop;
        f.gatesPassed = gatesPassed;
        f.outfitsGathered = outfitsGathered;
        f.outfitsHung = outfitsHung;
        f.garmentsIroned = garmentsIroned;
        f.frames = frames;
        f.gameTime = gameTime;
        f.loads = loads;
        f.autopilot = !!autopilot;
        s.digestHigh = digestHigh;
        s.digestLow = digestLow;
      });

// Leaves statePtr alone, so a later status with the same state pointer does not overwrite "error";
// a different pointer does.
EM_JS(void, web_publish_error, (const char* message), {
  var s = Module.webStatus;
  if (!s) return;
  s.fields.state = "error";
  s.fields.error = UTF8ToString(message);
});

EM_JS(void, web_publish_stopped, (), {
  var s = Module.webStatus;
  if (s) s.fields.stopped = true;
});

namespace {
// The page compares pointers, not characters, so the result must be mapped to literals: a
// std::string's buffer could change its text at the same address. Other values become "".
const char* ResultText(const std::string& result) {
  if (result == "success") return "success";
  if (result == "failure") return "failure";
  return "";
}
}  // namespace

void WebDelegate::PublishError(const char* message) { web_publish_error(message); }
void WebDelegate::PublishStopped() { web_publish_stopped(); }

void WebDelegate::OnLevelLoaded(World& world) {
  runner_.OnLevelLoaded(world);
  // The level select has no game manager to find the world by.
  SetUiProbeWorld(&world);
  summarised_ = false;
  handedBack_ = false;
  Publish(world);
}

void WebDelegate::BeforeFrame(World& world, InputState& state) {
  if (!handedBack_) {
    runner_.BeforeFrame(world, state);
  } else if (releasePending_) {
    // Runs for one frame only, the first after the handover; from then on the input passes through
    // untouched, so real touches reach the panel.
    state.pointerDown = false;
    releasePending_ = false;
  }
}

void WebDelegate::AfterFrame(World& world) {
  runner_.AfterFrame(world);
  if (autopilot_ && !handedBack_ && !runner_.Stats().Result(world).empty()) {
    handedBack_ = true;
    releasePending_ = true;
  }
  const bool stop = stopAfter_ > 0 && world.Time().frameCount >= stopAfter_;
  // The flag keeps a result and the frame limit from printing two summaries for one load.
  if (!summarised_ && (runner_.Finished(world) || stop)) {
    summarised_ = true;
    runner_.Summary(world);
  }
  if (stop) stopped_ = true;
  Publish(world);
}

void WebDelegate::Publish(World& world) {
  const GameState* runState = GameStateOf(world);
  const char* state = runState ? GameStateName(*runState) : "none";
  const PlayerMovement* pm = PlayerMovement::instance(world);
  const Vec3 at = pm ? pm->Node().Position() : Vec3(0);
  const RunStats& s = runner_.Stats();
  // A JavaScript number holds integers exactly only up to 2^53, so the digest travels as two
  // 32-bit halves: 0x100000002 arrives as 1 and 2.
  web_publish_status(state, ResultText(s.Result(world)), at.x, at.z, s.closetsFilled(), s.troop, s.gatesPassed(),
                     s.outfitsGathered, s.outfitsHung, s.garmentsIroned, world.Time().frameCount,
                     world.Time().timeSinceLevelLoad, runner_.Loads(), autopilot_ ? 1 : 0,
                     static_cast<double>(s.digest >> 32), static_cast<double>(s.digest & 0xffffffffu));
}
