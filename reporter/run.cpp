// The reporter's run: intake of ERROR.DAT, choice of the message, bell, key wait and
// hand-back to the main application. It reaches the screen only through the Display.

#include <array>

#include "reporter/reporter.h"

namespace reporter {
namespace {

constexpr uint8_t kEscape = 27;

// How a kind is shown and acknowledged.
enum class Bell { kNone, kBeforeWindow, kAfterWindow };
enum class Acknowledge { kAnyKey, kEscapeOnly };

struct DispatchRow {
  float code;
  MessageKind kind;
};

// Compared for exact equality in this order; the first match chooses the kind.
constexpr std::array<DispatchRow, 8> kDispatch{{
    {25, MessageKind::PrinterMessage},
    {24, MessageKind::TimeoutMessage},
    {68, MessageKind::ModemMessage},
    {61, MessageKind::DiskFullMessage},
    {53, MessageKind::ConfigMissingMessage},
    {70, MessageKind::DiskErrorMessage},
    {71, MessageKind::DiskErrorMessage},
    {72, MessageKind::DiskErrorMessage},
}};

Bell BellOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::TimeoutMessage:
    case MessageKind::ConfigMissingMessage:
    case MessageKind::DiskErrorMessage:
      return Bell::kBeforeWindow;
    case MessageKind::OtherErrorMessage:
      return Bell::kAfterWindow;
    default:
      return Bell::kNone;
  }
}

Acknowledge AcknowledgeOf(MessageKind kind) {
  return kind == MessageKind::OtherErrorMessage ? Acknowledge::kEscapeOnly : Acknowledge::kAnyKey;
}

// Every key read is used up; only a plain Escape ends the wait (an extended key has code 0).
void WaitForEscape(Platform& platform) {
  while (platform.ReadKey().code != kEscape) {
  }
}

}  // namespace

MessageKind ChooseMessage(float error_code) {
  for (const DispatchRow& row : kDispatch) {
    if (error_code == row.code) {
      return row.kind;
    }
  }
  return MessageKind::OtherErrorMessage;
}

void Run(Display& display, Platform& platform) {
  // 1. Intake: the file is read, converted and deleted before anything is shown.
  const FileItem file = platform.ReadFirstItem(kErrorFile);
  if (file.fault) {
    platform.FatalStop(*file.fault, SourcePlace::current());
  }
  if (file.item.empty() && !file.empty_field) {
    platform.FatalStop(Fault::kInputPastEnd, SourcePlace::current());
  }
  const ParsedNumber number = ParseErrorNumber(file.item);
  if (number.fault) {
    platform.FatalStop(*number.fault, SourcePlace::current());
  }
  const float error_code = number.value;
  if (const auto fault = platform.DeleteFile(kErrorFile)) {
    platform.FatalStop(*fault, SourcePlace::current());
  }

  // 2. Dispatch.
  const MessageKind kind = ChooseMessage(error_code);

  // 3. Show the message and wait for the key.
  if (BellOf(kind) == Bell::kBeforeWindow) {
    platform.Bell();
  }
  display.ShowMessage(kind, error_code);
  if (BellOf(kind) == Bell::kAfterWindow) {
    platform.Bell();
  }
  if (AcknowledgeOf(kind) == Acknowledge::kAnyKey) {
    platform.ReadKey();
  } else {
    WaitForEscape(platform);
  }

  // 4. Hand back.
  display.RemoveMessage();
  if (AcknowledgeOf(kind) == Acknowledge::kAnyKey) {
    display.ShowRestartNotice();
  }
  const Fault fault = platform.RunProgram(kMainProgram);
  platform.FatalStop(fault, SourcePlace::current());
}

}  // namespace reporter
