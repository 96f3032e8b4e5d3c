// The modelled mouse driver: the services a PC program finds (reset, show and hide, position
// and buttons, set position, press and release counts with the last place of each), in the
// driver's text-mode units: column x 8 and row x 8 (0-632 by 0-192). The machine feeds it the
// mouse reports the host delivers. Showing draws nothing into video memory: the terminal's
// own pointer is the cursor, so show and hide only count.
#pragma once

#include <array>
#include <cstdint>

#include "textwin/pc/events.h"

namespace textwin::pc {

class MouseDriver {
 public:
  struct ResetResult {
    bool present = false;
    int buttons = 0;
  };
  struct State {
    int x = 0;            // column x 8 (0-632)
    int y = 0;            // row x 8 (0-192)
    uint8_t buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
    friend bool operator==(const State&, const State&) = default;
  };
  // What happened to a button since the last ask: how many presses (or releases), and where
  // the last of them was.
  struct Count {
    int count = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const Count&, const Count&) = default;
  };

  // Whether a mouse is there (the host's mouse is on) and its buttons, as the driver's reset
  // says; the cursor hidden, the pointer in the page's middle, the counts cleared.
  ResetResult Reset(bool present);
  // The cursor's show counter: shown when it is 0 (a reset leaves it at -1).
  void ShowCursor();
  void HideCursor();
  int show_counter() const { return counter_plus_one_ - 1; }
  bool cursor_shown() const { return show_counter() == 0; }
  State Position() const { return state_; }
  // Moves the pointer's place (the terminal's pointer does not move): clamped to the page and
  // kept to whole cells.
  void SetPosition(int x, int y);
  Count Presses(MouseReport::Button button);
  Count Releases(MouseReport::Button button);

  // A report the host delivered.
  void Note(const MouseReport& report);

 private:
  // Every member starts as zero bytes, as the machine's do (its instance needs no initialised
  // data): the counter is kept one above its value.
  State state_{};
  int counter_plus_one_ = 0;
  std::array<Count, 3> presses_{};
  std::array<Count, 3> releases_{};
};

// The driver's units for a page cell and back.
constexpr int MouseX(int col) {
  return (col - 1) * 8;
}
constexpr int MouseY(int row) {
  return (row - 1) * 8;
}

}  // namespace textwin::pc
