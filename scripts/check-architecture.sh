#!/usr/bin/env bash
# Checks that docs/architecture.md has a line for every source file of the product (the .cpp
# and .h files of textwin/, reporter/, platform/ and programs/ that git knows) and names no such
# file that is gone. Prints each one missing or gone and exits 1 if any.
set -euo pipefail
cd "$(dirname "$0")/.."
map=docs/architecture.md

status=0
mapfile -t files < <(git ls-files 'textwin/*' 'reporter/*' 'platform/*' 'programs/*' |
                       grep -E '\.(h|cpp)$')
for file in "${files[@]}"; do
  if ! grep -qE "^\| \`$file\` \|" "$map"; then
    echo "$map: no line for $file"
    status=1
  fi
done
while IFS= read -r named; do
  if [[ ! -e $named ]]; then
    echo "$map: $named is named but is not in the tree"
    status=1
  fi
done < <(grep -oE '^\| `[a-z_/-]+\.(h|cpp)` \|' "$map" | sed -E 's/^\| `([^`]+)` \|/\1/')
if ((status == 0)); then
  echo "check-architecture: every source file has its line in $map"
fi
exit "$status"
