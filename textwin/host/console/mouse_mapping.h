// The Windows console's mouse events as the mouse reports of textwin/pc/events.h. Pure: the events
// arrive as plain values (the fields of the console's MOUSE_EVENT_RECORD), so the mapping
// builds and is tested anywhere.
//
// The console reports the buttons held after each change, the pointer's cell in the screen
// buffer, the modifiers held and what kind of event it is: a press or release (the buttons
// changed), a move, a turn of the wheel. A change of the buttons gives a press or a release
// for each button that changed; a move with a button held a move (without one, nothing: the
// terminal reports drags only too); the wheel up or down. The buffer's cell becomes a page cell
// by the page's corner in the buffer, and a report outside the page is dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "textwin/pc/events.h"

namespace textwin::host {

// The console's button bits (dwButtonState): the leftmost button, the rightmost, the second
// from the left (the middle one of three). The high word of a wheel event is the turn, positive
// away from the user.
namespace console_mouse {
inline constexpr uint32_t kLeftButton = 0x0001;
inline constexpr uint32_t kRightButton = 0x0002;
inline constexpr uint32_t kMiddleButton = 0x0004;
// The kinds of event (dwEventFlags); 0 is a press or a release.
inline constexpr uint32_t kMoved = 0x0001;
inline constexpr uint32_t kDoubleClick = 0x0002;  // the second press of a double click
inline constexpr uint32_t kWheeled = 0x0004;
inline constexpr uint32_t kHorizontallyWheeled = 0x0008;
}  // namespace console_mouse

// One mouse event as the console reports it.
struct ConsoleMouseEvent {
  int col0 = 0;  // the pointer's cell in the screen buffer, counted from 0
  int row0 = 0;
  uint32_t button_state = 0;
  uint32_t control_state = 0;
  uint32_t event_flags = 0;
};

// The buffer cell (counted from 0) where the page's cell row 1, column 1 lies.
struct PageCorner {
  int row0 = 0;
  int col0 = 0;
  friend bool operator==(const PageCorner&, const PageCorner&) = default;
};

// The mapping of a stream of mouse events: it keeps the buttons held, to tell which changed.
class ConsoleMouseMapper {
 public:
  // One event, with the page's corner where it was shown; its reports are appended to out.
  void Map(const ConsoleMouseEvent& event, PageCorner corner, std::vector<pc::Event>& out);
  // Forgets the buttons held (the events that said so were dropped).
  void Reset() { buttons_down_ = 0; }

 private:
  uint8_t buttons_down_ = 0;  // bit 0 left, bit 1 right, bit 2 middle, as the driver's
};

}  // namespace textwin::host
