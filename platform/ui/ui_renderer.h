#pragma once
#include <vector>

#include "platform/render/render_system.h"
#include "platform/ui/rect_transform.h"

class Canvas;
class Image;
class SceneObject;
class Text;
class Texture;
class UiSystem;
struct OverlayVertex;

// Draws the screen-space canvases after every camera, in the UI system's order (a node before
// its children, so children are on top), and after each camera the world canvases and scene
// labels it sees, on their nodes' planes, far to near. Colours carry the alpha of every
// CanvasGroup above; a subtree whose alpha is 0 is skipped. Images honour their fill; text is
// centred vertically in its rect, its lines aligned left, centre or right.
class UiRenderer : public RenderHook {
 public:
  explicit UiRenderer(UiSystem& ui);
  ~UiRenderer() override;
  void AfterCamera(RenderContext& ctx, const Camera& camera) override;
  void AfterCameras(RenderContext& ctx) override;

 private:
  // minText: the least text size in pixels (a screen canvas's), 0 for none.
  void DrawTree(RenderContext& ctx, const SceneObject& o, const UiFrame& parent, float alpha, float scale,
                float minText);
  void DrawImage(RenderContext& ctx, const Image& image, Vec2 min, Vec2 max, float alpha);
  void DrawRadial(RenderContext& ctx, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, float amount,
                  Rgba color, const Texture* texture);
  // The text at fontSize x scale pixels, times a tween's scale.
  void DrawLabel(RenderContext& ctx, const Text& text, Vec2 min, Vec2 max, float alpha, float scale, float tween);

  // A world canvas or a scene label, at its depth in front of the camera.
  struct Panel {
    float depth;
    size_t order;
    Canvas* canvas;
    const Text* label;
  };
  void DrawSceneLabel(RenderContext& ctx, const Text& text);

  UiSystem& ui_;
  std::vector<OverlayVertex> fan_;  // scratch for radial fills
  std::vector<Panel> panels_;       // scratch: what one camera sees
};
