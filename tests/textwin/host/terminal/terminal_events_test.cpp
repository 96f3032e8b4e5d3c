// The events a program gets through the terminal device, bytes in through a pseudo-terminal:
// keys with their modifiers, mouse reports at page cells (the page at the corner or centred),
// pastes (one that never ends too), resizes; and the modes a program turns on, given back on
// every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/forked_child.h"
#include "support/pty_pair.h"
#include "support/terminal_mirror.h"
#include "support/vterm_emulator.h"
#include "textwin/host/mirror.h"
#include "textwin/host/terminal/terminal_device.h"
#include "textwin/pc/keys.h"
#include "textwin/pc/machine.h"

namespace textwin::host {
namespace {

using host_test::MirrorWith;
using host_test::TerminalOn;

TerminalOptions WithModes(int fd, bool mouse, bool paste, Placement placement) {
  TerminalOptions options = TerminalOn(fd, false);
  options.modes.mouse = mouse;
  options.modes.paste = paste;
  options.placement = placement;
  return options;
}

// The next event of a wait that may take up to two seconds.
textwin::pc::Event Next() {
  return textwin::pc::TheMachine().ReadEvent(2000);
}

textwin::pc::MouseReport Report(textwin::pc::MouseReport::Action action,
                                textwin::pc::MouseReport::Button button, int row, int col,
                                uint8_t down) {
  textwin::pc::MouseReport report;
  report.action = action;
  report.button = button;
  report.cell = textwin::pc::Position{row, col};
  report.buttons_down = down;
  return report;
}

class TerminalEventsTest : public ::testing::Test {
 protected:
  void SetUp() override { textwin::pc::TheMachine().PowerOn(3); }
};

// Keys come with the modifiers the terminal reports, and a key wait sets the keyboard flags.
TEST_F(TerminalEventsTest, ShiftedArrowsCarryShift) {
  pty::Pair pty;
  Mirror host = MirrorWith(TerminalOn(pty.slave(), false));
  pty.Type("\x1b[1;2A\x1b[1;6D\x1b[A");
  EXPECT_EQ(Next(), textwin::pc::KeyEvent(textwin::pc::key::kUp, textwin::pc::key::kShift));
  EXPECT_EQ(textwin::pc::TheMachine().KeyboardFlags(), 0x03);
  const textwin::pc::KeyWait ctrl_shift_left = textwin::pc::TheMachine().ReadKey(2000);
  EXPECT_EQ(ctrl_shift_left.key, textwin::pc::key::kCtrlLeft);
  EXPECT_EQ(ctrl_shift_left.modifiers, textwin::pc::key::kCtrl | textwin::pc::key::kShift);
  EXPECT_EQ(textwin::pc::TheMachine().KeyboardFlags(), 0x07);
  EXPECT_EQ(Next(), textwin::pc::KeyEvent(textwin::pc::key::kUp));
  EXPECT_EQ(textwin::pc::TheMachine().KeyboardFlags(), 0x00);
}

// With the mouse on, the take turns the reports on (SGR form), the reports come as events at
// page cells in both forms, a key wait passes over them (the driver notes them), and the
// terminal is given back with the reports off.
TEST_F(TerminalEventsTest, MouseReportsAtPageCellsAndTheModesOffAtTheEnd) {
  pty::Pair pty;
  {
    Mirror host = MirrorWith(WithModes(pty.slave(), true, false, Placement::kTopLeft));
    EXPECT_TRUE(host.MousePresent());
    EXPECT_TRUE(textwin::pc::TheMachine().ResetMouse().present);
    textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
    host.Show();
    const std::string taken = pty.Read();
    EXPECT_NE(taken.find("\x1b[?1000h\x1b[?1002h\x1b[?1006h"), std::string::npos);
    pty.Type("\x1b[<0;10;5M\x1b[<0;12;6m\x1b[M!%&");
    using Action = textwin::pc::MouseReport::Action;
    EXPECT_EQ(Next(), textwin::pc::MouseEvent(
                          Report(Action::kPress, textwin::pc::MouseReport::kLeft, 5, 10, 1)));
    EXPECT_EQ(Next(), textwin::pc::MouseEvent(
                          Report(Action::kRelease, textwin::pc::MouseReport::kLeft, 6, 12, 0)));
    EXPECT_EQ(Next(), textwin::pc::MouseEvent(
                          Report(Action::kPress, textwin::pc::MouseReport::kMiddle, 6, 5, 4)));
    // A report beyond the page is dropped; a key wait passes over the others.
    pty.Type("\x1b[<0;81;5M\x1b[<0;3;4Mk");
    EXPECT_EQ(textwin::pc::TheMachine().ReadKey(2000),
              textwin::pc::KeyTyped(textwin::pc::CharKey('k')));
    EXPECT_EQ(textwin::pc::TheMachine().mouse().Position(),
              (textwin::pc::MouseDriver::State{textwin::pc::MouseX(3), textwin::pc::MouseY(4), 5}));
  }
  const std::string given_back = pty.Read();
  EXPECT_NE(given_back.find("\x1b[?1006l\x1b[?1002l\x1b[?1000l"), std::string::npos)
      << testing::PrintToString(given_back);
}

// Centred in a larger terminal, the page's cells are drawn from the corner that centres it and
// a click is a page cell; one outside the page is dropped. The terminal's own colours around it.
TEST_F(TerminalEventsTest, ACentredPageAndItsClicks) {
  pty::Pair pty(40, 120);
  Mirror host = MirrorWith(WithModes(pty.slave(), true, false, Placement::kCentered));
  textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 0,
                                      0x1F41);  // 'A' at page cell 1,1
  textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 2 * textwin::pc::kPageCells - 2,
                                      0x1F5A);  // 'Z' at 25,80
  host.Show();
  vterm_emulator::Emulator terminal(40, 120);
  terminal.Feed(pty.Read());
  // (40 - 25) / 2 = 7 rows and (120 - 80) / 2 = 20 columns before the page.
  EXPECT_EQ(terminal.RowText(8), std::string(20, ' ') + "A");
  EXPECT_EQ(terminal.RowText(32), std::string(99, ' ') + "Z");
  EXPECT_EQ(terminal.RowText(7), "");
  EXPECT_EQ(terminal.RowText(33), "");
  pty.Type("\x1b[<0;21;8M\x1b[<0;5;5M\x1b[<0;100;32m");
  using Action = textwin::pc::MouseReport::Action;
  EXPECT_EQ(Next(), textwin::pc::MouseEvent(
                        Report(Action::kPress, textwin::pc::MouseReport::kLeft, 1, 1, 1)));
  EXPECT_EQ(Next(), textwin::pc::MouseEvent(
                        Report(Action::kRelease, textwin::pc::MouseReport::kLeft, 25, 80, 0)))
      << "the click at 5,5 lies outside the page";
}

// With bracketed paste on, a paste is one event; the mode is on while the screen is taken.
TEST_F(TerminalEventsTest, APasteIsOneEvent) {
  pty::Pair pty;
  {
    Mirror host = MirrorWith(WithModes(pty.slave(), false, true, Placement::kTopLeft));
    textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
    host.Show();
    EXPECT_NE(pty.Read().find("\x1b[?2004h"), std::string::npos);
    pty.Type("\x1b[200~Open file\xe2\x80\xa6\x1b[201~q");
    EXPECT_EQ(Next(), textwin::pc::PasteEvent("Open file\xe2\x80\xa6"));
    EXPECT_EQ(Next(), textwin::pc::KeyEvent(textwin::pc::CharKey('q')));
  }
  EXPECT_NE(pty.Read().find("\x1b[?2004l"), std::string::npos);
}

// A paste whose end mark never comes ends after a second without a byte, its text so far a
// paste event; the keys typed after it are keys, Escape and Enter among them.
TEST_F(TerminalEventsTest, APasteWithoutItsEndEndsAfterASecondsSilence) {
  pty::Pair pty;
  Mirror host = MirrorWith(WithModes(pty.slave(), false, true, Placement::kTopLeft));
  textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
  host.Show();
  pty.Read();
  pty.Type("\x1b[200~Open fi");
  EXPECT_EQ(Next(), textwin::pc::PasteEvent("Open fi"));
  pty.Type("\x1b");
  EXPECT_EQ(Next(), textwin::pc::KeyEvent(textwin::pc::key::kEscape));
  pty.Type("\r");
  EXPECT_EQ(Next(), textwin::pc::KeyEvent(textwin::pc::key::kEnter));
}

// A resize during an event wait repaints at once and comes as an event with the new size,
// which says whether the page fits.
TEST_F(TerminalEventsTest, AResizeIsAnEvent) {
  pty::Pair pty;
  const pid_t pid = forked_child::Start([&] {
    pty.BecomeControllingTerminal();
    textwin::pc::TheMachine().PowerOn(3);
    Mirror host = host_test::MirrorOn(pty.slave(), true);
    textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
    const textwin::pc::Event event = textwin::pc::TheMachine().ReadEvent(5000);
    const bool ok = event.kind == textwin::pc::Event::Kind::kResize && event.size.rows == 24 &&
                    event.size.cols == 100 && !event.size.page_fits();
    host.Exit(ok ? 0 : 1);
  });
  const std::string first = pty.Read(200);
  EXPECT_NE(first.find('A'), std::string::npos);
  pty.Resize(24, 100);
  const std::string repaint = pty.Read(200);
  EXPECT_NE(repaint.find('A'), std::string::npos) << "repainted at once";
  const int status = forked_child::Wait(pid);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the event: a resize to 24 x 100";
}

}  // namespace
}  // namespace textwin::host
