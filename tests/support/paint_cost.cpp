#include "support/paint_cost.h"

#include <algorithm>
#include <cstdio>

#include "textwin/pc/utf8.h"
namespace e2e {
namespace {

constexpr std::string_view kShowBegin = "\x1b[?2026h";
constexpr std::string_view kShowEnd = "\x1b[?2026l";

size_t Digits(int n) {
  return std::to_string(n).size();
}

// The SGR parameter alone, without ESC [ and m. Foreground index 9 gives 90 + 9 - 8 = "91" and
// background 9 gives "101"; from 16 up the long form is needed, as in "38;5;200".
std::string ColourParam(const VTermColor& colour, bool foreground) {
  if ((foreground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) ||
      (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&colour))) {
    return foreground ? "39" : "49";
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    const int idx = colour.indexed.idx;
    if (idx < 8) {
      return std::to_string((foreground ? 30 : 40) + idx);
    }
    if (idx < 16) {
      return std::to_string((foreground ? 90 : 100) + idx - 8);
    }
    return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(idx);
  }
  return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(colour.rgb.red) + ";" +
         std::to_string(colour.rgb.green) + ";" + std::to_string(colour.rgb.blue);
}

// Bytes of the one SGR that changes the pen from `from` to `to` (0 when nothing changes).
size_t PenChange(const vterm_emulator::TermCell* from, const vterm_emulator::TermCell& to) {
  // A null `from` means the pen is unknown, so both colours are priced whatever they are.
  std::vector<std::string> params;
  if (from == nullptr || !vterm_color_is_equal(&from->fg, &to.fg)) {
    params.push_back(ColourParam(to.fg, true));
  }
  if (from == nullptr || !vterm_color_is_equal(&from->bg, &to.bg)) {
    params.push_back(ColourParam(to.bg, false));
  }
  // Adds a parameter when a flag changes; with an unknown pen, when the flag is wanted on.
  const auto flag = [&](bool was, bool now, const char* on, const char* off) {
    if (from == nullptr ? now : was != now) {
      params.emplace_back(now ? on : off);
    }
  };
  flag(from != nullptr && from->bold, to.bold, "1", "22");
  flag(from != nullptr && from->underline, to.underline, "4", "24");
  flag(from != nullptr && from->blink, to.blink, "5", "25");
  flag(from != nullptr && from->reverse, to.reverse, "7", "27");
  if (params.empty()) {
    return 0;
  }
  // The parameters share one sequence, with a semicolon between neighbours. Going to foreground
  // index 12 and dropping bold needs "94" and "22": 3 + 4 + 1 = 8 bytes.
  size_t bytes = 3;  // ESC [ ... m
  for (const auto& param : params) {
    bytes += param.size();
  }
  return bytes + params.size() - 1;
}

// The shortest cursor move to (row, col): CSI r;c H, CSI r H to column 1, CSI H home, and on
// the cursor's own row CSI n G or CSI n C forward.
size_t MoveCost(const PenState& state, int row, int col) {
  // The 4 is ESC, [, the semicolon and H, so a move to row 5, column 10 costs 4 + 1 + 2 = 7 bytes.
  size_t cost = 4 + Digits(row) + Digits(col);
  if (col == 1) {
    cost = std::min(cost, row == 1 ? size_t{3} : 3 + Digits(row));
  }
  // Rows count from 1, so an unknown position (row 0) never gets these shorter moves. From column
  // 10 to column 12, CSI 12 G costs 5 bytes and CSI 2 C costs 4.
  if (state.row == row) {
    cost = std::min(cost, 3 + Digits(col));
    if (col > state.col) {
      cost = std::min(cost, 3 + Digits(col - state.col));
    }
  }
  return cost;
}

}  // namespace

std::vector<ShowSpan> SplitShows(std::string_view log) {
  std::vector<ShowSpan> shows;
  size_t at = log.find(kShowBegin);
  while (at != std::string_view::npos) {
    const size_t close = log.find(kShowEnd, at + kShowBegin.size());
    const size_t end = close == std::string_view::npos ? log.size() : close + kShowEnd.size();
    shows.push_back(ShowSpan{at, end});
    // The search goes on after the end of this show, so a begin mark inside a show does not start
    // another one.
    at = log.find(kShowBegin, end);
  }
  return shows;
}

size_t MinimumPaint(const std::vector<vterm_emulator::TermCell>& before,
                    const std::vector<vterm_emulator::TermCell>& after, int rows, int cols,
                    PenState& state, int* changed_cells) {
  size_t bytes = kShowBegin.size() + kShowEnd.size();
  int changed = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const size_t index =
          (static_cast<size_t>(row - 1) * static_cast<size_t>(cols)) + static_cast<size_t>(col - 1);
      const vterm_emulator::TermCell& cell = after[index];
      if (vterm_emulator::SameLook(before[index], cell)) {
        continue;
      }
      ++changed;
      if (state.row != row || state.col != col) {
        bytes += MoveCost(state, row, col);
      }
      bytes += PenChange(state.known ? &state.pen : nullptr, cell);
      bytes += textwin::pc::Utf8(cell.glyph).size();
      state.known = true;
      state.pen = cell;
      state.row = row;
      state.col = col + 1;
    }
  }
  if (changed_cells != nullptr) {
    *changed_cells = changed;
  }
  return changed == 0 ? 0 : bytes;
}

PaintFigures MeasurePaint(std::string_view log, int rows, int cols) {
  PaintFigures figures;
  figures.log_bytes = log.size();
  vterm_emulator::Emulator emulator(rows, cols);
  PenState state;
  state.known = true;  // a terminal starts with the default pen
  state.pen = emulator.Cell(1, 1);
  size_t fed = 0;
  for (const ShowSpan& show : SplitShows(log)) {
    // Bytes between shows are fed before the snapshot, so the cells they change are not charged to
    // the show that follows. What comes after the last show is not fed and counts in log_bytes
    // only.
    emulator.Feed(log.substr(fed, show.begin - fed));
    const auto before = emulator.Snapshot();
    emulator.Feed(log.substr(show.begin, show.end - show.begin));
    fed = show.end;
    ShowCost cost;
    cost.sent = show.end - show.begin;
    cost.minimum =
        MinimumPaint(before, emulator.Snapshot(), rows, cols, state, &cost.changed_cells);
    if (cost.minimum == 0) {
      ++figures.idle_shows;
    }
    figures.shows.push_back(cost);
    // A show that changed nothing still adds its bytes to total_sent, so it raises the total
    // ratio; the worst ratio leaves it out, as its minimum of 0 cannot be divided by.
    figures.total_sent += cost.sent;
    figures.total_minimum += cost.minimum;
    if (cost.minimum > 0) {
      const double ratio = static_cast<double>(cost.sent) / static_cast<double>(cost.minimum);
      figures.worst_ratio = ratio > figures.worst_ratio ? ratio : figures.worst_ratio;
    }
  }
  return figures;
}

std::string PaintFigures::Summary() const {
  char text[256];
  std::snprintf(text, sizeof text,
                "%zu shows, %zu bytes in shows vs minimum %zu (%.3fx), worst show %.3fx, "
                "%zu bytes in all, %d shows that changed nothing",
                shows.size(), total_sent, total_minimum, total_ratio(), worst_ratio, log_bytes,
                idle_shows);
  return text;
}

std::string PaintFigures::Detail() const {
  std::string text;
  // A show of 120 bytes with a minimum of 100 for 14 changed cells reads "120/100(14) ".
  for (const ShowCost& show : shows) {
    text += std::to_string(show.sent) + "/" + std::to_string(show.minimum) + "(" +
            std::to_string(show.changed_cells) + ") ";
  }
  return text;
}

}  // namespace e2e
