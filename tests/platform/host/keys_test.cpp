// The window's keys as the show's thread reads them, with the host machine in
// this test's own process. (The viewer's keys, Space and the arrows among
// them, never reach the show; the real program's tests press those.)
#include <X11/keysym.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "machine_fixture.h"
#include "platform/host/run.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

namespace {
std::mutex keys_mutex;
std::condition_variable keys_changed;
std::vector<uint8_t> scan_codes_seen;
bool keys_ready = false;
bool keys_done = false;

// Notes every change of the scan code, once a tick, until told to stop.
void ReportScanCodes() {
  uint8_t last = ReadScanCode();
  {
    std::lock_guard lock(keys_mutex);
    keys_ready = true;
  }
  keys_changed.notify_all();
  for (;;) {
    const uint8_t code = ReadScanCode();
    {
      std::lock_guard lock(keys_mutex);
      if (keys_done) return;
      if (code != last) scan_codes_seen.push_back(code);
    }
    keys_changed.notify_all();
    last = code;
    IdleTurn();
  }
}

TEST_F(HostMachineTest, ReadScanCodeGivesTheLastKeyEventAsAPcScanCode) {
  struct KeyEvent {
    KeySym key;
    bool press;
    uint8_t scan_code;
  };
  const KeyEvent events[] = {
      {XK_Escape, true, 1},        {XK_Escape, false, 129},   {XK_a, true, 0x1E},
      {XK_Escape, true, 1},        {XK_a, false, 0x9E},  // a later event hides an Esc still held
      {XK_Escape, false, 129},     {XK_Up, true, 0x48},  // extended keys leave their own code
      {XK_Up, false, 0xC8},        {XK_KP_Enter, true, 0x1C}, {XK_Control_R, true, 0x1D},
      {XK_Control_R, false, 0x9D}, {XK_F12, true, 0x58},      {XK_Tab, true, 0x0F},
  };
  scan_codes_seen.clear();
  keys_ready = keys_done = false;
  XWindowManager manager(server_.Name(), "demo", 0, 0);
  XClient client(server_.Name());
  std::vector<uint8_t> expected;
  std::thread typist([&] {
    std::optional<MappedWindow> window = manager.WaitForWindow(kHostTestPatience);
    {
      std::unique_lock lock(keys_mutex);
      keys_changed.wait_for(lock, kHostTestPatience, [] { return keys_ready; });
    }
    for (const KeyEvent& event : events) {
      if (!window) break;
      client.Key(window->id, event.key, event.press);
      expected.push_back(event.scan_code);
      // The next key only once the show has seen this one.
      std::unique_lock lock(keys_mutex);
      keys_changed.wait_for(lock, kHostTestPatience,
                            [&] { return scan_codes_seen.size() >= expected.size(); });
    }
    std::lock_guard lock(keys_mutex);
    keys_done = true;
  });
  EXPECT_EQ(RunOnHostMachine(ReportScanCodes), 0);
  typist.join();
  EXPECT_EQ(scan_codes_seen, expected);
  EXPECT_EQ(expected.size(), std::size(events));
}
}  // namespace
