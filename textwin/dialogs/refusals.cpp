/*
 * Checks dialog options and throws on the first one that is wrong. The checks store nothing and
 * return quietly when all is well; their failures go through RefuseOptions, which gives the
 * messages one form.
 */
#include "textwin/dialogs/refusals.h"

#include <stdexcept>
#include <utility>

#include "textwin/dialogs/dialog.h"
#include "textwin/window/frames.h"

namespace textwin::dialogs {
namespace {

// The attribute comes as an int16_t, so 256 or -1 is still seen as such here; narrowed to a byte
// first, it would pass as another colour.
void CheckAttr(std::string_view call, std::string_view name, int16_t attr) {
  if (attr < 0 || attr > 255) {
    RefuseOptions(call, "theme." + std::string(name) + " " + std::to_string(attr) +
                            " is no attribute (0-255)");
  }
}

// An enum can hold a number that none of its names has, so the style is tested by number.
void CheckFrame(std::string_view call, std::string_view name, Frame frame) {
  if (!IsFrameStyle(Number(frame))) {
    RefuseOptions(call, "theme." + std::string(name) + " " + std::to_string(Number(frame)) +
                            " is no frame style");
  }
}

}  // namespace

void RefuseOptions(std::string_view call, const std::string& what) {
  throw std::invalid_argument("textwin::dialogs::" + std::string(call) + ": " + what);
}

void CheckNotNegative(std::string_view call, std::string_view name, int value,
                      std::string_view zero_means) {
  if (value < 0) {
    RefuseOptions(call, std::string(name) + " " + std::to_string(value) + " is negative (" +
                            std::string(zero_means) + ")");
  }
}

void CheckTheme(std::string_view call, const Theme& theme) {
  // The names are there for the message. An attribute added to Theme is checked only once it has a
  // row here.
  const std::pair<std::string_view, int16_t> attrs[] = {
      {"box", theme.box},
      {"title", theme.title},
      {"button", theme.button},
      {"button_hot", theme.button_hot},
      {"selected", theme.selected},
      {"selected_hot", theme.selected_hot},
      {"tag", theme.tag},
      {"bar", theme.bar},
      {"field", theme.field},
      {"cursor", theme.cursor},
      {"cursor_overwrite", theme.cursor_overwrite},
      {"gauge_done", theme.gauge_done},
      {"gauge_left", theme.gauge_left},
      {"desktop", theme.desktop},
      {"back_title", theme.back_title},
  };
  for (const auto& [name, attr] : attrs) {
    CheckAttr(call, name, attr);
  }
  CheckFrame(call, "frame", theme.frame);
  CheckFrame(call, "list_frame", theme.list_frame);
  // These bounds are written out as numbers: a new shadow or explode mode past them is refused
  // until they are raised too.
  if (Number(theme.shadow) < 0 || Number(theme.shadow) > 4) {
    RefuseOptions(call, "theme.shadow " + std::to_string(Number(theme.shadow)) + " is no shadow");
  }
  if (Number(theme.explode) < 0 || Number(theme.explode) > 9) {
    RefuseOptions(call,
                  "theme.explode " + std::to_string(Number(theme.explode)) + " is no explode mode");
  }
}

void CheckButtons(std::string_view call, const std::vector<Button>& buttons, int default_button,
                  NeedsButton needs) {
  const int count = static_cast<int>(buttons.size());
  if (count == 0 && needs == NeedsButton::kYes) {
    RefuseOptions(call, "buttons is empty, and the dialog needs a button");
  }
  // With no buttons, default_button is not looked at. With three, 3 is refused as not one of 0-2.
  if (count > 0 && (default_button < 0 || default_button >= count)) {
    RefuseOptions(call, "default_button " + std::to_string(default_button) + " is not one of the " +
                            std::to_string(count) + " buttons (0-" + std::to_string(count - 1) +
                            ")");
  }
}

}  // namespace textwin::dialogs
