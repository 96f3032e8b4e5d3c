// The pages of the demo: each draws one part of the library on the screen, says on row 1 what
// it shows, and waits for the next key through the wait it is given.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace demo {

// Waits for a key: true to go on (Space or Enter), false to quit (Escape, end of input).
using NextKey = std::function<bool()>;

struct Page {
  std::string_view name;  // a short name for the page, one word (pictures are named by it)
  std::string_view title;
  // Draws the page, waits (once or more), and gives the screen back as it found it.
  // Returns false when the user quit during the page.
  bool (*show)(const NextKey& next);
};

std::span<const Page> Pages();

// Shows page index (less than Pages().size()) as the tour does: a cleared screen, row 1 with the
// page's number and title, then the page. Returns false when the user quit during the page.
bool ShowPage(size_t index, const NextKey& next);

// Runs every page in order; stops early when a page's wait says quit.
void Tour(const NextKey& next);

}  // namespace demo
