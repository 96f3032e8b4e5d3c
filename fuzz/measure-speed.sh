#!/usr/bin/env bash
# Executions a second of each libFuzzer target of BUILD_DIR (configured and built as
# scripts/fuzz-smoke.sh does), each alone on one core for SECONDS, as the smoke run runs it
# (default -max_len, -timeout=10, -rss_limit_mb=2048) but from a copy of its corpus, so that
# nothing is written into the repository. Prints a line per target: runs, executions a
# second, edges.
#   fuzz/measure-speed.sh BUILD_DIR [SECONDS] [TARGET...]     (default 60 s, every target)
# FUZZ_CORE: the core (default 0); FUZZ_CORPUS: the folder of corpora (default fuzz/corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: fuzz/measure-speed.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-60}
targets=("${@:3}")
if ((${#targets[@]} == 0)); then
  targets=(error_dat_fuzzer key_decoder_fuzzer pack_block_fuzzer window_ops_fuzzer renderer_fuzzer
    terminfo_entry_fuzzer)
fi
core=${FUZZ_CORE:-0}
corpora=${FUZZ_CORPUS:-fuzz/corpus}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  mkdir "$scratch/$target"
  cp "$corpora/$target"/* "$scratch/$target/"
  log="$scratch/$target.log"
  if ! taskset -c "$core" "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$scratch/$target-" \
      "$scratch/$target" >"$log" 2>&1; then
    echo "$target: FINDING"
    grep -aE 'ERROR|runtime error|_fuzzer: ' "$log" | head -5 || true
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -ao 'cov: [0-9]*' "$log" | tail -1)
  printf "%-20s %10s runs %8s exec/s %6s edges\n" "$target" "$runs" "$rate" "${cov#cov: }"
done
