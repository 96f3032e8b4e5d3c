#include "support/look_differences.h"

#include <algorithm>
#include <sstream>

#include "pc/cp437.h"
#include "pc/utf8.h"
#include "support/expected_look.h"
#include "support/pc_colours.h"

namespace e2e {

std::string LookDifferences(const vterm_emulator::Emulator& seen,
                            const screen_fixture::Screen& want, host::ColorMode mode, int limit) {
  std::ostringstream out;
  int count = 0;
  const int rows = std::min(seen.rows(), pc::kRows);
  const int cols = std::min(seen.cols(), pc::kColumns);
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const uint8_t code = pc::UnicodeToCp437(want.glyph(row, col)).value_or('?');
      const auto cell = static_cast<uint16_t>(code | want.attr(row, col) << 8);
      const expected_look::Expected look = expected_look::ExpectedLook(cell, mode, false);
      const vterm_emulator::TermCell got = seen.Cell(row, col);
      std::string difference;
      if (got.glyph != look.ch) {
        difference += "glyph '" + pc::Utf8(got.glyph) + "' want '" + pc::Utf8(look.ch) + "'; ";
      }
      if (!expected_look::ColorMatches(got.fg, look.fg, mode, true)) {
        difference += "fg " + DescribeColour(got.fg) + " want " + std::to_string(look.fg) + "; ";
      }
      if (!expected_look::ColorMatches(got.bg, look.bg, mode, false)) {
        difference += "bg " + DescribeColour(got.bg) + " want " + std::to_string(look.bg) + "; ";
      }
      if (got.bold != look.bold || (got.underline != 0) != look.underline ||
          got.blink != look.blink || got.reverse != look.reverse) {
        difference += "bold/underline/blink/reverse " + std::to_string(got.bold) +
                      std::to_string(got.underline) + std::to_string(got.blink) +
                      std::to_string(got.reverse) + " want " + std::to_string(look.bold) +
                      std::to_string(look.underline) + std::to_string(look.blink) +
                      std::to_string(look.reverse) + "; ";
      }
      if (!difference.empty() && count++ < limit) {
        out << "row " << row << " col " << col << ": " << difference << "\n";
      }
    }
  }
  if (count > limit) {
    out << "... and " << count - limit << " more cells\n";
  }
  return out.str();
}

}  // namespace e2e
