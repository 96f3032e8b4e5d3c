#include "textwin/host/console/mouse_mapping.h"

#include <array>

#include "textwin/host/console/key_mapping.h"
#include "textwin/pc/rect.h"

namespace textwin::host {
namespace {

using Action = pc::MouseReport::Action;
using Button = pc::MouseReport::Button;

// The console's button bits are the driver's: left, right, middle in bits 0, 1 and 2.
constexpr uint8_t kButtonBits =
    console_mouse::kLeftButton | console_mouse::kRightButton | console_mouse::kMiddleButton;
static_assert(console_mouse::kLeftButton == 1U << pc::MouseReport::kLeft);
static_assert(console_mouse::kRightButton == 1U << pc::MouseReport::kRight);
static_assert(console_mouse::kMiddleButton == 1U << pc::MouseReport::kMiddle);

constexpr std::array<Button, 3> kButtons = {pc::MouseReport::kLeft, pc::MouseReport::kRight,
                                            pc::MouseReport::kMiddle};

constexpr uint8_t Bit(Button button) {
  return static_cast<uint8_t>(1U << button);
}

// The turn of the wheel: the signed high word of the button state.
int WheelTurn(uint32_t button_state) {
  return static_cast<int16_t>(static_cast<uint16_t>(button_state >> 16));
}

}  // namespace

void ConsoleMouseMapper::Map(const ConsoleMouseEvent& event, PageCorner corner,
                             std::vector<pc::Event>& out) {
  const auto held = static_cast<uint8_t>(event.button_state & kButtonBits);
  const uint8_t before = buttons_down_;
  buttons_down_ = held;
  const pc::Position cell{event.row0 - corner.row0 + 1, event.col0 - corner.col0 + 1};
  if (!pc::kPage.contains(cell.row, cell.col)) {
    return;  // the buttons are followed all the same
  }
  pc::MouseReport report;
  report.cell = cell;
  report.modifiers = ModifiersOf(event.control_state);
  const auto emit = [&](Action action, Button button, uint8_t buttons_down) {
    report.action = action;
    report.button = button;
    report.buttons_down = buttons_down;
    out.push_back(pc::MouseEvent(report));
  };
  if ((event.event_flags & console_mouse::kHorizontallyWheeled) != 0) {
    return;  // the driver has no sideways wheel
  }
  if ((event.event_flags & console_mouse::kWheeled) != 0) {
    const int turn = WheelTurn(event.button_state);
    if (turn != 0) {
      emit(turn > 0 ? Action::kWheelUp : Action::kWheelDown, pc::MouseReport::kLeft, held);
    }
    return;
  }
  if ((event.event_flags & console_mouse::kMoved) != 0 && held == before) {
    for (const Button button : kButtons) {
      if ((held & Bit(button)) != 0) {
        emit(Action::kMove, button, held);  // a drag, by the first button held
        return;
      }
    }
    return;
  }
  // A press, a release (or a move that says a button changed): one report a button, in the
  // driver's order, each with the buttons held after it.
  uint8_t down = before;
  for (const Button button : kButtons) {
    const uint8_t bit = Bit(button);
    if ((before & bit) == (held & bit)) {
      continue;
    }
    down = static_cast<uint8_t>((down & ~bit) | (held & bit));
    emit((held & bit) != 0 ? Action::kPress : Action::kRelease, button, down);
  }
}

}  // namespace textwin::host
