#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says (Debian 12's
# clang-format 14); prints the files that are not and exits non-zero. With --fix it formats them.
# The generated solar-term table keeps its generator's layout: a test compares it byte for byte.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^lunar/solar_term_table\.cpp$')
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$file" 2>/dev/null; then
    unformatted+=("$file")
  fi
done
if ((${#unformatted[@]} > 0)); then
  echo "Not formatted as .clang-format says (run: bash scripts/check-format.sh --fix):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
