// The sounds of a whole autopilot run of the default level, as the null audio device of a
// headless run records them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/closets/closet.h"
#include "game/game_types.h"
#include "game/sound/sound_board.h"
#include "platform/core/game_time.h"
#include "platform/scene/world_clock.h"
#include "platform/app/app.h"
#include "platform/audio/null_audio_device.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "runner_delegate.h"

namespace {

using Kind = NullAudioDevice::Kind;
constexpr int kHangers = 7;  // garments in a full closet

AppOptions Headless(bool muted) {
  RegisterGameTypes();
  AppOptions o;
  o.level = std::string(SOURCE_DIR) + "/levels/default/level.json";
  o.headless = true;
  o.backend = "none";
  o.maxSeconds = 240;
  o.muted = muted;
  return o;
}

struct RecordedRun {
  std::vector<NullAudioDevice::Event> events;
  size_t dropped = 0;
  RunStats stats;
  int fullClosets = 0;  // filled by shots to the last hanger (others were walked into)
  float seconds = 0;    // of game time
  float shotInterval = 0;  // the shot cue's least time between two shot sounds
  int code = -1;

  explicit RecordedRun(bool muted) {
    const AppOptions options = Headless(muted);
    RunnerDelegate delegate(options, true, false);
    App app(options, delegate);
    code = app.Run();
    const auto* device = dynamic_cast<const NullAudioDevice*>(app.GetEngine().audio);
    if (!device) return;
    events = device->Events();
    dropped = device->Dropped();
    stats = delegate.Stats();
    if (const World* world = app.CurrentWorld()) {
      seconds = TimeOf(*world).timeSinceLevelLoad;
      if (const SoundBoard* board = SoundBoard::instance(*world))
        for (const SoundCue& cue : board->cues) shotInterval = cue.event == SoundEvent::Shot ? cue.minInterval : shotInterval;
    }
    if (const World* world = app.CurrentWorld())
      for (const auto& o : world->Objects())
        if (const Closet* c = o->IsTemplate() ? nullptr : o->GetComponent<Closet>())
          fullClosets += c->curDressInd == kHangers ? 1 : 0;
  }
  // Index of the nth (0-based) start of the sound, or -1.
  int Nth(std::string_view sound, int n) const {
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].kind != Kind::Stop && events[i].kind != Kind::Vibrate && events[i].Sound() == sound && n-- == 0)
        return static_cast<int>(i);
    return -1;
  }
  int Count(std::string_view sound) const {
    int n = 0;
    while (Nth(sound, n) >= 0) ++n;
    return n;
  }
  int Count(Kind kind) const {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind ? 1 : 0;
    return n;
  }
};

TEST(SoundEvents, AnAutopilotRunSoundsEveryMomentInOrderAndSoundNeverChangesTheRun) {
  const RecordedRun run(false);
  ASSERT_EQ(run.code, 0) << "the autopilot did not reach the success panel";
  ASSERT_FALSE(run.events.empty()) << "a headless run records its sounds";
  EXPECT_EQ(run.dropped, 0u);
  const RunStats& s = run.stats;

  // The music starts with the level, before anything else.
  EXPECT_EQ(run.events[0].kind, Kind::Loop);
  EXPECT_EQ(run.events[0].Sound(), "sounds/music");

  // Counts: each fill takes seven hits; the shots are heard at most once a shot interval (the
  // runner may fire faster); the rest match the run's figures.
  const int shots = run.Count("sounds/shot"), hits = run.Count("sounds/hit"), fills = run.Count("sounds/fill");
  EXPECT_GT(fills, 0);
  EXPECT_EQ(fills, run.fullClosets);
  EXPECT_GE(hits, 7 * fills);
  EXPECT_GT(shots, 0);
  ASSERT_GT(run.shotInterval, 0);
  EXPECT_LE(shots, static_cast<int>(run.seconds / run.shotInterval) + 1);
  // The autopilot steers: one "go", at its first steer.
  EXPECT_EQ(run.Count("sounds/go"), 1);
  EXPECT_EQ(run.Count("sounds/join"), s.troop);
  EXPECT_EQ(run.Count("sounds/gate"), s.gatesPassed());
  EXPECT_EQ(run.Count("sounds/hang"), s.outfitsHung);
  EXPECT_GE(run.Count("sounds/suitcase"), 1);
  EXPECT_EQ(run.Count("sounds/success"), 1);
  EXPECT_EQ(run.Count("sounds/failure"), 0);
  EXPECT_EQ(run.Count("sounds/hazard"), 0);
  // Hits, fills and the go vibrate the phone.
  EXPECT_EQ(run.Count(Kind::Vibrate), hits + fills + 1);

  // Order: a shot before its hit, seven hits before the first closet is full, every full
  // closet joining the troop after its fill, and the success jingle after the last garment
  // is hung.
  EXPECT_LT(run.Nth("sounds/shot", 0), run.Nth("sounds/hit", 0));
  EXPECT_LT(run.Nth("sounds/hit", 6), run.Nth("sounds/fill", 0));
  int joinsAfterFirstFill = 0;
  for (int i = 0; i < run.Count("sounds/join"); ++i) joinsAfterFirstFill += run.Nth("sounds/join", i) > run.Nth("sounds/fill", 0);
  EXPECT_GE(joinsAfterFirstFill, fills);
  EXPECT_LT(run.Nth("sounds/hang", s.outfitsHung - 1), run.Nth("sounds/success", 0));

  // The iron hissed, and every hiss and the music had stopped by the end.
  const int irons = run.Count("sounds/iron");
  EXPECT_GE(irons, 1);
  EXPECT_EQ(run.Count(Kind::Stop), irons + 1);

  // Muted: the same run to the digest, with no effect and no vibration asked for.
  const RecordedRun muted(true);
  EXPECT_EQ(muted.code, 0);
  EXPECT_EQ(muted.stats.digest, s.digest);
  EXPECT_EQ(muted.Count(Kind::Play), 0);
  EXPECT_EQ(muted.Count(Kind::Vibrate), 0);
}

}  // namespace
