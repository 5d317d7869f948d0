// The window's present stand-in on the offscreen driver: whatever it skips to save the
// fill, the window shows the clear colour of the last present, over its whole size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "runner/os/os_video.h"
#include "runner/os/os_window.h"

namespace {

class WindowPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    OsVideo_ForceOffscreen(true);
    ASSERT_TRUE(OsVideo_Start());
    ASSERT_TRUE(OsWindow_Create(64, 48, "present"));
  }
  void TearDown() override {
    OsWindow_Destroy();
    OsVideo_Stop();
    OsVideo_ForceOffscreen(false);
  }

  // The one SDL window there is (SDL2 finds windows by id only).
  static SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 4096; ++id)
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
  }

  // Counts the pixels of the window surface that do not hold `colour` (red in bits 0-7).
  static int PixelsNotOf(uint32_t colour) {
    SDL_Window* window = TheWindow();
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) return -1;
    const Uint32 pixel = SDL_MapRGB(surface->format, colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    int wrong = 0;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        Uint32 value = 0;
        std::memcpy(&value, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        if (value != pixel) ++wrong;
      }
    return wrong;
  }
};

TEST_F(WindowPresent, TheWholeWindowShowsTheLastClearColourThroughChangesOfColourAndSize) {
  struct Step { const char* what; int32_t width, height; uint32_t colour; };
  const Step steps[] = {
      {"first present", 64, 48, 0x0000FF},
      {"same colour again", 64, 48, 0x0000FF},
      {"another colour", 64, 48, 0xFF0000},
      {"back to black", 64, 48, 0x000000},
      {"black again", 64, 48, 0x000000},
      {"larger window", 96, 72, 0x00FF00},
      {"smaller window, same colour", 32, 24, 0x00FF00},
      {"back to the first size, same colour", 64, 48, 0x00FF00},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    OsWindow_SetClientSize(step.width, step.height);
    OsWindow_ClearAndPresent(step.colour);
    EXPECT_EQ(PixelsNotOf(step.colour), 0);
  }
}

}  // namespace
