// What a program may choose of how its machine is mirrored, for every device alike (a field a
// device has no use for is ignored there), and those choices as the environment makes them.
#pragma once

#include <optional>
#include <string>

namespace textwin::host {

// How a terminal shows colours: the 16 standard ANSI colours, the 24-bit VGA palette, no colour
// at all (bold, underline and reverse mark what colour would), or the eight base ANSI colours
// (the bright foregrounds as bold over them).
enum class ColorMode { kAnsi16, kTrueColor, kMonochrome, kAnsi8 };

// What the Windows console makes of bit 7 of an attribute.
enum class BlinkBit {
  kBrightBackground,  // the console's background intensity (the PC's blink-disabled reading)
  kDropped,           // not shown: the background from bits 4-6 alone
};

// Where the page lies on a display larger than it.
enum class Placement {
  kTopLeft,   // at the display's top-left corner (the program's screen is the PC's)
  kCentered,  // in the middle, the cells around it in the display's own colours
};

// The glyphs a terminal is sent for the code page's characters: its UTF-8 glyphs; the lines
// and corners through the terminal's line-drawing set (terminfo's acsc) and ASCII looks for
// the rest, for a terminal that does not take UTF-8; or ASCII looks alone.
enum class GlyphSet { kUtf8, kLineDrawing, kAscii };

inline constexpr int kDefaultEscapeDelayMs = 25;
// The longest Escape delay taken, in ms: a lone Escape must not wait longer to be a key.
inline constexpr int kLongestEscapeDelayMs = 5000;

// The ESCDELAY value in ms: a whole decimal number, at most kLongestEscapeDelayMs (a larger one
// counts as that); nullptr, empty, negative or garbage -> kDefaultEscapeDelayMs.
int EscapeDelayFromEnvironment(const char* escdelay);

struct Settings {
  // A terminal's colours; nullopt: as the environment and the terminal's entry say (NO_COLOR,
  // COLORTERM, the entry's colour count: textwin/host/vt/attribute_look.h's
  // ColorModeFromEnvironment).
  std::optional<ColorMode> color_mode;
  // The console's reading of the blink bit.
  BlinkBit blink = BlinkBit::kBrightBackground;
  // How long an Escape byte waits for the rest of a key's sequence before it is the Escape key.
  int escape_delay_ms = kDefaultEscapeDelayMs;
  // Keys come from standard input even where there is a terminal (the screen still goes to the
  // terminal): for programs driven by a script or a pipe. POSIX only.
  bool keys_from_standard_input = false;
  // Without a display each screen is written with its attributes too (PageAttributeText in
  // textwin/host/text_mode.h): a legend and a grid of one symbol per cell after the 25 glyph lines.
  bool text_attributes = false;
  // Without a display, the descriptor each screen is written to as text: standard output, or
  // standard error (2) for a program whose own output goes to standard output.
  int text_fd = 1;
  // Mouse reports as events (and for the mouse driver): presses, releases, drags and the wheel.
  bool mouse = false;
  // Bracketed paste: pasted text comes as one paste event rather than as keys.
  bool paste = false;
  // The device to run on, by name ("terminal", "console", "browser": those the build has);
  // empty: the one TEXTWIN_DEVICE names, else the system's own (textwin/host/devices.h).
  std::string device{};
  // Where the page lies on a larger display.
  Placement placement = Placement::kTopLeft;
  // A screen of the program's own (the terminal's alternate screen, the console's screen
  // buffer of its own), so that the display shows what it showed before once the program ends.
  // Off, what the program leaves on the display is what the next program finds.
  bool alternate_screen = false;
  // A terminal's glyphs; nullopt: as the environment says (TEXTWIN_GLYPHS, else the locale's
  // codeset: textwin/host/vt/glyphs.h's GlyphSetFromEnvironment). The console draws the code page
  // itself.
  std::optional<GlyphSet> glyphs;
};

// The settings from the environment: ESCDELAY (milliseconds) and TEXTWIN_TEXT_ATTRIBUTES (set,
// not empty and not "0": text_attributes); the colours and the glyphs are left to the device.
Settings SettingsFromEnvironment();

}  // namespace textwin::host
