#include "platform/windows_status.h"

#include <windows.h>

#include "textwin/pc/utf8.h"

namespace platform {

OsStatus StatusForWindowsError(uint32_t error) {
  switch (error) {
    case ERROR_SUCCESS:
      return OsStatus::kOk;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return OsStatus::kNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
    case ERROR_DIRECTORY:
    case ERROR_CANT_ACCESS_FILE:
      return OsStatus::kAccessDenied;
    case ERROR_TOO_MANY_OPEN_FILES:
      return OsStatus::kTooManyFiles;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
      return OsStatus::kNoMemory;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
    case ERROR_INVALID_EXE_SIGNATURE:
    case ERROR_EXE_MARKED_INVALID:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_INVALID_MODULETYPE:
    case ERROR_INVALID_ORDINAL:
    case ERROR_INVALID_STARTING_CODESEG:
    case ERROR_INVALID_STACKSEG:
    case ERROR_INVALID_SEGMENT_NUMBER:
    case ERROR_ITERATED_DATA_EXCEEDS_64k:
    case ERROR_RELOC_CHAIN_XEEDS_SEGLIM:
    case ERROR_INFLOOP_IN_RELOC_CHAIN:
    case ERROR_CHILD_NOT_COMPLETE:
      return OsStatus::kBadFormat;
    case ERROR_BAD_ENVIRONMENT:
      return OsStatus::kBadEnvironment;
    // Unlisted codes share this status; LastWindowsError still passes the number on.
    default:
      return OsStatus::kOtherError;
  }
}

OsResult LastWindowsError() {
  // Read once, so the status and the stored code describe the same failure.
  const DWORD error = GetLastError();
  return OsResult{StatusForWindowsError(error), static_cast<int>(error)};
}

std::wstring Widen(std::string_view utf8) {
  const std::u16string text = textwin::pc::Utf8ToUtf16(utf8);
  return {text.begin(), text.end()};
}

}  // namespace platform
