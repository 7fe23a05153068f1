#pragma once
#include <imgui.h>

#include <functional>

// A headless Dear ImGui frame loop: no window, no GPU, input given as the backends give it.
class ImGuiHarness {
 public:
  ImGuiHarness() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(800, 1400);
    io.DeltaTime = 1.0f / 30;
    io.IniFilename = nullptr;
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.KeyMap[ImGuiKey_Enter] = kEnter;
    io.KeyMap[ImGuiKey_A] = kA;
    io.KeyMap[ImGuiKey_Z] = kZ;
    io.KeyMap[ImGuiKey_Y] = kY;
    io.KeyMap[ImGuiKey_Escape] = kEscape;
  }
  ~ImGuiHarness() { ImGui::DestroyContext(); }

  // One frame; draw runs inside a window covering the display.
  void Frame(const std::function<void()>& draw, bool inWindow = true) {
    ImGui::NewFrame();
    if (inWindow) {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(800, 1400));
      ImGui::Begin("fields");
    }
    draw();
    if (inWindow) ImGui::End();
    ImGui::Render();
  }

  // Clicks at a point (with ctrl, a drag widget becomes a text box), then, if text is given,
  // replaces what the focused box holds with it and presses Enter; after calls each frame.
  void ClickAndType(float x, float y, bool ctrl, const char* text, const std::function<void()>& frame) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(x, y);
    io.KeyCtrl = ctrl;
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    io.KeyCtrl = false;
    frame();
    if (!text || !*text) return;
    io.KeyCtrl = true;
    io.KeysDown[kA] = true;  // select all
    frame();
    io.KeysDown[kA] = false;
    io.KeyCtrl = false;
    io.AddInputCharactersUTF8(text);
    frame();
    io.KeysDown[kEnter] = true;
    frame();
    io.KeysDown[kEnter] = false;
    frame();
  }

  // Presses a key for one frame, with Ctrl and Shift as given.
  void Press(int key, bool ctrl, bool shift, const std::function<void()>& frame) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = ctrl;
    io.KeyShift = shift;
    io.KeysDown[key] = true;
    frame();
    io.KeysDown[key] = false;
    io.KeyCtrl = io.KeyShift = false;
    frame();
  }

  // Presses the left button at from, moves to to over steps frames and lets go.
  void Drag(ImVec2 from, ImVec2 to, int steps, const std::function<void()>& frame) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = from;
    frame();
    io.MouseDown[0] = true;
    frame();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      io.MousePos = ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
      frame();
    }
    io.MouseDown[0] = false;
    frame();
  }

  static constexpr int kEnter = 1, kA = 3, kZ = 4, kY = 5, kEscape = 6;
};
