/*
 * Shows a text that the base class wraps and scrolls; this code sorts the keys into scrolling and
 * ending, and marks on the frame how much has been seen.
 */
#include "textwin/dialogs/scrolling.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"

namespace textwin::dialogs {
namespace {

// No button becomes an empty row, one button a row of one, so index 0 is the only one there can
// be.
std::vector<Button> ButtonOf(const std::optional<Button>& button) {
  return button ? std::vector<Button>{*button} : std::vector<Button>{};
}

}  // namespace

ScrollingMessage::ScrollingMessage(const MessageOptions& options)
    : Dialog("ScrollingMessage",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             ButtonOf(options.button), 0, TextFit::kScroll, Body{}) {}

void ScrollingMessage::TakeKey(pc::Key key, unsigned modifiers) {
  if (key == pc::key::kUp || key == pc::key::kDown || key == pc::key::kPgUp ||
      key == pc::key::kPgDn || key == pc::key::kHome || key == pc::key::kEnd) {
    TakeScrollKey(key);
    return;
  }
  if (key == pc::key::kSpace) {
    Finish(Ending::kButton, 0);
    return;
  }
  // No arrows here: Up and Down already scroll.
  TakeButtonKey(key, modifiers, /*with_arrows=*/false, /*plain_hot_letters=*/true);
}

void ScrollingMessage::DrawBody() {
  if (!text_scrolls()) {
    return;
  }
  const int count = static_cast<int>(lines().size());
  const std::u32string through = ThroughMark(std::min(first_line() + text_rows(), count), count);
  const int col = width() - 2 - static_cast<int>(through.size());
  if (col >= 1) {  // on the bottom edge, between its corners
    Put(height() - 1, col, theme().title, through);
  }
}

}  // namespace textwin::dialogs
