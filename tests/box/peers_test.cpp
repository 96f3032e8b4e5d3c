// textwin-box against dialog (and whiptail, for the options and keys the two share) on the
// same command lines and the same keys, each in a pseudo-terminal: the same exit status and
// the same answer on standard error. The one table below holds every command line and its
// keys; each row runs as a test of its own, in every program it names.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include "box/box_run.h"

namespace box {
namespace {

enum class Peers {
  kDialog,  // dialog alone: whiptail lacks the option or the hot letter, takes the keys
            // otherwise (Tab goes to OK first in its lists), or answers otherwise (its
            // checklist quotes every tag; it refuses an unknown option with 1)
  kBoth,    // dialog and whiptail
};

struct Row {
  const char* what;
  const char* command;  // for /bin/sh -c; "$BOX" is the program
  const char* keys;     // box/box_run.h's KeyPieces
  int status;
  const char* answer;  // what standard error holds; nullptr: an error message, not compared
  Peers peers;
};

#define MENU_ARGS R"(--menu "Pick a fruit:" 0 0 0 apple Apple banana Banana cherry Cherry)"
#define MENU R"("$BOX" )" MENU_ARGS
#define LONG_MENU \
  R"("$BOX" --menu "Pick one of thirty:" 14 40 6 $(i=1; while [ $i -le 30 ]; do echo "item$i Item$i"; i=$((i + 1)); done))"
#define CHECKLIST                                                                               \
  R"("$BOX" --checklist "Toppings:" 0 0 0 cheese Cheese on "green pepper" "Green pepper" off )" \
  R"(ham Ham off)"
#define RADIOLIST R"("$BOX" --radiolist "Size:" 0 0 0 s Small off m Medium on l Large off)"

const Row kRows[] = {
    // The message box.
    {"message, OK", R"("$BOX" --msgbox "Saved." 0 0)", "{Enter}", 0, "", Peers::kBoth},
    {"message, Space", R"("$BOX" --msgbox "Saved." 0 0)", "{Space}", 0, "", Peers::kBoth},
    {"message, Escape", R"("$BOX" --msgbox "Saved." 0 0)", "{Esc}", 255, "", Peers::kBoth},
    {"message, sizes of 0 fitting lines and a long line",
     R"("$BOX" --msgbox "The report is written.\nIt holds the ledger of the month, every line of it checked twice against the bank's own statements of the same days." 0 0)",
     "{Enter}", 0, "", Peers::kBoth},
    {"message, larger than the page", R"("$BOX" --msgbox "Saved." 40 120)", "{Enter}", 0, "",
     Peers::kBoth},
    {"message, title, back title and label",
     R"("$BOX" --backtitle "Installer" --title "Done" --ok-button "Fine" --msgbox "Saved." 8 30)",
     "{Enter}", 0, "", Peers::kBoth},
    // The question.
    {"question, Yes", R"("$BOX" --yesno "Go on?" 0 0)", "{Enter}", 0, "", Peers::kBoth},
    {"question, Tab to No", R"("$BOX" --yesno "Go on?" 0 0)", "{Tab}{Enter}", 1, "", Peers::kBoth},
    {"question, Right to No and Left back", R"("$BOX" --yesno "Go on?" 0 0)",
     "{Right}{Left}{Enter}", 0, "", Peers::kBoth},
    {"question, Right to No", R"("$BOX" --yesno "Go on?" 0 0)", "{Right}{Enter}", 1, "",
     Peers::kBoth},
    {"question, the letter n", R"("$BOX" --yesno "Go on?" 0 0)", "n", 1, "", Peers::kDialog},
    {"question, the letter y", R"("$BOX" --yesno "Go on?" 0 0)", "y", 0, "", Peers::kDialog},
    {"question, Escape", R"("$BOX" --yesno "Go on?" 0 0)", "{Esc}", 255, "", Peers::kBoth},
    {"question, --defaultno", R"("$BOX" --defaultno --yesno "Go on?" 0 0)", "{Enter}", 1, "",
     Peers::kBoth},
    {"question, --defaultno, Tab to Yes", R"("$BOX" --defaultno --yesno "Go on?" 0 0)",
     "{Tab}{Enter}", 0, "", Peers::kBoth},
    {"question, labels and their hot letters",
     R"("$BOX" --yes-label Sure --no-label Never --yesno "Go on?" 0 0)", "n", 1, "",
     Peers::kDialog},
    {"question, whiptail's button options",
     R"("$BOX" --yes-button Sure --no-button Never --yesno "Go on?" 0 0)", "{Tab}{Enter}", 1, "",
     Peers::kBoth},
    // The menu.
    {"menu, the first item", MENU, "{Enter}", 0, "apple", Peers::kBoth},
    {"menu, the second item", MENU, "{Down}{Enter}", 0, "banana", Peers::kBoth},
    {"menu, the third item", MENU, "{Down}{Down}{Enter}", 0, "cherry", Peers::kBoth},
    {"menu, down and up", MENU, "{Down}{Down}{Up}{Enter}", 0, "banana", Peers::kBoth},
    {"menu, End", MENU, "{End}{Enter}", 0, "cherry", Peers::kBoth},
    {"menu, End and Home", MENU, "{End}{Home}{Enter}", 0, "apple", Peers::kBoth},
    {"menu, a tag's first letter", MENU, "c{Enter}", 0, "cherry", Peers::kBoth},
    {"menu, Cancel", MENU, "{Tab}{Enter}", 1, "", Peers::kDialog},
    {"menu, Escape", MENU, "{Down}{Esc}", 255, "", Peers::kBoth},
    {"menu, --default-item", R"("$BOX" --default-item banana )" MENU_ARGS, "{Enter}", 0, "banana",
     Peers::kBoth},
    {"menu, --default-item and Down", R"("$BOX" --default-item banana )" MENU_ARGS, "{Down}{Enter}",
     0, "cherry", Peers::kBoth},
    {"menu, labels, Cancel", R"("$BOX" --ok-label Take --cancel-label Leave )" MENU_ARGS,
     "{Tab}{Enter}", 1, "", Peers::kDialog},
    {"menu, --stdout", R"("$BOX" --stdout )" MENU_ARGS R"( 1>&2 2>/dev/null)", "{Down}{Enter}", 0,
     "banana", Peers::kDialog},
    {"menu, --output-fd", R"("$BOX" --output-fd 3 )" MENU_ARGS R"( 3>&2 2>/dev/null)",
     "{Down}{Enter}", 0, "banana", Peers::kBoth},
    {"long menu, scrolled down", LONG_MENU,
     "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", 0, "item11",
     Peers::kBoth},
    {"long menu, End and up", LONG_MENU, "{End}{Up}{Up}{Enter}", 0, "item28", Peers::kBoth},
    {"long menu, sizes of 0",
     R"("$BOX" --menu "Pick one:" 0 0 0 $(i=1; while [ $i -le 30 ]; do echo "item$i Item$i"; i=$((i + 1)); done))",
     "{End}{Up}{Enter}", 0, "item29", Peers::kBoth},
    {"long menu, larger than the page",
     R"("$BOX" --menu "Pick one:" 40 120 30 $(i=1; while [ $i -le 30 ]; do echo "item$i Item$i"; i=$((i + 1)); done))",
     "{End}{Enter}", 0, "item30", Peers::kBoth},
    // The input box and the password box.
    {"input, typed", R"("$BOX" --inputbox "Your name:" 0 0)", "Ann{Enter}", 0, "Ann", Peers::kBoth},
    {"input, the initial text kept", R"("$BOX" --inputbox "Your name:" 0 0 Ann)", "{Enter}", 0,
     "Ann", Peers::kBoth},
    {"input, typed after the initial text", R"("$BOX" --inputbox "Your name:" 0 0 "Mrs ")",
     "Ann{Enter}", 0, "Mrs Ann", Peers::kBoth},
    {"input, Left and Backspace", R"("$BOX" --inputbox "Code:" 0 0)", "abc{Left}{Left}{BS}{Enter}",
     0, "bc", Peers::kBoth},
    {"input, Home, Del, End", R"("$BOX" --inputbox "Code:" 0 0)", "abc{Home}{Del}{End}d{Enter}", 0,
     "bcd", Peers::kBoth},
    {"input, typed in the middle", R"("$BOX" --inputbox "Code:" 0 0)", "ac{Left}b{Enter}", 0, "abc",
     Peers::kBoth},
    {"input, UTF-8 typed and edited", R"("$BOX" --inputbox "City:" 0 0)", "Zürich{BS}{BS}ch{Enter}",
     0, "Zürich", Peers::kBoth},
    {"input, UTF-8 initial text edited", R"("$BOX" --inputbox "Greeting:" 0 0 "Grüße")",
     " aus Köln{Home}{Del}{Enter}", 0, "rüße aus Köln", Peers::kBoth},
    {"input, characters beyond the code page", R"("$BOX" --inputbox "Your name:" 0 0)",
     "Łukasz€{Enter}", 0, "Łukasz€", Peers::kBoth},
    {"input, Tab then Enter accepts", R"("$BOX" --inputbox "Your name:" 0 0)", "Ann{Tab}{Enter}", 0,
     "Ann", Peers::kBoth},
    {"input, Cancel", R"("$BOX" --inputbox "Your name:" 0 0)", "Ann{BackTab}{Enter}", 1, "",
     Peers::kBoth},
    {"input, Escape", R"("$BOX" --inputbox "Your name:" 0 0)", "Ann{Esc}", 255, "", Peers::kBoth},
    {"input, --defaultno", R"("$BOX" --defaultno --inputbox "Your name:" 0 0)", "Ann{Enter}", 1, "",
     Peers::kDialog},
    {"input, larger than the page", R"("$BOX" --inputbox "Your name:" 40 120)", "Ann{Enter}", 0,
     "Ann", Peers::kBoth},
    {"password, typed", R"("$BOX" --passwordbox "Password:" 0 0)", "s3cretx{BS}{Enter}", 0,
     "s3cret", Peers::kBoth},
    {"password, --insecure", R"("$BOX" --insecure --passwordbox "Password:" 0 0)", "s3cret{Enter}",
     0, "s3cret", Peers::kDialog},
    {"password, characters beyond the code page", R"("$BOX" --passwordbox "Password:" 0 0)",
     "zażółć€😀{Enter}", 0, "zażółć€😀", Peers::kBoth},
    {"password, Cancel", R"("$BOX" --passwordbox "Password:" 0 0)", "s3cret{BackTab}{Enter}", 1, "",
     Peers::kBoth},
    {"password, Escape", R"("$BOX" --passwordbox "Password:" 0 0)", "s3cret{Esc}", 255, "",
     Peers::kBoth},
    // The checklist and the radio list.
    {"checklist, as it starts", CHECKLIST, "{Enter}", 0, "cheese", Peers::kDialog},
    {"checklist, checked and unchecked", CHECKLIST, "{Space}{Down}{Space}{Down}{Space}{Enter}", 0,
     R"("green pepper" ham)", Peers::kDialog},
    {"checklist, a tag with a blank", CHECKLIST, "{Down}{Space}{Enter}", 0,
     R"(cheese "green pepper")", Peers::kDialog},
    {"checklist, none checked", CHECKLIST, "{Space}{Enter}", 0, "", Peers::kBoth},
    {"checklist, Cancel", CHECKLIST, "{Down}{Space}{Tab}{Enter}", 1, "", Peers::kDialog},
    {"checklist, Escape", CHECKLIST, "{Down}{Space}{Esc}", 255, "", Peers::kBoth},
    {"checklist, tags a shell takes specially",
     R"("$BOX" --checklist "Files:" 0 0 0 'a$b' A on 'x*' X on "it's" I on '' Empty on)", "{Enter}",
     0, R"("a\$b" "x\*" it's "")", Peers::kDialog},
    {"radio list, as it starts", RADIOLIST, "{Enter}", 0, "m", Peers::kBoth},
    {"radio list, another chosen", RADIOLIST, "{Down}{Down}{Space}{Enter}", 0, "l", Peers::kBoth},
    {"radio list, moved but not chosen", RADIOLIST, "{Down}{Enter}", 0, "m", Peers::kBoth},
    {"radio list, none on", R"("$BOX" --radiolist "Size:" 0 0 0 s Small off l Large off)",
     "{Enter}", 0, "", Peers::kBoth},
    {"radio list, Cancel", RADIOLIST, "{Tab}{Enter}", 1, "", Peers::kDialog},
    {"radio list, Escape", RADIOLIST, "{Esc}", 255, "", Peers::kBoth},
    // The gauge.
    {"gauge, percentages", R"(printf '10\n50\n100\n' | "$BOX" --gauge "Copying..." 0 0 0)", "", 0,
     "", Peers::kBoth},
    {"gauge, XXX blocks",
     R"(printf 'XXX\n40\nCopying the second file\nXXX\n90\n' | "$BOX" --gauge "Copying..." 0 0 5)",
     "", 0, "", Peers::kBoth},
    // Command lines refused.
    {"no box at all: the usage on standard output", R"("$BOX" --title "Saved")", "", 0, "",
     Peers::kDialog},
    {"an unknown option", R"("$BOX" --bogus --msgbox "Saved." 0 0)", "", 255, nullptr,
     Peers::kDialog},
    {"a size missing", R"("$BOX" --msgbox "Saved." 0)", "", 255, nullptr, Peers::kBoth},
    {"a size that is no number", R"("$BOX" --msgbox "Saved." x 0)", "", 255, nullptr, Peers::kBoth},
    {"an item without its text", R"("$BOX" --menu "Pick:" 0 0 0 apple)", "", 255, nullptr,
     Peers::kBoth},
};

#undef MENU
#undef MENU_ARGS
#undef LONG_MENU
#undef CHECKLIST
#undef RADIOLIST

// A row by its name, in the test's messages.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.what;
}

std::string Ours() {
  return TEXTWIN_BOX;
}

class PeersTest : public testing::TestWithParam<Row> {};

void ExpectRun(const std::string& program, const Row& row) {
  SCOPED_TRACE(program + ": " + row.command + "\n  keys: " + row.keys);
  const BoxRun run = RunBox(program, row.command, row.keys);
  ASSERT_TRUE(run.status.has_value()) << "did not end; the screen:\n" << run.screen;
  EXPECT_EQ(*run.status, row.status) << run.error;
  if (row.answer != nullptr) {
    EXPECT_EQ(run.error, row.answer);
  } else {
    EXPECT_FALSE(run.error.empty());
  }
}

TEST_P(PeersTest, SameStatusAndAnswer) {
  const Row& row = GetParam();
  std::vector<std::string> peers = {"dialog"};
  if (row.peers == Peers::kBoth) {
    peers.emplace_back("whiptail");
  }
  for (const std::string& peer : peers) {
    const std::optional<std::string> path = FindOnPath(peer);
    ASSERT_TRUE(path.has_value()) << peer << " is not on PATH (scripts/install-deps.sh)";
    ExpectRun(*path, row);
  }
  ExpectRun(Ours(), row);
}

std::string NameOf(const testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* p = info.param.what; *p != '\0'; ++p) {
    const char ch = *p;
    const bool word =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (word) {
      name += name.empty() || name.back() == '_' ? static_cast<char>(std::toupper(ch)) : ch;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') {
    name.pop_back();
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, PeersTest, testing::ValuesIn(kRows), NameOf);

}  // namespace
}  // namespace box
