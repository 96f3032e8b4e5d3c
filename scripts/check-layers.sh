#!/usr/bin/env bash
# Checks the layer rule: each folder includes only its own layer and the layers it may use
#   textwin -> dialogs, window, host           (the one header a program includes)
#   app -> reporter -> window -> screen -> pc
#   app -> platform -> pc                      (the reporter's services of the system)
#   app -> host -> pc                          (host/: the shared part; host/terminal/,
#                                               host/console/ and host/browser/: the devices,
#                                               over the shared part)
#   app, demo -> pictures -> host
#   dialogs -> window, screen, host (the session), pc     (the ready-made dialogs)
#   app -> textwin                             (textwin-box: the public header only)
# platform/ and host/ know nothing of each other, nor do the devices. System headers (POSIX's,
# <windows.h>, <io.h>, emscripten's) only in platform/, the device folders and app/: the shared
# part of the host builds everywhere. Prints every include that breaks the rule and exits 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [pc]="pc"
  [screen]="screen pc"
  [window]="window screen pc"
  [reporter]="reporter window screen pc"
  [platform]="platform pc"
  [host]="host pc"
  [host/terminal]="host/terminal host pc"
  [host/console]="host/console host pc"
  [host/browser]="host/browser host pc"
  [pictures]="pictures host pc"
  [dialogs]="dialogs window screen host pc"
  [textwin]="textwin dialogs window screen host pc"
  [app]="app textwin reporter dialogs window screen platform host host/terminal host/console host/browser pictures pc"
)
system='^#include <(unistd|fcntl|termios|signal|poll|pthread|dirent|pty|spawn|windows|io|emscripten)\.h>|^#include <(sys|linux|emscripten)/'
system_folders="platform host/terminal host/console host/browser app"

# The layer an include names: "host/terminal/tty.h" is host/terminal's, "host/page.h" host's.
layer_of() {
  local path=$1
  case $path in
    host/terminal/* | host/console/* | host/browser/*) echo "${path%/*}" ;;
    *) echo "${path%%/*}" ;;
  esac
}

status=0
for folder in "${!allowed[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [[ -e $file ]] || continue
    while IFS=: read -r line text; do
      included=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"$text")
      layer=$(layer_of "$included")
      if [[ " ${allowed[$folder]} " != *" $layer "* ]]; then
        echo "$file:$line: $folder/ may not include $layer/: $text"
        status=1
      fi
    done < <(grep -nE '^#include "[^/"]+/' "$file" || true)
    if [[ " $system_folders " != *" $folder "* ]]; then
      while IFS= read -r hit; do
        echo "$file:$hit: only ${system_folders// /, } include the system's headers"
        status=1
      done < <(grep -nE "$system" "$file" || true)
    fi
  done
done
# Every folder that holds sources is one of the layers above.
while IFS= read -r folder; do
  if [[ -z ${allowed[$folder]+x} ]]; then
    echo "$folder/: a folder of sources that is no layer of this check"
    status=1
  fi
done < <(git ls-files 'pc/*' 'screen/*' 'window/*' 'reporter/*' 'platform/*' 'host/*' \
           'dialogs/*' 'pictures/*' 'app/*' 'textwin/*' | grep -E '\.(h|cpp)$' | xargs -n1 dirname | sort -u)
if ((status == 0)); then
  echo "check-layers: every include keeps to the layers"
fi
exit "$status"
