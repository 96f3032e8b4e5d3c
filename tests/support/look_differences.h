// What differs between a terminal cell and the look of a PC cell (glyph and attribute) in a
// colour mode, by the rules of support/expected_look.h, in words for a failure message.
#pragma once

#include <vterm.h>

#include <cstdint>
#include <string>

#include "support/vterm_emulator.h"
#include "textwin/host/vt/attribute_look.h"

namespace e2e {

// Empty when the terminal cell shows glyph in attr as the mode does (the glyph, the colours,
// bold, underline, blink and reverse); otherwise what differs.
std::string LookDifference(const vterm_emulator::TermCell& seen, char32_t glyph, uint8_t attr,
                           textwin::host::ColorMode mode);

// A colour as a failure message shows it: "idx 9", "rgb ff5555", "default".
std::string DescribeColour(const VTermColor& colour);

}  // namespace e2e
