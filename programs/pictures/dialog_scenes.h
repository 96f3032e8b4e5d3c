// The dialogs as the docs picture them (docs/dialogs.md): each scene opens a dialog on the
// page as it finds it, hands it the keys that bring it to the state pictured, lets the picture
// be taken, and closes it, giving the page back.
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace demo {

struct DialogScene {
  std::string_view name;  // the picture's name: dialog_message, ...
  std::string_view title;
  void (*show)(const std::function<void()>& picture);
};

std::span<const DialogScene> DialogScenes();

}  // namespace demo
