/*
 * Shows the page on a web page's terminal component and reads keys and mouse reports from it. The
 * renderer's rows and columns double as the record of the last size followed: Resized compares the
 * component with them, ReadEvents reports a difference, and following it is left to FollowChanges
 * or the next Take. Painting and giving back write the bytes the screen produces, while input goes
 * from the page's chunks through the decoder and ends in page coordinates.
 */
#include "textwin/host/browser/browser_device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "textwin/host/browser/page_terminal.h"
#include "textwin/host/devices.h"
#include "textwin/host/page.h"

namespace textwin::host {

BrowserOptions BrowserOptionsFor(const Settings& settings) {
  BrowserOptions options;
  options.color_mode = settings.color_mode.value_or(ColorMode::kTrueColor);
  TakeSettings(settings, options);
  return options;
}

std::unique_ptr<Device> OpenBrowserDevice(const Settings& settings) {
  return std::make_unique<BrowserDevice>(BrowserOptionsFor(settings));
}

BrowserDevice::BrowserDevice(BrowserOptions options)
    : options_(options),
      screen_(options, kComponentCapabilities),
      decoder_(options.escape_delay_ms) {
  FollowComponentSize();
}

bool BrowserDevice::Resized() const {
  const page::Size size = page::CurrentSize();
  return size.rows != screen_.renderer().rows() || size.cols != screen_.renderer().cols();
}

// The screen holds the component's size, and the page's place on it.
void BrowserDevice::FollowComponentSize() {
  const page::Size size = page::CurrentSize();
  screen_.FollowSize(size.rows, size.cols);
}

void BrowserDevice::FollowChanges() {
  if (Resized()) {
    FollowComponentSize();  // a new size repaints
  }
}

void BrowserDevice::Take(const Page& /*page*/) {
  FollowComponentSize();
  taken_ = true;
  screen_.Take();
}

void BrowserDevice::Paint(const Page& page) {
  page::Write(screen_.Changes(page));
}

void BrowserDevice::GiveBack(const Page& page, bool paint, std::optional<pc::Position> cursor) {
  // With paint false and nothing taken the string stays empty, and page::Write sends nothing.
  // Changes go before the release sequence, so the last picture is drawn while the screen is still
  // taken.
  std::string bytes = paint ? screen_.Changes(page) : std::string();
  if (taken_) {
    bytes += screen_.Release(page, cursor);
    taken_ = false;
    screen_.renderer().Invalidate();
  }
  page::Write(bytes);
}

Wake BrowserDevice::ReadEvents(std::vector<pc::Event>& events, Deadline deadline) {
  // Events already in the vector are the caller's: those from this index on are converted to page
  // cells and counted as new.
  const std::size_t from = events.size();
  for (;;) {
    if (Resized()) {
      return Wake::kChanged;
    }
    while (std::optional<page::Input> input = page::TakeInput()) {
      decoder_.Feed(input->bytes, input->arrival, events);
    }
    const Clock::time_point now = Clock::now();
    decoder_.FinishIfDue(now, events);
    MouseReportsToPageCells(events, from, screen_.origin().row0, screen_.origin().col0);
    if (events.size() > from) {
      return Wake::kKeys;
    }
    if (deadline && MillisecondsUntil(now, *deadline) == 0) {
      return Wake::kTimeout;
    }
    // Until the deadline, or sooner where a pending Escape's delay runs out.
    const Deadline wake = decoder_.WakeTime(deadline);
    // At least 1 ms, since page::Wait returns at once for 0 and the loop would turn without
    // suspending; -1 waits without limit.
    page::Wait(wake ? std::max(1, MillisecondsUntil(now, *wake)) : -1);
  }
}

void BrowserDevice::FlushInput() {
  page::DiscardInput();
  decoder_.Reset();
}

void BrowserDevice::Bell() {
  page::Write("\a");
}

void BrowserDevice::SleepUntil(Clock::time_point until) {
  page::Sleep(MillisecondsUntil(Clock::now(), until));
}

void BrowserDevice::EndProcess(int status) {
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace textwin::host
