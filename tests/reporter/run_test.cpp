// The run, on a fake display and a fake platform that log every operation in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "reporter/reporter.h"

namespace reporter {
namespace {

using Log = std::vector<std::string>;

// These names go into the log that the tests compare word for word, so changing one means changing
// the expected entries too. A value outside the enumerators falls out of the switch and gives "?".
std::string KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::PrinterMessage:
      return "Printer";
    case MessageKind::TimeoutMessage:
      return "Timeout";
    case MessageKind::ModemMessage:
      return "Modem";
    case MessageKind::DiskFullMessage:
      return "DiskFull";
    case MessageKind::ConfigMissingMessage:
      return "ConfigMissing";
    case MessageKind::DiskErrorMessage:
      return "DiskError";
    case MessageKind::OtherErrorMessage:
      return "OtherError";
    case MessageKind::RestartNotice:
      return "RestartNotice";
  }
  return "?";
}

// Used for failure messages alone; the comparisons themselves are made on the vectors.
std::string Join(const Log& log) {
  std::string out;
  for (const std::string& entry : log) {
    out += entry + "; ";
  }
  return out;
}

// Thrown by the fakes to end a run the way the real platform never returns.
struct FatalStopped {
  Fault fault;
  SourcePlace where;
};
// Ends a run that asks for a key when none is queued. A wait that ignored the last key would
// otherwise never finish.
struct KeysExhausted {};

// Writes into the same log as FakePlatform, so the order between display and platform calls, such
// as a bell before or after its message, can be checked.
class FakeDisplay : public Display {
 public:
  explicit FakeDisplay(Log& log) : log_(log) {}
  void ShowMessage(MessageKind kind, float error_code) override {
    // No separator is added, because ErrorCodeText starts with a sign place: 25 gives "show
    // Printer 25" and -1 gives "show OtherError-1".
    log_.push_back("show " + KindName(kind) + ErrorCodeText(error_code));
  }
  void RemoveMessage() override { log_.push_back("remove"); }
  void ShowRestartNotice() override { log_.push_back("notice"); }

 private:
  Log& log_;
};

// Whole-file contents are cut into the first item the way the platform does it.
std::string FirstItem(std::string_view contents) {
  size_t begin = contents.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) {
    return "";
  }
  // A comma ends the item but is not skipped in front of it, so contents starting with a comma
  // give "", the same text as a blank file. For " 53\r\n" begin is 1 and end is 3, which leaves
  // "53".
  size_t end = contents.find_first_of(" \t,\r\n", begin);
  // With no separator after the item, end is npos; the length is then larger than what remains,
  // and substr stops at the end of the contents.
  return std::string(contents.substr(begin, end - begin));
}

class FakePlatform : public Platform {
 public:
  explicit FakePlatform(Log& log) : log_(log) {}

  // A test sets these fields before the run; the fakes hand them back whatever file or program
  // name they are given.
  FileItem file;
  std::optional<Fault> delete_fault;
  // RunProgram can only report a fault here, so a run that gets as far as starting the program
  // still ends in FatalStop.
  Fault run_fault = Fault::kFileNotFound;
  std::deque<textwin::pc::Key> keys;

  FileItem ReadFirstItem(std::string_view name) override {
    log_.push_back("read " + std::string(name));
    return file;
  }
  std::optional<Fault> DeleteFile(std::string_view name) override {
    log_.push_back("delete " + std::string(name));
    return delete_fault;
  }
  void Bell() override { log_.push_back("bell"); }
  textwin::pc::Key ReadKey() override {
    if (keys.empty()) {
      // Logged before the throw, so that a run stuck in its wait can be told by its last entry.
      log_.push_back("no key left");
      throw KeysExhausted{};
    }
    const textwin::pc::Key key = keys.front();
    keys.pop_front();
    log_.push_back("key");
    return key;
  }
  Fault RunProgram(std::string_view name) override {
    log_.push_back("run " + std::string(name));
    return run_fault;
  }
  [[noreturn]] void FatalStop(Fault fault, SourcePlace where) override {
    log_.push_back("fatal " + std::string(FaultText(fault)));
    // A function marked noreturn must not come back to its caller; throwing satisfies that and
    // carries the fault and place out to the test.
    throw FatalStopped{fault, where};
  }

 private:
  Log& log_;
};

constexpr textwin::pc::Key kPlain = textwin::pc::CharKey('x');
constexpr textwin::pc::Key kF1 = textwin::pc::ExtendedKey(0x3B);
constexpr textwin::pc::Key kEscape =
    textwin::pc::Key{27, 0x01};  // as the keyboard buffer holds Escape

struct Runner {
  // Must stay the first member: display and platform are built after it and keep references to it.
  Log log;
  FakeDisplay display{log};
  FakePlatform platform{log};

  // Runs to the end; the fatal stop that ends every fake run is logged.
  void RunIt() {
    try {
      reporter::Run(display, platform);
      // Reached only if Run comes back by itself. No expected log holds this entry, so such a run
      // fails the comparison.
      log.push_back("returned");
    } catch (const FatalStopped&) {
    } catch (const KeysExhausted&) {
    }
  }
};

struct DispatchCase {
  std::string item;
  Log shown;  // from the bell or the message on, up to the start of RB.EXE
};

TEST(Run, EachCodeShowsItsMessageWithItsBellWaitAndHandBack) {
  const Log any_key_end = {"key", "remove", "notice", "run RB.EXE", "fatal File not found"};
  // Takes head by value and appends to that copy, so the shared tails can be used again for the
  // next case.
  auto with = [](Log head, const Log& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // Four keys are read, the fourth being Escape, and no restart notice follows the removal, unlike
  // after an any-key wait.
  const Log escape_end = {
      "key", "key", "key", "key", "remove", "run RB.EXE", "fatal File not found"};
  // For the codes with a message of their own the bell, if there is one, comes before the window;
  // for OtherError it comes after. 25.5 must not be cut to 25 and taken for the printer.
  const DispatchCase cases[] = {
      {"25", with({"show Printer 25"}, any_key_end)},
      {"24", with({"bell", "show Timeout 24"}, any_key_end)},
      {"68", with({"show Modem 68"}, any_key_end)},
      {"61", with({"show DiskFull 61"}, any_key_end)},
      {"53", with({"bell", "show ConfigMissing 53"}, any_key_end)},
      {"70", with({"bell", "show DiskError 70"}, any_key_end)},
      {"71", with({"bell", "show DiskError 71"}, any_key_end)},
      {"72", with({"bell", "show DiskError 72"}, any_key_end)},
      {"0", with({"show OtherError 0", "bell"}, escape_end)},
      {"62", with({"show OtherError 62", "bell"}, escape_end)},
      {"255", with({"show OtherError 255", "bell"}, escape_end)},
      {"-1", with({"show OtherError-1", "bell"}, escape_end)},
      {"25.5", with({"show OtherError 25.5", "bell"}, escape_end)},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE("item " + c.item);
    // A new Runner for each case, so that no log entries or unread keys carry over.
    Runner runner;
    runner.platform.file.item = c.item;
    // Pre-typed keys: an any-key wait takes the first only; the Escape wait uses up the
    // plain key, the function key and an extended key whose scan code is 27 before Escape.
    runner.platform.keys = {kPlain, kF1, textwin::pc::ExtendedKey(27), kEscape, kPlain};
    runner.RunIt();
    // Whatever the code, the file is read and deleted before the first bell or message.
    const Log want = with({"read ERROR.DAT", "delete ERROR.DAT"}, c.shown);
    EXPECT_EQ(runner.log, want) << Join(runner.log);
  }
}

TEST(Run, WhichKeysEndTheWait) {
  struct Case {
    const char* item;
    textwin::pc::Key key;
    bool ends;
  };
  const Case cases[] = {
      {"53", kPlain, true},
      {"53", kF1, true},
      {"53", kEscape, true},
      {"62", kPlain, false},
      {"62", kF1, false},
      {"62", kEscape, true},
      {"62", textwin::pc::CharKey(27), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("item ") + c.item + " key " + std::to_string(c.key.code) + "/" +
                 std::to_string(c.key.scan));
    Runner runner;
    runner.platform.file.item = c.item;
    runner.platform.keys = {c.key};
    runner.RunIt();
    // The message is removed only once its wait is over, so this entry shows whether the key was
    // accepted.
    const bool removed =
        std::find(runner.log.begin(), runner.log.end(), "remove") != runner.log.end();
    EXPECT_EQ(removed, c.ends) << Join(runner.log);
    // An accepted key lets the run go on to RB.EXE, which fails with the default run_fault; a
    // refused one leaves the queue empty at the next read.
    EXPECT_EQ(runner.log.back(), c.ends ? "fatal File not found" : "no key left");
  }
}

struct FailureCase {
  std::string name;
  FileItem file;
  std::optional<Fault> delete_fault;
  // Left as {} in the cases that stop before RB.EXE is started, where it is not read.
  Fault run_fault;
  Log want;
};

TEST(Run, FailuresEndInTheFatalStopWithTheirFault) {
  // The log up to the start of RB.EXE, shared by the cases in which only that start fails.
  const Log shown = {
      "read ERROR.DAT", "delete ERROR.DAT", "bell",      "show ConfigMissing 53", "key",
      "remove",         "notice",           "run RB.EXE"};
  auto then = [&](const std::string& last) {
    Log log = shown;
    log.push_back("fatal " + last);
    return log;
  };
  // Code 53 waits for any key, so the single plain key queued below is enough.
  const FileItem good{std::nullopt, "53"};
  // The empty item and the overflow stop with no delete entry: the item is converted first, and
  // ERROR.DAT is left in place if that fails. 1e39 overflows because the largest float is about
  // 3.4e38.
  const FailureCase cases[] = {
      {"no ERROR.DAT",
       {Fault::kFileNotFound, ""},
       {},
       {},
       {"read ERROR.DAT", "fatal File not found"}},
      {"empty item",
       {std::nullopt, ""},
       {},
       {},
       {"read ERROR.DAT", "fatal Input past end of file"}},
      {"overflow", {std::nullopt, "1e39"}, {}, {}, {"read ERROR.DAT", "fatal Overflow"}},
      {"undeletable",
       good,
       Fault::kPathFileAccess,
       {},
       {"read ERROR.DAT", "delete ERROR.DAT", "fatal Path/File access error"}},
      {"RB.EXE missing", good, {}, Fault::kFileNotFound, then("File not found")},
      {"RB.EXE refused", good, {}, Fault::kPathFileAccess, then("Path/File access error")},
      {"no handle", good, {}, Fault::kTooManyFiles, then("Too many files")},
      {"no memory",
       good,
       {},
       Fault::kExecNoMemory,
       then("run-time error R6005 - not enough memory on exec")},
      {"bad format",
       good,
       {},
       Fault::kExecBadFormat,
       then("run-time error R6006 - bad format on exec")},
      {"bad environment",
       good,
       {},
       Fault::kExecBadEnvironment,
       then("run-time error R6007 - bad environment on exec")},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    Runner runner;
    runner.platform.file = c.file;
    runner.platform.delete_fault = c.delete_fault;
    runner.platform.run_fault = c.run_fault;
    runner.platform.keys = {kPlain};
    runner.RunIt();
    EXPECT_EQ(runner.log, c.want) << Join(runner.log);
  }
}

TEST(Run, FatalStopNamesTheRunsSourceAndLine) {
  Runner runner;
  runner.platform.file = {Fault::kFileNotFound, ""};
  try {
    // Called directly, since RunIt swallows the exception and with it the place to be checked.
    reporter::Run(runner.display, runner.platform);
    FAIL() << "the run returned";
  } catch (const FatalStopped& stop) {
    // The place must be the one in the run that asked for the stop. The name is searched for, not
    // compared whole, because file_name may include a path.
    EXPECT_NE(std::string(stop.where.file_name()).find("run.cpp"), std::string::npos);
    EXPECT_GT(stop.where.line(), 0u);
  }
}

// Whole ERROR.DAT contents, cut by the platform and converted by the run.
TEST(Run, FileContentsGiveTheFirstItem) {
  struct Case {
    std::string contents;
    std::string shown;  // the show entry, or the fatal stop
  };
  // The exponent may be written with E or D. Text after a leading number is ignored, so "53abc" is
  // 53, while "abc" has no number and reads as 0, which shows OtherError.
  const Case cases[] = {
      {"53", "show ConfigMissing 53"},
      {" 53\r\n", "show ConfigMissing 53"},
      {"53,rest", "show ConfigMissing 53"},
      {"53 rest\r\nmore", "show ConfigMissing 53"},
      {"5.3E1", "show ConfigMissing 53"},
      {"5.3D1", "show ConfigMissing 53"},
      {"53\n", "show ConfigMissing 53"},
      {"\r\n53", "show ConfigMissing 53"},
      {"\t53", "show ConfigMissing 53"},
      {"+53", "show ConfigMissing 53"},
      {"53abc", "show ConfigMissing 53"},
      {"abc", "show OtherError 0"},
      {"1e39", "fatal Overflow"},
      {"", "fatal Input past end of file"},
      {"   ", "fatal Input past end of file"},
      {"\r\n", "fatal Input past end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("contents \"" + c.contents + "\"");
    Runner runner;
    runner.platform.file.item = FirstItem(c.contents);
    // Escape ends both kinds of wait, so one key serves the cases of code 53 and of code 0.
    runner.platform.keys = {kEscape};
    runner.RunIt();
    // Takes the first match, because a run that shows a message also logs a fatal stop at its end.
    // rfind from position 0 matches only at the start of the entry.
    const auto entry = std::find_if(runner.log.begin(), runner.log.end(), [](const std::string& e) {
      return e.rfind("show", 0) == 0 || e.rfind("fatal", 0) == 0;
    });
    // Has to be an ASSERT: the next line dereferences entry.
    ASSERT_NE(entry, runner.log.end()) << Join(runner.log);
    EXPECT_EQ(*entry, c.shown) << Join(runner.log);
  }
}

// A comma first is an empty field, which reads as 0, unlike a file with no item at all.
TEST(Run, AnEmptyFieldReadsAsZero) {
  Runner runner;
  // The item is "" here too; the third member, set to true, is what separates this case from the
  // "empty item" failure above.
  runner.platform.file = FileItem{std::nullopt, "", true};
  runner.platform.keys = {kEscape};
  runner.RunIt();
  const auto entry = std::find(runner.log.begin(), runner.log.end(), "show OtherError 0");
  EXPECT_NE(entry, runner.log.end()) << Join(runner.log);
}

}  // namespace
}  // namespace reporter
