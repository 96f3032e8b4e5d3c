// The reader of compiled terminfo entries against the system's terminfo library (ncurses'
// tinfo, linked into this test program only): the same capabilities for every entry in the
// system's terminfo folders, read from each folder on its own and found by the search.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminfo_folders.h"
#include "textwin/host/terminal/terminfo.h"

// The library's header defines many short macros (lines, columns, bell, ...): included last.
#include <term.h>

// The library keeps what it read of an entry whose terminal it then refuses to set up (a
// generic or hardcopy type), with no way to free it: the leak checker of the sanitized build
// is told so (an ordinary build never calls this).
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
  return "leak:libtinfo.so\n";
}

namespace textwin::host {
namespace {

using terminfo_folders::ScopedEnvironment;
using terminfo_folders::ScratchFolder;

// A string capability as the terminal device took it from the library: empty where absent or
// cancelled, its padding ("$<5>", "$<2*/>") left out.
std::string LibraryString(const char* name) {
  const char* const value = tigetstr(name);
  if (value == nullptr) {
    return {};
  }
  const std::string_view text = value;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "$<") {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos &&
          text.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    bytes += text[i];
  }
  return bytes;
}

// The capabilities of terminal `term` as the terminal device read them through the library.
TerminalCapabilities LibraryCapabilities(const std::string& term) {
  TerminalCapabilities caps;
  int error = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != 0) {
    return caps;
  }
  TERMINAL* const loaded = cur_term;
  caps.bce = tigetflag("bce") > 0;
  caps.ech = tigetstr("ech") != nullptr;
  const int colors = tigetnum("colors");
  caps.colors = colors > 0 ? colors : 0;
  caps.acsc = LibraryString("acsc");
  caps.smacs = LibraryString("smacs");
  caps.rmacs = LibraryString("rmacs");
  caps.enacs = LibraryString("enacs");
  del_curterm(loaded);
  return caps;
}

std::string Describe(const TerminalCapabilities& caps) {
  return "bce " + std::to_string(caps.bce) + ", ech " + std::to_string(caps.ech) + ", colors " +
         std::to_string(caps.colors) + ", acsc \"" + caps.acsc + "\", smacs \"" + caps.smacs +
         "\", rmacs \"" + caps.rmacs + "\", enacs \"" + caps.enacs + "\"";
}

// The system's terminfo folders, the library's own list.
const char* const kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

struct SystemEntry {
  std::string folder;
  std::string name;
  int magic;
};

// Every entry in the system's folders (each file under a first-character folder).
std::vector<SystemEntry> SystemEntries() {
  std::vector<SystemEntry> entries;
  for (const char* const folder : kSystemFolders) {
    std::error_code error;
    for (const auto& sub : std::filesystem::directory_iterator(folder, error)) {
      if (!sub.is_directory()) {
        continue;
      }
      for (const auto& file : std::filesystem::directory_iterator(sub.path(), error)) {
        // The search's test writes an entry of its own into /etc/terminfo for a moment.
        if (file.path().filename().string().starts_with("textwin-")) {
          continue;
        }
        const std::vector<unsigned char> bytes = terminfo_folders::ReadBytes(file.path());
        const int magic = bytes.size() >= 2 ? bytes[0] | bytes[1] << 8 : 0;
        entries.push_back({folder, file.path().filename().string(), magic});
      }
    }
  }
  return entries;
}

// With every system entry there is (Debian's ncurses-base and ncurses-term, installed by
// scripts/install-deps.sh): each folder on its own, named by TERMINFO, and every name found by
// the search of the environment-free run.
TEST(TerminfoAgainstLibrary, EveryEntryOfTheSystemFolders) {
  const std::vector<SystemEntry> entries = SystemEntries();
  int legacy = 0, wide = 0;
  std::set<std::string> names;
  for (const SystemEntry& entry : entries) {
    legacy += entry.magic == 0432 ? 1 : 0;
    wide += entry.magic == 01036 ? 1 : 0;
    names.insert(entry.name);
  }
  // Both compiled formats, in quantity: a failure to find the folders must not pass.
  EXPECT_GT(legacy, 1000);
  EXPECT_GT(wide, 10);
  EXPECT_TRUE(names.contains("xterm-direct"));
  EXPECT_TRUE(names.contains("xterm-256color"));

  const ScratchFolder home;  // no .terminfo
  int differences = 0;
  auto compare = [&differences](const std::string& what, const std::string& name) {
    const TerminalCapabilities expected = LibraryCapabilities(name);
    const TerminalCapabilities read = CapabilitiesOf(name.c_str());
    if (read != expected && ++differences <= 20) {
      ADD_FAILURE() << what << " " << name << ": read " << Describe(read) << "\n  the library "
                    << Describe(expected);
    }
  };
  for (const SystemEntry& entry : entries) {
    const ScopedEnvironment env{{"TERMINFO", entry.folder},
                                {"TERMINFO_DIRS", std::nullopt},
                                {"HOME", home.path().string()}};
    compare("in " + entry.folder, entry.name);
  }
  const ScopedEnvironment env{
      {"TERMINFO", std::nullopt}, {"TERMINFO_DIRS", std::nullopt}, {"HOME", home.path().string()}};
  for (const std::string& name : names) {
    compare("searched for", name);
  }
  EXPECT_EQ(differences, 0);
}

// The few capabilities' places in the standard tables, as the library names them.
TEST(TerminfoAgainstLibrary, CapabilityPlacesAreTheLibrarys) {
  EXPECT_STREQ(boolnames[terminfo_folders::kGenericType], "gn");
  EXPECT_STREQ(boolnames[terminfo_folders::kHardCopy], "hc");
  EXPECT_STREQ(boolnames[terminfo_folders::kBackColorErase], "bce");
  EXPECT_STREQ(numnames[terminfo_folders::kMaxColors], "colors");
  EXPECT_STREQ(strnames[terminfo_folders::kEnterAltCharset], "smacs");
  EXPECT_STREQ(strnames[terminfo_folders::kEraseChars], "ech");
  EXPECT_STREQ(strnames[terminfo_folders::kExitAltCharset], "rmacs");
  EXPECT_STREQ(strnames[terminfo_folders::kAcsChars], "acsc");
  EXPECT_STREQ(strnames[terminfo_folders::kEnableAcs], "enacs");
}

// Entries the tests make (as tic would), with the values that decide the results: padding in
// the strings, cancelled and absent capabilities, numbers past 16 bits, generic and hardcopy
// types; the reader and the library agree on each.
TEST(TerminfoAgainstLibrary, MadeEntries) {
  using terminfo_folders::EntryValues;
  const std::vector<EntryValues> cases = {
      {.flags = {{28, 1}},
       .numbers = {{13, 256}},
       .strings = {{37, "\x1b[%p1%dX"},
                   {146, "aaqq$<5>xx"},
                   {25, "\x1b(0$<2*/>"},
                   {38, "$<5\x1b(B"},
                   {155, "$<1.5>\x1b)0$<x>"}}},
      {.flags = {{28, -2}}, .numbers = {{13, -2}}, .strings = {{37, std::nullopt}}},
      {.flags = {{6, 1}, {28, 1}}, .numbers = {{13, 8}}},
      {.flags = {{7, 1}}, .numbers = {{13, 8}}},
      {.numbers = {{13, 0x1000000}}, .strings = {{146, ""}, {25, "$<>"}}, .wide_numbers = true},
      {.numbers = {{13, 70000}}, .wide_numbers = true},
      {.numbers = {{12, 3}}},
  };
  const ScratchFolder folder;
  const ScopedEnvironment env{{"TERMINFO", folder.path().string()},
                              {"TERMINFO_DIRS", std::nullopt},
                              {"HOME", std::nullopt}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const std::string name = "textwin-made-" + std::to_string(i);
    terminfo_folders::WriteEntry(folder.path(), name, terminfo_folders::CompiledEntry(cases[i]));
    EXPECT_EQ(Describe(CapabilitiesOf(name.c_str())), Describe(LibraryCapabilities(name)));
  }
}

}  // namespace
}  // namespace textwin::host
