#!/usr/bin/env bash
# The library as a new user meets it, following docs/library.md word for word. In a fresh copy
# of the tree it runs the page's blocks marked "<!-- checked: NAME -->" as written: the build
# and install (TEXTWIN_PREFIX is a scratch folder), then the page's program built with its
# CMakeLists.txt (with the compiler's default standard: the package must bring C++20) and with
# pkg-config alone, and the same for Windows (cross-built, run under wine). It checks what was
# installed (the libraries' names, the headers, each of which compiles alone, none of the
# reporter's helpers, textwin-demo), builds examples/hello
# and examples/confirm against the package and runs the programs without a terminal, keys from
# a pipe, checking the screens they write as text; and runs examples/confirm in a
# pseudo-terminal through tests/examples (libvterm). CMAKE_BUILD_PARALLEL_LEVEL limits the
# build jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
doc=$PWD/docs/library.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

fail() {
  echo "example-check: $*" >&2
  exit 1
}

source scripts/doc-blocks.sh
copy_tree

export TEXTWIN_PREFIX=$work/prefix
prefix=$TEXTWIN_PREFIX
run_doc_block install "$src"

echo "=== the installed package"
shopt -s nullglob
libraries=("$prefix"/lib*/lib*.a)
((${#libraries[@]} == 5)) || fail "expected 5 libraries, found: ${libraries[*]}"
for library in "${libraries[@]}"; do
  [[ $(basename "$library") == libtextwin-*.a ]] || fail "$library does not carry the name textwin"
done
[[ -x $prefix/bin/textwin-demo ]] || fail "textwin-demo is not installed"
[[ -x $prefix/bin/textwin-box ]] || fail "textwin-box is not installed"
[[ -f $prefix/share/man/man1/textwin-box.1 ]] || fail "textwin-box's manual page is not installed"
"$prefix/bin/textwin-box" --version | grep -q '^Version: ' || fail "textwin-box does not run"
"$prefix/libexec/textwin-box/whiptail" --version | grep -q '^whiptail ' ||
  fail "textwin-box is not installed as whiptail in libexec/textwin-box"
"$prefix/libexec/textwin-box/dialog" --version | grep -q '^Version: ' ||
  fail "textwin-box is not installed as dialog in libexec/textwin-box"
include=$prefix/include
# The same headers on every system: none of a device's own, nor of the reporter's layers, and
# all of them under textwin/.
for folder in textwin/host/terminal textwin/host/console textwin/host/browser platform pictures \
  reporter programs; do
  [[ ! -e $include/$folder ]] || fail "$folder/ is installed"
done
[[ -z $(ls "$include" | grep -vx textwin) ]] || fail "headers installed outside include/textwin/"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
read -ra cflags <<<"$(pkg-config --cflags textwin)"
headers=0
while IFS= read -r header; do
  printf '#include "%s"\n' "$header" |
    g++ "${cflags[@]}" -Wall -Wextra -Werror -fsyntax-only -x c++ - ||
    fail "the installed $header does not compile on its own"
  headers=$((headers + 1))
done < <(cd "$include" && find . -name '*.h' | sed 's|^\./||' | sort)
((headers > 0)) || fail "no headers installed"
echo "$headers installed headers compile on their own"

# The page's program, built by CMake and by pkg-config. No standard of the project's own.
app=$work/app
mkdir "$app"
doc_block consumer-cmake >"$app/CMakeLists.txt"
doc_block consumer-program >"$app/main.cpp"
for file in "$app/CMakeLists.txt" "$src"/examples/*/CMakeLists.txt; do
  ! grep -q CMAKE_CXX_STANDARD "$file" || fail "$file sets the standard itself"
done
run_doc_block consumer-build "$app"
run_doc_block consumer-pkg-config "$app"

# A program with headers of its own named as the library's (window/window.h, host/session.h,
# pc/keys.h), first on its include path: the library's headers, reaching each other by paths
# that start with textwin/, never take the program's for theirs. Built by CMake and by
# pkg-config.
echo "=== a program whose own headers share the library's names"
shadow=$work/shadow
mkdir -p "$shadow/src/window" "$shadow/src/host" "$shadow/src/pc"
for header in window/window.h host/session.h pc/keys.h; do
  printf '#pragma once\n// The program'"'"'s own %s.\ninline int Own%s() { return 1; }\n' \
    "$header" "$(basename "${header%.h}")" >"$shadow/src/$header"
done
cat >"$shadow/main.cpp" <<'PROGRAM'
#include "host/session.h"
#include "pc/keys.h"
#include "window/window.h"
#include <textwin/textwin.h>

int main() {
  textwin::RecordingHost host;
  textwin::TheMachine().PowerOn(3);
  int16_t fg = 15, bg = 1, frame = 1, shadow = 0, explode = 0;
  textwin::WinOpen(5, 10, 5, 30, textwin::ColorAttr(fg, bg), frame, shadow, explode);
  textwin::WinRemove();
  return Ownwindow() + Ownsession() + Ownkeys() - 3 + (textwin::key::kEnter.code == 13 ? 0 : 1);
}
PROGRAM
cat >"$shadow/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(shadow LANGUAGES CXX)
find_package(textwin REQUIRED)
add_executable(shadow main.cpp)
target_include_directories(shadow BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(shadow PRIVATE textwin::textwin)
CMAKE
cmake -S "$shadow" -B "$shadow/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$shadow/build" >/dev/null || fail "the program with its own window/window.h does not build by CMake"
"$shadow/build/shadow" || fail "the program with its own window/window.h built by CMake fails"
read -ra shadow_flags <<<"$(pkg-config --cflags --libs textwin)"
g++ -I"$shadow/src" -o "$shadow/shadow-pc" "$shadow/main.cpp" "${shadow_flags[@]}" ||
  fail "the program with its own window/window.h does not build by pkg-config"
"$shadow/shadow-pc" || fail "the program with its own window/window.h built by pkg-config fails"

for example in hello confirm; do
  echo "=== examples/$example against the installed package"
  cmake -S "$src/examples/$example" -B "$work/$example" -G Ninja \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$work/$example"
done

# Runs a program with no terminal (setsid: it cannot reach /dev/tty either), writing its
# screens to $work/NAME.out; then, for each pair of arguments TEXT KEY, waits until TEXT has
# been written as often as the pairs before named it, plus one, and types KEY. Keys go in one
# at a time, each once the screen before it has been written (keys already waiting are taken
# without showing the screen as text). Sets status to the program's exit status.
run_headless() {
  local name=$1 program=$2
  shift 2
  local out=$work/$name.out
  mkfifo "$work/$name.keys"
  setsid "$program" <"$work/$name.keys" >"$out" 2>"$work/$name.err" &
  local pid=$!
  exec 3>"$work/$name.keys"
  local -a texts=()
  while (($# >= 2)); do
    local text=$1 key=$2 times=1 earlier
    shift 2
    for earlier in "${texts[@]}"; do
      [[ $earlier != "$text" ]] || times=$((times + 1))
    done
    texts+=("$text")
    local waited=0
    until (($(grep -cF -- "$text" "$out" || true) >= times)); do
      if ! kill -0 "$pid" 2>/dev/null || ((waited++ > 100)); then
        exec 3>&-
        headless_failure "$name" "\"$text\" was not written $times times"
      fi
      sleep 0.1
    done
    printf '%s' "$key" >&3
  done
  exec 3>&-
  status=0
  wait "$pid" || status=$?
}

headless_failure() {
  echo "example-check: $1: $2" >&2
  echo "--- stdout" >&2
  cat "$work/$1.out" >&2
  echo "--- stderr" >&2
  cat "$work/$1.err" >&2
  exit 1
}

# Each line must be on the screens written, in this order.
expect_lines() {
  local name=$1 from=1 line number
  shift
  for line in "$@"; do
    number=$(tail -n "+$from" "$work/$name.out" | grep -nF -m1 -- "$line" | cut -d: -f1) ||
      headless_failure "$name" "expected \"$line\" after line $from"
    from=$((from + number))
  done
}

echo "=== the programs without a terminal"
for build in "$app/build/app" "$app/app-pc"; do
  name=$(basename "$build")
  run_headless "$name" "$build" 'Grüße from a window in the middle' 'x'
  ((status == 0)) || headless_failure "$name" "exit status $status"
  expect_lines "$name" '╔════════════════ Hello ═══════════════╗' \
    '║  Grüße from a window in the middle   ║'
  echo "the page's program, $name: one screen, exit status 0"
done

run_headless hello "$work/hello/hello" 'Press any key' 'a' 'A second one on top.' 'b'
((status == 0)) || headless_failure hello "exit status $status"
expect_lines hello '╔═══════════════ Hello ════════════════╗' \
  '║ A window from the installed library. ║' '│  A second one on top.      │'
[[ $(wc -l <"$work/hello.out") -eq 50 ]] || headless_failure hello "expected two screens of 25 lines"
echo "examples/hello: two screens, exit status 0"

run_headless confirm "$work/confirm/confirm" \
  '[ Yes ]        No' $'\e[C' \
  'Yes        [ No ]' $'\t' \
  '[ Yes ]        No' $'\r' \
  'Deleted «Café menu.txt».' 'x'
((status == 0)) || headless_failure confirm "exit status $status"
expect_lines confirm 'Delete «Café menu.txt»?' '[ Yes ]        No' \
  'Yes        [ No ]' '[ Yes ]        No' 'Deleted «Café menu.txt».' 'Press any key'
[[ $(wc -l <"$work/confirm.out") -eq 100 ]] || headless_failure confirm "expected four screens"
echo "examples/confirm: four screens, exit status 0"

run_headless demo "$prefix/bin/textwin-demo"
((status == 0)) || headless_failure demo "exit status $status"
expect_lines demo 'Frame styles 0-17 and a custom character'
echo "textwin-demo: the first page, and the end at the end of input"

echo "=== docs/library.md for Windows"
# The Windows package from the page's commands, the page's program built on it by CMake and by
# pkg-config, and both programs run under wine without a console, keys from a pipe. Wine uses
# the tests' prefix where they made one.
export TEXTWIN_WINDOWS_PREFIX=$work/windows-prefix
run_doc_block windows-install "$src"
windows_app=$work/windows-app
mkdir "$windows_app"
cp "$app/CMakeLists.txt" "$app/main.cpp" "$windows_app/"
run_doc_block windows-consumer-build "$windows_app"
run_doc_block windows-consumer-pkg-config "$windows_app"
export WINEDEBUG=-all LANG=C.UTF-8 WINEPREFIX=$PWD/build/windows/wineprefix
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  WINEPREFIX=$work/wineprefix
  wineboot -i >/dev/null 2>&1 || fail "wineboot -i failed for $WINEPREFIX"
fi
for name in windows-cmake windows-pkg-config; do
  exe=$windows_app/app.exe
  [[ $name == windows-cmake ]] && exe=$windows_app/build-windows/app.exe
  printf '#!/bin/sh\nexec wine "%s"\n' "$exe" >"$work/$name.sh"
  chmod +x "$work/$name.sh"
  run_headless "$name" "$work/$name.sh" 'Grüße from a window in the middle' 'x'
  ((status == 0)) || headless_failure "$name" "exit status $status"
  expect_lines "$name" '╔════════════════ Hello ═══════════════╗' \
    '║  Grüße from a window in the middle   ║'
  echo "the page's program for Windows, $name: one screen, exit status 0"
done

echo "=== examples/confirm in a pseudo-terminal"
cmake -S "$src" -B "$work/tests" -G Ninja -DBUILD_TESTING=ON -DTEXTWIN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$work/tests" --target example_tests
TEXTWIN_CONFIRM_EXAMPLE=$work/confirm/confirm "$work/tests/tests/example_tests"

echo "example-check: the page's commands, the installed package and both examples work"
