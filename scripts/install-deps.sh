#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where any is missing.
set -euo pipefail
# libncurses-dev: the terminfo library (tinfo) the host reads TERM's entry with; screen and tmux:
# the end-to-end tests run the program in them.
packages=(cmake ninja-build g++ clang clang-format clang-tidy libclang-rt-14-dev pkg-config
  libncurses-dev libgtest-dev libgmock-dev libvterm-dev libbenchmark-dev screen tmux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
