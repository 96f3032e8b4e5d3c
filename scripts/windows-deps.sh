#!/usr/bin/env bash
# Installs the Debian packages of the Windows build and its tests, where any is missing: the
# mingw-w64 cross compiler (POSIX threads; it brings the Windows headers and libraries) and
# wine, without its recommendations (the tests need no display and no sound).
set -euo pipefail
packages=(g++-mingw-w64-x86-64-posix wine wine64)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
