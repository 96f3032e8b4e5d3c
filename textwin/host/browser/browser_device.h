// The terminal component of a web page as the mirror's device (textwin/host/device.h): the page
// drawn through the renderer's escape sequences (only what changed, in one write a show) with what
// such a component does (erase in the background colour, CSI n X, 24-bit colour, blink; there
// is no terminfo to ask), keys and mouse reports decoded from what the component sends by the
// same key decoder as a terminal's, and a resize of the component followed. Every wait and
// sleep suspends the program and gives the browser its event loop
// (textwin/host/browser/page_terminal.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "textwin/host/device.h"
#include "textwin/host/settings.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/host/vt/terminal_capabilities.h"
#include "textwin/host/vt/timed_key_decoder.h"
#include "textwin/host/vt/vt_screen.h"

namespace textwin::host {

// The modes: the mouse, bracketed paste (the alternate screen as a terminal has it); 24-bit
// colour unless told.
struct BrowserOptions : VtOptions {
  BrowserOptions() { color_mode = ColorMode::kTrueColor; }
};

// The options from settings: the colours they choose, or 24-bit colour.
BrowserOptions BrowserOptionsFor(const Settings& settings);

// What a browser's terminal component can be relied on for (its line-drawing set is xterm's,
// the default, though a page is UTF-8 and never uses it).
inline const TerminalCapabilities kComponentCapabilities{
    .bce = true, .ech = true, .colors = 1 << 24};

class BrowserDevice final : public Device {
 public:
  explicit BrowserDevice(BrowserOptions options);

  // The page always has its component.
  bool present() const override { return true; }
  bool taken() const override { return taken_; }
  // After a resize of the component the next paint repaints it whole.
  void FollowChanges() override;
  // The take sequence goes out with the first paint.
  void Take(const Page& page) override;
  void Invalidate() override { screen_.renderer().Invalidate(); }
  void Paint(const Page& page) override;
  void GiveBack(const Page& page, bool paint, std::optional<pc::Position> cursor) override;

  void BeginKeyWait() override {}
  void EndKeyWait() override {}
  // Waits (suspended) until an event is decoded, the component is resized (kChanged) or the
  // deadline passes.
  Wake ReadEvents(std::vector<pc::Event>& events, Deadline deadline) override;
  // A page's input never ends.
  bool input_ended() const override { return false; }
  void FlushInput() override;

  pc::DisplaySize size() const override {
    return {screen_.renderer().rows(), screen_.renderer().cols()};
  }
  bool reports_mouse() const override { return options_.modes.mouse; }

  void Bell() override;
  void SleepUntil(Clock::time_point until) override;
  bool has_speaker() const override { return false; }
  void SetSpeaker(int /*frequency_hz*/) override {}

  void HandOver() override {}
  void ResumeAfterHandOver() override {}
  // Ends the program: the page hears of it (Module.onExit).
  [[noreturn]] void EndProcess(int status) override;

 private:
  // The component's size has changed since the renderer last heard it.
  bool Resized() const;
  void FollowComponentSize();

  BrowserOptions options_;
  VtScreen screen_;
  TimedKeyDecoder decoder_;
  bool taken_ = false;
};

}  // namespace textwin::host
