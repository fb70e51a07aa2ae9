// The window the host machine shows the display in: one window from start to
// end, the picture at 4:3, centred and letterboxed, with crisp pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/host/clock.h"
#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"

// The title of the window: the program's name.
inline constexpr char kHostWindowTitle[] = "demo";
inline constexpr int kDefaultWindowWidth = 960;
inline constexpr int kDefaultWindowHeight = 720;

class HostWindow {
 public:
  // Why a window could not be opened: no display to open it on, or a display
  // on which no window or renderer could be made.
  enum class Failure { kNoDisplay, kNoWindow };
  // Starts SDL's video and opens the window. Returns nullptr, with what
  // failed in `failure` and SDL's reason in `why`, when it cannot.
  static std::unique_ptr<HostWindow> Open(Failure* failure, std::string* why);
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  ~HostWindow();  // closes the window and stops SDL's video

  // Shows `state`; its picture is drawn anew when `changed`, else the one
  // drawn last for its mode is shown again (after a resize, for instance).
  // The viewer's line, unless "", is drawn over the bottom of the picture.
  void Present(const DisplayState& state, bool changed, std::string_view viewer_line);
  // After the graphics device was lost: makes every texture anew. The next
  // Present must be with `changed`.
  void RemakeTextures();
  // Asks to switch between the window and desktop-wide full screen, and
  // returns at once; where the window system grants it, the window's new size
  // comes as a resize (full_screen.h).
  void ToggleFullscreen();
  // After the window system has given the window a new size.
  void SizeChanged();

  // One refresh of the display the window is on (60 Hz when SDL cannot tell).
  HostClock::duration RefreshPeriod() const;

 private:
  HostWindow() = default;
  bool MakeTextures();
  void DestroyTextures();
  SDL_Texture* EnlargedTexture(int width, int height);
  void PresentScaledOnProcessor(const DisplayState& state, bool changed, const SDL_Rect& frame);
  // Draws the viewer's line over the bottom of `frame`, then shows what was drawn.
  void FinishPresent(const SDL_Rect& frame, std::string_view viewer_line);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* text_picture_ = nullptr;      // 640x400, the text screen drawn in the font
  SDL_Texture* graphics_picture_ = nullptr;  // 320x200, mode 13h through the DAC
  SDL_Texture* enlarged_ = nullptr;          // a picture enlarged by a whole factor
  int enlarged_width_ = 0, enlarged_height_ = 0;
  int max_texture_width_ = 0, max_texture_height_ = 0;
  // With SDL's software renderer the picture is scaled to the frame here.
  bool software_ = false;
  RgbImage picture_;
  AspectScaler scaler_;
  SDL_Texture* framed_ = nullptr;  // the picture scaled to the frame
  int framed_width_ = 0, framed_height_ = 0;
  SDL_Texture* viewer_line_ = nullptr;  // the viewer's line as drawn last
  std::string viewer_line_text_;
  int viewer_line_width_ = 0, viewer_line_height_ = 0;
};
