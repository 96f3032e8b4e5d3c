// The terminal's line-drawing set as the system's terminfo entries (Debian's ncurses-base) give
// it, padding left out, with xterm's where there is no entry; and the glyph set the terminal
// device takes: the program's setting, else the environment's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "textwin/host/settings.h"
#include "textwin/host/terminal/terminal_device.h"
#include "textwin/host/terminal/terminfo.h"
#include "textwin/host/vt/glyphs.h"

namespace textwin::host {
namespace {

// What acsc maps each VT100 line letter j k l m n q t u v w x to, '.' where it maps none.
std::string LineLetters(const std::string& acsc) {
  std::string mapped;
  for (const char letter : std::string_view("jklmnqtuvwx")) {
    char to = '.';
    for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
      if (acsc[i] == letter) {
        to = acsc[i + 1];
        break;
      }
    }
    mapped += to;
  }
  return mapped;
}

TEST(TerminfoLineDrawing, SetsOfCommonEntries) {
  struct Case {
    std::optional<std::string> term;  // nullopt: TERM unset
    std::string letters, smacs, rmacs, enacs;
  };
  const Case cases[] = {
      {"xterm-256color", "jklmnqtuvwx", "\x1b(0", "\x1b(B", ""},
      {"screen.xterm-256color", "jklmnqtuvwx", "\x1b(0", "\x1b(B", ""},
      // Shifted into G1, which enacs makes the line-drawing set.
      {"tmux-256color", "jklmnqtuvwx", "\x0e", "\x0f", "\x1b(B\x1b)0"},
      {"screen", "jklmnqtuvwx", "\x0e", "\x0f", "\x1b(B\x1b)0"},
      {"linux", "jklmnqtuvwx", "\x0e", "\x0f", "\x1b)0"},
      // The entry pads its switches ("$<2>", "$<4>"): no delays are sent.
      {"vt220", "jklmnqtuvwx", "\x1b(0", "\x1b(B", "\x1b)0"},
      {"dumb", "...........", "", "", ""},
      {"no-such-terminal", "jklmnqtuvwx", "\x1b(0", "\x1b(B", ""},
      {std::nullopt, "jklmnqtuvwx", "\x1b(0", "\x1b(B", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TERM " + c.term.value_or("unset"));
    const TerminalCapabilities caps = CapabilitiesOf(c.term ? c.term->c_str() : nullptr);
    EXPECT_EQ(LineLetters(caps.acsc), c.letters);
    EXPECT_EQ(caps.smacs, c.smacs);
    EXPECT_EQ(caps.rmacs, c.rmacs);
    EXPECT_EQ(caps.enacs, c.enacs);
  }
}

// Sets the variables for the life of the object, each as given (nullopt: unset), and puts
// them back as they were.
class Environment {
 public:
  explicit Environment(
      const std::vector<std::pair<std::string, std::optional<std::string>>>& vars) {
    for (const auto& [name, value] : vars) {
      const char* const was = getenv(name.c_str());
      saved_.emplace_back(name, was == nullptr ? std::nullopt : std::optional<std::string>(was));
      Set(name, value);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      Set(name, value);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(TerminalOptionsGlyphs, TheSettingElseTheEnvironment) {
  struct Case {
    std::optional<GlyphSet> setting;
    const char* textwin_glyphs;
    const char* lang;
    GlyphSet want;
  };
  const Case cases[] = {
      {std::nullopt, nullptr, "en_US.ISO-8859-1", GlyphSet::kLineDrawing},
      {std::nullopt, nullptr, "en_US.UTF-8", GlyphSet::kUtf8},
      {std::nullopt, nullptr, nullptr, GlyphSet::kUtf8},
      {std::nullopt, "ascii", "en_US.ISO-8859-1", GlyphSet::kAscii},
      {GlyphSet::kUtf8, "ascii", "en_US.ISO-8859-1", GlyphSet::kUtf8},
      {GlyphSet::kLineDrawing, nullptr, "en_US.UTF-8", GlyphSet::kLineDrawing},
      {GlyphSet::kAscii, "utf8", nullptr, GlyphSet::kAscii},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "setting " << (c.setting ? static_cast<int>(*c.setting) : -1)
                 << ", TEXTWIN_GLYPHS " << (c.textwin_glyphs ? c.textwin_glyphs : "(unset)")
                 << ", LANG " << (c.lang ? c.lang : "(unset)"));
    // TERM=dumb: no terminal is opened to find the options.
    const Environment env(
        {{"TERM", "dumb"},
         {"LC_ALL", std::nullopt},
         {"LC_CTYPE", std::nullopt},
         {"TEXTWIN_GLYPHS",
          c.textwin_glyphs ? std::optional<std::string>(c.textwin_glyphs) : std::nullopt},
         {"LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt}});
    Settings settings;
    settings.glyphs = c.setting;
    EXPECT_EQ(TerminalOptionsFor(settings).glyphs, c.want);
  }
}

}  // namespace
}  // namespace textwin::host
