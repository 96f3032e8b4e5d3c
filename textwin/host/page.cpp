/*
 * Copies the screen out of the machine and answers questions on the copy, which stays as it was
 * while the machine draws on. The power-on page and the search for the last used row share one
 * blank cell value, so a page fresh from power-on has no row in use.
 */
#include "textwin/host/page.h"

#include <algorithm>
#include <cstddef>

namespace textwin::host {
namespace {

constexpr uint16_t kBlankCell = pc::kBlankAttr << 8 | pc::kBlankChar;

}  // namespace

Page CurrentPage() {
  Page page;
  pc::TheMachine().CopyPage(page);
  return page;
}

PagePlane CurrentPlane() {
  PagePlane plane;
  const pc::Machine& machine = pc::TheMachine();
  if (!machine.HasPlane()) {
    return plane;
  }
  for (int index = 0; index < pc::kPageCells; ++index) {
    if (const pc::PlaneCell& cell = machine.Plane(index); cell.kind != pc::PlaneKind::kNone) {
      plane.push_back({index, cell});
    }
  }
  return plane;
}

Page PowerOnPage() {
  Page page;
  page.fill(kBlankCell);
  return page;
}

int LastRowInUse(const Page& page) {
  // Searches upwards, so the first row with a hit is the last in use. A blank in another attribute
  // counts as a hit.
  for (int row = pc::kRows; row >= 1; --row) {
    const auto begin = page.begin() + static_cast<std::ptrdiff_t>(row - 1) * pc::kColumns;
    if (std::any_of(begin, begin + pc::kColumns,
                    [](uint16_t cell) { return cell != kBlankCell; })) {
      return row;
    }
  }
  return 0;
}

bool OnlyCharactersChanged(const Page& page, const Page& before) {
  // 0x0741 against 0x0742 passes; 0x1741 against 0x0741 does not.
  return std::equal(page.begin(), page.end(), before.begin(),
                    [](uint16_t now, uint16_t then) { return (now >> 8) == (then >> 8); });
}

void MouseReportsToPageCells(std::vector<pc::Event>& events, std::size_t from, int origin_row0,
                             int origin_col0) {
  const auto outside = [&](pc::Event& event) {
    if (event.kind != pc::Event::Kind::kMouse) {
      return false;
    }
    event.mouse.cell.row -= origin_row0;
    event.mouse.cell.col -= origin_col0;
    return !pc::kPage.contains(event.mouse.cell.row, event.mouse.cell.col);
  };
  // Events before from are left alone: moving a report twice would subtract the origin twice.
  events.erase(
      std::remove_if(events.begin() + static_cast<std::ptrdiff_t>(from), events.end(), outside),
      events.end());
}

}  // namespace textwin::host
