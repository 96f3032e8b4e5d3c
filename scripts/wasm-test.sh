#!/usr/bin/env bash
# The web pages, as docs/library.md builds them and as a person uses them. Installs what it
# needs (Debian's emscripten and chromium, node and npm where missing; puppeteer-core by
# `npm ci` in tests/browser), then in a fresh copy of the tree runs the page's blocks marked
# "<!-- checked: wasm-... -->" as written (the wasm preset's pages, warnings as errors; the
# package installed into a scratch TEXTWIN_WASM_PREFIX; the page's program built on it with
# CMake and with pkg-config), serves the pages from a python3 http.server on 127.0.0.1 (a free
# port, stopped on every way out) and runs the browser tests (tests/browser/*.test.mjs, node's
# test runner) on them in headless Chromium. --measure then prints the figures of
# tests/browser/measure.mjs (sizes, time to the first screen, processor time while waiting).
#   scripts/wasm-test.sh [--measure]
set -euo pipefail
cd "$(dirname "$0")/.."
measure=false
[[ ${1:-} == --measure ]] && measure=true

packages=(emscripten chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
scripts/apt-missing.sh "${packages[@]}"
npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error

tree=$PWD
doc=$tree/docs/library.md
work=$(mktemp -d)
server=
finish() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

fail() {
  echo "wasm-test: $*" >&2
  exit 1
}

source scripts/doc-blocks.sh
copy_tree

# The copy's first configure takes CXXFLAGS: the pages' sources build without a warning.
CXXFLAGS=-Werror run_doc_block wasm-build "$src"
export TEXTWIN_WASM_PREFIX=$work/prefix
run_doc_block wasm-install "$src"

app=$work/app
mkdir "$app"
doc_block consumer-cmake >"$app/CMakeLists.txt"
doc_block consumer-program >"$app/main.cpp"
doc_block wasm-consumer-page >"$app/app.html"
run_doc_block wasm-consumer-build "$app"
run_doc_block wasm-consumer-pkg-config "$app"
mkdir "$app/page-pc"
cp "$app/app.js" "$app/app.wasm" "$app/app.html" "$TEXTWIN_WASM_PREFIX"/share/textwin/page/* \
  "$app/page-pc/"

# One site: the pages, the page's program built both ways.
site=$work/site
mkdir "$site"
ln -s "$src/build/wasm/web" "$site/pages"
ln -s "$app/page" "$site/app"
ln -s "$app/page-pc" "$site/app-pc"
log=$work/server.log
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$log" 2>&1 &
server=$!
port=
for _ in $(seq 100); do
  port=$(sed -nE 's/^Serving HTTP on [0-9.]+ port ([0-9]+).*/\1/p' "$log")
  [[ -n $port ]] && break
  kill -0 "$server" 2>/dev/null || fail "the server did not start: $(cat "$log")"
  sleep 0.1
done
[[ -n $port ]] || fail "the server did not say its port"
base=http://127.0.0.1:$port
echo "=== the browser tests, on $base"
export TEXTWIN_PAGES_URL=$base/pages
export TEXTWIN_APP_URLS="$base/app/app.html $base/app-pc/app.html"
node --test "$tree"/tests/browser/*.test.mjs

if $measure; then
  echo "=== the figures"
  node "$tree/tests/browser/measure.mjs" "$src/build/wasm/web"
fi
