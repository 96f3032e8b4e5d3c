// textwin-box's refusals and failures, in a pseudo-terminal as a script runs it: a box it
// lacks, a file it cannot read, an answer's descriptor not open for writing, an answer that cannot
// be written, and standard descriptors closed at the start. Each ends with a message where one can
// go and a non-zero status; a refusal comes before anything is drawn, and never with the usage in
// place of an answer.
#include <gtest/gtest.h>

#include <string>

#include "box/box_run.h"

namespace box {
namespace {

// Whether the program drew anything: it takes the terminal's screen of its own first.
bool Drew(const BoxRun& run) {
  return run.log.find("\x1b[?1049h") != std::string::npos;
}

TEST(BoxRefusals, BeforeAnythingIsDrawn) {
  struct Case {
    const char* what;
    const char* command;
    const char* message;  // on standard error
    int status;
  };
  const Case cases[] = {
      {"a box it lacks", R"("$BOX" --fselect /tmp 10 40)", "--fselect is a box", 255},
      {"a box it lacks, after options", R"("$BOX" --title Note --tailbox /etc/passwd 0 0)",
       "--tailbox is a box", 255},
      {"a text box's file that cannot be read", R"("$BOX" --textbox /nonexistent/file 0 0)",
       "cannot read /nonexistent/file", 255},
      {"a chain of boxes", R"("$BOX" --msgbox "Saved." 0 0 --and-widget --msgbox "Done." 0 0)",
       "--and-widget is a box", 255},
      {"a box it lacks, as whiptail", R"("$BOX" --personality whiptail --fselect /tmp 0 0)",
       "--fselect is a box", 255},
      {"an answer's descriptor not open", R"("$BOX" --output-fd 77 --inputbox "Name:" 0 0)",
       "descriptor 77 is not open for writing", 255},
      {"an answer's descriptor open for reading only",
       R"("$BOX" --output-fd 3 --inputbox "Name:" 0 0 3</dev/null)",
       "descriptor 3 is not open for writing", 255},
      {"an unknown option, as whiptail", R"("$BOX" --personality whiptail --bogus --msgbox x 0 0)",
       "--bogus: unknown option", 1},
      {"a size missing, as whiptail: the usage on standard error",
       R"("$BOX" --personality whiptail --msgbox x 0)", "Usage: textwin-box", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoxRun run = RunBox(TEXTWIN_BOX, c.command, "");
    ASSERT_TRUE(run.status.has_value()) << run.screen;
    EXPECT_EQ(*run.status, c.status);
    EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
    EXPECT_FALSE(Drew(run)) << run.log;
    // Standard output (the terminal here) holds no usage where an answer is looked for.
    EXPECT_EQ(run.log.find("Usage"), std::string::npos) << run.log;
  }
}

TEST(BoxRefusals, AnAnswerThatCannotBeWritten) {
  struct Case {
    const char* what;
    const char* command;
    const char* message;  // where one can go: the terminal here (standard output)
  };
  const Case cases[] = {
      {"standard error full", R"("$BOX" --inputbox "Name:" 0 0 2>/dev/full)",
       "could not be written to descriptor 2"},
      {"standard error closed at the start", R"("$BOX" --inputbox "Name:" 0 0 2>&-)",
       "closed when the program started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BoxRun run = RunBox(TEXTWIN_BOX, c.command, "Ann{Enter}");
    ASSERT_TRUE(run.status.has_value()) << run.screen;
    EXPECT_EQ(*run.status, 255);
    EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
  }
}

TEST(BoxRefusals, StandardDescriptorsClosedAtTheStart) {
  // With standard error closed, nothing of the program's own takes its number: a box without
  // an answer ends as it would otherwise, and an answer to standard output is written there.
  const BoxRun message = RunBox(TEXTWIN_BOX, R"("$BOX" --msgbox "Saved." 0 0 2>&-)", "{Enter}");
  ASSERT_TRUE(message.status.has_value()) << message.screen;
  EXPECT_EQ(*message.status, 0);
  const BoxRun answer =
      RunBox(TEXTWIN_BOX, R"("$BOX" --stdout --inputbox "Name:" 0 0 2>&- >/dev/null; echo "[$?]")",
             "Ann{Enter}");
  ASSERT_TRUE(answer.status.has_value()) << answer.screen;
  EXPECT_NE(answer.log.find("[0]"), std::string::npos) << answer.log;
}

}  // namespace
}  // namespace box
