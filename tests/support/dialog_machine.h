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
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }

  // The events of host_'s script, one a call, as session.WaitEvent() gives them.
  static textwin::dialogs::NextEvent Events() {
    return [] { return textwin::pc::TheMachine().ReadEvent(textwin::pc::kWaitForever); };
  }

  textwin::pc::RecordingHost host_;
};

inline textwin::pc::Event Key(textwin::pc::Key key, unsigned modifiers = 0) {
  return textwin::pc::KeyEvent(key, modifiers);
}
inline textwin::pc::Event Char(char ch) {
  return textwin::pc::KeyEvent(textwin::pc::CharKey(static_cast<uint8_t>(ch)));
}

// The left button pressed, released; the wheel; at a page cell.
inline textwin::pc::Event Mouse(textwin::pc::MouseReport::Action action, int row, int col) {
  textwin::pc::MouseReport report;
  report.action = action;
  report.button = textwin::pc::MouseReport::kLeft;
  report.cell = textwin::pc::Position{row, col};
  return textwin::pc::MouseEvent(report);
}
inline textwin::pc::Event Press(int row, int col) {
  return Mouse(textwin::pc::MouseReport::Action::kPress, row, col);
}
inline textwin::pc::Event Release(int row, int col) {
  return Mouse(textwin::pc::MouseReport::Action::kRelease, row, col);
}

// A run of cells of a page row as UTF-8 text, and one cell's attribute.
inline std::string RowText(int row, int col, int cols) {
  std::string out;
  for (int c = col; c < col + cols; ++c) {
    const uint16_t cell =
        textwin::pc::TheMachine().PageCell((row - 1) * textwin::pc::kColumns + (c - 1));
    out += textwin::pc::Cp437ToUtf8(static_cast<uint8_t>(cell & 0xFF));
  }
  return out;
}
inline int AttrAt(int row, int col) {
  return textwin::pc::TheMachine().PageCell((row - 1) * textwin::pc::kColumns + (col - 1)) >> 8;
}

}  // namespace dialog_test
