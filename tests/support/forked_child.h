// A body run in a forked child (for what must happen in a process of its own: a signal, an
// exit, a controlling terminal), with no core files, and the wait for it: with a deadline,
// after which the child is killed and the test fails, so that none can hang.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace forked_child {

// Starts body in a forked child, which ends with status 0 when body returns.
template <typename Body>
pid_t Start(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    body();
    _exit(0);
  }
  return pid;
}

// The child's wait status once it has ended (or with WUNTRACED, stopped); at the deadline it
// is killed and the test fails.
inline int Wait(pid_t pid, int options = 0,
                std::chrono::milliseconds deadline = std::chrono::milliseconds(10000)) {
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, options | WNOHANG) == pid) {
      return status;
    }
    usleep(10'000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  ADD_FAILURE() << "the child did not finish";
  return status;
}

// Runs body in a forked child and gives its wait status.
template <typename Body>
int Run(Body body) {
  return Wait(Start(body));
}

}  // namespace forked_child
