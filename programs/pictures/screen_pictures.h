// Pictures of the modelled text page as files: an ANSI-art file and a standalone HTML page.
// Pure functions of the page's cells (character low byte, attribute high byte), colour
// attributes: foreground bits 0-3, background bits 4-6, blink bit 7.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "textwin/host/page.h"

namespace pictures {

// The page as an ANSI-art file: 25 rows of 80 code-page-437 bytes, each row ending in CR LF.
// Colours are SGR sequences in the classic form, ESC [ 0 ; [1 ;] [5 ;] 3f ; 4b m (1: bright
// foreground, 5: blink, f and b the ANSI numbers of the colours), sent where the attribute
// changes; every row ends with ESC [ 0 m before its CR LF.
// Codes that act as controls in a terminal or a DOS text file cannot stand for their glyphs:
// 0x00 (a blank glyph) is written as a space and BEL, BS, HT, LF, VT, FF, CR, SO, SI, SUB
// and ESC as AnsiControlStandIn (0xFE, a small square).
std::string PageToAnsi(const textwin::host::Page& page);
inline constexpr uint8_t kAnsiControlStandIn = 0xFE;
// The byte PageToAnsi writes for a character code.
uint8_t AnsiByteFor(uint8_t code);

// The page as a standalone HTML document (UTF-8): one <pre class="screen"> whose 25 lines
// hold runs of cells as <span style="color:#RRGGBB;background:#RRGGBB">, the VGA palette's
// colours, with class="blink" added where the blink bit is set (shown by a CSS animation).
// Every cell's glyph is its code page 437 character (& < > escaped), or with the page's plane
// the character beyond the code page there (a wide one once, for its two cells; its second
// cell adds nothing). title is escaped too. (The ANSI-art file is code page 437 bytes: there
// such a cell is its byte, '?'.)
std::string PageToHtml(const textwin::host::Page& page, std::string_view title,
                       const textwin::host::PagePlane& plane = {});

// The VGA palette colour of a CGA colour index 0-15 as "#RRGGBB".
std::string_view PaletteHex(int color);

}  // namespace pictures
