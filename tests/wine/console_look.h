// How the Windows console shows a PC cell, read back through a terminal emulator from what
// wine makes of the console: the glyph, the foreground from bits 0-3 and the background from
// bits 4-7 (the console reads the blink bit as the background's intensity), as the sixteen
// ANSI colours. Wine sends the console's default attribute, 0x07, as the terminal's default
// colours, so those count as light grey on black.
#pragma once

#include <string>

#include "support/screen_fixture.h"
#include "support/vterm_emulator.h"

namespace wine {

// Empty when the terminal cell shows glyph and attribute as the console does; otherwise what
// differs.
std::string ConsoleCellDifference(const vterm_emulator::TermCell& seen, char32_t glyph,
                                  uint8_t attr);

// The cells in rows first_row..last_row that differ from the golden screen, one line each, at
// most `limit` and then a count of the rest; empty when they agree.
std::string ConsoleScreenDifferences(const vterm_emulator::Emulator& seen,
                                     const screen_fixture::Screen& want, int first_row = 1,
                                     int last_row = 25, int limit = 12);

}  // namespace wine
