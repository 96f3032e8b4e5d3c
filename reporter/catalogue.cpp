// The message catalogue: every window the reporter shows, with its lines, as tables that
// can be read against the message definitions line by line. Each window is shown by
// ColorAttr + WinOpen, the border title where there is one, then ColorAttr + WinPrint for
// each line in order.

#include <array>
#include <span>
#include <string_view>

#include "reporter/reporter.h"
#include "textwin/screen/screen.h"
#include "textwin/window/window.h"

namespace reporter {
namespace {

// One WinPrint: window-relative row and column, colours as passed to ColorAttr, text.
struct Line {
  int16_t row;
  int16_t col;
  int16_t fg;
  int16_t bg;
  std::string_view text;
};

// One WinOpen and its optional border title (title_position 0: none).
struct Window {
  int16_t row;
  int16_t col;
  int16_t height;
  int16_t width;
  int16_t fg;
  int16_t bg;
  int16_t frame;
  int16_t shadow;
  int16_t explode;
  int16_t title_position;
  std::string_view title;
};

struct Message {
  MessageKind kind;
  Window window;
  std::span<const Line> lines;
};

// clang-format off
// The windows, as WinOpen takes them; colours as passed to ColorAttr (a background of 9 is
// taken modulo 8: blue). Frame 2 double line, 1 single line; shadow 1 below and to the left;
// explode 1 grows out of the centre.
//                                     row col   h   w  fg bg frame shadow explode title
constexpr Window kOtherErrorWindow    {20, 21,   3, 39, 12, 4,  2,    1,     1,      0, ""};
constexpr Window kConfigMissingWindow { 4, 20,  18, 41, 12, 4,  2,    1,     1,      0, ""};
constexpr Window kTimeoutWindow       { 4, 20,  13, 41, 12, 4,  2,    1,     1,      0, ""};
constexpr Window kDiskErrorWindow     { 5, 20,  13, 41, 12, 4,  2,    1,     1,      0, ""};
constexpr Window kDiskFullWindow      { 8, 23,  11, 38,  5, 7,  2,    1,     1,      2, "  DISK IS FULL  "};
constexpr Window kModemWindow         { 8, 23,  12, 38, 12, 9,  2,    1,     1,      0, ""};
constexpr Window kPrinterWindow       { 8, 23,  11, 38, 12, 9,  2,    1,     1,      0, ""};
constexpr Window kRestartWindow       {12, 30,   3, 20, 11, 9,  1,    1,     1,      0, ""};

constexpr std::string_view kRestartText = "Restarting program";

// The lines of each window in printing order:  row, column, fg, bg (as passed to ColorAttr),
// text, every text exactly as wide as the window's interior.

// The fixed line of OtherErrorMessage; the error code's text is printed over it at column 6.
constexpr std::array kOtherErrorLines{
    Line{ 1, 1, 14, 4, "ERROR    has occured.     Press <ESC>"},
};
constexpr Line kErrorCodeField{1, 6, 31, 4, ""};  // blinking white on red

constexpr std::array kConfigMissingLines{
    Line{ 1, 1,  0, 4, "                                       "},
    Line{ 2, 1, 14, 4, "   Cannot locate file  'COMDATA.DAT'   "},
    Line{ 3, 1,  0, 4, "                                       "},
    Line{ 4, 1,  0, 4, "  Either you have not configured the   "},
    Line{ 5, 1,  0, 4, "  communications handler, or the file  "},
    Line{ 6, 1,  0, 4, "  'COMDATA.DAT' is not located in the  "},
    Line{ 7, 1,  0, 4, "  current directory.                   "},
    Line{ 8, 1,  0, 4, "                                       "},
    Line{ 9, 1,  0, 4, "  The ZIPfile for Ravelbook! included  "},
    Line{10, 1,  0, 4, "  the file 'SETUP.EXE'.   If you wish  "},
    Line{11, 1,  0, 4, "  to use the telephone dialer, then    "},
    Line{12, 1,  0, 4, "  exit the program, and use the file   "},
    Line{13, 1,  0, 4, "  'SETUP.EXE' to create 'COMDATA.DAT'. "},
    Line{14, 1,  0, 4, "                                       "},
    Line{15, 1, 15, 4, "             Press any key             "},
    Line{16, 1,  0, 4, "                                       "},
};

constexpr std::array kTimeoutLines{
    Line{ 1, 1,  0, 4, "                                       "},
    Line{ 2, 1, 30, 4, "   ERROR ** ERROR ** ERROR ** ERROR    "},
    Line{ 3, 1,  0, 4, "                                       "},
    Line{ 4, 1, 15, 4, "            Device Timeout             "},
    Line{ 5, 1,  0, 4, "                                       "},
    Line{ 6, 1,  0, 4, "  Check your switches and cables for   "},
    Line{ 7, 1,  0, 4, "  proper status or connection and try  "},
    Line{ 8, 1,  0, 4, "  again.                               "},
    Line{ 9, 1,  0, 4, "                                       "},
    Line{10, 1, 11, 4, "             Press any key             "},
    Line{11, 1,  0, 4, "                                       "},
};

constexpr std::array kDiskErrorLines{
    Line{ 1, 1,  0, 4, "                                       "},
    Line{ 2, 1, 30, 4, "   ERROR ** ERROR ** ERROR ** ERROR    "},
    Line{ 3, 1,  0, 4, "                                       "},
    Line{ 4, 1, 15, 4, "              Disk  Error              "},
    Line{ 5, 1,  0, 4, "                                       "},
    Line{ 6, 1,  0, 4, "  Check your disk for write protect,   "},
    Line{ 7, 1,  0, 4, "  an open drive latch, or bad sectors  "},
    Line{ 8, 1,  0, 4, "  and try again.                       "},
    Line{ 9, 1,  0, 4, "                                       "},
    Line{10, 1, 11, 4, "             Press any key             "},
    Line{11, 1,  0, 4, "                                       "},
};

constexpr std::array kDiskFullLines{
    Line{ 1, 1, 10, 4, "                                    "},
    Line{ 2, 1, 10, 4, "  The disk is full, so all sorts    "},
    Line{ 3, 1, 10, 4, "      or deletes will be NULL.      "},
    Line{ 4, 1, 10, 4, "  If sorting, any new records will  "},
    Line{ 5, 1, 10, 4, "    not be in alphabetical order.   "},
    Line{ 6, 1, 10, 4, "  If deleting, the record chosen to "},
    Line{ 7, 1, 10, 4, "    be deleted will still exist.    "},
    Line{ 8, 1, 10, 4, "                                    "},
    Line{ 9, 1, 14, 4, "           Press any key            "},
};

constexpr std::array kModemLines{
    Line{ 1, 1, 10, 4, "                                    "},
    Line{ 2, 1, 14, 4, "      Cannot access the MODEM!      "},
    Line{ 3, 1, 10, 4, "                                    "},
    Line{ 4, 1, 10, 4, "  Please check and see if the modem "},
    Line{ 5, 1, 10, 4, " is turned on, and all cables are   "},
    Line{ 6, 1, 10, 4, " secure.  Be sure you have set the  "},
    Line{ 7, 1, 10, 4, " configuration file 'COMDATA.DAT'   "},
    Line{ 8, 1, 10, 4, " to the correct COMM port (1 or 2)  "},
    Line{ 9, 1, 10, 4, "                                    "},
    Line{10, 1, 10, 4, "           Press any key            "},
};

constexpr std::array kPrinterLines{
    Line{ 1, 1, 10, 4, "                                    "},
    Line{ 2, 1, 14, 4, "     The Printer isn't working!     "},
    Line{ 3, 1, 10, 4, "                                    "},
    Line{ 4, 1, 10, 4, "  Please check the printer status   "},
    Line{ 5, 1, 10, 4, " switch, and make sure cables are   "},
    Line{ 6, 1, 10, 4, " secure.    Be sure you have paper  "},
    Line{ 7, 1, 10, 4, " in the printer and try again.      "},
    Line{ 8, 1, 10, 4, "                                    "},
    Line{ 9, 1, 10, 4, "           Press any key            "},
};

// clang-format on

constexpr std::array<Message, 7> kMessages{{
    {MessageKind::OtherErrorMessage, kOtherErrorWindow, kOtherErrorLines},
    {MessageKind::ConfigMissingMessage, kConfigMissingWindow, kConfigMissingLines},
    {MessageKind::TimeoutMessage, kTimeoutWindow, kTimeoutLines},
    {MessageKind::DiskErrorMessage, kDiskErrorWindow, kDiskErrorLines},
    {MessageKind::DiskFullMessage, kDiskFullWindow, kDiskFullLines},
    {MessageKind::ModemMessage, kModemWindow, kModemLines},
    {MessageKind::PrinterMessage, kPrinterWindow, kPrinterLines},
}};

// Every window's lines start at column 1, fill its interior rows 1 to height - 2 in order
// and are exactly as long as the interior is wide, so no cell keeps the window's own fill.
constexpr bool LinesFillInterior(const Message& message) {
  const Window& w = message.window;
  if (static_cast<int>(message.lines.size()) != w.height - 2) {
    return false;
  }
  for (size_t i = 0; i < message.lines.size(); ++i) {
    const Line& line = message.lines[i];
    if (line.row != static_cast<int>(i) + 1 || line.col != 1) {
      return false;
    }
    if (static_cast<int>(line.text.size()) != w.width - 2) {
      return false;
    }
  }
  return true;
}
constexpr bool AllLinesFillInterior() {
  for (const Message& message : kMessages) {
    if (!LinesFillInterior(message)) {
      return false;
    }
  }
  return true;
}
static_assert(AllLinesFillInterior());
static_assert(kRestartText.size() == kRestartWindow.width - 2);

void Print(const Line& line, std::string_view text) {
  int16_t fg = line.fg;
  int16_t bg = line.bg;
  const int16_t attr = textwin::ColorAttr(fg, bg);
  textwin::WinPrint(line.row, line.col, attr, text);
}

void Open(const Window& window) {
  int16_t fg = window.fg;
  int16_t bg = window.bg;
  const int16_t attr = textwin::ColorAttr(fg, bg);
  int16_t frame = window.frame;
  textwin::WinOpen(window.row, window.col, window.height, window.width, attr, frame, window.shadow,
                   window.explode);
  if (window.title_position != 0) {
    textwin::WinTitle(window.title_position, window.title);
  }
}

}  // namespace

void MessageCatalogue::ShowMessage(MessageKind kind, float error_code) {
  if (kind == MessageKind::RestartNotice) {
    ShowRestartNotice();
    return;
  }
  for (const Message& message : kMessages) {
    if (message.kind != kind) {
      continue;
    }
    Open(message.window);
    for (const Line& line : message.lines) {
      Print(line, line.text);
    }
    if (kind == MessageKind::OtherErrorMessage) {
      Print(kErrorCodeField, ErrorCodeText(error_code));
    }
    return;
  }
}

void MessageCatalogue::RemoveMessage() {
  textwin::WinRemove();
}

void MessageCatalogue::ShowRestartNotice() {
  Open(kRestartWindow);
  textwin::WinCenter(1, kRestartText);
}

}  // namespace reporter
