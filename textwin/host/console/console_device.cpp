/*
 * Sends the console just the rectangle where the page differs from the copy kept of the last
 * paint, and reads keys from the console or, without one, from standard input. Take and Invalidate
 * void that copy, so the next Paint covers the whole window. ReadEvents merely notes a change of
 * buffer size; FollowChanges acts on it before the next paint.
 */
#include "textwin/host/console/console_device.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "textwin/host/console/cell_mapping.h"
#include "textwin/host/console/control_handler.h"
#include "textwin/host/console/pacing.h"
#include "textwin/host/devices.h"

namespace textwin::host {

std::unique_ptr<Device> OpenConsoleDevice(const Settings& settings) {
  // Settings::paste has no effect here: the console has no bracketed paste.
  return std::make_unique<ConsoleDevice>(
      ConsoleOptions{.blink = settings.blink,
                     .escape_delay_ms = settings.escape_delay_ms,
                     .mouse = settings.mouse,
                     .placement = settings.placement,
                     .alternate_screen = settings.alternate_screen});
}

ConsoleDevice::ConsoleDevice(ConsoleOptions options)
    : options_(options),
      channel_(FindConsole()),
      console_(channel_, ConsoleModes{.mouse = options.mouse,
                                      .alternate_screen = options.alternate_screen,
                                      .placement = options.placement}),
      console_keys_(channel_.input, options.escape_delay_ms),
      stream_keys_(options.escape_delay_ms) {
  // The state is guarded before the handler goes in, so a Ctrl-C right after the installation
  // already finds a console to give back.
  if (present() && options_.handle_control_events) {
    GuardConsole(&console_);
    InstallControlHandler();
    handler_installed_ = true;
  }
}

// The order matters: the handler stays until the console is given back, so a Ctrl-C during that
// still restores it, and the handles are closed last because giving back uses them.
ConsoleDevice::~ConsoleDevice() {
  if (present()) {
    console_.GiveBackAtEnd();
  }
  if (handler_installed_) {
    RemoveControlHandler();
    GuardConsole(nullptr);
  }
  CloseConsole(channel_);
}

void ConsoleDevice::FollowChanges() {
  if (resized_) {
    resized_ = false;
    if (console_.FollowWindow()) {
      sent_valid_ = false;
    }
  }
}

void ConsoleDevice::Take(const Page& /*page*/) {
  console_.Take();
  sent_valid_ = false;
}

void ConsoleDevice::Paint(const Page& page) {
  // A window of 50 rows is cut to the page's 25; one of 20 rows leaves 20 to compare.
  const int rows = std::min(console_.visible_rows(), pc::kRows);
  const int cols = std::min(console_.visible_cols(), pc::kColumns);
  // The first paint covers the whole window: the page, and blanks around it, as the clearing
  // of the screen.
  PagePlane plane = CurrentPlane();
  const std::optional<pc::Rect> area =
      sent_valid_ ? ChangedArea(page, sent_, rows, cols, plane, sent_plane_)
                  : console_.WindowArea();
  if (area) {
    console_.Write(AreaCells(page, *area, options_.blink, plane), *area);
  }
  // The whole page counts as sent, even cells beyond a small window's edge: when the window
  // changes, FollowChanges voids the copy and they are painted then.
  sent_ = page;
  sent_plane_ = std::move(plane);
  sent_valid_ = true;
  console_.SetEndRow(LastRowInUse(page) + 1);
}

void ConsoleDevice::GiveBack(const Page& page, bool paint, std::optional<pc::Position> cursor) {
  if (paint) {
    Paint(page);
  }
  if (cursor) {
    console_.GiveBackWithCursorAt(*cursor);
  } else {
    console_.GiveBackAtEnd();
  }
}

void ConsoleDevice::BeginKeyWait() {
  if (present()) {
    // While the screen is taken key mode outlasts the wait, so EndKeyWait must not undo it.
    key_mode_for_wait_ = !console_.taken();
    console_.EnterKeyMode();
  }
}

void ConsoleDevice::EndKeyWait() {
  if (key_mode_for_wait_) {
    console_.LeaveKeyMode();
    key_mode_for_wait_ = false;
  }
}

Wake ConsoleDevice::ReadEvents(std::vector<pc::Event>& events, Deadline deadline) {
  if (!present()) {
    return stream_keys_.Read(events, deadline);
  }
  // The mouse reports only while the page is on the console: their cells are its cells.
  const std::optional<PageCorner> page =
      reports_mouse() && console_.taken() ? std::optional(console_.page_corner()) : std::nullopt;
  const Wake wake = console_keys_.Read(events, deadline, page);
  // An earlier change not yet followed stays noted when a later read wakes for another reason.
  resized_ = resized_ || wake == Wake::kChanged;
  return wake;
}

pc::DisplaySize ConsoleDevice::size() const {
  return present() ? console_.WindowSize() : pc::DisplaySize{};
}

bool ConsoleDevice::input_ended() const {
  return present() ? console_keys_.ended() : stream_keys_.ended();
}

void ConsoleDevice::FlushInput() {
  if (present()) {
    console_.FlushInput();
  }
  console_keys_.Reset();
  stream_keys_.Reset();
}

void ConsoleDevice::Bell() {
  if (present()) {
    console_.Bell();
  }
}

void ConsoleDevice::SleepUntil(Clock::time_point until) {
  SleepUntilOnTimer(until);
}

void ConsoleDevice::HandOver() {
  stream_keys_.Stop();
  // Buffered output goes out now, ahead of anything the next program writes.
  std::fflush(nullptr);
  SetHandedOver(true);
}

void ConsoleDevice::ResumeAfterHandOver() {
  SetHandedOver(false);
}

void ConsoleDevice::EndProcess(int status) {
  // ExitProcess does not unwind the stack, so output is flushed by hand first.
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace textwin::host
