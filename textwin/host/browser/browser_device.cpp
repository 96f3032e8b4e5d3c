#include "textwin/host/browser/browser_device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "textwin/host/browser/page_terminal.h"
#include "textwin/host/page.h"

namespace textwin::host {

BrowserOptions BrowserOptionsFor(const Settings& settings) {
  BrowserOptions options;
  options.color_mode = settings.color_mode.value_or(ColorMode::kTrueColor);
  options.escape_delay_ms = settings.escape_delay_ms;
  options.modes = ScreenModes{.alternate_screen = settings.alternate_screen,
                              .mouse = settings.mouse,
                              .paste = settings.paste};
  options.placement = settings.placement;
  return options;
}

std::unique_ptr<Device> OpenSystemDevice(const Settings& settings) {
  return std::make_unique<BrowserDevice>(BrowserOptionsFor(settings));
}

BrowserDevice::BrowserDevice(BrowserOptions options)
    : options_(options),
      renderer_(options.color_mode, kComponentCapabilities),
      decoder_(options.escape_delay_ms) {
  renderer_.SetScreenModes(options.modes);
  FollowComponentSize();
}

bool BrowserDevice::Resized() const {
  const page::Size size = page::CurrentSize();
  return size.rows != renderer_.rows() || size.cols != renderer_.cols();
}

// The renderer holds the component's size, and the page's place on it.
void BrowserDevice::FollowComponentSize() {
  const page::Size size = page::CurrentSize();
  renderer_.SetTerminalSize(size.rows, size.cols);
  const bool centred = options_.placement == Placement::kCentered;
  renderer_.SetOrigin(centred ? std::max(0, (renderer_.rows() - pc::kRows) / 2) : 0,
                      centred ? std::max(0, (renderer_.cols() - pc::kColumns) / 2) : 0);
}

void BrowserDevice::FollowChanges() {
  if (Resized()) {
    FollowComponentSize();  // a new size repaints
  }
}

void BrowserDevice::Take(const Page& /*page*/) {
  FollowComponentSize();
  taken_ = true;
  pending_ = renderer_.TakeSequence();
}

std::string BrowserDevice::Changes(const Page& page) {
  std::string bytes = renderer_.Encode(page, pc::TheMachine().VideoMode() == 7);
  if (!pending_.empty()) {
    bytes.insert(0, pending_);
    pending_.clear();
  }
  return bytes;
}

void BrowserDevice::Paint(const Page& page) {
  page::Write(Changes(page));
}

void BrowserDevice::GiveBack(const Page& page, bool paint, std::optional<pc::Position> cursor) {
  std::string bytes = paint ? Changes(page) : std::string();
  if (taken_) {
    const int rows = renderer_.rows();
    if (cursor) {
      const int row = std::clamp(renderer_.origin_row0() + cursor->row, 1, rows);
      const int col = std::clamp(renderer_.origin_col0() + cursor->col, 1, renderer_.cols());
      bytes += renderer_.ReleaseSequence(row, col);
    } else {
      // The start of the line after the last row in use, scrolling once below the last row.
      const int last = std::min(renderer_.origin_row0() + LastRowInUse(page), rows);
      bytes += last < rows ? renderer_.ReleaseSequence(last + 1, 1)
                           : renderer_.ReleaseSequence(rows, 1) + "\r\n";
    }
    taken_ = false;
    renderer_.Invalidate();
  }
  page::Write(bytes);
}

Wake BrowserDevice::ReadEvents(std::vector<pc::Event>& events, Deadline deadline) {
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
    MouseReportsToPageCells(events, from, renderer_.origin_row0(), renderer_.origin_col0());
    if (events.size() > from) {
      return Wake::kKeys;
    }
    if (deadline && MillisecondsUntil(now, *deadline) == 0) {
      return Wake::kTimeout;
    }
    // Until the deadline, or sooner where a pending Escape's delay runs out.
    const Deadline wake = decoder_.WakeTime(deadline);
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
