#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/posix_status.h"
#include "platform/program_start.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

void Say(const std::string& text) {
  (void)!write(STDOUT_FILENO, text.data(), text.size());
}

// A terminal whose hooks report themselves on standard output.
class ReportingTerminal final : public textwin::pc::HandOver {
 public:
  void BeforeStart() override { Say("before\n"); }
  void AfterFailedStart() override { Say("after\n"); }
  void FlushInput() override { Say("flush\n"); }
};

// What a forked child that called StartProgram printed and how it ended.
struct Outcome {
  pid_t pid = -1;
  std::string output;
  int exit_code = -1;
};

// Each test runs in a fresh temporary folder; StartProgram runs in a forked child whose
// standard output comes back through a pipe, so a program that starts replaces only the
// child. The hooks and a failed start report themselves on that output.
class ProgramStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "start-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
    dir_ = pattern;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old_dir_.c_str()), 0);
    fs::remove_all(dir_);
  }

  static void Write(const std::string& name, const std::string& bytes, fs::perms perms) {
    {
      std::ofstream out(name, std::ios::binary);
      out << bytes;
    }
    fs::permissions(name, perms);
  }

  static Outcome Start(const std::function<void()>& prepare = {},
                       const std::string& name = "RB.EXE") {
    int pipe_fds[2];
    Outcome outcome;
    if (pipe(pipe_fds) != 0) {
      return outcome;
    }
    outcome.pid = fork();
    if (outcome.pid == 0) {
      dup2(pipe_fds[1], STDOUT_FILENO);
      close(pipe_fds[0]);
      close(pipe_fds[1]);
      if (prepare) {
        prepare();
      }
      ReportingTerminal terminal;
      const OsResult result = StartProgram(name, &terminal);
      Say("status=" + std::to_string(static_cast<int>(result.status)) +
          " errno=" + std::to_string(result.error) + "\n");
      _exit(0);
    }
    close(pipe_fds[1]);
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
      outcome.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipe_fds[0]);
    int status = 0;
    if (outcome.pid > 0 && waitpid(outcome.pid, &status, 0) == outcome.pid && WIFEXITED(status)) {
      outcome.exit_code = WEXITSTATUS(status);
    }
    return outcome;
  }

  static std::string Failed(OsStatus status, int error) {
    return "before\nafter\nstatus=" + std::to_string(static_cast<int>(status)) +
           " errno=" + std::to_string(error) + "\n";
  }

  fs::path old_dir_;
  fs::path dir_;
};

TEST_F(ProgramStartTest, TheProgramReplacesThisProcess) {
  ASSERT_EQ(symlink(RB_STAND_IN, "RB.EXE"), 0);
  Outcome outcome = Start();
  EXPECT_EQ(outcome.output, "before\nRB.EXE started pid=" + std::to_string(outcome.pid) +
                                " argv0=RB.EXE argc=1 error_dat=gone\n");
  EXPECT_EQ(outcome.exit_code, 0);

  // A copy works as well, and it runs in this process's current directory.
  ASSERT_EQ(unlink("RB.EXE"), 0);
  fs::copy_file(RB_STAND_IN, "RB.EXE");
  Write("ERROR.DAT", "53", fs::perms::owner_read | fs::perms::owner_write);
  outcome = Start();
  EXPECT_EQ(outcome.output, "before\nRB.EXE started pid=" + std::to_string(outcome.pid) +
                                " argv0=RB.EXE argc=1 error_dat=present\n");
}

struct FailureCase {
  const char* what;
  std::function<void()> make;  // sets up RB.EXE in the test's folder
  OsStatus status;
  int error;
};

TEST_F(ProgramStartTest, AFailedStartSaysWhyAndCarriesOn) {
  const std::vector<FailureCase> cases = {
      {"missing", [] {}, OsStatus::kNotFound, ENOENT},
      {"a symlink to nothing", [] { (void)symlink("NOWHERE", "RB.EXE"); }, OsStatus::kNotFound,
       ENOENT},
      {"no execute permission (not even root may run it)",
       [] {
         fs::copy_file(RB_STAND_IN, "RB.EXE");
         fs::permissions("RB.EXE", fs::perms::owner_read | fs::perms::owner_write);
       },
       OsStatus::kAccessDenied, EACCES},
      {"a directory", [] { fs::create_directory("RB.EXE"); }, OsStatus::kAccessDenied, EACCES},
      {"random bytes",
       [] { Write("RB.EXE", std::string("\x13\x37\xfe\x01 garbage\n", 13), fs::perms::owner_all); },
       OsStatus::kBadFormat, ENOEXEC},
      {"a script without #!", [] { Write("RB.EXE", "echo started\n", fs::perms::owner_all); },
       OsStatus::kBadFormat, ENOEXEC},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const Outcome outcome = Start();
    EXPECT_EQ(outcome.output, Failed(c.status, c.error));
    EXPECT_EQ(outcome.exit_code, 0);
    fs::remove_all("RB.EXE");
  }
}

// A name that cannot be a file's (empty, or holding a NUL byte) is not found before the
// display is handed over: neither hook is called, and nothing starts, even where the name's
// part before the NUL is a program.
TEST_F(ProgramStartTest, ANameNoFileCanHaveIsNotFoundWithoutTheHandOver) {
  using namespace std::string_literals;
  ASSERT_EQ(symlink(RB_STAND_IN, "RB.EXE"), 0);
  for (const std::string& name : {""s, "RB.EXE\0"s, "RB.EXE\0x"s, "\0RB.EXE"s}) {
    SCOPED_TRACE(testing::PrintToString(name));
    const Outcome outcome = Start({}, name);
    EXPECT_EQ(outcome.output, "status=" + std::to_string(static_cast<int>(OsStatus::kNotFound)) +
                                  " errno=" + std::to_string(ENOENT) + "\n");
    EXPECT_EQ(outcome.exit_code, 0);
  }
}

TEST_F(ProgramStartTest, AnOversizedEnvironmentIsABadEnvironment) {
  ASSERT_EQ(symlink(RB_STAND_IN, "RB.EXE"), 0);
  // One string beyond the kernel's per-string limit (128 KiB) makes execv fail with E2BIG.
  const Outcome outcome =
      Start([] { setenv("HUGE_VALUE", std::string(std::size_t{256} * 1024, 'x').c_str(), 1); });
  EXPECT_EQ(outcome.output, Failed(OsStatus::kBadEnvironment, E2BIG));
}

TEST_F(ProgramStartTest, TheProgramIsNeverLookedForOnThePath) {
  fs::create_directory("bin");
  ASSERT_EQ(symlink(RB_STAND_IN, "bin/RB.EXE"), 0);
  const std::string bin = (dir_ / "bin").string();
  const Outcome outcome = Start([&bin] { setenv("PATH", bin.c_str(), 1); });
  EXPECT_EQ(outcome.output, Failed(OsStatus::kNotFound, ENOENT));
}

TEST(ProgramStartErrnoTest, MapsErrnoToStatus) {
  const std::vector<std::pair<int, OsStatus>> cases = {
      {ENOENT, OsStatus::kNotFound},     {ENOTDIR, OsStatus::kNotFound},
      {EACCES, OsStatus::kAccessDenied}, {EPERM, OsStatus::kAccessDenied},
      {EISDIR, OsStatus::kAccessDenied}, {ETXTBSY, OsStatus::kAccessDenied},
      {ELOOP, OsStatus::kAccessDenied},  {EMFILE, OsStatus::kTooManyFiles},
      {ENFILE, OsStatus::kTooManyFiles}, {ENOMEM, OsStatus::kNoMemory},
      {ENOEXEC, OsStatus::kBadFormat},   {ELIBBAD, OsStatus::kBadFormat},
      {EINVAL, OsStatus::kBadFormat},    {E2BIG, OsStatus::kBadEnvironment},
      {EIO, OsStatus::kOtherError},
  };
  for (const auto& [error, status] : cases) {
    SCOPED_TRACE(std::strerror(error));
    EXPECT_EQ(StatusForErrno(error), status);
  }
}

}  // namespace
}  // namespace platform
