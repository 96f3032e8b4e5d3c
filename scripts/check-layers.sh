#!/usr/bin/env bash
# Checks the layer rule: each folder includes only its own layer and the layers below it
#   app -> reporter -> window -> screen -> pc,   app -> host -> pc
# and only host/ and app/ include the system's POSIX headers and <windows.h>. Prints every
# include that breaks the rule and exits 1 if there is any.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [pc]="pc"
  [screen]="screen pc"
  [window]="window screen pc"
  [reporter]="reporter window screen pc"
  [host]="host pc"
  [app]="app reporter window screen host pc"
)
posix='^#include <(unistd|fcntl|termios|signal|poll|pthread|dirent|pty|spawn|windows)\.h>|^#include <(sys|linux)/'
posix_folders="host app"

status=0
for folder in "${!allowed[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [[ -e $file ]] || continue
    while IFS=: read -r line text; do
      layer=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$text")
      if [[ " ${allowed[$folder]} " != *" $layer "* ]]; then
        echo "$file:$line: $folder/ may not include $layer/: $text"
        status=1
      fi
    done < <(grep -nE '^#include "[^/"]+/' "$file" || true)
    if [[ " $posix_folders " != *" $folder "* ]]; then
      while IFS= read -r hit; do
        echo "$file:$hit: only host/ and app/ include system headers of the platform"
        status=1
      done < <(grep -nE "$posix" "$file" || true)
    fi
  done
done
if ((status == 0)); then
  echo "check-layers: every include keeps to the layers"
fi
exit "$status"
