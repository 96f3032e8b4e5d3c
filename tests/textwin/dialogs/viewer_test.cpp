// The text viewer: files of every kind read as rows (binary, empty, a FIFO fed then closed, a
// folder, a missing file, a very long line, 100,000 lines, past the bound), its keys, wheel and
// clicks as tables of steps, its searches, and a file it cannot read refused before anything
// is drawn.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/dialog_machine.h"
#include "support/screen_fixture.h"

namespace {

using dialog_test::AttrAt;
using dialog_test::Char;
using dialog_test::Key;
using dialog_test::Mouse;
using dialog_test::Press;
using dialog_test::Release;
using dialog_test::RowText;
using textwin::dialogs::Ending;
using textwin::dialogs::Outcome;
namespace dialogs = textwin::dialogs;
namespace fs = std::filesystem;
namespace key = textwin::pc::key;
using Action = textwin::pc::MouseReport::Action;

class ViewerTest : public dialog_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    folder_ = fs::path(::testing::TempDir()) /
              ("viewer_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  static std::string Numbered(int lines) {
    std::string text;
    for (int line = 1; line <= lines; ++line) {
      text += "Line " + std::to_string(line) + "\n";
    }
    return text;
  }

  fs::path folder_;
};

// Every kind of file as a row: what was read, its lines, and what the viewer would show.
TEST_F(ViewerTest, FilesOfEveryKind) {
  std::string all_bytes;
  for (int byte = 0; byte < 256; ++byte) {
    if (byte != '\n') {
      all_bytes += static_cast<char>(byte);
    }
  }
  struct Case {
    const char* what;
    std::string bytes;
    int lines;
    std::string first_shown;  // line 0 as shown, as UTF-8 (the first 12 characters)
  };
  const Case cases[] = {
      {"empty", "", 0, ""},
      {"no final line feed", "a\nb", 2, "a"},
      {"a final line feed adds no line", "a\nb\n", 2, "a"},
      {"only line feeds", "\n\n\n", 3, ""},
      {"CR LF lines", "one\r\ntwo\r\n", 2, "one"},
      {"tabs to stops of 8", "a\tb\tc", 1, "a       b   "},
      {"control bytes as glyphs", std::string("\x01\x02\x1b\x7f", 4), 1, "☺☻←⌂"},
      {"a NUL as the blank glyph", std::string("a\0b", 3), 1, "a b"},
      {"UTF-8 as characters", "Caf\xC3\xA9 \xE2\x82\xAC", 1, "Café €"},
      {"Latin-1 bytes as glyphs", "Caf\xE9", 1, "CafΘ"},
      {"a cut sequence as its bytes", "\xE2\x82", 1, "Γé"},
      {"every byte", all_bytes, 1, " ☺☻♥♦♣♠•◘   "},  // then a tab
  };
  for (const Case& c : cases) {
    const dialogs::TextFile file = dialogs::ReadTextFile(Write("file", c.bytes));
    ASSERT_TRUE(file.ok()) << c.what << ": " << file.error;
    EXPECT_FALSE(file.cut) << c.what;
    EXPECT_EQ(file.bytes, c.bytes) << c.what;
    ASSERT_EQ(file.line_count(), c.lines) << c.what;
    if (c.lines > 0) {
      EXPECT_EQ(dialogs::Utf8Of(dialogs::ShownLine(file.Line(0), 0, 12)), c.first_shown) << c.what;
    }
    // Each opens in a viewer, and the page is the code page's glyphs of it.
    dialogs::TextViewer viewer({.path = Write("file", c.bytes)});
    viewer.Open();
    viewer.Close();
  }
}

// A line's cells from a column on, and how many it has: what a view scrolled to the right
// decodes without keeping what lies before it.
TEST_F(ViewerTest, ALinesCellsFromAColumn) {
  struct Case {
    std::string bytes;
    std::size_t first;
    std::size_t count;
    std::string shown;
    std::size_t width;
  };
  const Case cases[] = {
      {"a\tb", 0, 3, "a  ", 9},
      {"a\tb", 3, 6, "     b", 9},  // into a tab's blanks
      {"Caf\xC3\xA9", 3, 5, "é", 4},
      {"abc", 5, 2, "", 3},
      {"x\xE9y", 1, 1, "Θ", 3},
      {"abc", 0, 0, "", 3},
      {"\xE2\x82", 0, 9, "Γé", 2},  // a piece cut short: a glyph a byte
      {"", 0, 4, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialogs::Utf8Of(dialogs::ShownLine(c.bytes, c.first, c.count)), c.shown)
        << c.bytes << " from " << c.first;
    EXPECT_EQ(dialogs::ShownWidth(c.bytes), c.width) << c.bytes;
  }
  // Other tab stops (dialog's --tab-len); below 1 counts as 1.
  EXPECT_EQ(dialogs::Utf8Of(dialogs::ShownLine("a\tb\tc", 0, 20, 4)), "a   b   c");
  EXPECT_EQ(dialogs::Utf8Of(dialogs::ShownLine("a\tb", 0, 20, 1)), "a b");
  EXPECT_EQ(dialogs::Utf8Of(dialogs::ShownLine("a\tb", 0, 20, 0)), "a b");
  EXPECT_EQ(dialogs::ShownWidth("\t\tx", 3), 7U);
}

TEST_F(ViewerTest, FilesThatCannotBeReadAreErrorsNamingThem) {
  const std::string missing = (folder_ / "missing.txt").string();
  struct Case {
    const char* what;
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {"missing", missing, "cannot read " + missing + ": No such file or directory"},
      {"a folder", folder_.string(), "cannot read " + folder_.string() + ": it is a folder"},
      {"under a file", Write("plain", "x") + "/inside",
       "cannot read " + (folder_ / "plain").string() + "/inside: Not a directory"},
      {"an empty name", "", "cannot read : No such file or directory"},
  };
  for (const Case& c : cases) {
    const dialogs::TextFile file = dialogs::ReadTextFile(c.path);
    EXPECT_FALSE(file.ok()) << c.what;
    EXPECT_EQ(file.error, c.error) << c.what;
    EXPECT_TRUE(file.bytes.empty()) << c.what;
    // The viewer refuses it before anything is drawn: the page stays as it was.
    const screen_fixture::Screen before = screen_fixture::FromPage(textwin::pc::TheMachine());
    host_.Type(key::kEnter);
    try {
      dialogs::ViewFile(Events(), {.path = c.path});
      ADD_FAILURE() << c.what << ": no FileError";
    } catch (const dialogs::FileError& error) {
      EXPECT_EQ(std::string(error.what()), c.error) << c.what;
    }
    EXPECT_EQ(
        screen_fixture::Differences(before, screen_fixture::FromPage(textwin::pc::TheMachine())),
        "")
        << c.what;
    EXPECT_EQ(textwin::Library().WindowCount, 0) << c.what;
  }
}

// A FIFO is read until its writer closes it, however it is fed.
TEST_F(ViewerTest, AFifoFedThenClosedIsReadToItsEnd) {
  const std::string path = (folder_ / "fifo").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const std::string part = Numbered(5000);  // beyond a pipe's buffer, in several writes
  std::thread writer([&] {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 3; ++i) {
      for (size_t at = 0; at < part.size();) {
        const ssize_t wrote = ::write(fd, part.data() + at, part.size() - at);
        ASSERT_GT(wrote, 0);
        at += static_cast<size_t>(wrote);
      }
    }
    ::close(fd);
  });
  const dialogs::TextFile file = dialogs::ReadTextFile(path);
  writer.join();
  ASSERT_TRUE(file.ok()) << file.error;
  EXPECT_EQ(file.bytes, part + part + part);
  EXPECT_EQ(file.line_count(), 15000);
  EXPECT_FALSE(file.cut);
}

// Past the bound the rest is not read; the viewer says so on a last line of its own.
TEST_F(ViewerTest, AFileLongerThanTheBoundIsCutAndSaysSo) {
  const std::string path = Write("big", Numbered(1000));  // 8,893 bytes
  const dialogs::TextFile file = dialogs::ReadTextFile(path, 100);
  EXPECT_TRUE(file.cut);
  EXPECT_EQ(file.bytes.size(), 100U);
  EXPECT_EQ(file.line_count(), 14);  // lines 1-13, and "Line " of line 14
  EXPECT_EQ(file.Line(13), "Line ");
  EXPECT_FALSE(dialogs::ReadTextFile(path, 8893).cut);  // exactly the bound: all of it

  dialogs::TextViewer viewer({.path = path, .height = 10, .width = 60, .limit = 100});
  viewer.Open();
  EXPECT_EQ(viewer.line_count(), 15);
  viewer.Take(Key(key::kEnd));
  const textwin::pc::Rect box = viewer.rect();
  EXPECT_EQ(RowText(box.top + 6, box.left + 2, 46),
            "»» read up to 100 bytes: the rest is not shown");
  viewer.Close();

  dialogs::TextViewer mib({.path = path, .limit = std::size_t{1} << 20});
  EXPECT_EQ(mib.line_count(), 1000);  // within 1 MiB: not cut

  // A device that never ends is read up to the bound.
  const dialogs::TextFile zeros = dialogs::ReadTextFile("/dev/zero", std::size_t{1} << 20);
  ASSERT_TRUE(zeros.ok()) << zeros.error;
  EXPECT_TRUE(zeros.cut);
  EXPECT_EQ(zeros.bytes.size(), std::size_t{1} << 20);
  EXPECT_EQ(zeros.line_count(), 1);
  EXPECT_EQ(dialogs::ShownWidth(zeros.Line(0)), std::size_t{1} << 20);
}

// A line of a million characters: the columns scroll to its end, and no further.
TEST_F(ViewerTest, AVeryLongLineScrollsToItsEnd) {
  std::string line(1000000, 'x');
  line += "END";
  dialogs::TextViewer viewer({.path = Write("long", "short\n" + line + "\n")});
  viewer.Open();
  const textwin::pc::Rect box = viewer.rect();
  ASSERT_EQ(box.cols, 78);  // the widest box: CW = 74
  EXPECT_EQ(viewer.first_column(), 0);
  viewer.Take(Char('/'));
  for (const char ch : std::string("END")) {
    viewer.Take(Char(ch));
  }
  viewer.Take(Key(key::kEnter));
  EXPECT_EQ(viewer.match_line(), 1);
  EXPECT_EQ(viewer.first_column(), 1000003 - 74);
  EXPECT_EQ(RowText(box.top + 3, box.left + 2 + 71, 3), "END");
  EXPECT_EQ(AttrAt(box.top + 3, box.left + 2 + 71), 0x2F);  // the match in the bar's colours
  viewer.Take(Key(key::kRight));
  EXPECT_EQ(viewer.first_column(), 1000003 - 74);
  viewer.Take(Char('0'));
  EXPECT_EQ(viewer.first_column(), 0);
  viewer.Close();
}

// 100,000 lines: the ends, the percentage, a search from the end back to the start.
TEST_F(ViewerTest, AHundredThousandLines) {
  dialogs::TextViewer viewer({.path = Write("lines", Numbered(100000))});
  viewer.Open();
  const textwin::pc::Rect box = viewer.rect();
  ASSERT_EQ(box.rows, 24);  // the tallest box: 19 rows of text
  EXPECT_EQ(RowText(box.top + box.rows - 1, box.left + box.cols - 7, 5), "═ 0% ");
  viewer.Take(Key(key::kEnd));
  EXPECT_EQ(viewer.top_line(), 100000 - 19);
  EXPECT_EQ(RowText(box.top + box.rows - 3 - 1, box.left + 2, 11), "Line 100000");
  EXPECT_EQ(RowText(box.top + box.rows - 1, box.left + box.cols - 8, 6), " 100% ");
  viewer.Take(Char('?'));
  for (const char ch : std::string("Line 1\n")) {
    viewer.Take(ch == '\n' ? Key(key::kEnter) : Char(ch));
  }
  EXPECT_EQ(viewer.match_line(), 19998);  // "Line 19999": the first above the view with it
  EXPECT_EQ(viewer.top_line(), 19998);
  viewer.Take(Key(key::kHome));
  viewer.Take(Key(key::kPgDn));
  EXPECT_EQ(viewer.top_line(), 19);
  viewer.Close();
}

// The scroll keys and the wheel, step by step, on 40 lines in 10 rows of a box 30 wide.
TEST_F(ViewerTest, ScrollKeysAndTheWheel) {
  std::string text = Numbered(39) + std::string(50, 'w') + "\n";
  dialogs::TextViewer viewer({.path = Write("steps", text), .height = 15, .width = 30});
  viewer.Open();
  ASSERT_EQ(viewer.view_rows(), 10);  // CW = 26: the widest line of 50 scrolls 24 columns
  struct Step {
    textwin::pc::Event event;
    int top;
    int column;
  };
  const Step steps[] = {
      {Key(key::kUp), 0, 0},
      {Key(key::kDown), 1, 0},
      {Char('j'), 2, 0},
      {Char('k'), 1, 0},
      {Key(key::kPgDn), 11, 0},
      {Key(key::kSpace), 21, 0},
      {Key(key::kPgDn), 30, 0},  // the last line at the bottom row at most
      {Key(key::kDown), 30, 0},
      {Key(key::kPgUp), 20, 0},
      {Char('b'), 10, 0},
      {Char('B'), 0, 0},
      {Char('G'), 30, 0},
      {Char('b'), 20, 0},
      {Key(key::kPgUp), 10, 0},
      {Key(key::kHome), 0, 0},
      {Char('G'), 30, 0},
      {Char('g'), 0, 0},
      {Key(key::kEnd), 30, 0},
      {Key(key::kRight), 30, 1},
      {Char('l'), 30, 2},
      {Char('h'), 30, 1},
      {Key(key::kLeft), 30, 0},
      {Key(key::kLeft), 30, 0},
      {Mouse(Action::kWheelUp, 1, 1), 27, 0},
      {Mouse(Action::kWheelDown, 1, 1), 30, 0},
      {Char('x'), 30, 0},       // other keys do nothing
      {Key(key::kTab), 30, 0},  // nor does Tab with one button
      {textwin::pc::TimeoutEvent(), 30, 0},
  };
  for (const Step& step : steps) {
    EXPECT_FALSE(viewer.Take(step.event));
    EXPECT_EQ(viewer.top_line(), step.top) << textwin::pc::key::KeyName(step.event.key);
    EXPECT_EQ(viewer.first_column(), step.column) << textwin::pc::key::KeyName(step.event.key);
  }
  for (int i = 0; i < 30; ++i) {
    viewer.Take(Key(key::kRight));
  }
  EXPECT_EQ(viewer.first_column(), 24);
  viewer.Close();
}

// The marks: ↕ on one row scrolled both ways; none when everything is in view.
TEST_F(ViewerTest, MarksAndPercentage) {
  dialogs::TextViewer one({.path = Write("three", "a\nb\nc\n"), .height = 6, .width = 20});
  one.Open();
  ASSERT_EQ(one.view_rows(), 1);
  const textwin::pc::Rect box = one.rect();
  EXPECT_EQ(RowText(box.top + 2, box.left + box.cols - 1, 1), "▼");
  one.Take(Key(key::kDown));
  EXPECT_EQ(RowText(box.top + 2, box.left + box.cols - 1, 1), "↕");
  EXPECT_EQ(RowText(box.top + 5, box.left + 13, 5), " 66% ");
  one.Close();

  dialogs::TextViewer all({.path = Write("two", "a\nb\n")});
  all.Open();
  const textwin::pc::Rect fit = all.rect();
  EXPECT_EQ(fit.rows, 7);
  EXPECT_EQ(RowText(fit.top + 2, fit.left + fit.cols - 1, 1), "║");
  EXPECT_EQ(RowText(fit.top + 3, fit.left + fit.cols - 1, 1), "║");
  all.Close();
}

std::string Describe(const Outcome& outcome) {
  switch (outcome.ending) {
    case Ending::kNotYet:
      return "not yet";
    case Ending::kButton:
      return "button " + std::to_string(outcome.button);
    case Ending::kEscape:
      return "Escape";
    case Ending::kInputEnded:
      return "end of input";
  }
  return "?";
}

TEST_F(ViewerTest, HowItEnds) {
  // A box of 10 x 20: at row 8, column 30; [ Exit ] at columns 36-43 on row 16.
  const std::string path = Write("ends", Numbered(30));
  struct Case {
    const char* what;
    std::vector<textwin::pc::Event> events;
    Outcome outcome;
  };
  const Case cases[] = {
      {"Enter", {Key(key::kEnter)}, Outcome{Ending::kButton, 0}},
      {"Escape", {Key(key::kEscape)}, Outcome{Ending::kEscape, -1}},
      {"Alt with the hot letter", {Key(key::Alt('e'))}, Outcome{Ending::kButton, 0}},
      {"e alone scrolls nothing and ends nothing",
       {Char('e'), Char('q')},
       Outcome{Ending::kInputEnded, -1}},
      {"a click on the button", {Press(16, 38), Release(16, 38)}, Outcome{Ending::kButton, 0}},
      {"pressed on it, released off it",
       {Press(16, 38), Release(16, 30)},
       Outcome{Ending::kInputEnded, -1}},
      {"Escape in a search gives up the search only",
       {Char('/'), Char('x'), Key(key::kEscape), Key(key::kEnter)},
       Outcome{Ending::kButton, 0}},
      {"Enter in a search searches",
       {Char('/'), Char('9'), Key(key::kEnter)},
       Outcome{Ending::kInputEnded, -1}},
      {"the end of the input", {}, Outcome{Ending::kInputEnded, -1}},
  };
  for (const Case& c : cases) {
    for (const textwin::pc::Event& event : c.events) {
      host_.Send(event);
    }
    const Outcome got = dialogs::ViewFile(Events(), {.path = path, .height = 10, .width = 20});
    EXPECT_EQ(Describe(got), Describe(c.outcome)) << c.what;
  }
}

// Searches forward and backward, n and N, the case as typed, not found, typing and giving up.
TEST_F(ViewerTest, Searches) {
  const std::string text =
      "alpha\nbeta\nGamma\ndelta\ngamma ray\nepsilon\nzeta\neta\ntheta\niota\nkappa\n"
      "lambda\nmu\nnu\n";
  dialogs::TextViewer viewer({.path = Write("greek", text), .height = 9, .width = 30});
  viewer.Open();
  ASSERT_EQ(viewer.view_rows(), 4);
  const textwin::pc::Rect box = viewer.rect();
  const int line_row = box.top + box.rows - 3;
  auto type = [&](const std::string& keys) {
    for (const char ch : keys) {
      viewer.Take(ch == '\n'     ? Key(key::kEnter)
                  : ch == '\b'   ? Key(key::kBackspace)
                  : ch == '\x1b' ? Key(key::kEscape)
                                 : Char(ch));
    }
  };
  struct Step {
    const char* keys;
    int match;  // the match's line
    int top;
  };
  const Step steps[] = {
      {"/gamma\n", 4, 4},  // the case as typed: not "Gamma"
      {"/amma\n", 4, 4},   // from the match in view on: none further, it stays
      {"N", 2, 2},         // back up: "Gamma"
      {"n", 4, 4},         // the next one below the match
      {"/eta\n", 6, 6},    // from the match on: "zeta"
      {"n", 7, 7},
      {"n", 8, 8},
      {"n", 8, 8},    // "theta" is the last one ("beta" is above)
      {"?\n", 7, 7},  // an empty search repeats the last one, backward now
      {"n", 6, 6},
      {"N", 7, 7},
      {"/mu\n", 12, 10},  // the end: the view stops with the last line at the bottom row
      {"/zz\b\bnu\n", 13, 10},
      {"/lambda\x1b", 13, 10},  // given up: nothing searched
  };
  for (const Step& step : steps) {
    type(step.keys);
    EXPECT_FALSE(viewer.done()) << step.keys;
    EXPECT_FALSE(viewer.searching()) << step.keys;
    EXPECT_EQ(viewer.match_line(), step.match) << step.keys;
    EXPECT_EQ(viewer.top_line(), step.top) << step.keys;
  }
  // A character beyond the code page is searched for as typed (its key is the code page's '?').
  {
    dialogs::TextViewer euro({.path = Write("euro", "price ?\nprice \xE2\x82\xAC 5\n")});
    euro.Open();
    euro.Take(Char('?'));  // a backward search: none above the top line
    euro.Take(Key(key::kEscape));
    euro.Take(Char('/'));
    euro.Take(Key(textwin::pc::CharKey('?', U'\u20AC')));
    euro.Take(Key(key::kEnter));
    EXPECT_EQ(euro.match_line(), 1);
    EXPECT_EQ(euro.match_column(), 6);
    euro.Close();
  }
  // What the search line and the notice show.
  type("/ka");
  EXPECT_TRUE(viewer.searching());
  EXPECT_EQ(RowText(line_row, box.left + 2, 4), "/ka ");
  EXPECT_EQ(AttrAt(line_row, box.left + 2), 0x0F);
  EXPECT_EQ(AttrAt(line_row, box.left + 5), 0x70);  // the cursor
  viewer.Take(textwin::pc::PasteEvent("pp\na"));
  EXPECT_EQ(RowText(line_row, box.left + 2, 7), "/kappa ");
  type("\n");
  EXPECT_EQ(viewer.match_line(), 13);  // "kappa" is in view, not below the match: none
  type("g/omega\n");
  EXPECT_EQ(RowText(line_row, box.left + 2, 16), "Not found: omega");
  EXPECT_EQ(AttrAt(line_row, box.left + 2), 0x1E);
  type("j");
  EXPECT_EQ(RowText(line_row, box.left + 2, 16), std::string(16, ' '));
  viewer.Close();
}

}  // namespace
