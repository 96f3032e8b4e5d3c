// The list dialogs: a menu (one item chosen with the bar), a checklist (items checked on and
// off) and a radio list (one item chosen of many), each a text above a framed list that scrolls
// and a row of buttons below; docs/dialogs.md, "Menu" and "Checklist and radio list".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textwin/dialogs/dialog.h"

namespace textwin::dialogs {

// An item of a list: its tag (shown in a column of its own; may be empty), its text, and
// whether a checklist starts with it checked (a radio list: chosen).
struct Item {
  std::string tag{};
  std::string text{};
  bool on = false;
};

// An item as a list reads it from an ItemSource: views of its tag and text (UTF-8), decoded
// only where the item is drawn.
struct ItemView {
  std::string_view tag{};
  std::string_view text{};
  bool on = false;
};

// Where a long list's items come from when they are held elsewhere (a program's arguments, a
// file read into memory): the list reads each item when it needs it and keeps no copy of any,
// so the source and what its views show must outlive the dialog. An item's views are read at
// once and not kept.
class ItemSource {
 public:
  virtual int count() const = 0;
  virtual ItemView at(int index) const = 0;  // 0 <= index < count()

 protected:
  ItemSource() = default;
  ItemSource(const ItemSource&) = default;
  ItemSource& operator=(const ItemSource&) = default;
  ~ItemSource() = default;
};

struct ListOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  int list_height = 0;  // the list's rows; 0: one an item, as many as fit
  std::vector<Item> items{};
  // Where set, the items come from here and items is left empty.
  const ItemSource* source = nullptr;
  int default_item = 0;                      // the item chosen with the bar at the start
  std::vector<Button> buttons = OkCancel();  // at least one
  int default_button = 0;
  // The list is a stop of Tab and Shift+Tab with the buttons, where the focus starts (Tab from
  // it goes to the first button, from the last back to it); false: Tab goes round the buttons.
  bool list_is_tab_stop = false;
  Theme theme{};
  pc::Rect room = pc::kPage;
};

// What the three lists share: the list, its bar and its keys.
class ListDialog : public Dialog {
 public:
  // The item the bar is on (-1 with no items), the first item in view, the list's rows.
  int current() const { return current_; }
  int first_item() const { return first_; }
  int list_rows() const { return body_rows(); }
  int item_count() const { return count_; }
  // The item at index as the list reads it (from the source, or from its own copy of items).
  ItemView item_at(int index) const;

 protected:
  enum class Marks { kNone, kCheck, kRadio };
  // prefixes: what each item's row shows before its text (a tree's levels); none, or one an item.
  ListDialog(std::string_view call, const ListOptions& options, Marks marks,
             std::vector<std::u32string> prefixes = {});

  void TakeKey(pc::Key key, unsigned modifiers) override;
  void TakeMouse(const pc::MouseReport& report) override;
  void DrawBody() override;
  void Relaid() override;

  std::vector<bool> on_;  // each item checked (chosen)

 private:
  // The characters of the longest tag and the longest text (with a width given, only whether
  // any text is not empty: 1 or 0, as the box's width does not follow the texts).
  struct Widths {
    int tags = 0;
    int texts = 0;
  };
  static Widths WidthsOf(const ListOptions& options, const std::vector<std::u32string>& prefixes);
  ListDialog(std::string_view call, const ListOptions& options, Marks marks,
             std::vector<std::u32string>&& prefixes, Widths widths);
  void MoveTo(int index);
  void Mark();  // Space: check or uncheck, or choose, the item with the bar
  void FindLetter(char32_t ch);

  Marks marks_;
  std::vector<Item> owned_;             // ListOptions::items, where no source is given
  const ItemSource* source_ = nullptr;  // else the items, held by the caller
  int count_ = 0;
  std::vector<std::u32string> prefixes_;
  int tag_width_ = 0;
  int text_width_ = 0;
  int current_ = -1;
  int first_ = 0;
  bool tab_stop_ = false;
  bool list_focused_ = false;
  int default_button_ = 0;
};

class Menu : public ListDialog {
 public:
  explicit Menu(const ListOptions& options);
  // The item the bar is on; nullopt with no items.
  std::optional<int> item() const;
};

class Checklist : public ListDialog {
 public:
  explicit Checklist(const ListOptions& options);
  // The checked items' indices, in list order.
  std::vector<int> checked() const;
};

class RadioList : public ListDialog {
 public:
  explicit RadioList(const ListOptions& options);
  // The chosen item; nullopt when none is.
  std::optional<int> chosen() const;
};

}  // namespace textwin::dialogs
