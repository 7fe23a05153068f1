// The "go" on the first steer: once, for a key or a sideways drag while the run is on.
#include <gtest/gtest.h>

#include "../player/run_fixture.h"
#include "game/flow/go_cue.h"
#include "game/sound/sound_board.h"
#include "platform/audio/null_audio_device.h"
#include "platform/scene/scene_object.h"

namespace {

using namespace run_fixture;

struct GoCueTest : RunFixture {
  void SetUp() override {
    engine.audio = &device;
    Load(Level());
    Sound* go = world->MakeAsset<Sound>("sounds/go");
    go->samples.assign(100, 1000);
    SceneObject* o = world->CreateObject("Sound");
    auto* board = world->AddComponent<SoundBoard>(*o);
    board->cues.push_back({SoundEvent::Go, go, 1, false, 30});
    world->AddComponent<GoCue>(*world->CreateObject("Go"))->minDrag = 3;
    world->Activate(*o);
    world->Activate(*world->Find("/Go"));
    Tick();
    device.Clear();
  }
  // The level's sounds were handed to this fixture's device: the level goes before it does.
  void TearDown() override {
    world.reset();
    engine.audio = nullptr;
  }
  // Vibrations and sounds, as "vibrate;play;" and so on.
  std::string Log() const {
    std::string out;
    for (const auto& e : device.Events()) out += e.kind == NullAudioDevice::Kind::Vibrate ? "vibrate;" : "play;";
    return out;
  }
  NullAudioDevice device;
};

TEST_F(GoCueTest, TheFirstSteerSoundsAndVibratesOnceATapDoesNot) {
  // A finger down, resting, then moving 2 px a frame: not yet a steer.
  input.pointerDown = true;
  input.pointer = {100, 100};
  Ticks(3);
  input.pointer.x += 2;
  Tick();
  EXPECT_EQ(Log(), "");
  input.pointer.x += 4;
  Tick();
  EXPECT_EQ(Log(), "vibrate;play;");
  // Steering again, by finger or key, says nothing more.
  input.pointer.x += 20;
  Tick();
  input = {};
  input.keys[static_cast<size_t>(Key::Left)] = true;
  Ticks(5);
  EXPECT_EQ(Log(), "vibrate;play;");
}

TEST_F(GoCueTest, AKeyIsASteerButNothingSoundsOnceTheRunIsOver) {
  gm->gameState = GameState::Failed;
  input.keys[static_cast<size_t>(Key::Right)] = true;
  Ticks(5);
  EXPECT_EQ(Log(), "");
  gm->gameState = GameState::Playing;
  Tick();
  EXPECT_EQ(Log(), "vibrate;play;");
}

}  // namespace
