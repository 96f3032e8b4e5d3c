// Runs a program on its own console and says afterwards whether the program left the console
// as it found it, for the wine tests (tests/wine/console_events_test.cpp). It writes
// "FOUND BEFORE" on the first row, notes the console's input mode (quick edit and insert mode
// with it) and the active screen buffer (its first row, its size, whether its cursor shows),
// runs the program named by its argument from its own folder as a child on the same console,
// waits for it, and writes to found.txt in the current folder one line each:
//   input mode: as found                      or  input mode: found 0x1f7, left 0x99
//   screen buffer: as found                   or  screen buffer: found ..., left ...
// It ends with the child's exit status. Ctrl-C and Ctrl-Break are the child's: this program
// lets them pass.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

struct ScreenBuffer {
  std::wstring first_row;
  int cols = 0;
  int rows = 0;
  bool cursor_shown = false;
  bool operator==(const ScreenBuffer&) const = default;
};

// The active screen buffer, through a handle opened now (the standard output's handle may
// stand for another).
ScreenBuffer ActiveBuffer() {
  ScreenBuffer found;
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    return found;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(out, &info) != 0) {
    found.cols = info.dwSize.X;
    found.rows = info.dwSize.Y;
    std::wstring row(static_cast<size_t>(info.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(out, row.data(), static_cast<DWORD>(row.size()), COORD{0, 0},
                                &read);
    row.resize(read);
    found.first_row = row.substr(0, row.find_last_not_of(L' ') + 1);
  }
  CONSOLE_CURSOR_INFO cursor{};
  found.cursor_shown = GetConsoleCursorInfo(out, &cursor) != 0 && cursor.bVisible != 0;
  CloseHandle(out);
  return found;
}

std::string Describe(const ScreenBuffer& buffer) {
  std::string row;
  for (const wchar_t ch : buffer.first_row) {
    row.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
  }
  return "\"" + row + "\" " + std::to_string(buffer.cols) + "x" + std::to_string(buffer.rows) +
         (buffer.cursor_shown ? " cursor shown" : " cursor hidden");
}

DWORD InputMode() {
  HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  GetConsoleMode(in, &mode);
  CloseHandle(in);
  return mode;
}

BOOL WINAPI LetPass(DWORD /*event*/) {
  return TRUE;
}

// The program named name in this program's folder.
std::wstring Beside(const char* name) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  path.resize(path.find_last_of(L"\\/") + 1);
  for (const char* c = name; *c != '\0'; ++c) {
    path.push_back(static_cast<wchar_t>(*c));
  }
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: console_found PROGRAM\n");
    return 2;
  }
  DWORD written = 0;
  WriteConsoleW(GetStdHandle(STD_OUTPUT_HANDLE), L"FOUND BEFORE\r\n", 14, &written, nullptr);
  const DWORD mode_before = InputMode();
  const ScreenBuffer buffer_before = ActiveBuffer();
  SetConsoleCtrlHandler(LetPass, TRUE);

  const std::wstring program = Beside(argv[1]);
  std::wstring command_line = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION child{};
  if (CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     nullptr, &startup, &child) == 0) {
    std::fprintf(stderr, "console_found: %s does not start\n", argv[1]);
    return 2;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);

  const DWORD mode_after = InputMode();
  const ScreenBuffer buffer_after = ActiveBuffer();
  if (FILE* found = std::fopen("found.txt", "wb")) {
    if (mode_after == mode_before) {
      std::fprintf(found, "input mode: as found\n");
    } else {
      std::fprintf(found, "input mode: found 0x%lx, left 0x%lx\n", mode_before, mode_after);
    }
    if (buffer_after == buffer_before) {
      std::fprintf(found, "screen buffer: as found\n");
    } else {
      std::fprintf(found, "screen buffer: found %s, left %s\n", Describe(buffer_before).c_str(),
                   Describe(buffer_after).c_str());
    }
    std::fclose(found);
  }
  return static_cast<int>(status);
}
