// Emoji and wide characters, each followed by ASCII, through the terminal device in two judges
// that disagree on widths: libvterm 0.1.4 (Debian's), whose width table predates the emoji of
// Unicode 11 on and takes them as one cell, and tmux, which gives every character the C
// library's width (wcwidth: two cells for each of them). The page gives each of them two cells,
// by the East Asian Width table. Whatever width a judge takes, the renderer moves the cursor
// to the next cell absolutely after each wide character, so the ASCII after it lies in its own
// page cell in both: where a judge takes the character as one cell, the cell after it is left
// blank.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_session.h"
#include "textwin/pc/utf8.h"

namespace e2e {
namespace {

struct Wide {
  char32_t ch;
  int libvterm_cells;  // the cells libvterm 0.1.4 takes it for
  int tmux_cells;      // the cells tmux takes it for (the C library's wcwidth)
};
constexpr Wide kRow[] = {
    {U'\U0001F600', 2, 2},  // 😀 (Unicode 6.1): in libvterm's table
    {U'\U0001F970', 1, 2},  // 🥰 (Unicode 11): after libvterm's table
    {U'\U0001FAE0', 1, 2},  // 🫠 (Unicode 14)
    {U'\U0001F7E2', 1, 2},  // 🟢 (Unicode 12)
    {U'\u2B50', 2, 2},      // ⭐, wide in the East Asian table
    {U'\u4E2D', 2, 2},      // 中
};
constexpr int kLetters = static_cast<int>(std::size(kRow)) + 1;

// "A😀B🥰C…G": a letter before each character and one after the last. On the page letter k
// lies 3k cells right of A, its character's two cells right after it.
std::string RowText() {
  std::string text;
  for (int k = 0; k < kLetters; ++k) {
    text += static_cast<char>('A' + k);
    if (k < static_cast<int>(std::size(kRow))) {
      textwin::pc::AppendUtf8(text, kRow[k].ch);
    }
  }
  return text;
}

std::vector<std::string> MessageBoxArgs() {
  return {"--msgbox", RowText(), "7", "40"};
}

// A judge's cells of one row: each cell's character (0 for the second cell of a wide one).
using Cells = std::vector<char32_t>;

// Where A of "A…B…" lies in cells (letter B three cells right of it), or -1.
int ColumnOfA(const Cells& cells) {
  for (std::size_t col = 0; col + 3 < cells.size(); ++col) {
    if (cells[col] == U'A' && cells[col + 3] == U'B') {
      return static_cast<int>(col);
    }
  }
  return -1;
}

// Empty when each letter lies in its own page cell and each character right after its letter,
// taking width_of(character) cells there, the cells it does not take blank; else what differs.
template <typename WidthOf>
std::string RowDifferences(const Cells& cells, WidthOf width_of) {
  const int a = ColumnOfA(cells);
  if (a < 0) {
    return "no row with A and B three cells apart";
  }
  std::string differences;
  const auto expect = [&](int col, char32_t want, const std::string& what) {
    const char32_t seen = col < static_cast<int>(cells.size()) ? cells[col] : U'?';
    if (seen != want) {
      differences += what + " at cell " + std::to_string(col) + ": " + textwin::pc::Utf8(seen) +
                     " for " + textwin::pc::Utf8(want) + "\n";
    }
  };
  for (int k = 0; k < kLetters; ++k) {
    const int col = a + 3 * k;
    expect(col, static_cast<char32_t>(U'A' + k), "letter");
    if (k < static_cast<int>(std::size(kRow))) {
      expect(col + 1, kRow[k].ch, "character");
      expect(col + 2, width_of(kRow[k]) == 2 ? char32_t{0} : U' ',
             width_of(kRow[k]) == 2 ? "second half" : "cell left blank");
    }
  }
  return differences;
}

TEST(WideCharactersInJudges, LibvtermKeepsTheAsciiInItsCellsWithItsOldWidthTable) {
  ProgramFolder folder{std::nullopt, false};
  PtySession session(TEXTWIN_BOX, folder,
                     {.env = {{"LANG", "C.UTF-8"}}, .args = MessageBoxArgs(), .error_apart = true});
  ASSERT_TRUE(session.WaitShown()) << session.log();
  const vterm_emulator::Emulator& screen = session.screen();
  std::string differences = "no row shows the text";
  for (int row = 1; row <= screen.rows(); ++row) {
    Cells cells;
    for (int col = 1; col <= screen.cols(); ++col) {
      VTermScreenCell raw{};
      screen.RawCell(row, col, raw);
      cells.push_back(raw.chars[0] == static_cast<uint32_t>(-1) ? char32_t{0}
                      : raw.chars[0] == 0                       ? U' '
                                                                : char32_t{raw.chars[0]});
    }
    if (ColumnOfA(cells) >= 0) {
      differences = RowDifferences(cells, [](const Wide& wide) { return wide.libvterm_cells; });
      // libvterm's own width for each character, as the table states it.
      const int a = ColumnOfA(cells);
      for (int k = 0; k < static_cast<int>(std::size(kRow)); ++k) {
        EXPECT_EQ(screen.CellWidth(row, a + 3 * k + 2), kRow[k].libvterm_cells)
            << textwin::pc::Utf8(kRow[k].ch);
      }
      break;
    }
  }
  EXPECT_EQ(differences, "") << screen.ScreenText();
  session.Type("\r");
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit && exit->exited()) << session.log();
  EXPECT_EQ(exit->exit_status(), 0);
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      out.append(buffer, n);
    }
    pclose(pipe);
  }
  return out;
}

// capture-pane's text without its SGR sequences (-e).
std::string WithoutSgr(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      i = text.find('m', i);
      if (i == std::string::npos) {
        break;
      }
      continue;
    }
    plain += text[i];
  }
  return plain;
}

// A row of capture-pane -p as tmux's cells: each character takes its wcwidth (tmux's own rule,
// in the UTF-8 locale the test sets), the second cell of a wide one 0.
Cells TmuxCells(const std::string& row) {
  Cells cells;
  for (const char32_t ch : textwin::pc::DecodeUtf8(row)) {
    cells.push_back(ch);
    for (int more = wcwidth(static_cast<wchar_t>(ch)); more > 1; --more) {
      cells.push_back(0);
    }
  }
  return cells;
}

TEST(WideCharactersInJudges, TmuxKeepsTheAsciiInItsCellsWithTheCLibrarysWidths) {
  constexpr const char* kTmux = "/usr/bin/tmux";
  ASSERT_EQ(access(kTmux, X_OK), 0) << kTmux << " is missing: run scripts/install-deps.sh";
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (const Wide& wide : kRow) {
    ASSERT_EQ(wcwidth(static_cast<wchar_t>(wide.ch)), wide.tmux_cells)
        << textwin::pc::Utf8(wide.ch) << ": the C library's width is not the table's";
  }
  const ProgramFolder folder{std::nullopt, false};
  const std::filesystem::path& dir = folder.path();
  {
    std::ofstream script(dir / "run");
    script << "#!/bin/sh\nLANG=C.UTF-8 exec " << TEXTWIN_BOX << " --msgbox '" << RowText()
           << "' 7 40 2>/dev/null\n";
  }
  std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
  const std::string tmux = std::string("LANG=C.UTF-8 LC_ALL=C.UTF-8 ") + kTmux + " -u -S '" +
                           (dir / "sock").string() + "' ";
  Shell(tmux + "-f /dev/null new-session -d -x 80 -y 25 -c '" + dir.string() + "' '" +
        (dir / "run").string() + "'");
  std::string shown;
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string before = shown;
    shown = Shell(tmux + "capture-pane -p");
    if (shown == before && shown.find('G') != std::string::npos) {
      break;
    }
  }
  const std::string with_colours = Shell(tmux + "capture-pane -p -e");
  Shell(tmux + "kill-server");
  std::string differences = "no row shows the text";
  std::istringstream rows(shown);
  for (std::string row; std::getline(rows, row);) {
    const Cells cells = TmuxCells(row);
    if (ColumnOfA(cells) >= 0) {
      differences = RowDifferences(cells, [](const Wide& wide) { return wide.tmux_cells; });
      break;
    }
  }
  EXPECT_EQ(differences, "") << shown;
  // With the colours (-e) the pane holds the same characters, the ASCII in its own cells too.
  std::istringstream coloured(WithoutSgr(with_colours));
  std::istringstream plain(shown);
  for (std::string a, b; std::getline(coloured, a) && std::getline(plain, b);) {
    EXPECT_EQ(a.substr(0, a.find_last_not_of(' ') + 1), b.substr(0, b.find_last_not_of(' ') + 1));
  }
}

}  // namespace
}  // namespace e2e
