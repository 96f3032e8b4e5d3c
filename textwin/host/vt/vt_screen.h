// What a device that speaks a terminal's language does with the page (the POSIX terminal's and
// the browser's): the renderer, the page's place on the display, the take sequence that goes
// out with the first paint after a take, and the release sequence of a give-back. Pure.
#pragma once

#include <optional>
#include <string>

#include "textwin/host/page.h"
#include "textwin/host/placement.h"
#include "textwin/host/settings.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/host/vt/terminal_capabilities.h"

namespace textwin::host {

// What a device speaking a terminal's language is set up with, whatever its system.
struct VtOptions {
  ColorMode color_mode = ColorMode::kAnsi16;
  GlyphSet glyphs = GlyphSet::kUtf8;
  int escape_delay_ms = kDefaultEscapeDelayMs;
  ScreenModes modes;  // the alternate screen, the mouse, bracketed paste
  Placement placement = Placement::kTopLeft;
};

// The part of those the settings say as they are: the Escape's delay, the modes the display is
// taken with, the page's placement (the colours and glyphs each device finds in its own way).
void TakeSettings(const Settings& settings, VtOptions& options);

class VtScreen {
 public:
  VtScreen(const VtOptions& options, const TerminalCapabilities& caps);

  // The display's size (0 or less: not known, the page's), and the page placed on it anew.
  void FollowSize(int rows, int cols);
  // The display was taken (again): the take sequence goes out first with the next Changes.
  void Take();
  // The bytes that make the display show page (with the machine's character plane now): the
  // take sequence where one is due, then what changed since the last.
  std::string Changes(const Page& page);
  // The release sequence of a give-back, the cursor where CursorAfterGiveBack puts it.
  std::string Release(const Page& page, std::optional<pc::Position> cursor) const;

  Renderer& renderer() { return renderer_; }
  const Renderer& renderer() const { return renderer_; }
  Origin origin() const { return {renderer_.origin_row0(), renderer_.origin_col0()}; }

 private:
  Renderer renderer_;
  Placement placement_;
  std::string pending_;  // the take sequence, until the next paint
};

}  // namespace textwin::host
