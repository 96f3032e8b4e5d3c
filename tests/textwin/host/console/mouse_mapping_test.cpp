/*
 * Checks how ConsoleMouseMapper turns console mouse events, whose cells count from 0, into mouse
 * reports at page cells that count from 1. At and Report build the two sides of a case, and
 * Describe renders both as text, so a failed comparison reads as a sentence. The events of a case
 * go in order through one mapper, because what an event reports depends on the buttons held after
 * the one before. The last test shows that Reset clears that memory.
 */
#include "textwin/host/console/mouse_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "textwin/host/console/key_mapping.h"
#include "textwin/pc/events.h"

namespace textwin::host {
namespace {

namespace mouse = console_mouse;
using Action = textwin::pc::MouseReport::Action;

// A report as "press left at 5,12 holding 1 with Ctrl", so that every field shows.
std::string Describe(const textwin::pc::Event& event) {
  // Another kind of event becomes text too, so it shows up as a mismatch instead of being read as
  // a mouse report.
  if (event.kind != textwin::pc::Event::Kind::kMouse) {
    return "not a mouse report";
  }
  const textwin::pc::MouseReport& report = event.mouse;
  // Both tables are indexed by enumerator value, so their order must follow Action and Button. A
  // value added to either enum needs an entry here, or the index runs past the end.
  static constexpr const char* kActions[] = {"press", "release", "move", "wheel up", "wheel down"};
  static constexpr const char* kButtons[] = {"left", "right", "middle"};
  std::string text = std::string(kActions[static_cast<int>(report.action)]) + " " +
                     kButtons[report.button] + " at " + std::to_string(report.cell.row) + "," +
                     std::to_string(report.cell.col) + " holding " +
                     std::to_string(report.buttons_down);
  for (const auto& [modifier, name] : {std::pair{textwin::pc::key::kShift, " with Shift"},
                                       std::pair{textwin::pc::key::kCtrl, " with Ctrl"},
                                       std::pair{textwin::pc::key::kAlt, " with Alt"}}) {
    if ((report.modifiers & modifier) != 0) {
      text += name;
    }
  }
  return text;
}

std::string Describe(const std::vector<textwin::pc::Event>& events) {
  std::string text;
  // The reports keep their order and each ends in "; ", so a missing, extra or swapped one changes
  // the text. An empty list gives empty text, which is what the cases expecting nothing compare
  // with.
  for (const textwin::pc::Event& event : events) {
    text += Describe(event) + "; ";
  }
  return text;
}

// A console event at buffer row row0, column col0 (counted from 0).
ConsoleMouseEvent At(int row0, int col0, uint32_t buttons, uint32_t flags = 0,
                     uint32_t control_state = 0) {
  // The button state is the whole set held as of this event, not the change: kL and then 0 is a
  // press and its release.
  return ConsoleMouseEvent{.col0 = col0,
                           .row0 = row0,
                           .button_state = buttons,
                           .control_state = control_state,
                           .event_flags = flags};
}

// Row and column count from 1 here, unlike in At: buffer cell 4,11 on a page at corner 0,0 is
// reported at 5,12. The mask of buttons down is the one after the event, with left 1, right 2 and
// middle 4.
textwin::pc::Event Report(Action action, textwin::pc::MouseReport::Button button, int row, int col,
                          uint8_t buttons_down, unsigned modifiers = 0) {
  return textwin::pc::MouseEvent(textwin::pc::MouseReport{.action = action,
                                                          .button = button,
                                                          .cell = textwin::pc::Position{row, col},
                                                          .buttons_down = buttons_down,
                                                          .modifiers = modifiers});
}

constexpr auto kLeft = textwin::pc::MouseReport::kLeft;
constexpr auto kRight = textwin::pc::MouseReport::kRight;
constexpr auto kMiddle = textwin::pc::MouseReport::kMiddle;
constexpr uint32_t kL = mouse::kLeftButton;
constexpr uint32_t kR = mouse::kRightButton;
constexpr uint32_t kM = mouse::kMiddleButton;
// The wheel's turn in the high word: one notch away from the user, and one towards.
constexpr uint32_t kAway = 120U << 16;
// As unsigned, -120 is 0xFFFFFF88, and the shift leaves 0xFF880000: the high word holds -120 in 16
// bits and the low word stays free for button bits. Casting before the shift keeps the arithmetic
// unsigned.
constexpr uint32_t kTowards = static_cast<uint32_t>(-120) << 16;

TEST(ConsoleMouseMapper, EventsGiveTheDriversReportsAtPageCells) {
  struct Case {
    const char* what;
    // The buffer cell where page cell 1,1 lies. With {2, 10} the page covers buffer rows 2 to 26
    // and columns 10 to 89, so 26,89 is page cell 25,80, while 27,10 and 2,90 fall outside.
    PageCorner corner;
    std::vector<ConsoleMouseEvent> events;
    std::vector<textwin::pc::Event> reports;
  };
  const PageCorner top_left{0, 0};
  // One event that changes several buttons gives a report for each, left before right, with the
  // mask falling step by step: 3, then 2, then 0. Wheel reports name the left button even when
  // none is held, so only the mask tells whether one is. A press outside the page gives no report
  // but is remembered, which makes the later drag to 3,11 a move at 2,2 and not a press.
  const Case cases[] = {
      {"a click of the left button",
       top_left,
       {At(4, 11, kL), At(4, 11, 0)},
       {Report(Action::kPress, kLeft, 5, 12, 1), Report(Action::kRelease, kLeft, 5, 12, 0)}},
      {"the right button with Ctrl",
       top_left,
       {At(0, 0, kR, 0, console_state::kRightCtrl)},
       {Report(Action::kPress, kRight, 1, 1, 2, textwin::pc::key::kCtrl)}},
      {"the middle button with Shift and the left Alt",
       top_left,
       {At(24, 79, kM, 0, console_state::kShift | console_state::kLeftAlt)},
       {Report(Action::kPress, kMiddle, 25, 80, 4,
               textwin::pc::key::kShift | textwin::pc::key::kAlt)}},
      {"a second button while the first is held, then both up in one event",
       top_left,
       {At(2, 2, kL), At(2, 2, kL | kR), At(2, 2, 0)},
       {Report(Action::kPress, kLeft, 3, 3, 1), Report(Action::kPress, kRight, 3, 3, 3),
        Report(Action::kRelease, kLeft, 3, 3, 2), Report(Action::kRelease, kRight, 3, 3, 0)}},
      {"a drag: moves with a button held",
       top_left,
       {At(1, 1, kR), At(1, 2, kR, mouse::kMoved), At(2, 3, kR, mouse::kMoved), At(2, 3, 0)},
       {Report(Action::kPress, kRight, 2, 2, 2), Report(Action::kMove, kRight, 2, 3, 2),
        Report(Action::kMove, kRight, 3, 4, 2), Report(Action::kRelease, kRight, 3, 4, 0)}},
      {"a move with no button held: nothing", top_left, {At(3, 3, 0, mouse::kMoved)}, {}},
      {"a move that says a button went down: the press",
       top_left,
       {At(3, 3, kL, mouse::kMoved)},
       {Report(Action::kPress, kLeft, 4, 4, 1)}},
      {"the wheel both ways, with a button held",
       top_left,
       {At(9, 9, kAway, mouse::kWheeled),
        At(9, 9, kTowards | kL, mouse::kWheeled, console_state::kShift)},
       {Report(Action::kWheelUp, kLeft, 10, 10, 0),
        Report(Action::kWheelDown, kLeft, 10, 10, 1, textwin::pc::key::kShift)}},
      {"the sideways wheel: nothing", top_left, {At(9, 9, kAway, mouse::kHorizontallyWheeled)}, {}},
      {"a double click: its second press flagged so",
       top_left,
       {At(0, 5, kL), At(0, 5, 0), At(0, 5, kL, mouse::kDoubleClick), At(0, 5, 0)},
       {Report(Action::kPress, kLeft, 1, 6, 1), Report(Action::kRelease, kLeft, 1, 6, 0),
        Report(Action::kPress, kLeft, 1, 6, 1), Report(Action::kRelease, kLeft, 1, 6, 0)}},
      {"a centred page: its corners, and the cells just outside it dropped",
       PageCorner{2, 10},
       {At(2, 10, kL), At(2, 10, 0), At(26, 89, kL), At(26, 89, 0), At(1, 10, kL), At(1, 10, 0),
        At(2, 9, kL), At(2, 9, 0), At(27, 10, kL), At(27, 10, 0), At(2, 90, kL), At(2, 90, 0)},
       {Report(Action::kPress, kLeft, 1, 1, 1), Report(Action::kRelease, kLeft, 1, 1, 0),
        Report(Action::kPress, kLeft, 25, 80, 1), Report(Action::kRelease, kLeft, 25, 80, 0)}},
      {"a press outside the page is followed: the drag into it is a move, the release one",
       PageCorner{2, 10},
       {At(0, 0, kL), At(3, 11, kL, mouse::kMoved), At(3, 11, 0)},
       {Report(Action::kMove, kLeft, 2, 2, 1), Report(Action::kRelease, kLeft, 2, 2, 0)}},
  };
  for (const Case& c : cases) {
    // Some cases end with a button still down, so a mapper shared between them would add a release
    // to the next case's reports.
    ConsoleMouseMapper mapper;
    std::vector<textwin::pc::Event> reports;
    for (const ConsoleMouseEvent& event : c.events) {
      mapper.Map(event, c.corner, reports);
    }
    EXPECT_EQ(Describe(reports), Describe(c.reports)) << c.what;
  }
}

// After a reset (the console's input flushed, with the release that was in it) the next press
// is a press again.
TEST(ConsoleMouseMapper, AResetForgetsTheButtonsHeld) {
  // The same button state twice is no change, so without the reset the second event would give no
  // press.
  ConsoleMouseMapper mapper;
  std::vector<textwin::pc::Event> reports;
  mapper.Map(At(0, 0, kL), PageCorner{}, reports);
  mapper.Reset();
  mapper.Map(At(0, 0, kL), PageCorner{}, reports);
  EXPECT_EQ(Describe(reports), Describe({Report(Action::kPress, kLeft, 1, 1, 1),
                                         Report(Action::kPress, kLeft, 1, 1, 1)}));
}

}  // namespace
}  // namespace textwin::host
