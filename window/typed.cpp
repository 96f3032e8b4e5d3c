/*
 * Checks arguments and program state, then passes each call on to the function of the same name in
 * textwin, which works in 16-bit numbers and code page 437 text. A call that opens a window needs
 * a session; one that writes into a window needs an open window as well. Those state checks run
 * first, then the ranges, and only then are numbers narrowed and text converted from UTF-8. A
 * refused call throws before textwin is reached, so the screen and the window table stay as they
 * were.
 */
#include "window/typed.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "pc/cp437.h"
#include "pc/machine.h"
#include "window/window.h"

namespace textwin {
namespace {

// call: the function's name within the namespace textwin ("typed::WinOpen").
[[noreturn]] void Refuse(std::string_view call, const std::string& what) {
  // std::invalid_argument derives from std::logic_error, which the state checks throw, so a
  // handler that tells the two apart must catch invalid_argument first.
  throw std::invalid_argument("textwin::" + std::string(call) + ": " + what);
}

// "name value is out of range (meaning)" unless low <= value <= high.
void CheckRange(std::string_view call, std::string_view name, int value, int low, int high,
                std::string_view meaning) {
  if (value < low || value > high) {
    Refuse(call, std::string(name) + " " + std::to_string(value) + " is out of range (" +
                     std::string(meaning) + ")");
  }
}

// Nothing is shown before a session has started: the machine has no host to show it.
void RequireSession(std::string_view call) {
  if (!pc::TheMachine().HasHost()) {
    throw std::logic_error("textwin::" + std::string(call) +
                           ": no session has started: create a host::Session (or attach a "
                           "pc::Host to pc::TheMachine()) first");
  }
}

// Asks for the session first, so that a missing session is reported as such and not as a missing
// window.
void RequireWindow(std::string_view call) {
  RequireSession(call);
  if (Library().WindowCount < 1) {
    throw std::logic_error("textwin::" + std::string(call) + ": no window is open");
  }
}

void CheckAttr(std::string_view call, int16_t attr) {
  CheckRange(call, "attr", attr, 0, 255, "an attribute is 0-255, as ColorAttr makes it");
}

// Only guards the narrowing to int16_t: without it 65537 would wrap to 1. The position is not
// compared with the window's size.
void CheckPosition(std::string_view call, std::string_view name, int value) {
  CheckRange(call, name, value, std::numeric_limits<int16_t>::min(),
             std::numeric_limits<int16_t>::max(), "a 16-bit number");
}

// A window's size, its frame style, shadow and explode mode.
void CheckWindow(std::string_view call, int height, int width, int16_t attr, Frame frame,
                 Shadow shadow, Explode explode) {
  // Height and width must pass before WinOpen adds them to a position.
  CheckRange(call, "height", height, 1, pc::kRows, "1-25 rows");
  CheckRange(call, "width", width, 1, pc::kColumns, "1-80 columns");
  CheckAttr(call, attr);
  const int style = Number(frame);
  // Two separate ranges are valid, so CheckRange does not fit; a number from kFrameStyles to 255
  // falls between them and is refused.
  if (!(style >= 0 && style < kFrameStyles) && !(style >= 256 && style <= 511)) {
    Refuse(call, "frame " + std::to_string(style) + " is not a frame style (0-" +
                     std::to_string(kFrameStyles - 1) + ", or CustomFrame's 256-511)");
  }
  // A cast can give an enum a number that none of its names has, so these are checked like plain
  // numbers.
  CheckRange(call, "shadow", Number(shadow), 0, 4, "a shadow position is 0-4");
  CheckRange(call, "explode", Number(explode), 0, 9, "an explode mode is 0-9");
}

// The last step of both ways to open a window. It checks nothing itself, so the callers must have
// run CheckWindow and settled the position.
void Open(int row, int col, int height, int width, int16_t attr, Frame frame, Shadow shadow,
          Explode explode) {
  int16_t style = Number(frame);  // a custom style comes back as 17; the caller keeps its own
  textwin::WinOpen(static_cast<int16_t>(row), static_cast<int16_t>(col),
                   static_cast<int16_t>(height), static_cast<int16_t>(width), attr, style,
                   Number(shadow), Number(explode));
}

}  // namespace

Frame CustomFrame(char32_t character) {
  const std::optional<uint8_t> code = pc::UnicodeToCp437(character);
  if (!code) {
    char name[16];
    // At most "U+", eight hex digits and the closing null, 11 bytes, so 16 are enough. The euro
    // sign, for example, is reported as U+20AC.
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    Refuse("CustomFrame", std::string("character ") + name + " has no code page 437 code");
  }
  return CustomFrameCode(*code);
}

namespace typed {

int16_t ColorAttr(Color fg, Color bg, Blink blink) {
  CheckRange("typed::ColorAttr", "fg", Number(fg), 0, 15, "a colour is 0-15; Blink::kOn blinks");
  CheckRange("typed::ColorAttr", "bg", Number(bg), 0, 7,
             "a background is one of the first eight colours, kBlack to kLightGray");
  CheckRange("typed::ColorAttr", "blink", Number(blink), 0, 1, "Blink::kOff or Blink::kOn");
  // Blinking is carried in the foreground number: colour 14 with Blink::kOn becomes 30, the same
  // as passing 30 to the overload below.
  int16_t fg_number = static_cast<int16_t>(Number(fg) + (blink == Blink::kOn ? 16 : 0));
  int16_t bg_number = Number(bg);
  return textwin::ColorAttr(fg_number, bg_number);
}

int16_t ColorAttr(int fg, int bg) {
  CheckRange("typed::ColorAttr", "fg", fg, 0, 31, "0-15, or 16-31 for the same colours blinking");
  CheckRange("typed::ColorAttr", "bg", bg, 0, 7, "0-7");
  auto fg_number = static_cast<int16_t>(fg);
  auto bg_number = static_cast<int16_t>(bg);
  // The qualification matters: an unqualified call here would find this overload again and recurse
  // without end.
  return textwin::ColorAttr(fg_number, bg_number);
}

void WinOpen(int row, int col, int height, int width, int16_t attr, Frame frame, Shadow shadow,
             Explode explode) {
  constexpr std::string_view kCall = "typed::WinOpen";
  // No window need be open yet. A full window table is not tested here; textwin::WinOpen ends in
  // LibraryFatal for that.
  RequireSession(kCall);
  CheckWindow(kCall, height, width, attr, frame, shadow, explode);
  // Where it is asked for, at least one cell of the window must lie on the page.
  if (row > pc::kRows) {
    Refuse(kCall,
           "row " + std::to_string(row) + " puts the window wholly below the page (rows 1-25)");
  }
  // Tests the window's last row: row -2 with height 4 ends on row 1 and passes, row -3 ends on row
  // 0 and is refused. Large rows are already gone, so the sum cannot overflow.
  if (row + height - 1 < 1) {
    Refuse(kCall, "row " + std::to_string(row) + " with height " + std::to_string(height) +
                      " puts the window wholly above the page (rows 1-25)");
  }
  if (col > pc::kColumns) {
    Refuse(kCall, "col " + std::to_string(col) +
                      " puts the window wholly right of the page (columns 1-80)");
  }
  if (col + width - 1 < 1) {
    Refuse(kCall, "col " + std::to_string(col) + " with width " + std::to_string(width) +
                      " puts the window wholly left of the page (columns 1-80)");
  }
  // The position now lies within -23 to 25 and -78 to 80, so narrowing loses nothing. A window
  // partly off the page is still moved by textwin::WinOpen: row 24 with height 5 is placed at row
  // 20.
  Open(row, col, height, width, attr, frame, shadow, explode);
}

void WinOpenCentered(int height, int width, int16_t attr, Frame frame, Shadow shadow,
                     Explode explode) {
  constexpr std::string_view kCall = "typed::WinOpenCentered";
  RequireSession(kCall);
  CheckWindow(kCall, height, width, attr, frame, shadow, explode);
  // The start comes from the page and the checked size, so the off-page tests of WinOpen are not
  // repeated.
  Open(CenteredStart(1, pc::kRows, height), CenteredStart(1, pc::kColumns, width), height, width,
       attr, frame, shadow, explode);
}

void WinPrint(int row, int col, int16_t attr, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinPrint";
  RequireWindow(kCall);
  CheckPosition(kCall, "row", row);
  CheckPosition(kCall, "col", col);
  CheckAttr(kCall, attr);
  textwin::WinPrint(static_cast<int16_t>(row), static_cast<int16_t>(col), attr,
                    pc::Utf8ToCp437(utf8));
}

void WinPrintText(int row, int col, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinPrintText";
  RequireWindow(kCall);
  CheckPosition(kCall, "row", row);
  CheckPosition(kCall, "col", col);
  textwin::WinPrintText(static_cast<int16_t>(row), static_cast<int16_t>(col),
                        pc::Utf8ToCp437(utf8));
}

void WinCenter(int row, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinCenter";
  RequireWindow(kCall);
  CheckPosition(kCall, "row", row);
  textwin::WinCenter(static_cast<int16_t>(row), pc::Utf8ToCp437(utf8));
}

void WinCenterColor(int row, int16_t attr, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinCenterColor";
  RequireWindow(kCall);
  CheckPosition(kCall, "row", row);
  CheckAttr(kCall, attr);
  textwin::WinCenterColor(static_cast<int16_t>(row), attr, pc::Utf8ToCp437(utf8));
}

void WinTitle(TitlePosition position, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinTitle";
  RequireWindow(kCall);
  // Numbering starts at 1, so 0 is refused here, though it is valid for a shadow or an explode
  // mode.
  CheckRange(kCall, "position", Number(position), 1, 8, "a title position is 1-8");
  textwin::WinTitle(Number(position), pc::Utf8ToCp437(utf8));
}

}  // namespace typed
}  // namespace textwin
