/*
 * Shows the result panel at the end of a run and reloads the level from its button.
 * GameManager::GameCompleted starts ShowCompleted, which waits, switches the sounds over and opens
 * the panel; the button's handler arrives by name through Invoke and ends in Next.
 */
#include "game/flow/ui_manager.h"

#include "game/flow/game_manager.h"
#include "game/feedback/screen_fx.h"
#include "game/motion/extension_method.h"
#include "game/sound/sound_board.h"
#include "platform/render/sprite.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/canvas_group.h"


void UIManager::Reflect(Reflector& r) {
  r("successGroup", successGroup);
  r("failGroup", failGroup);
  r("outfitUIObj", outfitUIObj);
  r("outfitContainer", outfitContainer);
  r("outfitSprs", outfitSprs);
}

void UIManager::CheckLevel(LevelCheck& check) const {
  if (!successGroup) check.Problem("successGroup", "a CanvasGroup", "nothing");
  if (!failGroup) check.Problem("failGroup", "a CanvasGroup", "nothing");
}

bool UIManager::Invoke(std::string_view method) {
  // An unknown name returns false and changes nothing; HasMethod is the one list of accepted
  // names.
  if (!HasMethod(method)) return false;
  Next();
  return true;
}

void UIManager::OnCreate() { ClaimInstance(); }

FrameTask UIManager::ShowCompleted(bool success, float delay) {
  co_await Seconds{delay};
  CanvasGroup* group = success ? successGroup : failGroup;
  // The ironing and music sounds stop before the result sound starts, so they do not play on under
  // it.
  SoundBoard::Stop(GetWorld(), SoundEvent::Iron);
  SoundBoard::Stop(GetWorld(), SoundEvent::Music);
  SoundBoard::Play(GetWorld(), success ? SoundEvent::Success : SoundEvent::Failure);
  if (success) ScreenFx::Celebrate(GetWorld());
  const GameManager* gm = GameManager::instance(*this);
  // Without a game manager the curve stays null and is passed on as such.
  const EasingCurve* curve = gm ? gm->popCurve : nullptr;
  // The fade belongs to this UI manager, whoever started the wait.
  StartTask(ExtensionMethod::OpenCanvasGroup(group, 2, true, curve));
}

void UIManager::Next() {
  // With a fade in the level, the reload waits for the screen to be covered.
  if (!ScreenFx::FadeOutAndReload(GetWorld())) EngineOf(GetWorld()).LoadScene(0);
}
