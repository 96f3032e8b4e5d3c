// The mirror on a terminal device whose display and keyboard are a descriptor (a pseudo-
// terminal's slave side, for the host tests), and a run that resizes such a terminal during a
// key wait.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "support/forked_child.h"
#include "support/pty_pair.h"
#include "textwin/host/mirror.h"
#include "textwin/host/terminal/terminal_device.h"
#include "textwin/pc/machine.h"

namespace host_test {

// A terminal device's options with fd as its display and keyboard.
inline textwin::host::TerminalOptions TerminalOn(int fd, bool handle_signals) {
  textwin::host::TerminalOptions options;
  options.channel.display_fd = fd;
  options.channel.key_fd = fd;
  options.handle_signals = handle_signals;
  return options;
}

inline std::unique_ptr<textwin::host::Device> TerminalDeviceOn(int fd, bool handle_signals) {
  return std::make_unique<textwin::host::TerminalDevice>(TerminalOn(fd, handle_signals));
}

// A mirror on a terminal device with these options, writing text as `text` says.
inline textwin::host::Mirror MirrorWith(const textwin::host::TerminalOptions& options,
                                        textwin::host::TextOutput text = {}) {
  return textwin::host::Mirror(std::make_unique<textwin::host::TerminalDevice>(options), text);
}

// A mirror on the terminal fd.
inline textwin::host::Mirror MirrorOn(int fd, bool handle_signals) {
  return MirrorWith(TerminalOn(fd, handle_signals));
}

// A terminal host resized during a key wait, in a forked child on the pty: the child paints
// the page (glyph_of(cell) for each of the 2,000 cells, white on blue; 0 leaves the cell) and
// waits for a key. The test reads the first paint, resizes the terminal to rows x cols, reads
// what comes without a key, then types 'x', with which the child ends with status 0.
struct ResizeRun {
  std::string first;    // the paint at 80 x 25
  std::string repaint;  // what the resize brought
  int status = 0;       // the child's wait status
};
template <typename GlyphOf>
ResizeRun ResizeDuringAKeyWait(const pty::Pair& pty, int rows, int cols, GlyphOf glyph_of) {
  const pid_t pid = forked_child::Start([&] {
    pty.BecomeControllingTerminal();
    textwin::pc::Machine& machine = textwin::pc::TheMachine();
    machine.PowerOn(3);
    textwin::host::Mirror host = MirrorOn(pty.slave(), true);
    for (int cell = 0; cell < textwin::pc::kPageCells; ++cell) {
      if (const int glyph = glyph_of(cell); glyph != 0) {
        machine.WriteWord(textwin::pc::kColorSegment, static_cast<uint16_t>(cell * 2),
                          0x1F00 + glyph);
      }
    }
    const std::optional<textwin::pc::Key> key = machine.ReadKey();
    _exit(key && key->code == 'x' ? 0 : 1);
  });
  ResizeRun run;
  run.first = pty.Read(200);
  pty.Resize(rows, cols);
  run.repaint = pty.Read(200);
  pty.Type("x");
  run.status = forked_child::Wait(pid);
  return run;
}

}  // namespace host_test
