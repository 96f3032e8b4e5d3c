// With no terminal at all (pipes, no controlling terminal) keys come from standard input and
// each screen that waits for a key is written to standard output as plain text.
#include <gtest/gtest.h>

#include <sstream>

#include "support/pty_session.h"
#include "support/screens.h"

namespace e2e {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(NoTerminal, KeysFromStandardInputDriveAWholeRun) {
  struct Case {
    const char* name;
    const char* error_dat;
    const char* fixture;
    std::string input;
  };
  const Case cases[] = {
      {"any key", "53", "config_missing.txt", "x"},
      {"Enter as the key", "24", "timeout.txt", "\n"},
      {"other keys, then Escape", "62", "other_error.txt", "ab\r\x1b[A\x1b"},
      {"Escape as the last byte of input", "62", "other_error.txt", std::string(1, '\x1b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.error_dat);
    const PipedRun run = RunPiped(ERROR_REPORTER, folder, c.input);
    ASSERT_TRUE(run.exit.has_value()) << "still running at the deadline";
    EXPECT_EQ(run.exit->exit_status(), 0) << run.exit->Describe() << "\n" << run.err;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    // The screen that waits, as 25 lines, then the main application's line.
    const std::vector<std::string> lines = Lines(run.out);
    const std::vector<std::string> want = GlyphRows(screen_fixture::LoadNamed(c.fixture));
    ASSERT_GE(lines.size(), want.size() + 1) << run.out;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 25), want) << run.out;
    const auto report = FindStandInReport(run.out);
    ASSERT_TRUE(report.has_value()) << run.out;
    EXPECT_EQ(report->pid, run.pid);
    EXPECT_EQ(report->argv0, "RB.EXE");
    EXPECT_EQ(report->error_dat, "gone");
  }
}

TEST(NoTerminal, EndOfInputDuringAWaitStopsWithoutStartingTheMainApplication) {
  const std::pair<const char*, const char*> cases[] = {
      {"53", ""},     // any-key wait, no input at all
      {"62", ""},     // Escape wait, no input at all
      {"62", "abc"},  // Escape wait, input ends before an Escape
  };
  for (const auto& [error_dat, input] : cases) {
    SCOPED_TRACE(std::string("ERROR.DAT ") + error_dat + ", input \"" + input + "\"");
    ProgramFolder folder(error_dat);
    const PipedRun run = RunPiped(ERROR_REPORTER, folder, input);
    ASSERT_TRUE(run.exit.has_value()) << "still running at the deadline";
    EXPECT_EQ(run.exit->exit_status(), 1) << run.exit->Describe();
    EXPECT_NE((run.out + run.err).find("Input past end of file"), std::string::npos)
        << run.out << run.err;
    EXPECT_EQ((run.out + run.err).find("Hit any key"), std::string::npos);
    EXPECT_FALSE(FindStandInReport(run.out).has_value());
    // The file went at intake, before the wait.
    EXPECT_FALSE(folder.Has("ERROR.DAT"));
  }
}

TEST(NoTerminal, FatalStopBeforeAnyScreenIsAnErrorLine) {
  ProgramFolder folder(std::nullopt);
  const PipedRun run = RunPiped(ERROR_REPORTER, folder, "x");
  ASSERT_TRUE(run.exit.has_value());
  EXPECT_EQ(run.exit->exit_status(), 1) << run.exit->Describe();
  EXPECT_TRUE(run.err.starts_with("File not found")) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace e2e
