// What the mirror (textwin/host/mirror.h) asks of a device: the display it shows the page on and
// the keyboard it reads, in a system's own terms. A device knows nothing of the rules every device
// shares (when the display is taken, which key a wait hands over, console text, the text mode):
// the mirror keeps them, and calls these in the order they state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "textwin/host/clock.h"
#include "textwin/host/page.h"
#include "textwin/host/settings.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

class Device {
 public:
  virtual ~Device() = default;

  // A display to mirror the page onto. Without one the mirror writes its screens as text, and
  // the keys come from ReadKeys all the same (from standard input).
  virtual bool present() const = 0;
  // The program's screen is on the display (between Take and GiveBack).
  virtual bool taken() const = 0;

  // Before each show: what happened to the display since the last (a resize, a continue after
  // a stop), so that the paint that follows fits it.
  virtual void FollowChanges() = 0;
  // Takes the display for the program's screen (its settings saved, cleared); page is the first
  // it is to show.
  virtual void Take(const Page& page) = 0;
  // The display may show anything: the next paint repaints it whole.
  virtual void Invalidate() = 0;
  // Shows page on the taken display: sends what of it the display lacks.
  virtual void Paint(const Page& page) = 0;
  // Gives the display back as it was found. paint: page is shown first (in the same write where
  // the device can). The cursor goes to `cursor` (a page position), or with none to the start
  // of the line after the last row in use.
  virtual void GiveBack(const Page& page, bool paint, std::optional<pc::Position> cursor) = 0;

  // Around the reads of one key wait: the keyboard in the mode for reading keys, and as it was
  // after.
  virtual void BeginKeyWait() = 0;
  virtual void EndKeyWait() = 0;
  // Appends the events that came (keys, mouse reports at page cells, pastes), waiting until at
  // least one has, the input ends, the display changes or deadline passes (a deadline already
  // past only looks). Never spins.
  virtual Wake ReadEvents(std::vector<pc::Event>& events, Deadline deadline) = 0;
  virtual bool input_ended() const = 0;
  // Drops what the keyboard holds that nobody has read (and a half-read sequence).
  virtual void FlushInput() = 0;

  // The display's size, as far as the device knows it (the page's where it does not).
  virtual pc::DisplaySize size() const = 0;
  // The device reports the mouse (it is on, and the display has one).
  virtual bool reports_mouse() const = 0;

  // The display's bell.
  virtual void Bell() = 0;
  // Sleeps until the monotonic clock reaches `until`.
  virtual void SleepUntil(Clock::time_point until) = 0;
  // A PC speaker to sound (a Linux virtual console that allows it), and its sound: frequency_hz,
  // or 0 for silence.
  virtual bool has_speaker() const = 0;
  virtual void SetSpeaker(int frequency_hz) = 0;

  // Another program takes over (the display is given back already): what it must find, such as
  // the signal handlers as found.
  virtual void HandOver() = 0;
  // It did not start: this process carries on.
  virtual void ResumeAfterHandOver() = 0;
  // Ends the process with status (the display is given back already).
  [[noreturn]] virtual void EndProcess(int status) = 0;
};

// The device a program runs on, set up from settings and the environment: the one
// Settings::device names, else the one TEXTWIN_DEVICE names where the build has it, else the
// system's own (the terminal on POSIX, the console on Windows, the page's component in a web
// page). A name in the settings that the build lacks is refused with std::invalid_argument.
// The list of devices is textwin/host/devices.h's.
std::unique_ptr<Device> OpenSystemDevice(const Settings& settings);

}  // namespace textwin::host
