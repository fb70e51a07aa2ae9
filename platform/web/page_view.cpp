#include "platform/web/page_view.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <wasm_simd128.h>

#include <cstring>

#include "platform/web/page.h"

namespace {
constexpr uint8_t kOpaque = 255;

// RGB to the canvas's RGBA, four pixels a step with vector shuffles: the
// conversion of every presented frame, as fast as its memory traffic.
void RgbToRgba(const uint8_t* in, uint8_t* out, size_t pixels) {
  const v128_t spread = wasm_i8x16_make(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const v128_t alpha = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
  size_t i = 0;
  // Each step reads 16 bytes of which it uses 12, so the last pixels go one by one.
  for (; i + 6 <= pixels; i += 4, in += 12, out += 16) {
    const v128_t rgb = wasm_v128_load(in);
    wasm_v128_store(out, wasm_v128_or(wasm_i8x16_swizzle(rgb, spread), alpha));
  }
  for (; i < pixels; ++i, in += 3, out += 4) {
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
    out[3] = kOpaque;
  }
}
// Mode 13h straight to the canvas's RGBA, one 32-bit store a pixel through
// the DAC expanded once: what most presented frames are, at a third of the
// cost of rendering RGB and converting it.
void GraphicsToRgba(const DisplayState& display, uint32_t* out) {
  uint32_t colours[kDacEntries];
  for (int i = 0; i < kDacEntries; ++i) {
    const uint8_t rgba[4] = {ExpandDacComponent(display.dac[i][0]),
                             ExpandDacComponent(display.dac[i][1]),
                             ExpandDacComponent(display.dac[i][2]), kOpaque};
    std::memcpy(&colours[i], rgba, sizeof rgba);
  }
  for (int i = 0; i < kVideoMemoryBytes; ++i)
    out[i] = colours[display.video_memory[i]];
}

PageView* the_view = nullptr;
}  // namespace

PageView::PageView() : handoff_(&PageView::AskForFrame), shown_(std::make_unique<DisplayState>()) {
  the_view = this;
}

void PageView::AskForFrame() {
  emscripten_request_animation_frame(&PageView::OnAnimationFrame, the_view);
}

int PageView::OnAnimationFrame(double, void* view) {
  auto* page_view = static_cast<PageView*>(view);
  page_view->handoff_.WakeUpTaken();
  page_view->PresentNewest();
  return EM_FALSE;  // the next changed copy asks again
}

void PageView::PresentNewest() {
  if (!handoff_.TakeNewer(*shown_, &shown_serial_)) return;
  int width = kVideoWidth, height = kVideoHeight;
  if (shown_->mode == kModeGraphics) {
    rgba_.resize(kVideoMemoryBytes);
    GraphicsToRgba(*shown_, rgba_.data());
  } else {
    RenderDisplay(*shown_, picture_);
    width = picture_.width;
    height = picture_.height;
    rgba_.resize(static_cast<size_t>(width) * height);
    RgbToRgba(picture_.pixels.data(), reinterpret_cast<uint8_t*>(rgba_.data()), rgba_.size());
  }
  const PlayerView view = player_ != nullptr ? player_->View(shown_serial_) : PlayerView{};
  PagePutPicture(reinterpret_cast<const uint8_t*>(rgba_.data()), width, height,
                 static_cast<double>(view.shown.from), static_cast<double>(view.shown.until));
  if (player_ != nullptr) player_->Presented(shown_serial_);
}

// The page's presenter scales by the window's and the capture's rule, and
// asks it here rather than keep a copy.
extern "C" EMSCRIPTEN_KEEPALIVE int demo_whole_factor(int width, int height, int target_width,
                                                      int target_height) {
  return WholeFactor(width, height, target_width, target_height);
}
