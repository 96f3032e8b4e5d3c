#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build/fuzz and runs each for a
# bounded time over its seed corpus and its regression cases. Any finding (crash, sanitizer
# report, failed check, timeout, leak) fails the run; the input is left in build/fuzz/findings.
#   scripts/fuzz-smoke.sh [SECONDS PER TARGET]     (default 25)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${FUZZ_SECONDS:-25}}
build=${FUZZ_BUILD_DIR:-build/fuzz}
targets=(error_dat_fuzzer key_decoder_fuzzer pack_block_fuzzer window_ops_fuzzer renderer_fuzzer
  terminfo_entry_fuzzer)

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTEXTWIN_BUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DTEXTWIN_BUILD_BENCHMARKS=OFF -DTEXTWIN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

findings="$build/findings"
mkdir -p "$findings"
status=0
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  work="$build/corpus/$target"  # what this run adds; the seeds in the repository stay as they are
  mkdir -p "$work"
  inputs=("$work" "fuzz/corpus/$target")
  regressions="fuzz/regressions/$target"
  # Every regression case first, on its own: each must pass as it stands.
  if compgen -G "$regressions/*" >/dev/null; then
    if ! "$build/fuzz/$target" -runs=0 "$regressions"/* >"$build/$name-regressions.log" 2>&1; then
      echo "=== $target: a regression case fails again (see $build/$name-regressions.log)"
      status=1
      continue
    fi
    inputs+=("$regressions")
  fi
  echo "=== $target: ${seconds}s"
  log="$build/$name.log"
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" "${inputs[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    echo "    ok: $runs runs, $cov edges"
  else
    echo "    FINDING: see $log and $findings/"
    grep -E 'ERROR|runtime error|_fuzzer: ' "$log" | head -5 || true
    status=1
  fi
done
exit "$status"
