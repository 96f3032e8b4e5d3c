// The pictures program run as the picture script runs it: into a scratch folder it
// writes an HTML page and ANSI art of every message window and of the restart notice, each
// read back cell by cell (glyph and attribute) and compared with the golden screen of its
// message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/expected_look.h"
#include "support/screen_fixture.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/utf8.h"

namespace {

namespace fs = std::filesystem;
using screen_fixture::Screen;

// Runs the pictures program with the arguments given; its exit status (-1: no normal exit).
int RunPictures(const std::vector<std::string>& args) {
  std::string program = "pictures";
  std::vector<std::string> copies = args;
  std::vector<char*> argv = {program.data()};
  for (std::string& arg : copies) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(PICTURES, argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) {
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), {}};
}

// The ANSI colour numbers 0-7 as CGA colours: red and blue swap.
constexpr uint8_t kCgaOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// ANSI art read back: 25 rows of 80 code page 437 bytes, each row ending in ESC [ 0 m CR LF,
// the attribute set by ESC [ 0 ; [1 ;] [5 ;] 3f ; 4b m where it changes. nullopt, with a
// failure, where the art is not of that form.
std::optional<Screen> ReadAnsiArt(std::string_view art) {
  Screen screen;
  uint8_t attr = 0;
  int row = 0;
  int col = 0;
  while (!art.empty()) {
    if (art.starts_with("\x1b[0m\r\n")) {
      if (col != textwin::pc::kColumns) {
        ADD_FAILURE() << "row " << row + 1 << " has " << col << " cells";
        return std::nullopt;
      }
      art.remove_prefix(6);
      ++row;
      col = 0;
      continue;
    }
    if (art.starts_with("\x1b[0;")) {
      const size_t end = art.find('m');
      if (end == std::string_view::npos) {
        ADD_FAILURE() << "an unfinished colour";
        return std::nullopt;
      }
      std::istringstream fields(std::string(art.substr(4, end - 4)));
      attr = 0;
      std::string field;
      while (std::getline(fields, field, ';')) {
        if (field == "1") {
          attr |= 0x08;
        } else if (field == "5") {
          attr |= 0x80;
        } else if (field.size() == 2 && field[0] == '3' && field[1] >= '0' && field[1] <= '7') {
          attr |= kCgaOfAnsi[field[1] - '0'];
        } else if (field.size() == 2 && field[0] == '4' && field[1] >= '0' && field[1] <= '7') {
          attr |= static_cast<uint8_t>(kCgaOfAnsi[field[1] - '0'] << 4);
        } else {
          ADD_FAILURE() << "colour field " << field;
          return std::nullopt;
        }
      }
      art.remove_prefix(end + 1);
      continue;
    }
    if (row >= textwin::pc::kRows || col >= textwin::pc::kColumns) {
      ADD_FAILURE() << "a cell beyond the page at row " << row + 1 << ", column " << col + 1;
      return std::nullopt;
    }
    const auto code = static_cast<uint8_t>(art.front());
    const int index = row * textwin::pc::kColumns + col;
    screen.glyphs[index] = textwin::pc::DecodeUtf8(textwin::pc::Cp437ToUtf8(code)).front();
    screen.attrs[index] = attr;
    art.remove_prefix(1);
    ++col;
  }
  if (row != textwin::pc::kRows) {
    ADD_FAILURE() << row << " rows";
    return std::nullopt;
  }
  return screen;
}

// The CGA colour of "#RRGGBB" in the VGA palette; -1 for none of its colours.
int CgaOfHex(std::string_view hex) {
  for (int cga = 0; cga < 16; ++cga) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", expected_look::kVga[cga][0],
                  expected_look::kVga[cga][1], expected_look::kVga[cga][2]);
    if (hex == text) {
      return cga;
    }
  }
  return -1;
}

// The text between open and close in html, from `from` on; nullopt where it is not there.
std::optional<std::string> Between(const std::string& html, std::string_view open,
                                   std::string_view close, size_t from = 0) {
  const size_t begin = html.find(open, from);
  if (begin == std::string::npos) {
    return std::nullopt;
  }
  const size_t end = html.find(close, begin + open.size());
  if (end == std::string::npos) {
    return std::nullopt;
  }
  return html.substr(begin + open.size(), end - begin - open.size());
}

// An HTML picture read back: the <pre class="screen">'s 25 lines of spans, each span's style
// naming its foreground and background in the VGA palette and class "blink" the blink bit,
// its text the cells' glyphs (&amp; &lt; &gt; &quot; read back). nullopt, with a failure,
// where the page is not of that form.
std::optional<Screen> ReadHtmlPicture(const std::string& html) {
  const std::optional<std::string> pre = Between(html, "<pre class=\"screen\">", "</pre>");
  if (!pre) {
    ADD_FAILURE() << "no screen in the page";
    return std::nullopt;
  }
  Screen screen;
  int row = 0;
  int col = 0;
  constexpr std::string_view kOpen = "<span style=\"color:";
  for (size_t at = 0; at < pre->size();) {
    if ((*pre)[at] == '\n') {
      if (col != textwin::pc::kColumns) {
        ADD_FAILURE() << "row " << row + 1 << " has " << col << " cells";
        return std::nullopt;
      }
      ++row;
      col = 0;
      ++at;
      continue;
    }
    if (pre->compare(at, kOpen.size(), kOpen) != 0) {
      ADD_FAILURE() << "not a span at " << pre->substr(at, 40);
      return std::nullopt;
    }
    const size_t tag_end = pre->find('>', at);
    const std::string tag = pre->substr(at, tag_end - at);
    const int fg = CgaOfHex(tag.substr(kOpen.size(), 7));
    const std::optional<std::string> background = Between(tag, "background:", "\"");
    const int bg = background ? CgaOfHex(*background) : -1;
    if (fg < 0 || bg < 0 || bg > 7) {
      ADD_FAILURE() << "colours outside the palette in " << tag;
      return std::nullopt;
    }
    const bool blink = tag.find("class=\"blink\"") != std::string::npos;
    const auto attr = static_cast<uint8_t>(fg | bg << 4 | (blink ? 0x80 : 0));
    const size_t text_end = pre->find("</span>", tag_end);
    std::string text = pre->substr(tag_end + 1, text_end - tag_end - 1);
    for (const auto& [entity, ch] : {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                     std::pair{"&quot;", "\""}, std::pair{"&amp;", "&"}}) {
      for (size_t found = text.find(entity); found != std::string::npos;
           found = text.find(entity, found + 1)) {
        text.replace(found, std::string_view(entity).size(), ch);
      }
    }
    for (const char32_t glyph : textwin::pc::DecodeUtf8(text)) {
      if (row >= textwin::pc::kRows || col >= textwin::pc::kColumns) {
        ADD_FAILURE() << "a cell beyond the page at row " << row + 1 << ", column " << col + 1;
        return std::nullopt;
      }
      screen.glyphs[row * textwin::pc::kColumns + col] = glyph;
      screen.attrs[row * textwin::pc::kColumns + col] = attr;
      ++col;
    }
    at = text_end + std::string_view("</span>").size();
  }
  if (row != textwin::pc::kRows) {
    ADD_FAILURE() << row << " rows";
    return std::nullopt;
  }
  return screen;
}

class ScreenPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("screen_pictures_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(ScreenPictures, EachPictureShowsItsMessageWindow) {
  ASSERT_EQ(RunPictures({folder_.string()}), 0);
  struct Case {
    const char* name;
    const char* fixture;
    const char* title;
  };
  const Case cases[] = {
      {"printer", "printer.txt", "PrinterMessage, error 25"},
      {"timeout", "timeout.txt", "TimeoutMessage, error 24"},
      {"modem", "modem.txt", "ModemMessage, error 68"},
      {"disk_full", "disk_full.txt", "DiskFullMessage, error 61"},
      {"config_missing", "config_missing.txt", "ConfigMissingMessage, error 53"},
      {"disk_error", "disk_error.txt", "DiskErrorMessage, error 70"},
      {"other_error", "other_error.txt", "OtherErrorMessage, error 62"},
      {"restart", "restart_notice.txt", "RestartNotice"},
  };
  std::set<std::string> want_files;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Screen want = screen_fixture::LoadNamed(c.fixture);
    const fs::path base = folder_ / c.name;
    want_files.insert(std::string(c.name) + ".html");
    want_files.insert(std::string(c.name) + ".ans");

    const std::string html = ReadAll(base.string() + ".html");
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(Between(html, "<title>", "</title>").value_or("no title"), c.title);
    if (const std::optional<Screen> got = ReadHtmlPicture(html)) {
      EXPECT_EQ(screen_fixture::Differences(want, *got), "") << "the HTML page";
    }
    if (const std::optional<Screen> got = ReadAnsiArt(ReadAll(base.string() + ".ans"))) {
      EXPECT_EQ(screen_fixture::Differences(want, *got), "") << "the ANSI art";
    }
  }
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
    files.insert(entry.path().filename().string());
  }
  EXPECT_EQ(files, want_files);
}

TEST_F(ScreenPictures, WithoutItsFolderItStopsAndAnUnwritableFolderFails) {
  EXPECT_EQ(RunPictures({}), 2);
  EXPECT_EQ(RunPictures({folder_.string(), "extra"}), 2);
  EXPECT_TRUE(fs::is_empty(folder_));
  EXPECT_EQ(RunPictures({(folder_ / "missing").string()}), 1);
}

}  // namespace
