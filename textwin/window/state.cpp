#include <string>

#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

// FrameChars as it stands at program start, made from the frame-style table: one row per
// part, one byte per style, then the terminator entry's zero byte.
constexpr FrameCharTable MakeFrameChars() {
  FrameCharTable chars{};  // the terminator entry stays zero
  for (int style = 0; style < kFrameStyles; ++style) {
    for (int part = 0; part < kFrameParts; ++part) {
      chars[part][style] = kFrameStyleTable[style].parts[part];
    }
  }
  return chars;
}

constexpr FrameCharTable kInitialFrameChars = MakeFrameChars();

}  // namespace

namespace detail {
constinit LibraryState library_state{.FrameChars = kInitialFrameChars};
}  // namespace detail

const FrameCharTable& InitialFrameChars() {
  return kInitialFrameChars;
}

void ResetLibrary() {
  detail::library_state = LibraryState{.FrameChars = kInitialFrameChars};
  ForgetSavedPlanes();
}

void LibraryFatal(std::string_view message) {
  pc::Machine& machine = pc::TheMachine();
  machine.ConsoleWrite(std::string(message) + "\r\n");
  machine.Exit(1);
}

}  // namespace textwin
