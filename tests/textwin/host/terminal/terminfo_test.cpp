// What the system's terminfo entries (Debian's ncurses-base) say of the terminals the program
// meets, and the xterm-like defaults where there is no entry; the reader of compiled entries
// on damaged ones and on the values that decide its results; where the entry is looked for.
// (terminfo_library_test.cpp beside it compares the reader with the terminfo library.)
#include "textwin/host/terminal/terminfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/forked_child.h"
#include "support/terminfo_folders.h"
#include "textwin/host/terminal/terminfo_entry.h"

namespace textwin::host {
namespace {

TEST(Terminfo, CapabilitiesOfCommonEntries) {
  struct Case {
    std::optional<std::string> term;  // nullopt: TERM unset
    TerminalCapabilities caps;
  };
  const Case cases[] = {
      {"xterm-256color", {.bce = true, .ech = true, .colors = 256}},
      {"xterm", {.bce = true, .ech = true, .colors = 8}},
      {"linux", {.bce = true, .ech = true, .colors = 8}},
      {"screen.xterm-256color", {.bce = false, .ech = true, .colors = 256}},
      {"screen", {.bce = false, .ech = false, .colors = 8}},
      {"tmux-256color", {.bce = false, .ech = false, .colors = 256}},
      {"vt220", {.bce = false, .ech = true, .colors = 0}},
      {"vt100", {.bce = false, .ech = false, .colors = 0}},
      {"no-such-terminal", {.bce = true, .ech = true, .colors = 16}},
      {"", {.bce = true, .ech = true, .colors = 16}},
      {std::nullopt, {.bce = true, .ech = true, .colors = 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TERM " + c.term.value_or("unset"));
    const TerminalCapabilities caps = CapabilitiesOf(c.term ? c.term->c_str() : nullptr);
    EXPECT_EQ(caps.bce, c.caps.bce);
    EXPECT_EQ(caps.ech, c.caps.ech);
    EXPECT_EQ(caps.colors, c.caps.colors);
  }
}

using terminfo_folders::CompiledEntry;
using terminfo_folders::EntryValues;
using terminfo_folders::ReadBytes;
using terminfo_folders::ScopedEnvironment;
using terminfo_folders::ScratchFolder;
using terminfo_folders::WriteEntry;

std::optional<TerminalCapabilities> Read(const std::vector<unsigned char>& bytes) {
  return CapabilitiesOfEntry(std::span(bytes.data(), bytes.size()));
}

// Where the standard sections of a sound entry begin (and, last, where they end), from its
// header: the places a damaged copy is cut or changed at.
struct Sections {
  std::size_t names, flags, numbers, offsets, table, end;
};
Sections SectionsOf(const std::vector<unsigned char>& bytes) {
  auto size = [&bytes](int i) {
    return static_cast<std::size_t>(bytes[2 + 2 * i] | bytes[3 + 2 * i] << 8);
  };
  const std::size_t width = bytes[0] == 0x1e ? 4 : 2;
  Sections s{};
  s.names = 12;
  s.flags = s.names + size(0);
  s.numbers = s.flags + size(1) + (s.flags + size(1)) % 2;
  s.offsets = s.numbers + size(2) * width;
  s.table = s.offsets + size(3) * 2;
  s.end = s.table + size(4);
  return s;
}

void Put16(std::vector<unsigned char>& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<unsigned char>(value & 0xFF);
  bytes[at + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
}

// Real entries of both formats (Debian's ncurses-base): xterm in the legacy one, and
// xterm-256color in the one of 32-bit numbers, with an extended section after its standard ones.
const char* const kRealEntries[] = {"/lib/terminfo/x/xterm", "/lib/terminfo/x/xterm-256color"};

TEST(TerminfoEntry, RealEntriesAndTheirStandardSectionsAlone) {
  for (const char* const path : kRealEntries) {
    SCOPED_TRACE(path);
    const std::vector<unsigned char> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 12u);
    const std::optional<TerminalCapabilities> caps = Read(bytes);
    ASSERT_TRUE(caps.has_value());
    EXPECT_TRUE(caps->bce);
    EXPECT_TRUE(caps->ech);
    EXPECT_EQ(caps->colors, bytes[0] == 0x1e ? 256 : 8);
    EXPECT_EQ(caps->smacs, "\x1b(0");
    EXPECT_EQ(caps->rmacs, "\x1b(B");
    const Sections s = SectionsOf(bytes);
    EXPECT_EQ(TerminfoStandardSize(std::span(bytes.data(), 12)), s.end);
    const std::vector<unsigned char> standard(bytes.begin(), bytes.begin() + s.end);
    EXPECT_EQ(Read(standard), caps);
  }
}

// A damaged entry is no entry: the reader refuses it, and the search, finding no other,
// gives the xterm-like defaults. Made from real entries: cut at every length short of their
// standard sections, and changed at each place the format constrains.
TEST(TerminfoEntry, DamagedEntriesCountAsNone) {
  const ScratchFolder folder;
  const ScopedEnvironment env{{"TERMINFO", folder.path().string()},
                              {"TERMINFO_DIRS", std::nullopt},
                              {"HOME", std::nullopt}};
  const std::string name = "textwin-damaged";
  auto through_the_search = [&](const std::vector<unsigned char>& bytes) {
    WriteEntry(folder.path(), name, bytes);
    return CapabilitiesOf(name.c_str());
  };
  for (const char* const path : kRealEntries) {
    SCOPED_TRACE(path);
    const std::vector<unsigned char> real = ReadBytes(path);
    ASSERT_TRUE(Read(real).has_value());
    const Sections s = SectionsOf(real);
    // Cut short: at every length (the reader alone), and at each section boundary, a byte
    // either side of it (through the file).
    for (std::size_t length = 0; length < s.end; ++length) {
      const std::vector<unsigned char> cut(real.begin(), real.begin() + length);
      ASSERT_EQ(Read(cut), std::nullopt) << "cut at " << length;
    }
    for (const std::size_t boundary :
         {std::size_t{0}, std::size_t{2}, s.names, s.flags, s.numbers, s.offsets, s.table, s.end}) {
      for (const std::size_t length : {boundary - 1, boundary}) {
        if (length >= s.end) {
          continue;
        }
        const std::vector<unsigned char> cut(real.begin(), real.begin() + length);
        EXPECT_EQ(through_the_search(cut), TerminalCapabilities{}) << "cut at " << length;
      }
    }
    const int table_size = static_cast<int>(s.end - s.table);
    struct Change {
      std::string what;
      std::function<void(std::vector<unsigned char>&)> apply;
    };
    std::vector<Change> changes = {
        {"magic 0433", [](auto& b) { Put16(b, 0, 0433); }},
        {"magic byte-swapped", [](auto& b) { std::swap(b[0], b[1]); }},
        {"magic 0", [](auto& b) { Put16(b, 0, 0); }},
        {"names unterminated", [&](auto& b) { b[s.flags - 1] = 'x'; }},
        {"string table unterminated", [&](auto& b) { b[s.end - 1] = 'x'; }},
        {"bce flag 2", [&](auto& b) { b[s.flags + 28] = 2; }},
        {"colors -3",
         [&](auto& b) {
           const bool wide = b[0] == 0x1e;
           const std::size_t at = s.numbers + std::size_t{13} * (wide ? 4 : 2);
           Put16(b, at, -3);
           if (wide) {
             Put16(b, at + 2, -1);
           }
         }},
    };
    const char* const sizes[] = {"names size", "flag count", "number count", "string count",
                                 "string table size"};
    for (int i = 0; i < 5; ++i) {
      for (const int value : {-1, -2, -32768, 32767}) {
        changes.push_back({std::string(sizes[i]) + " " + std::to_string(value),
                           [i, value](auto& b) { Put16(b, 2 + 2 * i, value); }});
      }
    }
    // Each string used, and one that is not (the first), with an offset past the table or a
    // negative one other than absent and cancelled.
    for (const int index : {0, 25, 37, 38, 146}) {
      for (const int offset : {table_size, table_size + 1, 32767, -3, -32768}) {
        changes.push_back({"string " + std::to_string(index) + " at " + std::to_string(offset),
                           [&s, index, offset](auto& b) {
                             Put16(b, s.offsets + std::size_t{2} * static_cast<std::size_t>(index),
                                   offset);
                           }});
      }
    }
    for (const Change& change : changes) {
      SCOPED_TRACE(change.what);
      std::vector<unsigned char> damaged = real;
      change.apply(damaged);
      EXPECT_EQ(Read(damaged), std::nullopt);
      EXPECT_EQ(through_the_search(damaged), TerminalCapabilities{});
    }
  }
}

// Padding left out as the terminal device always did, each kind of absence, both widths of
// number, and entries whose tables stop before the capabilities used.
TEST(TerminfoEntry, TheValuesThatDecideTheResults) {
  struct Case {
    const char* what;
    EntryValues values;
    TerminalCapabilities want;
  };
  const Case cases[] = {
      {"padding",
       {.flags = {{28, 1}},
        .numbers = {{13, 256}},
        .strings = {{37, "\x1b[%p1%dX$<5>"},
                    {146, "a$<2*/>aqq"},
                    {25, "$<1.5*>\x1b(0"},
                    {38, "\x1b(B$<>"},
                    {155, "$<5"}}},
       {.bce = true,
        .ech = true,
        .colors = 256,
        .acsc = "aaqq",
        .smacs = "\x1b(0",
        .rmacs = "\x1b(B",
        .enacs = "$<5"}},
      {"not padding",
       {.strings = {{146, "$<5x>"}, {25, "$$<3>"}, {38, "<5>$"}, {155, "$<"}}},
       {.bce = false,
        .ech = false,
        .colors = 0,
        .acsc = "$<5x>",
        .smacs = "$",
        .rmacs = "<5>$",
        .enacs = "$<"}},
      {"cancelled",
       {.flags = {{28, -2}},
        .numbers = {{13, -2}},
        .strings = {{37, std::nullopt}, {146, std::nullopt}, {25, std::nullopt}}},
       {.bce = false,
        .ech = false,
        .colors = 0,
        .acsc = "",
        .smacs = "",
        .rmacs = "",
        .enacs = ""}},
      {"empty strings present",
       {.strings = {{37, ""}, {146, ""}}},
       {.bce = false, .ech = true, .colors = 0, .acsc = "", .smacs = "", .rmacs = "", .enacs = ""}},
      {"32-bit colours",
       {.numbers = {{13, 0x1000000}}, .wide_numbers = true},
       {.bce = false,
        .ech = false,
        .colors = 0x1000000,
        .acsc = "",
        .smacs = "",
        .rmacs = "",
        .enacs = ""}},
      {"16-bit most",
       {.numbers = {{13, 32767}}},
       {.bce = false,
        .ech = false,
        .colors = 32767,
        .acsc = "",
        .smacs = "",
        .rmacs = "",
        .enacs = ""}},
      {"tables end early",
       {.flags = {{27, 1}}, .numbers = {{12, 80}}, .strings = {{36, "x"}}},
       {.bce = false,
        .ech = false,
        .colors = 0,
        .acsc = "",
        .smacs = "",
        .rmacs = "",
        .enacs = ""}},
      {"generic type", {.flags = {{6, 1}, {28, 1}}, .numbers = {{13, 8}}}, {}},
      {"hardcopy", {.flags = {{7, 1}}, .numbers = {{13, 8}}, .wide_numbers = true}, {}},
      {"generic type cancelled",
       {.flags = {{6, -2}, {28, 1}}, .numbers = {{13, 8}}},
       {.bce = true, .ech = false, .colors = 8, .acsc = "", .smacs = "", .rmacs = "", .enacs = ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Read(CompiledEntry(c.values)), c.want);
  }
}

// An entry whose colour count tells which folder it came from.
std::vector<unsigned char> Marked(int colors) {
  return CompiledEntry({.numbers = {{13, colors}}});
}

// Where the entry is looked for: TERMINFO, ~/.terminfo, each folder of TERMINFO_DIRS (an
// empty element is /etc/terminfo), then the system's folders; a damaged entry lets the search
// go on, an entry of a type the library refuses ends it with the defaults.
TEST(TerminfoSearch, TheFoldersInOrder) {
  const ScratchFolder root;
  const std::string terminfo = root / "terminfo", home = root / "home", d1 = root / "d1",
                    d2 = root / "d2", hex = root / "hex";
  const std::string name = "textwin-search";
  WriteEntry(terminfo, name, Marked(1));
  WriteEntry(home + "/.terminfo", name, Marked(2));
  WriteEntry(d1, name, Marked(3));
  WriteEntry(d2, name, Marked(4));
  WriteEntry(d2, "xterm", Marked(44));
  WriteEntry(d1, "textwin-damaged-first", {0x1a, 0x01, 0x30});
  WriteEntry(d2, "textwin-damaged-first", Marked(4));
  WriteEntry(d1, "textwin-generic-first", CompiledEntry({.flags = {{6, 1}}}));
  WriteEntry(d2, "textwin-generic-first", Marked(4));
  WriteEntry(d1 + "/t", name, Marked(5));            // where TERM "t/textwin-search" would lead
  std::filesystem::create_directories(hex + "/74");  // 't' as the two hex digits
  WriteEntry(hex + "/74", "textwin-search", Marked(6));
  std::filesystem::rename(hex + "/74/t/textwin-search", hex + "/74/textwin-search");
  // The system's own folder, for the empty element of TERMINFO_DIRS (written as root).
  const std::string in_etc = "textwin-etc-" + std::to_string(getpid());
  WriteEntry("/etc/terminfo", in_etc, Marked(7));
  WriteEntry(d2, in_etc, Marked(4));
  struct Removed {
    std::string path;
    ~Removed() { std::remove(path.c_str()); }
  } removed{"/etc/terminfo/t/" + in_etc};
  ASSERT_FALSE(std::filesystem::exists("/etc/terminfo/x/xterm"));

  struct Case {
    const char* what;
    std::optional<std::string> terminfo, home, dirs;
    std::string term;
    int colors;  // 16: the defaults
  };
  const std::string missing = root / "missing";
  const Case cases[] = {
      {"TERMINFO first", terminfo, home, d1, name, 1},
      {"then ~/.terminfo", missing, home, d1, name, 2},
      {"TERMINFO empty", "", home, d1, name, 2},
      {"then TERMINFO_DIRS in order", std::nullopt, missing, d1 + ":" + d2, name, 3},
      {"the second folder", std::nullopt, missing, d2 + ":" + d1, name, 4},
      {"past a missing folder", std::nullopt, std::nullopt, missing + ":" + d2, name, 4},
      {"HOME empty", std::nullopt, "", missing + ":" + d2, name, 4},
      {"then the system's folders", std::nullopt, std::nullopt, d1, "xterm", 8},
      {"the empty element: /etc/terminfo", std::nullopt, std::nullopt, d1 + "::" + d2, in_etc, 7},
      {"leading empty element", std::nullopt, std::nullopt, ":" + d2, in_etc, 7},
      {"without it", std::nullopt, std::nullopt, d1 + ":" + d2, in_etc, 4},
      {"the empty element is not /lib/terminfo", std::nullopt, std::nullopt, d1 + "::" + d2,
       "xterm", 44},
      {"past a damaged entry", std::nullopt, std::nullopt, d1 + ":" + d2, "textwin-damaged-first",
       4},
      {"a generic type ends it", std::nullopt, std::nullopt, d1 + ":" + d2, "textwin-generic-first",
       16},
      {"no entry anywhere", terminfo, home, d1 + ":" + d2, "textwin-nowhere", 16},
      {"a '/' in TERM", d1, std::nullopt, std::nullopt, "t/" + name, 16},
      {"TERM a path", std::nullopt, std::nullopt, std::nullopt, d1 + "/t/" + name, 16},
      {"no hex folder", hex, std::nullopt, std::nullopt, name, 16},
      {"TERM empty", terminfo, home, d1, "", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnvironment env{
        {"TERMINFO", c.terminfo}, {"HOME", c.home}, {"TERMINFO_DIRS", c.dirs}};
    EXPECT_EQ(CapabilitiesOf(c.term.c_str()).colors, c.colors);
  }
}

// A program running with another user's or group's rights takes none of the environment's
// folders (the terminfo library's rule); root's own programs take them. In a child, which
// changes its effective group or user (the test runs as root).
TEST(TerminfoSearch, NoEnvironmentFoldersWithOthersRights) {
  ASSERT_EQ(geteuid(), 0u) << "the test changes its effective user and group: run it as root";
  const ScratchFolder root;
  chmod(root.path().c_str(), 0755);  // readable by the other user
  const std::string name = "textwin-rights";
  WriteEntry(root / "terminfo", name, Marked(1));
  WriteEntry(root / "home/.terminfo", name, Marked(2));
  WriteEntry(root / "dirs", name, Marked(3));
  const int status = forked_child::Run([&] {
    int failures = 0;
    auto check = [&failures, &name](const char* what, int want) {
      const int colors = CapabilitiesOf(name.c_str()).colors;
      if (colors != want) {
        std::fprintf(stderr, "%s: colors %d, not %d\n", what, colors, want);
        ++failures;
      }
    };
    const ScopedEnvironment env{
        {"TERMINFO", root / "terminfo"}, {"HOME", root / "home"}, {"TERMINFO_DIRS", root / "dirs"}};
    check("as root", 1);
    unsetenv("TERMINFO");
    check("as root, no TERMINFO", 2);
    unsetenv("HOME");
    check("as root, TERMINFO_DIRS only", 3);
    setenv("TERMINFO", (root / "terminfo").c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    if (setegid(65534) != 0) {
      _exit(2);
    }
    check("another effective group", 16);
    unsetenv("TERMINFO");
    check("another effective group, no TERMINFO", 16);
    unsetenv("HOME");
    check("another effective group, TERMINFO_DIRS only", 16);
    if (setegid(0) != 0 || seteuid(65534) != 0) {
      _exit(2);
    }
    setenv("TERMINFO", (root / "terminfo").c_str(), 1);
    check("another effective user", 16);
    _exit(failures == 0 ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A padding mark cut short ("$<5" with no ">") is no padding: the renderer gets it as text, and
// a whole one beside it is still left out. Read from an entry made here, in a child, so that
// a reader that never finishes fails the test instead of hanging it.
TEST(Terminfo, APaddingMarkCutShortIsKeptAsText) {
  char folder[] = "/tmp/terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  std::ofstream(dir + "/entry.src") << "textwin-pad|padding cut short,\n"
                                       "\tsmacs=\\E(0$<5, rmacs=\\E(B$<2*/>, acsc=qqxx,\n";
  ASSERT_EQ(std::system(("tic -x -o " + dir + " " + dir + "/entry.src").c_str()), 0);
  const int status = forked_child::Run([&] {
    setenv("TERMINFO", dir.c_str(), 1);
    const TerminalCapabilities caps = CapabilitiesOf("textwin-pad");
    _exit(caps.smacs == "\x1b(0$<5" && caps.rmacs == "\x1b(B" && caps.acsc == "qqxx" ? 0 : 1);
  });
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status)) << "the entry's strings were never read to their end";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the strings the renderer got";
}

}  // namespace
}  // namespace textwin::host
