/*
 * Puts the terminal into raw mode and gives it back, from ordinary code or from a signal handler.
 * Nothing is restored until EnterRawMode has read the settings and set restore_fd_; from then on
 * the marks raw_, taken_ and speaker_ decide which parts GiveBack undoes. Restore clears those
 * marks afterwards, while the signal path leaves them, so that a continued program still knows
 * what to put in force again.
 */
#include "textwin/host/terminal/terminal_state.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "textwin/host/terminal/tty.h"

namespace textwin::host {
namespace {

// write() through interruptions and partial writes; gives up on any other failure.
void WriteSafely(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

}  // namespace

void TerminalState::EnterRawMode() {
  if (restore_fd_ < 0) {
    if (fd_ < 0 || !GetMode(fd_, as_found_)) {
      return;
    }
    // Set only once as_found_ is filled: GiveBack takes a non-negative restore_fd_ to mean there
    // are settings to put back.
    restore_fd_ = fd_;
  }
  if (raw_ != 0) {
    return;
  }
  // Marked first: a signal from here on puts the settings back.
  raw_ = 1;
  SetMode(fd_, ModeInForce());
}

termios TerminalState::ModeInForce() const {
  return keys_only_ ? KeysOnlyMode(as_found_) : RawMode(as_found_);
}

void TerminalState::LeaveRawMode() {
  if (raw_ == 0) {
    return;
  }
  // Settings before mark: a signal between the two merely sets the same settings again, while the
  // other order could leave the terminal raw.
  SetMode(fd_, as_found_);
  raw_ = 0;
}

void TerminalState::ReapplyRawMode() {
  if (raw_ != 0) {
    SetMode(fd_, ModeInForce());
  }
}

void TerminalState::SetTaken(bool taken) {
  taken_ = taken ? 1 : 0;
}

void TerminalState::SetSpeakerSounding(bool sounding) {
  speaker_ = sounding ? 1 : 0;
}

void TerminalState::SetRestoreString(std::string_view bytes) {
  const std::size_t next = current_ == 0 ? 1 : 0;
  RestoreString& target = restore_[next];
  // A string of 300 bytes is cut to its first 255.
  target.size = std::min(bytes.size(), kRestoreCapacity - 1);
  std::memcpy(target.bytes.data(), bytes.data(), target.size);
  // With current_ at 0, buffer 1 was filled above while a handler would still send buffer 0.
  current_ = static_cast<sig_atomic_t>(next);
}

bool TerminalState::AppendRestoreString(std::string& bytes) const {
  if (restore_fd_ < 0 || taken_ == 0) {
    return false;
  }
  const RestoreString& text = restore_[static_cast<std::size_t>(current_)];
  bytes.append(text.bytes.data(), text.size);
  return true;
}

void TerminalState::Restore(bool restore_string_sent) {
  GiveBack(restore_string_sent, false);
  MarkGivenBack();
}

// restore_fd_ and as_found_ stay, so a later EnterRawMode does not read the settings anew.
void TerminalState::MarkGivenBack() {
  taken_ = 0;
  raw_ = 0;
  speaker_ = 0;
}

bool TerminalState::InForeground() const {
  const int fd = restore_fd_ >= 0 ? restore_fd_ : fd_;
  if (fd < 0) {
    return true;
  }
  const int saved_errno = errno;
  const pid_t foreground = tcgetpgrp(fd);
  errno = saved_errno;
  return foreground < 0 || foreground == getpgrp();
}

void TerminalState::RestoreFromSignal() const {
  if (restore_fd_ >= 0 && InForeground()) {
    GiveBack(false, true);
  }
}

void TerminalState::GiveBack(bool restore_string_sent, bool from_signal) const {
  const int saved_errno = errno;
  if (restore_fd_ >= 0) {
    if (taken_ != 0 && !restore_string_sent) {
      const RestoreString& text = restore_[static_cast<std::size_t>(current_)];
      WriteSafely(restore_fd_, text.bytes.data(), text.size);
    }
    if (speaker_ != 0) {
      ioctl(restore_fd_, KIOCSOUND, 0);
    }
    if (raw_ != 0) {
      sigset_t blocked;
      sigset_t before;
      if (from_signal) {
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTTOU);
        // The foreground may change hands after RestoreFromSignal looked; with SIGTTOU blocked,
        // the change of settings goes through even then.
        sigprocmask(SIG_BLOCK, &blocked, &before);
      }
      SetMode(restore_fd_, as_found_);
      if (from_signal) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
      }
    }
  }
  errno = saved_errno;
}

}  // namespace textwin::host
