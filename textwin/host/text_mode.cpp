/*
 * Renders pages as text and decides which of them get written. PageText and PageAttributeText are
 * pure conversions; TextMode compares each page with a baseline that follows the console's output
 * until the program draws a screen of its own. From then on own_screen_ stays true, the baseline
 * no longer matters, and a key wait holds back only a repeat of the page and plane written last.
 */
#include "textwin/host/text_mode.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "textwin/host/output.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/text_cells.h"
#include "textwin/pc/utf8.h"

namespace textwin::host {
namespace {

// All three codes show as an empty cell, so a row ending in any of them can be cut short.
bool IsBlankGlyph(uint8_t code) {
  return code == 0x20 || code == 0x00 || code == 0xFF;
}

}  // namespace

std::string PageText(const Page& page, const PagePlane& plane) {
  std::string text;
  auto entry = plane.begin();  // the next cell with an entry, in page order
  for (int row = 0; row < pc::kRows; ++row) {
    const int row_start = row * pc::kColumns;
    int end = pc::kColumns;
    // The last cell with an entry on the row is never a trimmed blank.
    int last_entry = -1;
    // Looks ahead with a copy, since entry itself must stay at the row's first cell for the output
    // loop below. Both loops rely on the plane being sorted by index.
    for (auto e = entry; e != plane.end() && e->index < row_start + pc::kColumns; ++e) {
      last_entry = e->index - row_start;
    }
    // With the last entry in column 10, end never drops below 11, whatever the page holds under
    // that entry.
    while (end > last_entry + 1 && IsBlankGlyph(static_cast<uint8_t>(page[row_start + end - 1]))) {
      --end;
    }
    for (int col = 0; col < end; ++col) {
      // Passes the entries of earlier cells; the one used for the previous column is still current
      // here.
      while (entry != plane.end() && entry->index < row_start + col) {
        ++entry;
      }
      if (entry != plane.end() && entry->index == row_start + col) {
        // The head of a wide character has already written it for both cells, so the tail adds
        // nothing.
        if (entry->cell.kind != pc::PlaneKind::kWideTail) {
          text += pc::PlaneText(entry->cell);
        }
        continue;
      }
      text += pc::Cp437ToUtf8(static_cast<uint8_t>(page[row_start + col]));
    }
    text += '\n';
  }
  return text;
}

namespace {

// The symbol of the attribute that is the index-th other than 0x07 to appear: A-Z, a-z, 0-9,
// then letters from U+0100 (a page holds at most 256 attributes).
std::string AttributeSymbol(int index) {
  constexpr std::string_view kAscii =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  if (index < static_cast<int>(kAscii.size())) {
    return std::string(1, kAscii[static_cast<size_t>(index)]);
  }
  // The 62 ASCII symbols cover indexes 0 to 61, so index 62 gives U+0100 and 63 gives U+0101.
  return pc::Utf8(static_cast<char32_t>(0x100 + index - static_cast<int>(kAscii.size())));
}

}  // namespace

std::string PageAttributeText(const Page& page) {
  std::array<std::string, 256> symbols{};
  std::string legend = "attributes";
  int others = 0;
  for (const uint16_t cell : page) {
    const auto attr = static_cast<uint8_t>(cell >> 8);
    // An attribute that has its symbol is already in the legend.
    if (!symbols[attr].empty()) {
      continue;
    }
    // The blank attribute does not advance others, so the letters run on without a gap wherever it
    // first appears.
    symbols[attr] = attr == pc::kBlankAttr ? "." : AttributeSymbol(others++);
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "=%02X", attr);
    legend += ' ' + symbols[attr] + hex.data();
  }
  std::string text = legend + '\n';
  for (int row = 0; row < pc::kRows; ++row) {
    text += '|';
    for (int col = 0; col < pc::kColumns; ++col) {
      text += symbols[static_cast<uint8_t>(page[row * pc::kColumns + col] >> 8)];
    }
    text += "|\n";
  }
  return text;
}

bool TextAttributesFromEnvironment() {
  const char* value = std::getenv("TEXTWIN_TEXT_ATTRIBUTES");
  return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

TextMode::TextMode(int text_fd, int message_fd, bool attributes)
    : text_fd_(text_fd),
      message_fd_(message_fd),
      attributes_(attributes),
      baseline_(PowerOnPage()) {}

void TextMode::Show(const Page& page) {
  // Once true it stays true, even if the program later returns to a page equal to the baseline.
  own_screen_ = own_screen_ || page != baseline_;
}

void TextMode::BeforeKeyWait(const Page& page, const PagePlane& plane) {
  Show(page);
  // The plane is compared too, because a character can change there while the page's cells stay
  // equal.
  if (!own_screen_ || (written_ && page == last_written_ && plane == last_plane_)) {
    return;
  }
  last_written_ = page;
  last_plane_ = plane;
  written_ = true;
  const std::string text = PageText(page, plane);
  WriteAll(text_fd_, attributes_ ? text + PageAttributeText(page) : text);
}

void TextMode::ConsoleOutput(std::string_view bytes, const Page& page) {
  // Judged against the old baseline before that moves; otherwise a screen drawn since the last
  // call would be absorbed as console output.
  own_screen_ = own_screen_ || !OnlyCharactersChanged(page, baseline_);
  WriteAll(message_fd_, pc::PlainConsoleText(bytes));
  // What the console put on the modelled screen meanwhile is not a screen of the program's.
  if (!own_screen_) {
    baseline_ = page;
  }
}

}  // namespace textwin::host
