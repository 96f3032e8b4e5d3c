#!/usr/bin/env bash
# Installs the window library into a temporary prefix, builds examples/hello against the
# installed package (not the build tree) and runs it with no terminal, keys from a pipe,
# checking the screens it writes as text.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S . -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DBUILD_BENCHMARKS=OFF -DWARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$work/build" --target pc screen window host -j "$(nproc)"
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null

cmake -S examples/hello -B "$work/hello" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/hello"

# setsid: no controlling terminal, so the program cannot reach /dev/tty either. Keys go in
# through a pipe one at a time, each once the screen before it has been written (keys that
# are already waiting are taken without showing the screen as text).
mkfifo "$work/keys"
setsid "$work/hello/hello" <"$work/keys" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
exec 3>"$work/keys"
wait_for_text() {
  for _ in $(seq 100); do
    grep -q "$1" "$work/out.txt" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
wait_for_text 'Press any key' && printf 'a' >&3
wait_for_text 'A second one on top.' && printf 'b' >&3
exec 3>&-
status=0
wait "$pid" || status=$?
fail() {
  echo "example-check: $1" >&2
  echo "--- stdout" >&2; cat "$work/out.txt" >&2
  echo "--- stderr" >&2; cat "$work/err.txt" >&2
  exit 1
}
[[ $status -eq 0 ]] || fail "exit status $status"
grep -q 'A window from the installed library.' "$work/out.txt" || fail "first screen missing"
grep -q 'A second one on top.' "$work/out.txt" || fail "second screen missing"
grep -q '╔.* Hello .*╗' "$work/out.txt" || fail "title on the double frame missing"
[[ $(wc -l <"$work/out.txt") -ge 50 ]] || fail "expected two screens of 25 lines"
echo "example-check: the installed package builds and runs the example"
