#!/usr/bin/env bash
# Makes the pictures in docs/pictures: every message window of the catalogue, the restart
# notice, a few pages of textwin-demo (demo_*) and each dialog of docs/dialogs.md (dialog_*),
# each as a standalone HTML page, as ANSI art (.ans) and as a PNG that Debian's headless
# Chromium renders from the HTML page (installed here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if ! command -v chromium >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq chromium fonts-dejavu-core
fi

build=build/pictures
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DTEXTWIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target pictures-program
out=docs/pictures
mkdir -p "$out"
"$build/programs/pictures/pictures" "$out"
"$build/programs/pictures/pictures" "$out" frames shadows explode dialog_message dialog_question \
  dialog_menu dialog_checklist dialog_input dialog_gauge dialog_info dialog_viewer \
  dialog_scrolling dialog_pause dialog_mixedgauge dialog_range dialog_calendar dialog_timebox \
  dialog_form dialog_tree dialog_backdrop

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
sandbox=()
[[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)  # Chromium's sandbox refuses to run as root
# 80 columns of the page font (20 px DejaVu Sans Mono, 12.04 px a cell) by 25 rows of 20 px.
for page in "$out"/*.html; do
  chromium --headless --disable-gpu "${sandbox[@]}" --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --hide-scrollbars \
    --user-data-dir="$profile" --window-size=964,500 \
    --screenshot="${page%.html}.png" "file://$PWD/$page" 2>/dev/null >/dev/null
  echo "made ${page%.html}.png"
done
