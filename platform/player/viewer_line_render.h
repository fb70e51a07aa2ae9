// The viewer's one-line display as the window draws it over the picture: the
// program's own 8x8 font, light grey on a translucent black band, drawn in
// the picture's own pixels (a font pixel for each pixel of the 320x200
// picture, as the show's own text is) before the picture is scaled to the
// window. So the line keeps the picture's shape and crispness at every size
// and always has room for kViewerLineColumns characters. It is drawn over a
// copy of what the display shows, never into video memory, so shots and
// videos stay exact.
#pragma once

#include <string>
#include <string_view>

#include "platform/pc/display_render.h"
#include "platform/pc/machine_timing.h"
#include "platform/player/show_timeline.h"

// The most characters the line has room for.
inline constexpr int kViewerLineColumns = 39;
// The band's height in the picture's rows: the glyphs and a margin above and below.
inline constexpr int kViewerLineBandRows = 12;

// Where the line goes: over the bottom of the picture, or lifted to its top
// where the show has text of its own in its bottom rows.
enum class ViewerLinePlace { kBottom, kTop };

// What the window draws of the line: its text in code page 437 ("" while it
// is hidden) and its place.
struct ViewerLineView {
  std::string text;
  ViewerLinePlace place = ViewerLinePlace::kBottom;
  bool operator==(const ViewerLineView&) const = default;
};

// The line's place while `shown` is on view: at the top over the closing
// picture, whose lower half is the credits text, and at the bottom elsewhere.
ViewerLinePlace ViewerLinePlaceAt(TimeUnits shown, const ShowTimeline& timeline);

// Draws `line` over `picture`, the display as RenderDisplay gives it (320x200
// in mode 13h, 640x400 in text mode, where a font pixel is 2x2), the whole
// width of the picture; characters past kViewerLineColumns are left out.
void DrawViewerLine(const ViewerLineView& line, RgbImage& picture);
