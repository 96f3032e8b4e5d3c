// The typed interface: the window library's operations with value arguments and names for
// its numbers (colours, frame styles, shadow positions, explode modes, title positions), an
// open that centres a window on the screen, the screen's cells written, filled and read back,
// and texts in UTF-8. Each call checks what it is given and refuses what cannot work with
// std::invalid_argument (std::logic_error when no session has started or no window is open),
// and what the exact routine would end the program for with LibraryError, before anything is
// drawn or changed; then it calls the exact routine of the same name (textwin/window/window.h,
// textwin/screen/screen.h), which keeps taking its arguments as they come.
//
//   using namespace textwin;
//   const int16_t attr = typed::ColorAttr(Color::kYellow, Color::kBlue);
//   typed::WinOpenCentered(9, 40, attr, Frame::kDouble, Shadow::kBelowLeft, Explode::kFromCenter);
//   typed::WinTitle(TitlePosition::kTopCenter, " Café ");
#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "textwin/pc/cp437.h"
#include "textwin/window/frames.h"

namespace textwin {

// The 16 colours of the colour text mode; a background is one of the first eight.
enum class Color : int16_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGray = 7,
  kDarkGray = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// Whether the foreground blinks (the attribute's bit 7).
enum class Blink : int16_t { kOff = 0, kOn = 1 };

// The frame styles: each is the style of the row of kFrameStyleTable (textwin/window/frames.h) that
// has its name, where its characters are (checked below).
enum class Frame : int16_t {
  kNone = 0,  // no frame: the whole rectangle is the window's blank
  kSingle = 1,
  kDouble = 2,
  kDoubleSides = 3,  // double sides, single top and bottom
  kDoubleEdges = 4,  // single sides, double top and bottom
  kLightShade = 5,
  kMediumShade = 6,
  kDarkShade = 7,
  kFullBlock = 8,
  kHalfBlockTop = 9,
  kHalfBlockEdges = 10,
  kSingleEdgesOnly = 11,
  kDoubleEdgesOnly = 12,
  kSingleSidesOnly = 13,
  kDoubleSidesOnly = 14,
  kSingleArrowCorner = 15,
  kDoubleArrowCorner = 16,
  kCustom = 17,  // the last custom character (blank until a custom frame was drawn)
};

// Where a window's shadow falls.
enum class Shadow : int16_t {
  kNone = 0,
  kBelowLeft = 1,
  kBelowRight = 2,
  kAboveLeft = 3,
  kAboveRight = 4,
};

// Where a window grows from while it opens.
enum class Explode : int16_t {
  kNone = 0,  // drawn at once
  kFromCenter = 1,
  kFromTopLeft = 2,
  kFromTop = 3,
  kFromTopRight = 4,
  kFromLeft = 5,
  kFromRight = 6,
  kFromBottomLeft = 7,
  kFromBottom = 8,
  kFromBottomRight = 9,
};

// Where WinTitle writes on the border.
enum class TitlePosition : int16_t {
  kTopLeft = 1,
  kTopCenter = 2,
  kTopRight = 3,
  kBottomLeft = 4,
  kBottomCenter = 5,
  kBottomRight = 6,
  kLeftSide = 7,   // down the left side, centred
  kRightSide = 8,  // down the right side, centred
};

// The number the exact routines take for a name: int16_t frame = Number(Frame::kDouble);
template <typename Name>
requires std::is_enum_v<Name> && std::is_same_v<std::underlying_type_t<Name>, int16_t>
constexpr int16_t Number(Name name) {
  return static_cast<int16_t>(name);
}

namespace detail {
// Every Frame name with the name of its row in kFrameStyleTable.
struct FrameName {
  Frame frame;
  std::string_view name;
};
inline constexpr FrameName kFrameNames[] = {
    {Frame::kNone, "kNone"},
    {Frame::kSingle, "kSingle"},
    {Frame::kDouble, "kDouble"},
    {Frame::kDoubleSides, "kDoubleSides"},
    {Frame::kDoubleEdges, "kDoubleEdges"},
    {Frame::kLightShade, "kLightShade"},
    {Frame::kMediumShade, "kMediumShade"},
    {Frame::kDarkShade, "kDarkShade"},
    {Frame::kFullBlock, "kFullBlock"},
    {Frame::kHalfBlockTop, "kHalfBlockTop"},
    {Frame::kHalfBlockEdges, "kHalfBlockEdges"},
    {Frame::kSingleEdgesOnly, "kSingleEdgesOnly"},
    {Frame::kDoubleEdgesOnly, "kDoubleEdgesOnly"},
    {Frame::kSingleSidesOnly, "kSingleSidesOnly"},
    {Frame::kDoubleSidesOnly, "kDoubleSidesOnly"},
    {Frame::kSingleArrowCorner, "kSingleArrowCorner"},
    {Frame::kDoubleArrowCorner, "kDoubleArrowCorner"},
    {Frame::kCustom, "kCustom"},
};
// Each name's number is the style of the row of its name, and no name comes twice.
constexpr bool FrameNamesAreTheirRows() {
  for (const FrameName& named : kFrameNames) {
    if (FrameStyleNamed(named.name) < 0 || Number(named.frame) != FrameStyleNamed(named.name)) {
      return false;
    }
    for (const FrameName& other : kFrameNames) {
      if (&other != &named && other.frame == named.frame) {
        return false;
      }
    }
  }
  return true;
}
// A character as the typed calls take one (U'░'), and any other type: a number, a char.
template <typename T>
concept Character = std::same_as<T, char32_t>;
template <typename T>
concept NotACharacter = !Character<T>;
}  // namespace detail
static_assert(std::size(detail::kFrameNames) == kFrameStyles,
              "every frame style of kFrameStyleTable has a Frame name, and only those");
static_assert(detail::FrameNamesAreTheirRows(),
              "each Frame name stands for the style of the row of kFrameStyleTable of its name");

// A condition the exact routine behind a typed call ends the program for (a fatal stop:
// "Too many windows.", "No window to remove.", "Not enough room to save the screen.", "Not a
// supported video mode."), thrown by the typed call before anything changes. what() is the
// stop's message, word for word; call() the typed call that threw
// ("textwin::typed::WinOpen").
class LibraryError : public std::runtime_error {
 public:
  LibraryError(std::string_view call, std::string_view message)
      : std::runtime_error(std::string(message)), call_(call) {}
  const std::string& call() const { return call_; }

 private:
  std::string call_;
};

// One cell of the page as typed::ScreenRead gives it: the character it shows (the code page's
// glyph of its code, or the character the typed calls wrote there beyond the code page), its code
// page 437 code (what the exact routines see: the nearest code, else '?'), its attribute, the
// combining marks joined to the character, and the cells the character takes: 1, 2 for the
// first cell of a wide character, 0 for its second.
struct ScreenCell {
  char32_t glyph = U' ';
  uint8_t code = 0x20;
  uint8_t attr = 0x07;
  std::u32string marks{};
  uint8_t cells = 1;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

namespace typed {

// What the typed text calls write for a character code page 437 lacks, and for each malformed
// piece of UTF-8.
inline constexpr char kReplacement = pc::kCp437Replacement;
// Whether every character of utf8 has a code of its own in code page 437, so that the typed text
// calls write it as it is, with no kReplacement in its place (a '?' of the text's own counts as
// itself). Control characters are codes too (they show as the PC's glyphs: a tab as ○).
bool ConvertsExactly(std::string_view utf8);

// A frame of one character all round, given by its code page 437 code: frame style 256 + code,
// which puts the character into the custom slot (later kCustom windows get it too).
constexpr Frame CustomFrameCode(uint8_t code) {
  return static_cast<Frame>(256 + code);
}
// A character is no code: CustomFrame takes it.
template <detail::Character Glyph>
Frame CustomFrameCode(Glyph) = delete;
// The same for a character the code page has (U'▒', U'*'); one it lacks is refused.
Frame CustomFrame(char32_t character);
// A number is no character (CustomFrame(0xB1) would be U+00B1, ±): CustomFrameCode takes it.
template <detail::NotACharacter Other>
Frame CustomFrame(Other) = delete;

// The attribute of a foreground colour on a background colour (one of kBlack to kLightGray),
// blinking or not. As with the exact routine, dark grey on black comes back as 7.
int16_t ColorAttr(Color fg, Color bg, Blink blink = Blink::kOff);
// The same with the exact routine's numbers, by value: fg 0-31 (16-31 blinking), bg 0-7.
int16_t ColorAttr(int fg, int bg);

// Opens a window of height rows and width columns (frame included, 1-25 and 1-80) at
// (row, col), placed as the exact WinOpen places it. A window that would lie wholly off the
// page where it is asked for is refused.
void WinOpen(int row, int col, int height, int width, int16_t attr, Frame frame,
             Shadow shadow = Shadow::kNone, Explode explode = Explode::kNone);
// Opens a window centred on the screen, by the centring rule of the text operations: where
// the rows or columns left over cannot be split evenly, it starts on the even one of the two
// middle positions (4 x 41: row 12, column 20). The shadow falls outside the centred window.
void WinOpenCentered(int height, int width, int16_t attr, Frame frame,
                     Shadow shadow = Shadow::kNone, Explode explode = Explode::kNone);

// Text in the top window, given as UTF-8. Each character takes its cells as pc::LayOutText
// lays it out (textwin/pc/text_cells.h): the exact routines see its code page 437 code (what
// the code page lacks becomes '?', as does each malformed piece of UTF-8), the page shows the
// character itself (two cells for a wide one; a wide character cut by the window's last column
// inside its frame, or by the page's last column, is two blanks). Positions as in the exact
// routines; a window must be open.
void WinPrint(int row, int col, int16_t attr, std::string_view utf8);
void WinPrintText(int row, int col, std::string_view utf8);
void WinCenter(int row, std::string_view utf8);
void WinCenterColor(int row, int16_t attr, std::string_view utf8);
void WinTitle(TitlePosition position, std::string_view utf8);
// The top window's interior (the whole window for Frame::kNone) cleared to blanks in its
// attribute; a window must be open.
void WinClear();
// Removes the top window and gives back the screen beneath it. With no window open it throws
// LibraryError("No window to remove.").
void WinRemove();

// Text on the page, given as UTF-8 and written as the window calls write it, in attr from
// (row, col) on: along the row, going on at column 1 of the next row past column 80
// (ScreenWrite), or down the column (ScreenWriteDown, where a wide character is two blanks).
// The position must be on the page (rows 1-25, columns 1-80) and the whole text's cells must
// fit on the page from there.
void ScreenWrite(int row, int col, int16_t attr, std::string_view utf8);
void ScreenWriteDown(int row, int col, int16_t attr, std::string_view utf8);
// Fills rows x cols cells from (row, col), on the page, with glyph in attr: a character the code
// page has (U'░'); the part past the page's edge is cut off. rows 1-25, cols 1-80.
void ScreenFill(int row, int col, int rows, int cols, int16_t attr, char32_t glyph);
// A number is no glyph (ScreenFill(..., 0xB0) would be U+00B0, °): the exact ScreenFill takes
// codes.
template <detail::NotACharacter Other>
void ScreenFill(int row, int col, int rows, int cols, int16_t attr, Other glyph) = delete;
// The cell at (row, col) of the page shown (the active video segment's page 0).
ScreenCell ScreenRead(int row, int col);

}  // namespace typed

// The custom frames' names before they joined the typed calls, kept for one release.
using typed::CustomFrame;
using typed::CustomFrameCode;

}  // namespace textwin
