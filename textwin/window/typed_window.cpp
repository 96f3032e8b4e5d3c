/*
 * Ties one library window to a C++ object that opens it once, draws in it and removes it on
 * destruction if it is on top then. The object keeps a state, an entry number and a copy of the
 * record made at opening, and compares these with the shared window table to learn whether its
 * window is still there. Drawing requires that window to be on top, because the library's text
 * calls write into the top window. Positions are offsets from the window's first cell, and the
 * texts, fills and frames that take them are refused unless they lie within the window's cells on
 * the page. The output itself is done by the typed calls or the exact routines.
 */
#include "textwin/window/typed_window.h"

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "textwin/pc/cp437.h"
#include "textwin/pc/text_cells.h"
#include "textwin/window/typed.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

// call: the member's name ("Print"), said as "textwin::Window::Print".
std::string Named(std::string_view call) {
  return "textwin::Window::" + std::string(call);
}

[[noreturn]] void Refuse(std::string_view call, const std::string& what) {
  throw std::invalid_argument(Named(call) + ": " + what);
}

std::string At(int row, int col) {
  return "(" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

// The cells of a run of length cells from the window's offset (row, col), along the row or
// down the column, must lie within visible, the window's cells on the page; window is where
// the window lies.
void CheckRun(std::string_view call, Rect window, Rect visible, int row, int col, int length,
              bool down) {
  // An empty text touches no cell, so it passes at any offset.
  if (length < 1) {
    return;
  }
  const int top = window.top + row;
  const int left = window.left + col;
  const int last_row = down ? top + length - 1 : top;
  const int last_col = down ? left : left + length - 1;
  // Testing the two end cells is enough, since a straight run between two cells of a rectangle
  // stays inside it. In a window with columns 10-29, five cells from offset column 15 fill 25-29
  // and pass; a sixth would be at 30 and is refused.
  if (!visible.contains(top, left) || !visible.contains(last_row, last_col)) {
    Refuse(call, "the text of " + std::to_string(length) + " characters at " + At(row, col) +
                     (down ? " down" : "") + " does not lie within the window's " +
                     std::to_string(visible.rows) + " x " + std::to_string(visible.cols) +
                     " cells on the page (offsets " +
                     At(visible.top - window.top, visible.left - window.left) + " to " +
                     At(visible.bottom() - 1 - window.top, visible.right() - 1 - window.left) +
                     ")");
  }
}

// The cells a UTF-8 text is written as (pc::LayOutText: two for a wide character).
int Length(std::string_view utf8) {
  // The layout is made here only for its size; the typed call lays the text out again when it
  // writes.
  return static_cast<int>(pc::LayOutText(utf8).size());
}

void CheckAttr(std::string_view call, int16_t attr) {
  if (attr < 0 || attr > 255) {
    Refuse(call, "attr " + std::to_string(attr) + " is out of range (an attribute is 0-255)");
  }
}

}  // namespace

// A window covered by a later one is left open, as only the top window can be removed.
Window::~Window() {
  RemoveIfOnTop();
}

// The source becomes spent with entry 0, so its destructor removes nothing. This holds for an
// unopened source too: after the move it can no longer open a window.
Window::Window(Window&& other) noexcept
    : state_(std::exchange(other.state_, State::kSpent)),
      entry_(std::exchange(other.entry_, 0)),
      opened_(other.opened_) {}

Window& Window::operator=(Window&& other) noexcept {
  // Without this test a self-move would remove the object's own window. For another object, the
  // window held so far has to go first, before its entry number is overwritten.
  if (this != &other) {
    RemoveIfOnTop();
    state_ = std::exchange(other.state_, State::kSpent);
    entry_ = std::exchange(other.entry_, 0);
    opened_ = other.opened_;
  }
  return *this;
}

void Window::Open(int row, int col, int height, int width, int16_t attr, Frame frame, Shadow shadow,
                  Explode explode) {
  if (state_ != State::kUnopened) {
    throw std::logic_error(Named("Open") + ": this object has held a window (a window opens once)");
  }
  // If this throws, the state stays unopened and the call can be tried again with other arguments.
  typed::WinOpen(row, col, height, width, attr, frame, shadow, explode);
  Opened();
}

void Window::OpenCentered(int height, int width, int16_t attr, Frame frame, Shadow shadow,
                          Explode explode) {
  if (state_ != State::kUnopened) {
    throw std::logic_error(Named("OpenCentered") +
                           ": this object has held a window (a window opens once)");
  }
  typed::WinOpenCentered(height, width, attr, frame, shadow, explode);
  Opened();
}

// Must directly follow a successful open, because it takes whatever window is on top for the new
// one. The record is copied so that is_open can later recognise the window.
void Window::Opened() {
  const LibraryState& library = Library();
  state_ = State::kOpen;
  entry_ = library.WindowCount;
  opened_ = library.WindowTable[entry_];
}

void Window::Close() {
  RequireOnTop("Close");
  // The object is marked spent only after the removal, so if this throws it still holds its
  // window.
  typed::WinRemove();
  state_ = State::kSpent;
  entry_ = 0;
}

// The library's windows can also be removed without this object, and the entry reused. The entry
// must therefore lie within the current count, which is tested before the table is read, and its
// record must still equal the copy. A record that differs counts as another window.
bool Window::is_open() const {
  const LibraryState& library = Library();
  return state_ == State::kOpen && entry_ >= 1 && entry_ <= library.WindowCount &&
         library.WindowTable[entry_] == opened_;
}

bool Window::on_top() const {
  return is_open() && Library().WindowCount == entry_;
}

// Entries of open windows start at 1, which leaves 0 free to mean none.
int Window::entry() const {
  return is_open() ? entry_ : 0;
}

// Refers to the library's table, so after later opens and removals the same reference may describe
// another window.
const WindowRecord& Window::record() const {
  if (!is_open()) {
    throw std::logic_error(Named("record") + ": the window is not open");
  }
  return Library().WindowTable[entry_];
}

Rect Window::rect() const {
  const WindowRecord& w = record();
  return Rect{w.Row, w.Col, w.Height, w.Width};
}

Rect Window::interior() const {
  const WindowRecord& w = record();
  const int inset = w.Frame != 0 ? 1 : 0;
  const int rows = w.Height - 2 * inset;
  const int cols = w.Width - 2 * inset;
  // A framed window needs at least three rows and three columns to have an interior: 2 x 40 leaves
  // no rows and gives the default Rect, while 9 x 40 at (5, 10) gives 7 x 38 at (6, 11).
  if (rows < 1 || cols < 1) {
    return Rect{};
  }
  return Rect{w.Row + inset, w.Col + inset, rows, cols};
}

// Guards the drawing calls: those below take no window argument and act on the top one, so a
// covered object would otherwise draw in its neighbour.
void Window::RequireOnTop(std::string_view call) const {
  if (!is_open()) {
    throw std::logic_error(Named(call) + ": the window is not open");
  }
  const int top = Library().WindowCount;
  if (top != entry_) {
    throw std::logic_error(Named(call) + ": the window (entry " + std::to_string(entry_) +
                           ") is not the top window (entry " + std::to_string(top) +
                           ", opened later, is)");
  }
}

void Window::RemoveIfOnTop() noexcept {
  // This runs in the destructor and in noexcept moves, so it must not throw. It asks for a fatal
  // stop first and leaves the window in place if there is one, and it uses the exact WinRemove
  // instead of the typed one, which throws. The state is not updated, as both callers discard or
  // overwrite it.
  if (on_top() && !WinRemoveFatalStop()) {
    textwin::WinRemove();
  }
}

void Window::Print(int row, int col, int16_t attr, std::string_view utf8) {
  RequireOnTop("Print");
  // typed::WinPrint does not test whether the text fits the window; this check adds that. The
  // visible part is smaller than the window when the window hangs over the page's edge.
  CheckRun("Print", rect(), CutToPage(rect()), row, col, Length(utf8), false);
  typed::WinPrint(row, col, attr, utf8);
}

void Window::PrintText(int row, int col, std::string_view utf8) {
  RequireOnTop("PrintText");
  CheckRun("PrintText", rect(), CutToPage(rect()), row, col, Length(utf8), false);
  typed::WinPrintText(row, col, utf8);
}

void Window::Center(int row, std::string_view utf8) {
  RequireOnTop("Center");
  const Rect at = rect();
  const int length = Length(utf8);
  // The centring runs on page columns and is turned into an offset afterwards, because halfway
  // cases go to the even page column. With left 11, 20 columns and 5 cells it gives 18, offset 7;
  // centring from 0 would give 8, not where the text is written.
  CheckRun("Center", at, CutToPage(at), row, CenteredStart(at.left, at.cols, length) - at.left,
           length, false);
  typed::WinCenter(row, utf8);
}

void Window::CenterColor(int row, int16_t attr, std::string_view utf8) {
  RequireOnTop("CenterColor");
  const Rect at = rect();
  const int length = Length(utf8);
  CheckRun("CenterColor", at, CutToPage(at), row, CenteredStart(at.left, at.cols, length) - at.left,
           length, false);
  typed::WinCenterColor(row, attr, utf8);
}

void Window::Title(TitlePosition position, std::string_view utf8) {
  RequireOnTop("Title");
  const Rect at = rect();
  const int length = Length(utf8);
  // Where WinTitle starts the text, as offsets in the window.
  const int bottom = at.rows - 1;
  const int centred_col = CenteredStart(at.left, at.cols, length) - at.left;
  const int centred_row = CenteredStart(at.top, at.rows, length) - at.top;
  // With 20 columns and 6 cells the title starts at offset 12 and ends at 17, so two columns stay
  // free on the right.
  const int right = at.cols - length - 2;
  struct Start {
    int row;
    int col;
    bool down;
  };
  // The initial value is already the top left start, so that case has nothing to set.
  Start start{0, 2, false};
  switch (position) {
    case TitlePosition::kTopLeft:
      break;
    case TitlePosition::kTopCenter:
      start = {0, centred_col, false};
      break;
    case TitlePosition::kTopRight:
      start = {0, right, false};
      break;
    case TitlePosition::kBottomLeft:
      start = {bottom, 2, false};
      break;
    case TitlePosition::kBottomCenter:
      start = {bottom, centred_col, false};
      break;
    case TitlePosition::kBottomRight:
      start = {bottom, right, false};
      break;
    case TitlePosition::kLeftSide:
      start = {centred_row, 0, true};
      break;
    case TitlePosition::kRightSide:
      start = {centred_row, at.cols - 1, true};
      break;
    default:
      // Reached for a TitlePosition made from an unnamed number. Refuse does not return, so the
      // start above is not used for it.
      Refuse("Title", "position " + std::to_string(Number(position)) +
                          " is out of range (a title position is 1-8)");
  }
  // The checked run has to be the one WinTitle writes. At the top left of a 20-column window up to
  // 18 cells fit, as the text starts at offset 2.
  CheckRun("Title", at, CutToPage(at), start.row, start.col, length, start.down);
  typed::WinTitle(position, utf8);
}

void Window::Clear() {
  RequireOnTop("Clear");
  typed::WinClear();
}

void Window::Fill(int row, int col, int rows, int cols, int16_t attr, char32_t glyph) {
  // The glyph is converted before the window is looked at, so one without a code is refused even
  // when the window is closed.
  const std::optional<uint8_t> code = pc::UnicodeToCp437(glyph);
  if (!code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(glyph));
    Refuse("Fill", "glyph " + std::string(name) + " has no code page 437 code");
  }
  FillCells("Fill", row, col, rows, cols, attr, *code);
}

void Window::FillCode(int row, int col, int rows, int cols, int16_t attr, uint8_t code) {
  FillCells("FillCode", row, col, rows, cols, attr, code);
}

void Window::FillCells(std::string_view call, int row, int col, int rows, int cols, int16_t attr,
                       uint8_t code) {
  RequireOnTop(call);
  CheckAttr(call, attr);
  const Rect at = rect();
  const Rect cells{at.top + row, at.left + col, rows, cols};
  // The intersection equals the block only if no part of it sticks out. In a 9 x 40 window wholly
  // on the page, 8 rows from offset row 1 reach the bottom border row and pass, and 9 are refused.
  // Border cells may thus be filled over.
  if (rows < 1 || cols < 1 || Intersect(cells, CutToPage(at)) != cells) {
    Refuse(call, std::to_string(rows) + " x " + std::to_string(cols) + " cells at " + At(row, col) +
                     " do not lie within the window's cells on the page");
  }
  textwin::ScreenFill(static_cast<int16_t>(cells.top), static_cast<int16_t>(cells.left),
                      static_cast<int16_t>(rows), static_cast<int16_t>(cols), attr, code,
                      Library().SnowCheck);
}

void Window::DrawFrame() {
  RequireOnTop("DrawFrame");
  const WindowRecord& w = record();
  int16_t frame = w.Frame;  // a custom style comes back as 17; the record keeps its own
  textwin::DrawFrame(w.Row, w.Col, w.Height, w.Width, w.Attr, frame, Library().SnowCheck);
}

void Window::DrawFrame(int row, int col, int height, int width, int16_t attr, Frame frame) {
  constexpr std::string_view kCall = "DrawFrame";
  RequireOnTop(kCall);
  CheckAttr(kCall, attr);
  if (!IsFrameStyle(Number(frame))) {
    Refuse(kCall, "frame " + std::to_string(Number(frame)) + " is not a frame style (0-" +
                      std::to_string(kFrameStyles - 1) + ", or CustomFrame's 256-511)");
  }
  const Rect at = rect();
  // Offsets again, so (0, 0) with the window's own size draws over its border. The block test
  // after it also keeps the numbers within the page, so the casts below lose nothing.
  const Rect box{at.top + row, at.left + col, height, width};
  if (height < 1 || width < 1 || Intersect(box, CutToPage(at)) != box) {
    Refuse(kCall, "a frame of " + std::to_string(height) + " x " + std::to_string(width) + " at " +
                      At(row, col) + " does not lie within the window's cells on the page");
  }
  int16_t style = Number(frame);
  textwin::DrawFrame(static_cast<int16_t>(box.top), static_cast<int16_t>(box.left),
                     static_cast<int16_t>(height), static_cast<int16_t>(width), attr, style,
                     Library().SnowCheck);
}

}  // namespace textwin
