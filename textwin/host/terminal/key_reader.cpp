/*
 * Turns bytes from a descriptor into events, sleeping in one poll on that descriptor and the
 * signal wake descriptor together. The bytes go through the decoder, which also sets how long a
 * half-read sequence may hold up the wait. Once ended_ is set it stays set, so later reads skip
 * the wait and report kEnded.
 */
#include "textwin/host/terminal/key_reader.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "textwin/host/terminal/signals.h"

namespace textwin::host {

KeyReader::KeyReader(int fd, int escape_delay_ms) : fd_(fd), decoder_(escape_delay_ms) {}

Wake KeyReader::Read(std::vector<pc::Event>& events, Deadline deadline) {
  std::array<char, 256> buffer{};
  while (events.empty() && !ended_) {
    // poll's timeout: until the deadline, or sooner when a pending Escape's delay runs out.
    const Deadline wake = decoder_.WakeTime(deadline);
    const int timeout = wake ? MillisecondsUntil(Clock::now(), *wake) : -1;
    // Before the handlers are installed SignalWakeFd is -1, an entry poll skips, leaving its
    // revents 0.
    std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}}};
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      ended_ = errno != EINTR;
      continue;
    }
    if (ready == 0) {
      const Clock::time_point after = Clock::now();
      if (!decoder_.FinishIfDue(after, events) && deadline &&
          MillisecondsUntil(after, *deadline) == 0) {
        return Wake::kTimeout;
      }
      continue;
    }
    // Looked at before the keys: bytes that came along with the signal stay unread in fd_ for the
    // next Read.
    if (fds[1].revents != 0) {
      DrainSignalWake();
      return Wake::kChanged;
    }
    // poll reports a closed descriptor at once every time, so going on would spin.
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
    // Bytes read together arrived together.
    decoder_.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)), Clock::now(),
                  events);
  }
  if (ended_) {
    decoder_.Finish(events);
    return Wake::kEnded;
  }
  return Wake::kKeys;
}

Wake KeyReader::WaitForSignal(Deadline deadline) {
  for (;;) {
    const int timeout = deadline ? MillisecondsUntil(Clock::now(), *deadline) : -1;
    pollfd wake{SignalWakeFd(), POLLIN, 0};
    const int ready = poll(&wake, 1, timeout);
    if (ready > 0) {
      DrainSignalWake();
      return Wake::kChanged;
    }
    if (ready < 0 && errno == EINTR) {
      return Wake::kChanged;  // a signal: the caller looks again
    }
    // A poll that returned with time still left goes round again for the rest.
    if (ready < 0 || (deadline && MillisecondsUntil(Clock::now(), *deadline) == 0)) {
      return Wake::kTimeout;
    }
  }
}

}  // namespace textwin::host
