// The reader of compiled terminfo entries for any bytes (an entry file as found, damaged or
// not). Checks: nothing crashes or reads past the bytes (the sanitizers), a header said to be
// damaged gives no entry, only the standard sections count (the same result from them alone,
// whatever follows), and what is read is within what the entry can hold.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "textwin/host/terminal/terminfo_entry.h"

namespace {

[[noreturn]] void Fail(const char* what, long long detail) {
  std::fprintf(stderr, "terminfo_entry_fuzzer: %s (%lld)\n", what, detail);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  const std::optional<textwin::host::TerminalCapabilities> caps =
      textwin::host::CapabilitiesOfEntry(bytes);
  const std::size_t standard = textwin::host::TerminfoStandardSize(
      bytes.first(std::min(size, textwin::host::kTerminfoHeaderSize)));
  if (standard == 0 || standard > size) {
    if (caps) {
      Fail("an entry from a damaged header or cut-short sections, of size",
           static_cast<long long>(size));
    }
    return 0;
  }
  if (standard > textwin::host::kMaxTerminfoEntrySize) {
    Fail("standard sections past the most an entry takes", static_cast<long long>(standard));
  }
  // The standard sections alone, in a buffer of their exact size: the same result.
  const std::vector<unsigned char> alone(bytes.begin(), bytes.begin() + standard);
  if (textwin::host::CapabilitiesOfEntry(alone) != caps) {
    Fail("a different result from the standard sections alone", static_cast<long long>(standard));
  }
  // No entry, or a generic or hard-copy type: the xterm-like defaults, whose strings are none
  // of the entry's.
  if (!caps || *caps == textwin::host::TerminalCapabilities{}) {
    return 0;
  }
  if (caps->colors < 0) {
    Fail("a negative colour count", caps->colors);
  }
  for (const std::string* text : {&caps->acsc, &caps->smacs, &caps->rmacs, &caps->enacs}) {
    if (text->size() >= standard) {
      Fail("a string longer than the entry", static_cast<long long>(text->size()));
    }
  }
  return 0;
}
