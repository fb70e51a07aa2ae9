// The window the host machine shows the display in: one window from start to
// end, the picture at 4:3, centred and letterboxed, with crisp pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/host/clock.h"
#include "platform/pc/display_render.h"
#include "platform/pc/display_state.h"
#include "platform/player/viewer_line_render.h"

// The title of the window: the program's name.
inline constexpr char kHostWindowTitle[] = "demo";
inline constexpr int kDefaultWindowWidth = 960;
inline constexpr int kDefaultWindowHeight = 720;

class HostWindow {
 public:
  // Why a window could not be opened: no display to open it on, or a display
  // on which no window or renderer could be made.
  enum class Failure { kNoDisplay, kNoWindow };
  // Starts SDL's video and opens the window, hidden until Show. Returns
  // nullptr, with what failed in `failure` and SDL's reason in `why`, when it
  // cannot.
  static std::unique_ptr<HostWindow> Open(Failure* failure, std::string* why);
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  ~HostWindow();  // closes the window and stops SDL's video

  // Puts the window on the screen.
  void Show();

  // Shows `state`; its picture is drawn anew when `changed`, else the one
  // drawn last is shown again (after a resize, for instance). The viewer's
  // line, unless its text is "", is drawn over the picture before the
  // picture is scaled to the window (viewer_line_render.h).
  void Present(const DisplayState& state, bool changed, const ViewerLineView& viewer_line);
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
  // The picture to show, `picture_` with the viewer's line over it, drawn
  // anew when the display or the line has changed; true when it was.
  bool Compose(const DisplayState& state, bool changed, const ViewerLineView& viewer_line);
  void PresentScaledOnProcessor(bool changed, const SDL_Rect& frame);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* text_picture_ = nullptr;      // 640x400, the text screen drawn in the font
  SDL_Texture* graphics_picture_ = nullptr;  // 320x200, mode 13h through the DAC
  SDL_Texture* enlarged_ = nullptr;          // a picture enlarged by a whole factor
  int enlarged_width_ = 0, enlarged_height_ = 0;
  int max_texture_width_ = 0, max_texture_height_ = 0;
  // With SDL's software renderer the picture is scaled to the frame here.
  bool software_ = false;
  RgbImage picture_;   // the display as drawn last
  RgbImage composed_;  // the same with the viewer's line over it
  ViewerLineView composed_line_;
  AspectScaler scaler_;
  SDL_Texture* framed_ = nullptr;  // the picture scaled to the frame
  int framed_width_ = 0, framed_height_ = 0;
};
