/*
 * Shows an editable curve in an ImGui window and applies mouse edits straight to the caller's
 * keys. Each Draw first settles area_, the plotted span and its screen rectangle, because X and Y
 * convert through it. It then finds the key near the pointer, handles one drag, add or delete, and
 * paints the edited keys. dragging_ carries the grabbed key's index from frame to frame.
 */
#include "platform/editor/curve_plot.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kKeyPoints = 6;  // how near the pointer must come to a key
}

bool CurvePlot::Draw(const char* id, std::vector<EasingCurve::Key>& keys, float width, float height) {
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::InvisibleButton(id, ImVec2(width, height), ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
  const bool hovered = ImGui::IsItemHovered();
  // The span stays put while a key is dragged, so the key does not run from the pointer.
  if (dragging_ < 0) {
    // Starting from 0..1 and only growing keeps the span at least 1 wide, so X and Y do not divide
    // by zero even with no keys. Values from -1 to 2 span 3, and the padding of 0.45 makes that
    // -1.45 to 2.45.
    Area a;
    a.t0 = 0;
    a.t1 = 1;
    a.v0 = 0;
    a.v1 = 1;
    for (const auto& k : keys) {
      a.t0 = std::min(a.t0, k.time);
      a.t1 = std::max(a.t1, k.time);
      a.v0 = std::min(a.v0, k.value);
      a.v1 = std::max(a.v1, k.value);
    }
    // Room around the keys, so that those at the ends can be grabbed.
    const float pad = (a.v1 - a.v0) * 0.15f, tpad = (a.t1 - a.t0) * 0.05f;
    a.v0 -= pad;
    a.v1 += pad;
    a.t0 -= tpad;
    a.t1 += tpad;
    area_ = a;
  }
  area_.minX = at.x;
  area_.minY = at.y;
  area_.maxX = at.x + width;
  area_.maxY = at.y + height;

  const ImVec2 m = ImGui::GetIO().MousePos;
  int near = -1;
  float best = kKeyPoints;
  for (size_t i = 0; i < keys.size(); ++i) {
    const float d = std::hypot(m.x - X(keys[i].time), m.y - Y(keys[i].value));
    // The strict comparison lets the earlier of two equally near keys win; near stays -1 when none
    // is within reach.
    if (d < best) {
      best = d;
      near = static_cast<int>(i);
    }
  }
  // The inverse of X and Y. Screen y grows downward, so the value is measured up from maxY.
  const float t = area_.t0 + (m.x - area_.minX) / (area_.maxX - area_.minX) * (area_.t1 - area_.t0);
  const float v = area_.v0 + (area_.maxY - m.y) / (area_.maxY - area_.minY) * (area_.v1 - area_.v0);
  bool changed = false;
  if (ImGui::IsItemActivated() && ImGui::IsMouseDown(0) && near >= 0) dragging_ = near;
  if (dragging_ >= 0 && !ImGui::IsMouseDown(0)) dragging_ = -1;
  if (dragging_ >= 0 && dragging_ < static_cast<int>(keys.size())) {
    const size_t i = static_cast<size_t>(dragging_);
    // Holding the time between the neighbours keeps the keys sorted and dragging_ pointing at the
    // same key. An end key is free on its outer side.
    const float lo = i > 0 ? keys[i - 1].time : -1e30f, hi = i + 1 < keys.size() ? keys[i + 1].time : 1e30f;
    const float nt = std::clamp(t, lo, hi);
    if (nt != keys[i].time || v != keys[i].value) {
      keys[i].time = nt;
      keys[i].value = v;
      changed = true;
    }
  } else if (hovered && ImGui::IsMouseDoubleClicked(0) && near < 0) {
    EasingCurve::Key k;
    k.time = t;
    k.value = v;
    // The binary search relies on keys sorted by time; a new key goes after those of equal time.
    keys.insert(std::upper_bound(keys.begin(), keys.end(), t, [](float x, const EasingCurve::Key& e) { return x < e.time; }), k);
    changed = true;
  } else if (hovered && ImGui::IsMouseClicked(1) && near >= 0 && keys.size() > 1) {
    keys.erase(keys.begin() + near);
    changed = true;
  }

  ImDrawList& dl = *ImGui::GetWindowDrawList();
  dl.AddRectFilled(ImVec2(area_.minX, area_.minY), ImVec2(area_.maxX, area_.maxY), IM_COL32(30, 34, 40, 255));
  dl.AddLine(ImVec2(area_.minX, Y(0)), ImVec2(area_.maxX, Y(0)), IM_COL32(90, 90, 90, 255));
  dl.AddLine(ImVec2(area_.minX, Y(1)), ImVec2(area_.maxX, Y(1)), IM_COL32(70, 70, 70, 255));
  if (!keys.empty()) {
    const EasingCurve shape(keys);
    ImVec2 prev;
    // 65 samples give 64 segments; the first one only sets prev.
    for (int i = 0; i <= 64; ++i) {
      const float ti = area_.t0 + (area_.t1 - area_.t0) * static_cast<float>(i) / 64.0f;
      const ImVec2 p(X(ti), Y(shape.Evaluate(ti)));
      if (i) dl.AddLine(prev, p, IM_COL32(120, 200, 255, 255), 2);
      prev = p;
    }
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    const ImVec2 c(X(keys[i].time), Y(keys[i].value));
    const bool hot = static_cast<int>(i) == near || static_cast<int>(i) == dragging_;
    dl.AddRectFilled(ImVec2(c.x - 4, c.y - 4), ImVec2(c.x + 4, c.y + 4), hot ? IM_COL32(255, 230, 120, 255) : IM_COL32(240, 240, 240, 255));
  }
  if (hovered && near < 0 && dragging_ < 0)
    ImGui::SetTooltip("double-click: add a key; drag a key: move it; right-click a key: delete it");
  return changed;
}
