// The key decoder for any bytes with any timing. The input is the escape delay, then pairs
// of (gap in ms, byte); a gap of 255 is "no byte came within the delay" (a timeout), one of
// 254 a silence of a paste's limit (kPasteSilenceMs) before the byte. Checks: nothing crashes,
// every key is one a PC keyboard can give and every mouse report names a button the driver
// has, a plain byte that ends a sequence or arrives late comes out as its own key (but within
// a bracketed paste, where it is the paste's, unless the paste's silence ended it: then the
// paste comes out first), and once the input ends nothing is left pending. Every key's
// character is a Unicode scalar value that goes with its code (the code page's code of it, or
// '?'), and the same bytes as text without control codes, where they are well-formed UTF-8,
// give one key a character, carrying it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "textwin/host/vt/key_decoder.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/keys.h"
#include "textwin/pc/utf8.h"

namespace {

[[noreturn]] void Fail(const char* what, int detail) {
  std::fprintf(stderr, "key_decoder_fuzzer: %s (%d)\n", what, detail);
  std::abort();
}

void CheckCharacter(textwin::pc::Key key);

// Every key must be one pc/keys.h names (kUnknown among them): a character key has scan
// code 0, an extended key a scan code the PC keyboard gives.
void CheckKeys(const std::vector<textwin::pc::Event>& events, std::size_t from) {
  for (std::size_t i = from; i < events.size(); ++i) {
    const textwin::pc::Event& event = events[i];
    if (event.kind == textwin::pc::Event::Kind::kMouse) {
      if (event.mouse.button > textwin::pc::MouseReport::kMiddle || event.mouse.buttons_down > 7) {
        Fail("malformed mouse report, button", event.mouse.button);
      }
      continue;
    }
    if (event.kind != textwin::pc::Event::Kind::kKey) {
      continue;
    }
    const textwin::pc::Key key = event.key;
    if (key.extended() ? textwin::pc::key::KeyName(key).starts_with("Scan ") : key.scan != 0) {
      Fail("malformed key, scan", key.scan);
    }
    CheckCharacter(key);
  }
}

// A key carries no character, or one of at least U+0020 that is a Unicode scalar value, on a
// character key whose code is the code page's for it ('?' where it has none).
void CheckCharacter(textwin::pc::Key key) {
  const char32_t ch = key.ch;
  if (ch == 0) {
    return;
  }
  if (ch < 0x20 || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF) || key.extended()) {
    Fail("a key carries no character it could type", static_cast<int>(ch));
  }
  if (key.code != textwin::pc::UnicodeToCp437(ch).value_or(textwin::pc::kCp437Replacement)) {
    Fail("a key's code is not its character's", static_cast<int>(ch));
  }
}

// The input's bytes as text: without Escape and the other control codes, at once, then the
// end. Where it is well-formed UTF-8 each character is one key that carries it.
void CheckText(const uint8_t* data, std::size_t size) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] >= 0x20 && data[i] != 0x7F) {
      text += static_cast<char>(data[i]);
    }
  }
  std::u32string characters;
  for (std::string_view rest = text; !rest.empty();) {
    const textwin::pc::Utf8Char next = textwin::pc::FirstUtf8Char(rest);
    if (!next.valid) {
      return;
    }
    characters += next.ch;
    rest.remove_prefix(next.length);
  }
  textwin::host::KeyDecoder decoder;
  std::vector<textwin::pc::Event> keys;
  for (const char byte : text) {
    decoder.Feed(static_cast<uint8_t>(byte), 0, keys);
  }
  decoder.Finish(keys);
  if (keys.size() != characters.size()) {
    Fail("UTF-8 text gives another number of keys", static_cast<int>(keys.size()));
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].kind != textwin::pc::Event::Kind::kKey || keys[i].key.ch != characters[i]) {
      Fail("a key of UTF-8 text does not carry its character", static_cast<int>(characters[i]));
    }
  }
}

// The key a byte types when it arrives with nothing pending.
textwin::pc::Key PlainKey(uint8_t byte) {
  switch (byte) {
    case 0x00:
      return textwin::pc::ExtendedKey(0x03);
    case '\n':
      return textwin::pc::CharKey('\r');
    case 0x7F:
      return textwin::pc::CharKey(0x08);
    default:
      return textwin::pc::CharKey(byte);
  }
}

constexpr uint8_t kTimeoutGap = 255;
constexpr uint8_t kPasteSilenceGap = 254;
// Keys one timeout may give at most: ESC ESC [ and ESC ESC O end as Escape and the Alt key.
constexpr std::size_t kMostKeysPerTimeout = 2;
// Keys one Feed may give at most: a late sequence flushed, an unfinished one ended by the
// byte, the byte itself.
constexpr std::size_t kMostKeysPerFeed = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  textwin::host::KeyDecoder decoder(data[0] % 101);
  const int delay = decoder.escape_delay_ms();
  std::vector<textwin::pc::Event> keys;
  for (std::size_t i = 1; i < size; i += 2) {
    const uint8_t gap = data[i];
    const std::size_t before = keys.size();
    if (gap == kTimeoutGap) {
      decoder.Timeout(keys);
      if (decoder.Pending() || keys.size() - before > kMostKeysPerTimeout) {
        Fail("a timeout leaves a sequence pending or gives too many keys", gap);
      }
      CheckKeys(keys, before);
      continue;
    }
    if (i + 1 >= size) {
      break;
    }
    const uint8_t byte = data[i + 1];
    const bool was_pending = decoder.Pending();
    const bool in_paste = decoder.InPaste();
    const int ms = gap == kPasteSilenceGap ? textwin::host::kPasteSilenceMs : gap;
    decoder.Feed(byte, ms, keys);
    CheckKeys(keys, before);
    if (keys.size() - before > kMostKeysPerFeed) {
      Fail("one byte gives too many keys", static_cast<int>(keys.size() - before));
    }
    // A paste that was silent for its limit has ended, its text the first event.
    const bool paste_ended = in_paste && ms >= textwin::host::kPasteSilenceMs;
    if (paste_ended &&
        (keys.size() == before || keys[before].kind != textwin::pc::Event::Kind::kPaste)) {
      Fail("a paste silent for its limit does not end", byte);
    }
    // A plain ASCII byte (not Escape) is a key of its own when nothing was pending or the
    // pending sequence was too old; and then nothing is left pending.
    const bool plain = byte < 0x80 && byte != 0x1B;
    if (plain && (!in_paste || paste_ended) && (!was_pending || ms > delay)) {
      if (keys.size() == before || keys.back().kind != textwin::pc::Event::Kind::kKey ||
          keys.back().key != PlainKey(byte) ||
          keys.back().key.ch != (byte >= 0x20 && byte != 0x7F ? char32_t{byte} : 0) ||
          decoder.Pending()) {
        Fail("a plain byte does not come out as its key", byte);
      }
      if (!was_pending && keys.size() - before != (paste_ended ? 2U : 1U)) {
        Fail("a plain byte with nothing pending gives several keys", byte);
      }
    }
  }
  // The input has ended: the reader's wait runs out and everything pending is finished.
  const std::size_t before = keys.size();
  decoder.Finish(keys);
  CheckKeys(keys, before);
  if (decoder.Pending() || decoder.InPaste()) {
    Fail("a sequence is still pending after the end", 0);
  }
  CheckText(data + 1, size - 1);
  return 0;
}
