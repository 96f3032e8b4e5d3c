#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where any is missing.
# libncurses-dev: the terminfo library (tinfo) the host reads TERM's entry with; screen and tmux:
# the end-to-end tests run the program in them.
set -euo pipefail
"$(dirname "$0")/apt-missing.sh" cmake ninja-build g++ clang clang-format clang-tidy \
  libclang-rt-14-dev pkg-config libncurses-dev libgtest-dev libgmock-dev libvterm-dev \
  libbenchmark-dev screen tmux
