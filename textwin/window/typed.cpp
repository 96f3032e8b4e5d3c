/*
 * Checks value arguments, lays UTF-8 text out in cells and only then calls the exact routine of
 * the same name, so a refused call draws nothing. A text goes out in two parts: its code page 437
 * codes through the exact write, and its plane entries, which carry the characters themselves,
 * into the machine through SetPlaneFrom. Both parts must start at the same page cell, so positions
 * are worked out here as well as in the exact routines. Calls that write into a window take its
 * place and size from the shared Library() state, which is why they pass RequireWindow first.
 * ScreenRead joins the two parts again.
 */
#include "textwin/window/typed.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "textwin/pc/cp437.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/text_cells.h"
#include "textwin/screen/screen.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

// call: the function's name within the namespace textwin ("typed::WinOpen").
[[noreturn]] void Refuse(std::string_view call, const std::string& what) {
  throw std::invalid_argument("textwin::" + std::string(call) + ": " + what);
}

// "name value is out of range (meaning)" unless low <= value <= high.
void CheckRange(std::string_view call, std::string_view name, int value, int low, int high,
                std::string_view meaning) {
  // Both bounds are allowed values. The test runs on the int as the caller gave it, before a cast
  // to 16 bits could turn a wrong number into a plausible one.
  if (value < low || value > high) {
    Refuse(call, std::string(name) + " " + std::to_string(value) + " is out of range (" +
                     std::string(meaning) + ")");
  }
}

// Nothing is shown before a session has started: the machine has no host to show it.
void RequireSession(std::string_view call) {
  if (!pc::TheMachine().HasHost()) {
    throw std::logic_error("textwin::" + std::string(call) +
                           ": no session has started: create a textwin::Session (or attach a "
                           "textwin::pc::Host to textwin::TheMachine()) first");
  }
}

// The session is tested before the window count, so a program that has started nothing is told
// about the session and not about a missing window.
void RequireWindow(std::string_view call) {
  RequireSession(call);
  if (Library().WindowCount < 1) {
    throw std::logic_error("textwin::" + std::string(call) + ": no window is open");
  }
}

void CheckAttr(std::string_view call, int16_t attr) {
  CheckRange(call, "attr", attr, 0, 255, "an attribute is 0-255, as ColorAttr makes it");
}

// Limits the offset alone. Whether the text falls inside the window is not tested, so it may start
// on the border or beyond it.
void CheckPosition(std::string_view call, std::string_view name, int value) {
  CheckRange(call, name, value, std::numeric_limits<int16_t>::min(),
             std::numeric_limits<int16_t>::max(), "a 16-bit number");
}

// A window's size, its frame style, shadow and explode mode.
void CheckWindow(std::string_view call, int height, int width, int16_t attr, Frame frame,
                 Shadow shadow, Explode explode) {
  CheckRange(call, "height", height, 1, pc::kRows, "1-25 rows");
  CheckRange(call, "width", width, 1, pc::kColumns, "1-80 columns");
  CheckAttr(call, attr);
  const int style = Number(frame);
  // The valid styles form two separate ranges, 0-17 and 256-511, so a single CheckRange cannot
  // express them.
  if (!IsFrameStyle(style)) {
    Refuse(call, "frame " + std::to_string(style) + " is not a frame style (0-" +
                     std::to_string(kFrameStyles - 1) + ", or CustomFrame's 256-511)");
  }
  // An enum with a fixed underlying type can hold a number that has no name, for instance after a
  // cast, so the named values are range-checked too.
  CheckRange(call, "shadow", Number(shadow), 0, 4, "a shadow position is 0-4");
  CheckRange(call, "explode", Number(explode), 0, 9, "an explode mode is 0-9");
}

// What the exact routine would stop the program for, thrown instead, before it runs.
void ThrowFatalStop(std::string_view call, std::optional<std::string_view> stop) {
  // An empty optional means that the exact routine would go ahead; otherwise it holds the message,
  // which LibraryError carries unchanged.
  if (stop) {
    throw LibraryError("textwin::" + std::string(call), *stop);
  }
}

// Last step of both opens. The callers have already limited size and place, so the casts to 16
// bits lose nothing. The fatal stop has to be asked for before the exact WinOpen runs, because
// that routine would end the program where this one throws.
void Open(std::string_view call, int row, int col, int height, int width, int16_t attr, Frame frame,
          Shadow shadow, Explode explode) {
  const auto r = static_cast<int16_t>(row);
  const auto c = static_cast<int16_t>(col);
  const auto h = static_cast<int16_t>(height);
  const auto w = static_cast<int16_t>(width);
  ThrowFatalStop(call, WinOpenFatalStop(r, c, h, w, Number(shadow)));
  int16_t style = Number(frame);  // a custom style comes back as 17; the caller keeps its own
  textwin::WinOpen(r, c, h, w, attr, style, Number(shadow), Number(explode));
}

// "U+20AC"
std::string CodePointName(char32_t character) {
  // Room for the longest result: "U+", eight hexadecimal digits and the terminating zero take 11
  // bytes. %04X pads to four digits but does not cut longer values.
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

// The code of a glyph, refused when the code page lacks it.
uint8_t GlyphCode(std::string_view call, std::string_view name, char32_t glyph) {
  const std::optional<uint8_t> code = pc::UnicodeToCp437(glyph);
  if (!code) {
    Refuse(call, std::string(name) + " " + CodePointName(glyph) + " has no code page 437 code");
  }
  return *code;
}

// A position on the page: row 1-25, col 1-80.
void CheckOnPage(std::string_view call, int row, int col) {
  CheckRange(call, "row", row, 1, pc::kRows, "the page's rows are 1-25");
  CheckRange(call, "col", col, 1, pc::kColumns, "the page's columns are 1-80");
}

// The page cell (0-based, counted along the rows) of (row, col), 1-based; text written from
// there runs on linearly, as the exact routines address it.
int CellIndex(int row, int col) {
  // (1, 1) is 0, (2, 1) is 80 and (25, 80) is 1999. Column 81 of row 1 also gives 80, which is how
  // a run passes to the next row. Positions above or left of the page can give a negative index,
  // which SetPlaneFrom skips.
  return (row - 1) * pc::kColumns + (col - 1);
}

// Blanks each wide character of cells laid along a row from column col that would be cut: by
// the page's last column (its tail would wrap to the next row) or by the column last_col (a
// window's last column inside its frame: the tail would lie on the frame).
void BlankCutAlongRow(pc::TextCells& cells, int col, int last_col) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells.plane[i].kind == pc::PlaneKind::kWideLead) {
      const int at = col + static_cast<int>(i);
      // Brings any column, negative ones included, into 1-80. For at = 160, 159 % 80 is 79, so the
      // result is 80. For at = 0, -1 % 80 is -1 in C++, and adding 80 before the second % makes it
      // 79, so the result is again 80: column 0 is the last cell of the row before.
      const int page_col = ((at - 1) % pc::kColumns + pc::kColumns) % pc::kColumns + 1;
      // The page edge is compared with the wrapped column, but last_col with the unwrapped one,
      // since a window's last column is meant on its own row only.
      if (page_col == pc::kColumns || at == last_col) {
        cells.BlankWide(i);
      }
    }
  }
}

// Down a column a wide character has no room: each becomes blanks.
void BlankAllWide(pc::TextCells& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells.BlankWide(i);
  }
}

// The plane entries of cells just written from page cell `index` on, `step` cells apart (1
// along a row, kColumns down a column); cells off the page have none.
void SetPlaneFrom(int index, int step, const pc::TextCells& cells) {
  // Without plane entries the codes already written are all there is to show.
  if (!cells.HasPlane()) {
    return;
  }
  pc::Machine& machine = pc::TheMachine();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int at = index + static_cast<int>(i) * step;
    // A window may hang over the page's edge, so a run can have cells with no place on the page.
    // Those are skipped one by one, and the rest of the run is still set. For a start at row 0,
    // column 80 the first index is -1 and the second is 0.
    if (cells.plane[i].kind != pc::PlaneKind::kNone && at >= 0 && at < pc::kPageCells) {
      machine.SetPlane(at, cells.plane[i]);
    }
  }
}

// Call only after RequireWindow: the count is used as the index unchecked, and entry 0 is not an
// open window. The result refers to the library's own table, not to a copy.
const WindowRecord& TopRecord() {
  const LibraryState& lib = Library();
  return lib.WindowTable[lib.WindowCount];
}

// The last column inside the top window's frame (its last column without one).
int LastInsideColumn(const WindowRecord& w) {
  // A window at column 10, 20 wide, ends at column 29; with a frame the last inside column is 28.
  return w.Col + w.Width - 1 - (w.Frame != 0 ? 1 : 0);
}

// Text along a row of the top window from (row, col) of the page, in attr.
void WindowText(int row, int col, int16_t attr, pc::TextCells cells) {
  // Blanking comes before both writes, so that the codes and the plane entries agree about a
  // character that was cut. The cells are taken by value because this step changes them.
  BlankCutAlongRow(cells, col, LastInsideColumn(TopRecord()));
  textwin::ScreenWrite(static_cast<int16_t>(row), static_cast<int16_t>(col), attr, cells.codes,
                       Library().SnowCheck);
  SetPlaneFrom(CellIndex(row, col), 1, cells);
}

}  // namespace

namespace typed {

bool ConvertsExactly(std::string_view utf8) {
  return pc::ConvertsToCp437(utf8);
}

Frame CustomFrame(char32_t character) {
  // U'*' has code 42, which makes style 256 + 42 = 298.
  return CustomFrameCode(GlyphCode("typed::CustomFrame", "character", character));
}

int16_t ColorAttr(Color fg, Color bg, Blink blink) {
  CheckRange("typed::ColorAttr", "fg", Number(fg), 0, 15, "a colour is 0-15; Blink::kOn blinks");
  CheckRange("typed::ColorAttr", "bg", Number(bg), 0, 7,
             "a background is one of the first eight colours, kBlack to kLightGray");
  CheckRange("typed::ColorAttr", "blink", Number(blink), 0, 1, "Blink::kOff or Blink::kOn");
  // Blinking colours are the foreground numbers 16-31, so blinking yellow is 14 + 16 = 30. As fg
  // has been held to 0-15, the sum cannot pass 31.
  int16_t fg_number = static_cast<int16_t>(Number(fg) + (blink == Blink::kOn ? 16 : 0));
  int16_t bg_number = Number(bg);
  return textwin::ColorAttr(fg_number, bg_number);
}

int16_t ColorAttr(int fg, int bg) {
  // Checked as int, before the casts: 65543 would otherwise become 7 in 16 bits and pass for light
  // gray.
  CheckRange("typed::ColorAttr", "fg", fg, 0, 31, "0-15, or 16-31 for the same colours blinking");
  CheckRange("typed::ColorAttr", "bg", bg, 0, 7, "0-7");
  auto fg_number = static_cast<int16_t>(fg);
  auto bg_number = static_cast<int16_t>(bg);
  return textwin::ColorAttr(fg_number, bg_number);
}

void WinOpen(int row, int col, int height, int width, int16_t attr, Frame frame, Shadow shadow,
             Explode explode) {
  constexpr std::string_view kCall = "typed::WinOpen";
  RequireSession(kCall);
  CheckWindow(kCall, height, width, attr, frame, shadow, explode);
  // Where it is asked for, at least one cell of the window must lie on the page.
  if (row > pc::kRows) {
    Refuse(kCall,
           "row " + std::to_string(row) + " puts the window wholly below the page (rows 1-25)");
  }
  // Row is at most 25 by now, so the sum cannot overflow. With height 4, row -3 ends at -3 + 4 - 1
  // = 0 and is refused, while row -2 ends at 1 and leaves one row on the page.
  if (row + height - 1 < 1) {
    Refuse(kCall, "row " + std::to_string(row) + " with height " + std::to_string(height) +
                      " puts the window wholly above the page (rows 1-25)");
  }
  if (col > pc::kColumns) {
    Refuse(kCall, "col " + std::to_string(col) +
                      " puts the window wholly right of the page (columns 1-80)");
  }
  // The same test for columns: with width 40, col -39 ends at 0 and is refused, and col -38 still
  // shows one column.
  if (col + width - 1 < 1) {
    Refuse(kCall, "col " + std::to_string(col) + " with width " + std::to_string(width) +
                      " puts the window wholly left of the page (columns 1-80)");
  }
  Open(kCall, row, col, height, width, attr, frame, shadow, explode);
}

void WinOpenCentered(int height, int width, int16_t attr, Frame frame, Shadow shadow,
                     Explode explode) {
  constexpr std::string_view kCall = "typed::WinOpenCentered";
  RequireSession(kCall);
  CheckWindow(kCall, height, width, attr, frame, shadow, explode);
  // No page test is needed, because any checked size fits when centred. For 4 x 41 the row comes
  // from 2 + 25 - 4 = 23, halfway between 11 and 12, and the column from 2 + 80 - 41 = 41, halfway
  // between 20 and 21; the even ones, 12 and 20, are taken.
  Open(kCall, CenteredStart(1, pc::kRows, height), CenteredStart(1, pc::kColumns, width), height,
       width, attr, frame, shadow, explode);
}

void WinPrint(int row, int col, int16_t attr, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinPrint";
  RequireWindow(kCall);
  CheckPosition(kCall, "row", row);
  CheckPosition(kCall, "col", col);
  CheckAttr(kCall, attr);
  const WindowRecord& w = TopRecord();
  // Offsets count from the window's first row and column, border included. In a window at (5, 10),
  // offset (1, 2) writes from page cell (6, 12), and offset row 0 is the top border of a framed
  // window.
  WindowText(w.Row + row, w.Col + col, attr, pc::LayOutText(utf8));
}

void WinPrintText(int row, int col, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinPrintText";
  RequireWindow(kCall);
  CheckPosition(kCall, "row", row);
  CheckPosition(kCall, "col", col);
  const WindowRecord& w = TopRecord();
  WindowText(w.Row + row, w.Col + col, w.Attr, pc::LayOutText(utf8));
}

void WinCenter(int row, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinCenter";
  RequireWindow(kCall);
  CheckPosition(kCall, "row", row);
  const WindowRecord& w = TopRecord();
  pc::TextCells cells = pc::LayOutText(utf8);
  // Centres by cells, not by bytes or characters, so a wide character counts as two. With Col 10,
  // Width 20 and 5 cells, 2 * 10 + 20 - 5 = 35 lies halfway between 17 and 18, and the even 18 is
  // taken. The size has to be read before the cells are moved away below.
  const int col = CenteredStart(w.Col, w.Width, static_cast<int>(cells.size()));
  WindowText(w.Row + row, col, w.Attr, std::move(cells));
}

void WinCenterColor(int row, int16_t attr, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinCenterColor";
  RequireWindow(kCall);
  CheckPosition(kCall, "row", row);
  CheckAttr(kCall, attr);
  const WindowRecord& w = TopRecord();
  pc::TextCells cells = pc::LayOutText(utf8);
  const int col = CenteredStart(w.Col, w.Width, static_cast<int>(cells.size()));
  WindowText(w.Row + row, col, attr, std::move(cells));
}

void WinTitle(TitlePosition position, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::WinTitle";
  RequireWindow(kCall);
  CheckRange(kCall, "position", Number(position), 1, 8, "a title position is 1-8");
  pc::TextCells cells = pc::LayOutText(utf8);
  // Only plane entries need the start position worked out here; plain text leaves the placing
  // wholly to the exact WinTitle.
  if (!cells.HasPlane()) {
    textwin::WinTitle(Number(position), cells.codes);
    return;
  }
  // Where the exact WinTitle puts the text: along the top or bottom border, or down a side.
  const WindowRecord& w = TopRecord();
  // The exact WinTitle does not report where it wrote, so the start is computed a second time.
  // These formulas have to match its switch case by case, or the plane entries would land on other
  // cells than the codes.
  const int length = static_cast<int>(cells.size());
  const int pos = Number(position);
  const bool down = pos >= 7;
  const int row =
      down ? CenteredStart(w.Row, w.Height, length) : (pos <= 3 ? w.Row : w.Row + w.Height - 1);
  // The right-hand titles keep two columns free at the end: with Col 10, Width 20 and 6 cells the
  // text starts at 22 and ends at 27, while the window ends at 29.
  const int col = pos == 7               ? w.Col
                  : pos == 8             ? w.Col + w.Width - 1
                  : pos == 1 || pos == 4 ? w.Col + 2
                  : pos == 3 || pos == 6 ? w.Col + w.Width - length - 2
                                         : CenteredStart(w.Col, w.Width, length);
  if (down) {
    BlankAllWide(cells);
  } else {
    // A title lies on the border itself, so the limit is the window's very last column and not the
    // last one inside the frame.
    BlankCutAlongRow(cells, col, w.Col + w.Width - 1);
  }
  textwin::WinTitle(Number(position), cells.codes);
  SetPlaneFrom(CellIndex(row, col), down ? pc::kColumns : 1, cells);
}

void WinClear() {
  RequireWindow("typed::WinClear");
  textwin::WinClear();
}

void WinRemove() {
  constexpr std::string_view kCall = "typed::WinRemove";
  RequireSession(kCall);
  // RequireWindow is not used here: having no open window is one of the fatal stops and has to
  // surface as LibraryError.
  ThrowFatalStop(kCall, WinRemoveFatalStop());
  textwin::WinRemove();
}

void ScreenWrite(int row, int col, int16_t attr, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::ScreenWrite";
  RequireSession(kCall);
  CheckOnPage(kCall, row, col);
  CheckAttr(kCall, attr);
  pc::TextCells cells = pc::LayOutText(utf8);
  // The rest of this row plus the full rows below it: from (24, 71) that is 80 + 10 = 90 cells. A
  // text of exactly that many cells still fits.
  const int cells_left = (pc::kRows - row) * pc::kColumns + (pc::kColumns - col + 1);
  if (std::cmp_greater(cells.size(), cells_left)) {
    Refuse(kCall, "the text of " + std::to_string(cells.size()) + " cells from (" +
                      std::to_string(row) + ", " + std::to_string(col) +
                      ") runs past the page's last cell (25, 80)");
  }
  // The position has been checked, so the columns start at 1 or more and the limit 0 never
  // matches; only the page's last column can cut a character here.
  BlankCutAlongRow(cells, col, 0);
  textwin::ScreenWrite(static_cast<int16_t>(row), static_cast<int16_t>(col), attr, cells.codes,
                       Library().SnowCheck);
  SetPlaneFrom(CellIndex(row, col), 1, cells);
}

void ScreenWriteDown(int row, int col, int16_t attr, std::string_view utf8) {
  constexpr std::string_view kCall = "typed::ScreenWriteDown";
  RequireSession(kCall);
  CheckOnPage(kCall, row, col);
  CheckAttr(kCall, attr);
  pc::TextCells cells = pc::LayOutText(utf8);
  // From row 20 there is room for 25 - 20 + 1 = 6 cells. A wide character uses up two of them,
  // although it ends up as blanks.
  if (std::cmp_greater(cells.size(), pc::kRows - row + 1)) {
    Refuse(kCall, "the text of " + std::to_string(cells.size()) + " cells from row " +
                      std::to_string(row) + " runs below the page (rows 1-25)");
  }
  BlankAllWide(cells);
  textwin::ScreenWriteDown(static_cast<int16_t>(row), static_cast<int16_t>(col), attr, cells.codes,
                           Library().SnowCheck);
  SetPlaneFrom(CellIndex(row, col), pc::kColumns, cells);
}

void ScreenFill(int row, int col, int rows, int cols, int16_t attr, char32_t glyph) {
  constexpr std::string_view kCall = "typed::ScreenFill";
  RequireSession(kCall);
  CheckOnPage(kCall, row, col);
  CheckRange(kCall, "rows", rows, 1, pc::kRows, "1-25 rows");
  CheckRange(kCall, "cols", cols, 1, pc::kColumns, "1-80 columns");
  CheckAttr(kCall, attr);
  // A glyph that passes has a code of its own, so the fill sets no plane entries.
  const uint8_t code = GlyphCode(kCall, "glyph", glyph);
  textwin::ScreenFill(static_cast<int16_t>(row), static_cast<int16_t>(col),
                      static_cast<int16_t>(rows), static_cast<int16_t>(cols), attr, code,
                      Library().SnowCheck);
}

ScreenCell ScreenRead(int row, int col) {
  CheckOnPage("typed::ScreenRead", row, col);
  const uint16_t cell = LoadCell(VideoSegment(), CellOffset(row, col));
  // The low byte of a cell is the character code and the high byte the attribute: 0x1E41 reads as
  // code 0x41 in attribute 0x1E.
  const auto code = static_cast<uint8_t>(cell & 0xFF);
  ScreenCell read{pc::Cp437ToUnicode(code), code, static_cast<uint8_t>(cell >> 8)};
  const pc::PlaneCell& plane = pc::TheMachine().Plane(CellIndex(row, col));
  // The plane is consulted only when the segment just read is the machine's active one; otherwise
  // the code page glyph stands, with no marks and a width of 1. The code field keeps the stored
  // code in both cases.
  if (plane.kind != pc::PlaneKind::kNone && VideoSegment() == pc::TheMachine().ActiveSegment()) {
    read.glyph = plane.ch;
    for (const char32_t mark : plane.marks) {
      // A zero is an unused place among the marks, not a character.
      if (mark != 0) {
        read.marks += mark;
      }
    }
    read.cells = plane.kind == pc::PlaneKind::kWideLead   ? 2
                 : plane.kind == pc::PlaneKind::kWideTail ? 0
                                                          : 1;
  }
  return read;
}

}  // namespace typed
}  // namespace textwin
