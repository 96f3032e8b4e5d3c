// What the dialogs refuse in their options, written once for all of them: a theme whose
// attributes, frames, shadow or animation mean nothing, a negative size or count, no button
// where the dialog needs one, a default button that is not there. Each refusal is a
// std::invalid_argument naming the dialog and what is wrong: "textwin::dialogs::CALL: what".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textwin/dialogs/theme.h"

namespace textwin::dialogs {

struct Button;

// Throws std::invalid_argument("textwin::dialogs::" + call + ": " + what).
[[noreturn]] void RefuseOptions(std::string_view call, const std::string& what);
// A size or count of the options that must not be negative; zero_means says what 0 asks for
// ("0 fits the text"), shown after it: "height -1 is negative (0 fits the text)".
void CheckNotNegative(std::string_view call, std::string_view name, int value,
                      std::string_view zero_means);
// Every attribute of the theme 0-255, its frames frame styles, its shadow and explode mode
// among the names.
void CheckTheme(std::string_view call, const Theme& theme);

// Whether a dialog needs a button (a question, a list, an input line) or may have none (a
// message box that any key ends, a gauge).
enum class NeedsButton : bool { kNo, kYes };
// The row of buttons: one at least where it is needed, and the default one of them.
void CheckButtons(std::string_view call, const std::vector<Button>& buttons, int default_button,
                  NeedsButton needs);

}  // namespace textwin::dialogs
