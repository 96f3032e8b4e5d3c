// Where the page lies on a display of any size, and where the cursor goes when the display is
// given back: the rules every device shares. Pure: builds anywhere.
#pragma once

#include <optional>

#include "textwin/host/page.h"
#include "textwin/host/settings.h"
#include "textwin/pc/events.h"
#include "textwin/pc/rect.h"

namespace textwin::host {

// The display cell (counted from 0) of the page's top-left cell.
struct Origin {
  int row0 = 0;
  int col0 = 0;
  friend bool operator==(const Origin&, const Origin&) = default;
};

// The page's origin on a display of rows x cols: its top-left corner, or (kCentered) the corner
// that centres it where the display is larger; a display smaller than the page shows its
// top-left part.
Origin PageOrigin(Placement placement, int rows, int cols);

// The part of the page (page rows and columns, 1-based) that a display of rows x cols shows with
// the page at origin; empty when none of it shows.
pc::Rect ShownPart(Origin origin, int rows, int cols);

// The part of the page a display of size shows, wherever the page lies on it (the page is
// centred only on a display larger than it): rows 1 to size.rows, columns 1 to size.cols, the
// page's 25 and 80 at most.
pc::Rect ShownPart(pc::DisplaySize size);

// Where the cursor goes on a display of rows x cols (1-based) when it is given back: at cursor
// (a page position), kept on the display; or, with none, at the start of the line after the
// last row in use, where that row is the display's last the line after is made by a line feed.
struct CursorAtGiveBack {
  int row = 1;
  int col = 1;
  bool line_feed = false;
};
CursorAtGiveBack CursorAfterGiveBack(const Page& page, Origin origin, int rows, int cols,
                                     std::optional<pc::Position> cursor);

}  // namespace textwin::host
