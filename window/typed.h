// The typed interface: the window library's operations with value arguments and names for
// its numbers (colours, frame styles, shadow positions, explode modes, title positions), an
// open that centres a window on the screen, and texts in UTF-8. Each call checks what it is
// given, refuses what cannot work with std::invalid_argument (std::logic_error when no
// session has started or no window is open) before anything is drawn, and then calls the
// exact routine of the same name (window/window.h), which keeps taking its arguments as they
// come.
//
//   using namespace textwin;
//   const int16_t attr = typed::ColorAttr(Color::kYellow, Color::kBlue);
//   typed::WinOpenCentered(9, 40, attr, Frame::kDouble, Shadow::kBelowLeft, Explode::kFromCenter);
//   typed::WinTitle(TitlePosition::kTopCenter, " Café ");
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "window/frames.h"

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

// The frame styles: each is the style of the row of kFrameStyleTable (window/frames.h) that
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

// A frame of one character all round, given by its code page 437 code: frame style 256 + code,
// which puts the character into the custom slot (later kCustom windows get it too).
constexpr Frame CustomFrameCode(uint8_t code) {
  return static_cast<Frame>(256 + code);
}
// The same for a character the code page has (U'▒', U'*'); one it lacks is refused.
Frame CustomFrame(char32_t character);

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
}  // namespace detail
static_assert(std::size(detail::kFrameNames) == kFrameStyles,
              "every frame style of kFrameStyleTable has a Frame name, and only those");
static_assert(detail::FrameNamesAreTheirRows(),
              "each Frame name stands for the style of the row of kFrameStyleTable of its name");

namespace typed {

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

// Text in the top window, given as UTF-8 and written as code page 437 (pc::Utf8ToCp437: what
// the code page lacks, and malformed bytes, become '?'). Positions as in the exact routines;
// a window must be open.
void WinPrint(int row, int col, int16_t attr, std::string_view utf8);
void WinPrintText(int row, int col, std::string_view utf8);
void WinCenter(int row, std::string_view utf8);
void WinCenterColor(int row, int16_t attr, std::string_view utf8);
void WinTitle(TitlePosition position, std::string_view utf8);

}  // namespace typed
}  // namespace textwin
