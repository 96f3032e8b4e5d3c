// The POSIX terminal as the mirror's device (textwin/host/device.h): the page drawn through the
// renderer's escape sequences (only what changed, in one write a show), keys read by the key
// reader, the terminal's settings and screen given back on every way out (the signal handlers
// of textwin/host/terminal/signals.h included), resizes and stops followed, the Linux console's
// speaker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "textwin/host/device.h"
#include "textwin/host/settings.h"
#include "textwin/host/terminal/key_reader.h"
#include "textwin/host/terminal/terminal_state.h"
#include "textwin/host/terminal/tty.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/host/vt/terminal_capabilities.h"
#include "textwin/host/vt/vt_screen.h"

namespace textwin::host {

struct TerminalOptions : VtOptions {
  TerminalChannel channel;  // no terminal: the mirror's text mode, keys from standard input
  TerminalCapabilities capabilities;  // what the renderer may rely on (TERM's terminfo entry)
  bool keys_from_standard_input = false;
  bool handle_signals = true;  // install the restoring signal handlers (with a terminal)
};

// The terminal and its options from settings and the environment: TERM (none for "dumb"), the
// display and keyboard it finds (textwin/host/terminal/tty.h), TERM's terminfo entry (bce, ech,
// colors, the line-drawing set) and, unless settings choose them, the colours from COLORTERM,
// NO_COLOR and the entry, and the glyphs from TEXTWIN_GLYPHS and the locale.
TerminalOptions TerminalOptionsFor(const Settings& settings);

class TerminalDevice final : public Device {
 public:
  explicit TerminalDevice(TerminalOptions options);
  // The terminal restored, the handlers as found, /dev/tty closed where it was opened here.
  ~TerminalDevice() override;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  bool present() const override { return options_.channel.has_terminal(); }
  bool taken() const override { return terminal_.taken(); }
  // The signal events since the last show: after a resize or a continue the screen is
  // repainted whole (after a continue the raw mode applied again and the take sequence sent
  // first, since whatever ran meanwhile may have changed both).
  void FollowChanges() override;
  // Settings saved, raw mode, the screen cleared (the take sequence goes out with the first
  // paint).
  void Take(const Page& page) override;
  void Invalidate() override { screen_.renderer().Invalidate(); }
  void Paint(const Page& page) override;
  // What page changed and the restore string go out in one write.
  void GiveBack(const Page& page, bool paint, std::optional<pc::Position> cursor) override;

  // Keys are read raw even while the screen is untouched; the terminal's settings come back
  // after the wait in that case.
  void BeginKeyWait() override;
  void EndKeyWait() override;
  Wake ReadEvents(std::vector<pc::Event>& events, Deadline deadline) override;
  bool input_ended() const override { return keys_.ended(); }
  void FlushInput() override;

  pc::DisplaySize size() const override {
    return {screen_.renderer().rows(), screen_.renderer().cols()};
  }
  bool reports_mouse() const override { return present() && options_.modes.mouse; }

  void Bell() override;
  void SleepUntil(Clock::time_point until) override;
  bool has_speaker() const override { return speaker_; }
  void SetSpeaker(int frequency_hz) override;

  // What an exec does not restore itself put back (see HandOverSignals), and broken pipes as
  // found: the next program's.
  void HandOver() override;
  void ResumeAfterHandOver() override;
  [[noreturn]] void EndProcess(int status) override;

 private:
  // Keys come from the display's terminal (not from standard input instead).
  bool keys_from_terminal() const { return present() && !options_.keys_from_standard_input; }
  // What the terminal lacks of page (the take sequence first); empty when nothing is to be
  // sent.
  std::string Changes(const Page& page);
  void FollowTerminalSize();
  void UpdateEndRestore(const Page& page, bool force);
  void SendWithRestore(std::string bytes);

  TerminalOptions options_;
  TerminalState terminal_;
  VtScreen screen_;
  KeyReader keys_;
  bool speaker_;
  bool signals_installed_ = false;
  bool raw_for_wait_ = false;
  // Given back by a stop and continued, not yet taken back: the program is (or was last
  // found) a job in the background (see FollowChanges).
  bool away_ = false;
  int restore_last_row_ = -1;
  int restore_rows_ = -1;
};

}  // namespace textwin::host
