// The pictures of demo pages: each HTML picture, read back as text, is the page the tour shows
// (the tour's fixtures), and each dialog's picture the dialog's screen (the dialogs' fixtures);
// unknown page names are refused before anything is written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_fixture.h"
#include "support/screen_fixture.h"
#include "textwin/pc/utf8.h"

namespace {

namespace fs = std::filesystem;

// Runs the pictures program with the arguments given; returns its exit status (-1: no normal exit).
int RunPictures(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = "pictures";
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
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
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The screen's text in an HTML picture: the <pre class="screen"> with its tags dropped and
// &amp; &lt; &gt; read back, each line's trailing blanks trimmed.
std::string HtmlScreenText(const std::string& html) {
  const std::string open = "<pre class=\"screen\">";
  const size_t begin = html.find(open);
  const size_t end = html.find("</pre>");
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    ADD_FAILURE() << "no screen in the picture";
    return {};
  }
  std::string text;
  for (size_t i = begin + open.size(); i < end; ++i) {
    if (html[i] == '<') {
      i = html.find('>', i);
      continue;
    }
    if (html[i] == '&') {
      const size_t semi = html.find(';', i);
      const std::string entity = html.substr(i, semi - i + 1);
      text += entity == "&amp;" ? "&" : entity == "&lt;" ? "<" : entity == "&gt;" ? ">" : entity;
      i = semi;
      continue;
    }
    text += html[i];
  }
  std::istringstream lines(text);
  std::string trimmed;
  std::string line;
  while (std::getline(lines, line)) {
    line.erase(line.find_last_not_of(' ') + 1);
    trimmed += line + "\n";
  }
  return trimmed;
}

using demo_test::Fixture;

// The glyphs of a dialog's fixture as HtmlScreenText gives a picture's: each row's trailing
// blanks trimmed.
std::string DialogFixtureText(const std::string& name) {
  const screen_fixture::Screen screen =
      screen_fixture::Load(std::string(TEST_FIXTURE_DIR) + "/dialogs/" + name);
  std::string text;
  for (int row = 1; row <= textwin::pc::kRows; ++row) {
    std::u32string line;
    for (int col = 1; col <= textwin::pc::kColumns; ++col) {
      line += screen.glyph(row, col);
    }
    line.erase(line.find_last_not_of(U' ') + 1);
    for (const char32_t ch : line) {
      text += textwin::pc::Utf8(ch);
    }
    text += "\n";
  }
  return text;
}

class DemoPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("demo_pictures_test_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(DemoPictures, EachPictureIsThePageTheTourShows) {
  ASSERT_EQ(RunPictures({folder_.string(), "frames", "text"}), 0);
  struct Case {
    const char* name;
    const char* fixture;
  };
  for (const Case& c : {Case{"frames", "frames.txt"}, Case{"text", "text.txt"}}) {
    SCOPED_TRACE(c.name);
    const fs::path base = folder_ / (std::string("demo_") + c.name);
    EXPECT_EQ(HtmlScreenText(ReadAll(base.string() + ".html")), Fixture(c.fixture));
    // ANSI art: 25 rows, each ending in CR LF.
    const std::string ansi = ReadAll(base.string() + ".ans");
    size_t rows = 0;
    for (size_t at = ansi.find("\r\n"); at != std::string::npos; at = ansi.find("\r\n", at + 2)) {
      ++rows;
    }
    EXPECT_EQ(rows, 25U);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 4);
}

TEST_F(DemoPictures, EachDialogPictureIsTheDialogsScreen) {
  const std::vector<std::string> names = {"message",   "question", "menu",    "checklist",
                                          "input",     "gauge",    "info",    "viewer",
                                          "scrolling", "pause",    "backdrop"};
  std::vector<std::string> args = {folder_.string()};
  for (const std::string& name : names) {
    args.push_back("dialog_" + name);
  }
  ASSERT_EQ(RunPictures(args), 0);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path base = folder_ / ("dialog_" + name);
    EXPECT_EQ(HtmlScreenText(ReadAll(base.string() + ".html")), DialogFixtureText(name + ".txt"));
    EXPECT_TRUE(fs::exists(base.string() + ".ans"));
  }
}

TEST_F(DemoPictures, RefusesUnknownNamesAndMissingArgumentsWritingNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {folder_.string(), "frames", "no-such-page"},  // checked before the first is written
      {folder_.string(), ""},
      {},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.size() > 1 ? "names: " + args.back() : "too few arguments");
    EXPECT_EQ(RunPictures(args), 2);
    EXPECT_TRUE(fs::is_empty(folder_));
  }
}

TEST_F(DemoPictures, AnUnwritableFolderFails) {
  EXPECT_EQ(RunPictures({(folder_ / "missing").string(), "frames"}), 1);
}

}  // namespace
