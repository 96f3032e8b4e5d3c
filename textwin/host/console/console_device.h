// The Windows console as the mirror's device (textwin/host/device.h): the page drawn cell for cell
// through the console's own cell interface (WriteConsoleOutputW, one call a show for the
// rectangle that changed) at the top-left corner of the console's window or centred in it, on
// a screen buffer of the program's own where it chooses one; keys with their modifiers and the
// mouse from the console's input events; the console's modes, quick edit, cursor, size and
// active buffer given back on every way out (the control handler of textwin/host/console/console.h
// included). Without a console the keys come from standard input's bytes. The console has no
// bracketed paste: pasted text comes as keys.
#pragma once

#include <optional>
#include <vector>

#include "textwin/host/console/console.h"
#include "textwin/host/console/key_readers.h"
#include "textwin/host/device.h"
#include "textwin/host/settings.h"

namespace textwin::host {

struct ConsoleOptions {
  BlinkBit blink = BlinkBit::kBrightBackground;
  // For keys that a console in virtual-terminal input mode, or standard input without a
  // console, sends as escape sequences.
  int escape_delay_ms = kDefaultEscapeDelayMs;
  bool handle_control_events = true;  // install the restoring control handler (with a console)
  bool mouse = false;                 // the mouse's events as reports at page cells
  Placement placement = Placement::kTopLeft;
  bool alternate_screen = false;  // a screen buffer of the program's own while it is taken
};

class ConsoleDevice final : public Device {
 public:
  explicit ConsoleDevice(ConsoleOptions options);
  ~ConsoleDevice() override;
  ConsoleDevice(const ConsoleDevice&) = delete;
  ConsoleDevice& operator=(const ConsoleDevice&) = delete;

  bool present() const override { return channel_.has_console(); }
  bool taken() const override { return console_.taken(); }
  // After a change of the buffer's size: the window's place and size read again, and the
  // screen painted whole where either changed.
  void FollowChanges() override;
  // Key mode, the cursor hidden, the window grown to 80 x 25 where it is smaller.
  void Take(const Page& page) override;
  void Invalidate() override { sent_valid_ = false; }
  void Paint(const Page& page) override;
  void GiveBack(const Page& page, bool paint, std::optional<pc::Position> cursor) override;

  // Keys are read in key mode even while the screen is untouched; the console's modes come
  // back after the wait in that case.
  void BeginKeyWait() override;
  void EndKeyWait() override;
  Wake ReadEvents(std::vector<pc::Event>& events, Deadline deadline) override;
  bool input_ended() const override;
  void FlushInput() override;

  // The console window's rows and columns (the page's without a console).
  pc::DisplaySize size() const override;
  bool reports_mouse() const override { return present() && options_.mouse; }

  void Bell() override;
  void SleepUntil(Clock::time_point until) override;
  bool has_speaker() const override { return false; }
  void SetSpeaker(int /*frequency_hz*/) override {}

  // Standard input's reading stops (the next program's from here on); Ctrl-C and Ctrl-Break are
  // left to the program.
  void HandOver() override;
  void ResumeAfterHandOver() override;
  [[noreturn]] void EndProcess(int status) override;

 private:
  ConsoleOptions options_;
  ConsoleChannel channel_;
  ConsoleState console_;
  ConsoleKeyReader console_keys_;
  StreamKeyReader stream_keys_;
  Page sent_{};  // what the console shows
  PagePlane sent_plane_;
  bool sent_valid_ = false;
  bool handler_installed_ = false;
  bool resized_ = false;  // a key wait saw the buffer's size change
  bool key_mode_for_wait_ = false;
};

}  // namespace textwin::host
