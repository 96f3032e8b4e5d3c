// The frame styles: one row a style, with its name and the code page 437 characters it draws
// its frame with. What the library knows of frame styles is made from this table: the initial
// FrameChars (textwin/window/state.cpp), the number of styles and the custom slot, how the bottom
// edge is drawn (textwin/window/draw.cpp), the styles the typed interface accepts and names
// (textwin/window/typed.h), and the table of docs/library.md (tests/textwin/window/frames_test.cpp
// compares it).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace textwin {

// The parts of a frame, in the order of FrameChars' rows.
enum FramePart { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kSide, kEdge, kFrameParts };

// The bottom_edge of a style whose bottom edge is drawn with its edge part, as its top edge is.
inline constexpr int kEdgePart = -1;

struct FrameStyle {
  // The style's name in the typed interface: Frame::kSingle is "kSingle".
  std::string_view name;
  // The character of each part, in FramePart order; FrameChars starts with them.
  std::array<uint8_t, kFrameParts> parts;
  // kEdgePart, or the character the style draws along its bottom edge instead: it comes from
  // this table, not from FrameChars (the half-block styles keep their edge part's upper half
  // blocks for the top edge).
  int bottom_edge = kEdgePart;
};

// One row a style, in the order of their numbers: its name, its parts (top-left, top-right,
// bottom-left, bottom-right, side, edge) and its own bottom edge where it has one. The comment
// gives the style's number and its parts as they look.
// clang-format off
inline constexpr auto kFrameStyleTable = std::to_array<FrameStyle>({
    // name                 top-  top-  bot-  bot-  side  edge   bottom
    //                      left  right left  right              edge
    {"kNone",              {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},        //  0 "      "
    {"kSingle",            {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4}},        //  1 "┌┐└┘│─"
    {"kDouble",            {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD}},        //  2 "╔╗╚╝║═"
    {"kDoubleSides",       {0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4}},        //  3 "╓╖╙╜║─"
    {"kDoubleEdges",       {0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD}},        //  4 "╒╕╘╛│═"
    {"kLightShade",        {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0}},        //  5 "░░░░░░"
    {"kMediumShade",       {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1}},        //  6 "▒▒▒▒▒▒"
    {"kDarkShade",         {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2}},        //  7 "▓▓▓▓▓▓"
    {"kFullBlock",         {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB}},        //  8 "██████"
    {"kHalfBlockTop",      {0xDF, 0xDF, 0x20, 0x20, 0x20, 0xDF}, 0x20},  //  9 "▀▀   ▀", bottom edge " "
    {"kHalfBlockEdges",    {0xDF, 0xDF, 0xDC, 0xDC, 0x20, 0xDF}, 0xDC},  // 10 "▀▀▄▄ ▀", bottom edge "▄"
    {"kSingleEdgesOnly",   {0xC4, 0xC4, 0xC4, 0xC4, 0x20, 0xC4}},        // 11 "──── ─"
    {"kDoubleEdgesOnly",   {0xCD, 0xCD, 0xCD, 0xCD, 0x20, 0xCD}},        // 12 "════ ═"
    {"kSingleSidesOnly",   {0xB3, 0xB3, 0xB3, 0xB3, 0xB3, 0x20}},        // 13 "│││││ "
    {"kDoubleSidesOnly",   {0xBA, 0xBA, 0xBA, 0xBA, 0xBA, 0x20}},        // 14 "║║║║║ "
    {"kSingleArrowCorner", {0x11, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4}},        // 15 "◄┐└┘│─"
    {"kDoubleArrowCorner", {0x11, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD}},        // 16 "◄╗╚╝║═"
    {"kCustom",            {0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},        // 17 "      ", the custom slot
});
// clang-format on

// The number of styles: FrameChars has an entry for each, then the terminator entry, a zero
// byte in every part, which every other style (negative, or kFrameStyles to 255) falls on.
inline constexpr int kFrameStyles = static_cast<int>(kFrameStyleTable.size());
inline constexpr int kFrameTerminatorEntry = kFrameStyles;

// The style of the row named name, or -1 where no row has that name.
constexpr int FrameStyleNamed(std::string_view name) {
  for (int style = 0; style < kFrameStyles; ++style) {
    if (kFrameStyleTable[style].name == name) {
      return style;
    }
  }
  return -1;
}

// The custom slot: a custom frame (a style of 256 or more) puts its character into this entry
// of every part and is drawn as this style.
inline constexpr int kCustomFrameStyle = FrameStyleNamed("kCustom");

// Whether style is a frame the typed interface takes: a style of the table, or a custom
// frame of one character (256 + its code page 437 code).
constexpr bool IsFrameStyle(int style) {
  return (style >= 0 && style < kFrameStyles) || (style >= 256 && style <= 511);
}

// FrameChars: one row per part, one byte per style, then the terminator entry.
using FrameCharTable = std::array<std::array<uint8_t, kFrameStyles + 1>, kFrameParts>;

namespace detail {
constexpr bool FrameStyleNamesAreDistinct() {
  for (int style = 0; style < kFrameStyles; ++style) {
    if (kFrameStyleTable[style].name.empty() ||
        FrameStyleNamed(kFrameStyleTable[style].name) != style) {
      return false;
    }
  }
  return true;
}
constexpr bool BottomEdgesAreCharacters() {
  for (const FrameStyle& style : kFrameStyleTable) {
    if (style.bottom_edge != kEdgePart && (style.bottom_edge < 0 || style.bottom_edge > 0xFF)) {
      return false;
    }
  }
  return true;
}
}  // namespace detail

static_assert(kFrameStyles <= 256, "a style of 256 or more is a custom frame");
static_assert(detail::FrameStyleNamesAreDistinct(), "every style has a name of its own");
static_assert(detail::BottomEdgesAreCharacters(), "a bottom edge is kEdgePart or a character");
static_assert(kCustomFrameStyle >= 0, "the table has the custom slot, the row named kCustom");

}  // namespace textwin
