// A confirmation dialog: asks whether to delete a file, with a Yes and a No button. Left and
// Right (or Tab and Shift+Tab) move between the buttons, Enter takes the chosen one, Y and N
// answer at once, Escape answers No. The answer then shows in a window of its own until the
// next key. Without a terminal each screen that waits is written to standard output as text
// and the keys come from standard input (the end of input answers No).
#include <cstdint>
#include <optional>
#include <string>

#include "host/session.h"
#include "pc/keys.h"
#include "window/window.h"

namespace {

using textwin::Color;
using textwin::Explode;
using textwin::Frame;
using textwin::Shadow;
using textwin::TitlePosition;

const std::string kFile = "Café menu.txt";

enum class Answer { kYes, kNo };

// The dialog's rows and the buttons' columns, inside the window.
constexpr int kHeight = 8;
constexpr int kWidth = 44;
constexpr int kButtonRow = 5;
constexpr int kYesCol = 12;
constexpr int kNoCol = 25;

// The buttons, the chosen one bracketed and lit (so it shows without colour too).
void DrawButtons(Answer chosen) {
  const int16_t plain = textwin::typed::ColorAttr(Color::kWhite, Color::kBlue);
  const int16_t lit = textwin::typed::ColorAttr(Color::kBlack, Color::kCyan);
  const bool yes = chosen == Answer::kYes;
  textwin::typed::WinPrint(kButtonRow, kYesCol, yes ? lit : plain, yes ? "[ Yes ]" : "  Yes  ");
  textwin::typed::WinPrint(kButtonRow, kNoCol, yes ? plain : lit, yes ? "  No  " : "[ No ]");
}

// Waits for the answer; nullopt from the keyboard (no key can come) answers No.
Answer Ask(host::Session& session) {
  Answer chosen = Answer::kYes;
  for (;;) {
    DrawButtons(chosen);
    const std::optional<pc::Key> key = session.WaitKey();
    if (!key || *key == pc::key::kEscape || key->code == 'n' || key->code == 'N') {
      return Answer::kNo;
    }
    if (key->code == 'y' || key->code == 'Y') {
      return Answer::kYes;
    }
    if (*key == pc::key::kEnter) {
      return chosen;
    }
    if (*key == pc::key::kLeft) {
      chosen = Answer::kYes;
    } else if (*key == pc::key::kRight) {
      chosen = Answer::kNo;
    } else if (*key == pc::key::kTab || *key == pc::key::kShiftTab) {
      chosen = chosen == Answer::kYes ? Answer::kNo : Answer::kYes;
    }
  }
}

}  // namespace

int main() {
  host::Session session;  // the machine in colour text mode, mirrored onto the terminal

  textwin::typed::WinOpenCentered(kHeight, kWidth,
                                  textwin::typed::ColorAttr(Color::kWhite, Color::kBlue),
                                  Frame::kDouble, Shadow::kBelowRight, Explode::kFromCenter);
  textwin::typed::WinTitle(TitlePosition::kTopCenter, " Confirm ");
  textwin::typed::WinCenter(2, "Delete «" + kFile + "»?");
  textwin::typed::WinCenter(3, "It cannot be brought back.");
  textwin::typed::WinTitle(TitlePosition::kBottomCenter, " ←→ choose · Enter · Esc ");
  const Answer answer = Ask(session);
  textwin::WinRemove();

  const int16_t notice = textwin::typed::ColorAttr(Color::kBlack, Color::kLightGray);
  textwin::typed::WinOpenCentered(5, 36, notice, Frame::kSingle, Shadow::kBelowRight);
  textwin::typed::WinCenter(1, (answer == Answer::kYes ? "Deleted «" : "Kept «") + kFile + "».");
  textwin::typed::WinCenterColor(3, textwin::typed::ColorAttr(Color::kBlue, Color::kLightGray),
                                 "Press any key");
  session.WaitKey();
  textwin::WinRemove();
  session.End(0);
}
