// ERROR.DAT intake for any file contents: the first item is cut the same way however the
// file arrives in pieces, it is exactly the bytes a plain reading gives, and its number and
// the number's text are well formed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/first_item_scanner.h"
#include "reporter/reporter.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "error_dat_fuzzer: %s [%.*s]\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first item as a direct reading of the whole file defines it.
struct Reference {
  std::string item;
  bool found = false;
};
Reference ReadDirectly(std::string_view file) {
  Reference ref;
  std::size_t i = 0;
  while (i < file.size() && IsSeparator(file[i])) {
    ++i;
  }
  ref.found = i < file.size();
  while (i < file.size() && !IsSeparator(file[i]) && file[i] != ',' &&
         ref.item.size() < platform::kMaxItemBytes) {
    ref.item += file[i++];
  }
  return ref;
}

// The file cut into pieces whose sizes come from the first byte (1 to 256 bytes, varying).
platform::FirstItemScanner ScanInPieces(std::string_view file, uint8_t seed) {
  platform::FirstItemScanner scanner;
  std::size_t at = 0;
  unsigned size = seed;
  while (at < file.size() && !scanner.complete()) {
    size = (size * 37 + 11) % 256;
    const std::size_t piece = std::min<std::size_t>(size + 1, file.size() - at);
    scanner.Take(file.substr(at, piece));
    at += piece;
  }
  return scanner;
}

void CheckNumberText(float value) {
  const std::string text = reporter::ErrorCodeText(value);
  if (text.empty() || (text[0] != ' ' && text[0] != '-')) {
    Fail("text does not begin with a blank or a minus", text);
  }
  if ((text[0] == '-') != (value < 0)) {
    Fail("sign of the text", text);
  }
  // A blank or minus, at most 7 digits and a point, or d.ddddddE+dd.
  if (text.size() > 13) {
    Fail("text too long", text);
  }
  // The text read back gives the value to 7 significant digits.
  const reporter::ParsedNumber back = reporter::ParseErrorNumber(text);
  if (back.fault) {
    Fail("text of a number does not read back", text);
  }
  const double tolerance = std::max(6e-7 * std::fabs(static_cast<double>(value)),
                                    double{std::numeric_limits<float>::denorm_min()});
  if (std::fabs(static_cast<double>(back.value) - value) > tolerance) {
    Fail("text reads back as another number", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view file(reinterpret_cast<const char*>(data) + 1, size - 1);

  platform::FirstItemScanner whole;
  whole.Take(file);
  const platform::FirstItemScanner pieces = ScanInPieces(file, data[0]);
  const Reference ref = ReadDirectly(file);
  if (whole.item() != ref.item || whole.found() != ref.found) {
    Fail("item differs from a direct reading", whole.item());
  }
  if (pieces.item() != ref.item || pieces.found() != ref.found) {
    Fail("item depends on how the file is cut into pieces", pieces.item());
  }

  const reporter::ParsedNumber number = reporter::ParseErrorNumber(whole.item());
  if (number.fault) {
    if (*number.fault != reporter::Fault::kOverflow) {
      Fail("a number fault other than Overflow", whole.item());
    }
    return 0;
  }
  if (!std::isfinite(number.value)) {
    Fail("a number that is not finite", whole.item());
  }
  reporter::ChooseMessage(number.value);
  CheckNumberText(number.value);
  return 0;
}
