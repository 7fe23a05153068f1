/*
 * Writes the campaign level's number into a Text once, when the level starts.
 */
#include "game/campaign/level_label.h"

#include <cstdio>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_clock.h"
#include "platform/ui/text.h"

void LevelLabel::Reflect(Reflector& r) {
  r("label", label);
  r("format", format);
}

void LevelLabel::CheckLevel(LevelCheck& check) const {
  if (!label) check.Problem("label", "the Text that shows the level's number", "nothing");
  // One number and nothing else that printf would read.
  const auto at = format.find('%');
  // The first % must begin "%d" and no second may follow, so "%5d" and "%d%%" are both refused.
  // OnStart passes the format to snprintf with a single int.
  if (at == std::string::npos || format.compare(at, 2, "%d") != 0 || format.find('%', at + 1) != std::string::npos)
    check.Problem("format", "a text with one %d for the level's number", "\"" + format + "\"");
}

void LevelLabel::OnStart() {
  const int number = EngineOf(GetWorld()).kept.Get("campaign/level", 0);
  if (!label || number <= 0) {
    Object().SetActive(false);
    return;
  }
  char text[96];
  std::snprintf(text, sizeof text, format.c_str(), number);
  label->text = text;
}
