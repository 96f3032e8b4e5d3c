#include "wine/wine_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace wine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWine = "/usr/bin/wine";
constexpr const char* kWineboot = "/usr/bin/wineboot";
constexpr const char* kWineserver = "/usr/bin/wineserver";

fs::path BuildFolder() {
  return fs::path(WINDOWS_BUILD_DIR);
}

fs::path Prefix() {
  return BuildFolder() / "wineprefix";
}

// Runs argv with the wine environment, outside any terminal (a session of its own, /dev/null
// for every standard descriptor, no other descriptor inherited, so a server it leaves running
// holds nothing of the test's), and returns its exit status (-1 when it did not exit).
int RunDetached(std::vector<std::string> argv) {
  std::vector<std::string> env = e2e::ChildEnvironment(WineEnvironment());
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (std::string& arg : argv) {
    args.push_back(arg.data());
  }
  args.push_back(nullptr);
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& entry : env) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    for (int fd = 3; fd < 1024; ++fd) {
      close(fd);
    }
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) {
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the prefix once (under a lock, as test processes may start together), starts its
// server persistent and warms it up with one run of the reporter outside any terminal.
class WinePrefix : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(BuildFolder() / "programs/error-reporter/error-reporter.exe"))
        << "no Windows build in " << BuildFolder()
        << " (cmake --preset windows && cmake --build --preset windows)";
    ASSERT_EQ(access(kWine, X_OK), 0) << "wine is missing (scripts/windows-deps.sh installs it)";
    const std::string lock_path = (BuildFolder() / "wineprefix.lock").string();
    const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0) << lock_path;
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    // The server first, persistent for a minute after the last program ends, so that every
    // program finds it running (one already running says so and carries on).
    fs::create_directories(Prefix());
    RunDetached({kWineserver, "-p60"});
    if (!fs::exists(Prefix() / "system.reg")) {
      EXPECT_EQ(RunDetached({kWineboot, "-i"}), 0) << "wineboot -i failed for " << Prefix();
    }
    // The reporter given an argument: it prints its usage line and ends at once.
    EXPECT_EQ(RunDetached({kWine, ErrorReporterExe(), "warm-up"}), 2);
    flock(lock, LOCK_UN);
    close(lock);
  }
};

const ::testing::Environment* const kPrefix =
    ::testing::AddGlobalTestEnvironment(new WinePrefix);  // NOLINT(cert-err58-cpp)

}  // namespace

std::string WindowsProgram(std::string_view relative_path) {
  return (BuildFolder() / relative_path).string();
}

e2e::EnvChanges WineEnvironment(e2e::EnvChanges extra) {
  e2e::EnvChanges env = {
      {"WINEPREFIX", Prefix().string()},
      {"WINEDEBUG", "-all"},
      {"LANG", "C.UTF-8"},
  };
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

WineFolder::WineFolder(std::optional<std::string> error_dat, bool with_main_application)
    : folder_(std::move(error_dat), false) {
  if (with_main_application) {
    fs::copy_file(BuildFolder() / "rb_stand_in.exe", folder_.path() / "RB.EXE");
  }
}

std::string WineFolder::Runner(const std::string& exe) {
  const std::string name = "run-" + fs::path(exe).stem().string() + ".sh";
  folder_.Write(name, std::string("#!/bin/sh\nexec ") + kWine + " '" + exe + "'\n",
                fs::perms::owner_all);
  return (folder_.path() / name).string();
}

}  // namespace wine
