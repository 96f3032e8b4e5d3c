// What the dialog tests share: a fresh machine and library with a recording host whose script
// of keys and events a dialog's one-call form reads, the events the tests send, and a look at
// the page's cells.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "textwin/dialogs/dialogs.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/events.h"
#include "textwin/pc/keys.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/pc/utf8.h"
#include "textwin/window/window.h"

namespace dialog_test {

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }

  // The events of host_'s script, one a call, as session.WaitEvent() gives them.
  static textwin::dialogs::NextEvent Events() {
    return [] { return pc::TheMachine().ReadEvent(pc::kWaitForever); };
  }

  pc::RecordingHost host_;
};

inline pc::Event Key(pc::Key key, unsigned modifiers = 0) {
  return pc::KeyEvent(key, modifiers);
}
inline pc::Event Char(char ch) {
  return pc::KeyEvent(pc::CharKey(static_cast<uint8_t>(ch)));
}

// The left button pressed, released; the wheel; at a page cell.
inline pc::Event Mouse(pc::MouseReport::Action action, int row, int col) {
  pc::MouseReport report;
  report.action = action;
  report.button = pc::MouseReport::kLeft;
  report.cell = pc::Position{row, col};
  return pc::MouseEvent(report);
}
inline pc::Event Press(int row, int col) {
  return Mouse(pc::MouseReport::Action::kPress, row, col);
}
inline pc::Event Release(int row, int col) {
  return Mouse(pc::MouseReport::Action::kRelease, row, col);
}

// A run of cells of a page row as UTF-8 text, and one cell's attribute.
inline std::string RowText(int row, int col, int cols) {
  std::string out;
  for (int c = col; c < col + cols; ++c) {
    const uint16_t cell = pc::TheMachine().PageCell((row - 1) * pc::kColumns + (c - 1));
    out += pc::Cp437ToUtf8(static_cast<uint8_t>(cell & 0xFF));
  }
  return out;
}
inline int AttrAt(int row, int col) {
  return pc::TheMachine().PageCell((row - 1) * pc::kColumns + (col - 1)) >> 8;
}

}  // namespace dialog_test
