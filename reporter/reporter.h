// The error reporter: reads the error number the main application left in ERROR.DAT,
// shows the matching message, waits for the acknowledging key and hands back to RB.EXE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "textwin/pc/machine.h"

namespace reporter {

inline constexpr std::string_view kErrorFile = "ERROR.DAT";
inline constexpr std::string_view kMainProgram = "RB.EXE";

enum class MessageKind {
  PrinterMessage,
  TimeoutMessage,
  ModemMessage,
  DiskFullMessage,
  ConfigMissingMessage,
  DiskErrorMessage,
  OtherErrorMessage,
  RestartNotice,
};

// The failures that end a run in the fatal stop.
enum class Fault {
  kOutOfMemory,
  kFileNotFound,
  kInputPastEnd,
  kPathFileAccess,
  kTooManyFiles,
  kOverflow,
  kExecNoMemory,
  kExecBadFormat,
  kExecBadEnvironment,
};
// The fatal stop's message text for a fault, e.g. "File not found".
std::string_view FaultText(Fault fault);

// Where a fatal stop was asked for: the source file and line of the call. (A small stand-in
// for std::source_location, which not every compiler of this toolchain provides.)
class SourcePlace {
 public:
  constexpr SourcePlace() = default;
  static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                       int line = __builtin_LINE()) {
    return SourcePlace(file, line);
  }
  constexpr const char* file_name() const { return file_; }
  constexpr int line() const { return line_; }

 private:
  constexpr SourcePlace(const char* file, int line) : file_(file), line_(line) {}
  const char* file_ = "";
  int line_ = 0;
};

// The screen side of a run, provided by the message catalogue.
class Display {
 public:
  virtual ~Display() = default;
  virtual void ShowMessage(MessageKind kind, float error_code) = 0;
  virtual void RemoveMessage() = 0;
  virtual void ShowRestartNotice() = 0;
};

// What reading the number file gave: its first item's bytes, or the fault that stopped the
// read.
struct FileItem {
  std::optional<Fault> fault;
  std::string item;
  // The item is empty because a comma ends it at once: an empty field, which reads as 0,
  // not a file without any item.
  bool empty_field = false;
};

// The platform side of a run.
class Platform {
 public:
  virtual ~Platform() = default;
  // Opens the file, reads its first item (blanks, tabs and line ends before it skipped; it
  // ends at a blank, tab, comma, CR, LF or the end of the file) and closes it.
  virtual FileItem ReadFirstItem(std::string_view name) = 0;
  virtual std::optional<Fault> DeleteFile(std::string_view name) = 0;
  virtual void Bell() = 0;
  // Takes the next key, waiting for one; never returns without a key.
  virtual textwin::pc::Key ReadKey() = 0;
  // Runs the program in place of this one; returns only when that failed.
  virtual Fault RunProgram(std::string_view name) = 0;
  [[noreturn]] virtual void FatalStop(Fault fault, SourcePlace where) = 0;
};

// The first item of ERROR.DAT as a single-precision number (see intake.cpp).
struct ParsedNumber {
  std::optional<Fault> fault;
  float value = 0;
};
ParsedNumber ParseErrorNumber(std::string_view item);

// The message kind for an error code, by exact comparison in the fixed order.
MessageKind ChooseMessage(float error_code);

// The text of an error code as OtherErrorMessage shows it: a blank or a minus sign, then
// the digits (" 62", "-1", " .5", " 1E+10").
std::string ErrorCodeText(float error_code);

// The message catalogue: the three display operations built on the window library. Each
// message window, its lines and the restart notice are tables in catalogue.cpp.
class MessageCatalogue final : public Display {
 public:
  // Opens the kind's window and prints all its lines (RestartNotice: the notice itself).
  void ShowMessage(MessageKind kind, float error_code) override;
  void RemoveMessage() override;
  void ShowRestartNotice() override;
};

// The whole run. Returns only if a platform operation returns where it must not (a test
// fake); on the real platform it ends in RB.EXE or in the fatal stop.
void Run(Display& display, Platform& platform);

}  // namespace reporter
