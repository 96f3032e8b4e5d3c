// The message windows through two terminal emulators that are programs of their own, as
// installed, with the TERM each sets inside: GNU screen (defbce off, as shipped), attached to
// the test's pseudo-terminal and read back from what it draws there, and tmux, detached and
// read back through capture-pane. Both must be installed (scripts/install-deps.sh); a missing
// one fails the test. In an ISO-8859-1 locale each is a terminal without UTF-8 for the program,
// and draws for one: the frame comes through the line-drawing sets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/without_utf8.h"
#include "support/pty_session.h"
#include "support/screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScreen = "/usr/bin/screen";
constexpr const char* kTmux = "/usr/bin/tmux";
constexpr fs::perms kScript = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kText = fs::perms::owner_read | fs::perms::owner_write;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Window {
  const char* error_dat;
  const char* fixture;
  const char* shown_text;  // on the screen once the window is complete
  const char* key;
};
constexpr Window kConfigMissing = {"53", "config_missing.txt", "Press any key", "x"};
constexpr Window kOtherError = {"62", "other_error.txt", "Press <ESC>", "\x1b"};

// GNU screen with no settings of the user's own but these: no start-up message, no login
// record, the bell passed on; defbce stays off, as shipped. utf8: screen takes its terminal for
// a UTF-8 one (-U), whatever the locale says.
void WriteScreenFiles(ProgramFolder& folder, bool utf8 = true) {
  folder.Write("screenrc", "startup_message off\ndeflogin off\nvbell off\n", kText);
  fs::create_directory(folder.path() / "sockets");
  fs::permissions(folder.path() / "sockets", fs::perms::owner_all);
  // What TERM screen sets inside is kept, then the program runs in screen's window.
  folder.Write("in-screen",
               std::string("#!/bin/sh\nexec ") + kScreen + (utf8 ? " -U" : "") +
                   " -c ./screenrc sh -c 'echo \"$TERM\" >term-inside; exec " ERROR_REPORTER "'\n",
               kScript);
}

TEST(GnuScreen, ShowsMessageWindowsCellByCell) {
  ASSERT_EQ(access(kScreen, X_OK), 0) << kScreen << " is missing: run scripts/install-deps.sh";
  struct Case {
    Window window;
    int rows, cols;
  };
  const Case cases[] = {
      {kConfigMissing, 25, 80},
      {kConfigMissing, 30, 100},
      {kConfigMissing, 20, 60},
      {kOtherError, 25, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "ERROR.DAT " << c.window.error_dat << " on " << c.cols << "x" << c.rows);
    ProgramFolder folder(c.window.error_dat);
    WriteScreenFiles(folder);
    PtySession session((folder.path() / "in-screen").string(), folder,
                       {.rows = c.rows,
                        .cols = c.cols,
                        .env = {{"SCREENDIR", (folder.path() / "sockets").string()},
                                {"HOME", folder.path().string()}}});
    ASSERT_TRUE(session.WaitForScreenText(c.window.shown_text)) << session.screen().ScreenText();
    ASSERT_TRUE(session.WaitSettled());
    EXPECT_EQ(ReadFile(folder.path() / "term-inside"), "screen.xterm-256color\n");
    EXPECT_EQ(ScreenDifferences(session.screen(), screen_fixture::LoadNamed(c.window.fixture)), "");
    EXPECT_FALSE(folder.Has("ERROR.DAT"));
    session.Type(c.window.key);
    const auto exit = session.WaitExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
    EXPECT_NE(session.log().find("RB.EXE started"), std::string::npos) << "the hand-over";
  }
}

// In an ISO-8859-1 locale (without -U) screen is a terminal without UTF-8 for the program and
// draws on one: the frame in single lines through the line-drawing sets on both sides, every
// other cell as with UTF-8, no byte meant for UTF-8.
TEST(GnuScreen, DrawsTheFrameInLinesInALatin1Locale) {
  ASSERT_EQ(access(kScreen, X_OK), 0) << kScreen << " is missing: run scripts/install-deps.sh";
  ProgramFolder folder(kConfigMissing.error_dat);
  WriteScreenFiles(folder, false);
  PtySession session((folder.path() / "in-screen").string(), folder,
                     {.env = {{"SCREENDIR", (folder.path() / "sockets").string()},
                              {"HOME", folder.path().string()},
                              {"LANG", std::string(kLatin1Locale)}}});
  ASSERT_TRUE(session.WaitForScreenText(kConfigMissing.shown_text))
      << session.screen().ScreenText();
  ASSERT_TRUE(session.WaitSettled());
  EightBitTerminal terminal;
  terminal.Feed(session.log());
  EXPECT_EQ(
      EightBitDifferences(
          terminal, WithoutUtf8(screen_fixture::LoadNamed(kConfigMissing.fixture), Shown::kLines)),
      "");
  for (const char c : session.log()) {
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a byte meant for UTF-8";
  }
  session.Type(kConfigMissing.key);
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  EXPECT_NE(session.log().find("RB.EXE started"), std::string::npos) << "the hand-over";
}

// --- tmux ---------------------------------------------------------------------------------

// Runs tmux with these arguments on the given server socket; returns its standard output, or
// nullopt when it failed.
std::optional<std::string> Tmux(const fs::path& socket, std::vector<std::string> args) {
  args.insert(args.begin(), {kTmux, "-u", "-S", socket.string()});
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);
  std::vector<std::string> env = ChildEnvironment({});
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (std::string& entry : env) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, kTmux, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return text;
}

// The pane as an emulator shows it: capture-pane's rows with their SGR sequences, one after
// the other.
void ShowPane(const std::string& capture, vterm_emulator::Emulator& emulator) {
  std::string bytes = "\x1b[H";
  std::istringstream rows(capture);
  std::string row;
  for (bool first = true; std::getline(rows, row); first = false) {
    bytes += (first ? "" : "\r\n") + row;
  }
  emulator.Feed(bytes);
}

// The tmux server of one test, ended with it.
class TmuxServer {
 public:
  explicit TmuxServer(const ProgramFolder& folder) : socket_(folder.path() / "tmux.sock") {}
  ~TmuxServer() { Tmux(socket_, {"kill-server"}); }
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;
  const fs::path& socket() const { return socket_; }

 private:
  fs::path socket_;
};

// The code-53 window in a tmux session of 80 x 25 on the folder's server, its program started
// by in-tmux with these lines before it (variables it sets, say); the pane as capture-pane -e
// gives it once it shows the window and has not changed for 300 ms.
std::string ShowWindowInTmux(ProgramFolder& folder, const TmuxServer& server,
                             const std::string& before_program = "") {
  folder.Write("tmux.conf",
               "set -g status off\nset -g default-terminal tmux-256color\n"
               "set -g remain-on-exit on\n",
               kText);
  folder.Write(
      "in-tmux",
      "#!/bin/sh\necho \"$TERM\" >term-inside\n" + before_program + "exec " ERROR_REPORTER "\n",
      kScript);
  if (!Tmux(server.socket(),
            {"-f", (folder.path() / "tmux.conf").string(), "new-session", "-d", "-x", "80", "-y",
             "25", "-c", folder.path().string(), (folder.path() / "in-tmux").string()})) {
    ADD_FAILURE() << "tmux new-session failed";
    return {};
  }
  std::string capture;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (std::string before; std::chrono::steady_clock::now() < until; before = capture) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    capture = Tmux(server.socket(), {"capture-pane", "-p", "-e", "-N"}).value_or("");
    if (capture == before && capture.find(kConfigMissing.shown_text) != std::string::npos) {
      break;
    }
  }
  EXPECT_EQ(ReadFile(folder.path() / "term-inside"), "tmux-256color\n");
  return capture;
}

// The window's key typed in the pane: the stand-in main application starts, reports and ends;
// the pane stays (with a line of tmux's own at its foot, which scrolls the report into the
// pane's history).
void ExpectHandOverInTmux(const ProgramFolder& folder, const TmuxServer& server) {
  ASSERT_TRUE(Tmux(server.socket(), {"send-keys", kConfigMissing.key}));
  std::string ended;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (ended != "1\n" && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ended = Tmux(server.socket(), {"display-message", "-p", "#{pane_dead}"}).value_or("");
  }
  EXPECT_EQ(ended, "1\n");
  const std::string last = Tmux(server.socket(), {"capture-pane", "-p", "-S", "-"}).value_or("");
  EXPECT_NE(last.find("RB.EXE started"), std::string::npos) << last;
  EXPECT_FALSE(folder.Has("ERROR.DAT"));
}

TEST(Tmux, ShowsTheMessageWindowCellByCell) {
  ASSERT_EQ(access(kTmux, X_OK), 0) << kTmux << " is missing: run scripts/install-deps.sh";
  ProgramFolder folder(kConfigMissing.error_dat);
  const TmuxServer server(folder);
  const std::string capture = ShowWindowInTmux(folder, server);
  vterm_emulator::Emulator pane(25, 80);
  ShowPane(capture, pane);
  EXPECT_EQ(ScreenDifferences(pane, screen_fixture::LoadNamed(kConfigMissing.fixture)), "")
      << capture;
  ExpectHandOverInTmux(folder, server);
}

// The program in an ISO-8859-1 locale: tmux keeps the frame as cells of its line-drawing set
// (capture-pane -e marks them by shifting to G1, the set it names so), and a client attached
// in that locale, on a terminal without UTF-8, draws them in single lines with no byte meant
// for UTF-8; every other cell as with UTF-8.
TEST(Tmux, KeepsAndDrawsTheFrameInLinesInALatin1Locale) {
  ASSERT_EQ(access(kTmux, X_OK), 0) << kTmux << " is missing: run scripts/install-deps.sh";
  ProgramFolder folder(kConfigMissing.error_dat);
  const TmuxServer server(folder);
  const std::string capture =
      ShowWindowInTmux(folder, server, "LANG=" + std::string(kLatin1Locale) + "; export LANG\n");
  const screen_fixture::Screen want =
      WithoutUtf8(screen_fixture::LoadNamed(kConfigMissing.fixture), Shown::kLines);
  {
    EightBitTerminal pane;
    std::string rows = "\x1b)0\x1b[H";
    std::istringstream lines(capture);
    std::string line;
    for (bool first = true; std::getline(lines, line); first = false) {
      rows += (first ? "" : "\r\n") + line;
    }
    pane.Feed(rows);
    EXPECT_EQ(EightBitDifferences(pane, want), "") << capture;
  }
  {
    folder.Write("attach", "#!/bin/sh\nexec " + std::string(kTmux) + " -S ./tmux.sock attach\n",
                 kScript);
    PtySession client((folder.path() / "attach").string(), folder,
                      {.env = {{"LANG", std::string(kLatin1Locale)}}});
    ASSERT_TRUE(client.WaitForScreenText(kConfigMissing.shown_text))
        << client.screen().ScreenText();
    ASSERT_TRUE(client.WaitSettled());
    EightBitTerminal terminal;
    terminal.Feed(client.log());
    EXPECT_EQ(EightBitDifferences(terminal, want), "");
    for (const char c : client.log()) {
      ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a byte meant for UTF-8";
    }
  }
  ExpectHandOverInTmux(folder, server);
}

// The pane's text once it holds `text` (polled for up to 15 s); what it held last otherwise.
std::string WaitForPane(const TmuxServer& server, const std::string& text) {
  std::string capture;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < until) {
    capture = Tmux(server.socket(), {"capture-pane", "-p"}).value_or("");
    if (capture.find(text) != std::string::npos) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return capture;
}

// The pane's alternate screen, mouse reports and cursor: "1 1 0" while a box shows, "0 0 1"
// at a shell's prompt.
std::string PaneModes(const TmuxServer& server) {
  return Tmux(server.socket(),
              {"display-message", "-p", "#{alternate_on} #{mouse_any_flag} #{cursor_flag}"})
      .value_or("");
}

// An interactive shell's job control over a library program (a message box): Ctrl-Z stops it
// by SIGTSTP, so the shell says 148, and the shell has its terminal back while the job is
// stopped, and while it runs on in the background; fg brings the box back whole.
TEST(Tmux, AShellStopsAndContinuesALibraryProgram) {
  ASSERT_EQ(access(kTmux, X_OK), 0) << kTmux << " is missing: run scripts/install-deps.sh";
  ProgramFolder folder("53");
  const TmuxServer server(folder);
  folder.Write("tmux.conf", "set -g status off\nset -g default-terminal tmux-256color\n", kText);
  folder.Write("shell", "#!/bin/sh\nPS1='ready$ ' exec /bin/bash --norc --noprofile -i\n", kScript);
  ASSERT_TRUE(Tmux(server.socket(),
                   {"-f", (folder.path() / "tmux.conf").string(), "new-session", "-d", "-x", "80",
                    "-y", "25", "-c", folder.path().string(), (folder.path() / "shell").string()}));
  ASSERT_NE(WaitForPane(server, "ready$").find("ready$"), std::string::npos);
  const std::string at_prompt = PaneModes(server);
  EXPECT_EQ(at_prompt, "0 0 1\n");

  auto type = [&](const std::string& line) {
    ASSERT_TRUE(Tmux(server.socket(), {"send-keys", "-l", line}));
    ASSERT_TRUE(Tmux(server.socket(), {"send-keys", "Enter"}));
  };
  type(std::string(TEXTWIN_BOX) + " --msgbox 'Away and back.' 8 40");
  ASSERT_NE(WaitForPane(server, "[ OK ]").find("[ OK ]"), std::string::npos);
  EXPECT_EQ(PaneModes(server), "1 1 0\n") << "the box's screen";

  ASSERT_TRUE(Tmux(server.socket(), {"send-keys", "C-z"}));
  ASSERT_NE(WaitForPane(server, "Stopped").find("Stopped"), std::string::npos) << "no stop";
  type("echo \"stopped\"\"=$?\"");
  const std::string stopped = WaitForPane(server, "stopped=");
  EXPECT_NE(stopped.find("stopped=148"), std::string::npos) << stopped;
  EXPECT_EQ(PaneModes(server), at_prompt) << "the shell's terminal while the job is stopped";

  type("bg; sleep 0.3; echo \"in the\" \"background\"");
  const std::string background = WaitForPane(server, "in the background");
  EXPECT_EQ(background.find("[ OK ]"), std::string::npos) << background;
  EXPECT_EQ(PaneModes(server), at_prompt) << "the shell's terminal with the job in the background";

  type("fg");
  EXPECT_NE(WaitForPane(server, "[ OK ]").find("\u2551 Away and back."), std::string::npos)
      << "the box whole";
  std::string modes;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((modes = PaneModes(server)) != "1 1 0\n" && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(modes, "1 1 0\n") << "the box's screen again";
  ASSERT_TRUE(Tmux(server.socket(), {"send-keys", "Enter"}));
  type("echo \"box\"\"=$?\"");
  const std::string done = WaitForPane(server, "box=");
  EXPECT_NE(done.find("box=0"), std::string::npos) << done;
  EXPECT_EQ(PaneModes(server), at_prompt);
}

}  // namespace
}  // namespace e2e
