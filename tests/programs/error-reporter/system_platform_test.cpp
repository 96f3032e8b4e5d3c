/*
 * Drives SystemPlatform against real files, permissions and processes in a scratch folder, while a
 * recording host supplies the keys and collects the console text. The fixture makes that folder
 * the current one, so the tests use bare file names. Work that would spoil the test process, such
 * as using up descriptors, giving up root or replacing the program, runs in a forked child whose
 * standard output comes back through a pipe. Faults are compared by their message text, so what a
 * child prints and what a direct call returns are checked alike. The last test needs no folder and
 * checks the table from host statuses to faults.
 */
#include "programs/error-reporter/system_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "textwin/pc/recording_host.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using reporter::Fault;

// Writes straight to the descriptor: a child leaves through _exit or exec, and neither flushes
// stdio buffers, so buffered text would be lost.
void Say(const std::string& text) {
  (void)!write(STDOUT_FILENO, text.data(), text.size());
}

// What a forked child printed on its standard output and how it ended.
struct ChildRun {
  // Kept so that a test can compare it with the process id a started program prints.
  pid_t pid = -1;
  std::string output;
  // Stays -1 when the pipe or fork failed or a signal ended the child.
  int exit_code = -1;
};

// Forks, runs body in the child and collects its output until the pipe closes. Changes body makes
// to memory, limits or environment end with the child, but files it creates remain for the parent
// to clear away.
ChildRun InChild(const std::function<void()>& body) {
  int pipe_fds[2];
  ChildRun run;
  if (pipe(pipe_fds) != 0) {
    return run;
  }
  run.pid = fork();
  if (run.pid == 0) {
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    body();
    // Ends the child here, without unwinding into the test runner or running the fixture's
    // TearDown on the shared folder.
    _exit(0);
  }
  // The parent must drop its own write end, or the read below would never see end of file.
  close(pipe_fds[1]);
  char buffer[512];
  ssize_t got = 0;
  // Drained before waitpid: a child with more output than the pipe holds would otherwise block in
  // write while the parent waits for it.
  while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
    run.output.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipe_fds[0]);
  int status = 0;
  if (run.pid > 0 && waitpid(run.pid, &status, 0) == run.pid && WIFEXITED(status)) {
    run.exit_code = WEXITSTATUS(status);
  }
  return run;
}

std::string FaultName(std::optional<Fault> fault) {
  return fault ? std::string(reporter::FaultText(*fault)) : "no fault";
}

// Each test runs in a fresh temporary folder on a freshly powered machine.
class SystemPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.PowerOn(3);
    old_dir_ = fs::current_path();
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "platform-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    // mkdtemp gives access to the owner alone. The search bits let a child that has given up root
    // still reach ERROR.DAT, so the refusal it meets comes from the file and not from the folder.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  // Goes back first, by absolute path, because some tests have moved on to /proc/self by now.
  void TearDown() override {
    ASSERT_EQ(chdir(old_dir_.c_str()), 0);
    fs::remove_all(dir_);
  }

  static void Write(const std::string& name, const std::string& bytes,
                    fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
    {
      // The inner block closes the stream, so the bytes are on file before the permissions change
      // or anything reads them.
      std::ofstream out(name, std::ios::binary);
      out << bytes;
    }
    fs::permissions(name, perms);
  }

  // A terminal whose start hooks report themselves on standard output and whose input
  // flushes are counted.
  class ReportingTerminal final : public textwin::pc::HandOver {
   public:
    void BeforeStart() override { Say("before\n"); }
    void AfterFailedStart() override { Say("after\n"); }
    void FlushInput() override { ++flushes; }
    int flushes = 0;
  };

  SystemPlatform ReportingPlatform(bool interactive = false) {
    return SystemPlatform(terminal, interactive);
  }

  // Runs the platform's fatal stop and gives the exit status the host was asked for.
  template <typename Body>
  static int ExitStatusOf(Body body) {
    // A fatal stop arrives here as a thrown ProgramExit, which lets the test go on; -1 means that
    // body returned without stopping.
    try {
      body();
    } catch (const textwin::pc::ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }

  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  textwin::pc::RecordingHost host;
  ReportingTerminal terminal;
  fs::path old_dir_;
  fs::path dir_;
};

TEST_F(SystemPlatformTest, ReadsTheFirstItemOrTheFaultThatStoppedIt) {
  SystemPlatform platform = ReportingPlatform();
  // Leading blanks and the line end are not part of the item, so this gives "53" and the next line
  // is left out.
  Write("ERROR.DAT", "  53\r\nnext line");
  reporter::FileItem got = platform.ReadFirstItem("ERROR.DAT");
  EXPECT_EQ(FaultName(got.fault), "no fault");
  EXPECT_EQ(got.item, "53");

  // A blank line and a field closed by a comma both give an empty item; empty_field tells them
  // apart, false here and true for " ,53" below.
  Write("BLANK.DAT", " \r\n");
  got = platform.ReadFirstItem("BLANK.DAT");
  EXPECT_EQ(FaultName(got.fault), "no fault");
  EXPECT_EQ(got.item, "");
  EXPECT_FALSE(got.empty_field);

  Write("COMMA.DAT", " ,53");
  got = platform.ReadFirstItem("COMMA.DAT");
  EXPECT_EQ(got.item, "");
  EXPECT_TRUE(got.empty_field);

  ASSERT_EQ(mkdir("DIR.DAT", 0755), 0);
  // A plain blocking open of a FIFO waits for a writer, and none comes here, so this case also
  // shows that the read returns.
  ASSERT_EQ(mkfifo("FIFO.DAT", 0644), 0);
  ASSERT_EQ(symlink("NOWHERE", "LINK.DAT"), 0);
  const std::vector<std::pair<const char*, Fault>> cases = {
      {"MISSING.DAT", Fault::kFileNotFound},
      {"LINK.DAT", Fault::kFileNotFound},
      {"DIR.DAT", Fault::kPathFileAccess},
      {"FIFO.DAT", Fault::kPathFileAccess},
  };
  for (const auto& [name, fault] : cases) {
    SCOPED_TRACE(name);
    got = platform.ReadFirstItem(name);
    EXPECT_EQ(FaultName(got.fault), FaultName(fault));
    EXPECT_EQ(got.item, "");
  }
}

TEST_F(SystemPlatformTest, ReadFaultsOfTheSystem) {
  Write("ERROR.DAT", "53");
  // No descriptor free.
  ChildRun run = InChild([this] {
    // Everything but the read itself is set up before the descriptors run out (the
    // sanitizers' runtime needs descriptors of its own too).
    SystemPlatform platform = ReportingPlatform();
    const std::string_view name = "ERROR.DAT";
    // Sets the soft and hard limits of the child alone; the loop below then opens files until none
    // is free and leaves them open.
    const rlimit few{16, 16};
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) {
      // Leaves without printing, so a failed setup shows as empty output instead of passing for a
      // fault.
      _exit(90);
    }
    while (open("/dev/null", O_RDONLY) >= 0) {
    }
    const std::optional<reporter::Fault> fault = platform.ReadFirstItem(name).fault;
    Say(FaultName(fault));
  });
  EXPECT_EQ(run.output, "Too many files");

  // Unreadable: root reads every file, so the child gives up root first.
  ASSERT_EQ(chmod("ERROR.DAT", 0), 0);
  run = InChild([this] {
    // The group goes first, since after setuid the process may no longer change it. A test run
    // without root skips both calls, as mode 0 already shuts its user out.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(90);
    }
    Say(FaultName(ReportingPlatform().ReadFirstItem("ERROR.DAT").fault));
  });
  EXPECT_EQ(run.output, "Path/File access error");

  // A read error (the process's memory image cannot be read at offset 0).
  ASSERT_EQ(chdir("/proc/self"), 0) << "needs /proc";
  EXPECT_EQ(FaultName(ReportingPlatform().ReadFirstItem("mem").fault), "Path/File access error");
}

TEST_F(SystemPlatformTest, DeletesOrSaysWhyNot) {
  SystemPlatform platform = ReportingPlatform();
  Write("ERROR.DAT", "53");
  EXPECT_EQ(FaultName(platform.DeleteFile("ERROR.DAT")), "no fault");
  EXPECT_FALSE(fs::exists("ERROR.DAT"));
  EXPECT_EQ(FaultName(platform.DeleteFile("ERROR.DAT")), "File not found");
  // The file is gone, so a directory can take its name; deleting a file must refuse it.
  ASSERT_EQ(mkdir("ERROR.DAT", 0755), 0);
  EXPECT_EQ(FaultName(platform.DeleteFile("ERROR.DAT")), "Path/File access error");
  // No user may delete this one, root included.
  ASSERT_EQ(chdir("/proc/self"), 0) << "needs /proc";
  EXPECT_EQ(FaultName(platform.DeleteFile("mem")), "Path/File access error");
}

TEST_F(SystemPlatformTest, BellAndKeysGoThroughTheMachine) {
  SystemPlatform platform = ReportingPlatform();
  platform.Bell();
  EXPECT_EQ(host.ConsoleText(), "\a");
  EXPECT_EQ(host.Count(textwin::pc::HostEvent::kBell), 1);

  machine.PushKey(textwin::pc::CharKey(27));  // already waiting: taken without a wait
  // This key waits at the host, not in the machine's own queue, so reading it costs the one key
  // wait counted below.
  host.Type(textwin::pc::ExtendedKey(0x3B));
  EXPECT_EQ(platform.ReadKey(), textwin::pc::CharKey(27));
  EXPECT_EQ(host.Count(textwin::pc::HostEvent::kKeyWait), 0);
  EXPECT_EQ(platform.ReadKey(), textwin::pc::ExtendedKey(0x3B));
  EXPECT_EQ(host.Count(textwin::pc::HostEvent::kKeyWait), 1);
}

TEST_F(SystemPlatformTest, EndOfInputDuringAKeyWaitIsAFatalStop) {
  SystemPlatform platform = ReportingPlatform();
  // No key was typed, so the wait meets the end of input and the platform stops with status 1.
  EXPECT_EQ(ExitStatusOf([&] { platform.ReadKey(); }), 1);
  EXPECT_TRUE(std::regex_match(
      host.ConsoleText(),
      std::regex("Input past end of file in module system_platform at line [0-9]+\r\n")))
      << host.ConsoleText();
}

TEST_F(SystemPlatformTest, FatalStopNamesTheFaultAndWhereItHappened) {
  SystemPlatform quiet = ReportingPlatform(false);
  // Taken once and handed to both stops, so the expected text names this line and not the lines of
  // the calls.
  const reporter::SourcePlace here = reporter::SourcePlace::current();
  EXPECT_EQ(ExitStatusOf([&] { quiet.FatalStop(Fault::kExecBadFormat, here); }), 1);
  EXPECT_EQ(host.ConsoleText(),
            "run-time error R6006 - bad format on exec in module "
            "system_platform_test at line " +
                std::to_string(here.line()) + "\r\n");
  EXPECT_EQ(terminal.flushes, 0);

  // Drops the first stop's text so that the next comparison sees the second message alone.
  host.Clear();
  SystemPlatform watched = ReportingPlatform(true);
  // Typed ahead, because an interactive stop waits for a key and would otherwise meet the end of
  // input. The terminal's flush just counts, so the key survives it.
  host.Type(textwin::pc::CharKey(' '));
  EXPECT_EQ(ExitStatusOf([&] { watched.FatalStop(Fault::kFileNotFound, here); }), 1);
  EXPECT_EQ(host.ConsoleText(), "File not found in module system_platform_test at line " +
                                    std::to_string(here.line()) +
                                    "\r\nHit any key to return to system");
  EXPECT_EQ(terminal.flushes, 1);
  EXPECT_EQ(host.Count(textwin::pc::HostEvent::kKeyWait), 1);
}

TEST_F(SystemPlatformTest, RunProgramReplacesTheProcess) {
  ASSERT_EQ(symlink(RB_STAND_IN, "RB.EXE"), 0);
  // A successful start does not return, so it must happen in a child; the "returned" line appears
  // just when the start failed.
  const ChildRun run = InChild([this] {
    const Fault fault = ReportingPlatform().RunProgram("RB.EXE");
    Say("returned " + std::string(reporter::FaultText(fault)) + "\n");
  });
  // The same process id as the fork proves that the program took over the process instead of
  // running as a new one. There is no "after" line, since that hook belongs to a failed start.
  EXPECT_EQ(run.output, "before\nRB.EXE started pid=" + std::to_string(run.pid) +
                            " argv0=RB.EXE argc=1 error_dat=gone\n");
  EXPECT_EQ(run.exit_code, 0);
}

struct StartCase {
  const char* what;
  std::function<void()> make;  // sets up RB.EXE (and the child's environment)
  Fault fault;
};

TEST_F(SystemPlatformTest, AFailedStartGivesItsFault) {
  const std::vector<StartCase> cases = {
      {"missing", [] {}, Fault::kFileNotFound},
      {"no execute permission", [] { Write("RB.EXE", "#!/bin/sh\necho started\n"); },
       Fault::kPathFileAccess},
      {"a directory", [] { fs::create_directory("RB.EXE"); }, Fault::kPathFileAccess},
      {"a script without #!", [] { Write("RB.EXE", "echo started\n", fs::perms::owner_all); },
       Fault::kExecBadFormat},
      {"an environment too large to pass on",
       [] {
         fs::create_symlink(RB_STAND_IN, "RB.EXE");
         // 256 * 1024 is 262144 bytes in one string, above the 131072 Linux allows for a single
         // one with 4 KiB pages, so exec refuses the environment.
         setenv("HUGE_VALUE", std::string(std::size_t{256} * 1024, 'x').c_str(), 1);
       },
       Fault::kExecBadEnvironment},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildRun run = InChild([&] {
      // Runs inside the child, so the huge variable does not leak into the test process or later
      // cases.
      c.make();
      const Fault fault = ReportingPlatform().RunProgram("RB.EXE");
      Say("returned " + std::string(reporter::FaultText(fault)) + "\n");
    });
    EXPECT_EQ(run.output,
              "before\nafter\nreturned " + std::string(reporter::FaultText(c.fault)) + "\n");
    // The child's RB.EXE outlives it and would get in the way of the next case; remove_all also
    // accepts that nothing is there.
    fs::remove_all("RB.EXE");
  }
}

TEST(SystemPlatformMappingTest, HostStatusesMapToTheRunsFaults) {
  using platform::OsStatus;
  // One status can mean different faults by operation: kNoMemory is kOutOfMemory for a file but
  // kExecNoMemory for a program start.
  struct Case {
    OsStatus status;
    Fault file;
    Fault start;
  };
  const std::vector<Case> cases = {
      {OsStatus::kNotFound, Fault::kFileNotFound, Fault::kFileNotFound},
      {OsStatus::kAccessDenied, Fault::kPathFileAccess, Fault::kPathFileAccess},
      {OsStatus::kTooManyFiles, Fault::kTooManyFiles, Fault::kTooManyFiles},
      {OsStatus::kNoMemory, Fault::kOutOfMemory, Fault::kExecNoMemory},
      {OsStatus::kBadFormat, Fault::kPathFileAccess, Fault::kExecBadFormat},
      {OsStatus::kBadEnvironment, Fault::kPathFileAccess, Fault::kExecBadEnvironment},
      {OsStatus::kOtherError, Fault::kPathFileAccess, Fault::kPathFileAccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    EXPECT_EQ(FaultName(FaultFor(c.status, Operation::kFile)), FaultName(c.file));
    EXPECT_EQ(FaultName(FaultFor(c.status, Operation::kProgramStart)), FaultName(c.start));
  }
}

}  // namespace
}  // namespace app
