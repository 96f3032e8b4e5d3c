#include "textwin/host/console/key_readers.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace textwin::host {
namespace {

// The key mapping's copies of the console's values must be the console's.
static_assert(console_state::kRightAlt == RIGHT_ALT_PRESSED);
static_assert(console_state::kLeftAlt == LEFT_ALT_PRESSED);
static_assert(console_state::kRightCtrl == RIGHT_CTRL_PRESSED);
static_assert(console_state::kLeftCtrl == LEFT_CTRL_PRESSED);
static_assert(console_state::kShift == SHIFT_PRESSED);
static_assert(console_state::kNumLock == NUMLOCK_ON);
static_assert(console_state::kScrollLock == SCROLLLOCK_ON);
static_assert(console_state::kCapsLock == CAPSLOCK_ON);
static_assert(console_state::kEnhancedKey == ENHANCED_KEY);
static_assert(virtual_key::kEscape == VK_ESCAPE && virtual_key::kMenu == VK_MENU);
static_assert(virtual_key::kF1 == VK_F1 && virtual_key::kDelete == VK_DELETE);
static_assert(virtual_key::kPrior == VK_PRIOR && virtual_key::kNext == VK_NEXT);
static_assert(virtual_key::kLeftShift == VK_LSHIFT && virtual_key::kRightMenu == VK_RMENU);
// And so must the mouse mapping's.
static_assert(console_mouse::kLeftButton == FROM_LEFT_1ST_BUTTON_PRESSED);
static_assert(console_mouse::kRightButton == RIGHTMOST_BUTTON_PRESSED);
static_assert(console_mouse::kMiddleButton == FROM_LEFT_2ND_BUTTON_PRESSED);
static_assert(console_mouse::kMoved == MOUSE_MOVED && console_mouse::kWheeled == MOUSE_WHEELED);
static_assert(console_mouse::kDoubleClick == DOUBLE_CLICK);
static_assert(console_mouse::kHorizontallyWheeled == MOUSE_HWHEELED);

// Milliseconds left until deadline, rounded up so a wait never ends before it; INT_MAX for no
// deadline.
int MillisecondsLeft(Deadline deadline, Clock::time_point now) {
  return deadline ? MillisecondsUntil(now, *deadline) : INT_MAX;
}

ConsoleKeyEvent KeyEventOf(const KEY_EVENT_RECORD& record) {
  ConsoleKeyEvent event;
  event.key_down = record.bKeyDown != 0;
  event.virtual_key = record.wVirtualKeyCode;
  event.scan_code = record.wVirtualScanCode;
  event.character = static_cast<char16_t>(record.uChar.UnicodeChar);
  event.control_state = record.dwControlKeyState;
  return event;
}

ConsoleMouseEvent MouseEventOf(const MOUSE_EVENT_RECORD& record) {
  return ConsoleMouseEvent{.col0 = record.dwMousePosition.X,
                           .row0 = record.dwMousePosition.Y,
                           .button_state = record.dwButtonState,
                           .control_state = record.dwControlKeyState,
                           .event_flags = record.dwEventFlags};
}

// Reads the input events there are, up to the first change of the buffer's size: the mouse
// events after it are at the cells of the page's new place, which the wait's caller learns
// before it reads them. False when the input cannot be read.
bool ReadUpToSizeChange(ConsoleHandle input, std::array<INPUT_RECORD, 128>& records, DWORD& count) {
  HANDLE handle = static_cast<HANDLE>(input);
  DWORD there = 0;
  if (PeekConsoleInputW(handle, records.data(), static_cast<DWORD>(records.size()), &there) == 0) {
    return false;
  }
  DWORD wanted = there;
  for (DWORD i = 0; i < there; ++i) {
    if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
      wanted = i + 1;
      break;
    }
  }
  // Nothing there after the wake (another reader took it): a read that waits for the next.
  return ReadConsoleInputW(handle, records.data(), wanted == 0 ? 1 : wanted, &count) != 0;
}

}  // namespace

ConsoleKeyReader::ConsoleKeyReader(ConsoleHandle input, int escape_delay_ms)
    : input_(input), mapper_(escape_delay_ms) {}

void ConsoleKeyReader::Reset() {
  mapper_.Reset();
  mouse_.Reset();
}

Wake ConsoleKeyReader::Read(std::vector<pc::Event>& events, Deadline deadline,
                            std::optional<PageCorner> page) {
  const std::size_t from = events.size();
  std::array<INPUT_RECORD, 128> records{};
  while (events.size() == from) {
    if (ended_) {
      return Wake::kEnded;
    }
    const Clock::time_point now = Clock::now();
    const int until_deadline = MillisecondsLeft(deadline, now);
    int until_escape = INT_MAX;
    if (mapper_.Pending() && last_event_) {
      until_escape = std::max(0, mapper_.escape_delay_ms() - MillisecondsSince(*last_event_, now));
    }
    const int wait = std::min(until_deadline, until_escape);
    const DWORD woken = WaitForSingleObject(static_cast<HANDLE>(input_),
                                            wait == INT_MAX ? INFINITE : static_cast<DWORD>(wait));
    if (woken == WAIT_TIMEOUT) {
      if (until_escape <= until_deadline) {
        mapper_.Timeout(events);  // the Escape delay is over
        continue;
      }
      return Wake::kTimeout;  // a half-read sequence stays for the next wait
    }
    DWORD count = 0;
    if (woken != WAIT_OBJECT_0 || !ReadUpToSizeChange(input_, records, count)) {
      mapper_.Timeout(events);
      ended_ = true;
      return events.size() == from ? Wake::kEnded : Wake::kKeys;
    }
    const Clock::time_point arrival = Clock::now();
    // Events read together arrived together: only the first one waited.
    int since = last_event_ ? MillisecondsSince(*last_event_, arrival) : INT_MAX;
    bool resized = false;
    for (DWORD i = 0; i < count; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        resized = true;
      } else if (record.EventType == KEY_EVENT) {
        const ConsoleKeyEvent event = KeyEventOf(record.Event.KeyEvent);
        const int repeat = std::max<int>(1, record.Event.KeyEvent.wRepeatCount);
        for (int r = 0; r < repeat; ++r) {
          mapper_.Map(event, since, events);
          since = 0;
        }
      } else if (record.EventType == MOUSE_EVENT && page) {
        mouse_.Map(MouseEventOf(record.Event.MouseEvent), *page, events);
      }
    }
    last_event_ = arrival;
    if (resized) {
      return Wake::kChanged;
    }
  }
  return Wake::kKeys;
}

// The reading thread's side: bytes as they came, and whether the input has ended.
struct StreamKeyReader::Incoming {
  std::mutex lock;
  std::condition_variable arrived;
  std::string bytes;
  bool ended = false;
  Clock::time_point last_arrival{};
  HANDLE thread = nullptr;  // the reading thread while it reads
  int generation = 0;       // a stop starts the next: a thread of an older one hands nothing over
};

namespace {

struct ReaderStart {
  std::shared_ptr<StreamKeyReader::Incoming> incoming;
  int generation;
};

// Reads standard input until it ends (or its reading is stopped), handing the bytes over. It
// owns one reference to what it shares, so it may outlive its reader.
DWORD WINAPI ReadStandardInput(void* parameter) {
  const std::unique_ptr<ReaderStart> start(static_cast<ReaderStart*>(parameter));
  StreamKeyReader::Incoming& incoming = *start->incoming;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  std::array<char, 256> buffer{};
  for (;;) {
    {
      const std::lock_guard<std::mutex> hold(incoming.lock);
      if (incoming.generation != start->generation) {
        return 0;
      }
    }
    DWORD got = 0;
    const bool read =
        in != nullptr && in != INVALID_HANDLE_VALUE &&
        ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) != 0;
    {
      const std::lock_guard<std::mutex> hold(incoming.lock);
      if (incoming.generation != start->generation) {
        return 0;  // stopped: what was read belongs to nobody now
      }
      if (read && got > 0) {
        incoming.bytes.append(buffer.data(), got);
        incoming.last_arrival = Clock::now();
        incoming.arrived.notify_all();
        continue;
      }
      incoming.ended = true;
      incoming.arrived.notify_all();
    }
    // The input has ended, and the program ends soon after. A thread that ends while its
    // process ends is a race wine loses now and then (it kills the process, so the exit
    // status is lost): this one stays until the process ends.
    Sleep(INFINITE);
  }
}

// Whether a read of standard input returns at once with bytes (or the end): a file always
// does, a pipe when it holds bytes. A look without waiting then waits for the reading thread,
// so that keys already there are seen whatever the thread's timing (under wine, whose pipes
// are the host's, PeekNamedPipe fails and a pipe is not waited for).
bool InputReadsAtOnce() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (in == nullptr || in == INVALID_HANDLE_VALUE) {
    return false;
  }
  if (GetFileType(in) == FILE_TYPE_DISK) {
    return true;
  }
  DWORD available = 0;
  return PeekNamedPipe(in, nullptr, 0, nullptr, &available, nullptr) != 0 && available > 0;
}

}  // namespace

StreamKeyReader::StreamKeyReader(int escape_delay_ms)
    : incoming_(std::make_shared<Incoming>()), decoder_(escape_delay_ms) {}

void StreamKeyReader::Reset() {
  decoder_.Reset();
}

void StreamKeyReader::Stop() {
  const std::lock_guard<std::mutex> hold(incoming_->lock);
  ++incoming_->generation;
  if (incoming_->thread != nullptr) {
    // The input is the next program's from here on: the pending read ends.
    CancelSynchronousIo(incoming_->thread);
    CloseHandle(incoming_->thread);
    incoming_->thread = nullptr;
  }
}

Wake StreamKeyReader::Read(std::vector<pc::Event>& events, Deadline deadline) {
  std::unique_lock<std::mutex> hold(incoming_->lock);
  if (incoming_->thread == nullptr && !incoming_->ended) {
    auto start = std::make_unique<ReaderStart>(ReaderStart{incoming_, incoming_->generation});
    incoming_->thread = CreateThread(nullptr, 0, ReadStandardInput, start.get(), 0, nullptr);
    if (incoming_->thread != nullptr) {
      static_cast<void>(start.release());  // the thread owns it now
    } else {
      incoming_->ended = true;
    }
  }
  const auto input_or_end = [this] { return !incoming_->bytes.empty() || incoming_->ended; };
  while (events.empty() && !ended_) {
    if (incoming_->bytes.empty() && !incoming_->ended && InputReadsAtOnce()) {
      incoming_->arrived.wait(hold, input_or_end);
    }
    if (incoming_->bytes.empty() && !incoming_->ended) {
      const Deadline wake = decoder_.WakeTime(deadline);
      if (!wake) {
        incoming_->arrived.wait(hold, input_or_end);
      } else if (!incoming_->arrived.wait_until(hold, *wake, input_or_end)) {
        if (decoder_.FinishIfDue(Clock::now(), events)) {
          continue;  // the Escape delay is over
        }
        return Wake::kTimeout;  // a half-read sequence stays for the next wait
      }
    }
    const std::string bytes = std::move(incoming_->bytes);
    incoming_->bytes.clear();
    if (!bytes.empty()) {
      decoder_.Feed(bytes, incoming_->last_arrival, events);
    } else if (incoming_->ended) {
      decoder_.Finish(events);  // what was pending is decoded
      ended_ = true;
    }
  }
  return events.empty() ? Wake::kEnded : Wake::kKeys;
}

}  // namespace textwin::host
