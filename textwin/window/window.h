// The text window library: a stack of overlapping framed windows, each saving the screen
// beneath it (packed) and giving it back when removed; frames, shadows, opening animations,
// text output relative to the top window and sound effects.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "textwin/pc/rect.h"
#include "textwin/screen/screen.h"
#include "textwin/window/frames.h"

namespace textwin {

// The page's rectangles (textwin/pc/rect.h), by their short names in the library.
using pc::CutToPage;
using pc::Intersect;
using pc::kPage;
using pc::Rect;

// One open window, eleven fields in this order.
struct WindowRecord {
  int16_t Row = 0;
  int16_t Col = 0;
  int16_t Height = 0;
  int16_t Width = 0;
  int16_t Attr = 0;
  int16_t Frame = 0;
  int16_t Shadow = 0;
  int16_t Reserved = 0;
  int16_t SaveStart = 0;
  int16_t CharBytes = 0;
  int16_t AttrBytes = 0;
  friend bool operator==(const WindowRecord&, const WindowRecord&) = default;
};

inline constexpr int kWindowTableEntries = 31;  // indices 0-30
inline constexpr int kMaxOpenWindows = 29;
inline constexpr int kSaveBufferWords = 16001;   // indices 0-16000
inline constexpr int kRegionBufferCells = 2049;  // indices 0-2048

// A screen cell: character in the low byte, attribute in the high byte.
using Cell = uint16_t;
using RegionBuffer = std::array<Cell, kRegionBufferCells>;

// The library's whole state, zero-filled at program start.
struct LibraryState {
  std::array<WindowRecord, kWindowTableEntries> WindowTable{};
  int16_t WindowCount = 0;
  int16_t SnowCheck = 0;
  int16_t SoundMode = 0;
  int16_t ShowStatus = 0;
  int16_t Initialised = 0;
  std::array<uint16_t, kSaveBufferWords> SaveBuffer{};
  FrameCharTable FrameChars{};
};

namespace detail {
// Constant-initialised: the state is in place before any code runs.
extern constinit LibraryState library_state;
}  // namespace detail

// The one instance, and a reset to the start-of-program state (for tests).
inline LibraryState& Library() {
  return detail::library_state;
}
void ResetLibrary();
// The initial contents of FrameChars.
const FrameCharTable& InitialFrameChars();

// The library's fatal stop: the message goes to the console as one line and the program
// ends with exit status 1.
[[noreturn]] void LibraryFatal(std::string_view message);

// The messages of the fatal stops of WinEnsureReady, WinOpen and WinRemove.
inline constexpr std::string_view kUnsupportedVideoMode = "Not a supported video mode.";
inline constexpr std::string_view kTooManyWindows = "Too many windows.";
inline constexpr std::string_view kNoWindowToRemove = "No window to remove.";
inline constexpr std::string_view kNoRoomToSave = "Not enough room to save the screen.";
// The fatal stop a call of WinOpen or WinRemove would end the program with, as things stand,
// or nothing when it would not stop: the video mode (once the library has started), the
// number of windows and, for WinOpen, the room in the SaveBuffer for the block of the screen
// beneath the window, in the order the routine checks them. They change nothing.
std::optional<std::string_view> WinOpenFatalStop(int16_t row, int16_t col, int16_t height,
                                                 int16_t width, int16_t shadow);
std::optional<std::string_view> WinRemoveFatalStop();

// --- Window stack ---------------------------------------------------------------------
// Opens a window on top of the stack. The frame style may come back rewritten (a custom
// style of 256 or more comes back as 17); the record keeps the value passed.
void WinOpen(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr, int16_t& frame,
             int16_t shadow, int16_t explode);
// Removes the top window and gives back the screen beneath it.
void WinRemove();
void WinEnsureReady();
void PlayOpenSound();
void PlayCloseSound();
void SpeakerClick();

// --- Save area ----------------------------------------------------------------------
struct SaveResult {
  int16_t char_bytes = 0;
  int16_t attr_bytes = 0;
  int16_t next = 0;  // first SaveBuffer word after the block
};
// The saved rectangle of a window: grown by one row and column towards its shadow for
// shadows 1-4, cut to the page.
Rect SavedRect(int row, int col, int height, int width, int shadow);
// Byte position of the SaveBuffer, as blocks lie in it: the low byte of word position / 2
// for an even position, the high byte for an odd one (0 <= position < 2 * kSaveBufferWords;
// any other position throws std::out_of_range, naming the position and the range).
uint8_t SaveBufferByte(int position);
void SetSaveBufferByte(int position, uint8_t value);

SaveResult WinSaveUnder(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                        int16_t start);
// Whether WinSaveUnder with these arguments finds room for its block, with the screen as it
// is now (without it, WinSaveUnder stops the program with kNoRoomToSave).
bool WinSaveFits(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                 int16_t start);
void WinRestoreUnder(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                     int16_t start, int16_t char_bytes, int16_t attr_bytes);
// WinSaveUnder also keeps the character plane (textwin/pc/machine.h) of the rectangle it saves,
// beside the SaveBuffer, and WinRestoreUnder gives it back after the cells: a window opened and
// removed gives back the characters beyond the code page beneath it. SaveRegion and
// RestoreRegion copy the cells' bytes only: a cell a direct RestoreRegion writes loses its entry.
// ForgetSavedPlanes drops what WinSaveUnder kept (ResetLibrary calls it).
void ForgetSavedPlanes();
// Copy a screen rectangle to or from cells, row by row (never past the span's end).
void SaveRegion(int16_t top, int16_t left, int16_t rows, int16_t cols, std::span<Cell> cells,
                int16_t snow);
void RestoreRegion(int16_t top, int16_t left, int16_t rows, int16_t cols,
                   std::span<const Cell> cells, int16_t snow);

struct PackResult {
  int16_t attr_bytes = 0;
  int16_t char_bytes = 0;
};
// Packs the first count cells into a block at byte destination of the SaveBuffer.
PackResult PackBlock(std::span<const Cell> cells, int count, int destination);
// Bytes PackBlock would write for these cells, without writing.
int PackedSize(std::span<const Cell> cells, int count);
// Unpacks the block at byte source of the SaveBuffer into cells from cell 0 on.
void UnpackBlock(int source, std::span<Cell> cells, int16_t attr_bytes, int16_t char_bytes);

// --- Drawing --------------------------------------------------------------------------
void ScreenFill(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
                int16_t character, int16_t snow);
void DrawFrame(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
               int16_t& frame, int16_t snow);
void DrawShadow(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                int16_t snow);
void DrawWindow(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
                int16_t& frame, int16_t shadow, int16_t explode, int16_t snow);

// --- Text output --------------------------------------------------------------------
void WinPrint(int16_t row, int16_t col, int16_t attr, std::string_view text);
void WinPrintText(int16_t row, int16_t col, std::string_view text);
void WinCenter(int16_t row, std::string_view text);
void WinCenterColor(int16_t row, int16_t attr, std::string_view text);
void WinTitle(int16_t position, std::string_view text);
void WinClear();
// The centring rule: first position of a text of length on a span from start of extent,
// halfway cases to the even position.
int CenteredStart(int start, int extent, int length);

}  // namespace textwin

// The typed interface beside the exact routines: names, values, checks and UTF-8 text.
#include "textwin/window/typed.h"
// The window object of the typed interface: a window that opens once, knows its entry and its
// rectangle, writes into itself and closes only on top.
#include "textwin/window/typed_window.h"
