#include "textwin/host/mirror.h"

#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "textwin/host/output.h"
#include "textwin/pc/cp437.h"

namespace textwin::host {

Mirror::Mirror(const Settings& settings)
    : Mirror(OpenSystemDevice(settings),
             TextOutput{.text_fd = settings.text_fd, .attributes = settings.text_attributes}) {}

Mirror::Mirror(std::unique_ptr<Device> device, TextOutput text)
    : device_(std::move(device)),
      output_(text),
      text_(text.text_fd, text.message_fd, text.attributes),
      pacing_(*device_),
      size_(device_->size()),
      baseline_(PowerOnPage()) {
  pc::TheMachine().Attach(this);
}

Mirror::~Mirror() {
  pc::TheMachine().Attach(nullptr);
  GiveBack();
}

bool Mirror::PrepareShow(const Page& page) {
  device_->FollowChanges();
  if (!device_->taken()) {
    if (page == baseline_) {
      return false;
    }
    device_->Take(page);
    // A display that changed its size before the take: the next wait tells it.
    if (const pc::DisplaySize size = device_->size(); size != size_) {
      size_ = size;
      typed_.push_back(pc::ResizeEvent(size));
    }
  }
  return true;
}

void Mirror::Show() {
  const Page page = CurrentPage();
  if (!device_->present()) {
    text_.Show(page);
    return;
  }
  if (PrepareShow(page)) {
    device_->Paint(page);
  }
}

void Mirror::ShowNow() {
  if (!device_->present()) {
    text_.BeforeKeyWait(CurrentPage(), CurrentPlane());
    return;
  }
  Show();
}

void Mirror::Bell() {
  device_->Bell();
}

void Mirror::Tone(int frequency_hz, int duration_us) {
  pacing_.Tone(frequency_hz, duration_us);
}

void Mirror::SpeakerPort(uint8_t value) {
  pacing_.SpeakerPort(value);
}

void Mirror::FramePause() {
  pacing_.FramePause();
}

pc::KeyWait Mirror::WaitForKey(int timeout_ms) {
  // A look without a wait writes no screen as text: only a wait does.
  if (!device_->present() && timeout_ms != 0) {
    text_.BeforeKeyWait(CurrentPage(), CurrentPlane());
  }
  const Deadline deadline = DeadlineIn(timeout_ms);
  // One key a wait, so that every wait shows its screen, whatever the timing of the input.
  while (const std::optional<pc::Event> event = NextEvent(deadline)) {
    if (event->kind == pc::Event::Kind::kKey) {
      return pc::KeyTyped(event->key, event->modifiers);
    }
    if (event->kind == pc::Event::Kind::kMouse) {
      pc::TheMachine().NoteMouse(event->mouse);
    }
  }
  return device_->input_ended() ? pc::kInputEnded : pc::kNoKeyInTime;
}

pc::Event Mirror::WaitForEvent(int timeout_ms) {
  if (!device_->present() && timeout_ms != 0) {
    text_.BeforeKeyWait(CurrentPage(), CurrentPlane());
  }
  if (std::optional<pc::Event> event = NextEvent(DeadlineIn(timeout_ms))) {
    return std::move(*event);
  }
  return device_->input_ended() ? pc::EndEvent() : pc::TimeoutEvent();
}

std::optional<pc::Event> Mirror::NextEvent(const Deadline& deadline) {
  if (typed_.empty()) {
    ReadEvents(deadline);
  }
  if (typed_.empty()) {
    return std::nullopt;
  }
  pc::Event event = std::move(typed_.front());
  typed_.pop_front();
  return event;
}

void Mirror::ReadEvents(const Deadline& deadline) {
  // Reads until something comes, the input ends or the deadline passes; a continue after a
  // stop (a change that is no resize) sends it reading on.
  while (typed_.empty() && !device_->input_ended()) {
    device_->BeginKeyWait();
    std::vector<pc::Event> events;
    Wake wake = Wake::kKeys;
    while ((wake = device_->ReadEvents(events, deadline)) == Wake::kChanged) {
      Show();  // a resize or a continue during the wait repaints at once
      const pc::DisplaySize size = device_->size();
      if (size != size_) {
        size_ = size;
        events.push_back(pc::ResizeEvent(size));
        break;
      }
    }
    device_->EndKeyWait();
    typed_.insert(typed_.end(), std::make_move_iterator(events.begin()),
                  std::make_move_iterator(events.end()));
    if (wake == Wake::kTimeout) {
      return;
    }
  }
}

void Mirror::ConsoleOutput(std::string_view bytes) {
  const Page page = CurrentPage();
  if (!device_->present()) {
    text_.ConsoleOutput(bytes, page);
    return;
  }
  // Console text on a screen something else drew on takes the display with the text on it.
  if (device_->taken() || !OnlyCharactersChanged(page, baseline_)) {
    Show();
    return;
  }
  // Until then the console's text is an ordinary line on the message descriptor, and what
  // it put on the modelled screen does not take the display.
  WriteAll(output_.message_fd, pc::PlainConsoleText(bytes));
  baseline_ = page;
}

void Mirror::GiveBack() {
  if (device_->present()) {
    device_->GiveBack(CurrentPage(), false, std::nullopt);
  }
}

void Mirror::Exit(int status) {
  // The machine has shown the screen; a change of the display since may still ask for a paint.
  if (device_->present()) {
    const Page page = CurrentPage();
    device_->GiveBack(page, PrepareShow(page), std::nullopt);
  }
  device_->EndProcess(status);
  std::abort();  // a device's EndProcess never returns
}

void Mirror::BeforeStart() {
  take_back_after_failed_start_ = false;
  if (device_->present()) {
    const Page page = CurrentPage();
    const bool paint = PrepareShow(page);
    take_back_after_failed_start_ = device_->taken();
    const pc::Machine& machine = pc::TheMachine();
    device_->GiveBack(page, paint, pc::Position{machine.CursorRow(), machine.CursorColumn()});
  }
  device_->HandOver();
}

void Mirror::AfterFailedStart() {
  device_->ResumeAfterHandOver();
  if (take_back_after_failed_start_) {
    device_->Take(CurrentPage());
    device_->Invalidate();
  }
}

void Mirror::FlushInput() {
  device_->FlushInput();
  typed_.clear();
}

}  // namespace textwin::host
