// Running the Windows build's programs under wine, as a person at a Windows console would:
// the programs of the Windows build folder (WINDOWS_BUILD_DIR, given by CMake), one wine
// prefix under that folder, made once and shared by every test (its server started persistent
// and warmed up outside any pseudo-terminal, so that no wine process keeps a test's terminal),
// and folders holding ERROR.DAT and the Windows stand-in as RB.EXE.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/pty_session.h"

namespace wine {

// The Windows build's programs.
std::string WindowsProgram(
    std::string_view relative_path);  // e.g. "programs/error-reporter/error-reporter.exe"
inline std::string ErrorReporterExe() {
  return WindowsProgram("programs/error-reporter/error-reporter.exe");
}
inline std::string DemoExe() {
  return WindowsProgram("programs/demo/textwin-demo.exe");
}

// What wine's programs need in their environment: the prefix, no debug output, a UTF-8
// locale (with another, wine's console draws box glyphs as '?'), plus extra.
e2e::EnvChanges WineEnvironment(e2e::EnvChanges extra = {});

// A program folder (e2e::ProgramFolder) with ERROR.DAT (when given), the Windows stand-in as
// RB.EXE (when asked for) and a script that runs a Windows program there under wine.
class WineFolder {
 public:
  explicit WineFolder(std::optional<std::string> error_dat, bool with_main_application = true);

  e2e::ProgramFolder& folder() { return folder_; }
  const std::filesystem::path& path() const { return folder_.path(); }
  bool Has(std::string_view name) const { return folder_.Has(name); }
  // The script that runs exe under wine in this folder (a program for e2e::PtySession).
  std::string Runner(const std::string& exe);

 private:
  e2e::ProgramFolder folder_;
};

}  // namespace wine
