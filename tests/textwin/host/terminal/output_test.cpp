// Whole writes to a descriptor.
#include "textwin/host/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace {

// Sends 1 MiB into a non-blocking pipe while a second thread drains it, so WriteAll has to carry
// on after the pipe fills and refuses bytes.
TEST(OutputTest, WriteAllSendsEverythingThroughAFullNonBlockingPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Only the write end stops blocking; the reader's read still waits for data, so a momentarily
  // empty pipe does not end its loop.
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  const std::string payload(1 << 20, 'x');  // far more than a pipe holds
  std::string received;
  std::thread reader([&] {
    char buffer[8192];
    ssize_t count = 0;
    while ((count = read(fds[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, count);
    }
  });
  EXPECT_TRUE(textwin::host::WriteAll(fds[1], payload));
  // Closing the write end gives the reader its end of file; joining first would wait forever.
  // received is looked at only after the join.
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_EQ(received.size(), payload.size());
  EXPECT_FALSE(textwin::host::WriteAll(-1, "x")) << "a failing descriptor is reported";
}

}  // namespace
