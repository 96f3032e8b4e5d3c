#include "textwin/host/terminal/terminfo.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "textwin/host/terminal/terminfo_entry.h"

namespace textwin::host {
namespace {

// The folders every curses program on this system searches after those the environment
// names, in this order: the terminfo library's compiled-in list, as `infocmp -D` prints it on
// Debian. An empty element of TERMINFO_DIRS stands for the first of them alone, the system's
// own folder.
constexpr std::string_view kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo",
                                               "/usr/share/terminfo"};

// What `getenv` gives, or an empty view where the variable is unset.
std::string_view Environment(const char* name) {
  const char* const value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// The entry of terminal `name` (no '/' in it) in terminfo folder `folder`, under the folder of
// its first character: nullopt where there is none there, it cannot be read, or it is damaged
// (then the search goes on, as the library's does where the file is not a terminfo entry).
std::optional<TerminalCapabilities> EntryIn(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + name.size() + 3);
  path.append(folder).append("/").append(name.substr(0, 1)).append("/").append(name);
  // Non-blocking: a FIFO or a terminal under that name must not hold the program up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return std::nullopt;
  }
  // The standard sections only, usually in one read: the header says how many bytes they take.
  std::array<unsigned char, kMaxTerminfoEntrySize> bytes;
  std::size_t have = 0;
  std::size_t need = kTerminfoHeaderSize;
  bool failed = false;
  while (have < need) {
    const ssize_t got = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      failed = true;  // an error, a directory, or the file ends too soon
      break;
    }
    have += static_cast<std::size_t>(got);
    if (need == kTerminfoHeaderSize && have >= kTerminfoHeaderSize) {
      need = TerminfoStandardSize(std::span(bytes.data(), have));
      if (need == 0) {
        failed = true;
        break;
      }
    }
  }
  ::close(fd);
  if (failed) {
    return std::nullopt;
  }
  return CapabilitiesOfEntry(std::span(bytes.data(), have));
}

}  // namespace

TerminalCapabilities CapabilitiesOf(const char* term) {
  if (term == nullptr || term[0] == '\0' || std::strchr(term, '/') != nullptr) {
    return {};  // a name with a '/' could name a file outside the folders: none is looked for
  }
  const std::string_view name = term;
  // A program running with another user's or group's rights (set-user-ID or set-group-ID)
  // takes no folder from the environment, as the library does; root's own programs do.
  uid_t real_uid = 0, effective_uid = 0, saved_uid = 0;
  gid_t real_gid = 0, effective_gid = 0, saved_gid = 0;
  const bool trusted = ::getresuid(&real_uid, &effective_uid, &saved_uid) == 0 &&
                       ::getresgid(&real_gid, &effective_gid, &saved_gid) == 0 &&
                       real_uid == effective_uid && real_gid == effective_gid;
  if (trusted) {
    if (const std::string_view folder = Environment("TERMINFO"); !folder.empty()) {
      if (auto caps = EntryIn(folder, name)) {
        return *caps;
      }
    }
    if (const std::string_view home = Environment("HOME"); !home.empty()) {
      if (auto caps = EntryIn(std::string(home) + "/.terminfo", name)) {
        return *caps;
      }
    }
    if (const char* const dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr) {
      std::string_view rest = dirs;
      while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (auto caps = EntryIn(folder.empty() ? kSystemFolders[0] : folder, name)) {
          return *caps;
        }
        if (colon == std::string_view::npos) {
          break;
        }
        rest.remove_prefix(colon + 1);
      }
    }
  }
  for (const std::string_view folder : kSystemFolders) {
    if (auto caps = EntryIn(folder, name)) {
      return *caps;
    }
  }
  return {};  // no entry: an xterm-like terminal
}

}  // namespace textwin::host
