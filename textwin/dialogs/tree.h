// The tree: items at their depths, each row drawn with its place in the tree, one chosen as in
// a radio list, and a row of buttons; what it gives is the chosen item's tag. docs/dialogs.md,
// "Tree".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "textwin/dialogs/list.h"

namespace textwin::dialogs {

struct TreeItem {
  std::string tag{};  // not shown: what the tree gives
  std::string text{};
  bool on = false;  // the first item on is chosen at the start
  int depth = 0;    // 0 at the top, one more a level below; below 0 is refused
};

struct TreeOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  int list_height = 0;  // the list's rows; 0: one an item, as many as fit
  std::vector<TreeItem> items{};
  int default_item = 0;                      // the item the bar is on at the start
  std::vector<Button> buttons = OkCancel();  // at least one
  int default_button = 0;
  Theme theme{};
  pc::Rect room = pc::kPage;
};

// What each item's row shows before its text: three cells a level, "│  " or blanks for the
// levels above its own, "├─ " or "└─ " for its own (docs/dialogs.md, "Tree").
std::vector<std::u32string> TreeLevels(const std::vector<TreeItem>& items);

class Tree : public ListDialog {
 public:
  explicit Tree(const TreeOptions& options);

  // The chosen item and its tag; nullopt and empty when none is chosen.
  std::optional<int> chosen() const;
  std::string chosen_tag() const;

 private:
  std::vector<std::string> tags_;
};

}  // namespace textwin::dialogs
