#!/usr/bin/env bash
# Fails when a C++ source of the checkout, tracked or new (untracked and not ignored),
# differs from what clang-format makes of it under the repository's .clang-format, naming
# each such file: a file not yet added is checked before it is committed. The layout depends on the formatter's
# version: the one the install script brings (Debian's clang-format 14) is the reference.
#
#   scripts/check-format.sh            check
#   scripts/check-format.sh --fix      format the files in place
set -euo pipefail
cd "$(dirname "$0")/.."
want=14
format=""
for candidate in "clang-format-$want" clang-format; do
  if command -v "$candidate" >/dev/null 2>&1 &&
    "$candidate" --version | grep -q "version $want\."; then
    format="$candidate"
    break
  fi
done
if [ -z "$format" ]; then
  echo "clang-format $want is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: no file list to check"
  exit 77
fi
# A tracked file deleted in the work tree is not there to check.
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' |
  while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done)
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 "$format" -i
  exit 0
fi
# One formatter run a few hundred files; it names each file and line that would change.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 300 "$format" --dry-run 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ "${#unformatted[@]}" -gt 0 ]; then
  printf 'not formatted: %s\n' "${unformatted[@]}"
  echo "${#unformatted[@]} files differ from clang-format: scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "${#files[@]} files formatted"
