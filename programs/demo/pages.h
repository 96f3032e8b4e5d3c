// The pages of the demo: each draws one part of the library on the screen, says on row 1 what
// it shows, and waits for the next key through the wait it is given. Each is laid out for the
// part of the page the display shows: on the whole page (80 x 25, or a display that shows the
// page's layout whole) always the same screens; on a smaller display the grids and the stack
// with fewer boxes a row and a screen (the rest on the screens after), and a page that cannot
// be laid out smaller says so on row 1 and offers the next page.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "textwin/pc/rect.h"

namespace demo {

// What a wait for a key came to: go on (Space or Enter), quit (Escape, end of input), or lay
// the page out anew (the display changed size: the page is drawn again from its start).
enum class Step { kNext, kQuit, kRedraw };
using NextKey = std::function<Step()>;

// The part of the page (rows and columns from 1) the display shows, asked again before each
// page is drawn and after each kRedraw.
using ShownPart = std::function<textwin::pc::Rect()>;

// The whole page: rows 1-25, columns 1-80.
textwin::pc::Rect WholePage();

struct Page {
  std::string_view name;  // a short name for the page, one word (pictures are named by it)
  std::string_view title;
  // Draws the page within shown, waits (once or more), and gives the screen back as it found
  // it. Returns what the last wait came to (kNext at the page's end).
  Step (*show)(const NextKey& next, textwin::pc::Rect shown);
};

std::span<const Page> Pages();

// Shows page index (less than Pages().size()) as the tour does: a cleared screen, row 1 with the
// page's number and title, then the page; drawn again when a wait says kRedraw. Returns false
// when the user quit during the page.
bool ShowPage(size_t index, const NextKey& next, const ShownPart& shown = WholePage);

// Runs every page in order; stops early when a page's wait says quit.
void Tour(const NextKey& next, const ShownPart& shown = WholePage);

}  // namespace demo
