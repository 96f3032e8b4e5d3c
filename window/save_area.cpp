// The save area: copying screen rectangles to and from cell arrays, the run-length packing
// of a region into a block of the SaveBuffer, and the save and restore beneath a window.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <utility>

#include "pc/machine.h"
#include "window/window.h"

namespace textwin {
namespace {

constexpr uint8_t kAttrMarker = 0x08;
constexpr uint8_t kCharMarker = 0x1A;
constexpr int kRunItemBytes = 4;
constexpr int kMinRun = 4;
constexpr int kMaxRunLength = 0xFFFF;
constexpr int kBufferBytes = 2 * kSaveBufferWords;

// Byte position p of the SaveBuffer is the low byte of word p / 2 for even p, the high byte
// for odd p: on a little-endian host, simply byte p of the words' storage.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

uint8_t BufferByte(int position) {
  if constexpr (kLittleEndian) {
    return reinterpret_cast<const uint8_t*>(Library().SaveBuffer.data())[position];
  }
  const uint16_t word = Library().SaveBuffer[static_cast<std::size_t>(position / 2)];
  return static_cast<uint8_t>(position % 2 == 0 ? word : word >> 8);
}

void SetBufferByte(int position, uint8_t value) {
  if constexpr (kLittleEndian) {
    reinterpret_cast<uint8_t*>(Library().SaveBuffer.data())[position] = value;
    return;
  }
  uint16_t& word = Library().SaveBuffer[static_cast<std::size_t>(position / 2)];
  word = position % 2 == 0 ? static_cast<uint16_t>((word & 0xFF00) | value)
                           : static_cast<uint16_t>((word & 0x00FF) | value << 8);
}

// One of a block's two streams: the attribute bytes (marker 0x08) or the character bytes
// (marker 0x1A) of the cells, in cell order.
struct Stream {
  uint8_t marker;
  int shift;  // of the stream's byte within a cell
  uint8_t ByteOf(Cell cell) const { return static_cast<uint8_t>(cell >> shift); }
};
constexpr Stream kAttrStream{kAttrMarker, 8};
constexpr Stream kCharStream{kCharMarker, 0};

// Cells compared at a time while a run is scanned.
constexpr std::size_t kScanBlock = 32;

// Whether any of the kScanBlock cells from cells on differs from pattern in the bits of mask.
// Written as one reduction over the block, without early exits, so that it compiles to a
// few vector operations.
inline bool BlockDiffers(const Cell* cells, Cell pattern, Cell mask) {
  Cell differ = 0;
  for (std::size_t j = 0; j < kScanBlock; ++j) {
    differ = static_cast<Cell>(differ | ((cells[j] ^ pattern) & mask));
  }
  return differ != 0;
}

// The first cell from k on, before n, that differs from pattern in the bits of mask; n when
// none does. Four cells at a time where the host is little endian.
inline std::size_t FirstDiffering(const Cell* cells, std::size_t k, std::size_t n, Cell pattern,
                                  Cell mask) {
  if constexpr (kLittleEndian) {
    const uint64_t lanes = uint64_t{0x0001000100010001} * mask;
    const uint64_t wide = uint64_t{0x0001000100010001} * pattern;
    while (k + 4 <= n) {
      uint64_t chunk = 0;
      std::memcpy(&chunk, cells + k, sizeof chunk);
      const uint64_t differ = (chunk ^ wide) & lanes;
      if (differ != 0) {
        return k + static_cast<std::size_t>(std::countr_zero(differ)) / 16;
      }
      k += 4;
    }
  }
  while (k < n && ((cells[k] ^ pattern) & mask) == 0) {
    ++k;
  }
  return k;
}

// How many cells from cells[0] on, at most n (n >= 1), have the stream byte of cells[0].
template <Stream stream>
std::size_t RunLength(const Cell* cells, std::size_t n) {
  const uint8_t value = stream.ByteOf(cells[0]);
  if (n == 1 || stream.ByteOf(cells[1]) != value) {
    return 1;  // the usual case in text
  }
  std::size_t k = 2;
  // Blocks of cells while they all match (long runs: blanks, one attribute), in a form the
  // compiler turns into vector compares...
  const auto lane = static_cast<Cell>(0xFF << stream.shift);
  const auto pattern = static_cast<Cell>(value << stream.shift);
  while (k + kScanBlock <= n && !BlockDiffers(cells + k, pattern, lane)) {
    k += kScanBlock;
  }
  // ...then to the first that differs.
  return FirstDiffering(cells, k, n, pattern, lane);
}

// How many cells from cells[0] on, at most n (n >= 1), equal cells[0] in both bytes.
std::size_t SameCellRun(const Cell* cells, std::size_t n) {
  const Cell value = cells[0];
  if (n == 1 || cells[1] != value) {
    return 1;
  }
  std::size_t k = 2;
  while (k + kScanBlock <= n && !BlockDiffers(cells + k, value, Cell{0xFFFF})) {
    k += kScanBlock;
  }
  return FirstDiffering(cells, k, n, value, Cell{0xFFFF});
}

// Stretches [begin, end) of identical cells, in cell order, that the attribute pass finds
// and the character pass then need not scan again (every cell of one has the character of
// its first). Only long stretches are kept, and only as many as fit: one not kept is
// simply scanned again.
struct SameCells {
  static constexpr std::size_t kMinKept = 16;
  std::array<std::pair<uint32_t, uint32_t>, 16> spans{};
  std::size_t size = 0;
  std::size_t next = 0;  // the character pass's place in spans
};

// The stream's run from cells[i] on, at most limit (>= 1) cells long: RunLength, with the
// attribute pass noting stretches of identical cells and the character pass using them.
template <Stream stream>
std::size_t StreamRun(const Cell* cells, std::size_t i, std::size_t limit, SameCells& same) {
  if (limit == 1 || stream.ByteOf(cells[i + 1]) != stream.ByteOf(cells[i])) {
    return 1;  // the usual case in text, settled before any stretch is looked at
  }
  if constexpr (stream.marker == kAttrMarker) {
    const std::size_t whole = SameCellRun(cells + i, limit);
    if (whole >= SameCells::kMinKept && same.size < same.spans.size()) {
      same.spans[same.size++] = {static_cast<uint32_t>(i), static_cast<uint32_t>(i + whole)};
    }
    if (whole == limit) {
      return limit;
    }
    // Cell i + whole - 1 has the attribute of cell i: the run goes on from there.
    return whole - 1 + RunLength<stream>(cells + i + whole - 1, limit - whole + 1);
  } else {
    while (same.next < same.size && same.spans[same.next].second <= i) {
      ++same.next;
    }
    if (same.next < same.size && same.spans[same.next].first <= i) {
      const std::size_t known = std::min<std::size_t>(same.spans[same.next].second - i, limit);
      if (known == limit) {
        return limit;
      }
      return known - 1 + RunLength<stream>(cells + i + known - 1, limit - known + 1);
    }
    return RunLength<stream>(cells + i, limit);
  }
}

// Where the literals that start at cells[i] end: at the first cell that starts another kind
// of item (a run of kMinRun or more cells, or a marker byte) or at n. cells[i] starts a run
// of fewer than kMinRun cells of a byte other than the marker.
template <Stream stream>
std::size_t LiteralsEnd(const Cell* cells, std::size_t i, std::size_t n) {
  std::size_t run_start = i;
  uint8_t previous = stream.ByteOf(cells[i]);
  for (std::size_t k = i + 1; k < n; ++k) {
    const uint8_t byte = stream.ByteOf(cells[k]);
    if (byte != previous) {
      if (byte == stream.marker) {
        return k;
      }
      run_start = k;
      previous = byte;
    } else if (k - run_start + 1 >= kMinRun) {
      return run_start;
    }
  }
  return n;
}

// Walks one stream's items: run items for runs of 4 or more and for any run of the
// marker byte (which could not be told from a run item as a literal), literals otherwise.
// run(byte, length) is called once per run item, literals(cells, n) once per stretch of
// literal bytes (the stream bytes of those n cells); either returns false to stop.
// The attribute stream is walked first, then the character stream with the same `same`.
template <Stream stream, typename Run, typename Literals>
void EncodeStream(std::span<const Cell> cells, int count, SameCells& same, Run run,
                  Literals literals) {
  const auto region = cells.first(static_cast<std::size_t>(count));
  std::size_t i = 0;
  while (i < region.size()) {
    const uint8_t value = stream.ByteOf(region[i]);
    const std::size_t length = StreamRun<stream>(
        region.data(), i, std::min<std::size_t>(region.size() - i, kMaxRunLength), same);
    if (length >= kMinRun || value == stream.marker) {
      if (!run(value, static_cast<int>(length))) {
        return;
      }
      i += length;
      continue;
    }
    // A short run just before a marker byte (as in alternating text and markers) is all the
    // literals there are; otherwise they may go on.
    const std::size_t after = i + length;
    const std::size_t end = after == region.size() || stream.ByteOf(region[after]) == stream.marker
                                ? after
                                : LiteralsEnd<stream>(region.data(), i, region.size());
    if (!literals(region.data() + i, end - i)) {
      return;
    }
    i = end;
  }
}

template <Stream stream>
int StreamSize(std::span<const Cell> cells, int count, SameCells& same) {
  int size = 0;
  EncodeStream<stream>(
      cells, count, same,
      [&size](uint8_t, int) {
        size += kRunItemBytes;
        return true;
      },
      [&size](const Cell*, std::size_t n) {
        size += static_cast<int>(n);
        return true;
      });
  return size;
}

// Writes one stream from byte position on, whole items only and never past the buffer's
// end; returns the bytes written. The writer's state lives in locals the compiler can keep
// in registers, and the pieces of an item are stored as they are found.
template <Stream stream>
int WriteStream(std::span<const Cell> cells, int count, int position, SameCells& same) {
  // In 64 bits, so a position near the int limit cannot overflow into the buffer.
  long long at = position;
  EncodeStream<stream>(
      cells, count, same,
      [&at](uint8_t value, int length) {
        if (at < 0 || at + kRunItemBytes > kBufferBytes) {
          return false;
        }
        const auto first = static_cast<int>(at);
        SetBufferByte(first, stream.marker);
        SetBufferByte(first + 1, value);
        SetBufferByte(first + 2, static_cast<uint8_t>(length & 0xFF));
        SetBufferByte(first + 3, static_cast<uint8_t>(length >> 8));
        at += kRunItemBytes;
        return true;
      },
      [&at](const Cell* from, std::size_t n) {
        if (at < 0 || at >= kBufferBytes) {
          return false;
        }
        if (n == 1) {
          SetBufferByte(static_cast<int>(at), stream.ByteOf(from[0]));
          ++at;
          return true;
        }
        // As many literals as fit; the stream stops at the first that does not.
        const long long room = kBufferBytes - at;
        const std::size_t fit = room >= static_cast<long long>(n) ? n
                                : room > 0                        ? static_cast<std::size_t>(room)
                                                                  : 0;
        const auto first = static_cast<int>(at);
        for (std::size_t k = 0; k < fit; ++k) {
          SetBufferByte(first + static_cast<int>(k), stream.ByteOf(from[k]));
        }
        at += static_cast<long long>(fit);
        return fit == n;
      });
  return static_cast<int>(at - position);
}

// Reads one stream of length bytes from byte position on into one byte of each cell
// (set_byte), from cell 0 on. Stops at the stream's end, the buffer's end and the span's
// end; a run item cut short by either end is dropped. Returns the cells reached: those
// from cells[0] up to there were set, the rest were not touched.
template <typename SetByte>
std::size_t DecodeStream(int position, int length, uint8_t marker, std::span<Cell> cells,
                         SetByte set_byte) {
  const long long end =
      std::min<long long>(static_cast<long long>(position) + std::max(length, 0), kBufferBytes);
  if (position < 0) {
    return 0;
  }
  std::size_t cell = 0;
  long long at = position;
  while (at < end && cell < cells.size()) {
    const uint8_t byte = BufferByte(static_cast<int>(at));
    if (byte != marker) {
      set_byte(cells[cell++], byte);
      ++at;
      continue;
    }
    if (at + kRunItemBytes > end) {
      return cell;
    }
    const uint8_t value = BufferByte(static_cast<int>(at + 1));
    const int run = BufferByte(static_cast<int>(at + 2)) | BufferByte(static_cast<int>(at + 3))
                                                               << 8;
    const std::size_t n = std::min(static_cast<std::size_t>(run), cells.size() - cell);
    for (Cell& c : cells.subspan(cell, n)) {
      set_byte(c, value);
    }
    cell += n;
    at += kRunItemBytes;
  }
  return cell;
}

// One stream of a block read item by item, as DecodeStream reads it: a piece is a byte and
// the number of cells that take it.
class StreamReader {
 public:
  struct Piece {
    uint8_t byte = 0;       // 0 once the stream has ended
    std::size_t cells = 0;  // 0: the stream has ended
  };

  StreamReader(long long position, int length, uint8_t marker) : marker_(marker) {
    if (position >= 0) {
      at_ = position;
      end_ = std::min<long long>(position + std::max(length, 0), kBufferBytes);
    }
  }

  // The next piece, cut to room (>= 1) cells. Run items of length 0 give no cells and are
  // passed over; a run item cut short by the stream's or the buffer's end ends the stream.
  Piece Next(std::size_t room) {
    while (at_ < end_) {
      const uint8_t byte = BufferByte(static_cast<int>(at_));
      if (byte != marker_) {
        ++at_;
        return {byte, 1};
      }
      if (at_ + kRunItemBytes > end_) {
        at_ = end_;
        break;
      }
      const uint8_t value = BufferByte(static_cast<int>(at_ + 1));
      const std::size_t run = BufferByte(static_cast<int>(at_ + 2)) |
                              std::size_t{BufferByte(static_cast<int>(at_ + 3))} << 8;
      at_ += kRunItemBytes;
      if (run > 0) {
        return {value, std::min(run, room)};
      }
    }
    return {};
  }

 private:
  uint8_t marker_;
  long long at_ = 0;
  long long end_ = 0;
};

// Unpacks a block into cells as clearing them and UnpackBlock would, in one pass: the two
// streams are read side by side, and each stretch where both stay the same is filled with
// one cell value. Cells the attribute stream does not reach have attribute 0, cells the
// character stream does not reach character 0.
void UnpackIntoCleared(int source, std::span<Cell> cells, int16_t attr_bytes, int16_t char_bytes) {
  StreamReader attrs(source, attr_bytes, kAttrMarker);
  StreamReader chars(static_cast<long long>(source) + std::max<int>(attr_bytes, 0), char_bytes,
                     kCharMarker);
  const std::size_t total = cells.size();
  std::size_t cell = 0;
  StreamReader::Piece attr = total > 0 ? attrs.Next(total) : StreamReader::Piece{};
  StreamReader::Piece chr = total > 0 ? chars.Next(total) : StreamReader::Piece{};
  while (cell < total) {
    if (attr.cells == 0 && chr.cells == 0) {
      std::fill(cells.begin() + static_cast<std::ptrdiff_t>(cell), cells.end(), Cell{0});
      return;
    }
    // Pieces never reach past the cells left, so neither does the stretch.
    const std::size_t stretch = attr.cells == 0  ? chr.cells
                                : chr.cells == 0 ? attr.cells
                                                 : std::min(attr.cells, chr.cells);
    // An ended stream's piece has byte 0.
    const auto value = static_cast<Cell>(attr.byte << 8 | chr.byte);
    if (stretch == 1) {
      cells[cell] = value;
    } else {
      std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(cell), stretch, value);
    }
    cell += stretch;
    if (attr.cells != 0 && (attr.cells -= stretch) == 0 && cell < total) {
      attr = attrs.Next(total - cell);
    }
    if (chr.cells != 0 && (chr.cells -= stretch) == 0 && cell < total) {
      chr = chars.Next(total - cell);
    }
  }
}

// The most bytes a region of count cells can pack into: per stream, marker bytes
// alternating with other bytes give a 4-byte run item and a literal per two cells.
int WorstPackedSize(int count) {
  return 2 * (kRunItemBytes * ((count + 1) / 2) + count / 2);
}

int ClampCount(std::span<const Cell> cells, int count) {
  return std::clamp(count, 0, static_cast<int>(std::min<std::size_t>(cells.size(), 0x7FFFFFFF)));
}

}  // namespace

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
  count = ClampCount(cells, count);
  SameCells same;
  const int attr_bytes = WriteStream<kAttrStream>(cells, count, destination, same);
  const int char_bytes = WriteStream<kCharStream>(cells, count, destination + attr_bytes, same);
  return {static_cast<int16_t>(attr_bytes), static_cast<int16_t>(char_bytes)};
}

int PackedSize(std::span<const Cell> cells, int count) {
  count = ClampCount(cells, count);
  SameCells same;
  const int attr_bytes = StreamSize<kAttrStream>(cells, count, same);
  return attr_bytes + StreamSize<kCharStream>(cells, count, same);
}

void UnpackBlock(int source, std::span<Cell> cells, int16_t attr_bytes, int16_t char_bytes) {
  DecodeStream(source, attr_bytes, kAttrMarker, cells, [](Cell& cell, uint8_t value) {
    cell = static_cast<Cell>((cell & 0x00FF) | value << 8);
  });
  const long long char_source = static_cast<long long>(source) + std::max<int>(attr_bytes, 0);
  if (char_source > kBufferBytes) {
    return;
  }
  DecodeStream(
      static_cast<int>(char_source), char_bytes, kCharMarker, cells,
      [](Cell& cell, uint8_t value) { cell = static_cast<Cell>((cell & 0xFF00) | value); });
}

SaveResult WinSaveUnder(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                        int16_t start) {
  // Not cleared: the copy fills the count cells that are packed.
  RegionBuffer region;
  const Rect rect = SavedRect(row, col, height, width, shadow);
  const int count = rect.cells();
  // An empty rectangle copies nothing (and still leaves interrupts enabled).
  SaveRegion(static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
             static_cast<int16_t>(rect.rows), static_cast<int16_t>(rect.cols), region,
             Library().SnowCheck);
  // The block must lie wholly inside the buffer; the exact size is only worked out when
  // the worst case would not fit.
  const int first_byte = 2 * start;
  const bool fits = start >= 0 && (first_byte + WorstPackedSize(count) <= kBufferBytes ||
                                   first_byte + PackedSize(region, count) <= kBufferBytes);
  if (!fits) {
    LibraryFatal("Not enough room to save the screen.");
  }
  const PackResult packed = PackBlock(region, count, first_byte);
  const int next = start + (packed.attr_bytes + packed.char_bytes) / 2 + 2;
  return {packed.char_bytes, packed.attr_bytes, static_cast<int16_t>(next)};
}

void WinRestoreUnder(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                     int16_t start, int16_t char_bytes, int16_t attr_bytes) {
  const Rect rect = SavedRect(row, col, height, width, shadow);
  if (rect.cells() == 0) {
    pc::TheMachine().EnableInterrupts();
    return;
  }
  // Only the cells restored are set: a block that gives fewer leaves zero cells.
  RegionBuffer region;
  const auto cells = std::span<Cell>(region).first(static_cast<std::size_t>(rect.cells()));
  UnpackIntoCleared(2 * start, cells, attr_bytes, char_bytes);
  RestoreRegion(static_cast<int16_t>(rect.top), static_cast<int16_t>(rect.left),
                static_cast<int16_t>(rect.rows), static_cast<int16_t>(rect.cols), region,
                Library().SnowCheck);
}

}  // namespace textwin
