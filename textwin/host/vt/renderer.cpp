#include "textwin/host/vt/renderer.h"

#include <algorithm>
#include <cstring>

#include "textwin/pc/text_cells.h"

namespace textwin::host {
namespace {

constexpr uint16_t kBlankCell = uint16_t{pc::kBlankAttr} << 8 | pc::kBlankChar;

// The first of the cells from..end-1 where a and b differ; end when none does. Four cells
// are compared at a time.
int NextChange(const uint16_t* a, const uint16_t* b, int from, int end) {
  constexpr int kStep = sizeof(uint64_t) / sizeof(uint16_t);
  while (from + kStep <= end) {
    uint64_t wa = 0;
    uint64_t wb = 0;
    std::memcpy(&wa, a + from, sizeof wa);
    std::memcpy(&wb, b + from, sizeof wb);
    if (wa != wb) {
      break;
    }
    from += kStep;
  }
  while (from < end && a[from] == b[from]) {
    ++from;
  }
  return from;
}

}  // namespace

Renderer::Renderer(ColorMode mode, const TerminalCapabilities& caps, GlyphSet glyphs)
    : caps_(caps),
      glyphs_(glyphs, caps),
      writer_(mode, glyphs_.enter_line_drawing(), glyphs_.exit_line_drawing()),
      colour_looks_(LooksOf(mode, false)),
      mono_looks_(LooksOf(mode, true)),
      utf8_(glyphs == GlyphSet::kUtf8) {}

void Renderer::SetTerminalSize(int rows, int cols) {
  rows = rows > 0 ? rows : pc::kRows;
  cols = cols > 0 ? cols : pc::kColumns;
  if (rows != rows_ || cols != cols_) {
    rows_ = rows;
    cols_ = cols;
    Invalidate();
  }
}

void Renderer::SetOrigin(int origin_row0, int origin_col0) {
  if (origin_row0 != origin_row0_ || origin_col0 != origin_col0_) {
    origin_row0_ = origin_row0;
    origin_col0_ = origin_col0;
    writer_.SetOrigin(origin_row0, origin_col0);
    Invalidate();
  }
}

void Renderer::TerminalTaken() {
  if (sent_valid_) {  // a first take finds the renderer as it starts
    sent_valid_ = false;
    cleared_ = true;
    writer_.Forget();
  }
}

void Renderer::Invalidate() {
  sent_valid_ = false;
  clear_first_ = true;
  writer_.Forget();
}

std::string Renderer::Encode(const Page& page, bool mono_adapter, const PagePlane& plane) {
  if (sent_valid_ && mono_adapter != sent_mono_) {
    sent_valid_ = false;  // every attribute reads differently now
  }
  plane_active_ = utf8_ && (!plane.empty() || sent_plane_cells_ != 0);
  resend_ = -1;
  if (plane_active_) {
    if (now_plane_.empty()) {
      now_plane_.resize(pc::kPageCells);
      sent_plane_.resize(pc::kPageCells);
    }
    std::fill(now_plane_.begin(), now_plane_.end(), pc::PlaneCell{});
    for (const PlaneEntry& entry : plane) {
      if (entry.index >= 0 && entry.index < pc::kPageCells) {
        now_plane_[static_cast<std::size_t>(entry.index)] = entry.cell;
      }
    }
  }
  // The page cells the terminal shows, from the origin on.
  const int rows = std::clamp(rows_ - origin_row0_, 0, pc::kRows);
  const int cols = std::clamp(cols_ - origin_col0_, 0, pc::kColumns);
  const LookTable& looks = mono_adapter ? mono_looks_ : colour_looks_;
  writer_.BeginShow();
  // With nothing known to compare against, every cell is sent, unless the area can first be
  // erased to blank cells; then only the cells that are not blank are.
  bool repaint_all = false;
  if (!sent_valid_) {
    if (clear_first_) {
      writer_.ClearScreen();
      cleared_ = true;
    }
    repaint_all = !EraseToBlankCells(rows, cols, looks);
  }
  for (int row0 = 0; row0 < rows; ++row0) {
    const int row_start = row0 * pc::kColumns;
    for (int col0 = 0; col0 < cols;) {
      if (!repaint_all) {
        if (plane_active_) {
          while (col0 < cols && !Dirty(page, row_start + col0) && row_start + col0 != resend_) {
            ++col0;
          }
        } else {
          col0 = NextChange(page.data() + row_start, sent_.data() + row_start, col0, cols);
        }
        if (col0 == cols) {
          break;  // the rest of the row0 is as sent
        }
      }
      col0 += SendCell(page, row0, col0, cols, looks, repaint_all);
    }
  }
  if (plane_active_) {
    sent_plane_cells_ = static_cast<int>(
        std::count_if(sent_plane_.begin(), sent_plane_.end(),
                      [](const pc::PlaneCell& c) { return c.kind != pc::PlaneKind::kNone; }));
  }
  sent_valid_ = true;
  sent_mono_ = mono_adapter;
  clear_first_ = false;
  cleared_ = false;
  return writer_.EndShow();
}

bool Renderer::EraseToBlankCells(int rows, int cols, const LookTable& looks) {
  const Look& blank = looks[pc::kBlankAttr];
  if (rows <= 0 || cols <= 0 || blank.blank) {
    return false;
  }
  if (cleared_ && EraseDrawsAs(blank.pen, false)) {
    sent_.fill(kBlankCell);  // the clear left blank cells in the terminal's own colours
    if (plane_active_) {
      std::fill(sent_plane_.begin(), sent_plane_.end(), pc::PlaneCell{});
    }
    return true;
  }
  if (!caps_.ech || !EraseDrawsAs(blank.pen, caps_.bce)) {
    return false;
  }
  writer_.SetPen(blank.pen);
  // Row by row0 (ECH, then one row0 down): nothing beyond the page area changes, whatever
  // the terminal's real size, and nothing scrolls.
  writer_.MoveTo(0, 0);
  for (int row0 = 0; row0 < rows; ++row0) {
    if (row0 > 0) {
      writer_.Down();
    }
    writer_.Erase(cols);
  }
  sent_.fill(kBlankCell);
  if (plane_active_) {
    std::fill(sent_plane_.begin(), sent_plane_.end(), pc::PlaneCell{});
  }
  return true;
}

// Inline: it runs for every cell sent, and a call per cell shows in a full page's time.
inline int Renderer::SendCell(const Page& page, int row0, int col0, int cols,
                              const LookTable& looks, bool repaint_all) {
  const int index = row0 * pc::kColumns + col0;
  const uint16_t cell = page[index];
  const Look& look = looks[cell >> 8];
  if (!writer_.CursorAt(row0, col0)) {
    GoTo(row0, col0, looks);
  }
  writer_.SetPen(look.pen);
  if (plane_active_ && now_plane_[index].kind != pc::PlaneKind::kNone) {
    return SendPlaneCell(page, row0, col0, cols, look);
  }
  const Glyph& glyph = GlyphOf(cell, look);
  if (!repaint_all && glyph.IsSpace()) {
    if (const int erased = EraseRun(page, row0, col0, cols, looks); erased > 0) {
      return erased;
    }
  }
  writer_.Put(glyph, origin_col0_ + col0 + 1 == cols_);
  sent_[index] = cell;
  if (plane_active_) {
    NoteOverwrite(index);
    sent_plane_[index] = pc::PlaneCell{};
  }
  return 1;
}

void Renderer::NoteOverwrite(int index) {
  // The first half of a wide character sent, now overwritten by something else: the terminal
  // may have blanked its second half, or kept it as the remains of the character.
  if (sent_plane_[static_cast<std::size_t>(index)].kind == pc::PlaneKind::kWideLead &&
      (index + 1) % pc::kColumns != 0) {
    resend_ = index + 1;
  }
}

bool Renderer::PlaneCellChanged(const Page& page, int index) const {
  const auto i = static_cast<std::size_t>(index);
  return page[i] != sent_[i] || now_plane_[i] != sent_plane_[i];
}

bool Renderer::Dirty(const Page& page, int index) const {
  if (PlaneCellChanged(page, index)) {
    return true;
  }
  const auto i = static_cast<std::size_t>(index);
  const auto half = [&](pc::PlaneKind kind) {
    return now_plane_[i].kind == kind || sent_plane_[i].kind == kind;
  };
  const int col0 = index % pc::kColumns;
  return (half(pc::PlaneKind::kWideLead) && col0 + 1 < pc::kColumns &&
          PlaneCellChanged(page, index + 1)) ||
         (half(pc::PlaneKind::kWideTail) && col0 > 0 && PlaneCellChanged(page, index - 1));
}

int Renderer::SendPlaneCell(const Page& page, int row0, int col0, int cols, const Look& look) {
  const int index = row0 * pc::kColumns + col0;
  const auto i = static_cast<std::size_t>(index);
  const pc::PlaneCell& entry = now_plane_[i];
  const bool last_column = origin_col0_ + col0 + 1 == cols_;
  sent_[i] = page[i];
  NoteOverwrite(index);
  sent_plane_[i] = entry;
  // A wide character is sent from its first cell, where both lie in the area shown; its second
  // cell alone, a first cell whose second is cut off, or any cell whose attribute hides its
  // glyph, is a blank.
  const bool whole_wide = entry.kind == pc::PlaneKind::kWideLead && col0 + 1 < cols &&
                          now_plane_[i + 1].kind == pc::PlaneKind::kWideTail;
  if (entry.kind == pc::PlaneKind::kWideLead && col0 + 1 >= cols && col0 + 1 < pc::kColumns) {
    // The second half lies beyond the area shown: it is never sent, so it counts as sent
    // (else the first would count as changed at every show).
    sent_[i + 1] = page[i + 1];
    sent_plane_[i + 1] = now_plane_[i + 1];
  }
  if (look.blank || entry.kind == pc::PlaneKind::kWideTail ||
      (entry.kind == pc::PlaneKind::kWideLead && !whole_wide)) {
    writer_.Put(kSpaceGlyph, last_column);
    return 1;
  }
  if (!whole_wide) {
    writer_.PutText(pc::PlaneText(entry), 1, last_column);
    return 1;
  }
  writer_.PutText(pc::PlaneText(entry), 2, true);
  sent_[i + 1] = page[i + 1];
  sent_plane_[i + 1] = now_plane_[i + 1];
  return 2;
}

void Renderer::GoTo(int row0, int col0, const LookTable& looks) {
  if (!ResendIsShorter(row0, col0, writer_.MoveCost(row0, col0), looks)) {
    writer_.MoveTo(row0, col0);
    return;
  }
  for (int gap = writer_.cursor_col0(); gap < col0; ++gap) {
    const uint16_t cell = sent_[row0 * pc::kColumns + gap];
    writer_.Put(GlyphOf(cell, looks[cell >> 8]), origin_col0_ + gap + 1 == cols_);
  }
}

bool Renderer::ResendIsShorter(int row0, int col0, int move_cost, const LookTable& looks) const {
  if (!writer_.CursorOnRow(row0) || writer_.cursor_col0() >= col0 || !writer_.pen_known()) {
    return false;
  }
  int bytes = 0;
  for (int gap = writer_.cursor_col0(); gap < col0; ++gap) {
    if (plane_active_ && sent_plane_[row0 * pc::kColumns + gap].kind != pc::PlaneKind::kNone) {
      return false;  // sent as its character, not its byte's glyph
    }
    const uint16_t cell = sent_[row0 * pc::kColumns + gap];
    const Look& look = looks[cell >> 8];
    const Glyph& glyph = GlyphOf(cell, look);
    bytes += glyph.size;
    if (look.pen != writer_.pen() || !writer_.InForce(glyph.line_drawing) || bytes >= move_cost) {
      return false;
    }
  }
  return true;
}

int Renderer::EraseRun(const Page& page, int row0, int col0, int cols, const LookTable& looks) {
  const Pen& pen = writer_.pen();
  if (!caps_.ech || !EraseDrawsAs(pen, caps_.bce)) {
    return 0;
  }
  const int row_start = row0 * pc::kColumns;
  int length = 0;
  while (col0 + length < cols) {
    const uint16_t cell = page[row_start + col0 + length];
    if (length > 0 && cell == sent_[row_start + col0 + length]) {
      break;  // the run's alternative is to send its changed cells only
    }
    const Look& look = looks[cell >> 8];
    if (look.pen != pen || !GlyphOf(cell, look).IsSpace()) {
      break;
    }
    if (plane_active_) {
      const int index = row_start + col0 + length;
      const auto i = static_cast<std::size_t>(index);
      if (now_plane_[i].kind != pc::PlaneKind::kNone ||
          (length > 0 && sent_plane_[i].kind == pc::PlaneKind::kWideTail)) {
        break;  // a character of its own, or the half of one sent that the run would cut
      }
    }
    ++length;
  }
  // ECH leaves the cursor where it is: what follows in the row0 needs a move.
  const int end = col0 + length;
  if (AnsiWriter::EraseCost(length) + (end < cols ? writer_.MoveCost(row0, end) : 0) >= length) {
    return 0;
  }
  writer_.Erase(length);
  std::copy(page.begin() + row_start + col0, page.begin() + row_start + end,
            sent_.begin() + row_start + col0);
  if (plane_active_) {
    NoteOverwrite(row_start + end - 1);
    std::fill(sent_plane_.begin() + row_start + col0, sent_plane_.begin() + row_start + end,
              pc::PlaneCell{});
  }
  return length;
}

}  // namespace textwin::host
