/*
 * Reflects a label's fields and, when it is enabled with no Canvas on it or above, enters it in
 * the UI system's list of scene labels.
 */
#include "platform/ui/text.h"

#include "platform/render/font.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world_systems.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r("text", text);
  r("font", font);
  r("fontSize", fontSize, FieldBounds{0.01, 1000});
  r("alignment", alignment);
  r("onTop", onTop);
}

bool Text::InCanvas() const {
  for (const SceneNode* n = &Node(); n; n = n->Parent())
    if (n->Object().GetComponent<Canvas>()) return true;
  return false;
}

void Text::OnEnable() {
  if (!InCanvas()) UiOf(GetWorld()).AddSceneLabel(this);
}

void Text::OnDisable() {
  // Removing a label that was not listed does nothing, so InCanvas need not be asked.
  if (UiSystem* ui = GetSystem<UiSystem>(GetWorld())) ui->RemoveSceneLabel(this);
}
