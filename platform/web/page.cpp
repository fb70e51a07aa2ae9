#include "platform/web/page.h"

#include <emscripten.h>

#include <cstdlib>

// Each call goes to the page's handler of the same name in Module.page, when
// the page has one, so the module also runs on a page that shows nothing else.

// The scripts are JavaScript, which clang-format would break.
// clang-format off
EM_ASYNC_JS(void, JsSleep, (double ms), {
  await new Promise((resolve) => {
    // setTimeout fires at once for a delay past 2^31 - 1 ms.
    const timer = ms >= 0 ? setTimeout(done, Math.min(ms, 2147483647)) : null;
    function done() {
      // After an early wake the timer must go, or it would fire later and clear the callback of a
      // newer sleep.
      clearTimeout(timer);
      // With the callback gone, a wake while nothing sleeps does nothing.
      Module['wakeShow'] = null;
      resolve();
    }
    Module['wakeShow'] = done;
  });
});

// A message to itself comes back as a task of its own, after the input
// waiting and without the least delay a timer keeps.
EM_ASYNC_JS(void, JsYield, (), {
  await new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });
});

// A wake is not remembered: one that comes before the sleep begins does not shorten it.
EM_JS(void, JsWake, (), {
  if (Module['wakeShow']) Module['wakeShow']();
});

// The value as a string the caller frees, or 0. The page's address is
// Module.address ({search, hash}), as the page handed it to its worker.
EM_JS(char*, JsParameter, (const char* name), {
  const key = UTF8ToString(name);
  const address = Module['address'] || {};
  const query = new URLSearchParams(address['search'] || "");
  const hash = new URLSearchParams((address['hash'] || "").slice(1));
  const value = query.has(key) ? query.get(key) : hash.get(key);
  if (value === null) return 0;
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

EM_JS(void, JsNotice, (const char* line), {
  const page = Module['page'];
  if (page && page['notice']) page['notice'](UTF8ToString(line));
});

EM_JS(void, JsShowStarted, (), {
  const page = Module['page'];
  if (page && page['started']) page['started']();
});

// The browser's console gets the line even when the page has no handler for it.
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

EM_JS(void, JsWarningLine, (const char* utf8), {
  console.warn(UTF8ToString(utf8));
});

EM_JS(void, JsShowEnded, (int exit_code, double end), {
  const page = Module['page'];
  if (page && page['ended']) page['ended'](exit_code, end);
});

EM_JS(void, JsTimeline, (double length, const char* scenes), {
  const page = Module['page'];
  if (page && page['timeline']) page['timeline'](length, UTF8ToString(scenes));
});

EM_JS(void, JsPlayerChanged, (), {
  const page = Module['page'];
  if (page && page['playerChanged']) page['playerChanged']();
});

EM_JS(void, JsFixedSeed, (double seed), {
  const page = Module['page'];
  if (page && page['fixedSeed']) page['fixedSeed'](seed);
});

// The array is a view of the module's own memory, not a copy, so a handler that keeps the picture
// after the call must copy it.
EM_JS(void, JsPutPicture, (const uint8_t* rgba, int width, int height, double from, double until), {
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  const page = Module['page'];
  if (page && page['picture']) page['picture'](pixels, width, height, from, until);
});
// clang-format on

double PageNow() {
  return emscripten_get_now() / 1000;
}
void PageSleep(double seconds) {
  JsSleep(seconds < 0 ? -1 : seconds * 1000);
}
void PageWake() {
  JsWake();
}
void PageYield() {
  JsYield();
}
std::optional<std::string> PageParameter(const char* name) {
  char* text = JsParameter(name);
  if (text == nullptr) return std::nullopt;
  std::string value(text);
  std::free(text);
  return value;
}
void PageNotice(const char* line) {
  JsNotice(line);
}
void PageShowStarted() {
  JsShowStarted();
}
void PageConsoleLine(const char* utf8) {
  JsConsoleLine(utf8);
}
void PageErrorLine(const char* line) {
  JsErrorLine(line);
}
void PageWarningLine(const char* line) {
  JsWarningLine(line);
}
void PageShowEnded(int exit_code, double end) {
  JsShowEnded(exit_code, end);
}
void PageTimeline(double length, const char* scenes) {
  JsTimeline(length, scenes);
}
void PagePlayerChanged() {
  JsPlayerChanged();
}
void PageFixedSeed(uint32_t seed) {
  JsFixedSeed(seed);
}
void PagePutPicture(const uint8_t* rgba, int width, int height, double from, double until) {
  JsPutPicture(rgba, width, height, from, until);
}
