// The modelled page as the mirror and the devices take it from the machine: page 0 of the active
// video segment, 2,000 cells of a character (low byte) and an attribute (high byte), and what
// they ask of it. Pure but for CurrentPage's read of the machine: builds anywhere.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "textwin/pc/events.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

using Page = std::array<uint16_t, pc::kPageCells>;  // char low byte, attr high byte

// The page's character plane (textwin/pc/machine.h): the cells whose byte does not say their
// character, in page order, each with its entry. Kept apart from Page, so that a page of code
// page text (every byte its own character) costs the devices nothing: its plane is empty, an
// empty vector that allocates nothing.
struct PlaneEntry {
  int index = 0;  // the cell, 0 to kPageCells - 1
  pc::PlaneCell cell;
  friend bool operator==(const PlaneEntry&, const PlaneEntry&) = default;
};
using PagePlane = std::vector<PlaneEntry>;

// The page as the machine holds it now.
Page CurrentPage();
// Its plane now.
PagePlane CurrentPlane();

// The page power-on leaves: every cell a blank with attribute 0x07.
Page PowerOnPage();

// The last row (1-based) holding anything but power-on blanks; 0 when there is none.
int LastRowInUse(const Page& page);

// Whether page differs from before in characters only: the console stores characters (and
// scrolls blank rows), so a changed attribute means something else drew on the screen.
bool OnlyCharactersChanged(const Page& page, const Page& before);

// The mouse reports of events[from...] moved from the display's cells to the page's, where the
// page's top-left cell lies at (origin_row0, origin_col0) of the display, counted from 0; those
// outside the page are dropped.
void MouseReportsToPageCells(std::vector<pc::Event>& events, std::size_t from, int origin_row0,
                             int origin_col0);

}  // namespace textwin::host
