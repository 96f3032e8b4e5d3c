// How many bytes the program spent on each show against the fewest bytes that paint the same
// cells. The log is split at the synchronized-output marks (CSI ?2026h ... CSI ?2026l) that
// frame every show; each show is fed into an emulator on its own and the cells it changed are
// priced: each changed cell's UTF-8 glyph, one cursor move per run of adjacent changed cells
// (the shortest of CSI r;c H, CSI r H, CSI H, and on the cursor's row CSI n G and CSI n C),
// one SGR per change of the
// pen with only the fields that change, and the two marks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/vterm_emulator.h"

namespace e2e {

struct ShowSpan {
  size_t begin = 0;  // offset of CSI ?2026h
  size_t end = 0;    // offset just after CSI ?2026l
};

// The shows framed in the log, in order. An unterminated last show runs to the log's end.
std::vector<ShowSpan> SplitShows(std::string_view log);

struct ShowCost {
  size_t sent = 0;
  size_t minimum = 0;
  int changed_cells = 0;
};

struct PaintFigures {
  std::vector<ShowCost> shows;
  size_t total_sent = 0;     // bytes of every show
  size_t total_minimum = 0;  // their minima
  size_t log_bytes = 0;      // everything sent, marks, take and release sequences included
  double worst_ratio = 0;    // the largest sent / minimum of one show that changed cells
  int idle_shows = 0;        // shows that changed no cell
  double total_ratio() const {
    return total_minimum == 0
               ? 0.0
               : static_cast<double>(total_sent) / static_cast<double>(total_minimum);
  }
  std::string Summary() const;
  // Each show as sent/minimum bytes (changed cells).
  std::string Detail() const;
};

PaintFigures MeasurePaint(std::string_view log, int rows, int cols);

// The fewest bytes that take a terminal from `before` to `after` (row-major cells of a
// rows x cols screen), with the pen and cursor left by the previous show (updated here).
struct PenState {
  bool known = false;
  vterm_emulator::TermCell pen;
  int row = 0;  // 0: cursor position unknown
  int col = 0;
};
size_t MinimumPaint(const std::vector<vterm_emulator::TermCell>& before,
                    const std::vector<vterm_emulator::TermCell>& after, int rows, int cols,
                    PenState& state, int* changed_cells = nullptr);

}  // namespace e2e
