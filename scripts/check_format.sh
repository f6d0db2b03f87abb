#!/usr/bin/env bash
# Fails when a C++ source of the repository differs from what clang-format makes of it (.clang-format at the top).
#   scripts/check_format.sh          check
#   scripts/check_format.sh --fix    reformat in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.h' '*.cpp')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
    grep -E '^[^ ].*: (warning|error):' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
    echo "run scripts/check_format.sh --fix" >&2
    exit 1
fi
