// A program's run on the modelled PC mirrored onto a display, in one object: it powers the
// machine on in colour text mode and attaches the mirror (textwin/host/mirror.h) on the system's
// device (the terminal on POSIX, the console on Windows, the terminal component of a web page)
// with the settings from the environment. Open windows and print with the window library, wait
// for keys here, and end with End (or let the session go out of scope to give the display back
// and carry on).
//
//   textwin::Session session;
//   int16_t fg = 15, bg = 1, frame = 1;
//   textwin::WinOpen(10, 20, 5, 40, textwin::ColorAttr(fg, bg), frame, 1, 0);
//   textwin::WinCenter(2, "Hello");
//   session.WaitKey();
//   session.End(0);
//
// While a session is alive every way the program ends gives the terminal back as it was
// found: End, a fatal stop and the end of the session's scope (a return from main) show the
// final screen first; so does std::exit (an atexit handler); an exception nobody catches
// gives the terminal back after showing the screen and then goes on as it would have
// (std::set_terminate); a signal is handled by the terminal device's handlers, Ctrl-C and
// Ctrl-Break on Windows by the console device's control handler.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "textwin/host/device.h"
#include "textwin/host/mirror.h"
#include "textwin/host/settings.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

class Session {
 public:
  // mode: 2 or 3 (colour) or 7 (monochrome). Any other mode is refused with
  // std::invalid_argument, before anything reaches the terminal or the machine. There is one
  // machine, so one session at a time: a second while one is alive is refused with
  // std::logic_error, and the first carries on; sessions one after another are fine.
  explicit Session(int mode = 3);
  explicit Session(const Settings& settings, int mode = 3);
  // On a device of the program's choosing (textwin/host/device.h) rather than the system's.
  explicit Session(std::unique_ptr<Device> device, int mode = 3);
  // Shows the final screen and gives the terminal back (the cursor on the line after the
  // last row used).
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  pc::Machine& machine() { return pc::TheMachine(); }
  // The host that mirrors the machine onto the display.
  Mirror& mirror() { return mirror_; }

  // Shows the screen now, at a moment of the program's choosing (a wait shows it too): painted
  // on the display, or without one written as text, once for each screen that differs from
  // the last written.
  void Show() { mirror_.ShowNow(); }

  // Shows the screen and waits for the next key. nullopt: no key can ever come (the input
  // has ended, e.g. standard input at its end when there is no terminal).
  std::optional<pc::Key> WaitKey();
  // The same, waiting at most timeout (a negative one counts as 0): the key, kTimeout when
  // none came in time, or kEnded. The wait sleeps; it takes no CPU time.
  pc::KeyWait WaitKey(std::chrono::milliseconds timeout);
  // The next key if one has been typed, without waiting (the screen is shown first);
  // nullopt otherwise. WaitKey(0ms) is the same and tells the end of input apart.
  std::optional<pc::Key> PollKey();
  // Shows the screen and waits for the next event of any kind: a key (with the modifiers held),
  // a mouse report (Settings::mouse), a resize of the display, a paste (Settings::paste), a
  // timeout (the forms with a limit) or the end of the input.
  pc::Event WaitEvent();
  pc::Event WaitEvent(std::chrono::milliseconds timeout);
  // The display's size (rows, columns, whether the page fits); a resize comes as an event too.
  pc::DisplaySize display_size() const { return mirror_.display_size(); }
  // The display's size of the session alive, for what lays itself out on it (a dialog that
  // opens); nullopt while none is.
  static std::optional<pc::DisplaySize> AliveDisplaySize();
  // The next event if one has come, without waiting (the screen is shown first); kTimeout
  // when none has.
  pc::Event PollEvent();
  // Shows the screen, gives the terminal back (the cursor on the line after the last row
  // used) and ends the program with status.
  [[noreturn]] void End(int status = 0);

 private:
  // What every constructor ends with: the ends that skip the destructor give the display back.
  void Begin();

  Mirror mirror_;
};

}  // namespace textwin::host
