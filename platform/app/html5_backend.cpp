#include "platform/app/html5_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

// One of the page's safe-area insets in CSS pixels (left, right, top, bottom), which the page
// keeps in Module.safeArea.
EM_JS(double, web_safe_area_inset, (int edge), {
  var s = Module.safeArea;
  if (!s) return 0;
  return edge === 0 ? s.left : edge === 1 ? s.right : edge === 2 ? s.top : s.bottom;
});

// Drawing-buffer pixels per CSS pixel for a canvas of the given CSS size: the page's choice
// (Module.pixelRatio), else the device's ratio up to 2. Phones report 3 and more, whose extra
// pixels cost more fill rate than they show on a screen that size.
EM_JS(double, web_pixel_ratio, (double cssWidth, double cssHeight), {
  var device = window.devicePixelRatio || 1;
  var r = Module.pixelRatio ? Module.pixelRatio(cssWidth, cssHeight, device) : Math.min(device, 2);
  return r > 0 && isFinite(r) ? r : 1;
});

namespace {

Html5Input& InputOf(void* user) { return static_cast<Html5Backend*>(user)->Input(); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  Html5Input& input = InputOf(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const float x = static_cast<float>(t.targetX), y = static_cast<float>(t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: input.TouchStart(t.identifier, x, y); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: input.TouchMove(t.identifier, x, y); break;
      default: input.TouchEnd(t.identifier, x, y); break;
    }
  }
  // Handled: no scrolling or zooming of the page, and no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  Html5Input& input = InputOf(user);
  const float x = static_cast<float>(e->targetX), y = static_cast<float>(e->targetY);
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN: input.MouseDown(e->button, x, y); return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: input.MouseMove(x, y); return EM_FALSE;
    default: input.MouseUp(e->button); return EM_FALSE;
  }
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  return InputOf(user).Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  InputOf(user).Blur();
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  auto* backend = static_cast<Html5Backend*>(user);
  backend->SetHidden(e->hidden != 0);
  // A finger or key held when the tab went away is never released to it.
  if (e->hidden) backend->Input().Blur();
  return EM_FALSE;
}

}  // namespace

std::unique_ptr<Html5Backend> Html5Backend::Create(const char* canvas, std::string& error) {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvas, &attrs);
  if (ctx <= 0) {
    error = "no WebGL2 context on " + std::string(canvas);
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  std::unique_ptr<Html5Backend> b(new Html5Backend());
  b->canvas_ = canvas;
  b->context_ = ctx;
  b->ReadSize();
  void* user = b.get();
  const char* c = b->canvas_.c_str();
  emscripten_set_touchstart_callback(c, user, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(c, user, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(c, user, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(c, user, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(c, user, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(c, user, EM_FALSE, OnMouse);
  // A drag that leaves the canvas still ends where the button comes up.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_FALSE, OnBlur);
  emscripten_set_visibilitychange_callback(user, EM_FALSE, OnVisibility);
  EmscriptenVisibilityChangeEvent visibility;
  if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) b->SetHidden(visibility.hidden != 0);
  return b;
}

Html5Backend::~Html5Backend() {
  const char* c = canvas_.c_str();
  emscripten_set_touchstart_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(c, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

void Html5Backend::ReadSize() {
  double w = 0, h = 0;
  emscripten_get_element_css_size(canvas_.c_str(), &w, &h);
  const double ratio = std::clamp(web_pixel_ratio(w, h), 0.25, 4.0);
  const auto inset = [ratio](int edge) { return static_cast<float>(web_safe_area_inset(edge) * ratio); };
  safeArea_ = {inset(0), inset(1), inset(2), inset(3)};
  if (w == cssWidth_ && h == cssHeight_ && ratio == ratio_) return;
  cssWidth_ = w;
  cssHeight_ = h;
  ratio_ = ratio;
  width_ = std::max(1, static_cast<int>(std::lround(w * ratio)));
  height_ = std::max(1, static_cast<int>(std::lround(h * ratio)));
  // Setting the size clears the drawing buffer, so only when it changes.
  emscripten_set_canvas_element_size(canvas_.c_str(), width_, height_);
  input_.SetSize(static_cast<float>(w), static_cast<float>(h));
}

float Html5Backend::PixelsPerPoint() const {
  if (!(cssWidth_ > 0) || !(cssHeight_ > 0)) return static_cast<float>(ratio_ > 0 ? ratio_ : 1);
  return static_cast<float>(std::max(width_ / cssWidth_, height_ / cssHeight_));
}

AppBackend::Events Html5Backend::PollEvents(InputState& state) {
  // The page's layout, a rotation or a zoom can change the canvas's size at any time; asking
  // once a frame is cheaper than tracking every way it can happen.
  ReadSize();
  Events out;
  const bool gizmoKey = state.keys[static_cast<size_t>(Key::F3)];
  input_.Apply(state);
  out.toggleGizmos = !gizmoKey && state.keys[static_cast<size_t>(Key::F3)];
  return out;
}
