// The browser tests' own program (page textwin-events.html): a window that lists every event the
// page gives it (a key with the character it carries), with the mouse and bracketed paste on,
// and the size of the display. Before its
// first wait it asks the typed interface for a window taller than the page and shows the text
// of the std::invalid_argument that refuses it, so that a page shows an exception caught before
// a suspended wait. Escape ends it.
#include <array>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>

#include "textwin/host/session.h"
#include "textwin/pc/keys.h"
#include "textwin/window/window.h"

namespace {

using textwin::Color;
using textwin::Frame;
using textwin::TitlePosition;

constexpr int kFirstLogRow = 5;
constexpr int kLogRows = 16;
constexpr int kTextWidth = 76;

std::string Padded(std::string text) {
  text.resize(kTextWidth, ' ');
  return text;
}

std::string MouseText(const textwin::pc::MouseReport& mouse) {
  static constexpr const char* kActions[] = {"press", "release", "move", "wheel up", "wheel down"};
  static constexpr const char* kButtons[] = {"left", "right", "middle"};
  return std::string("mouse ") + kActions[static_cast<int>(mouse.action)] + " " +
         kButtons[mouse.button] + " at row " + std::to_string(mouse.cell.row) + " col " +
         std::to_string(mouse.cell.col);
}

std::string EventText(const textwin::pc::Event& event) {
  switch (event.kind) {
    case textwin::pc::Event::Kind::kKey: {
      // The character a key carries beyond ASCII, and its number (to the PC a character the
      // code page lacks is '?').
      std::string text = "key " + textwin::pc::key::KeyName(event.key, event.modifiers);
      if (event.key.ch >= 0x80) {
        std::array<char, 16> number{};
        std::snprintf(number.data(), number.size(), " U+%04X", static_cast<unsigned>(event.key.ch));
        text += number.data();
      }
      return text;
    }
    case textwin::pc::Event::Kind::kMouse:
      return MouseText(event.mouse);
    case textwin::pc::Event::Kind::kResize:
      return "resize to " + std::to_string(event.size.rows) + " x " +
             std::to_string(event.size.cols);
    case textwin::pc::Event::Kind::kPaste:
      return "paste \"" + event.text + "\"";
    case textwin::pc::Event::Kind::kTimeout:
      return "timeout";
    case textwin::pc::Event::Kind::kEnded:
      break;
  }
  return "end of input";
}

}  // namespace

// What goes wrong besides is written below the screen (standard error), for the test to see.
int main() try {
  textwin::host::Settings settings = textwin::host::SettingsFromEnvironment();
  settings.mouse = true;
  settings.paste = true;
  textwin::host::Session session(settings);

  std::string caught = "nothing";
  try {
    textwin::typed::WinOpen(1, 1, 30, 20, textwin::typed::ColorAttr(Color::kWhite, Color::kRed),
                            Frame::kSingle);
  } catch (const std::invalid_argument& error) {
    caught = error.what();
  }

  textwin::typed::WinOpen(1, 1, 25, 80, textwin::typed::ColorAttr(Color::kWhite, Color::kBlue),
                          Frame::kSingle);
  textwin::typed::WinTitle(TitlePosition::kTopCenter, " Events ");
  textwin::typed::WinPrintText(2, 2, Padded("Caught: " + caught));
  textwin::typed::WinPrintText(3, 2, "Escape ends the program.");
  std::deque<std::string> log;
  for (;;) {
    const textwin::pc::DisplaySize size = session.display_size();
    textwin::typed::WinPrintText(
        22, 2, Padded("Display " + std::to_string(size.rows) + " x " + std::to_string(size.cols)));
    const textwin::pc::Event event = session.WaitEvent();
    if (event.kind == textwin::pc::Event::Kind::kKey && event.key == textwin::pc::key::kEscape) {
      break;
    }
    log.push_back(EventText(event));
    if (log.size() > kLogRows) {
      log.pop_front();
    }
    for (std::size_t i = 0; i < log.size(); ++i) {
      textwin::typed::WinPrintText(kFirstLogRow + static_cast<int>(i), 2, Padded(log[i]));
    }
  }
  std::puts("The events page ended.");
  session.End(0);
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
