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

KeyReader::Wake KeyReader::Read(std::vector<pc::Key>& keys) {
  std::array<uint8_t, 256> buffer{};
  while (keys.empty() && !ended_) {
    int timeout = -1;
    if (decoder_.Pending()) {
      const int waited = MillisecondsSince(last_byte_, MonotonicNow());
      timeout = std::max(0, decoder_.escape_delay_ms() - waited);
    }
    std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}}};
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      ended_ = errno != EINTR;
      continue;
    }
    if (ready == 0) {
      decoder_.Timeout(keys);
      continue;
    }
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
    decoder_.Timeout(keys);
    return Wake::kEnded;
  }
  return Wake::kKeys;
}

}  // namespace host
