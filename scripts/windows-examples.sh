#!/usr/bin/env bash
# The library for Windows as a user of it meets it: the Windows build (build/windows, or the
# folder given) brought up to date and installed as a package into its folder package/, and
# examples/hello and examples/confirm cross-built against that package, with the toolchain file
# it carries, into its folder examples/, where the wine tests (tests/wine/examples_test.cpp) run
# them. Checks that each installed header compiles on its own for Windows and that no device's own
# header is there. The wine tests run this first (their fixture windows_build).
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../build/windows}")
cd "$(dirname "$0")/.."
[[ -f $build/CMakeCache.txt ]] || {
  echo "windows-examples: no Windows build in $build (cmake --preset windows)" >&2
  exit 1
}
cmake --build "$build"
rm -rf "$build/package"
cmake --install "$build" --prefix "$build/package" >/dev/null
include=$build/package/include
[[ ! -e $include/textwin/host/terminal && ! -e $include/textwin/host/console ]] || {
  echo "windows-examples: a device's own headers are in the Windows package" >&2
  exit 1
}
# Each header alone, in parallel; the first that does not compile names itself.
compile_alone() {
  printf '#include "%s"\n' "$2" |
    x86_64-w64-mingw32-g++-posix -std=c++20 -I"$1" -Wall -Wextra -Werror -fsyntax-only \
      -x c++ - || {
    echo "windows-examples: the installed $2 does not compile on its own" >&2
    exit 255
  }
}
export -f compile_alone
headers=$(cd "$include" && find . -name '*.h' | sed 's|^\./||' | sort)
xargs -P "$(nproc)" -n 1 bash -c 'compile_alone "$0" "$1"' "$include" <<<"$headers"
headers=$(wc -l <<<"$headers")
echo "$headers installed headers compile on their own for Windows"
for example in hello confirm; do
  echo "=== examples/$example for Windows against the installed package"
  cmake -S "examples/$example" -B "$build/examples/$example" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$build/package/lib/cmake/textwin/mingw-w64.cmake" \
    -DCMAKE_PREFIX_PATH="$build/package" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build/examples/$example"
done
