#include "platform/web/page.h"

#include <emscripten.h>

// Each call goes to the page's handler of the same name in Module.page, when
// the page has one, so the module also runs on a page that shows nothing else.
EM_JS(void, JsShowStarted, (), {
  const page = Module['page'];
  if (page && page['started']) page['started']();
});

EM_JS(void, JsConsoleLine, (const char* utf8), {
  const line = UTF8ToString(utf8);
  console.log(line);
  const page = Module['page'];
  if (page && page['console']) page['console'](line);
});

EM_JS(void, JsErrorLine, (const char* utf8), {
  const line = UTF8ToString(utf8);
  console.error(line);
  const page = Module['page'];
  if (page && page['error']) page['error'](line);
});

EM_JS(void, JsShowEnded, (int exit_code, double show_seconds), {
  const page = Module['page'];
  if (page && page['ended']) page['ended'](exit_code, show_seconds);
});

EM_JS(void, JsPresented, (double show_seconds), {
  const page = Module['page'];
  if (page && page['presented']) page['presented'](show_seconds);
});

EM_JS(void, JsCanvasSize, (int* width, int* height), {
  const canvas = Module['canvas'];
  HEAP32[width >> 2] = canvas.width;
  HEAP32[height >> 2] = canvas.height;
});

// A desynchronized context leaves out the compositor's copy of each frame,
// which the page's thread would otherwise pay for at every present.
EM_JS(void, JsPutPicture, (const uint8_t* rgba, int width, int height), {
  const canvas = Module['canvas'];
  const context = canvas.getContext('2d', {alpha : false, desynchronized : true});
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  context.putImageData(new ImageData(pixels, width, height), 0, 0);
});

EM_JS(int, JsSeed, (), {
  const seed = parseInt(new URLSearchParams(location.search).get('seed'), 10);
  return seed >= 0 ? seed : -1;
});

void PageShowStarted() {
  JsShowStarted();
}
void PageConsoleLine(const char* utf8) {
  JsConsoleLine(utf8);
}
void PageErrorLine(const char* line) {
  JsErrorLine(line);
}
void PageShowEnded(int exit_code, double show_seconds) {
  JsShowEnded(exit_code, show_seconds);
}
void PagePresented(double show_seconds) {
  JsPresented(show_seconds);
}
void PageCanvasSize(int* width, int* height) {
  JsCanvasSize(width, height);
}
void PagePutPicture(const uint8_t* rgba, int width, int height) {
  JsPutPicture(rgba, width, height);
}
int PageSeed() {
  return JsSeed();
}
