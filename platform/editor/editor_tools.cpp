/*
 * Runs the level editor as a Dear ImGui layer over the GL context that is current when Create is
 * called. SDL hands each event to OnEvent through a watch; there keys toggle, save or leave a
 * request flag, and a click is stored. The app picks the flags up through RunNextFrame and
 * TakeReloadRequest, while Draw settles the stored click and renders one ImGui frame over the
 * scene.
 */
#include "platform/editor/editor_tools.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

std::unique_ptr<EditorTools> EditorTools::Create(const std::string& levelFile, std::string& error) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  if (!window || !context) {
    error = "no SDL window with a GL context";
    return nullptr;
  }
  std::unique_ptr<EditorTools> tools(new EditorTools(levelFile));
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no file of window places left in the designer's folder
  ImGui::StyleColorsDark();
  ImGui::GetStyle().Alpha = 0.94f;
  if (!ImGui_ImplSDL2_InitForOpenGL(window, context) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    error = "Dear ImGui's SDL2 or OpenGL 3 backend did not start";
    ImGui::DestroyContext();
    return nullptr;
  }
  tools->window_ = window;
  // The watch keeps this raw address, so the object must stay in place until its destructor
  // removes the watch; moving the unique_ptr does not move it.
  SDL_AddEventWatch(&EditorTools::Watch, tools.get());
  return tools;
}

EditorTools::~EditorTools() {
  // Removed first, so no event reaches a backend that is already shut down. The context goes last
  // because both backends keep their state in it.
  SDL_DelEventWatch(&EditorTools::Watch, this);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

int EditorTools::Watch(void* self, SDL_Event* event) {
  static_cast<EditorTools*>(self)->OnEvent(*event);
  // SDL ignores the result of an event watch.
  return 1;
}

void EditorTools::OnEvent(const SDL_Event& e) {
  // Key repeats are skipped, otherwise holding F1 would make the tools flicker.
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Keycode key = e.key.keysym.sym;
    if (key == SDLK_F1) visible_ = !visible_;
    if (key == SDLK_F5) reloadRequested_ = true;
    if (key == SDLK_s && (e.key.keysym.mod & KMOD_CTRL) && visible_) editor_.Save();
  }
  if (!visible_) return;
  ImGui_ImplSDL2_ProcessEvent(&e);
  // Whether the click was on a tools window is known only once the next frame has seen where
  // the pointer went, so the pick waits for Draw.
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    int w = 1, h = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &pw, &ph);
    // With a window 600 points high and a drawable of 1200 pixels, sy is 2 and a click at y 100
    // becomes 1200 - 200 = 1000.
    const float sx = static_cast<float>(pw) / static_cast<float>(w);
    const float sy = static_cast<float>(ph) / static_cast<float>(h);
    // Window points to the drawable's pixels, origin bottom left as cameras count them.
    pickAt_ = Vec2(static_cast<float>(e.button.x) * sx, static_cast<float>(ph) - static_cast<float>(e.button.y) * sy);
    pickPending_ = true;
  }
}

bool EditorTools::RunNextFrame() {
  if (!editor_.paused) return true;
  if (!editor_.stepRequested) return false;
  // Used up here, so one step request lets exactly one frame through while paused.
  editor_.stepRequested = false;
  return true;
}

bool EditorTools::CapturesInput() const {
  if (!visible_) return false;
  const ImGuiIO& io = ImGui::GetIO();
  return io.WantCaptureMouse || io.WantCaptureKeyboard || editor_.CapturesPointer();
}

bool EditorTools::TakeReloadRequest() {
  // Reading clears the flag, so one F5 gives one reload.
  const bool r = reloadRequested_;
  reloadRequested_ = false;
  return r;
}

void EditorTools::Draw() {
  // Hidden and nothing to report: no frame of the tools at all.
  if (!visible_ && problems_.empty()) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  // The hover test needs the windows of NewFrame. A click that landed on a tools window is
  // dropped, not kept for later.
  if (pickPending_ && visible_ && !ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow)) editor_.Click(pickAt_);
  pickPending_ = false;
  if (visible_) editor_.Draw();
  if (!problems_.empty()) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    // The pivot (0, 1) pins the bottom left corner, and the height of 0 fits the text, so more
    // lines grow the window upwards.
    ImGui::SetNextWindowPos(ImVec2(8, size.y - 8), ImGuiCond_Always, ImVec2(0, 1));
    ImGui::SetNextWindowSize(ImVec2(size.x - 16, 0), ImGuiCond_Always);
    ImGui::Begin("The edited level was refused; the old one keeps running", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove);
    // Passed through "%s" so that a percent sign in a problem is not read as a format.
    for (const std::string& line : problems_) ImGui::TextColored(ImVec4(1, 0.55f, 0.5f, 1), "%s", line.c_str());
    ImGui::End();
  }
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}
