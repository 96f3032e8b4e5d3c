#!/usr/bin/env bash
# Builds an optimised configuration and runs the benchmarks: the library and renderer figures
# (each next to a memcpy/memset baseline of the same run), then the whole program against
# dialog, whiptail, cat of its output and the least-work program (bench/least_run.c) in a
# pseudo-terminal, and textwin-box against them on the same command
# lines (a message box, a menu of 20 items, an input box). Installs what it needs where missing.
#   scripts/bench-run.sh [RUNS]     RUNS: whole runs per program (default 11)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
build=${BENCH_BUILD_DIR:-build/bench}

scripts/install-deps.sh
missing=()
for p in libbenchmark-dev dialog whiptail python3 strace; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEXTWIN_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target library_bench measured_run least_run bench_rb_stub \
  error-reporter textwin-box

echo "=== Library and renderer, against memcpy/memset of the same bytes"
"$build/bench/library_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

echo "=== Whole runs in a pseudo-terminal, against dialog and whiptail"
python3 bench/whole_run.py --reporter "$build/programs/error-reporter/error-reporter" --rb "$build/bench/bench_rb_stub" \
  --launcher "$build/bench/measured_run" --least "$build/bench/least_run" --runs "$runs"

echo "=== textwin-box in a pseudo-terminal, against dialog and whiptail"
python3 bench/whole_run.py --boxes "$build/programs/textwin-box/textwin-box" --launcher "$build/bench/measured_run" \
  --runs "$runs"
