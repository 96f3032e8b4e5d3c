/*
 * Tracks a pointer position and per-button press and release tallies. Note feeds them from
 * reports, while Reset and SetPosition change the position directly; it stays on whole cells, in
 * multiples of 8.
 */
#include "textwin/pc/mouse.h"

#include <algorithm>

namespace textwin::pc {

MouseDriver::ResetResult MouseDriver::Reset(bool present) {
  counter_plus_one_ = 0;
  presses_ = {};
  releases_ = {};
  state_ = State{MouseX(kColumns / 2 + 1), MouseY(kRows / 2 + 1), 0};
  return present ? ResetResult{true, 3} : ResetResult{};
}

void MouseDriver::ShowCursor() {
  // Surplus shows are ignored but hides add up, so two hides need two shows.
  if (show_counter() < 0) {
    ++counter_plus_one_;
  }
}

void MouseDriver::HideCursor() {
  --counter_plus_one_;
}

void MouseDriver::SetPosition(int x, int y) {
  // Clamping comes first; the division then drops the remainder, so 13 becomes 8.
  state_.x = std::clamp(x, 0, MouseX(kColumns)) / 8 * 8;
  state_.y = std::clamp(y, 0, MouseY(kRows)) / 8 * 8;
}

MouseDriver::Count MouseDriver::Presses(MouseReport::Button button) {
  const Count count = presses_[button];
  // Only the count restarts; the last place stays readable.
  presses_[button].count = 0;
  return count;
}

MouseDriver::Count MouseDriver::Releases(MouseReport::Button button) {
  const Count count = releases_[button];
  releases_[button].count = 0;
  return count;
}

void MouseDriver::Note(const MouseReport& report) {
  state_.x = MouseX(std::clamp(report.cell.col, 1, kColumns));
  state_.y = MouseY(std::clamp(report.cell.row, 1, kRows));
  state_.buttons = report.buttons_down;
  if (report.action == MouseReport::Action::kPress ||
      report.action == MouseReport::Action::kRelease) {
    Count& count =
        (report.action == MouseReport::Action::kPress ? presses_ : releases_)[report.button];
    ++count.count;
    count.x = state_.x;
    count.y = state_.y;
  }
}

}  // namespace textwin::pc
