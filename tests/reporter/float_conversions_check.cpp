// The reporter's single-precision conversions over every float32 value, against the C++
// library's to_chars and from_chars, which the reporter used before it took the C library's
// (a fraction of their code). For every bit pattern:
//   - ErrorCodeText gives what the to_chars version of it gave (the reference below);
//   - for every finite value, ParseErrorNumber reads its shortest text back to the value, and
//     the double nearest the midpoint between it and the next float up (the hardest decimal
//     to round: within a double's rounding of the tie) to what from_chars makes of it.
// The run is split over threads. A whole run takes minutes (scripts/test.sh runs it in the
// optimised build); ctest runs every STRIDE-th pattern.
//
//   float_conversions_check [--stride N] [--threads N]
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "reporter/reporter.h"

namespace {

constexpr int kSignificantDigits = 7;

// ErrorCodeText as it was written on to_chars.
std::string ReferenceErrorCodeText(float error_code) {
  std::string text(1, std::signbit(error_code) && error_code != 0 ? '-' : ' ');
  if (std::isnan(error_code)) {
    return text + "NAN";
  }
  if (std::isinf(error_code)) {
    return text + "INF";
  }
  if (error_code == 0) {
    return text + "0";
  }
  char buffer[32];
  const double magnitude = std::fabs(static_cast<double>(error_code));
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string scientific(buffer, result.ptr);
  const size_t e = scientific.find('e');
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  const int count = static_cast<int>(digits.size());
  const int point = exponent + 1;
  const int positions = point > 0 ? std::max(point, count) : count - point;
  if (positions <= kSignificantDigits) {
    if (point >= count) {
      return text + digits + std::string(point - count, '0');
    }
    if (point > 0) {
      return text + digits.substr(0, point) + "." + digits.substr(point);
    }
    return text + "." + std::string(-point, '0') + digits;
  }
  text += digits.substr(0, 1);
  if (count > 1) {
    text += '.';
    text.append(digits, 1);
  }
  text += exponent < 0 ? "E-" : "E+";
  const std::string exponent_digits = std::to_string(std::abs(exponent));
  if (exponent_digits.size() < 2) {
    text += '0';
  }
  return text + exponent_digits;
}

// What ParseErrorNumber gave on from_chars for a text of from_chars's own form (which its
// scanner passes on as it is): a value out of range is 0 here, as no text below is too large.
reporter::ParsedNumber ReferenceParse(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) {
    return {};
  }
  return {std::nullopt, value};
}

struct Mismatches {
  std::atomic<uint64_t> count{0};
  std::mutex mutex;
  int shown = 0;

  void Note(uint32_t bits, const char* what, const std::string& got, const std::string& want) {
    count.fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> lock(mutex);
    if (shown++ < 20) {
      std::fprintf(stderr, "0x%08x %s: got [%s], want [%s]\n", bits, what, got.c_str(),
                   want.c_str());
    }
  }
};

std::string Bits(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", std::bit_cast<uint32_t>(value));
  return text;
}

bool SameParse(const reporter::ParsedNumber& a, const reporter::ParsedNumber& b) {
  return a.fault == b.fault && std::bit_cast<uint32_t>(a.value) == std::bit_cast<uint32_t>(b.value);
}

void CheckParse(uint32_t bits, std::string_view text, Mismatches& mismatches) {
  const reporter::ParsedNumber got = reporter::ParseErrorNumber(text);
  const reporter::ParsedNumber want = ReferenceParse(text);
  if (!SameParse(got, want)) {
    mismatches.Note(bits, ("ParseErrorNumber(" + std::string(text) + ")").c_str(), Bits(got.value),
                    Bits(want.value));
  }
}

void CheckOne(uint32_t bits, Mismatches& mismatches) {
  const float value = std::bit_cast<float>(bits);
  const std::string text = reporter::ErrorCodeText(value);
  const std::string want = ReferenceErrorCodeText(value);
  if (text != want) {
    mismatches.Note(bits, "ErrorCodeText", text, want);
  }
  if (!std::isfinite(value) || std::signbit(value)) {
    return;  // the sign goes to the text as it is: the values of 0 and more say it all
  }
  char buffer[64];
  const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view shortest_text(buffer, static_cast<size_t>(shortest.ptr - buffer));
  CheckParse(bits, shortest_text, mismatches);
  if (value == 0 || bits == std::bit_cast<uint32_t>(std::numeric_limits<float>::max())) {
    return;  // 0 reads as no number; above the largest float there is no next one
  }
  const float next = std::nextafter(value, std::numeric_limits<float>::infinity());
  const double midpoint = (static_cast<double>(value) + static_cast<double>(next)) / 2;
  const auto tie = std::to_chars(buffer, buffer + sizeof buffer, midpoint);
  CheckParse(bits, std::string_view(buffer, static_cast<size_t>(tie.ptr - buffer)), mismatches);
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t stride = 1;
  unsigned threads = std::max(1U, std::thread::hardware_concurrency());
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--stride") == 0) {
      stride = std::max<uint64_t>(1, std::strtoull(argv[i + 1], nullptr, 10));
    } else if (std::strcmp(argv[i], "--threads") == 0) {
      threads = std::max(1U, static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10)));
    } else {
      std::fprintf(stderr, "usage: %s [--stride N] [--threads N]\n", argv[0]);
      return 2;
    }
  }
  if (argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s [--stride N] [--threads N]\n", argv[0]);
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  constexpr uint64_t kPatterns = uint64_t{1} << 32;
  Mismatches mismatches;
  std::atomic<uint64_t> next_block{0};
  std::atomic<uint64_t> checked{0};
  constexpr uint64_t kBlock = uint64_t{1} << 20;  // patterns a thread takes at a time
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      uint64_t done = 0;
      for (uint64_t block = next_block.fetch_add(1); block * kBlock < kPatterns;
           block = next_block.fetch_add(1)) {
        // The patterns of this block on the stride's lattice.
        uint64_t first = block * kBlock;
        first += (stride - first % stride) % stride;
        for (uint64_t bits = first; bits < (block + 1) * kBlock; bits += stride) {
          CheckOne(static_cast<uint32_t>(bits), mismatches);
          ++done;
        }
      }
      checked.fetch_add(done);
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%llu of the 2^32 float32 patterns checked (every %llu-th) on %u threads in %.1f s: "
      "%llu mismatches\n",
      static_cast<unsigned long long>(checked.load()), static_cast<unsigned long long>(stride),
      threads, seconds, static_cast<unsigned long long>(mismatches.count.load()));
  return mismatches.count.load() == 0 ? 0 : 1;
}
