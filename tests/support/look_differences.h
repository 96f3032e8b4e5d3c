// The cells a terminal shows differently from a golden screen in any colour mode (16 and 8
// colours, 24-bit, none), by the colour rules of support/expected_look.h: glyph, colours,
// bold, underline, blink and reverse.
#pragma once

#include <string>

#include "host/attribute_look.h"
#include "support/screen_fixture.h"
#include "support/vterm_emulator.h"

namespace e2e {

// One line per differing cell inside both the terminal and the page, at most `limit` and then
// a count of the rest; empty when they agree.
std::string LookDifferences(const vterm_emulator::Emulator& seen,
                            const screen_fixture::Screen& want, host::ColorMode mode,
                            int limit = 12);

}  // namespace e2e
