#include <windows.h>

#include "platform/files.h"
// The system's header names its own call DeleteFile (DeleteFileW); this file defines the
// host's, and calls the system's by its wide name.
#undef DeleteFile

#include <array>

#include "platform/windows_status.h"

namespace platform {
namespace {

OsResult NotFound() {
  return OsResult{OsStatus::kNotFound, ERROR_FILE_NOT_FOUND};
}

// Closes the handle on every way out of the read.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

FirstItemResult ReadFirstItem(std::string_view name) {
  FirstItemResult out;
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    out.result = NotFound();
    return out;
  }
  // A directory does not open without backup semantics: that is the access error it gives.
  const FileHandle file(CreateFileW(Widen(name).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    out.result = LastWindowsError();
    return out;
  }
  // A device (a console, a pipe, NUL) is no number file, and reading one may never end.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    out.result = OsResult{OsStatus::kAccessDenied, ERROR_ACCESS_DENIED};
    return out;
  }
  std::array<char, std::size_t{4} * 1024> chunk{};
  FirstItemScanner scanner;
  for (;;) {
    DWORD got = 0;
    if (ReadFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr) == 0) {
      out.result = LastWindowsError();
      return out;
    }
    // The end of the file ends the item, or there is none.
    if (got == 0 || scanner.Take(std::string_view(chunk.data(), got))) {
      out.item = scanner.item();
      out.found = scanner.found();
      return out;
    }
  }
}

OsResult DeleteFile(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    return NotFound();
  }
  if (DeleteFileW(Widen(name).c_str()) == 0) {
    return LastWindowsError();
  }
  return {};
}

}  // namespace platform
