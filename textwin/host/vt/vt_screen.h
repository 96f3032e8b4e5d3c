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

// The modes a display is taken with, as the settings choose them.
ScreenModes ScreenModesOf(const Settings& settings);

class VtScreen {
 public:
  VtScreen(ColorMode mode, const TerminalCapabilities& caps, GlyphSet glyphs,
           const ScreenModes& modes, Placement placement);

  // The display's size (0 or less: not known, the page's), and the page placed on it anew.
  void FollowSize(int rows, int cols);
  // The display was taken (again): the take sequence goes out first with the next Changes.
  void Take();
  // The bytes that make the display show page: the take sequence where one is due, then what
  // changed since the last.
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
