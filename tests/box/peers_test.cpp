// textwin-box against dialog and whiptail on the same command lines and the same keys, each in
// a pseudo-terminal: the same exit status and the same answer on standard error. textwin-box
// runs as dialog's peer under its own name and as whiptail's peer under the name whiptail. The
// tables below hold every command line and its keys (the boxes, then every option each peer
// takes); each row runs as a test of its own, in every program it names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "box/box_run.h"

namespace box {
namespace {

// The programs a row runs in, and so which claims it makes. kDialog starts dialog and textwin-box
// under its own name; kWhiptail starts whiptail and textwin-box through the link named whiptail;
// kBoth starts all four, which must then agree on one status and one answer. The test derives its
// two flags by comparing against the single-peer values, so a new value here would count as both
// peers until those comparisons are changed.
enum class Peers {
  kDialog,    // dialog alone: whiptail lacks the option or the hot letter, takes the keys
              // otherwise (Tab goes to OK first in its lists), or answers otherwise (its
              // checklist quotes every tag; it refuses an unknown option with 1)
  kBoth,      // dialog and whiptail
  // Where the peers take the same words but end otherwise, the command stands in two rows, one for
  // each peer. An unknown option before a message box is such a pair: 255 in the kDialog row, 1 in
  // the kWhiptail row.
  kWhiptail,  // whiptail alone: dialog answers otherwise
};

// One command line, its keys and what must come of it. The fields are filled by position, here and
// in OptionRows, so their order is part of the tables. It holds bare pointers and copies of it go
// into the test parameters, so the strings must outlive the whole test run: literals do, and
// strings built at run time need storage that stays.
struct Row {
  // Also the source of the test's name: NameOf keeps its letters and digits alone, so two rows of
  // one table may not differ in punctuation only.
  const char* what;
  // The same text is run for every program of the row, so it must not depend on which one "$BOX"
  // stands for. It goes through a shell, which is why rows can pipe into a gauge, set variables
  // before the program or move descriptors about.
  const char* command;  // for /bin/sh -c; "$BOX" is the program
  // Empty where the box ends without a key, as a gauge at the end of its input, an info box, a
  // pause of one second or a command line that is refused.
  const char* keys;     // box/box_run.h's KeyPieces
  // The status of the whole shell command, not of the box alone. A command that tidies up after
  // the box must carry the box's status past that: TEXTBOX keeps $? in s, removes its file and
  // exits with $s, as otherwise the status of rm would be compared.
  int status;
  // An empty string is a claim too: standard error must then hold nothing at all, as after Escape
  // or Cancel. A row whose answer goes elsewhere brings it back by redirection: with --stdout,
  // 1>&2 2>/dev/null first points standard output at the captured standard error and only then
  // discards what the program itself writes to standard error.
  const char* answer;  // what standard error holds; nullptr: an error message, not compared;
                       // kAnyAnswer: not compared
  Peers peers;
};

// The menu without the program, so that a row can put options between the two: "$BOX"
// --default-item banana, then these words. The pieces are joined as adjacent literals, so the
// piece before must end in a blank. The three zeros are the sizes, and tag and text alternate
// after them; the answer is the tag, apple and not Apple.
#define MENU_ARGS R"(--menu "Pick a fruit:" 0 0 0 apple Apple banana Banana cherry Cherry)"
// The blank after "$BOX" belongs to the literal; without it the program's name and --menu would
// run together into one word.
#define MENU R"("$BOX" )" MENU_ARGS
// The shell writes the thirty items, and the $(...) stands unquoted on purpose: it is split at
// blanks into sixty words, a tag and a text for each item. Six items show at a time, so the rows
// have to scroll: ten times Down from item1 gives item11, and End followed by Up twice gives
// item28.
#define LONG_MENU \
  R"("$BOX" --menu "Pick one of thirty:" 14 40 6 $(i=1; while [ $i -le 30 ]; do echo "item$i Item$i"; i=$((i + 1)); done))"
// The first item starts on and the second has a blank in its tag, so one list shows both the
// starting state and the quoting. Space, Down, Space, Down, Space turns cheese off and the other
// two on, and dialog answers "green pepper" ham, quoting only the tag that needs it. whiptail
// quotes every tag, hence rows of its own for the answers that are not empty.
#define CHECKLIST                                                                               \
  R"("$BOX" --checklist "Toppings:" 0 0 0 cheese Cheese on "green pepper" "Green pepper" off )" \
  R"(ham Ham off)"
// The item that is on is the middle one, so an answer of m can't be mistaken for the first item or
// the last. Moving the bar alone leaves m chosen; only Space moves the choice, as Down, Down,
// Space does to l.
#define RADIOLIST R"("$BOX" --radiolist "Size:" 0 0 0 s Small off m Medium on l Large off)"
// A text box of a file of twenty lines the command writes, and removes after.
#define TEXTBOX(SIZE)                                                                        \
  R"(f=$(mktemp); i=1; while [ $i -le 20 ]; do echo "Line $i of the file."; i=$((i + 1)); )" \
  R"(done >"$f"; "$BOX" --textbox "$f" )" SIZE R"(; s=$?; rm -f "$f"; exit $s)"

// The limits are 0 and 100 and the default is 50, so there are three places to edit. From OK, Tab
// goes to Cancel, then to the hundreds, then to the tens. Up lowers a digit and Down raises it:
// three Tabs and Up make 40, while two Tabs and Down would make 150 and are held at 100.
#define RANGE R"("$BOX" --rangebox "Volume:" 0 0 0 100 50)"
// DATE is day, month and year in one string literal; it has to be a literal, as it is joined to
// the text before it. With "15 3 2024", Shift+Tab goes from OK back to the days, Right makes the
// 16th and Down adds a week: 23/03/2024. A month of 13 runs over into the next year, so "1 13
// 2024" answers 01/01/2025.
#define CALENDAR(DATE) R"("$BOX" --calendar "Day:" 0 0 )" DATE
// Each item is a tag, a text, on or off, and its depth. The item on is the second, not the one the
// bar starts on, so a row can tell the chosen item from the one under the bar: Down twice puts the
// bar on c, yet Enter answers b until Space has chosen c.
#define TREE \
  R"("$BOX" --treeview "Pick:" 0 0 0 a Root off 0 b Child on 1 c Leaf off 2 d Other off 1)"
// Each field is a label with its row and column, a text with its row and column, then FLEN and one
// more length. Id has a FLEN of 0, so it can't be edited and has no line in the answer: untouched,
// the form gives Bob and an empty line for Age. Down three times goes Name, Age, Name, Age, so an
// x typed then lands in Age.
#define FORM                                                                                     \
  R"("$BOX" --form "Details:" 0 0 0 Name: 1 1 Bob 1 10 20 0 Age: 2 1 "" 2 10 5 0 Id: 3 1 X7 3 )" \
  R"(10 0 0)"
// TIME is hour, minute and second in one literal. A digit is appended to the field's value and
// dropped if the result leaves the range. From "0 5 0", typing 71 on the hour makes 7 and refuses
// 71, 9 on the minute makes 59, and 45 on the second makes 45: 07:59:45.
#define TIMEBOX(TIME) R"("$BOX" --timebox "Time:" 0 0 )" TIME

// An answer that differs between the programs by design (a size of a box laid out otherwise).
const char* const kAnyAnswer = "\x01any";

// To add a row, give the behaviour of the peer it names, since the peer itself is run against the
// same expectation as textwin-box. Rows that depend on the clock or the date can't hold a fixed
// answer: they send the answer to a file through descriptor 3, let the shell compare it, and write
// a fixed word such as today to standard error, which is what gets compared.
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
    // The info box, the text box, the scrolling message and the pause.
    {"info box", R"("$BOX" --infobox "Working..." 0 0)", "", 0, "", Peers::kBoth},
    {"info box, sized", R"("$BOX" --title Setup --infobox "Working...
Please wait." 6 40)",
     "", 0, "", Peers::kBoth},
    {"text box, Enter", TEXTBOX("10 40"), "{Enter}", 0, "", Peers::kBoth},
    {"text box, scrolled and Enter", TEXTBOX("6 40"), "{Down}{Down}{PgDn}{Enter}", 0, "",
     Peers::kBoth},
    {"text box, Escape", TEXTBOX("10 40"), "{Esc}", 255, "", Peers::kDialog},
    {"text box, sizes of 0", TEXTBOX("0 0"), "{Enter}", 0, "", Peers::kDialog},
    {"text box, a file that cannot be read", R"("$BOX" --textbox /nonexistent/file 10 40)", "", 255,
     nullptr, Peers::kDialog},
    {"scrolling message, scrolled, Tab and Enter",
     R"x("$BOX" --scrolltext --msgbox "$(i=1; while [ $i -le 30 ]; do echo "Line $i of the note."; i=$((i + 1)); done)" 10 40)x",
     "{Down}{Down}{Tab}{Enter}", 0, "", Peers::kBoth},
    {"pause, OK", R"("$BOX" --pause "Waiting..." 0 0 10)", "{Enter}", 0, "", Peers::kDialog},
    {"pause, Cancel", R"("$BOX" --pause "Waiting..." 0 0 10)", "{Tab}{Enter}", 1, "",
     Peers::kDialog},
    {"pause, Escape", R"("$BOX" --pause "Waiting..." 0 0 10)", "{Esc}", 255, "", Peers::kDialog},
    {"pause, the time over", R"("$BOX" --pause "Waiting..." 0 0 1)", "", 0, "", Peers::kDialog},
    // The range: its digits edited one at a time, Tab and Shift+Tab going through them.
    {"range, the default", RANGE, "{Enter}", 0, "50", Peers::kDialog},
    {"range, Up on OK", RANGE, "{Up}{Enter}", 0, "49", Peers::kDialog},
    {"range, Left onto the units and a digit", RANGE, "{Left}7{Enter}", 0, "57", Peers::kDialog},
    {"range, Tab onto the highest place and one place on", RANGE, "{Tab}{Tab}{Tab}{Up}{Enter}", 0,
     "40", Peers::kDialog},
    {"range, Tab from the units to OK", RANGE, "{Left}{Tab}{Up}{Enter}", 0, "49", Peers::kDialog},
    {"range, Shift+Tab from OK onto the units and a place up", RANGE,
     "{BackTab}{BackTab}{Down}{Enter}", 0, "60", Peers::kDialog},
    {"range, the highest place kept within MAX", RANGE, "{Tab}{Tab}{Down}{Enter}", 0, "100",
     Peers::kDialog},
    {"range, DEFAULT left off: MIN", R"("$BOX" --rangebox "Volume:" 0 0 3 10)", "{Enter}", 0, "3",
     Peers::kDialog},
    {"range, Cancel", RANGE, "{Up}{Tab}{Enter}", 1, "", Peers::kDialog},
    {"range, Escape", RANGE, "{Up}{Esc}", 255, "", Peers::kDialog},
    {"range, not a number", R"("$BOX" --rangebox "Volume:" 0 0 0 100 half)", "", 255, nullptr,
     Peers::kDialog},
    // The calendar: the focus starts on OK; then Cancel, the month, the year, the days.
    {"calendar, the day given", CALENDAR("15 3 2024"), "{Enter}", 0, "15/03/2024", Peers::kDialog},
    {"calendar, the days' arrows", CALENDAR("15 3 2024"), "{BackTab}{Right}{Down}{Enter}", 0,
     "23/03/2024", Peers::kDialog},
    {"calendar, PgDn on the days: a week on", CALENDAR("15 3 2024"), "{BackTab}{PgDn}{Enter}", 0,
     "22/03/2024", Peers::kDialog},
    {"calendar, PgUp on the days: a week back", CALENDAR("15 3 2024"),
     "{BackTab}{PgUp}{PgUp}{Enter}", 0, "01/03/2024", Peers::kDialog},
    {"calendar, PgDn on the month", CALENDAR("15 3 2024"), "{Tab}{Tab}{PgDn}{Enter}", 0,
     "15/04/2024", Peers::kDialog},
    {"calendar, PgUp on the month over the year's start", CALENDAR("15 1 2024"),
     "{Tab}{Tab}{PgUp}{Enter}", 0, "15/12/2023", Peers::kDialog},
    {"calendar, PgUp and PgDn on the year", CALENDAR("15 1 2023"),
     "{Tab}{Tab}{Tab}{PgUp}{PgUp}{PgDn}{Enter}", 0, "15/01/2022", Peers::kDialog},
    {"calendar, a month past 12", CALENDAR("1 13 2024"), "{Enter}", 0, "01/01/2025",
     Peers::kDialog},
    {"calendar, the month and year left off: today's",
     R"sh(f=$(mktemp); "$BOX" --output-fd 3 --calendar "Day:" 0 0 1 3>"$f"; s=$?; )sh"
     R"sh([ "$(cat "$f")" = "01/$(date +%m/%Y)" ] && echo today >&2; rm -f "$f"; exit $s)sh",
     "{Enter}", 0, "today\n", Peers::kDialog},
    {"calendar, negative values: today",
     R"sh(f=$(mktemp); "$BOX" --output-fd 3 --calendar "Day:" 0 0 -1 -1 -1 3>"$f"; s=$?; )sh"
     R"sh([ "$(cat "$f")" = "$(date +%d/%m/%Y)" ] && echo today >&2; rm -f "$f"; exit $s)sh",
     "{Enter}", 0, "today\n", Peers::kDialog},
    {"calendar, Cancel", CALENDAR("15 3 2024"), "{Tab}{Enter}", 1, "", Peers::kDialog},
    {"calendar, Escape", CALENDAR("15 3 2024"), "{BackTab}{Right}{Esc}", 255, "", Peers::kDialog},
    // The time box: a digit appended while the field stays within its range.
    {"time, the time given", TIMEBOX("10 20 30"), "{Enter}", 0, "10:20:30", Peers::kDialog},
    {"time, Up on the hour", TIMEBOX("10 20 30"), "{Tab}{Tab}{Up}{Enter}", 0, "09:20:30",
     Peers::kDialog},
    {"time, digits appended", TIMEBOX("0 5 0"), "{Tab}{Tab}71{Tab}9{Tab}45{Enter}", 0, "07:59:45",
     Peers::kDialog},
    {"time, a digit appended after Up", TIMEBOX("2 5 6"), "{Tab}{Tab}1{Up}5{Enter}", 0, "20:05:06",
     Peers::kDialog},
    {"time, digits past the range ignored", TIMEBOX("10 20 30"), "{Tab}{Tab}5{Tab}1{Tab}7{Enter}",
     0, "10:20:30", Peers::kDialog},
    {"time, the second left off: now's",
     R"sh(f=$(mktemp); "$BOX" --output-fd 3 --timebox "Time:" 0 0 10 20 3>"$f"; s=$?; )sh"
     R"sh(case "$(cat "$f")" in 10:20:[0-5][0-9]) echo now >&2;; esac; rm -f "$f"; exit $s)sh",
     "{Enter}", 0, "now\n", Peers::kDialog},
    {"time, Cancel", TIMEBOX("10 20 30"), "{Tab}{Enter}", 1, "", Peers::kDialog},
    {"time, Escape", TIMEBOX("10 20 30"), "{Esc}", 255, "", Peers::kDialog},
    {"time, an hour past 23", TIMEBOX("24 0 0"), "", 255, kAnyAnswer, Peers::kDialog},
    // The mixed gauge: shown, left on the terminal, 0 at once.
    {"mixed gauge, steps and statuses",
     R"("$BOX" --title Install --mixedgauge "Installing..." 0 0 50 base 0 docs 1 extras -40 )"
     R"(fonts "Waiting")",
     "", 0, "", Peers::kDialog},
    {"mixed gauge, no steps", R"("$BOX" --mixedgauge "Installing..." 0 0 50)", "", 0, "",
     Peers::kDialog},
    {"mixed gauge, sized", R"("$BOX" --mixedgauge "Installing..." 12 50 100 base 2)", "", 0, "",
     Peers::kDialog},
    {"mixed gauge, a step short of its status",
     R"("$BOX" --mixedgauge "Installing..." 0 0 50 base)", "", 255, nullptr, Peers::kDialog},
    {"mixed gauge, PERCENT left off", R"("$BOX" --mixedgauge "Installing..." 0 0)", "", 255,
     nullptr, Peers::kDialog},
    // The forms: the cursor starts at a field's start; Up and Down go round the fields that
    // may be edited; the answer is a line a field, but for those of a FLEN of 0 or below.
    {"form, the texts given", FORM, "{Enter}", 0, "Bob\n\n", Peers::kDialog},
    {"form, typed at the start and on the next field", FORM, "Ann{Down}42{Enter}", 0,
     "AnnBob\n42\n", Peers::kDialog},
    {"form, Down round, past the read-only field", FORM, "{Down}{Down}{Down}x{Enter}", 0,
     "Bob\nx\n", Peers::kDialog},
    {"form, Up from the first field to the last", FORM, "{Up}1{Enter}", 0, "Bob\n1\n",
     Peers::kDialog},
    {"form, End and Backspace", FORM, "{End}{BS}{Enter}", 0, "Bo\n\n", Peers::kDialog},
    {"form, Tab to OK", FORM, "x{Tab}{Enter}", 0, "xBob\n\n", Peers::kDialog},
    {"form, Cancel", FORM, "x{Tab}{Tab}{Enter}", 1, "", Peers::kDialog},
    {"form, Escape", FORM, "x{Esc}", 255, "", Peers::kDialog},
    {"form, a negative FLEN: read-only and left out",
     R"("$BOX" --form "Details:" 0 0 0 A: 1 1 a 1 4 8 0 B: 2 1 b 2 4 -5 3)", "{Down}x{Enter}", 0,
     "xa\n", Peers::kDialog},
    {"form, a field short of a word", R"("$BOX" --form "Details:" 0 0 0 A: 1 1 a 1 4 8)", "", 255,
     nullptr, Peers::kDialog},
    {"password form, typed", R"("$BOX" --passwordform "Login:" 0 0 0 Pin: 1 1 "" 1 6 8 0)",
     "1234{Enter}", 0, "1234\n", Peers::kDialog},
    {"password form, --insecure",
     R"("$BOX" --insecure --passwordform "Login:" 0 0 0 User: 1 1 ann 1 7 8 0 Pin: 2 1 "" 2 7 8 0)",
     "{Down}12{Enter}", 0, "ann\n12\n", Peers::kDialog},
    {"password form, Cancel", R"("$BOX" --passwordform "Login:" 0 0 0 Pin: 1 1 "" 1 6 8 0)",
     "1234{Tab}{Tab}{Enter}", 1, "", Peers::kDialog},
    {"mixed form, hidden and read-only by ITYPE",
     R"("$BOX" --mixedform "Mixed:" 0 0 0 A: 1 1 a 1 4 8 0 0 B: 2 1 b 2 4 8 0 1 C: 3 1 c 3 4 8 0 2)",
     "x{Down}y{Down}z{Enter}", 0, "zxa\nyb\nc\n", Peers::kDialog},
    {"mixed form, Escape", R"("$BOX" --mixedform "Mixed:" 0 0 0 A: 1 1 a 1 4 8 0 0)", "{Esc}", 255,
     "", Peers::kDialog},
    // The tree: one item chosen as in a radio list, the bar starting on the first.
    {"tree, the item on", TREE, "{Enter}", 0, "b", Peers::kDialog},
    {"tree, moved but not chosen", TREE, "{Down}{Down}{Enter}", 0, "b", Peers::kDialog},
    {"tree, another chosen", TREE, "{Down}{Down}{Space}{Enter}", 0, "c", Peers::kDialog},
    {"tree, none on", R"("$BOX" --treeview "Pick:" 0 0 0 a Root off 0 b Child off 1)", "{Enter}", 0,
     "", Peers::kDialog},
    {"tree, a depth that is no number",
     R"("$BOX" --treeview "Pick:" 0 0 0 a Root off 0 b Child on x)", "{Enter}", 0, "b",
     Peers::kDialog},
    {"tree, Cancel", TREE, "{Down}{Space}{Tab}{Enter}", 1, "", Peers::kDialog},
    {"tree, Escape", TREE, "{Esc}", 255, "", Peers::kDialog},
    {"tree, an item short of a word", R"("$BOX" --treeview "Pick:" 0 0 0 a Root off)", "", 255,
     nullptr, Peers::kDialog},
    // whiptail's end of the options, where debconf passes it, and dialog's.
    {"question, -- before the text", R"("$BOX" --yesno -- "Go on?" 0 0)", "{Tab}{Enter}", 1, "",
     Peers::kBoth},
    {"input, -- before the text", R"("$BOX" --inputbox -- "Your name:" 0 0)", "Ann{Enter}", 0,
     "Ann", Peers::kBoth},
    {"input, -- before a text that starts with dashes", R"("$BOX" --inputbox -- "--name" 0 0)",
     "Ann{Enter}", 0, "Ann", Peers::kBoth},
    {"password, -- before the text", R"("$BOX" --passwordbox -- "Password:" 0 0)", "s3cret{Enter}",
     0, "s3cret", Peers::kBoth},
    {"gauge, -- before the text", R"(printf '50\n100\n' | "$BOX" --gauge -- "Copying..." 0 0 0)",
     "", 0, "", Peers::kBoth},
    {"menu, -- before the items",
     R"("$BOX" --menu "Pick a fruit:" 0 0 0 -- apple Apple banana Banana)", "{Down}{Enter}", 0,
     "banana", Peers::kBoth},
    {"menu, -- before a tag that starts with dashes",
     R"("$BOX" --menu "Pick:" 0 0 0 -- --all All --none None)", "{Down}{Enter}", 0, "--none",
     Peers::kBoth},
    {"radio list, -- before the items",
     R"("$BOX" --radiolist "Size:" 0 0 0 -- s Small off m Medium on)", "{Enter}", 0, "m",
     Peers::kBoth},
    {"checklist, -- before the items",
     R"("$BOX" --checklist "Toppings:" 0 0 0 -- cheese Cheese off ham Ham on)", "{Enter}", 0, "ham",
     Peers::kDialog},
    {"checklist, -- before the items, whiptail's quotes",
     R"("$BOX" --checklist "Toppings:" 0 0 0 -- cheese Cheese off ham Ham on)", "{Enter}", 0,
     R"("ham")", Peers::kWhiptail},
    {"menu, as debconf asks",
     R"("$BOX" --backtitle "Package configuration" --title "Configuring tzdata" --nocancel --default-item Europe --menu "Geographic area:" 12 60 4 -- Africa Africa America America Europe Europe)",
     "{Enter}", 0, "Europe", Peers::kBoth},
    {"checklist, as debconf asks",
     R"("$BOX" --backtitle "Package configuration" --title "Configuring locales" --separate-output --checklist "Locales to be generated:" 12 60 4 -- de_DE "de_DE" on en_US "en_US" off fr_FR "fr_FR" on)",
     "{Enter}", 0, "de_DE\nfr_FR\n", Peers::kBoth},
    {"question, as debconf asks",
     R"("$BOX" --backtitle "Package configuration" --title "Configuring tzdata" --defaultno --yesno -- "Use UTC?" 8 60)",
     "{Enter}", 1, "", Peers::kBoth},
    // The input line is a stop of Tab with the buttons.
    {"input, Tab twice to Cancel", R"("$BOX" --inputbox "Your name:" 0 0)", "Ann{Tab}{Tab}{Enter}",
     1, "", Peers::kBoth},
    {"input, Tab round to the field", R"("$BOX" --inputbox "Your name:" 0 0)",
     "Ann{Tab}{Tab}{Tab}x{Enter}", 0, "Annx", Peers::kBoth},
    // whiptail's own ways.
    {"whiptail: Tab from a list goes to OK", MENU, "{Tab}{Enter}", 0, "apple", Peers::kWhiptail},
    {"whiptail: Tab twice from a list goes to Cancel", MENU, "{Tab}{Tab}{Enter}", 1, "",
     Peers::kWhiptail},
    {"whiptail: a checklist's tags all quoted", CHECKLIST, "{Down}{Space}{Enter}", 0,
     R"("cheese" "green pepper")", Peers::kWhiptail},
    {"whiptail: --defaultno leaves an input box's OK",
     R"("$BOX" --defaultno --inputbox "Your name:" 0 0)", "Ann{Enter}", 0, "Ann", Peers::kWhiptail},
    {"whiptail: --noitem still reads the items", R"("$BOX" --noitem --menu "Pick:" 0 0 0 a A b B)",
     "{Down}{Enter}", 0, "b", Peers::kWhiptail},
    {"whiptail: options after the box", R"("$BOX" --yesno "Go on?" 0 0 --defaultno)", "{Enter}", 1,
     "", Peers::kWhiptail},
    {"whiptail: an option's value after =", R"("$BOX" --default-item=banana )" MENU_ARGS, "{Enter}",
     0, "banana", Peers::kWhiptail},
    {"whiptail: a word past the box's is left", R"("$BOX" --msgbox "Saved." 0 0 extra)", "{Enter}",
     0, "", Peers::kWhiptail},
    // dialog's own ways.
    {"dialog: --no-items", R"("$BOX" --no-items --menu "Pick:" 0 0 0 a b c)", "{Down}{Enter}", 0,
     "b", Peers::kDialog},
    {"dialog: --item-help", R"("$BOX" --item-help --menu "Pick:" 0 0 0 a A "help a" b B "help b")",
     "{Down}{Enter}", 0, "b", Peers::kDialog},
    {"dialog: --output-separator",
     R"("$BOX" --output-separator , )"
     R"(--checklist "T:" 0 0 0 a A on b B on)",
     "{Enter}", 0, ",a,b", Peers::kDialog},
    {"dialog: --single-quoted",
     R"("$BOX" --single-quoted --checklist "T:" 0 0 0 a A on "b c" B on)", "{Enter}", 0, "a 'b c'",
     Peers::kDialog},
    {"dialog: --default-button no", R"("$BOX" --default-button no --yesno "Go on?" 0 0)", "{Enter}",
     1, "", Peers::kDialog},
    {"dialog: --no-cancel", R"("$BOX" --no-cancel --inputbox "Your name:" 0 0)",
     "Ann{Tab}{Tab}{Enter}", 0, "Ann", Peers::kDialog},
    {"dialog: --print-version", R"("$BOX" --print-version)", "", 0, "Version: 1.3-20230209\n",
     Peers::kDialog},
    {"dialog: --print-maxsize", R"("$BOX" --print-maxsize)", "", 0, "MaxSize: 25, 80\n",
     Peers::kDialog},
    {"dialog: --print-size", R"("$BOX" --print-size --msgbox "Saved." 0 0)", "{Enter}", 0,
     kAnyAnswer, Peers::kDialog},
    {"dialog: --timeout ends a box as Escape does", R"("$BOX" --timeout 1 --msgbox "Saved." 0 0)",
     "", 255, "", Peers::kDialog},
    {"dialog: --sleep", R"("$BOX" --sleep 1 --msgbox "Saved." 0 0)", "{Enter}", 0, "",
     Peers::kDialog},
    {"dialog: --file, as pythondialog passes its boxes",
     R"(f=$(mktemp); printf '%s' '"--menu" "Pick:" "0" "0" "0" "a" "A" "b" "B "x""' >"$f"; )"
     R"("$BOX" --file "$f"; s=$?; rm -f "$f"; exit $s)",
     "{Down}{Enter}", 0, "b", Peers::kDialog},
    {"dialog: the exit codes its environment sets, Escape",
     R"(DIALOG_ESC=2 "$BOX" --msgbox "Saved." 0 0)", "{Esc}", 2, "", Peers::kDialog},
    {"dialog: the exit codes its environment sets, No",
     R"(DIALOG_CANCEL=7 DIALOG_OK=9 "$BOX" --yesno "Go on?" 0 0)", "{Tab}{Enter}", 7, "",
     Peers::kDialog},
    {"dialog: the exit codes its environment sets, an error",
     R"(DIALOG_ERROR=3 "$BOX" --msgbox "Saved." x 0)", "", 3, nullptr, Peers::kDialog},
    // Command lines refused.
    {"no box at all: the usage on standard output", R"("$BOX" --title "Saved")", "", 0, "",
     Peers::kDialog},
    {"an unknown option", R"("$BOX" --bogus --msgbox "Saved." 0 0)", "", 255, nullptr,
     Peers::kDialog},
    {"a size missing", R"("$BOX" --msgbox "Saved." 0)", "", 255, nullptr, Peers::kBoth},
    {"a size that is no number", R"("$BOX" --msgbox "Saved." x 0)", "", 255, nullptr, Peers::kBoth},
    {"an item without its text", R"("$BOX" --menu "Pick:" 0 0 0 apple)", "", 255, nullptr,
     Peers::kBoth},
    {"an unknown option alone: the usage on standard output", R"("$BOX" --bogus)", "", 0, "",
     Peers::kDialog},
    {"whiptail: an unknown option", R"("$BOX" --bogus --msgbox "Saved." 0 0)", "", 1, nullptr,
     Peers::kWhiptail},
    {"whiptail: no box: the usage on standard error", R"("$BOX" --title "Saved")", "", 255, nullptr,
     Peers::kWhiptail},
    {"whiptail: --help on standard output", R"("$BOX" --help)", "", 0, "", Peers::kWhiptail},
    {"--version on standard output", R"("$BOX" --version)", "", 0, "", Peers::kBoth},
    {"two boxes", R"("$BOX" --msgbox "Saved." 0 0 --infobox "Done." 0 0)", "", 255, nullptr,
     Peers::kWhiptail},
};  // namespace box

// Every option of dialog's --help and of whiptail's manual page, before a box it applies to:
// each taken (its arguments with it), the box answering as without it.
struct OptionCase {
  // Pasted into a shell command as it stands, between the program and the box, so an argument with
  // blanks or special characters would need its own quotes here.
  const char* option;  // with its arguments
  // Decides the programs as in a Row. Many options have two spellings with different reach:
  // --cancel-label is for dialog alone, --cancel-button for both, and each has its entry.
  Peers peers;
  // A message box suits most options, for it gives no answer and ends with 0 on Enter, so whatever
  // an option adds to standard error shows up. An option that needs another box, or a redirection
  // after it, sets its own.
  const char* box = R"(--msgbox "Saved." 0 0)";
  // Has to end the box with a status of 0, because OptionRows expects 0 of every option and there
  // is no field here to say otherwise.
  const char* keys = "{Enter}";
  // Read as a Row's answer is, so kAnyAnswer works here too; --last-key uses it, as its status
  // alone is compared.
  const char* answer = "";
};

// The entries with further fields are those the plain message box does not suit. --separate-output
// is tried on a checklist with nothing on, which still answers with nothing. --stdout discards
// standard error after the box, and --scrolltext needs a Tab before Enter because whiptail's
// button does not have the focus at first.
const OptionCase kOptionCases[] = {
    {"--ascii-lines", Peers::kDialog},
    {"--aspect 9", Peers::kDialog},
    {"--backtitle Installer", Peers::kBoth},
    {"--beep", Peers::kDialog},
    {"--beep-after", Peers::kDialog},
    {"--begin 2 2", Peers::kDialog},
    {"--cancel-label Leave", Peers::kDialog},
    {"--cancel-button Leave", Peers::kBoth},
    {"--clear", Peers::kBoth},
    {"--colors", Peers::kDialog},
    {"--column-separator :", Peers::kDialog},
    {"--cr-wrap", Peers::kDialog},
    {"--cursor-off-label", Peers::kDialog},
    {"--date-format %d", Peers::kDialog},
    {"--default-button ok", Peers::kDialog},
    {"--default-item x", Peers::kBoth},
    {"--defaultno", Peers::kBoth},
    {"--erase-on-exit", Peers::kDialog},
    {"--exit-label Fine", Peers::kDialog},
    {"--extra-button", Peers::kDialog},
    {"--extra-label More", Peers::kDialog},
    {"--fb", Peers::kBoth},
    {"--fullbuttons", Peers::kWhiptail},
    {"--help-button", Peers::kDialog},
    {"--help-label Help", Peers::kDialog},
    {"--help-status", Peers::kDialog},
    {"--help-tags", Peers::kDialog},
    {"--hfile /dev/null", Peers::kDialog},
    {"--hline Line", Peers::kDialog},
    {"--ignore", Peers::kDialog},
    {"--input-fd 0", Peers::kDialog},
    {"--insecure", Peers::kDialog},
    {"--item-help", Peers::kDialog},
    {"--keep-tite", Peers::kDialog},
    {"--keep-window", Peers::kDialog},
    {"--last-key", Peers::kDialog, R"(--msgbox "Saved." 0 0)", "{Enter}", kAnyAnswer},
    {"--max-input 20", Peers::kDialog},
    {"--no-cancel", Peers::kDialog},
    {"--nocancel", Peers::kBoth},
    {"--no-collapse", Peers::kDialog},
    {"--no-hot-list", Peers::kDialog},
    {"--no-items", Peers::kDialog},
    {"--noitem", Peers::kBoth},
    {"--no-kill", Peers::kDialog},
    {"--no-label Never", Peers::kDialog},
    {"--no-button Never", Peers::kBoth},
    {"--no-lines", Peers::kDialog},
    {"--no-mouse", Peers::kDialog},
    {"--no-nl-expand", Peers::kDialog},
    {"--no-ok", Peers::kDialog},
    {"--nook", Peers::kDialog},
    {"--no-shadow", Peers::kDialog},
    {"--no-tags", Peers::kDialog},
    {"--notags", Peers::kBoth},
    {"--ok-label Fine", Peers::kDialog},
    {"--ok-button Fine", Peers::kBoth},
    {"--output-fd 2", Peers::kBoth},
    {"--output-separator ,", Peers::kDialog},
    {"--quoted", Peers::kDialog},
    {"--reorder", Peers::kDialog},
    {"--scrollbar", Peers::kDialog},
    // whiptail's message box with a scrolling text takes Tab to its button first.
    {"--scrolltext", Peers::kBoth, R"(--msgbox "Saved." 0 0)", "{Tab}{Enter}"},
    {"--separate-output", Peers::kBoth, R"(--checklist "T:" 0 0 0 a A off)"},
    {"--separate-widget :", Peers::kDialog},
    {"--single-quoted", Peers::kDialog},
    {"--size-err", Peers::kDialog},
    {"--stderr", Peers::kDialog},
    {"--stdout", Peers::kDialog, R"(--msgbox "Saved." 0 0 2>/dev/null)"},
    {"--tab-correct", Peers::kDialog},
    {"--tab-len 4", Peers::kDialog},
    {"--time-format %H", Peers::kDialog},
    {"--title Done", Peers::kBoth},
    {"--topleft", Peers::kBoth},
    {"--trace /dev/null", Peers::kDialog},
    {"--trim", Peers::kDialog},
    {"--visit-items", Peers::kDialog},
    {"--week-start 1", Peers::kDialog},
    {"--yes-label Sure", Peers::kDialog},
    {"--yes-button Sure", Peers::kBoth},
};

// Turns each option case into an ordinary Row, so that the options go through the same test as the
// table. A Row only points at its strings, and these are put together at run time, so they are
// kept in a static vector while the rows are returned by value.
std::vector<Row> OptionRows() {
  // The rows' strings live as long as the test program.
  static std::vector<std::string> texts;
  // Two strings for each case, the name and the command. The room must be there before the first
  // c_str() is taken: if the vector grew later it would move its strings, and the pointers to
  // short ones, which keep their characters inside the string object, would dangle. The room is
  // for a single call, so the count must follow if a third string is ever added.
  texts.reserve(2 * std::size(kOptionCases));
  // The rows may move as this vector grows; they hold pointers into texts, not into each other.
  std::vector<Row> rows;
  // For --beep this gives the name "option --beep" and the command "$BOX" --beep --msgbox "Saved."
  // 0 0.
  for (const OptionCase& c : kOptionCases) {
    // The prefix keeps the test's name readable once NameOf has dropped the dashes: option
    // --tab-len 4 becomes Option_Tab_Len_4.
    texts.push_back(std::string("option ") + c.option);
    // Taken now because back() is the command after the next push_back; the pointer stays good
    // through that only thanks to the reserve above.
    const char* what = texts.back().c_str();
    // The std::string around the first literal is needed: a literal and a const char* are both
    // pointers and can't be added.
    texts.push_back(std::string(R"("$BOX" )") + c.option + " " + c.box);
    // The 0 is the status: an option that is taken must leave the box ending as it does without
    // it.
    rows.push_back({what, texts.back().c_str(), c.keys, 0, c.answer, c.peers});
  }
  // The pointers in the rows stay valid after the return, since texts lives on until the program
  // exits.
  return rows;
}

#undef MENU
#undef MENU_ARGS
#undef LONG_MENU
#undef CHECKLIST
#undef RADIOLIST
#undef TEXTBOX
#undef RANGE
#undef CALENDAR
#undef TIMEBOX
#undef TREE
#undef FORM

// A row by its name, in the test's messages.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.what;
}

// The program as dialog's peer. The path is fixed when the test is built, so this one needs no
// search on PATH, unlike the peers.
std::string Ours() {
  return TEXTWIN_BOX;
}

// textwin-box under the name whiptail: a link of that name in a folder of the test's own.
std::string OursAsWhiptail() {
  // Made on the first call and kept, so the link is set up once in a process and later rows reuse
  // it. The process id in the folder's name keeps test processes that run side by side from
  // replacing each other's link.
  static const std::string path = [] {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("textwin-box-peers-" + std::to_string(getpid()));
    // Succeeds as well when the folder is already there, as it may be when a process id comes
    // round again.
    std::filesystem::create_directories(folder);
    const std::filesystem::path link = folder / "whiptail";
    // Only the removal has its error set aside. The folder and the link are made by the forms that
    // throw, so a failure there surfaces in the test that asked for the path.
    std::error_code ignored;
    // create_symlink fails where the name exists, so a link left in the folder has to go first.
    // Nothing to remove is no error.
    std::filesystem::remove(link, ignored);
    // A link, not a copy, so the whiptail rows run the very program the dialog rows run; only the
    // name it is started by differs. The target is stored as written, and a relative one would be
    // looked up from the link's folder.
    std::filesystem::create_symlink(TEXTWIN_BOX, link);
    return link.string();
  }();
  return path;
}

// Needs no set-up of its own: each test starts its programs afresh from its Row, so the rows
// depend on no order and can be run singly by name.
class PeersTest : public testing::TestWithParam<Row> {};

// Runs the row's command in one program and checks how it ended. It returns void because
// ASSERT_TRUE needs that, and that assertion leaves this function only: if one program hangs, the
// test is marked failed but goes on to the next program of the row.
void ExpectRun(const std::string& program, const Row& row) {
  // Four programs may run under one test name, so the trace is what tells which of them a failure
  // belongs to, along with the command and keys to repeat it by hand.
  SCOPED_TRACE(program + ": " + row.command + "\n  keys: " + row.keys);
  const BoxRun run = RunBox(program, row.command, row.keys);
  // Without a status there is nothing further to compare and *run.status may not be read, hence
  // ASSERT here and EXPECT below. The screen is printed because it shows where the box was left
  // waiting.
  ASSERT_TRUE(run.status.has_value()) << "did not end; the screen:\n" << run.screen;
  // What the program wrote to standard error goes into the message, since with an unexpected
  // status it often holds the reason. The check does not stop the function, so a wrong status and
  // a wrong answer are reported together.
  EXPECT_EQ(*run.status, row.status) << run.error;
  // Compares the pointers, not the text: a row asks for this by naming kAnyAnswer itself, and an
  // equal string written out in a row would not do. It has to come before the next branch, which
  // would take the marker for a real answer.
  if (row.answer == kAnyAnswer) {
    // The answer differs by design; the status is compared.
  } else if (row.answer != nullptr) {
    // Compares the text in full, line ends included: a form's answer ends in a newline and a
    // menu's does not.
    EXPECT_EQ(run.error, row.answer);
  } else {
    // The programs word their messages differently, so all that is asked is that there is one. A
    // refusal without a word fails here even if its status is right.
    EXPECT_FALSE(run.error.empty());
  }
}

// Each peer the row names, and textwin-box beside it in that peer's personality.
TEST_P(PeersTest, SameStatusAndAnswer) {
  // The parameter belongs to the test framework and outlives the test body, so a reference is
  // enough.
  const Row& row = GetParam();
  // True for kDialog and kBoth; the next flag is true for whiptail's side in the same way. With
  // three values at least one of the two holds, so no row passes without running anything.
  const bool dialog = row.peers != Peers::kWhiptail;
  const bool whiptail = row.peers != Peers::kDialog;
  // The real peers come first, against the row's own expectation. If a peer fails, the row is
  // wrong about it or its version behaves otherwise; if only textwin-box fails, the difference is
  // in textwin-box.
  for (const char* peer : {"dialog", "whiptail"}) {
    // Reads as: for dialog, skip unless the row wants dialog; for whiptail, skip unless it wants
    // whiptail. The name is made a std::string so that the text is compared and not two addresses.
    if (std::string(peer) == "dialog" ? !dialog : !whiptail) {
      continue;
    }
    // Looked up only for a peer the row names, so a machine with dialog alone can still run the
    // kDialog rows.
    const std::optional<std::string> path = FindOnPath(peer);
    // A missing peer fails the test instead of skipping it, as the comparison would otherwise
    // vanish unnoticed. This return leaves the test body itself, so textwin-box is not run for
    // that row either.
    ASSERT_TRUE(path.has_value()) << peer << " is not on PATH (scripts/install-deps.sh)";
    ExpectRun(*path, row);
  }
  // Both of these can run for one row: a kBoth row checks textwin-box twice, once under each name,
  // because the name it is started by decides whose ways it follows.
  if (dialog) {
    ExpectRun(Ours(), row);
  }
  if (whiptail) {
    // The link's path is passed and not what it points to, as the name whiptail has to reach the
    // program.
    ExpectRun(OursAsWhiptail(), row);
  }
}

// Makes a test name from a row's description. The framework takes only letters, digits and
// underscores, and wants names that are not empty and not repeated within one instantiation. Each
// word gets a capital and whatever lies between words becomes one underscore: "menu, a tag's first
// letter" gives Menu_A_Tag_S_First_Letter.
std::string NameOf(const testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* p = info.param.what; *p != '\0'; ++p) {
    const char ch = *p;
    // Plain ASCII ranges, so the name does not depend on the locale, and a byte of a UTF-8
    // character counts as a separator. It also means toupper below never gets a negative value.
    const bool word =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (word) {
      // The condition covers the first character of the name and the first after an underscore. A
      // digit passes through toupper unchanged, and the cast brings its int back to char.
      name += name.empty() || name.back() == '_' ? static_cast<char>(std::toupper(ch)) : ch;
    } else if (!name.empty() && name.back() != '_') {
      // Added only after a word character, so a comma and a blank together give one underscore,
      // and marks at the start of the description give none.
      name += '_';
    }
  }
  // A description that ends in a mark leaves an underscore behind: "option --separate-widget :"
  // would end in one without this. The check for empty guards back() when nothing was kept.
  while (!name.empty() && name.back() == '_') {
    name.pop_back();
  }
  // Two descriptions that differ in marks alone come out the same here, so it is the words that
  // must tell the rows apart.
  return name;
}

// The first word is the prefix to filter by: the first row runs as
// Table/PeersTest.SameStatusAndAnswer/Message_OK. ValuesIn copies the rows, the pointers in them
// still leading to the literals.
INSTANTIATE_TEST_SUITE_P(Table, PeersTest, testing::ValuesIn(kRows), NameOf);
// A prefix of its own keeps the options' names apart from the table's, so a name has to be unique
// only among the options. The rows are built when the tests are registered, long before one runs,
// which is why OptionRows keeps its strings for the life of the program.
INSTANTIATE_TEST_SUITE_P(Options, PeersTest, testing::ValuesIn(OptionRows()), NameOf);

}  // namespace
}  // namespace box
