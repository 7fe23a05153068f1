// The SDL window platform, on SDL's offscreen video driver so that it runs with no display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app/sdl_window_backend.h"
#include "platform/render/gpu_device.h"
#include "platform/render/texture.h"

namespace {

// Opens a small GL window, creates a GpuDevice once that window exists, then polls events and
// reads the screen back at the window's size.
TEST(SdlWindowBackend, OpensAGlWindowOfTheAskedSizeThatTheDeviceDrawsInto) {
  // Set before Create, because SDL picks its driver when video starts; the 0 keeps a driver
  // already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = SdlWindowBackend::Create("test", 54, 96, error);
  if (!window) GTEST_SKIP() << "no SDL GL window here: " << error;
  EXPECT_EQ(window->Width(), 54);
  EXPECT_EQ(window->Height(), 96);
  EXPECT_TRUE(window->RealTime());
  EXPECT_FALSE(window->Paused());
  auto gpu = GpuDevice::Create(error);
  ASSERT_TRUE(gpu) << error;
  gpu->SetScreen(window->Width(), window->Height(), window->Offscreen());
  InputState state;
  const AppBackend::Events events = window->PollEvents(state);
  EXPECT_FALSE(events.quit);
  Texture screen;
  EXPECT_TRUE(gpu->ReadScreen(screen));
  EXPECT_EQ(screen.Width(), 54);
  window->Present();
}

}  // namespace
