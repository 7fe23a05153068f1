/*
 * Fills a type registry with the UI's component types in one call and keeps no state of its own,
 * so a UI type added later needs its own line here to be registered with them.
 */
#include "platform/ui/ui_types.h"

#include "platform/scene/type_info.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/turned_rect.h"

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Add<Canvas>();
  registry.Add<RectTransform>();
  registry.Add<CanvasGroup>();
  registry.Add<Graphic>();
  registry.Add<Image>();
  registry.Add<Text>();
  registry.Add<Button>();
  registry.Add<HorizontalLayoutGroup>();
  registry.Add<TurnedRect>();
}
