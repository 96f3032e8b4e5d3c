// The dialogs on displays smaller than the page: laid out within the part shown, cell by cell
// against the fixtures drawn from docs/dialogs.md ("On a display smaller than the page"), and
// laid out anew at each resize, the window stack sound throughout.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/dialog_machine.h"
#include "support/screen_fixture.h"
#include "textwin/pc/utf8.h"
#include "textwin/window/typed.h"

namespace {

using dialog_test::Key;
using dialog_test::RowText;
using textwin::pc::DisplaySize;
using textwin::pc::ResizeEvent;
namespace dialogs = textwin::dialogs;
namespace key = textwin::pc::key;

std::string FixtureDifferences(const std::string& name) {
  return screen_fixture::Differences(
      screen_fixture::Load(std::string(TEST_FIXTURE_DIR) + "/dialogs/" + name),
      screen_fixture::FromPage(textwin::pc::TheMachine()));
}

dialogs::MessageOptions Notice() {
  return {.title = "Notice",
          .text = "This is a fairly long message line that a script might show its user."};
}

dialogs::ListOptions Editors() {
  return {.title = "Editor",
          .text = "Choose an editor:",
          .items = {{"ed", "line editor"},
                    {"nano", "small and simple"},
                    {"vi", "modal editor"},
                    {"joe", "Joe's own editor"},
                    {"mg", "micro emacs"},
                    {"jed", "programmer's editor"},
                    {"ne", "nice editor"},
                    {"zile", "lightweight"}}};
}

std::unique_ptr<dialogs::Dialog> Make(const std::string& which) {
  if (which == "message") {
    return std::make_unique<dialogs::MessageBox>(Notice());
  }
  return std::make_unique<dialogs::Menu>(Editors());
}

std::string FixtureName(const std::string& which, DisplaySize size) {
  return "fit_" + which + "_" + std::to_string(size.cols) + "x" + std::to_string(size.rows) +
         ".txt";
}

const DisplaySize kSizes[] = {{25, 80}, {24, 80}, {20, 60}, {12, 40}};

class DialogFitTest : public dialog_test::DialogTest {};

TEST_F(DialogFitTest, EachBoxIsLaidOutWithinThePartShown) {
  for (const std::string which : {"message", "menu"}) {
    for (const DisplaySize size : kSizes) {
      const std::string name = FixtureName(which, size);
      const screen_fixture::Screen before = screen_fixture::FromPage(textwin::pc::TheMachine());
      std::unique_ptr<dialogs::Dialog> dialog = Make(which);
      dialog->Fit(size);
      dialog->Open();
      EXPECT_EQ(FixtureDifferences(name), "") << name;
      dialog->Close();
      EXPECT_EQ(
          screen_fixture::Differences(before, screen_fixture::FromPage(textwin::pc::TheMachine())),
          "")
          << name << " closed";
    }
  }
}

// Shrinking and growing, in every order: the box is placed anew each time, one window open.
TEST_F(DialogFitTest, EachResizeLaysTheBoxOutAnew) {
  const std::vector<DisplaySize> sizes = {{20, 60}, {25, 80}, {12, 40}, {24, 80},
                                          {12, 40}, {20, 60}, {25, 80}};
  for (const std::string which : {"message", "menu"}) {
    std::unique_ptr<dialogs::Dialog> dialog = Make(which);
    dialog->Fit(sizes.front());
    dialog->Open();
    for (const DisplaySize size : sizes) {
      EXPECT_FALSE(dialog->Take(ResizeEvent(size)));
      EXPECT_EQ(FixtureDifferences(FixtureName(which, size)), "") << FixtureName(which, size);
      EXPECT_EQ(textwin::Library().WindowCount, 1);
      EXPECT_TRUE(dialog->window().on_top());
      EXPECT_EQ(dialog->rect(), dialog->window().rect());
    }
    dialog->Close();
    EXPECT_EQ(textwin::Library().WindowCount, 0);
    EXPECT_EQ(RowText(10, 1, 80), std::string(80, ' '));
  }
}

TEST_F(DialogFitTest, WhatTheDialogShowsIsKeptAcrossAResize) {
  // The bar on jed (item 5): in view in the list of two rows at 40 x 12, and after it grows.
  dialogs::Menu menu(Editors());
  menu.Open();
  for (int i = 0; i < 5; ++i) {
    menu.Take(Key(key::kDown));
  }
  menu.Take(ResizeEvent({12, 40}));
  EXPECT_EQ(menu.rect(), (textwin::pc::Rect{1, 4, 11, 33}));
  EXPECT_EQ(RowText(7, 8, 25), "jed   programmer's editor");  // the list's second row
  EXPECT_EQ(dialog_test::AttrAt(7, 8), 0x2F);
  menu.Take(ResizeEvent({25, 80}));
  EXPECT_EQ(RowText(14, 28, 25), "jed   programmer's editor");  // every item in view
  EXPECT_EQ(dialog_test::AttrAt(14, 28), 0x2F);
  menu.Take(Key(key::kEnter));
  EXPECT_EQ(menu.item(), 5);
  menu.Close();

  // A text scrolled to its end at 40 x 12 (six rows of ten lines) comes back whole at 80 x 25.
  dialogs::MessageBox box({.text = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"});
  box.Fit(DisplaySize{12, 40});
  box.Open();
  EXPECT_EQ(box.text_rows(), 6);
  box.Take(Key(key::kEnd));
  EXPECT_EQ(box.first_line(), 4);
  const textwin::pc::Rect small = box.rect();
  EXPECT_EQ(RowText(small.top + 2, small.left + 2, 2), "5 ");
  EXPECT_EQ(RowText(small.top + 2, small.right() - 1, 1), "▲");
  box.Take(ResizeEvent({25, 80}));
  EXPECT_EQ(box.text_rows(), 10);
  EXPECT_EQ(box.first_line(), 0);
  const textwin::pc::Rect large = box.rect();
  EXPECT_EQ(RowText(large.top + 2, large.right() - 1, 1), "║");
  box.Close();
}

// An input line of 60 characters, its cursor at the end: the field narrows to 30 cells at
// 40 x 12 and still shows the cursor after the text's last characters; the text comes back whole.
TEST_F(DialogFitTest, AnInputLineKeepsItsCursorInTheNarrowerField) {
  const std::string text = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";
  dialogs::InputBox box({.text = "Name:", .initial = text});
  box.Open();
  box.Take(Key(key::kEnd));
  box.Take(ResizeEvent({12, 40}));
  const textwin::pc::Rect small = box.rect();
  EXPECT_EQ(small.cols, 38);
  const int field_row = small.top + 4;  // the frame, a blank, the text, a blank
  std::vector<int> cursor;
  for (int col = small.left; col < small.right(); ++col) {
    if (dialog_test::AttrAt(field_row, col) == 0x70) {
      cursor.push_back(col);
    }
  }
  ASSERT_EQ(cursor.size(), 1U);
  EXPECT_EQ(cursor.front(), small.right() - 4);  // the field's last cell: columns 3 to W - 4
  EXPECT_EQ(RowText(field_row, cursor.front() - 4, 4), "UVWX");
  box.Take(ResizeEvent({25, 80}));
  box.Take(Key(key::kEnter));
  EXPECT_EQ(box.text(), text);
  box.Close();
}

// A form of ten fields, one a row, the focus on the last: scrolled to it in the few rows of a
// 40 x 12 display, and back at its first row when the display grows and every row shows.
TEST_F(DialogFitTest, AFormKeepsItsFocusedFieldInView) {
  dialogs::FormOptions options{.title = "Form"};
  for (int row = 1; row <= 10; ++row) {
    options.fields.push_back({.label = "Field " + std::to_string(row),
                              .label_row = row,
                              .text = "text " + std::to_string(row),
                              .row = row,
                              .col = 10,
                              .width = 10});
  }
  dialogs::Form form(options);
  form.Open();
  for (int i = 0; i < 9; ++i) {
    form.Take(Key(key::kDown));
  }
  ASSERT_EQ(form.focused_field(), 9);
  EXPECT_EQ(form.first_row(), 0);
  form.Take(ResizeEvent({12, 40}));
  EXPECT_LT(form.form_rows(), 10);
  EXPECT_EQ(form.first_row(), 10 - form.form_rows());
  form.Take(ResizeEvent({25, 80}));
  EXPECT_EQ(form.form_rows(), 10);
  EXPECT_EQ(form.first_row(), 0);
  EXPECT_EQ(form.focused_field(), 9);
  form.Close();
}

TEST_F(DialogFitTest, ARoomCutToThePartShown) {
  // Under a back title the room is rows 2-25; at 60 x 20 rows 2-20 and columns 1-60.
  dialogs::Backdrop backdrop("Installer");
  backdrop.Open();
  dialogs::MessageOptions options = Notice();
  options.room = backdrop.room();
  dialogs::MessageBox box(options);
  box.Fit(DisplaySize{20, 60});
  box.Open();
  EXPECT_EQ(box.rect(), (textwin::pc::Rect{8, 2, 7, 58}));  // the block of 8 x 59 in 19 x 60
  box.Close();
  backdrop.Close();

  // Ten buttons need 72 columns at least (a cell of each label): at 60 or 40 columns the least
  // box does not fit, so it keeps the place it has on the page and the display cuts it.
  const dialogs::QuestionOptions ten{
      .text = "Pick",
      .buttons = dialogs::Buttons({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})};
  dialogs::Question on_page(ten);
  dialogs::Question on_small(ten);
  on_small.Fit(DisplaySize{12, 40});
  EXPECT_EQ(on_small.rect(), on_page.rect());
  on_small.Fit(DisplaySize{20, 60});
  EXPECT_EQ(on_small.rect(), on_page.rect());
}

// The back title is cut to the part of the page shown: from column 2 to the column before the
// shown part's last, with the mark where it is cut; a short one is as on the page. An open
// backdrop is drawn anew; one beneath a window opened later cannot be fitted.
TEST_F(DialogFitTest, TheBackTitleIsCutToThePartShown) {
  const std::string long_title =
      "Installing the packages of the base system: " + std::string(40, 'x');
  struct Case {
    DisplaySize size;
    std::string title;
    std::string row;  // page row 1, columns 1-80
  };
  const Case cases[] = {
      {{25, 80}, long_title, " " + long_title.substr(0, 77) + "» "},
      {{20, 60}, long_title, " " + long_title.substr(0, 57) + "»" + std::string(21, ' ')},
      {{12, 40}, long_title, " " + long_title.substr(0, 37) + "»" + std::string(41, ' ')},
      {{20, 60}, "Installer", " Installer" + std::string(70, ' ')},
      {{20, 60},
       "\u4E2D\u6587" + std::string(60, 'y'),
       " \u4E2D\u6587" + std::string(53, 'y') + "»" + std::string(21, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.title << " at " << c.size.cols << "x" << c.size.rows);
    dialogs::Backdrop backdrop(c.title);
    backdrop.Fit(c.size);
    backdrop.Open();
    std::string row;
    for (int col = 1; col <= 80; ++col) {
      const textwin::ScreenCell cell = textwin::typed::ScreenRead(1, col);
      if (col == 1 || textwin::typed::ScreenRead(1, col - 1).cells != 2) {
        row += textwin::pc::Utf8(cell.glyph);
      }
    }
    EXPECT_EQ(row, c.row);
    backdrop.Close();
  }

  dialogs::Backdrop backdrop(long_title);
  backdrop.Open();
  EXPECT_EQ(RowText(1, 1, 80), " " + long_title.substr(0, 77) + "» ");
  backdrop.Fit(DisplaySize{20, 60});
  EXPECT_EQ(RowText(1, 1, 80), " " + long_title.substr(0, 57) + "»" + std::string(21, ' '))
      << "drawn anew";
  backdrop.Fit(DisplaySize{25, 80});
  EXPECT_EQ(RowText(1, 1, 80), " " + long_title.substr(0, 77) + "» ") << "grown back";
  dialogs::MessageBox box(Notice());
  box.Open();
  EXPECT_THROW(backdrop.Fit(DisplaySize{20, 60}), std::logic_error);
  box.Close();
  backdrop.Close();
}

TEST_F(DialogFitTest, ABoxBeneathAnotherWindowDoesNotMove) {
  dialogs::MessageBox box(Notice());
  box.Open();
  const textwin::pc::Rect placed = box.rect();
  textwin::Window above;
  above.Open(1, 1, 3, 10, 0x70, textwin::Frame::kSingle);
  EXPECT_THROW(box.Fit(DisplaySize{20, 60}), std::logic_error);
  EXPECT_THROW(box.Take(ResizeEvent({20, 60})), std::logic_error);
  EXPECT_EQ(box.rect(), placed);
  above.Close();
  box.Take(ResizeEvent({20, 60}));
  EXPECT_EQ(FixtureDifferences("fit_message_60x20.txt"), "");
  box.Close();
}

// The one-call forms lay the box out for the size the session knows; a resize among the events
// moves it (here through Run on a script of events).
TEST_F(DialogFitTest, RunTakesTheResizesAmongTheEvents) {
  host_.Send(ResizeEvent({20, 60}));
  host_.Send(Key(key::kDown));
  host_.Send(Key(key::kEnter));
  const dialogs::MenuResult result = dialogs::ChooseItem(Events(), Editors());
  EXPECT_TRUE(result.took(0));
  EXPECT_EQ(result.item, 1);
  EXPECT_EQ(textwin::Library().WindowCount, 0);
}

}  // namespace
