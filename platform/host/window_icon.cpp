#include "platform/host/window_icon.h"

namespace {
// Red, green and blue from the top left, drawn by make-icon at build time.
constexpr unsigned char kIconPixels[] = {
#include "window_icon.inc"
};
constexpr int kBytesAPixel = 3;
static_assert(sizeof kIconPixels == DEMO_WINDOW_ICON_SIZE * DEMO_WINDOW_ICON_SIZE * kBytesAPixel,
              "the icon's pixels are those of a square of its size");
}  // namespace

int WindowIconSize() {
  return DEMO_WINDOW_ICON_SIZE;
}

void SetWindowIcon(SDL_Window* window) {
  // SDL copies the pixels for the window system and never writes to them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kIconPixels), DEMO_WINDOW_ICON_SIZE, DEMO_WINDOW_ICON_SIZE,
      kBytesAPixel * 8, DEMO_WINDOW_ICON_SIZE * kBytesAPixel, SDL_PIXELFORMAT_RGB24);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
