/*
 * Shows a tree as a radio list whose rows carry drawn branches. ListOf turns the items into list
 * rows and TreeLevels draws the branches from the depths alone, so the items must come in the
 * order they are shown, each below its parent. Rows, branches and tags_ share one index, which is
 * how the chosen row leads back to its tag.
 */
#include "textwin/dialogs/tree.h"

#include <algorithm>
#include <string>

namespace textwin::dialogs {
namespace {

ListOptions ListOf(const TreeOptions& options) {
  ListOptions list{.title = options.title,
                   .text = options.text,
                   .height = options.height,
                   .width = options.width,
                   .list_height = options.list_height,
                   .default_item = options.default_item,
                   .buttons = options.buttons,
                   .default_button = options.default_button,
                   .theme = options.theme,
                   .room = options.room};
  for (size_t i = 0; i < options.items.size(); ++i) {
    const TreeItem& item = options.items[i];
    if (item.depth < 0) {
      RefuseOptions("Tree", "items[" + std::to_string(i) + "].depth " + std::to_string(item.depth) +
                                " is negative (0: the top)");
    }
    list.items.push_back(Item{.text = item.text, .on = item.on});  // the tags are not shown
  }
  return list;
}

// Whether an item at depth comes after index before the tree goes back above depth.
bool MoreAt(const std::vector<TreeItem>& items, size_t index, int depth) {
  for (size_t i = index + 1; i < items.size(); ++i) {
    // A shallower item closes the branch, so items of this depth further down belong to another
    // parent and must not count.
    if (items[i].depth < depth) {
      return false;
    }
    if (items[i].depth == depth) {
      return true;
    }
  }
  return false;
}

}  // namespace

// For the depths 0, 1, 2, 1 the rows get "", "├─ ", "│  └─ " and "└─ ": the third keeps a bar at
// level 1 because the fourth item is still to come there. An item at depth 0 gets nothing.
std::vector<std::u32string> TreeLevels(const std::vector<TreeItem>& items) {
  std::vector<std::u32string> out;
  for (size_t i = 0; i < items.size(); ++i) {
    std::u32string levels;
    const int depth = items[i].depth;
    for (int level = 1; level < depth; ++level) {
      levels += MoreAt(items, i, level) ? U"\u2502  " : U"   ";  // │
    }
    if (depth > 0) {
      levels += MoreAt(items, i, depth) ? U"\u251C\u2500 " : U"\u2514\u2500 ";  // ├─ └─
    }
    out.push_back(std::move(levels));
  }
  return out;
}

Tree::Tree(const TreeOptions& options)
    : ListDialog("Tree", ListOf(options), Marks::kRadio, TreeLevels(options.items)) {
  for (const TreeItem& item : options.items) {
    tags_.push_back(item.tag);
  }
}

std::optional<int> Tree::chosen() const {
  // The position in on_ is the item's index, and so the index into tags_ as well.
  const auto found = std::find(on_.begin(), on_.end(), true);
  return found != on_.end() ? std::optional<int>(static_cast<int>(found - on_.begin()))
                            : std::nullopt;
}

std::string Tree::chosen_tag() const {
  const std::optional<int> index = chosen();
  return index ? tags_[static_cast<size_t>(*index)] : std::string();
}

}  // namespace textwin::dialogs
