// The modelled page as the Windows console's cells. The console's cell is the PC's: a
// character and an attribute byte of the same layout (foreground blue, green, red and
// intensity in bits 0-3, background in bits 4-7), so a page cell maps onto one console cell:
// its character through code page 437 to UTF-16, its attribute as it is, but for the blink
// bit, which the console reads as the background's intensity. Pure: no system calls, so it
// builds and is tested anywhere.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "textwin/host/page.h"
#include "textwin/host/settings.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/rect.h"

namespace textwin::host {

// A console cell with the layout of the console's CHAR_INFO: the UTF-16 character, then the
// attribute word.
struct ConsoleCell {
  char16_t character = u' ';
  uint16_t attributes = pc::kBlankAttr;
  friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// One page cell as a console cell (0x00 and 0xFF show as blanks, 0x01-0x1F and 0x7F as their
// PC glyphs: code page 437 has all of them in the basic plane).
ConsoleCell ToConsoleCell(uint16_t page_cell, BlinkBit blink);

// The console's flags of the two cells of a wide character (COMMON_LVB_LEADING_BYTE and
// COMMON_LVB_TRAILING_BYTE), in the attribute word.
inline constexpr uint16_t kLeadingHalf = 0x0100;
inline constexpr uint16_t kTrailingHalf = 0x0200;

// The smallest rectangle inside the first rows x cols cells of the page that holds every cell
// of page that differs from sent, or whose plane entry differs (plane, sent_plane), with both
// halves of each wide character in it; nullopt when none does.
std::optional<pc::Rect> ChangedArea(const Page& page, const Page& sent, int rows, int cols,
                                    const PagePlane& plane = {}, const PagePlane& sent_plane = {});

// The cells of area, row by row, for one write: page cells where the area lies on the page,
// blank cells (attribute 0x07) where it reaches beyond it. A cell with a plane entry is its
// character (one outside the basic plane, which a console cell cannot hold, as U+FFFD); a wide
// one is its two cells, flagged kLeadingHalf and kTrailingHalf, where both lie in the area,
// else a blank.
std::vector<ConsoleCell> AreaCells(const Page& page, pc::Rect area, BlinkBit blink,
                                   const PagePlane& plane = {});

}  // namespace textwin::host
