// A terminal of given capabilities for the renderer's tests, read through libvterm.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/csi_parse.h"
#include "support/erase_in_own_colours.h"
#include "support/vterm_emulator.h"
#include "textwin/host/vt/terminal_capabilities.h"

namespace capability_terminal {

using textwin::host::TerminalCapabilities;

// A terminal with the capabilities given: the emulator, whose erases take the background colour;
// without bce they are made to take the terminal's own colours. Without ech the renderer must
// send no CSI n X at all.
class Terminal {
 public:
  Terminal(int rows, int cols, const TerminalCapabilities& caps)
      : emulator_(rows, cols), caps_(caps) {}
  void Feed(std::string_view bytes) {
    if (!caps_.ech) {
      EXPECT_EQ(csi_parse::Parse(bytes).character_erases, 0) << "CSI n X to a terminal without ech";
    }
    emulator_.Feed(caps_.bce ? std::string(bytes) : own_colours_(bytes));
  }
  const vterm_emulator::Emulator& emulator() const { return emulator_; }

 private:
  vterm_emulator::Emulator emulator_;
  TerminalCapabilities caps_;
  erase_in_own_colours::Filter own_colours_;
};

}  // namespace capability_terminal
