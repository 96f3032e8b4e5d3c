// Screens as plain text, for when there is no terminal (or TERM=dumb), or on Windows no
// console: each screen that waits for a key is written as 25 lines of UTF-8 text (with its
// attributes on request), and console output as plain lines. Both hosts hand their work to
// TextMode then; the console text function also serves them while the screen is untouched.
#pragma once

#include <string>
#include <string_view>

#include "textwin/host/page.h"

namespace textwin::host {

// A page as plain UTF-8 text: 25 lines of the cells' glyphs, trailing blanks trimmed, each
// ending in a line feed. With the page's plane, a cell with an entry is its character (with its
// marks; a wide character once, for its two cells).
std::string PageText(const Page& page, const PagePlane& plane = {});

// The page's attributes as text, in the form of the test fixtures: a legend line
// "attributes .=07 A=70 B=1F ..." naming each attribute the page holds, in the order of its
// first cell, then 25 lines of 80 symbols between bars, one per cell. Attribute 0x07 is '.',
// the others A-Z, a-z, 0-9 in order, and on from U+0100 for pages with more than 63.
std::string PageAttributeText(const Page& page);

// Whether the environment asks for each screen's attributes: TEXTWIN_TEXT_ATTRIBUTES set, not
// empty and not "0".
bool TextAttributesFromEnvironment();

class TextMode {
 public:
  // text_fd: where screens go; message_fd: where console text goes (descriptors, as
  // textwin/host/output.h writes them); attributes: each screen is followed by its attributes
  // (PageAttributeText).
  TextMode(int text_fd, int message_fd, bool attributes = false);

  // The machine shows page: notes whether the program has drawn a screen of its own.
  void Show(const Page& page);
  // Before a key wait: writes page as text if it is the program's own screen and differs
  // from the one written last, so each wait writes its screen once and a wait on an
  // unchanged screen writes nothing. The power-on screen, or what only the console wrote
  // (already on message_fd), is not written.
  void BeforeKeyWait(const Page& page, const PagePlane& plane = {});
  // The console wrote bytes, leaving page: the text goes to message_fd.
  void ConsoleOutput(std::string_view bytes, const Page& page);

 private:
  int text_fd_;
  int message_fd_;
  bool attributes_;
  Page baseline_;  // what power-on and the console alone left
  Page last_written_{};
  PagePlane last_plane_;
  bool written_ = false;
  bool own_screen_ = false;
};

}  // namespace textwin::host
