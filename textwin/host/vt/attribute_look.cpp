#include "textwin/host/vt/attribute_look.h"

#include <string_view>

namespace textwin::host {
namespace {

// Perceived brightness of a colour, for the no-colour rendering's reverse rule.
constexpr int Luma(int cga) {
  const Rgb c = kVgaPalette[cga];
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

}  // namespace

ColorMode ColorModeFromEnvironment(const char* colorterm, const char* no_color, int colors) {
  if ((no_color != nullptr && no_color[0] != '\0') || colors < 8) {
    return ColorMode::kMonochrome;
  }
  if (colorterm != nullptr) {
    const std::string_view value = colorterm;
    if (value == "truecolor" || value == "24bit") {
      return ColorMode::kTrueColor;
    }
  }
  return colors < 16 ? ColorMode::kAnsi8 : ColorMode::kAnsi16;
}

// The monochrome adapter: 0x00, 0x08, 0x80 and 0x88 invisible, 0x70 reverse, foreground 1 on
// background 0 underlined, bit 3 bold, bit 7 blink. Colours without colour (NO_COLOR): reverse
// where the background is lighter than the foreground, bold for the bright foregrounds 9-15,
// blink for bit 7, and nothing shown where both are one colour. In colour: foreground bits 0-3,
// background bits 4-6, blink bit 7; in eight colours the foreground's bit 3 (bright) as bold.
Look LookOf(uint8_t attr, ColorMode mode, bool mono_adapter) {
  Look look;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  look.pen.blink = (attr & 0x80) != 0;
  if (mono_adapter) {
    look.pen.fg = look.pen.bg = kDefaultColor;
    if ((attr & 0x77) == 0) {
      look.blank = true;
      look.pen.blink = false;
      return look;
    }
    look.pen.bold = (attr & 0x08) != 0;
    look.pen.reverse = (attr & 0x77) == 0x70;
    look.pen.underline = (attr & 0x77) == 0x01;
    return look;
  }
  if (mode == ColorMode::kMonochrome) {
    look.pen.fg = look.pen.bg = kDefaultColor;
    if (fg == bg) {
      look.blank = true;
      look.pen.blink = false;
      look.pen.reverse = bg != 0;
      return look;
    }
    look.pen.bold = fg >= 9;
    look.pen.reverse = Luma(bg) > Luma(fg);
    return look;
  }
  if (mode == ColorMode::kAnsi8) {
    look.pen.fg = static_cast<uint8_t>(fg & 0x07);
    look.pen.bold = fg >= 8;
  } else {
    look.pen.fg = static_cast<uint8_t>(fg);
  }
  look.pen.bg = static_cast<uint8_t>(bg);
  return look;
}

LookTable LooksOf(ColorMode mode, bool mono_adapter) {
  LookTable looks{};
  for (int attr = 0; attr < 256; ++attr) {
    looks[static_cast<std::size_t>(attr)] = LookOf(static_cast<uint8_t>(attr), mode, mono_adapter);
  }
  return looks;
}

}  // namespace textwin::host
