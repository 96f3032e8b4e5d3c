/*
 * Sleeps in poll on two descriptors, the keyboard's and the signal wake, and turns the bytes that
 * come into keys through the decoder. The time of the last batch outlives each call, so a sequence
 * half read in one Read keeps its delay running into the next. Once input has ended, that state
 * stays and later calls do not wait.
 */
#include "host/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

#include "host/signals.h"
#include "host/tty.h"

namespace host {
namespace {

constexpr long long kNanosPerMs = 1'000'000;

int MillisecondsSince(timespec then, timespec now) {
  const long long ms = NanosecondsBetween(then, now) / kNanosPerMs;
  return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

// Whole milliseconds from now until deadline, rounded up (so a wait of that long reaches
// it); 0 once it has passed.
int MillisecondsUntil(timespec now, timespec deadline) {
  // 1 ns left gives 1 ms; rounded down it would give 0, and poll would spin through the last
  // millisecond.
  const long long ms = (NanosecondsBetween(now, deadline) + kNanosPerMs - 1) / kNanosPerMs;
  return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

}  // namespace

KeyReader::KeyReader(int fd, int escape_delay_ms) : fd_(fd), decoder_(escape_delay_ms) {}

void KeyReader::Reset() {
  decoder_ = KeyDecoder(decoder_.escape_delay_ms());
}

void KeyReader::Feed(const uint8_t* bytes, std::size_t count, std::vector<pc::Key>& keys) {
  const timespec now = MonotonicNow();
  // Bytes read together arrived together: only the first one waited.
  int since = have_last_byte_ ? MillisecondsSince(last_byte_, now) : INT_MAX;
  for (std::size_t i = 0; i < count; ++i) {
    decoder_.Feed(bytes[i], since, keys);
    since = 0;
  }
  last_byte_ = now;
  have_last_byte_ = true;
}

KeyReader::Wake KeyReader::Read(std::vector<pc::Key>& keys, std::optional<timespec> deadline) {
  std::array<uint8_t, 256> buffer{};
  while (keys.empty() && !ended_) {
    // poll's timeout: until the deadline, or sooner when a pending Escape's delay runs out.
    const timespec now = MonotonicNow();
    int timeout = deadline ? MillisecondsUntil(now, *deadline) : -1;
    const bool escape_pending = decoder_.Pending();
    if (escape_pending) {
      const int delay_left =
          std::max(0, decoder_.escape_delay_ms() - MillisecondsSince(last_byte_, now));
      // -1 stands for no deadline, so min alone would pick it and wait without limit. With 100 ms
      // to the deadline and 10 of a 25 ms delay gone, the wait is 15 ms.
      timeout = timeout < 0 ? delay_left : std::min(timeout, delay_left);
    }
    std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}}};
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      ended_ = errno != EINTR;
      continue;
    }
    if (ready == 0) {
      const timespec after = MonotonicNow();
      // The pending sequence goes first: when its delay and the deadline have both run out, the
      // key is returned, not a timeout.
      if (escape_pending && MillisecondsSince(last_byte_, after) >= decoder_.escape_delay_ms()) {
        decoder_.Timeout(keys);
      } else if (deadline && MillisecondsUntil(after, *deadline) == 0) {
        return Wake::kTimeout;
      }
      continue;
    }
    // Input that is ready as well stays unread for the next call.
    if (fds[1].revents != 0) {
      DrainSignalWake();
      return Wake::kSignal;
    }
    if ((fds[0].revents & POLLNVAL) != 0) {
      ended_ = true;
      continue;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
      continue;
    }
    // A hangup is read too, as bytes sent before it may still be queued.
    const ssize_t count = read(fd_, buffer.data(), buffer.size());
    if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      continue;
    }
    if (count <= 0) {
      ended_ = true;
      continue;
    }
    Feed(buffer.data(), static_cast<std::size_t>(count), keys);
  }
  if (ended_) {
    // Does nothing when no sequence is pending, so repeated calls after the end add no keys.
    decoder_.Timeout(keys);
    return Wake::kEnded;
  }
  return Wake::kKeys;
}

}  // namespace host
