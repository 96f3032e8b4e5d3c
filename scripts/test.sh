#!/usr/bin/env bash
# Builds the normal and the ASan+UBSan configuration with warnings as errors and runs every
# test in both (the layer check among them, and the Windows programs under wine, cross-built
# first into build/windows, with the examples built against the installed Windows package
# before the wine tests run); checks the reporter's float conversions over every float32 value
# in the normal build; checks the sources with clang-format and clang-tidy; then a short
# fuzz run of every fuzz target, the commands of docs/library.md with the example programs
# built against the installed library, for Linux and for Windows (scripts/example-check.sh), and
# the programs as web pages in headless Chromium (scripts/wasm-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/windows-deps.sh
jobs=$(nproc)
echo "=== windows"
cmake --preset windows -DTEXTWIN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset windows -j "$jobs"
# A fresh wine prefix: the first wine test makes it.
prefix=$PWD/build/windows/wineprefix
if [[ -d $prefix ]]; then
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
for preset in default sanitize; do
  echo "=== $preset"
  cmake --preset "$preset" -DTEXTWIN_WARNINGS_AS_ERRORS=ON -DTEXTWIN_WINDOWS_BUILD_DIR="$PWD/build/windows" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
# ctest checks the reporter's float conversions on a sample; here, every float32 value
# (some minutes of CPU, over every core).
echo "=== float conversions, every float32 value"
build/default/tests/float_conversions_check
scripts/lint.sh build/default
scripts/fuzz-smoke.sh
scripts/example-check.sh
scripts/wasm-test.sh
