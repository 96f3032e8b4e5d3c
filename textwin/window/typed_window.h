// A window of the stack as an object of the typed interface: it opens once (typed::WinOpen,
// with its checks and its exceptions), knows its entry in the window table and its rectangle,
// writes into itself with UTF-8 texts at offsets of its own, and closes only while it is the
// top window; going out of scope on top, it removes itself. It is moved, never copied.
//
//   textwin::Window box;
//   box.OpenCentered(7, 40, attr, Frame::kDouble, Shadow::kBelowRight);
//   box.Title(TitlePosition::kTopCenter, " Café ");
//   box.Center(3, "Grüße");
//   const textwin::Rect where = box.rect();  // row 10, column 21, 7 x 40
//   box.Close();                             // or leave it to the end of the scope
#pragma once

#include <cstdint>
#include <string_view>

#include "textwin/window/typed.h"
#include "textwin/window/window.h"

namespace textwin {

class Window {
 public:
  // Holds no window until Open.
  Window() = default;
  // Removes the window when it is open and the top window; one with a window opened later on
  // top of it stays open (WinRemove removes it after the ones above it). Throws nothing: where
  // the exact WinRemove would stop the program, the window stays too.
  ~Window();
  // The window goes with the object; the object moved from holds none, and opens none.
  Window(Window&& other) noexcept;
  // As ~Window with the window this object held, then as the move above.
  Window& operator=(Window&& other) noexcept;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window on top of the stack by typed::WinOpen (typed::WinOpenCentered), which
  // checks the arguments and throws what the exact WinOpen would stop the program for; a call
  // that throws leaves the object as it was. A window opens once: an object that holds a
  // window, or has held one (closed, or moved from), throws std::logic_error.
  void Open(int row, int col, int height, int width, int16_t attr, Frame frame,
            Shadow shadow = Shadow::kNone, Explode explode = Explode::kNone);
  void OpenCentered(int height, int width, int16_t attr, Frame frame, Shadow shadow = Shadow::kNone,
                    Explode explode = Explode::kNone);
  // Removes the window and gives back the screen beneath it (typed::WinRemove). It must be open
  // and the top window: otherwise std::logic_error says which, and nothing changes.
  void Close();

  // Whether the object holds an open window: opened by it and still in its entry of the table,
  // as it was opened (a window removed behind the object's back by the exact WinRemove counts
  // as closed, unless one just like it has opened in its entry since).
  bool is_open() const;
  // Whether it is open and no window opened later lies on top of it.
  bool on_top() const;
  // Its entry in the window table (Library().WindowTable[entry()]), 1-29; 0 when not open.
  int entry() const;

  // While it is open (std::logic_error otherwise): its record in the table; the rectangle it
  // covers as WinOpen placed it, frame included and shadow not (a window asked for partly off
  // the page may reach past it); and the rectangle inside its frame, the whole window for
  // Frame::kNone (empty for a framed window of fewer than 3 rows or columns).
  const WindowRecord& record() const;
  Rect rect() const;
  Rect interior() const;

  // Writing into the window, at offsets from its top-left corner as the exact text routines
  // count them: row 0 and column 0 are the frame's, (1, 1) is the first cell inside a frame,
  // (height - 1, width - 1) the bottom-right corner. Texts are UTF-8, written as code page 437
  // (typed::WinPrint and the rest). The window must be the top window (std::logic_error: the
  // text routines write into the top window), and every cell written must lie within the
  // window's cells on the page (std::invalid_argument, before anything is written).
  void Print(int row, int col, int16_t attr, std::string_view utf8);
  void PrintText(int row, int col, std::string_view utf8);  // in the window's attribute
  // A line centred on the window's width (typed::WinCenter), in its attribute or in attr.
  void Center(int row, std::string_view utf8);
  void CenterColor(int row, int16_t attr, std::string_view utf8);
  // A text on the frame where position puts it (typed::WinTitle), in the window's attribute.
  void Title(TitlePosition position, std::string_view utf8);
  // The interior blank in the window's attribute (typed::WinClear).
  void Clear();
  // rows x cols cells from (row, col) filled with glyph, a character the code page has.
  void Fill(int row, int col, int rows, int cols, int16_t attr, char32_t glyph);
  // A number is no glyph (Fill(..., 0xB0) would be U+00B0, °): FillCode takes it.
  template <detail::NotACharacter Other>
  void Fill(int row, int col, int rows, int cols, int16_t attr, Other glyph) = delete;
  // The same with a code page 437 code, any of the 256 (0 and 0xFF show as blanks, and stay
  // codes of their own in the cells).
  void FillCode(int row, int col, int rows, int cols, int16_t attr, uint8_t code);
  template <detail::Character Glyph>
  void FillCode(int row, int col, int rows, int cols, int16_t attr, Glyph glyph) = delete;
  // The window's own frame drawn again, in its style and attribute (a custom frame puts its
  // character into the custom slot again, as WinOpen did).
  void DrawFrame();
  // A frame of height x width from (row, col) inside the window, in attr and frame.
  void DrawFrame(int row, int col, int height, int width, int16_t attr, Frame frame);

 private:
  enum class State : uint8_t {
    kUnopened,  // may open
    kOpen,      // opened (is_open() says whether it still is)
    kSpent,     // closed, or moved from: opens no more
  };
  // The open window on top, for call: std::logic_error otherwise.
  void RequireOnTop(std::string_view call) const;
  // After the typed open: the entry it took and its record as it was opened.
  void Opened();
  // Fill and FillCode: the cells within the window on the page, filled with code.
  void FillCells(std::string_view call, int row, int col, int rows, int cols, int16_t attr,
                 uint8_t code);
  // Removes the window when it is on top and the exact WinRemove would not stop the program.
  void RemoveIfOnTop() noexcept;

  State state_ = State::kUnopened;
  int entry_ = 0;
  WindowRecord opened_{};
};

}  // namespace textwin
