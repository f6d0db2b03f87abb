#!/usr/bin/env bash
# Writes docs/operations.md: every operation of the system by its reference identifier (CTL39400B, CTLD39406, VXINI,
# SAVEMRU, PDFOPEN ...) with the name it has in the code, the header that declares it and the first sentence of its
# comment there. The comment forms read, in order of precedence: "// ID: meaning" (or "// ID, ID2: meaning") right
# above a declaration; a comment right above a declaration that names the identifier in parentheses ("The options
# dialog (CTL49700R) as a screen."). The name in the code is the function or type declared below the comment.
#   scripts/operations_doc.sh           rewrite docs/operations.md
#   scripts/operations_doc.sh --check   fail when docs/operations.md is not what the headers give
set -euo pipefail
cd "$(dirname "$0")/.."
out="docs/operations.md"

generate() {
    echo "# Operations"
    echo
    echo "Every operation of the system by its reference identifier, the name it has in the code, the header that declares"
    echo "it and what it does. Generated from the header comments by \`scripts/operations_doc.sh\`; the tests fail when"
    echo "this page is stale."
    echo
    echo "| Reference identifier | Name in the code | Header | What it does |"
    echo "|---|---|---|---|"
    # Core headers first, so an operation the desktop program also declares is listed where the core has it.
    { git ls-files 'src/*.h' | grep -v -E '^src/(gui|cli)/' | LC_ALL=C sort
      git ls-files 'src/gui/*.h' 'src/cli/*.h' | LC_ALL=C sort; } | while read -r f; do
        awk -v file="$f" '
        function isop(n) {
            return n ~ /^(CTLD?[0-9][0-9][0-9][0-9A-Z]*|VX[A-Z0-9]+|X12[A-Z0-9]+|PDF[A-Z]+|SAVEMRU|RUNPDF)$/ ||
                   n ~ /^(line_loader|tag_value|tag_element|text_file_write)$/
        }
        # The first sentence of a text: up to the first "." followed by a blank and a capital, or the end.
        function sentence(t) {
            if (match(t, /\. [A-Z]/)) t = substr(t, 1, RSTART)
            sub(/[ \t]+$/, "", t)
            return t
        }
        function record(n, code, m, rank) {
            gsub(/\|/, "\\|", m)
            if (!(n in rankOf) || rank < rankOf[n]) { rankOf[n] = rank; meaning[n] = m; codeName[n] = code }
        }
        # The function or type a declaration line declares.
        function declared(line,    t) {
            if (match(line, /^[ \t]*(class|struct) [A-Za-z0-9_]+/)) {
                t = substr(line, RSTART, RLENGTH)
                sub(/^[ \t]*(class|struct) /, "", t)
                return t
            }
            if (match(line, /[A-Za-z0-9_~]+\(/)) return substr(line, RSTART, RLENGTH - 1)
            return ""
        }
        function flush() { block = "" }
        /^[ \t]*\/\// {
            line = $0
            sub(/^[ \t]*\/\/[ \t]?/, "", line)
            if (block == "") block = line; else block = block " " line
            next
        }
        {
            if (block != "") {
                code = declared($0)
                # "ID: meaning" or "ID, ID2: meaning" at the start of the block
                if (match(block, /^[A-Za-z0-9_]+(, [A-Za-z0-9_]+)*: /)) {
                    names = substr(block, 1, RLENGTH - 2)
                    m = sentence(substr(block, RLENGTH + 1))
                    k = split(names, parts, ", ")
                    for (j = 1; j <= k; j++) if (isop(parts[j])) record(parts[j], code, m, 1)
                }
                # identifiers named in parentheses in the block
                rest = block
                while (match(rest, /\(([A-Za-z0-9_]+(, [A-Za-z0-9_]+)*)\)/)) {
                    inner = substr(rest, RSTART + 1, RLENGTH - 2)
                    rest = substr(rest, RSTART + RLENGTH)
                    k = split(inner, parts, ", ")
                    for (j = 1; j <= k; j++) {
                        n = parts[j]
                        if (!isop(n)) continue
                        m = block
                        gsub("[ ]?\\(" inner "\\)", "", m)
                        record(n, code, sentence(m), 3)
                    }
                }
            }
            flush()
        }
        END {
            for (n in rankOf) printf "%s\t%s\t%s\t%s\t%s\n", n, rankOf[n], codeName[n], file, meaning[n]
        }' "$f"
    done | LC_ALL=C sort -t$'\t' -k1,1 -k2,2n -s |
        awk -F'\t' '!seen[$1]++ { printf "| `%s` | `%s` | %s | %s |\n", $1, $3, $4, $5 }'
}

if [ "${1:-}" = "--check" ]; then
    if ! diff -u "$out" <(generate) >/dev/null 2>&1; then
        diff -u "$out" <(generate) | head -40 >&2 || true
        echo "$out is stale: run scripts/operations_doc.sh" >&2
        exit 1
    fi
    exit 0
fi
generate >"$out"
echo "wrote $out ($(grep -c '^| `' "$out") operations)"
