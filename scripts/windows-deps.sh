#!/usr/bin/env bash
# Installs the Debian packages of the Windows build and its tests, where any is missing: the
# mingw-w64 cross compiler (POSIX threads; it brings the Windows headers and libraries) and
# wine, without its recommendations (the tests need no display and no sound).
set -euo pipefail
"$(dirname "$0")/apt-missing.sh" --no-install-recommends g++-mingw-w64-x86-64-posix wine wine64
