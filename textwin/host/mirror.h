// The host a program's machine runs on: it mirrors the modelled screen onto a device (the POSIX
// terminal, the Windows console, a web page's terminal component) and feeds the device's keys into
// the machine, with the rules every device shares. The display is left untouched until the page
// first differs from the power-on page (and from what console text alone left on it); then it is
// taken and every show paints what changed. Keys wait in a queue in typed order and go to the
// machine one a wait, so the machine shows the screen before each key it takes. Console text before
// the take is an ordinary line on the message descriptor. Around a hand-over the display is given
// back, and taken back after a failed start. Without a display each screen that waits for a key is
// written as text (textwin/host/text_mode.h).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "textwin/host/device.h"
#include "textwin/host/pacing.h"
#include "textwin/host/page.h"
#include "textwin/host/settings.h"
#include "textwin/host/text_mode.h"
#include "textwin/pc/hand_over.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

// Where the mirror writes without a display, or before it has taken one (descriptors, as
// textwin/host/output.h writes them).
struct TextOutput {
  int text_fd = 1;          // each screen that waits for a key, as text
  int message_fd = 2;       // console text while the display is untouched
  bool attributes = false;  // each screen followed by its attributes (PageAttributeText)
};

class Mirror final : public pc::Host, public pc::HandOver {
 public:
  // On the device the settings and the environment choose (textwin/host/devices.h: the
  // system's own unless told). Attaches itself to the machine; detaches on destruction, when the
  // display is given back.
  explicit Mirror(const Settings& settings = SettingsFromEnvironment());
  Mirror(std::unique_ptr<Device> device, TextOutput text);
  ~Mirror() override;
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  void Show() override;
  // Shows the screen as a key wait does: painted on the display, or without one written as
  // text where it is the program's own and differs from the one written last.
  void ShowNow();
  void Bell() override;
  void Tone(int frequency_hz, int duration_us) override;
  void SpeakerPort(uint8_t value) override;
  void FramePause() override;
  // The next key of the queue (other events before it are dropped, a mouse report noted by the
  // machine's mouse driver first); only an empty queue reads the device. Without a display the
  // screen is written as text first, at every wait that may wait (timeout_ms not 0).
  pc::KeyWait WaitForKey(int timeout_ms) override;
  // The next event of the queue, of any kind; a resize of the display is one too.
  pc::Event WaitForEvent(int timeout_ms) override;
  bool MousePresent() const override { return device_->reports_mouse(); }
  void ConsoleOutput(std::string_view bytes) override;
  // Shows what the last show left, gives the display back (the cursor at the start of the line
  // after the last row in use) and ends the process.
  [[noreturn]] void Exit(int status) override;

  // The hand-over to another program: the screen shown, the cursor at the modelled console
  // cursor (no line feed, no scroll), the display as found.
  void BeforeStart() override;
  // The other program did not start: the display is taken back and repainted at the next show.
  void AfterFailedStart() override;
  // Drops the keys the device and the queue hold that the machine has not taken.
  void FlushInput() override;

  // Gives the display back now, as the destructor does (the cursor at the start of the line
  // after the last row in use). A later show takes it again.
  void GiveBack();

  bool taken() const { return device_->taken(); }
  // The display's size in rows and columns as the device knows it (the page's where it does not),
  // and whether the page fits on it.
  pc::DisplaySize display_size() const { return device_->size(); }

 private:
  // Before a show of page: follows the display's changes, and takes it where page is the
  // program's own screen. Whether page is to be painted.
  bool PrepareShow(const Page& page);
  // Reads the device's events into the queue, waiting until deadline at the most.
  void ReadEvents(const Deadline& deadline);
  // The queue's first event, reading the device while it is empty, until deadline: nullopt when
  // none came in time or the input has ended.
  std::optional<pc::Event> NextEvent(const Deadline& deadline);

  std::unique_ptr<Device> device_;
  TextOutput output_;
  TextMode text_;
  Pacing pacing_;
  std::deque<pc::Event> typed_;  // read from the device, not yet taken by the machine
  pc::DisplaySize size_;         // the display's size as last reported
  Page baseline_;                // the page that does not take the display
  bool take_back_after_failed_start_ = false;
};

}  // namespace textwin::host
