/*
 * Draws UI in two passes: after each camera, the world canvases and scene labels that camera sees,
 * sorted by depth; after all cameras, the screen canvases. Any pending layout runs before drawing,
 * then DrawTree walks a canvas from parent to child, handing down frame and alpha, and sends
 * images and labels to the render context. Scene labels skip the tree and go through
 * DrawSceneLabel to DrawLabel.
 */
#include "platform/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/render/camera.h"
#include "platform/render/render_context.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

// The range check comes first because a shift by a negative count is undefined; layers 0 to 31
// have one mask bit each.
bool Sees(const Camera& camera, const SceneObject& o) {
  return o.layer >= 0 && o.layer < 32 && ((camera.cullingMask >> o.layer) & 1u) != 0;
}

// The alpha of every CanvasGroup on the object and above.
float GroupAlpha(const SceneNode& node) {
  float a = 1;
  for (const SceneNode* n = &node; n; n = n->Parent())
    if (const CanvasGroup* g = n->Object().GetComponent<CanvasGroup>()) a *= g->alpha;
  return a;
}

}  // namespace

UiRenderer::UiRenderer(UiSystem& ui) : ui_(ui) {
  // Six turns at most make five triangles, 15 vertices, so a radial fill never grows the vector.
  fan_.reserve(18);
  panels_.reserve(64);
}
UiRenderer::~UiRenderer() = default;

void UiRenderer::AfterCameras(RenderContext& ctx) {
  ui_.Layout();
  for (const Canvas* c : ui_.Canvases())
    if (!c->IsWorld()) DrawTree(ctx, c->Object(), c->RootFrame(), 1, c->ScaleFactor(), c->MinTextPixels());
}

void UiRenderer::AfterCamera(RenderContext& ctx, const Camera& camera) {
  panels_.clear();
  const Mat4 view = camera.View();
  auto depth = [&](const SceneNode& n) { return (view * Vec4(n.Position(), 1)).z; };
  for (Canvas* c : ui_.Canvases())
    if (c->IsWorld() && Sees(camera, c->Object())) panels_.push_back({depth(c->Node()), panels_.size(), c, nullptr});
  // InCanvas is asked again because a label moved under a canvas since it was enabled stays in the
  // list and could be drawn twice.
  for (const Text* t : ui_.SceneLabels())
    if (Sees(camera, t->Object()) && !t->InCanvas())
      panels_.push_back({depth(t->Node()), panels_.size(), nullptr, t});
  if (panels_.empty()) return;
  ui_.Layout();
  // Far to near: depth is tested but not written, so a nearer label must come later to cover.
  // Labels on top come after all the others, far to near among themselves, with no test.
  auto onTop = [](const Panel& p) { return p.label && p.label->onTop; };
  std::sort(panels_.begin(), panels_.end(), [&](const Panel& a, const Panel& b) {
    // True when only b is on top, which puts a first. Equal depths fall back to the order of
    // collection, since std::sort does not keep it.
    if (onTop(a) != onTop(b)) return onTop(b);
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Panel& p : panels_) {
    // The sort puts these last, so the test can stay off until it is restored after the loop.
    if (onTop(p)) ctx.SetDepthTest(false);
    if (p.canvas) {
      ctx.SetPlane(p.canvas->Node().LocalToWorld());
      DrawTree(ctx, p.canvas->Object(), p.canvas->RootFrame(), 1, 1, 0);
    } else {
      DrawSceneLabel(ctx, *p.label);
    }
  }
  ctx.ClearPlane();
  ctx.SetDepthTest(true);
}

void UiRenderer::DrawSceneLabel(RenderContext& ctx, const Text& text) {
  const float alpha = GroupAlpha(text.Node());
  if (alpha <= 0) return;
  // The node's own scale is in its matrix, so the rect is taken as authored.
  Vec2 min(0, 0), max(0, 0);
  // With sizeDelta 100 and pivot 0.5 an axis runs from -50 to 50; without a RectTransform both
  // corners stay at the node.
  if (const RectTransform* rt = text.Object().GetComponent<RectTransform>()) {
    min = -rt->sizeDelta * rt->pivot;
    max = min + rt->sizeDelta;
  }
  ctx.SetPlane(text.Node().LocalToWorld());
  DrawLabel(ctx, text, min, max, alpha, 1, 1);
}

void UiRenderer::DrawTree(RenderContext& ctx, const SceneObject& o, const UiFrame& parent, float alpha,
                          float scale, float minText) {
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>()) alpha *= g->alpha;
  if (alpha <= 0) return;  // nothing below can show
  const Canvas* canvas = o.GetComponent<Canvas>();
  const RectTransform* rt = o.GetComponent<RectTransform>();
  // A canvas starts from its own root frame, so a nested one ignores the parent's.
  const UiFrame frame = canvas ? canvas->RootFrame() : rt ? rt->FrameIn(parent) : parent;
  Vec2 min, size;
  frame.CanvasRect(min, size);
  const Vec2 pmin = min * scale, pmax = (min + size) * scale;
  for (const auto& c : o.Components()) {
    if (const auto* image = ComponentCast<const Image>(c.get())) DrawImage(ctx, *image, pmin, pmax, alpha);
    else if (const auto* text = ComponentCast<const Text>(c.get()))
      // Never smaller than the canvas's least text size; a tween's scale (a pop) applies on top.
      DrawLabel(ctx, *text, pmin, pmax, alpha, std::max(text->fontSize * scale, minText) / text->fontSize,
                std::fabs(frame.scale.y));
  }
  for (const SceneNode* child : o.Node().Children())
    if (child->Object().ActiveInHierarchy()) DrawTree(ctx, child->Object(), frame, alpha, scale, minText);
}

void UiRenderer::DrawImage(RenderContext& ctx, const Image& image, Vec2 min, Vec2 max, float alpha) {
  Rgba color = image.color;
  color.a *= alpha;
  if (color.a <= 0) return;
  const Texture* texture = image.sprite ? image.sprite->texture : nullptr;
  Vec2 uvMin = image.sprite ? image.sprite->uvMin : Vec2(0, 0);
  Vec2 uvMax = image.sprite ? image.sprite->uvMax : Vec2(1, 1);
  const float amount = math::Clamp01(image.fillAmount);
  switch (image.fillMethod) {
    case FillMethod::None:
      break;
    case FillMethod::Horizontal:  // from the left
      // Rectangle and texture range shrink by the same share, so the picture is cut, not squeezed:
      // 0.25 of a 200 wide image draws 50 with a quarter of the texture range.
      max.x = min.x + (max.x - min.x) * amount;
      uvMax.x = uvMin.x + (uvMax.x - uvMin.x) * amount;
      break;
    case FillMethod::Vertical:  // from the bottom
      max.y = min.y + (max.y - min.y) * amount;
      uvMax.y = uvMin.y + (uvMax.y - uvMin.y) * amount;
      break;
    case FillMethod::Radial360:
      DrawRadial(ctx, min, max, uvMin, uvMax, amount, color, texture);
      return;
  }
  if (max.x <= min.x || max.y <= min.y) return;
  ctx.DrawRect(ScreenRect{min, max}, color, texture, uvMin, uvMax);
}

void UiRenderer::DrawRadial(RenderContext& ctx, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, float amount,
                            Rgba color, const Texture* texture) {
  if (amount <= 0) return;
  // A fan around the centre, clockwise from straight down. Between two corners the rectangle's
  // edge is straight, so the fan needs only the start, the corners passed and the end.
  const Vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
  const float kTurn = 2 * math::kPi;
  // Follows a ray from the centre to whichever edge line it meets first. At turn 0.25 the ray
  // points left, tx is half.x and ty is 1e30, so it ends at the middle of the left side; the 1e30
  // replaces a division by nearly zero.
  auto boundary = [&](float turn) {
    const float a = -math::kPi / 2 - kTurn * turn;
    const Vec2 d(std::cos(a), std::sin(a));
    const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  float turns[6];
  int n = 0;
  turns[n++] = 0;
  const Vec2 corners[4] = {{-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
  for (const Vec2& k : corners) {
    // Clockwise from down the corners come in this order, one in each quarter turn.
    float t = (-math::kPi / 2 - std::atan2(k.y, k.x)) / kTurn;
    // Wraps into 0 to 1. For a square's top left corner atan2 gives 135 degrees, so t is -225 /
    // 360 = -0.625 and becomes 0.375.
    t -= std::floor(t);
    if (t < amount) turns[n++] = t;
  }
  turns[n++] = amount;
  auto vertex = [&](Vec2 p) {
    const Vec2 f = (p - min) / (max - min);
    return OverlayVertex{p, uvMin + (uvMax - uvMin) * f, color};
  };
  fan_.clear();
  for (int i = 0; i + 1 < n; ++i) {
    fan_.push_back(vertex(c));
    fan_.push_back(vertex(boundary(turns[i])));
    fan_.push_back(vertex(boundary(turns[i + 1])));
  }
  ctx.DrawTriangles(fan_, texture);
}

void UiRenderer::DrawLabel(RenderContext& ctx, const Text& text, Vec2 min, Vec2 max, float alpha, float scale,
                           float tween) {
  Rgba color = text.color;
  color.a *= alpha;
  if (color.a <= 0 || text.text.empty()) return;
  // With fontSize 20, canvas scale 0.5 and a least size of 16, DrawTree passes scale 0.8, so px is
  // 16; a tween of 1.5 then makes it 24.
  const float px = text.fontSize * scale * tween;
  const TextMetrics m = ctx.Metrics(text.font, px);
  const std::string_view all = text.text;
  const int lines = 1 + static_cast<int>(std::count(all.begin(), all.end(), '\n'));
  const float blockHeight = m.LineHeight() * static_cast<float>(lines) - m.lineGap;
  // Two lines with a line height of 24, gap 4 and ascent 16 make a block of 44; in a rect from 0
  // to 100 the first baseline is 50 + 22 - 16 = 56 and the next 32.
  float baseline = (min.y + max.y) * 0.5f + blockHeight * 0.5f - m.ascent;
  size_t start = 0;
  for (int i = 0; i < lines; ++i) {
    // The last line has no newline after it: find returns npos and min turns that into the text's
    // end.
    const size_t end = std::min(all.find('\n', start), all.size());
    const std::string_view line = all.substr(start, end - start);
    float x = min.x;
    if (text.alignment != TextAlign::Left) {
      const float w = ctx.MeasureText(text.font, line, px);
      x = text.alignment == TextAlign::Center ? (min.x + max.x - w) * 0.5f : max.x - w;
    }
    ctx.DrawText(text.font, line, Vec2(x, baseline), px, color);
    baseline -= m.LineHeight();
    start = end + 1;
  }
}
