#!/usr/bin/env bash
# Installs the Debian packages named where any of them is missing (after apt-get update), and
# nothing when all are there. Arguments starting with - go to apt-get install.
#   scripts/apt-missing.sh [APT-OPTION...] PACKAGE...
set -euo pipefail
options=()
missing=()
for arg in "$@"; do
  if [[ $arg == -* ]]; then
    options+=("$arg")
  elif ! dpkg-query -W -f='${Status}' "$arg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$arg")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" "${missing[@]}"
fi
