/*
 * Waits on the terminal and the signal wake descriptor together and decodes the bytes read into
 * keys. Read loops until a key is complete, the deadline passes, a signal wakes it or input ends;
 * the time of the last byte decides when a pending Escape stands alone.
 */
#include "host/terminal/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

#include "host/terminal/signals.h"

namespace host {

KeyReader::KeyReader(int fd, int escape_delay_ms) : fd_(fd), decoder_(escape_delay_ms) {}

// Drops a half-read sequence but keeps the delay.
void KeyReader::Reset() {
  decoder_ = KeyDecoder(decoder_.escape_delay_ms());
}

void KeyReader::Feed(const uint8_t* bytes, std::size_t count, std::vector<pc::Key>& keys) {
  const Clock::time_point now = Clock::now();
  // Bytes read together arrived together: only the first one waited.
  int since = have_last_byte_ ? MillisecondsSince(last_byte_, now) : INT_MAX;
  for (std::size_t i = 0; i < count; ++i) {
    decoder_.Feed(bytes[i], since, keys);
    since = 0;
  }
  last_byte_ = now;
  have_last_byte_ = true;
}

// keys must come in empty, or nothing is read.
Wake KeyReader::Read(std::vector<pc::Key>& keys, Deadline deadline) {
  std::array<uint8_t, 256> buffer{};
  while (keys.empty() && !ended_) {
    // poll's timeout: until the deadline, or sooner when a pending Escape's delay runs out.
    const Clock::time_point now = Clock::now();
    int timeout = deadline ? MillisecondsUntil(now, *deadline) : -1;
    const bool escape_pending = decoder_.Pending();
    if (escape_pending) {
      const int delay_left =
          std::max(0, decoder_.escape_delay_ms() - MillisecondsSince(last_byte_, now));
      timeout = timeout < 0 ? delay_left : std::min(timeout, delay_left);
    }
    std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}}};
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      ended_ = errno != EINTR;
      continue;
    }
    if (ready == 0) {
      const Clock::time_point after = Clock::now();
      // With 50 ms of Escape delay left and 20 to the deadline, poll waits 20 and the Escape stays
      // pending for the next call. If neither time has fully passed, the loop waits again.
      if (escape_pending && MillisecondsSince(last_byte_, after) >= decoder_.escape_delay_ms()) {
        decoder_.Timeout(keys);
      } else if (deadline && MillisecondsUntil(after, *deadline) == 0) {
        return Wake::kTimeout;
      }
      continue;
    }
    // Signals go first; unread input stays in the descriptor for the next call.
    if (fds[1].revents != 0) {
      DrainSignalWake();
      return Wake::kChanged;
    }
    if ((fds[0].revents & POLLNVAL) != 0) {
      ended_ = true;
      continue;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
      continue;
    }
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
  // No more bytes can follow, so a pending Escape is settled now; keys may therefore be filled
  // even with kEnded.
  if (ended_) {
    decoder_.Timeout(keys);
    return Wake::kEnded;
  }
  return Wake::kKeys;
}

}  // namespace host
