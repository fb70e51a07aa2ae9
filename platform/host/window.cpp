#include "platform/host/window.h"

#include <cstdlib>
#include <string_view>

#include "platform/host/full_screen.h"
#include "platform/host/window_icon.h"
#include "platform/pc/display_render.h"
#include "platform/player/viewer_line_render.h"

namespace {
constexpr int kAssumedRefreshRate = 60;  // Hz, when the display does not say

bool Fits(int width, int height, int max_width, int max_height) {
  return (max_width == 0 || width <= max_width) && (max_height == 0 || height <= max_height);
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, Uint32 format, int access, int width, int height,
                         SDL_ScaleMode scale) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, access, width, height);
  if (texture != nullptr) {
    SDL_SetTextureScaleMode(texture, scale);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  }
  return texture;
}

// The video drivers that can put a window in front of someone, in SDL's order
// of preference: not the ones that draw into memory only ("offscreen",
// "dummy", which SDL falls back on when nothing else works), and Wayland only
// where a Wayland session could be (its library complains on standard error
// when there is none).
bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

std::string VisibleVideoDrivers() {
  // Wayland's client library complains on standard error when it has no
  // runtime directory to look in.
  const bool wayland_possible = IsSet("WAYLAND_DISPLAY") || IsSet("XDG_RUNTIME_DIR");
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !wayland_possible) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  return drivers;
}

// True when the renderer's OpenGL is drawn by the processor (Mesa's llvmpipe
// and softpipe, and the like), as on a machine with no graphics card.
bool DrawsGlOnTheProcessor(SDL_Renderer* renderer) {
  constexpr unsigned kGlRendererName = 0x1F01;  // GL_RENDERER
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (std::string_view(info.name).find("opengl") == std::string_view::npos) return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get_string != nullptr ? get_string(kGlRendererName) : nullptr;
  if (name == nullptr) return false;
  const std::string_view gl_renderer(reinterpret_cast<const char*>(name));
  for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (gl_renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  // Enlarging into a texture needs render targets, which every renderer of
  // SDL 2 has; a hardware renderer is preferred, in step with the display.
  const Uint32 attempts[] = {
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
      SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
      SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE,
  };
  for (Uint32 flags : attempts) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer == nullptr) continue;
    // Without a graphics card, GL drawn on the processor costs many times what
    // SDL's own software renderer does on the window system's plain
    // framebuffer (under Xvfb, more than a core against about a tenth during
    // the wireframe). A renderer named in SDL_RENDER_DRIVER is kept as it is.
    if (std::getenv("SDL_RENDER_DRIVER") == nullptr && DrawsGlOnTheProcessor(renderer)) {
      SDL_DestroyRenderer(renderer);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
      if (renderer == nullptr) continue;
    }
    return renderer;
  }
  return nullptr;
}

// The window's 4:3 frame, in SDL's terms.
SDL_Rect FrameRect(int width, int height) {
  const PictureRect rect = AspectRect(width, height);
  return {rect.x, rect.y, rect.width, rect.height};
}
}  // namespace

std::unique_ptr<HostWindow> HostWindow::Open(Failure* failure, std::string* why) {
  // Ctrl+C in the terminal is the show's break, not a request to quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A driver named in SDL_VIDEODRIVER is taken as it is.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr)
    SDL_SetHint(SDL_HINT_VIDEODRIVER, VisibleVideoDrivers().c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *failure = Failure::kNoDisplay;
    *why = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<HostWindow> host(new HostWindow);
  // Hidden until the renderer exists: a renderer may have to make the window
  // anew, and the window is to be mapped once only.
  host->window_ = SDL_CreateWindow(
      kHostWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWindowWidth,
      kDefaultWindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (host->window_ != nullptr) host->renderer_ = MakeRenderer(host->window_);
  if (host->renderer_ == nullptr || !host->MakeTextures()) {
    *failure = Failure::kNoWindow;
    *why = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(host->renderer_, &info) == 0) {
    host->max_texture_width_ = info.max_texture_width;
    host->max_texture_height_ = info.max_texture_height;
    host->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  SetWindowIcon(host->window_);
  return host;
}

void HostWindow::Show() {
  SDL_ShowWindow(window_);
}

HostWindow::~HostWindow() {
  DestroyTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool HostWindow::MakeTextures() {
  text_picture_ = MakeTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                              kTextPixelWidth, kTextPixelHeight, SDL_ScaleModeNearest);
  graphics_picture_ = MakeTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                  kVideoWidth, kVideoHeight, SDL_ScaleModeNearest);
  return text_picture_ != nullptr && graphics_picture_ != nullptr;
}

void HostWindow::DestroyTextures() {
  for (SDL_Texture** texture : {&text_picture_, &graphics_picture_, &enlarged_, &framed_}) {
    if (*texture != nullptr) SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
  enlarged_width_ = enlarged_height_ = 0;
  framed_width_ = framed_height_ = 0;
}

void HostWindow::RemakeTextures() {
  DestroyTextures();
  MakeTextures();
}

SDL_Texture* HostWindow::EnlargedTexture(int width, int height) {
  if (enlarged_ == nullptr || width != enlarged_width_ || height != enlarged_height_) {
    if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
    enlarged_ = MakeTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width,
                            height, SDL_ScaleModeLinear);
    enlarged_width_ = width;
    enlarged_height_ = height;
  }
  return enlarged_;
}

bool HostWindow::Compose(const DisplayState& state, bool changed,
                         const ViewerLineView& viewer_line) {
  if (changed) RenderDisplay(state, picture_);
  if (!changed && viewer_line == composed_line_) return false;
  composed_ = picture_;
  DrawViewerLine(viewer_line, composed_);
  composed_line_ = viewer_line;
  return true;
}

// SDL's software renderer filters linearly one pixel at a time, which costs a
// good part of a core at every frame; the picture is scaled to the frame here
// instead, by the vectorised filter that also makes the capture tool's video,
// and SDL only copies it into place.
void HostWindow::PresentScaledOnProcessor(bool changed, const SDL_Rect& frame) {
  if (framed_ == nullptr || frame.w != framed_width_ || frame.h != framed_height_) {
    if (framed_ != nullptr) SDL_DestroyTexture(framed_);
    framed_ = MakeTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, frame.w,
                          frame.h, SDL_ScaleModeNearest);
    framed_width_ = frame.w;
    framed_height_ = frame.h;
    changed = true;
  }
  if (framed_ == nullptr) return;
  if (changed) {
    const RgbImage& scaled = scaler_.Scale(composed_, frame.w, frame.h);
    SDL_UpdateTexture(framed_, nullptr, scaled.pixels.data(), scaled.width * 3);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, framed_, nullptr, &frame);
  SDL_RenderPresent(renderer_);
}

void HostWindow::Present(const DisplayState& state, bool changed,
                         const ViewerLineView& viewer_line) {
  changed = Compose(state, changed, viewer_line);
  if (software_) {
    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    if (output_width <= 0 || output_height <= 0) return;  // minimised
    PresentScaledOnProcessor(changed, FrameRect(output_width, output_height));
    return;
  }
  const bool graphics = state.mode == kModeGraphics;
  SDL_Texture* picture = graphics ? graphics_picture_ : text_picture_;
  const int picture_width = graphics ? kVideoWidth : kTextPixelWidth;
  const int picture_height = graphics ? kVideoHeight : kTextPixelHeight;
  if (picture == nullptr) return;
  if (changed) SDL_UpdateTexture(picture, nullptr, composed_.pixels.data(), composed_.width * 3);

  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  if (output_width <= 0 || output_height <= 0) return;  // minimised
  const SDL_Rect frame = FrameRect(output_width, output_height);

  // Crisp pixels: every picture pixel becomes a whole number of pixels first
  // (WholeFactor), and only that enlarged picture is filtered down to the
  // frame, so no pixel row comes out thicker than its neighbours. A graphics
  // card that cannot hold it gets the largest it holds.
  int factor = WholeFactor(picture_width, picture_height, frame.w, frame.h);
  while (factor > 1 && !Fits(picture_width * factor, picture_height * factor, max_texture_width_,
                             max_texture_height_)) {
    --factor;
  }
  SDL_Texture* enlarged = EnlargedTexture(picture_width * factor, picture_height * factor);
  if (enlarged == nullptr) return;
  SDL_SetRenderTarget(renderer_, enlarged);
  SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, enlarged, nullptr, &frame);
  SDL_RenderPresent(renderer_);
}

void HostWindow::ToggleFullscreen() {
  ToggleFullScreen(window_);
}

void HostWindow::SizeChanged() {
  ShowPointerAsFullScreenWants(window_);
}

HostClock::duration HostWindow::RefreshPeriod() const {
  int rate = kAssumedRefreshRate;
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    rate = mode.refresh_rate;
  return std::chrono::duration_cast<HostClock::duration>(std::chrono::seconds(1)) / rate;
}
