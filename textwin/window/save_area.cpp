// The save area: copying screen rectangles to and from cell arrays, the run-length packing
// of a region into a block of the SaveBuffer, and the save and restore beneath a window.
//
// A block is two streams stored back to back: the attribute bytes of the region's cells
// (marker 0x08), then their character bytes (marker 0x1A). In each stream every maximal run
// of one byte, at most 65,535 cells long, is one run item (the marker, the byte, the length
// low byte first) when it has 4 or more cells or is of the marker byte, which as a literal
// would read as the start of a run item; the bytes of any other run are literals.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

constexpr int kRunItemBytes = 4;
constexpr std::size_t kMinRun = 4;
constexpr std::size_t kMaxRunLength = 0xFFFF;
constexpr int kBufferBytes = 2 * kSaveBufferWords;

// One of a block's streams: where its byte lies in a cell, and its marker.
struct Stream {
  int shift;
  uint8_t marker;
};
constexpr Stream kAttrStream{8, 0x08};
constexpr Stream kCharStream{0, 0x1A};

uint8_t ByteOf(Cell cell, Stream stream) {
  return static_cast<uint8_t>(cell >> stream.shift);
}

void SetByteOf(Cell& cell, Stream stream, uint8_t value) {
  cell = static_cast<Cell>((cell & ~(0xFF << stream.shift)) | value << stream.shift);
}

// Encodes the stream of cells from byte position on and returns its length in bytes. With
// write, each item is stored if it fits wholly inside the buffer, and the stream ends at the
// first that does not; without, nothing is stored and the whole length is returned.
int EncodeStream(std::span<const Cell> cells, Stream stream, int position, bool write) {
  int at = position;
  // Whether an item of size bytes goes in at `at`.
  const auto room_for = [&](int size) { return !write || (at >= 0 && at <= kBufferBytes - size); };
  for (std::size_t i = 0; i < cells.size();) {
    // The run from cell i: up to the first cell whose byte differs, at most kMaxRunLength.
    const uint8_t value = ByteOf(cells[i], stream);
    const std::size_t limit = std::min(cells.size(), i + kMaxRunLength);
    std::size_t end = i + 1;
    while (end < limit && ByteOf(cells[end], stream) == value) {
      ++end;
    }
    const std::size_t length = end - i;
    i = end;
    if (length >= kMinRun || value == stream.marker) {
      if (!room_for(kRunItemBytes)) {
        return at - position;
      }
      if (write) {
        SetSaveBufferByte(at, stream.marker);
        SetSaveBufferByte(at + 1, value);
        SetSaveBufferByte(at + 2, static_cast<uint8_t>(length));
        SetSaveBufferByte(at + 3, static_cast<uint8_t>(length >> 8));
      }
      at += kRunItemBytes;
      continue;
    }
    for (std::size_t k = 0; k < length; ++k) {
      if (!room_for(1)) {
        return at - position;
      }
      if (write) {
        SetSaveBufferByte(at, value);
      }
      ++at;
    }
  }
  return at - position;
}

// Decodes the stream of length bytes at byte position into the stream's byte of each cell,
// from cell 0 on, up to the stream's end, the buffer's end or the last cell, whichever comes
// first. A run item cut short by the stream's or the buffer's end is dropped.
void DecodeStream(long long position, int length, Stream stream, std::span<Cell> cells) {
  if (position < 0 || position >= kBufferBytes) {
    return;
  }
  const auto end =
      static_cast<int>(std::min<long long>(position + std::max(length, 0), kBufferBytes));
  std::size_t cell = 0;
  for (auto at = static_cast<int>(position); at < end && cell < cells.size();) {
    const uint8_t byte = SaveBufferByte(at);
    if (byte != stream.marker) {
      SetByteOf(cells[cell++], stream, byte);
      ++at;
      continue;
    }
    if (at + kRunItemBytes > end) {
      return;
    }
    const uint8_t value = SaveBufferByte(at + 1);
    const std::size_t run = SaveBufferByte(at + 2) | SaveBufferByte(at + 3) << 8;
    for (const std::size_t last = std::min(cells.size(), cell + run); cell < last; ++cell) {
      SetByteOf(cells[cell], stream, value);
    }
    at += kRunItemBytes;
  }
}

// The most bytes a region of count cells can pack into: per stream, marker bytes
// alternating with other bytes give a 4-byte run item and a literal per two cells.
int WorstPackedSize(int count) {
  return 2 * (kRunItemBytes * ((count + 1) / 2) + count / 2);
}

// The first count cells, count cut to what there is.
std::span<const Cell> Region(std::span<const Cell> cells, int count) {
  return cells.first(std::min(static_cast<std::size_t>(std::max(count, 0)), cells.size()));
}

// Whether the block of the first count cells goes wholly inside the buffer from word start on;
// the exact size is only worked out when the worst case would not fit.
bool BlockFits(std::span<const Cell> cells, int count, int start) {
  const int first_byte = 2 * start;
  return start >= 0 && (first_byte + WorstPackedSize(count) <= kBufferBytes ||
                        first_byte + PackedSize(cells, count) <= kBufferBytes);
}

// A byte position outside the SaveBuffer is a caller's fault: it is refused, never taken as a
// place elsewhere in the library's state.
void CheckBytePosition(int position) {
  if (position < 0 || position >= kBufferBytes) {
    throw std::out_of_range("SaveBuffer byte position " + std::to_string(position) +
                            " is outside 0-" + std::to_string(kBufferBytes - 1));
  }
}

// The character plane beneath a window, kept beside the SaveBuffer (whose blocks hold the code
// page bytes only): the entries of the cells of its saved rectangle, with the other half of a
// wide character that lies across the rectangle's edge, and each cell's byte when saved. One
// record a window whose rectangle had entries, in the order the windows were opened; none for
// the others, so a screen of code page text costs nothing here.
struct PlaneEntry {
  int index;
  uint8_t code;
  pc::PlaneCell cell;
};
struct SavedPlane {
  int16_t start;  // the window's first SaveBuffer word
  Rect rect;
  std::vector<PlaneEntry> entries;
};
std::vector<SavedPlane>& SavedPlanes() {
  static std::vector<SavedPlane> planes;
  return planes;
}

// Records left by windows at or above `start` in the SaveBuffer are no longer theirs.
void DropSavedPlanesFrom(int16_t start) {
  std::vector<SavedPlane>& planes = SavedPlanes();
  while (!planes.empty() && planes.back().start >= start) {
    planes.pop_back();
  }
}

void SavePlane(const Rect& rect, int16_t start) {
  DropSavedPlanesFrom(start);
  const pc::Machine& machine = pc::TheMachine();
  if (!machine.HasPlane() || VideoSegment() != machine.ActiveSegment()) {
    return;
  }
  std::vector<PlaneEntry> entries;
  const auto keep = [&](int index) {
    if (index >= 0 && index < pc::kPageCells) {
      entries.push_back(
          {index, static_cast<uint8_t>(machine.PageCell(index)), machine.Plane(index)});
    }
  };
  for (int row = rect.top; row < rect.bottom(); ++row) {
    for (int col = rect.left; col < rect.right(); ++col) {
      const int index = (row - 1) * pc::kColumns + (col - 1);
      const pc::PlaneCell& cell = machine.Plane(index);
      if (cell.kind == pc::PlaneKind::kNone) {
        continue;
      }
      if (cell.kind == pc::PlaneKind::kWideTail && col == rect.left) {
        keep(index - 1);
      }
      keep(index);
      if (cell.kind == pc::PlaneKind::kWideLead && col + 1 == rect.right()) {
        keep(index + 1);
      }
    }
  }
  if (!entries.empty()) {
    SavedPlanes().push_back({start, rect, std::move(entries)});
  }
}

// After the rectangle's cells came back: their plane, where nothing was written since.
void RestorePlane(const Rect& rect, int16_t start) {
  std::vector<SavedPlane>& planes = SavedPlanes();
  while (!planes.empty() && planes.back().start > start) {
    planes.pop_back();
  }
  if (planes.empty() || planes.back().start != start || planes.back().rect.top != rect.top ||
      planes.back().rect.left != rect.left || planes.back().rect.rows != rect.rows ||
      planes.back().rect.cols != rect.cols) {
    return;
  }
  pc::Machine& machine = pc::TheMachine();
  const std::vector<PlaneEntry> entries = std::move(planes.back().entries);
  planes.pop_back();
  if (VideoSegment() != machine.ActiveSegment()) {
    return;
  }
  // A cell the restore wrote has no entry now and its byte back; a half outside the rectangle
  // lost its entry when the window was drawn, so one with an entry, or another byte, was
  // written since, and that stays.
  const auto holds = [&](const PlaneEntry& entry) {
    return static_cast<uint8_t>(machine.PageCell(entry.index)) == entry.code &&
           machine.Plane(entry.index).kind == pc::PlaneKind::kNone;
  };
  // A wide character's two halves are kept one after the other, and come back together.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PlaneEntry& entry = entries[i];
    if (entry.cell.kind == pc::PlaneKind::kWideLead) {
      if (i + 1 < entries.size() && entries[i + 1].index == entry.index + 1 &&
          entries[i + 1].cell.kind == pc::PlaneKind::kWideTail && holds(entry) &&
          holds(entries[i + 1])) {
        machine.SetPlane(entry.index, entry.cell);
        machine.SetPlane(entry.index + 1, entries[i + 1].cell);
      }
      ++i;
    } else if (entry.cell.kind == pc::PlaneKind::kNarrow && holds(entry)) {
      machine.SetPlane(entry.index, entry.cell);
    }
  }
}

}  // namespace

void ForgetSavedPlanes() {
  SavedPlanes().clear();
}

uint8_t SaveBufferByte(int position) {
  CheckBytePosition(position);
  const uint16_t word = Library().SaveBuffer[static_cast<std::size_t>(position / 2)];
  return static_cast<uint8_t>(position % 2 == 0 ? word : word >> 8);
}

void SetSaveBufferByte(int position, uint8_t value) {
  CheckBytePosition(position);
  uint16_t& word = Library().SaveBuffer[static_cast<std::size_t>(position / 2)];
  word = position % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                           : static_cast<uint16_t>((word & 0x00FF) | value << 8);
}

// The window grown by one row and one column towards its shadow's corner; shadow values
// outside 1-4 save the window alone, and a window without rows or columns saves nothing.
Rect SavedRect(int row, int col, int height, int width, int shadow) {
  Rect rect{row, col, height, width};
  if (shadow >= 1 && shadow <= 4 && !rect.empty()) {
    ++rect.rows;
    ++rect.cols;
    if (shadow == 1 || shadow == 3) {
      --rect.left;
    }
    if (shadow == 3 || shadow == 4) {
      --rect.top;
    }
  }
  return CutToPage(rect);
}

void SaveRegion(int16_t top, int16_t left, int16_t rows, int16_t cols, std::span<Cell> cells,
                int16_t snow) {
  InterruptsMasked masked;  // enabled again on every return
  if (rows < 1 || cols < 1) {
    return;
  }
  const uint16_t segment = VideoSegment();
  uint16_t offset = CellOffset(top, left);
  for (int i = 0; i < rows && !cells.empty(); ++i) {
    const auto row =
        cells.first(std::min<std::size_t>(static_cast<std::size_t>(cols), cells.size()));
    if (snow == 0) {
      pc::TheMachine().LoadWords(segment, offset, row);
    } else {
      for (std::size_t j = 0; j < row.size(); ++j) {
        WaitForRetrace();
        row[j] = LoadCell(segment, static_cast<uint16_t>(offset + 2 * j));
      }
    }
    cells = cells.subspan(row.size());
    offset = static_cast<uint16_t>(offset + pc::kRowBytes);
  }
}

void RestoreRegion(int16_t top, int16_t left, int16_t rows, int16_t cols,
                   std::span<const Cell> cells, int16_t snow) {
  InterruptsMasked masked;  // enabled again on every return
  if (rows < 1 || cols < 1) {
    return;
  }
  const uint16_t segment = VideoSegment();
  uint16_t offset = CellOffset(top, left);
  for (int i = 0; i < rows && !cells.empty(); ++i) {
    const auto row =
        cells.first(std::min<std::size_t>(static_cast<std::size_t>(cols), cells.size()));
    if (snow == 0) {
      pc::TheMachine().StoreWords(segment, offset, row);
    } else {
      for (std::size_t j = 0; j < row.size(); ++j) {
        WaitForRetrace();
        StoreCell(segment, static_cast<uint16_t>(offset + 2 * j), row[j]);
      }
    }
    cells = cells.subspan(row.size());
    offset = static_cast<uint16_t>(offset + pc::kRowBytes);
  }
}

PackResult PackBlock(std::span<const Cell> cells, int count, int destination) {
  const auto region = Region(cells, count);
  const int attr_bytes = EncodeStream(region, kAttrStream, destination, true);
  const int char_bytes = EncodeStream(region, kCharStream, destination + attr_bytes, true);
  return {static_cast<int16_t>(attr_bytes), static_cast<int16_t>(char_bytes)};
}

int PackedSize(std::span<const Cell> cells, int count) {
  const auto region = Region(cells, count);
  return EncodeStream(region, kAttrStream, 0, false) + EncodeStream(region, kCharStream, 0, false);
}

void UnpackBlock(int source, std::span<Cell> cells, int16_t attr_bytes, int16_t char_bytes) {
  DecodeStream(source, attr_bytes, kAttrStream, cells);
  DecodeStream(static_cast<long long>(source) + std::max<int16_t>(attr_bytes, 0), char_bytes,
               kCharStream, cells);
}

SaveResult WinSaveUnder(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                        int16_t start) {
  RegionBuffer region;  // not cleared: the copy fills the cells that are packed
  const Rect rect = SavedRect(row, col, height, width, shadow);
  SaveRegion(static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
             static_cast<int16_t>(rect.rows), static_cast<int16_t>(rect.cols), region,
             Library().SnowCheck);
  const int count = rect.cells();
  if (!BlockFits(region, count, start)) {
    LibraryFatal(kNoRoomToSave);
  }
  SavePlane(rect, start);
  const int first_byte = 2 * start;
  const PackResult packed = PackBlock(region, count, first_byte);
  const int next = start + (packed.attr_bytes + packed.char_bytes) / 2 + 2;
  return {packed.char_bytes, packed.attr_bytes, static_cast<int16_t>(next)};
}

bool WinSaveFits(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                 int16_t start) {
  RegionBuffer region;
  const Rect rect = SavedRect(row, col, height, width, shadow);
  // Only read: without the snow wait, which would touch the status port.
  SaveRegion(static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
             static_cast<int16_t>(rect.rows), static_cast<int16_t>(rect.cols), region, 0);
  return BlockFits(region, rect.cells(), start);
}

void WinRestoreUnder(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                     int16_t start, int16_t char_bytes, int16_t attr_bytes) {
  const Rect rect = SavedRect(row, col, height, width, shadow);
  RegionBuffer region;
  // Cells that neither stream reaches come back as zero.
  const auto cells = std::span<Cell>(region).first(static_cast<std::size_t>(rect.cells()));
  std::fill(cells.begin(), cells.end(), Cell{0});
  UnpackBlock(2 * start, cells, attr_bytes, char_bytes);
  RestoreRegion(static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
                static_cast<int16_t>(rect.rows), static_cast<int16_t>(rect.cols), cells,
                Library().SnowCheck);
  RestorePlane(rect, start);
}

}  // namespace textwin
