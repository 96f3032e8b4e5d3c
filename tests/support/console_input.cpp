// The console's events as a session gets them, for the wine tests
// (tests/wine/console_events_test.cpp), where the console in a pseudo-terminal delivers no
// mouse events of its own. The session has the mouse on, the page centred and a screen buffer
// of its own. The program puts mouse and key events into its own console's input
// (WriteConsoleInputW), as the console would deliver them, and writes each event the session
// gets to events.txt, one a line ("press left at 5,12 holding 1 with Ctrl", "key Up held
// Shift", "resize 28x90"):
//   1. the display's size, then presses, releases, the wheel, a drag and a move with no button
//      at page cells, and clicks just outside the page (dropped), characters typed as the
//      console gives them (VK_PACKET: two beyond the code page, one outside the basic plane as
//      a surrogate pair, a lone surrogate), up to a key with Shift;
//   2. the console's window made smaller (90 x 28): the resize, and a click at the page's
//      corner in its new place;
//   3. "TYPE NOW" on the page, and the keys typed at the terminal, up to q.
// The cells are those of the page centred in the test's terminal of 100 x 30, whose console's
// window lies at the buffer's corner. It ends with status 0 when every part came to its end,
// 1 when a wait came to nothing in 10 s.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "textwin/host/session.h"
#include "textwin/pc/keys.h"
#include "textwin/window/window.h"

namespace {

using std::chrono::milliseconds;

std::string Modifiers(unsigned modifiers) {
  std::string held;
  if ((modifiers & textwin::pc::key::kShift) != 0) {
    held += " Shift";
  }
  if ((modifiers & textwin::pc::key::kCtrl) != 0) {
    held += " Ctrl";
  }
  if ((modifiers & textwin::pc::key::kAlt) != 0) {
    held += " Alt";
  }
  return held;
}

std::string Describe(const textwin::pc::Event& event) {
  switch (event.kind) {
    case textwin::pc::Event::Kind::kKey:
      return "key " + textwin::pc::key::KeyName(event.key) + " held" +
             (event.modifiers == 0 ? std::string(" nothing") : Modifiers(event.modifiers));
    case textwin::pc::Event::Kind::kMouse: {
      static constexpr const char* kActions[] = {"press", "release", "move", "wheel up",
                                                 "wheel down"};
      static constexpr const char* kButtons[] = {"left", "right", "middle"};
      const textwin::pc::MouseReport& report = event.mouse;
      std::string text = std::string(kActions[static_cast<int>(report.action)]) + " " +
                         kButtons[report.button] + " at " + std::to_string(report.cell.row) + "," +
                         std::to_string(report.cell.col) + " holding " +
                         std::to_string(report.buttons_down);
      return report.modifiers == 0 ? text : text + " with" + Modifiers(report.modifiers);
    }
    case textwin::pc::Event::Kind::kResize:
      return "resize " + std::to_string(event.size.rows) + "x" + std::to_string(event.size.cols);
    case textwin::pc::Event::Kind::kPaste:
      return "paste " + event.text;
    case textwin::pc::Event::Kind::kTimeout:
      return "timeout";
    case textwin::pc::Event::Kind::kEnded:
      break;
  }
  return "ended";
}

// A mouse event at buffer row row0, column col0.
INPUT_RECORD Mouse(int row0, int col0, DWORD buttons, DWORD flags = 0, DWORD control_state = 0) {
  INPUT_RECORD record{};
  record.EventType = MOUSE_EVENT;
  record.Event.MouseEvent.dwMousePosition =
      COORD{static_cast<SHORT>(col0), static_cast<SHORT>(row0)};
  record.Event.MouseEvent.dwButtonState = buttons;
  record.Event.MouseEvent.dwControlKeyState = control_state;
  record.Event.MouseEvent.dwEventFlags = flags;
  return record;
}

INPUT_RECORD Key(bool down, WORD virtual_key, WORD scan_code, DWORD control_state) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  record.Event.KeyEvent.wVirtualScanCode = scan_code;
  record.Event.KeyEvent.dwControlKeyState = control_state;
  return record;
}

// A character typed as the console gives it for text it is handed (VK_PACKET): one UTF-16 unit.
INPUT_RECORD Typed(bool down, wchar_t unit) {
  INPUT_RECORD record = Key(down, 0xE7, 0, 0);
  record.Event.KeyEvent.uChar.UnicodeChar = unit;
  return record;
}

void Put(const std::vector<INPUT_RECORD>& records) {
  DWORD written = 0;
  WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), records.data(),
                     static_cast<DWORD>(records.size()), &written);
}

// The active screen buffer's window and buffer made rows x cols (smaller than they are).
void ShrinkConsole(int rows, int cols) {
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  const SMALL_RECT window{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
  SetConsoleWindowInfo(out, TRUE, &window);
  SetConsoleScreenBufferSize(out, COORD{static_cast<SHORT>(cols), static_cast<SHORT>(rows)});
  CloseHandle(out);
}

// Writes the session's events to log until one for which last holds; false when a wait came
// to nothing first.
bool LogUntil(textwin::host::Session& session, FILE* log,
              const std::function<bool(const textwin::pc::Event&)>& last) {
  for (;;) {
    const textwin::pc::Event event = session.WaitEvent(milliseconds(10000));
    std::fprintf(log, "%s\n", Describe(event).c_str());
    std::fflush(log);
    if (event.kind == textwin::pc::Event::Kind::kTimeout ||
        event.kind == textwin::pc::Event::Kind::kEnded) {
      return false;
    }
    if (last(event)) {
      return true;
    }
  }
}

bool IsKey(const textwin::pc::Event& event, textwin::pc::Key key) {
  return event.kind == textwin::pc::Event::Kind::kKey && event.key == key;
}

}  // namespace

int main() {
  textwin::host::Settings settings = textwin::host::SettingsFromEnvironment();
  settings.mouse = true;
  settings.placement = textwin::host::Placement::kCentered;
  settings.alternate_screen = true;
  textwin::host::Session session(settings);
  FILE* log = std::fopen("events.txt", "wb");
  if (log == nullptr) {
    return 1;
  }
  int16_t fg = 15;
  int16_t bg = 1;
  int16_t frame = 1;
  textwin::WinOpen(1, 1, 25, 80, textwin::ColorAttr(fg, bg), frame, 0, 0);
  textwin::WinCenter(2, "EVENTS");
  session.PollEvent();  // the page is on the console
  const textwin::pc::DisplaySize size = session.display_size();
  std::fprintf(log, "size %dx%d\n", size.rows, size.cols);

  // The page's cell row r, column c lies at the buffer's row r + 1 and column c + 9 (counted
  // from 0): 2 rows above it and 10 columns left of it in 100 x 30.
  const DWORD left = FROM_LEFT_1ST_BUTTON_PRESSED;
  const DWORD right = RIGHTMOST_BUTTON_PRESSED;
  const DWORD away = 120U << 16;  // one notch of the wheel away from the user
  const DWORD towards = static_cast<DWORD>(-120) << 16;
  Put({Mouse(6, 21, left),
       Mouse(6, 21, 0),  // 5,12
       Mouse(26, 89, right, 0, LEFT_CTRL_PRESSED),
       Mouse(26, 89, 0),                                     // 25,80
       Mouse(2, 10, away, MOUSE_WHEELED),                    // 1,1
       Mouse(2, 10, towards, MOUSE_WHEELED, SHIFT_PRESSED),  //
       Mouse(4, 12, left),
       Mouse(4, 13, left, MOUSE_MOVED),
       Mouse(4, 13, 0),               // 3,3 to 3,4
       Mouse(4, 14, 0, MOUSE_MOVED),  // no button
       Mouse(1, 10, left),
       Mouse(1, 10, 0),
       Mouse(2, 9, left),
       Mouse(2, 9, 0),  // outside
       Typed(true, 0x0141),
       Typed(false, 0x0141),  // Ł
       Typed(true, 0x20AC),
       Typed(false, 0x20AC),  // €
       Typed(true, 0xD83D),
       Typed(false, 0xD83D),  // 😀
       Typed(true, 0xDE00),
       Typed(false, 0xDE00),  //
       Typed(true, 0xDE00),
       Typed(false, 0xDE00),  // alone
       Key(true, VK_UP, 0x48, SHIFT_PRESSED | ENHANCED_KEY),
       Key(false, VK_UP, 0x48, SHIFT_PRESSED | ENHANCED_KEY)});
  if (!LogUntil(session, log, [](const textwin::pc::Event& event) {
        return IsKey(event, textwin::pc::key::kUp);
      })) {
    return 1;
  }

  // In 90 x 28 the page's corner is the buffer's row 1, column 5.
  ShrinkConsole(28, 90);
  Put({Mouse(1, 5, left), Mouse(1, 5, 0)});
  if (!LogUntil(session, log, [](const textwin::pc::Event& event) {
        return event.kind == textwin::pc::Event::Kind::kMouse &&
               event.mouse.action == textwin::pc::MouseReport::Action::kRelease;
      })) {
    return 1;
  }

  textwin::WinCenter(4, "TYPE NOW");
  if (!LogUntil(session, log, [](const textwin::pc::Event& event) {
        return IsKey(event, textwin::pc::CharKey('q'));
      })) {
    return 1;
  }
  std::fclose(log);
  return 0;
}
