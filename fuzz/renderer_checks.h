// The terminal renderer_fuzzer feeds and reads back: a terminal emulator (the tests' libvterm
// wrapper) behind the rules of the terminal the renderer was told of, and the check of every
// cell against the look the colour and attribute rules give. Built without coverage
// instrumentation (fuzz/CMakeLists.txt), so that the fuzzer is steered by the renderer alone
// and reading back every cell twice a run costs no tracing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "textwin/host/page.h"
#include "textwin/host/vt/attribute_look.h"

namespace renderer_checks {

[[noreturn]] void Fail(const char* what, int row, int col);

// A new emulator each run (in memory kept from run to run): one emulator kept and reset costs
// as much (the reset erases every cell, a new size reallocates them) and could carry state
// over, such as a sequence left unfinished.
class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // A terminal of rows x cols as a new one is: blank, default pen, cursor home. bce: it
  // erases in the current background colour (else in its own colours); ech: it knows
  // CSI n X.
  void Start(int rows, int cols, bool bce, bool ech);
  // The bytes the renderer sent. Fails when a CSI n X goes to a terminal without ech.
  void Feed(const std::string& bytes);
  // The terminal shows page inside rows x cols (the renderer's terminal size, cut to the
  // page) and nothing beyond it: glyph, colours, bold, underline, blink and reverse. With the
  // page's plane (kPageCells entries, or none): a cell with an entry shows its character, a
  // wide one over two cells where both are inside, a blank where its attribute hides it or
  // the second half is cut off.
  void CheckShows(const textwin::host::Page& page, textwin::host::ColorMode mode, bool mono_adapter,
                  int rows, int cols, const std::vector<textwin::pc::PlaneCell>& plane = {}) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Cells (row, col), 0-based, of top..bottom and left..right (inside the page) set to cell;
// varied: the characters run on from the cell's, by 7 a row and 1 a column.
void FillRect(textwin::host::Page& page, int top, int left, int bottom, int right, uint16_t cell,
              bool varied);

}  // namespace renderer_checks
