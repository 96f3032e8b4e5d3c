#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/files.h"
#include "platform/posix_status.h"

namespace platform {
namespace {

OsResult Failure(int error) {
  return OsResult{StatusForErrno(error), error};
}

// A descriptor of the reader's own is never 0, 1 or 2, which a program started with them
// closed would otherwise find its standard streams on meanwhile: fd itself from 3 on, else a
// close-on-exec copy from 3 (fd closed); -1 and the failures stay as they are.
int AboveStandardDescriptors(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) {
    return fd;
  }
  const int above = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int error = errno;
  close(fd);
  errno = error;
  return above;
}

// Closes the descriptor on every way out of the read.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FirstItemResult ReadFirstItem(std::string_view name) {
  FirstItemResult out;
  if (name.find('\0') != std::string_view::npos) {
    out.result = Failure(ENOENT);
    return out;
  }
  const std::string path(name);
  // A plain look first, so a device or FIFO is refused without being opened at all.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    out.result = Failure(errno);
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.result = OsResult{OsStatus::kAccessDenied, S_ISDIR(info.st_mode) ? EISDIR : 0};
    return out;
  }
  const Descriptor file(
      AboveStandardDescriptors(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)));
  if (file.get() < 0) {
    out.result = Failure(errno);
    return out;
  }
  // What was opened is what counts: the name may have changed since the look.
  if (fstat(file.get(), &info) != 0) {
    out.result = Failure(errno);
    return out;
  }
  if (!S_ISREG(info.st_mode)) {
    out.result = OsResult{OsStatus::kAccessDenied, S_ISDIR(info.st_mode) ? EISDIR : 0};
    return out;
  }

  // One page of stack: the first item usually ends within the first few bytes.
  std::array<char, std::size_t{4} * 1024> chunk{};
  FirstItemScanner scanner;
  for (;;) {
    const ssize_t got = read(file.get(), chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      out.result = Failure(errno);
      return out;
    }
    // The end of the file ends the item, or there is none.
    if (got == 0 || scanner.Take(std::string_view(chunk.data(), static_cast<std::size_t>(got)))) {
      out.item = scanner.item();
      out.found = scanner.found();
      return out;
    }
  }
}

OsResult DeleteFile(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) {
    return Failure(ENOENT);
  }
  const std::string path(name);
  if (unlink(path.c_str()) != 0) {
    return Failure(errno);
  }
  return {};
}

}  // namespace platform
