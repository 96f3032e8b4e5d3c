#include "textwin/host/vt/key_decoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "textwin/pc/cp437.h"
#include "textwin/pc/keys.h"
#include "textwin/pc/utf8.h"

namespace textwin::host {
namespace {

namespace key = pc::key;
using pc::Key;

constexpr uint8_t kEsc = 0x1B;

// A key as a sequence names it, and the modifiers the sequence says were held.
struct KeyWithModifiers {
  Key key;
  unsigned modifiers = 0;
};

// CSI n ~ (vt220, xterm, rxvt, Linux console): the key for each n that names one.
struct TildeKey {
  int number;
  Key key;
  unsigned modifiers = 0;
};
constexpr std::array kTildeKeys = {
    TildeKey{1, key::kHome},  // vt220 Find, the Linux console's Home
    TildeKey{2, key::kIns},
    TildeKey{3, key::kDel},
    TildeKey{4, key::kEnd},  // vt220 Select, the Linux console's End
    TildeKey{5, key::kPgUp},
    TildeKey{6, key::kPgDn},
    TildeKey{7, key::kHome},  // rxvt
    TildeKey{8, key::kEnd},   // rxvt
    TildeKey{11, key::kF1},
    TildeKey{12, key::kF2},
    TildeKey{13, key::kF3},
    TildeKey{14, key::kF4},
    TildeKey{15, key::kF5},
    TildeKey{17, key::kF6},
    TildeKey{18, key::kF7},
    TildeKey{19, key::kF8},
    TildeKey{20, key::kF9},
    TildeKey{21, key::kF10},
    TildeKey{23, key::kF11},
    TildeKey{24, key::kF12},
    // F13-F20, which the Linux console and rxvt send for Shift with F3-F10 (Shift with F1
    // and F2 sends F11 and F12 there, which cannot be told apart).
    TildeKey{25, key::kF3, key::kShift},
    TildeKey{26, key::kF4, key::kShift},
    TildeKey{28, key::kF5, key::kShift},
    TildeKey{29, key::kF6, key::kShift},
    TildeKey{31, key::kF7, key::kShift},
    TildeKey{32, key::kF8, key::kShift},
    TildeKey{33, key::kF9, key::kShift},
    TildeKey{34, key::kF10, key::kShift},
};

KeyWithModifiers KeyOfTildeNumber(int n) {
  for (const TildeKey& entry : kTildeKeys) {
    if (entry.number == n) {
      return {entry.key, entry.modifiers};
    }
  }
  return {key::kUnknown};
}

// The letter that ends CSI [1;m] X or SS3 [m] X: the key, or kUnknown.
constexpr Key LetterKey(char final_byte) {
  switch (final_byte) {
    case 'A':
      return key::kUp;
    case 'B':
      return key::kDown;
    case 'C':
      return key::kRight;
    case 'D':
      return key::kLeft;
    case 'H':
      return key::kHome;
    case 'F':
      return key::kEnd;
    case 'P':
      return key::kF1;
    case 'Q':
      return key::kF2;
    case 'R':
      return key::kF3;
    case 'S':
      return key::kF4;
    default:
      return key::kUnknown;
  }
}

// rxvt's arrows with a modifier end in a lowercase letter (Shift: CSI a-d, Ctrl: SS3 a-d).
constexpr Key LowercaseArrow(char final_byte) {
  return final_byte >= 'a' && final_byte <= 'd'
             ? LetterKey(static_cast<char>(final_byte - 'a' + 'A'))
             : key::kUnknown;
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

// The key a single byte types: Enter 13 (also LF), Backspace 8 (also DEL), NUL Ctrl+@, else
// the byte's code (with its character, from a space on).
constexpr Key PlainKey(uint8_t byte) {
  switch (byte) {
    case 0x00:
      return key::kCtrlAt;
    case '\n':
      return key::kEnter;
    case 0x7F:
      return key::kBackspace;
    default:
      return pc::CharKey(byte, byte >= 0x20 ? char32_t{byte} : 0);
  }
}

// The key of bytes that are no character: '?', carrying the replacement character.
pc::Event BrokenCharacter() {
  return pc::KeyEvent(pc::CharKey(pc::kCp437Replacement, pc::kReplacementCharacter));
}

// The key ESC and an ASCII byte type: a letter or digit gives its Alt code, anything else
// the plain key.
Key AltKey(uint8_t byte) {
  const Key with_alt = key::Alt(static_cast<char>(byte));
  return with_alt != key::kUnknown ? with_alt : PlainKey(byte);
}

// The event of a single byte: its key, with Ctrl for the control codes of Ctrl with a letter
// (but Backspace, Tab, Enter and line feed, which have keys of their own).
pc::Event PlainKeyEvent(uint8_t byte) {
  const bool ctrl_letter =
      byte >= 1 && byte <= 26 && byte != '\b' && byte != '\t' && byte != '\n' && byte != '\r';
  return pc::KeyEvent(PlainKey(byte), ctrl_letter ? unsigned{key::kCtrl} : 0U);
}

// The event of ESC and an ASCII byte: Alt with the byte's key.
pc::Event AltKeyEvent(uint8_t byte) {
  pc::Event event = PlainKeyEvent(byte);
  event.key = AltKey(byte);
  event.modifiers |= key::kAlt;
  return event;
}

// xterm's modifier parameter m: m - 1 has bit 0 for Shift, 1 for Alt, 2 for Ctrl and 3 for
// Meta (taken as Alt); 1 or a missing one is none.
unsigned XtermModifiers(int m) {
  const int bits = m > 1 ? m - 1 : 0;
  unsigned modifiers = 0;
  if ((bits & 1) != 0) {
    modifiers |= key::kShift;
  }
  if ((bits & (2 | 8)) != 0) {
    modifiers |= key::kAlt;
  }
  if ((bits & 4) != 0) {
    modifiers |= key::kCtrl;
  }
  return modifiers;
}

constexpr bool IsParameterOrIntermediate(uint8_t byte) {
  return byte >= 0x20 && byte <= 0x3F;
}
constexpr bool IsFinal(uint8_t byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

// The numbers of a key's parameter string: at most two, of up to 4 digits, separated by a
// semicolon; a missing one reads as 1, as terminals read it.
struct Parameters {
  int count = 0;  // how many were given (an empty string gives none)
  int first = 1;
  int second = 1;
};

std::optional<Parameters> ParseParameters(std::string_view params) {
  if (params.find_first_not_of("0123456789;") != std::string_view::npos) {
    return std::nullopt;  // private forms (mouse, reports): not keys
  }
  Parameters parsed;
  if (params.empty()) {
    return parsed;
  }
  for (int* number : {&parsed.first, &parsed.second}) {
    const size_t end = params.find(';');
    const std::string_view field = params.substr(0, end);
    if (field.size() > 4) {
      return std::nullopt;
    }
    if (!field.empty()) {
      std::from_chars(field.data(), field.data() + field.size(), *number);
    }
    ++parsed.count;
    if (end == std::string_view::npos) {
      return parsed;
    }
    params.remove_prefix(end + 1);
  }
  return std::nullopt;  // a third number: no key has one
}

// rxvt ends editing and function keys with Shift in '$', with Ctrl in '^' and with both in
// '@' where others end them in '~'.
unsigned RxvtModifiers(char final_byte) {
  switch (final_byte) {
    case '$':
      return key::kShift;
    case '^':
      return key::kCtrl;
    case '@':
      return key::kCtrl | key::kShift;
    default:
      return 0;
  }
}

// The key of a complete CSI sequence with these parameter bytes and final byte.
KeyWithModifiers CsiKey(std::string_view params, char final_byte) {
  const std::optional<Parameters> p = ParseParameters(params);
  if (!p) {
    return {key::kUnknown};
  }
  const unsigned modifiers = XtermModifiers(p->second);
  switch (final_byte) {
    case '~':
    case '$':
    case '^':
    case '@': {
      const KeyWithModifiers named = KeyOfTildeNumber(p->first);
      return {named.key, named.modifiers | RxvtModifiers(final_byte) | modifiers};
    }
    case 'Z':
      return {key::kTab, key::kShift | modifiers};
    default:
      break;
  }
  if (p->count == 0) {
    const Key shifted_arrow = LowercaseArrow(final_byte);
    if (shifted_arrow != key::kUnknown) {
      return {shifted_arrow, key::kShift};
    }
  }
  // CSI X and CSI 1;m X; other first numbers are not these keys.
  return {p->first == 1 ? LetterKey(final_byte) : key::kUnknown, modifiers};
}

// The key of a complete SS3 sequence: SS3 X, the keypad's SS3 forms, rxvt's Ctrl arrows
// (SS3 a-d), and SS3 m X (or SS3 1;m X) from terminals that put the modifier there.
KeyWithModifiers Ss3Key(std::string_view params, char final_byte) {
  const std::optional<Parameters> p = ParseParameters(params);
  if (!p) {
    return {key::kUnknown};
  }
  if (p->count == 0) {
    if (const char typed = KeypadChar(final_byte)) {
      const auto code = static_cast<uint8_t>(typed);
      return {pc::CharKey(code, code >= 0x20 ? char32_t{code} : 0)};
    }
    const Key ctrl_arrow = LowercaseArrow(final_byte);
    if (ctrl_arrow != key::kUnknown) {
      return {ctrl_arrow, key::kCtrl};
    }
  }
  const int m = p->count == 2 ? p->second : p->first;
  return {LetterKey(final_byte), XtermModifiers(m)};
}

// The longest parameter string kept; a longer sequence is still swallowed whole.
constexpr size_t kMaxParams = 16;

}  // namespace

KeyDecoder::KeyDecoder(int escape_delay_ms)
    : escape_delay_ms_(escape_delay_ms < 0 ? kDefaultEscapeDelayMs : escape_delay_ms) {}

void KeyDecoder::Feed(uint8_t byte, int ms_since_previous, std::vector<pc::Event>& out) {
  if (Pending() && ms_since_previous > escape_delay_ms_) {
    Timeout(out);
  }
  if (state_ == State::kPaste && ms_since_previous >= kPasteSilenceMs) {
    EndPaste(out);
  }
  switch (state_) {
    case State::kPaste:
      InPaste(byte, out);
      break;
    case State::kX10Mouse:
      InX10Mouse(byte, out);
      break;
    case State::kIdle:
      Start(byte, out);
      break;
    case State::kEscape:
      AfterEscape(byte, out);
      break;
    case State::kEscapeEscape:
      AfterTwoEscapes(byte, out);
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

void KeyDecoder::Feed(uint8_t byte, int ms_since_previous, std::vector<pc::Key>& keys) {
  std::vector<pc::Event> events;
  Feed(byte, ms_since_previous, events);
  AppendKeys(events, keys);
}

void KeyDecoder::Timeout(std::vector<pc::Key>& keys) {
  std::vector<pc::Event> events;
  Timeout(events);
  AppendKeys(events, keys);
}

void KeyDecoder::AppendKeys(const std::vector<pc::Event>& events, std::vector<pc::Key>& keys) {
  for (const pc::Event& event : events) {
    if (event.kind == pc::Event::Kind::kKey) {
      keys.push_back(event.key);
    }
  }
}

void KeyDecoder::Finish(std::vector<pc::Event>& out) {
  if (state_ == State::kPaste) {
    EndPaste(out);
    return;
  }
  Timeout(out);
}

void KeyDecoder::Silence(int ms_silent, std::vector<pc::Event>& out) {
  if (Pending() && ms_silent >= escape_delay_ms_) {
    Timeout(out);
  } else if (state_ == State::kPaste && ms_silent >= kPasteSilenceMs) {
    EndPaste(out);
  }
}

std::optional<int> KeyDecoder::SilenceLimitMs() const {
  if (Pending()) {
    return escape_delay_ms_;
  }
  if (state_ == State::kPaste) {
    return kPasteSilenceMs;
  }
  return std::nullopt;
}

void KeyDecoder::Timeout(std::vector<pc::Event>& out) {
  switch (state_) {
    case State::kIdle:
    case State::kPaste:  // a paste outlasts the delay: its end mark or a long Silence ends it
      return;
    case State::kX10Mouse:  // a report cut short
      out.push_back(pc::KeyEvent(key::kUnknown));
      mouse_bytes_.clear();
      break;
    case State::kEscape:
    case State::kEscapeEscape:  // Alt+Escape: Escape, as Alt with Enter is Enter
      out.push_back(pc::KeyEvent(key::kEscape));
      break;
    case State::kCsi:  // ESC [ alone is Alt+[; anything longer is an unfinished sequence
    case State::kSs3:
      if (params_.empty()) {
        if (alt_prefix_) {
          out.push_back(pc::KeyEvent(key::kEscape));
        }
        out.push_back(AltKeyEvent(state_ == State::kCsi ? '[' : 'O'));
      } else {
        out.push_back(pc::KeyEvent(key::kUnknown));
      }
      break;
    case State::kLinuxFunction:
      out.push_back(pc::KeyEvent(key::kUnknown));
      break;
    case State::kUtf8:
      out.push_back(BrokenCharacter());
      break;
  }
  state_ = State::kIdle;
  alt_prefix_ = false;
  params_.clear();
}

void KeyDecoder::Emit(pc::Key base, unsigned modifiers, std::vector<pc::Event>& out) {
  if (alt_prefix_) {
    modifiers |= key::kAlt;
  }
  out.push_back(pc::KeyEvent(key::WithModifiers(base, modifiers), modifiers));
  alt_prefix_ = false;
}

// On entry: no sequence is pending.
void KeyDecoder::Start(uint8_t byte, std::vector<pc::Event>& out) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    return;
  }
  if (byte < 0x80) {
    out.push_back(PlainKeyEvent(byte));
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
    out.push_back(BrokenCharacter());
    return;
  }
  utf8_needed_ = utf8_length_;
  state_ = State::kUtf8;
}

// On entry: ESC has been read, and this byte came within the delay.
void KeyDecoder::AfterEscape(uint8_t byte, std::vector<pc::Event>& out) {
  state_ = State::kIdle;
  if (byte == '[') {
    state_ = State::kCsi;
  } else if (byte == 'O') {
    state_ = State::kSs3;
  } else if (byte == kEsc) {
    state_ = State::kEscapeEscape;
  } else if (byte >= 0x80) {
    Start(byte, out);  // Alt+a typed character: the character
  } else {
    out.push_back(AltKeyEvent(byte));
  }
}

// On entry: ESC ESC has been read, and this byte came within the delay. Before a sequence the
// first ESC is Alt (rxvt sends Alt with the cursor and function keys so); otherwise it is
// Escape, and the second ESC goes with this byte.
void KeyDecoder::AfterTwoEscapes(uint8_t byte, std::vector<pc::Event>& out) {
  if (byte == '[' || byte == 'O') {
    alt_prefix_ = true;
    state_ = byte == '[' ? State::kCsi : State::kSs3;
    return;
  }
  out.push_back(pc::KeyEvent(key::kEscape));
  AfterEscape(byte, out);
}

// On entry: ESC [ (kCsi), ESC O (kSs3) or ESC [ [ (kLinuxFunction) and params_ have been read,
// after an extra ESC when alt_prefix_ is set.
void KeyDecoder::InSequence(uint8_t byte, std::vector<pc::Event>& out) {
  if (state_ == State::kLinuxFunction) {
    state_ = State::kIdle;
    if (byte >= 'A' && byte <= 'E') {
      Emit(key::F(byte - 'A' + 1), 0, out);
    } else {
      Emit(key::kUnknown, 0, out);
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
  if (csi && byte == 'M' && params.empty()) {
    state_ = State::kX10Mouse;  // the older mouse report: three raw bytes follow
    return;
  }
  if (csi && (byte == 'M' || byte == 'm') && !params.empty() && params.front() == '<') {
    SgrMouse(std::string_view(params).substr(1), byte == 'M', out);
    return;
  }
  if (csi && byte == '~' && params == "200") {
    state_ = State::kPaste;  // bracketed paste: the text up to CSI 201 ~
    return;
  }
  if (IsFinal(byte) || rxvt_shift) {
    const char final_byte = static_cast<char>(byte);
    const KeyWithModifiers named = csi ? CsiKey(params, final_byte) : Ss3Key(params, final_byte);
    Emit(named.key, named.modifiers, out);
    return;
  }
  // A byte that cannot be part of a sequence ends it unfinished; the byte is a key of its own.
  Emit(key::kUnknown, 0, out);
  Start(byte, out);
}

// On entry: a UTF-8 lead byte and some continuation bytes have been read.
void KeyDecoder::InUtf8(uint8_t byte, std::vector<pc::Event>& out) {
  if ((byte & 0xC0) != 0x80) {
    state_ = State::kIdle;
    out.push_back(BrokenCharacter());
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
  if (!well_formed) {
    out.push_back(BrokenCharacter());
    return;
  }
  const std::optional<uint8_t> code = pc::UnicodeToCp437(utf8_value_);
  out.push_back(pc::KeyEvent(pc::CharKey(code.value_or(pc::kCp437Replacement), utf8_value_)));
}

// On entry: CSI < and its parameters b;x;y have been read, and final is M (a press or a move)
// or m (a release).
void KeyDecoder::SgrMouse(std::string_view params, bool press, std::vector<pc::Event>& out) {
  std::array<int, 3> numbers{};
  for (int& number : numbers) {
    const size_t end = params.find(';');
    const std::string_view field = params.substr(0, end);
    if (field.empty() || field.size() > 5 ||
        std::from_chars(field.data(), field.data() + field.size(), number).ptr !=
            field.data() + field.size()) {
      out.push_back(pc::KeyEvent(key::kUnknown));
      return;
    }
    params.remove_prefix(end == std::string_view::npos ? params.size() : end + 1);
  }
  MouseReported(numbers[0], numbers[1], numbers[2],
                press ? MouseKind::kPressOrMove : MouseKind::kRelease, out);
}

// On entry: CSI M and the report's first bytes have been read.
void KeyDecoder::InX10Mouse(uint8_t byte, std::vector<pc::Event>& out) {
  mouse_bytes_.push_back(static_cast<char>(byte));
  if (mouse_bytes_.size() < 3) {
    return;
  }
  state_ = State::kIdle;
  const auto value = [this](int i) { return static_cast<uint8_t>(mouse_bytes_[i]) - 32; };
  const int button = value(0);
  // The older form says only that a button went up, not which: low bits 3.
  MouseReported(button, value(1), value(2),
                (button & 0x43) == 3 ? MouseKind::kReleaseAny : MouseKind::kPressOrMove, out);
  mouse_bytes_.clear();
}

// A mouse report: b the button and modifier bits as xterm sends them (bits 0-1 the button: 0
// left, 1 middle, 2 right; 4 Shift, 8 Alt, 16 Ctrl; 32 a move; 64 the wheel), at the terminal's
// column x and row y (1-based).
void KeyDecoder::MouseReported(int b, int x, int y, MouseKind kind, std::vector<pc::Event>& out) {
  using Action = pc::MouseReport::Action;
  pc::MouseReport report;
  report.cell = pc::Position{y, x};
  if ((b & 4) != 0) {
    report.modifiers |= key::kShift;
  }
  if ((b & 8) != 0) {
    report.modifiers |= key::kAlt;
  }
  if ((b & 16) != 0) {
    report.modifiers |= key::kCtrl;
  }
  static constexpr std::array<pc::MouseReport::Button, 4> kButtons = {
      pc::MouseReport::kLeft, pc::MouseReport::kMiddle, pc::MouseReport::kRight,
      pc::MouseReport::kLeft};
  report.button = kButtons[static_cast<size_t>(b & 3)];
  const uint8_t bit = static_cast<uint8_t>(1U << report.button);
  if ((b & 64) != 0) {
    report.action = (b & 1) == 0 ? Action::kWheelUp : Action::kWheelDown;
  } else if (kind == MouseKind::kReleaseAny) {
    report.action = Action::kRelease;
    // Which button went up is not said: the one held, if only one is.
    for (const pc::MouseReport::Button held :
         {pc::MouseReport::kLeft, pc::MouseReport::kRight, pc::MouseReport::kMiddle}) {
      if ((buttons_down_ & (1U << held)) != 0) {
        report.button = held;
        break;
      }
    }
    buttons_down_ = 0;
  } else if (kind == MouseKind::kRelease) {
    report.action = Action::kRelease;
    buttons_down_ = static_cast<uint8_t>(buttons_down_ & ~bit);
  } else if ((b & 32) != 0) {
    report.action = Action::kMove;
  } else {
    report.action = Action::kPress;
    buttons_down_ = static_cast<uint8_t>(buttons_down_ | bit);
  }
  report.buttons_down = buttons_down_;
  out.push_back(pc::MouseEvent(report));
}

// On entry: CSI 200 ~ and some of the pasted text have been read. The text ends at CSI 201 ~;
// every other byte, ESC and the control codes included, is the text's.
void KeyDecoder::InPaste(uint8_t byte, std::vector<pc::Event>& out) {
  static constexpr std::string_view kEndMark = "\x1b[201~";
  paste_.push_back(static_cast<char>(byte));
  if (paste_.ends_with(kEndMark)) {
    paste_.resize(paste_.size() - kEndMark.size());
    EndPaste(out);
    return;
  }
  // A paste larger than this goes out in pieces of it, so that nothing is lost and no paste
  // takes unbounded memory.
  if (paste_.size() >= kMaxPasteBytes + kEndMark.size()) {
    const std::string rest = paste_.substr(kMaxPasteBytes);
    paste_.resize(kMaxPasteBytes);
    out.push_back(pc::PasteEvent(std::move(paste_)));
    paste_ = rest;
  }
}

void KeyDecoder::EndPaste(std::vector<pc::Event>& out) {
  out.push_back(pc::PasteEvent(std::move(paste_)));
  paste_.clear();
  state_ = State::kIdle;
}

}  // namespace textwin::host
