// Characters beyond the code page on the console under wine: what the typed calls write is on
// the console's cells as ReadConsoleOutputW gives them back (tests/support/console_plane.cpp
// writes them and reads them back): each character as its UTF-16 unit, a wide one over two
// cells flagged COMMON_LVB_LEADING_BYTE (0x0100) and COMMON_LVB_TRAILING_BYTE (0x0200), one
// outside the basic plane, which a console cell cannot hold, as U+FFFD, and the ASCII after a
// wide character in its own cell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/pty_session.h"
#include "wine/wine_run.h"

namespace wine {
namespace {

using std::chrono::milliseconds;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(WineConsolePlane, TheConsoleCellsHoldTheTypedCharactersAndTheWideOnesHalves) {
  WineFolder folder(std::nullopt, false);
  e2e::PtySession session(folder.Runner(WindowsProgram("console_plane.exe")), folder.folder(),
                          {.rows = 25, .cols = 80, .env = WineEnvironment()});
  const auto exit = session.WaitExit(milliseconds(20000));
  ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  // Yellow on blue is 0x1E, the window's white on blue 0x1F, the page's blank 0x07.
  EXPECT_EQ(ReadFile(folder.path() / "cells.txt"),
            // Łukasz€, then a blank of the page.
            "row 2 col 3: 0141/001E 0075/001E 006B/001E 0061/001E 0073/001E 007A/001E "
            "20AC/001E 0020/0007\n"
            // 中文x: two cells each, then x in its own cell.
            "row 3 col 3: 4E2D/011E 4E2D/021E 6587/011E 6587/021E 0078/001E 0020/0007\n"
            // 😀x: U+FFFD on both halves, then x.
            "row 4 col 3: FFFD/011E FFFD/021E 0078/001E 0020/0007\n"
            // a中b at column 79: 中 would be cut by the page's last column, so two blanks.
            "row 5 col 78: 0020/0007 0061/001E 0020/001E\n"
            "row 6 col 1: 0020/001E 0062/001E 0020/0007\n"
            // 日本x in a window's first row.
            "row 9 col 2: 65E5/011F 65E5/021F 672C/011F 672C/021F 0078/001F 0020/001F\n");
}

}  // namespace
}  // namespace wine
