// The end-to-end tests' terminal: the tests' emulator (support/vterm_emulator.h), its screen
// also read as text.
#pragma once

#include <string>
#include <string_view>

#include "support/vterm_emulator.h"

namespace e2e {

using vterm_emulator::SameLook;
using vterm_emulator::TermCell;

class Emulator : public vterm_emulator::Emulator {
 public:
  using vterm_emulator::Emulator::Emulator;

  // A row (1-based) as UTF-8, trailing blanks dropped.
  std::string RowText(int row) const;
  // Every row, each ended by '\n'.
  std::string ScreenText() const;
  bool ShowsText(std::string_view text) const;
};

// UTF-8 of one character.
std::string Utf8(char32_t ch);

}  // namespace e2e
