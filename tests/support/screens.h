// What the end-to-end tests compare: the terminal's cells against golden screens (in a colour
// mode's look, or by a judge of their own), and the control sequences in the program's output.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/screen_fixture.h"
#include "support/vterm_emulator.h"
#include "textwin/host/vt/attribute_look.h"

namespace e2e {

// The power-on screen: blanks in light grey on black.
screen_fixture::Screen BlankScreen();

// The cells in rows first_row..last_row that the terminal shows differently from the golden
// screen in the colour mode's look (support/look_differences.h; only cells inside both), one
// line each, at most `limit` and then a count of the rest; empty when they agree.
std::string ScreenDifferences(const vterm_emulator::Emulator& seen,
                              const screen_fixture::Screen& want,
                              textwin::host::ColorMode mode = textwin::host::ColorMode::kAnsi16,
                              int first_row = 1, int last_row = 25, int limit = 12);

// What differs between the cell seen and glyph in attr, as a display shows it by rules of its
// own (the Windows console under wine); empty when nothing does.
using CellJudge =
    std::function<std::string(const vterm_emulator::TermCell& seen, char32_t glyph, uint8_t attr)>;

// ScreenDifferences with each cell judged by differs.
std::string ScreenDifferences(const vterm_emulator::Emulator& seen,
                              const screen_fixture::Screen& want, const CellJudge& differs,
                              int first_row = 1, int last_row = 25, int limit = 12);

// The screen's glyph rows as the plain-text dump shows them: UTF-8, trailing blanks dropped.
std::vector<std::string> GlyphRows(const screen_fixture::Screen& screen);

// Offsets of every occurrence of `needle` in `log`.
std::vector<size_t> Occurrences(std::string_view log, std::string_view needle);

// The parameter lists of every SGR (CSI ... m) in the log, e.g. "0;91;41".
std::vector<std::string> SgrParameters(std::string_view log);

// SGR parameters in the log that set a colour (30-49, 90-107, including 38 and 48).
std::vector<std::string> ColourParameters(std::string_view log);

// The last of `on` and `off` in the log is `on` (a mode was set back at the end).
bool EndsWith(std::string_view log, std::string_view on, std::string_view off);

}  // namespace e2e
