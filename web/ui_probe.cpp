// The page's answer to "where are the buttons and texts?": window.gameUi() in status.js calls
// web_ui_buttons, which reports every active button of the screen canvases with the rectangle
// that takes its touches in drawing-buffer pixels (origin bottom left) and how opaque its image
// is, and every text with its rectangle and the size it is drawn at. The page's tests check with it that no button
// lies off the screen; it reads the layout and changes nothing the game sees.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

#include "ui_probe.h"

#include "platform/app/app.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

EM_JS(void, web_ui_button, (const char* path, double x, double y, double w, double h, double alpha), {
  var out = Module.webUiButtons;
  if (out) out.push({ path: UTF8ToString(path), x: x, y: y, width: w, height: h, alpha: alpha });
});

EM_JS(void, web_ui_text, (const char* path, const char* text, double x, double y, double w, double h, double pixels,
                          double alpha), {
  var out = Module.webUiTexts;
  if (out) out.push({ path: UTF8ToString(path), text: UTF8ToString(text), x: x, y: y, width: w, height: h,
                      pixels: pixels, alpha: alpha });
});

namespace {

App* probed = nullptr;

// Buttons with the rectangle that takes their touches; texts with the size they are drawn at.
void Report(const SceneObject& o, const Canvas& canvas) {
  const float scale = canvas.ScaleFactor();
  Vec2 min, size;
  RectTransform::FrameOf(o).CanvasRect(min, size);
  if (o.GetComponent<Button>()) {
    canvas.TouchRect(min, size);
    // How much of it shows: a panel fading in has buttons that are there but not yet seen.
    const Image* image = o.GetComponent<Image>();
    web_ui_button(o.Path().c_str(), min.x * scale, min.y * scale, size.x * scale, size.y * scale,
                  image ? image->EffectiveAlpha() : 1);
  }
  if (const Text* t = o.GetComponent<Text>(); t && !t->text.empty()) {
    web_ui_text(o.Path().c_str(), t->text.c_str(), min.x * scale, min.y * scale, size.x * scale, size.y * scale,
                std::max(t->fontSize * scale, canvas.MinTextPixels()), t->EffectiveAlpha());
  }
  for (const SceneNode* child : o.Node().Children())
    if (child->Object().ActiveInHierarchy()) Report(child->Object(), canvas);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void web_ui_buttons() {
  World* world = probed ? probed->CurrentWorld() : nullptr;
  if (!world) return;
  UiSystem* ui = world->GetSystem<UiSystem>();
  if (!ui) return;
  ui->Layout();  // as the next drawing will place them
  for (const Canvas* c : ui->Canvases())
    if (!c->IsWorld()) Report(c->Object(), *c);
}

void ProbeUiOf(App& app) { probed = &app; }
