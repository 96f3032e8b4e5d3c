#include "host/key_decoder.h"

#include <array>
#include <charconv>
#include <cstring>

#include "pc/cp437.h"

namespace host {
namespace {

constexpr uint8_t kEsc = 0x1B;

// PC scan codes of the extended keys the terminal can send.
constexpr uint8_t kF1 = 0x3B;  // F1-F10 are 0x3B-0x44
constexpr uint8_t kF11 = 0x85;
constexpr uint8_t kF12 = 0x86;
constexpr uint8_t kHome = 0x47;
constexpr uint8_t kUp = 0x48;
constexpr uint8_t kPgUp = 0x49;
constexpr uint8_t kLeft = 0x4B;
constexpr uint8_t kRight = 0x4D;
constexpr uint8_t kEnd = 0x4F;
constexpr uint8_t kDown = 0x50;
constexpr uint8_t kPgDn = 0x51;
constexpr uint8_t kIns = 0x52;
constexpr uint8_t kDel = 0x53;
constexpr uint8_t kShiftTab = 0x0F;
constexpr uint8_t kCtrlAt = 0x03;   // Ctrl+@ (the terminal's NUL)
constexpr uint8_t kUnknown = 0x00;  // a sequence this decoder does not know

// Alt+letter: the scan code of the letter's key, A to Z.
constexpr std::array<uint8_t, 26> kAltLetters = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
};
constexpr uint8_t kAlt1 = 0x78;  // Alt+1 ... Alt+9 are 0x78-0x80, Alt+0 is 0x81
constexpr uint8_t kAlt0 = 0x81;

// CSI n ~ (vt220, xterm, rxvt, Linux console): the key for each n, kUnknown where none.
// 1 is vt220 Find and the Linux console's Home, 4 vt220 Select and its End; 7 and 8 are
// rxvt's Home and End.
// clang-format off
constexpr std::array<uint8_t, 25> kTildeKeys = {
    kUnknown, kHome, kIns, kDel, kEnd, kPgUp, kPgDn, kHome, kEnd,  // 0-8
    kUnknown, kUnknown,                                             // 9-10
    kF1, kF1 + 1, kF1 + 2, kF1 + 3, kF1 + 4, kUnknown,              // 11-16: F1-F5
    kF1 + 5, kF1 + 6, kF1 + 7, kF1 + 8, kF1 + 9, kUnknown,          // 17-22: F6-F10
    kF11, kF12,                                                     // 23-24
};
// clang-format on

constexpr uint8_t TildeKey(int n) {
  return n >= 0 && n < static_cast<int>(kTildeKeys.size()) ? kTildeKeys[n] : kUnknown;
}

// The letter that ends CSI [1;m] X or SS3 [m] X: the key, or kUnknown.
constexpr uint8_t LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<uint8_t>(kF1 + final_byte - 'P');
    default:
      return kUnknown;
  }
}

// SS3 forms of the keypad in application mode: the character it types, or 0.
constexpr char KeypadChar(char final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y') {
    return static_cast<char>('0' + final_byte - 'p');
  }
  switch (final_byte) {
    case 'M':
      return '\r';
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return 0;
  }
}

// The key a single byte types: Enter 13 (also LF), Backspace 8 (also DEL), else itself.
constexpr pc::Key PlainKey(uint8_t byte) {
  switch (byte) {
    case 0x00:
      return pc::ExtendedKey(kCtrlAt);
    case '\n':
      return pc::CharKey('\r');
    case 0x7F:
      return pc::CharKey(0x08);
    default:
      return pc::CharKey(byte);
  }
}

// The key Alt+byte types: a letter or digit gives its Alt scan code, anything else the
// plain key.
constexpr pc::Key AltKey(uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') {
    return pc::ExtendedKey(kAltLetters[byte - 'a']);
  }
  if (byte >= 'A' && byte <= 'Z') {
    return pc::ExtendedKey(kAltLetters[byte - 'A']);
  }
  if (byte == '0') {
    return pc::ExtendedKey(kAlt0);
  }
  if (byte >= '1' && byte <= '9') {
    return pc::ExtendedKey(static_cast<uint8_t>(kAlt1 + byte - '1'));
  }
  return PlainKey(byte);
}

constexpr bool IsParameterOrIntermediate(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
constexpr bool IsFinal(uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// The first number of a parameter string ("" -> 1, as terminals read a missing one), or -1
// when the string holds anything but digits and semicolons.
int FirstParameter(std::string_view params) {
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) {
    return -1;
  }
  const std::string_view first = params.substr(0, params.find(';'));
  if (first.empty()) {
    return 1;
  }
  if (first.size() > 4) {
    return -1;
  }
  int value = 0;
  std::from_chars(first.data(), first.data() + first.size(), value);
  return value;
}

// The key of a complete CSI sequence with these parameter bytes and final byte.
pc::Key CsiKey(std::string_view params, char final_byte) {
  const int first = FirstParameter(params);
  if (first < 0) {
    return pc::ExtendedKey(kUnknown);  // private forms (mouse, reports): not keys we know
  }
  switch (final_byte) {
    case '~':
    case '$':
    case '^':
    case '@':  // rxvt ends modified keys with $ ^ @
      return pc::ExtendedKey(TildeKey(first));
    case 'Z':
      return pc::ExtendedKey(kShiftTab);
    default:
      // CSI X and CSI 1;m X; other first numbers are not these keys.
      return pc::ExtendedKey(first == 1 ? LetterKey(final_byte) : kUnknown);
  }
}

// The key of a complete SS3 sequence (SS3 X, or SS3 m X from some terminals).
pc::Key Ss3Key(std::string_view params, char final_byte) {
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) {
    return pc::ExtendedKey(kUnknown);
  }
  if (params.empty()) {
    if (const char typed = KeypadChar(final_byte)) {
      return pc::CharKey(static_cast<uint8_t>(typed));
    }
  }
  return pc::ExtendedKey(LetterKey(final_byte));
}

// The longest parameter string kept; a longer sequence is still swallowed whole.
constexpr size_t kMaxParams = 16;

}  // namespace

int EscapeDelayFromEnvironment(const char* escdelay) {
  if (escdelay == nullptr) {
    return kDefaultEscapeDelayMs;
  }
  const char* end = escdelay + std::strlen(escdelay);
  int value = 0;
  const auto [stop, error] = std::from_chars(escdelay, end, value);
  if (escdelay == end || error != std::errc() || stop != end || value < 0) {
    return kDefaultEscapeDelayMs;
  }
  return value;
}

KeyDecoder::KeyDecoder(int escape_delay_ms)
    : escape_delay_ms_(escape_delay_ms < 0 ? kDefaultEscapeDelayMs : escape_delay_ms) {}

void KeyDecoder::Feed(uint8_t byte, int ms_since_previous, std::vector<pc::Key>& out) {
  if (state_ != State::kIdle && ms_since_previous > escape_delay_ms_) {
    Timeout(out);
  }
  switch (state_) {
    case State::kIdle:
      Start(byte, out);
      break;
    case State::kEscape:
      AfterEscape(byte, out);
      break;
    case State::kCsi:
    case State::kSs3:
    case State::kLinuxFunction:
      InSequence(byte, out);
      break;
    case State::kUtf8:
      InUtf8(byte, out);
      break;
  }
}

void KeyDecoder::Timeout(std::vector<pc::Key>& out) {
  switch (state_) {
    case State::kIdle:
      return;
    case State::kEscape:
      out.push_back(pc::CharKey(kEsc));
      break;
    case State::kCsi:  // ESC [ alone is Alt+[; anything longer is an unfinished sequence
      out.push_back(params_.empty() ? AltKey('[') : pc::ExtendedKey(kUnknown));
      break;
    case State::kSs3:
      out.push_back(params_.empty() ? AltKey('O') : pc::ExtendedKey(kUnknown));
      break;
    case State::kLinuxFunction:
      out.push_back(pc::ExtendedKey(kUnknown));
      break;
    case State::kUtf8:
      out.push_back(pc::CharKey('?'));
      break;
  }
  state_ = State::kIdle;
  params_.clear();
}

// On entry: no sequence is pending.
void KeyDecoder::Start(uint8_t byte, std::vector<pc::Key>& out) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    return;
  }
  if (byte < 0x80) {
    out.push_back(PlainKey(byte));
    return;
  }
  // A UTF-8 lead byte opens a character of 2, 3 or 4 bytes; anything else is not text.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_value_ = byte & 0x1F;
    utf8_length_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_value_ = byte & 0x0F;
    utf8_length_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_value_ = byte & 0x07;
    utf8_length_ = 3;
  } else {
    out.push_back(pc::CharKey('?'));
    return;
  }
  utf8_needed_ = utf8_length_;
  state_ = State::kUtf8;
}

// On entry: ESC has been read, and this byte came within the delay.
void KeyDecoder::AfterEscape(uint8_t byte, std::vector<pc::Key>& out) {
  state_ = State::kIdle;
  if (byte == '[') {
    state_ = State::kCsi;
  } else if (byte == 'O') {
    state_ = State::kSs3;
  } else if (byte == kEsc) {
    out.push_back(pc::CharKey(kEsc));  // Alt+Escape is Escape; the second may start a key
    state_ = State::kEscape;
  } else if (byte >= 0x80) {
    Start(byte, out);  // Alt+a typed character: the character
  } else {
    out.push_back(AltKey(byte));
  }
}

// On entry: ESC [ (kCsi), ESC O (kSs3) or ESC [ [ (kLinuxFunction) and params_ have been read.
void KeyDecoder::InSequence(uint8_t byte, std::vector<pc::Key>& out) {
  if (state_ == State::kLinuxFunction) {
    state_ = State::kIdle;
    if (byte >= 'A' && byte <= 'E') {
      out.push_back(pc::ExtendedKey(static_cast<uint8_t>(kF1 + byte - 'A')));
    } else {
      out.push_back(pc::ExtendedKey(kUnknown));
      if (!IsFinal(byte)) {
        Start(byte, out);
      }
    }
    return;
  }
  if (state_ == State::kCsi && byte == '[' && params_.empty()) {
    state_ = State::kLinuxFunction;
    return;
  }
  // rxvt ends shifted editing and function keys with '$' (CSI n $), which would otherwise be
  // an intermediate byte.
  const bool rxvt_shift = state_ == State::kCsi && byte == '$' && !params_.empty() &&
                          params_.find_first_not_of("0123456789") == std::string::npos;
  if (IsParameterOrIntermediate(byte) && !rxvt_shift) {
    if (params_.size() < kMaxParams) {
      params_.push_back(static_cast<char>(byte));
    } else {
      params_[0] = '!';  // too long to be a key: keep swallowing, decode as unknown
    }
    return;
  }
  const bool csi = state_ == State::kCsi;
  const std::string params = std::move(params_);
  params_.clear();
  state_ = State::kIdle;
  if (IsFinal(byte) || rxvt_shift) {
    const char final_byte = static_cast<char>(byte);
    out.push_back(csi ? CsiKey(params, final_byte) : Ss3Key(params, final_byte));
    return;
  }
  // A byte that cannot be part of a sequence ends it unfinished; the byte is a key of its own.
  out.push_back(pc::ExtendedKey(kUnknown));
  Start(byte, out);
}

// On entry: a UTF-8 lead byte and some continuation bytes have been read.
void KeyDecoder::InUtf8(uint8_t byte, std::vector<pc::Key>& out) {
  if ((byte & 0xC0) != 0x80) {
    state_ = State::kIdle;
    out.push_back(pc::CharKey('?'));  // a broken character
    Start(byte, out);
    return;
  }
  utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
  if (--utf8_needed_ > 0) {
    return;
  }
  state_ = State::kIdle;
  static constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
  const bool well_formed = utf8_value_ >= kSmallest[utf8_length_] && utf8_value_ <= 0x10FFFF &&
                           !(utf8_value_ >= 0xD800 && utf8_value_ <= 0xDFFF);
  const std::optional<uint8_t> code = well_formed ? pc::UnicodeToCp437(utf8_value_) : std::nullopt;
  out.push_back(pc::CharKey(code.value_or('?')));
}

}  // namespace host
