# Sourced by the scripts that run docs/library.md's commands as written (example-check.sh,
# wasm-test.sh). They set `doc` (the page), `work` (a scratch folder) and define `fail` first.

# The fenced block after the line "<!-- checked: NAME -->" of the page.
doc_block() {
  local text
  text=$(awk -v marker="<!-- checked: $1 -->" '
    $0 == marker { marked = 1; next }
    marked && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$doc")
  [[ -n $text ]] || fail "docs/library.md has no block marked \"checked: $1\""
  printf '%s\n' "$text"
}

# Runs a block of the page with bash in folder, stopping at the first failing command.
run_doc_block() {
  local name=$1 folder=$2 block
  block=$(doc_block "$name")
  echo "=== docs/library.md: $name"
  (cd "$folder" && bash -euo pipefail -c "$block") || fail "the block \"$name\" failed"
}

# A fresh copy of the tree into $work/src (the files git tracks and the new ones it does not
# ignore); sets src.
copy_tree() {
  src=$work/src
  mkdir "$src"
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"
}
