#!/usr/bin/env bash
# Builds the libFuzzer targets as scripts/fuzz-smoke.sh does (clang, ASan + UBSan, build/fuzz)
# and runs every target at once, one process each, for MINUTES minutes from its corpus and
# its regression cases; then merges what each found into fuzz/corpus/<target> (-merge=1: only
# the inputs that reach something the corpus does not yet, each as small as found). Any
# finding (crash, sanitizer report, failed check, timeout, leak) fails the run and is left in
# build/fuzz/findings; the corpus still takes the rest of what was found. Not run in CI.
#   scripts/fuzz-long.sh MINUTES
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: scripts/fuzz-long.sh MINUTES}
[[ $minutes =~ ^[1-9][0-9]*$ ]] || {
  echo "fuzz-long: MINUTES must be a whole number of minutes, not '$minutes'" >&2
  exit 2
}
build=${FUZZ_BUILD_DIR:-build/fuzz}
targets=(error_dat_fuzzer key_decoder_fuzzer pack_block_fuzzer window_ops_fuzzer renderer_fuzzer
  terminfo_entry_fuzzer)

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_FUZZERS=ON -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

findings="$build/findings"
long="$build/long"
mkdir -p "$findings"
rm -rf "$long"
pids=()
# Whatever still runs when this script ends (Ctrl-C included) is ended with it.
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  work="$long/$target"  # what this run finds; merged into the corpus at the end
  mkdir -p "$work"
  inputs=("$work" "fuzz/corpus/$target")
  if compgen -G "fuzz/regressions/$target/*" >/dev/null; then
    inputs+=("fuzz/regressions/$target")
  fi
  "$build/fuzz/$target" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "${inputs[@]}" \
    >"$long/$name.log" 2>&1 &
  pids+=($!)
done
echo "=== ${#targets[@]} targets for $minutes min each, in parallel (logs: $long/*.log)"

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  name=${target%_fuzzer}
  log="$long/$name.log"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    cov=$(grep -ao 'cov: [0-9]*' "$log" | tail -1)
    echo "=== $target: $runs runs, $rate exec/s, $cov edges"
  else
    echo "=== $target: FINDING: see $log and $findings/"
    grep -aE 'ERROR|runtime error|_fuzzer: ' "$log" | head -5 || true
    status=1
  fi
  before=$(find "fuzz/corpus/$target" -type f | wc -l)
  if ! "$build/fuzz/$target" -merge=1 "fuzz/corpus/$target" "$long/$target" \
      >"$long/$name-merge.log" 2>&1; then
    echo "    the merge failed (see $long/$name-merge.log)"
    status=1
    continue
  fi
  after=$(find "fuzz/corpus/$target" -type f | wc -l)
  echo "    corpus: $before -> $after inputs"
done
pids=()
exit "$status"
