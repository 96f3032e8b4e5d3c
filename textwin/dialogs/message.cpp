/*
 * Two dialogs that add only their key handling to Dialog, which gets the text as scrollable and an
 * empty Body. Each key either scrolls the text or is turned into an ending through Finish.
 */
#include "textwin/dialogs/message.h"

#include <utility>

#include "textwin/pc/keys.h"

namespace textwin::dialogs {
namespace {

std::vector<Button> ButtonOf(const std::optional<Button>& button) {
  return button ? std::vector<Button>{*button} : std::vector<Button>{};
}

}  // namespace

MessageBox::MessageBox(const MessageOptions& options)
    : Dialog("MessageBox",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             ButtonOf(options.button), 0, TextFit::kScroll, Body{}) {}

// Scrolling is tried before ending, so a key TakeScrollKey declines closes the box, as button 0
// even when there is no button.
void MessageBox::TakeKey(pc::Key key, unsigned /*modifiers*/) {
  if (key == pc::key::kEscape) {
    Finish(Ending::kEscape);
  } else if (!TakeScrollKey(key)) {
    Finish(Ending::kButton, 0);
  }
}

Question::Question(const QuestionOptions& options)
    : Dialog("Question",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             options.buttons, options.default_button, TextFit::kScroll, Body{}, NeedsButton::kYes) {
}

void Question::TakeKey(pc::Key key, unsigned modifiers) {
  if (key == pc::key::kSpace) {
    Finish(Ending::kButton, chosen_button());
    return;
  }
  // Buttons come first; the text gets only the keys they leave.
  if (!TakeButtonKey(key, modifiers, /*with_arrows=*/true, /*plain_hot_letters=*/true)) {
    TakeScrollKey(key);
  }
}

}  // namespace textwin::dialogs
