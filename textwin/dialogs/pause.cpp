/*
 * Counts a time down and shows it as a bar that shrinks towards the left, with the seconds left
 * written over it. It all hangs on remaining_: Elapse lowers it and ends the dialog at 0, NextWait
 * tells the caller when to come back, and DrawBody derives both the number and the bar from it.
 */
#include "textwin/dialogs/pause.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kNaturalBar = 30;  // the bar's cells in a box of width 0
constexpr int kLeastBar = 4;
constexpr std::chrono::milliseconds kSecond{1000};

// Runs while the base class's arguments are made, so bad options throw before the dialog is built
// or total_ is set.
std::vector<Button> Required(const PauseOptions& options) {
  if (options.buttons.empty()) {
    throw std::invalid_argument("textwin::dialogs::Pause: a pause needs a button");
  }
  if (options.seconds < 0) {
    throw std::invalid_argument("textwin::dialogs::Pause: seconds " +
                                std::to_string(options.seconds) + " is negative");
  }
  return options.buttons;
}

}  // namespace

Pause::Pause(const PauseOptions& options)
    : Dialog("Pause",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             Required(options), options.default_button, TextFit::kCut,
             Body{.fixed_rows = 1, .natural_width = kNaturalBar, .least_width = kLeastBar}),
      total_(std::chrono::seconds(options.seconds)),
      remaining_(total_) {}

void Pause::Elapse(std::chrono::milliseconds elapsed) {
  if (done()) {
    return;
  }
  remaining_ = std::max(remaining_ - std::max(elapsed, std::chrono::milliseconds(0)),
                        std::chrono::milliseconds(0));
  if (remaining_.count() == 0) {
    Finish(Ending::kButton, 0);
  }
  if (is_open()) {
    Draw();
  }
}

std::chrono::milliseconds Pause::NextWait() const {
  if (remaining_.count() <= 0) {
    return std::chrono::milliseconds(0);
  }
  // The count is rounded up, so it changes on whole seconds: with 2500 ms left it shows 3 and
  // turns to 2 after 500 ms. With exactly 2000 left the next change is a full second away, not 0.
  const std::chrono::milliseconds into = remaining_ % kSecond;
  return into.count() == 0 ? kSecond : into;
}

void Pause::TakeKey(pc::Key key, unsigned modifiers) {
  if (key == pc::key::kSpace) {
    Finish(Ending::kButton, chosen_button());
    return;
  }
  TakeButtonKey(key, modifiers, /*with_arrows=*/true, /*plain_hot_letters=*/true);
}

void Pause::DrawBody() {
  const int row = body_top();
  const int cells = content_width();
  // 30 cells with 2500 of 10000 ms left give 7. A pause of 0 seconds is taken apart, as it would
  // divide by 0.
  const int done =
      total_.count() == 0 ? 0 : static_cast<int>(cells * remaining_.count() / total_.count());
  std::u32string bar(static_cast<size_t>(cells), U' ');
  const long long seconds = (remaining_.count() + kSecond.count() - 1) / kSecond.count();
  const std::u32string shown = Characters(std::to_string(seconds));
  const int start =
      CenteredStart(rect().left + 2, cells, static_cast<int>(shown.size())) - rect().left - 2;
  std::copy(shown.begin(), shown.end(), bar.begin() + std::max(start, 0));
  // The number is in the bar before the split, so each digit takes the colour of the part it lies
  // on.
  const std::u32string_view all(bar);
  Put(row, 2, theme().gauge_done, all.substr(0, static_cast<size_t>(done)));
  Put(row, 2 + done, theme().gauge_left, all.substr(static_cast<size_t>(done)));
}

}  // namespace textwin::dialogs
