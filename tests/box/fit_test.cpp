// textwin-box in a terminal smaller than the page, and in one that shrinks and grows while the
// box is open: the whole box shows, its frame on every side and its buttons, at every size.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_session.h"
#include "support/run_end.h"

namespace box {
namespace {

constexpr std::string_view kLong =
    "This is a fairly long message line that a script might show its user.";

std::vector<std::string> Rows(const e2e::PtySession& session) {
  std::vector<std::string> rows;
  std::istringstream lines(session.screen().ScreenText());
  for (std::string line; std::getline(lines, line);) {
    rows.push_back(line);
  }
  return rows;
}

bool HasAny(std::string_view row, std::initializer_list<std::string_view> glyphs) {
  for (const std::string_view glyph : glyphs) {
    if (row.find(glyph) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// A row without the blanks and the back title's desktop (░) on either side of the box.
std::string WithoutDesktop(std::string text) {
  const std::string_view desktop = "░";
  for (;;) {
    if (text.starts_with(' ')) {
      text.erase(0, 1);
    } else if (text.starts_with(desktop)) {
      text.erase(0, desktop.size());
    } else if (text.ends_with(' ')) {
      text.pop_back();
    } else if (text.ends_with(desktop)) {
      text.erase(text.size() - desktop.size());
    } else {
      return text;
    }
  }
}

// The box whole on the screen: a top frame with both corners, a bottom one below the row that
// holds `last` (the buttons), and on each row between them a frame glyph at both ends of the
// row's text.
void ExpectWholeBox(const e2e::PtySession& session, std::string_view last, const std::string& at) {
  const std::vector<std::string> rows = Rows(session);
  int top = -1;
  int bottom = -1;
  int buttons = -1;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const std::string& text = rows[row];
    if (top < 0 && HasAny(text, {"╔", "┌"}) && HasAny(text, {"╗", "┐"})) {
      top = row;
    }
    if (top >= 0 && buttons < 0 && text.find(last) != std::string::npos) {
      buttons = row;
    }
    if (buttons >= 0 && bottom < 0 && HasAny(text, {"╚", "└"}) && HasAny(text, {"╝", "┘"})) {
      bottom = row;
    }
  }
  ASSERT_GE(top, 0) << at << ": no top frame with both corners\n" << session.screen().ScreenText();
  ASSERT_GE(buttons, 0) << at << ": no " << last << "\n" << session.screen().ScreenText();
  ASSERT_GE(bottom, 0) << at << ": no bottom frame below " << last << "\n"
                       << session.screen().ScreenText();
  for (int row = top + 1; row < bottom; ++row) {
    const std::string text = WithoutDesktop(rows[row]);
    EXPECT_TRUE(text.rfind("║", 0) == 0 || text.rfind("│", 0) == 0)
        << at << ": row " << row + 1 << " has no left frame: " << rows[row];
    const bool right = text.size() >= 3 && (text.ends_with("║") || text.ends_with("│") ||
                                            text.ends_with("▲") || text.ends_with("▼"));
    EXPECT_TRUE(right) << at << ": row " << row + 1 << " has no right frame: " << rows[row];
  }
}

struct Box {
  e2e::ProgramFolder folder{std::nullopt, false};
  e2e::PtySession session;

  Box(int rows, int cols, std::vector<std::string> args)
      : session(TEXTWIN_BOX, folder,
                {.rows = rows,
                 .cols = cols,
                 .env = {{"LANG", "C.UTF-8"}, {"ESCDELAY", "25"}},
                 .args = std::move(args),
                 .error_apart = true}) {
    EXPECT_TRUE(session.WaitShown()) << session.log();
  }

  int Finish(std::string_view keys) {
    session.Type(keys);
    const auto exit = session.WaitExit();
    EXPECT_TRUE(exit && exit->exited()) << session.log();
    e2e::ExpectTerminalGivenBack(session);
    return exit && exit->exited() ? exit->exit_status() : -1;
  }
};

std::vector<std::string> Menu(int items) {
  std::vector<std::string> args = {
      "--title", "Editor", "--menu", "Choose an editor:", "0", "0", "0"};
  for (int i = 1; i <= items; ++i) {
    args.push_back("tag" + std::to_string(i));
    args.push_back("item number " + std::to_string(i));
  }
  return args;
}

TEST(BoxFitsTheTerminal, AMessageAndAMenuShowWholeAt60By20) {
  Box message(20, 60, {"--title", "Notice", "--msgbox", std::string(kLong), "0", "0"});
  ExpectWholeBox(message.session, "OK", "a message box at 60 x 20");
  EXPECT_TRUE(message.session.screen().ShowsText("show its user.")) << "the text wraps, whole";
  EXPECT_EQ(message.Finish("\r"), 0);

  // Under a back title: in rows 2-20, the back title on row 1.
  Box titled(
      20, 60,
      {"--backtitle", "Installer", "--title", "Notice", "--msgbox", std::string(kLong), "0", "0"});
  ExpectWholeBox(titled.session, "OK", "a message box under a back title at 60 x 20");
  EXPECT_EQ(titled.session.screen().RowText(1).find("Installer"), 1U);
  EXPECT_EQ(titled.Finish("\r"), 0);

  // A back title longer than the display's row is cut there, with its mark in column 59.
  const std::string back_title =
      "Installing the packages of the base system: " + std::string(40, 'x');
  Box long_title(20, 60, {"--backtitle", back_title, "--msgbox", "Done", "0", "0"});
  EXPECT_EQ(long_title.session.screen().RowText(1), " " + back_title.substr(0, 57) + "»")
      << long_title.session.screen().ScreenText();
  EXPECT_EQ(long_title.Finish("\r"), 0);

  Box menu(20, 60, Menu(20));  // a list of 20 items: shrunk to the rows shown, scrolling
  ExpectWholeBox(menu.session, "Cancel", "a menu of 20 items at 60 x 20");
  EXPECT_EQ(menu.Finish("\r"), 0);
  EXPECT_EQ(menu.session.ErrorText(), "tag1");
}

TEST(BoxFitsTheTerminal, AResizeLaysTheBoxOutAnew) {
  Box menu(25, 80, Menu(20));
  ExpectWholeBox(menu.session, "Cancel", "at 80 x 25");
  const struct {
    int rows;
    int cols;
  } sizes[] = {{20, 60}, {12, 40}, {25, 80}, {20, 60}};
  for (const auto& size : sizes) {
    menu.session.Resize(size.rows, size.cols);
    ASSERT_TRUE(menu.session.WaitSettled());
    ExpectWholeBox(menu.session, "Cancel",
                   "resized to " + std::to_string(size.cols) + " x " + std::to_string(size.rows));
  }
  // The keys still reach it: Down twice, Enter.
  for (int i = 0; i < 2; ++i) {
    menu.session.Type("\x1b[B");
    ASSERT_TRUE(menu.session.WaitSettled());
  }
  EXPECT_EQ(menu.Finish("\r"), 0);
  EXPECT_EQ(menu.session.ErrorText(), "tag3");
}

}  // namespace
}  // namespace box
