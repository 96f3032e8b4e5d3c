// Text as the cells it takes on the page: each character its code page byte (the code page's
// own code, else '?') and, where that byte does not say it, its plane entry (PlaneCell):
// characters of East Asian Width W or F over two cells, combining marks joined to the character
// before them. The widths and the marks come from textwin/pc/unicode_tables.h (generated from the
// Unicode character database by scripts/unicode-tables.py), not from the C library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "textwin/pc/machine.h"

namespace textwin::pc {

// Whether ch takes two cells (East Asian Width W or F).
bool IsWide(char32_t ch);
// Whether ch is a combining mark (general category Mn or Me).
bool IsCombining(char32_t ch);

// The cells of a text: codes[i] is cell i's byte, plane[i] its entry (kNone where the byte
// says it). codes.size() == plane.size(): one a cell, two for a wide character.
struct TextCells {
  std::string codes;
  std::vector<PlaneCell> plane;
  std::size_t size() const { return codes.size(); }
  // Whether any cell has an entry (the text is all code page characters otherwise).
  bool HasPlane() const;
  // The wide character with a half at cell i becomes two blanks (where it would be cut).
  void BlankWide(std::size_t i);
};

// UTF-8 text as its cells. A malformed piece is one '?', as pc::Utf8ToCp437 makes it; a mark
// with no character before it joins a blank. For text of code page characters only, codes is
// pc::Utf8ToCp437(utf8).
TextCells LayOutText(std::string_view utf8);

// The character a plane entry stands for, as UTF-8: the character and its marks.
std::string PlaneText(const PlaneCell& cell);

}  // namespace textwin::pc
