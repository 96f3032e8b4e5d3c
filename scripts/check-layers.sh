#!/usr/bin/env bash
# Checks the layer rule: each folder includes only its own layer and the layers it may use.
#   textwin/textwin.h -> dialogs, window, screen, host, pc     (the one header a program includes)
#   textwin/dialogs -> window, screen, host (the session), pc  (the ready-made dialogs)
#   textwin/window -> screen -> pc
#   textwin/host -> pc                 the shared part: the mirror, the session, the settings
#   textwin/host/vt -> host, pc        what a device speaking a terminal's language shares
#   textwin/host/DEVICE -> vt, host, pc    every other folder of textwin/host/ is a device;
#                                          no device knows another
#   reporter -> window, screen, pc;  platform -> pc     the reporter's own layers
#   programs/NAME -> anything above, programs/demo (the pages the pictures program draws)
# platform/ and textwin/host/ know nothing of each other. System headers (POSIX's, <windows.h>,
# <io.h>, emscripten's) only in platform/, the device folders and programs/: the rest of the
# library builds everywhere. Every folder that holds sources must be a layer here. Prints every
# include that breaks the rule and exits 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."

library="textwin/dialogs textwin/window textwin/screen textwin/host textwin/pc"
declare -A allowed=(
  [textwin]="textwin $library"
  [textwin/pc]="textwin/pc"
  [textwin/screen]="textwin/screen textwin/pc"
  [textwin/window]="textwin/window textwin/screen textwin/pc"
  [textwin/dialogs]="$library"
  [textwin/host]="textwin/host textwin/pc"
  [textwin/host/vt]="textwin/host/vt textwin/host textwin/pc"
  [reporter]="reporter textwin/window textwin/screen textwin/pc"
  [platform]="platform textwin/pc"
)
system_folders="platform"
devices=""
for folder in textwin/host/*/; do
  folder=${folder%/}
  [[ $folder == textwin/host/vt ]] && continue
  allowed[$folder]="$folder textwin/host/vt textwin/host textwin/pc"
  system_folders+=" $folder"
  devices+=" $folder"
done
for folder in programs/*/; do
  folder=${folder%/}
  allowed[$folder]="$folder textwin $library textwin/host/vt $devices reporter platform programs/demo"
  system_folders+=" $folder"
done
system='^#include <(unistd|fcntl|termios|signal|poll|pthread|dirent|pty|spawn|windows|io|emscripten)\.h>|^#include <(sys|linux|emscripten)/'

# The layer of a file or an include: "textwin/host/vt/renderer.h" is textwin/host/vt's,
# "textwin/host/page.h" textwin/host's, "textwin/textwin.h" textwin's, "programs/demo/pages.h"
# programs/demo's, "reporter/reporter.h" reporter's.
layer_of() {
  local path=$1
  case $path in
    textwin/host/*/*) path=${path#textwin/host/}; echo "textwin/host/${path%%/*}" ;;
    textwin/*/* | programs/*/*) local rest=${path#*/}; echo "${path%%/*}/${rest%%/*}" ;;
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
    done < <(grep -nE '^#include "[^"]+"' "$file" || true)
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
done < <(git ls-files 'textwin/*' 'reporter/*' 'platform/*' 'programs/*' |
           grep -E '\.(h|cpp)$' | xargs -n1 dirname | sort -u)
if ((status == 0)); then
  echo "check-layers: every include keeps to the layers"
fi
exit "$status"
