#!/usr/bin/env bash
# Checks the project's own sources: clang-format (the repository's .clang-format, check mode)
# on every C++ file in git, then clang-tidy (the repository's .clang-tidy) on every source file
# of the compile database in BUILD (default build/default, configured beforehand). Any change
# clang-format would make or any clang-tidy warning fails the check.
#   scripts/lint.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}

mapfile -t files < <(git ls-files '*.cpp' '*.h')
echo "=== clang-format: ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"

[[ -f $build/compile_commands.json ]] || {
  echo "lint: $build/compile_commands.json is missing; configure $build first" >&2
  exit 1
}
echo "=== clang-tidy: the sources of $build/compile_commands.json"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
folders='textwin|reporter|platform|programs|tests|bench|examples'
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "^$PWD/($folders)/.*\.cpp$" >"$log" 2>&1 || {
  cat "$log"
  echo "lint: clang-tidy failed" >&2
  exit 1
}
if grep -E '(warning|error):' "$log"; then
  echo "lint: clang-tidy warnings (above)" >&2
  exit 1
fi

# The Windows build's own sources, where that build is configured: clang for the mingw-w64
# target, with the cross compiler's C++ and Windows headers (not its intrinsics, which are
# GCC's own).
windows=build/windows
if [[ -f $windows/compile_commands.json ]]; then
  echo "=== clang-tidy: the Windows sources of $windows/compile_commands.json"
  mapfile -t headers < <(echo | x86_64-w64-mingw32-g++-posix -std=c++20 -E -x c++ - -v 2>&1 |
    sed -n '/<...> search starts here/,/End of search list/s/^ //p' |
    grep -v -e 'gcc/x86_64-w64-mingw32/[^/]*/include$' -e 'include-fixed')
  args=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-nostdinc++)
  for dir in "${headers[@]}"; do
    args+=("-extra-arg=-isystem$dir")
  done
  run-clang-tidy -p "$windows" -j "$(nproc)" -quiet "${args[@]}" \
    "^$PWD/(platform|host|app|demo|tests)/.*\.cpp$" >"$log" 2>&1 || {
    cat "$log"
    echo "lint: clang-tidy failed on the Windows sources" >&2
    exit 1
  }
  if grep -E '(warning|error):' "$log"; then
    echo "lint: clang-tidy warnings on the Windows sources (above)" >&2
    exit 1
  fi
fi
echo "lint: clean"
