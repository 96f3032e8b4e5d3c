// The key decoder for any bytes with any timing. The input is the escape delay, then pairs
// of (gap in ms, byte); a gap of 255 is "no byte came within the delay" (a timeout). Checks:
// nothing crashes, every key is one a PC keyboard can give and every mouse report names a
// button the driver has, a plain byte that ends a sequence or arrives late comes out as its
// own key (but within a bracketed paste, where it is the paste's), and once the input ends
// nothing is left pending.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "textwin/host/vt/key_decoder.h"
#include "textwin/pc/keys.h"

namespace {

[[noreturn]] void Fail(const char* what, int detail) {
  std::fprintf(stderr, "key_decoder_fuzzer: %s (%d)\n", what, detail);
  std::abort();
}

// Every key must be one textwin/pc/keys.h names (kUnknown among them): a character key has scan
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
    decoder.Feed(byte, gap, keys);
    CheckKeys(keys, before);
    if (keys.size() - before > kMostKeysPerFeed) {
      Fail("one byte gives too many keys", static_cast<int>(keys.size() - before));
    }
    // A plain ASCII byte (not Escape) is a key of its own when nothing was pending or the
    // pending sequence was too old; and then nothing is left pending.
    const bool plain = byte < 0x80 && byte != 0x1B;
    if (plain && !in_paste && (!was_pending || gap > delay)) {
      if (keys.size() == before || keys.back().kind != textwin::pc::Event::Kind::kKey ||
          keys.back().key != PlainKey(byte) || decoder.Pending()) {
        Fail("a plain byte does not come out as its key", byte);
      }
      if (!was_pending && keys.size() - before != 1) {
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
  return 0;
}
