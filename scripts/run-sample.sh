#!/usr/bin/env bash
# Builds error-reporter and runs it on a sample error in a scratch folder, with a stand-in
# main application that only says it started. Usage: scripts/run-sample.sh [error number]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target error-reporter -j "$(nproc)" >/dev/null
scratch=$(mktemp -d)
printf '%s\r\n' "${1:-53}" >"$scratch/ERROR.DAT"
cat >"$scratch/RB.EXE" <<'STANDIN'
#!/bin/sh
echo "RB.EXE started (the main application would run now)."
STANDIN
chmod +x "$scratch/RB.EXE"
cd "$scratch"
exec "$OLDPWD/build/default/programs/error-reporter/error-reporter"
