/*
 * Joins the renderer's output with the sequences that take the display and give it back. Take only
 * stores its sequence, and the next Changes sends it ahead of the paint. FollowSize moves the
 * origin that Release later uses to place the cursor.
 */
#include "textwin/host/vt/vt_screen.h"

#include "textwin/pc/machine.h"

namespace textwin::host {

void TakeSettings(const Settings& settings, VtOptions& options) {
  options.escape_delay_ms = settings.escape_delay_ms;
  options.modes = ScreenModes{.alternate_screen = settings.alternate_screen,
                              .mouse = settings.mouse,
                              .paste = settings.paste};
  options.placement = settings.placement;
}

VtScreen::VtScreen(const VtOptions& options, const TerminalCapabilities& caps)
    : renderer_(options.color_mode, caps, options.glyphs), placement_(options.placement) {
  renderer_.SetScreenModes(options.modes);
}

void VtScreen::FollowSize(int rows, int cols) {
  renderer_.SetTerminalSize(rows, cols);
  // The size is read back from the renderer, not from the arguments, which may be 0 or less; so it
  // has to be set first.
  const Origin origin = PageOrigin(placement_, renderer_.rows(), renderer_.cols());
  renderer_.SetOrigin(origin.row0, origin.col0);
}

void VtScreen::Take() {
  pending_ = renderer_.TakeSequence();
}

std::string VtScreen::Changes(const Page& page) {
  std::string bytes = renderer_.Encode(page, pc::TheMachine().VideoMode() == 7, CurrentPlane());
  if (!pending_.empty()) {
    // The take sequence goes in front, since the paint relies on the display being taken, and is
    // cleared so that it goes out once.
    bytes.insert(0, pending_);
    pending_.clear();
  }
  return bytes;
}

std::string VtScreen::Release(const Page& page, std::optional<pc::Position> cursor) const {
  const CursorAtGiveBack at =
      CursorAfterGiveBack(page, origin(), renderer_.rows(), renderer_.cols(), cursor);
  std::string bytes = renderer_.ReleaseSequence(at.row, at.col);
  if (at.line_feed) {
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace textwin::host
