#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where any is missing, and makes the
# locale the tests need where it is missing.
# libncurses-dev: the terminfo library (tinfo) the reader of compiled entries is compared with;
# ncurses-term: the terminfo entries beyond the base set, for that comparison; screen and tmux:
# the end-to-end tests run the program in them; locales: an ISO-8859-1 locale for the tests of
# terminals without UTF-8 (tmux and GNU screen take their terminal's codeset from it); dialog
# and whiptail: textwin-box's tests and benchmark run them beside it on the same command lines;
# python3-dialog: pythondialog, one of the clients the tests run on both (tests/clients/);
# unicode-data: the character database scripts/unicode-tables.py makes the width table from.
set -euo pipefail
"$(dirname "$0")/apt-missing.sh" cmake ninja-build g++ clang clang-format clang-tidy \
  libclang-rt-14-dev pkg-config libncurses-dev ncurses-term libgtest-dev libgmock-dev \
  libvterm-dev libbenchmark-dev screen tmux locales dialog whiptail python3-dialog unicode-data
if ! locale -a | grep -qx 'en_US.iso88591'; then
  echo "Making the locale en_US.ISO-8859-1"
  localedef -i en_US -f ISO-8859-1 en_US.ISO-8859-1
fi
