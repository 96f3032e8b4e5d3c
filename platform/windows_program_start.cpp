#include <windows.h>

#include <string>

#include "platform/program_start.h"
#include "platform/windows_status.h"

namespace platform {

OsResult StartProgram(std::string_view name, textwin::pc::HandOver* display) {
  if (name.empty() || name.find('\0') != std::string_view::npos ||
      name.find_first_of("\\/:") != std::string_view::npos) {
    return OsResult{OsStatus::kNotFound, ERROR_FILE_NOT_FOUND};
  }
  // The program file in the current folder, by its full path, so nothing is searched.
  const DWORD folder_size = GetCurrentDirectoryW(0, nullptr);
  std::wstring path(folder_size, L'\0');
  const DWORD folder_length = GetCurrentDirectoryW(folder_size, path.data());
  if (folder_length == 0 || folder_length >= folder_size) {
    return LastWindowsError();
  }
  path.resize(folder_length);
  if (path.back() != L'\\') {
    path += L'\\';
  }
  const std::wstring wide_name = Widen(name);
  path += wide_name;
  std::wstring command_line = wide_name;  // argv[0] only; CreateProcessW may write into it

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (display != nullptr) {
    display->BeforeStart();
  }
  if (CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &child) == 0) {
    const OsResult failure = LastWindowsError();
    if (display != nullptr) {
      display->AfterFailedStart();
    }
    return failure;
  }
  CloseHandle(child.hThread);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  ExitProcess(status);
}

}  // namespace platform
