// A confirmation dialog: asks whether to delete a file, with a Yes and a No button. Left and
// Right (or Tab and Shift+Tab) move between the buttons, Enter takes the chosen one, Y and N
// answer at once, Escape answers No; with the mouse, a left click on a button (pressed and
// released on it) takes that button. The answer then shows in a window of its own until the
// next key. The dialog is a window object (textwin::Window): it writes at offsets of its own
// and says where it lies, for the clicks. Without a terminal each screen that waits is written
// to standard output as text and the keys come from standard input (the end of input answers
// No).
#include <textwin/textwin.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using textwin::Color;
using textwin::Event;
using textwin::Explode;
using textwin::Frame;
using textwin::MouseReport;
using textwin::Shadow;
using textwin::TitlePosition;
namespace key = textwin::key;
namespace typed = textwin::typed;

const std::string kFile = "Café menu.txt";

enum class Answer { kYes, kNo };

// The dialog's rows and the buttons' places, inside the window.
constexpr int kHeight = 8;
constexpr int kWidth = 44;
constexpr int kButtonRow = 5;
struct Button {
  Answer answer;
  int col;
  int width;
};
constexpr Button kButtons[] = {{Answer::kYes, 12, 7}, {Answer::kNo, 25, 6}};

// The buttons, the chosen one bracketed and lit (so it shows without colour too).
void DrawButtons(textwin::Window& dialog, Answer chosen) {
  const int16_t plain = typed::ColorAttr(Color::kWhite, Color::kBlue);
  const int16_t lit = typed::ColorAttr(Color::kBlack, Color::kCyan);
  const bool yes = chosen == Answer::kYes;
  dialog.Print(kButtonRow, kButtons[0].col, yes ? lit : plain, yes ? "[ Yes ]" : "  Yes  ");
  dialog.Print(kButtonRow, kButtons[1].col, yes ? plain : lit, yes ? "  No  " : "[ No ]");
}

// The button at a cell of the page, if one is there.
std::optional<Answer> ButtonAt(const textwin::Window& dialog, textwin::Position cell) {
  const textwin::Rect at = dialog.rect();
  if (cell.row != at.top + kButtonRow) {
    return std::nullopt;
  }
  for (const Button& button : kButtons) {
    const int left = at.left + button.col;
    if (cell.col >= left && cell.col < left + button.width) {
      return button.answer;
    }
  }
  return std::nullopt;
}

// Waits for the answer; the end of the input (no key can come) answers No.
Answer Ask(textwin::Session& session, textwin::Window& dialog) {
  Answer chosen = Answer::kYes;
  std::optional<Answer> pressed;  // the button the left button went down on
  for (;;) {
    DrawButtons(dialog, chosen);
    const Event event = session.WaitEvent();
    if (event.kind == Event::Kind::kEnded) {
      return Answer::kNo;
    }
    if (event.kind == Event::Kind::kMouse && event.mouse.button == MouseReport::kLeft) {
      const std::optional<Answer> under = ButtonAt(dialog, event.mouse.cell);
      if (event.mouse.action == MouseReport::Action::kPress) {
        pressed = under;
        chosen = under.value_or(chosen);
      } else if (event.mouse.action == MouseReport::Action::kRelease) {
        if (pressed && under == pressed) {
          return *pressed;
        }
        pressed.reset();
      }
      continue;
    }
    if (event.kind != Event::Kind::kKey) {
      continue;  // a resize, a paste, another button
    }
    const textwin::Key typed_key = event.key;
    if (typed_key == key::kEscape || typed_key.code == 'n' || typed_key.code == 'N') {
      return Answer::kNo;
    }
    if (typed_key.code == 'y' || typed_key.code == 'Y') {
      return Answer::kYes;
    }
    if (typed_key == key::kEnter) {
      return chosen;
    }
    if (typed_key == key::kLeft) {
      chosen = Answer::kYes;
    } else if (typed_key == key::kRight) {
      chosen = Answer::kNo;
    } else if (typed_key == key::kTab || typed_key == key::kShiftTab) {
      chosen = chosen == Answer::kYes ? Answer::kNo : Answer::kYes;
    }
  }
}

}  // namespace

int main() {
  textwin::Settings settings = textwin::SettingsFromEnvironment();
  settings.mouse = true;               // clicks come as events
  textwin::Session session(settings);  // the machine in colour text mode, on the terminal

  // A window object: it knows where it is, and writes at offsets of its own.
  textwin::Window dialog;
  dialog.OpenCentered(kHeight, kWidth, typed::ColorAttr(Color::kWhite, Color::kBlue),
                      Frame::kDouble, Shadow::kBelowRight, Explode::kFromCenter);
  dialog.Title(TitlePosition::kTopCenter, " Confirm ");
  dialog.Center(2, "Delete «" + kFile + "»?");
  dialog.Center(3, "It cannot be brought back.");
  dialog.Title(TitlePosition::kBottomCenter, " ←→ choose · Enter · Esc ");
  const Answer answer = Ask(session, dialog);
  dialog.Close();

  textwin::Window notice;
  notice.OpenCentered(5, 36, typed::ColorAttr(Color::kBlack, Color::kLightGray), Frame::kSingle,
                      Shadow::kBelowRight);
  notice.Center(1, (answer == Answer::kYes ? "Deleted «" : "Kept «") + kFile + "».");
  notice.CenterColor(3, typed::ColorAttr(Color::kBlue, Color::kLightGray), "Press any key");
  session.WaitKey();
  notice.Close();
  session.End(0);
}
