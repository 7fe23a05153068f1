#pragma once
#include <span>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_transform.h"

enum class RenderMode { ScreenSpace, WorldSpace };
inline std::span<const char* const> EnumNames(RenderMode) {
  static const char* const names[] = {"ScreenSpace", "WorldSpace"};
  return names;
}

// How a screen canvas's reference resolution meets the screen. MatchWidthOrHeight blends the
// two ratios by matchWidthOrHeight; Expand matches whichever keeps the whole reference
// resolution on the screen (width on a screen narrower than the reference's aspect, height on
// a wider one), so an element placed inside it is never cut off; Shrink matches the other one
// (the reference resolution covers the screen).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
inline std::span<const char* const> EnumNames(ScreenMatchMode) {
  static const char* const names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
  return names;
}

// The root of a UI.
//
// ScreenSpace: its children are laid out in a reference resolution that is scaled to the
// screen by screenMatchMode (with MatchWidthOrHeight: 0 = width, 1 = height, blended in log
// space so that a screen twice as wide and half as high keeps the scale at 0.5). With
// turnWithScreen a screen held the other way than the reference resolution (a portrait
// reference on a phone on its side) turns the reference with it, so that the UI keeps the size
// it has with the phone held upright rather than shrinking to fit the short side; an element
// with a TurnedRect takes another placement while the reference is turned (a tray at the side
// of a phone on its side rather than across its short height). With
// fitSafeArea its children are laid out in the screen's safe area (Engine::safeArea), clear of a
// notch and the system's bars. Drawn over every camera's picture.
//
// WorldSpace: a flat panel in the scene. Canvas units are units of the canvas node's local x, y
// (its scale maps them to the world: 0.01 makes 100 units a metre); the panel spans the
// RectTransform on the canvas object (its sizeDelta and pivot) or else the reference
// resolution centred on the node. It is read looking along the node's forward axis, drawn by
// every camera whose cullingMask holds the canvas object's layer, depth tested against the
// scene, and never hit by UI ray casts.
//
// A screen canvas keeps to a phone's least sizes in points (CSS pixels; Engine::pixelsPerPoint):
// no text of it is drawn smaller than minTextPoints, and a button takes touches over at least
// minTouchPoints square about its centre however small it is drawn.
//
// Screen canvases draw in sortOrder (higher on top), equal orders in the order they were
// activated; world canvases far to near.
class Canvas : public Component {
 public:
  COMPONENT_TYPE(Canvas, Component)
  void Reflect(Reflector& r) override;
  void OnEnable() override;
  void OnDisable() override;

  RenderMode renderMode = RenderMode::ScreenSpace;
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;
  bool fitSafeArea = false;
  int sortOrder = 0;
  bool turnWithScreen = true;
  float minTextPoints = 12;
  float minTouchPoints = 44;

  bool IsWorld() const { return renderMode == RenderMode::WorldSpace; }
  // Screen pixels per canvas unit; canvas units per screen pixel is 1 / ScaleFactor(). 1 for
  // a world canvas (its node maps the units).
  float ScaleFactor() const;
  // Whether the reference resolution is turned for the screen now (turnWithScreen, and the
  // screen held the other way than the reference). Never for a world canvas.
  bool Turned() const;
  // The canvas's size in canvas units: the screen divided by the scale factor, or the world
  // panel's size.
  Vec2 Size() const;
  // The frame of the canvas itself: on the screen origin bottom left, spanning Size() (less the
  // safe area's insets with fitSafeArea); in the world in the node's local units, its origin at
  // the node.
  UiFrame RootFrame() const;
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
  // The least text size in screen pixels, and the least touch size in canvas units (0 for a
  // world canvas).
  float MinTextPixels() const;
  float MinTouchUnits() const;
  // A button's rect in canvas units grown about its centre to the least touch size.
  void TouchRect(Vec2& min, Vec2& size) const;
};
