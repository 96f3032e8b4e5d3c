/*
 * Turns UTF-8 text into parallel arrays of code page bytes and plane entries, one element of each
 * per cell. LayOutText takes a piece at a time, and each branch that adds cells grows both arrays
 * equally. A combining mark goes into an earlier cell instead, found through the remembered index
 * last.
 */
#include "textwin/pc/text_cells.h"

#include <algorithm>
#include <optional>
#include <span>

#include "textwin/pc/cp437.h"
#include "textwin/pc/unicode_tables.h"
#include "textwin/pc/utf8.h"

namespace textwin::pc {
namespace {

bool InRanges(std::span<const CodeRange> ranges, char32_t ch) {
  // Finds the first range that starts after ch, so only the range before it can hold ch; this
  // needs the ranges sorted and not overlapping.
  const auto it = std::upper_bound(ranges.begin(), ranges.end(), ch,
                                   [](char32_t c, const CodeRange& r) { return c < r.first; });
  return it != ranges.begin() && ch <= std::prev(it)->last;
}

}  // namespace

bool IsWide(char32_t ch) {
  return ch >= 0x1100 && InRanges(kWideRanges, ch);
}

bool IsCombining(char32_t ch) {
  return ch >= 0x0300 && InRanges(kCombiningRanges, ch);
}

bool TextCells::HasPlane() const {
  return std::any_of(plane.begin(), plane.end(),
                     [](const PlaneCell& c) { return c.kind != PlaneKind::kNone; });
}

void TextCells::BlankWide(std::size_t i) {
  if (i >= size()) {
    return;
  }
  // From a tail, step back to the lead so that both halves go: with the lead at 4, i = 5 clears
  // cells 4 and 5.
  if (plane[i].kind == PlaneKind::kWideTail && i > 0) {
    --i;
  }
  if (plane[i].kind != PlaneKind::kWideLead) {
    return;
  }
  for (std::size_t j = i; j < i + 2 && j < size(); ++j) {
    codes[j] = ' ';
    plane[j] = PlaneCell{};
  }
}

TextCells LayOutText(std::string_view utf8) {
  TextCells cells;
  cells.codes.reserve(utf8.size());
  cells.plane.reserve(utf8.size());
  // The cell the last character went into (the lead of a wide one), for the marks after it.
  std::optional<std::size_t> last;
  while (!utf8.empty()) {
    const Utf8Char piece = FirstUtf8Char(utf8);
    utf8.remove_prefix(piece.length);
    if (!piece.valid) {
      cells.codes += kCp437Replacement;
      cells.plane.emplace_back();
      // A mark after a malformed piece gets a blank of its own instead of joining the '?'.
      last.reset();
      continue;
    }
    const char32_t ch = piece.ch;
    if (IsCombining(ch)) {
      if (!last) {  // nothing to join: a blank carries it
        cells.codes += ' ';
        cells.plane.push_back(PlaneCell{.ch = U' ', .kind = PlaneKind::kNarrow});
        last = cells.size() - 1;
      }
      PlaneCell& base = cells.plane[*last];
      // The entry now speaks for the cell, so it must hold the character too: 'e' then U+0301
      // stays one cell, with ch 'e' and the mark in marks[0].
      if (base.kind == PlaneKind::kNone) {  // a code page character now with a mark
        base.ch = Cp437ToUnicode(static_cast<uint8_t>(cells.codes[*last]));
        base.kind = PlaneKind::kNarrow;
      }
      // Zero means a free slot; once all are taken, further marks are dropped.
      const auto free = std::find(base.marks.begin(), base.marks.end(), char32_t{0});
      if (free != base.marks.end()) {
        *free = ch;
      }
      continue;
    }
    const std::optional<uint8_t> code = UnicodeToCp437(ch);
    // The size before appending is the new cell's index, so marks after a wide character go to its
    // lead.
    last = cells.size();
    if (IsWide(ch)) {
      cells.codes += std::string(2, code ? static_cast<char>(*code) : kCp437Replacement);
      cells.plane.push_back(PlaneCell{.ch = ch, .kind = PlaneKind::kWideLead});
      cells.plane.push_back(PlaneCell{.ch = ch, .kind = PlaneKind::kWideTail});
    } else if (code) {
      cells.codes += static_cast<char>(*code);
      cells.plane.emplace_back();
    } else {
      cells.codes += kCp437Replacement;
      cells.plane.push_back(PlaneCell{.ch = ch, .kind = PlaneKind::kNarrow});
    }
  }
  return cells;
}

std::string PlaneText(const PlaneCell& cell) {
  std::string text;
  AppendUtf8(text, cell.ch);
  for (const char32_t mark : cell.marks) {
    if (mark == 0) {
      break;
    }
    AppendUtf8(text, mark);
  }
  return text;
}

}  // namespace textwin::pc
