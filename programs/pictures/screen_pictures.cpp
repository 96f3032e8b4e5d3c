/*
 * Turns a text page into file content, built whole as a string in memory. PageToAnsi and
 * PageToHtml walk the cells row by row and start a new colour run wherever the attribute byte
 * changes, so neighbours of equal colour share one sequence or span. Each row closes its last run,
 * so no colour carries across a line end. PageToHtml also steps through the plane alongside the
 * cells, which relies on its entries being in ascending index order.
 */
#include "programs/pictures/screen_pictures.h"

#include <array>

#include "textwin/host/vt/attribute_look.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/text_cells.h"

namespace pictures {

using textwin::host::AnsiIndex;
using textwin::host::kVgaPalette;
using textwin::host::Page;
using textwin::host::Rgb;

namespace {

// "#RRGGBB" of every palette colour, worked out from the palette when compiling.
constexpr std::array<std::array<char, 7>, 16> kPaletteHex = [] {
  constexpr std::string_view kHexDigits = "0123456789ABCDEF";
  std::array<std::array<char, 7>, 16> table{};
  for (size_t i = 0; i < table.size(); ++i) {
    const Rgb c = kVgaPalette[i];
    const uint8_t parts[] = {c.r, c.g, c.b};
    table[i][0] = '#';
    for (size_t k = 0; k < 3; ++k) {
      // Colour part k fills characters 1 + 2k and 2 + 2k, high digit first: a green (k = 1) of
      // 0x5F puts '5' at 3 and 'F' at 4.
      table[i][1 + 2 * k] = kHexDigits[parts[k] >> 4];
      table[i][2 + 2 * k] = kHexDigits[parts[k] & 0x0F];
    }
  }
  return table;
}();

uint16_t CellAt(const Page& page, int row, int col) {
  return page[(static_cast<size_t>(row) * textwin::pc::kColumns) + static_cast<size_t>(col)];
}
uint8_t CodeOf(uint16_t cell) {
  return static_cast<uint8_t>(cell & 0xFF);
}
uint8_t AttrOf(uint16_t cell) {
  return static_cast<uint8_t>(cell >> 8);
}

// The leading 0 clears bold and blink left by the run before. Attribute 0x1E, bright with
// foreground 6 and background 1, gives ESC[0;1;33;44m, since CGA brown and blue are ANSI 3 and 4.
void AppendSgr(uint8_t attr, std::string& out) {
  out += "\x1b[0;";
  if ((attr & 0x08) != 0) {
    out += "1;";
  }
  if ((attr & 0x80) != 0) {
    out += "5;";
  }
  out += static_cast<char>('0' + 3);
  out += static_cast<char>('0' + AnsiIndex(attr & 0x07));
  out += ';';
  out += static_cast<char>('0' + 4);
  out += static_cast<char>('0' + AnsiIndex((attr >> 4) & 0x07));
  out += 'm';
}

// Goes byte by byte even through UTF-8: the bytes of a multi-byte character are all 0x80 or above,
// so they match no case.
void AppendEscaped(std::string_view text, std::string& out) {
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
}

void OpenSpan(uint8_t attr, std::string& out) {
  out += "<span style=\"color:";
  out += PaletteHex(attr & 0x0F);
  out += ";background:";
  out += PaletteHex((attr >> 4) & 0x07);
  out += (attr & 0x80) != 0 ? "\" class=\"blink\">" : "\">";
}

// Ends inside the title element, which kHtmlStyle closes, so the title must go between the two.
constexpr std::string_view kHtmlHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>)";

// Rows are exactly one em high so frame lines join; blinking glyphs vanish half the time.
constexpr std::string_view kHtmlStyle = R"(</title>
<style>
body { margin: 0; background: #000000; }
pre.screen { margin: 0; padding: 0; font-family: "DejaVu Sans Mono", "Liberation Mono", monospace;
  font-size: 20px; line-height: 1; display: inline-block; }
pre.screen span { display: inline-block; height: 1em; vertical-align: top; }
.blink { animation: blink 1.06s step-end infinite; }
@keyframes blink { 50% { color: transparent; } }
</style>
</head>
<body>
<pre class="screen">)";

constexpr std::string_view kHtmlTail = "</pre>\n</body>\n</html>\n";

}  // namespace

std::string_view PaletteHex(int color) {
  // The mask keeps the index within the table, so 17 gives colour 1. The seven characters have no
  // terminating zero, hence the view's explicit length.
  const std::array<char, 7>& hex = kPaletteHex[static_cast<size_t>(color & 0x0F)];
  return {hex.data(), hex.size()};
}

uint8_t AnsiByteFor(uint8_t code) {
  switch (code) {
    case 0x00:
      return ' ';
    case 0x07:  // BEL
    case 0x08:  // BS
    case 0x09:  // HT
    case 0x0A:  // LF
    case 0x0B:  // VT
    case 0x0C:  // FF
    case 0x0D:  // CR
    case 0x0E:  // SO
    case 0x0F:  // SI
    case 0x1A:  // SUB, the end of a DOS text file
    case 0x1B:  // ESC
      return kAnsiControlStandIn;
    default:
      return code;
  }
}

std::string PageToAnsi(const Page& page) {
  std::string out;
  out.reserve(size_t{textwin::pc::kPageCells} * 2);
  for (int row = 0; row < textwin::pc::kRows; ++row) {
    int pen = -1;  // the attribute last sent on this row; -1: none yet
    for (int col = 0; col < textwin::pc::kColumns; ++col) {
      const uint16_t cell = CellAt(page, row, col);
      // No attribute byte equals -1, so column 0 always sends its colours, which the reset ending
      // the row before makes necessary.
      if (AttrOf(cell) != pen) {
        pen = AttrOf(cell);
        AppendSgr(AttrOf(cell), out);
      }
      out += static_cast<char>(AnsiByteFor(CodeOf(cell)));
    }
    out += "\x1b[0m\r\n";
  }
  return out;
}

std::string PageToHtml(const Page& page, std::string_view title,
                       const textwin::host::PagePlane& plane) {
  auto entry = plane.begin();  // the next cell with an entry, in page order
  std::string out;
  out.reserve(size_t{64} * 1024);
  out += kHtmlHead;
  AppendEscaped(title, out);
  out += kHtmlStyle;
  for (int row = 0; row < textwin::pc::kRows; ++row) {
    int open = -1;  // the attribute of the open span; -1: none
    for (int col = 0; col < textwin::pc::kColumns; ++col) {
      const uint16_t cell = CellAt(page, row, col);
      if (AttrOf(cell) != open) {
        if (open >= 0) {
          out += "</span>";
        }
        open = AttrOf(cell);
        OpenSpan(AttrOf(cell), out);
      }
      const int index = row * textwin::pc::kColumns + col;
      // Passes entries behind this cell, such as a second one for the same index: the first is the
      // one used.
      while (entry != plane.end() && entry->index < index) {
        ++entry;
      }
      if (entry != plane.end() && entry->index == index) {
        if (entry->cell.kind != textwin::pc::PlaneKind::kWideTail) {
          AppendEscaped(textwin::pc::PlaneText(entry->cell), out);
        }
        // Leaves out the cell's code page byte, which would otherwise add a second glyph.
        continue;
      }
      AppendEscaped(textwin::pc::Cp437ToUtf8(CodeOf(cell)), out);
    }
    // Needs no test, as column 0 has always opened a span.
    out += "</span>\n";
  }
  out += kHtmlTail;
  return out;
}

}  // namespace pictures
