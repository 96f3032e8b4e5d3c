// The pages of the demo: each draws one part of the library on the screen, says on row 1 what
// it shows, and waits for the next key through the wait it is given.
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace demo {

// Waits for a key: true to go on (Space or Enter), false to quit (Escape, end of input).
using NextKey = std::function<bool()>;

struct Page {
  std::string_view title;
  // Draws the page, waits (once or more), and gives the screen back as it found it.
  // Returns false when the user quit during the page.
  bool (*show)(const NextKey& next);
};

std::span<const Page> Pages();

// Runs every page in order; stops early when a page's wait says quit.
void Tour(const NextKey& next);

}  // namespace demo
