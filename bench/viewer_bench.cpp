// The text viewer's reading of files: a file of 100,000 lines read and indexed, the viewer
// opened on it (read, lines measured, drawn), and a device that never ends read up to the
// 16 MiB bound; each against a memcpy of the same bytes, with the process's peak memory.
#include <sys/resource.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ratio.h"
#include "textwin/dialogs/dialogs.h"
#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace bench {

void FreshMachine();

namespace {

namespace dialogs = textwin::dialogs;

// A file of 100,000 numbered lines in the temporary folder, written once.
const std::string& HundredThousandLines() {
  static const std::string path = [] {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "textwin_viewer_bench_lines.txt";
    std::ofstream out(file, std::ios::binary);
    for (int line = 1; line <= 100000; ++line) {
      out << "Line " << line << ": the quick brown fox jumps over the lazy dog\n";
    }
    return file.string();
  }();
  return path;
}

void PeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_kib"] = static_cast<double>(usage.ru_maxrss);
}

void ReadLines(benchmark::State& state) {
  const std::string& path = HundredThousandLines();
  for (auto _ : state) {
    const dialogs::TextFile file = dialogs::ReadTextFile(path);
    benchmark::DoNotOptimize(file.line_count());
  }
  PeakMemory(state);
}

void OpenViewer(benchmark::State& state) {
  FreshMachine();
  const std::string& path = HundredThousandLines();
  for (auto _ : state) {
    dialogs::TextViewer viewer({.path = path});
    viewer.Open();
    viewer.Close();
  }
  PeakMemory(state);
}

void ReadEndlessDevice(benchmark::State& state) {
  for (auto _ : state) {
    const dialogs::TextFile file = dialogs::ReadTextFile("/dev/zero");
    benchmark::DoNotOptimize(file.cut);
  }
  PeakMemory(state);
}

// The baselines copy blocks of 64 KiB (the baseline's buffer): as many as the bytes read.
constexpr int kBlock = 1 << 16;

Comparison AgainstCopies(const char* name, std::size_t bytes) {
  return {name, Baseline::kMemcpy, kBlock, static_cast<int>((bytes + kBlock - 1) / kBlock)};
}

[[maybe_unused]] const bool registered = [] {
  const std::size_t lines_bytes = std::filesystem::file_size(HundredThousandLines());
  Compare(AgainstCopies("ReadTextFile/100000 lines", lines_bytes), ReadLines);
  Compare(AgainstCopies("TextViewer open/100000 lines", lines_bytes), OpenViewer);
  Compare(AgainstCopies("ReadTextFile/dev/zero to the bound", dialogs::kViewLimit),
          ReadEndlessDevice);
  return true;
}();

}  // namespace
}  // namespace bench
