// The look of every dialog in one value: the attributes of its parts, its frames, its shadow
// and its opening animation. The default is the PC look (docs/dialogs.md, "The theme").
#pragma once

#include <cstdint>

#include "textwin/window/typed.h"

namespace textwin::dialogs {

struct Theme {
  int16_t box = 0x1F;                 // the frame, the interior, the text, the list's rows
  int16_t title = 0x1E;               // the title and the scroll marks
  int16_t button = 0x70;              // a button
  int16_t button_hot = 0x74;          // its hot letter
  int16_t selected = 0x2F;            // the chosen button
  int16_t selected_hot = 0x2E;        // its hot letter
  int16_t tag = 0x1E;                 // the tags of a list
  int16_t bar = 0x2F;                 // the chosen item's row
  int16_t field = 0x0F;               // the input field
  int16_t cursor = 0x70;              // the input cursor in insert mode
  int16_t cursor_overwrite = 0x4F;    // in overwrite mode
  int16_t gauge_done = 0x2F;          // the gauge's bar, up to the percentage
  int16_t gauge_left = 0x70;          // and after it
  int16_t desktop = 0x17;             // the backdrop
  uint8_t desktop_char = 0xB0;        // its character (code page 437: ░)
  int16_t back_title = 0x70;          // the back title line
  Frame frame = Frame::kDouble;       // the box's frame
  Frame list_frame = Frame::kSingle;  // the list's frame
  Shadow shadow = Shadow::kBelowRight;
  Explode explode = Explode::kFromCenter;
  // A blank row above the text and one between the text and what lies below it (a list, a
  // field, a bar); false: neither, the rows the common dialog programs give a box, and a box
  // short of rows shrinks its list before its text, so a box of the height a script computed
  // for them shows all of its text.
  bool spaced_text = true;
};

}  // namespace textwin::dialogs
