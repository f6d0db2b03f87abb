#!/usr/bin/env bash
# Runs every edi-tool command over every X12 file of the corpus and writes each output (standard output, standard
# error and exit status) into OUTDIR, one file per run, so that two builds can be compared with `diff -r`.
#   scripts/corpus_outputs.sh EDI_TOOL OUTDIR [CORPUS_DIR]
# A refactoring that must not change behaviour is checked by running this before and after and diffing the folders.
set -uo pipefail
tool="$1"
out="$2"
corpus="${3:-$(cd "$(dirname "$0")/.." && pwd)/../shared/corpus}"
[ -d "$corpus/x12" ] || { echo "corpus not found: $corpus" >&2; exit 2; }
mkdir -p "$out"
tool="$(cd "$(dirname "$tool")" && pwd)/$(basename "$tool")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# run NAME ARGS...: runs the tool in an empty working folder and keeps stdout, stderr and the exit status.
run() {
    local name="$1"
    shift
    (cd "$tmp" && "$tool" "$@" >"$out/$name.out" 2>"$out/$name.err"; echo "exit $?" >>"$out/$name.err")
}

"$tool" field --list >"$out/field-list.out" 2>&1
mapfile -t names < <(cut -f1 "$out/field-list.out" | sort -u)
"$tool" field835 --list >"$out/field835-list.out" 2>&1
mapfile -t names835 < <(cut -f1 "$out/field835-list.out")

n=0
while IFS= read -r -d '' f; do
    rel="${f#"$corpus"/x12/}"
    key="${rel//\//__}"
    n=$((n + 1))
    run "$key.store" store "$f"
    run "$key.store-main" store --main "$f"
    run "$key.store-ichg1" store --interchange 1 "$f"
    run "$key.store-set1" store --set 1 "$f"
    run "$key.store-merge" store --merge "$f"
    for what in 1 2 3 4 10 11; do
        run "$key.envelope-isa-$what" envelope "$f" 1 "$what" ISA
        run "$key.envelope-st-$what" envelope "$f" 1 "$what" ST
    done
    for fld in 1 2 3; do run "$key.index-$fld" index "$f" "$fld"; done
    run "$key.counts" counts "$f"
    run "$key.info" info "$f"
    for mode in 100 101 102 1 2 3 4 5; do run "$key.view-$mode" view "$f" --mode "$mode"; done
    case "$rel" in
    837* | mixed/* | _nonstandard/*)
        run "$key.field-all" field "$f" "${names[@]}"
        for mode in 100 101 102 200; do run "$key.listing-$mode" listing "$f" --mode "$mode"; done
        run "$key.listing-103" listing "$f" --mode 103 --out "$tmp/l.pdf"
        [ -f "$tmp/l.pdf" ] && pdftotext -layout "$tmp/l.pdf" "$out/$key.listing-103.txt" 2>/dev/null
        rm -f "$tmp/l.pdf"
        for item in 1 2 3; do
            for view in 0 1 2; do
                for mode in 100 101 102; do run "$key.claim-$item-$view-$mode" claim "$f" "$item" --view "$view" --mode "$mode"; done
            done
        done
        ;;&
    835* | mixed/*)
        run "$key.field835-all" field835 "$f" "${names835[@]}"
        for mode in 100 101 102 200; do run "$key.remit-$mode" remit "$f" --mode "$mode"; done
        run "$key.remit-summary" remit "$f" --summary
        run "$key.remit-103" remit "$f" --mode 103 --out "$tmp/r.pdf"
        [ -f "$tmp/r.pdf" ] && pdftotext -layout "$tmp/r.pdf" "$out/$key.remit-103.txt" 2>/dev/null
        rm -f "$tmp/r.pdf"
        for claim in 1 2 3; do
            for view in 1 2 eob; do
                for mode in 100 101 102; do run "$key.payment-$claim-$view-$mode" payment "$f" "$claim" --view "$view" --mode "$mode"; done
            done
        done
        ;;
    esac
    # The export of claims and claim payments in both forms, as written in an empty working folder.
    case "$rel" in
    837* | 835/* | mixed/* | _nonstandard/*)
        for form in csv xml; do
            run "$key.export-$form" export "$f" "--$form" --header --out "export.$form"
            [ -f "$tmp/export.$form" ] && cp "$tmp/export.$form" "$out/$key.export.$form"
            rm -f "$tmp/export.$form" "$tmp/export.log" "$tmp/vxmap.log" "$tmp/temp.log"
        done
        ;;
    esac
    # The claim files of the first three items (extracts of claims and claim payments, 276 requests dated at a fixed
    # moment), each written in the empty working folder and kept beside its output.
    case "$rel" in
    837* | 835* | mixed/* | _nonstandard/*)
        kinds=()
        case "$rel" in 837* | mixed/* | _nonstandard/*) kinds+=(837) ;; esac
        case "$rel" in 835* | mixed/* | _nonstandard/*) kinds+=(835) ;; esac
        for item in 1 2 3; do
            for kind in "${kinds[@]}"; do
                run "$key.extract-$kind-$item" extract "$f" "$item" "--$kind" --out "x.$kind"
                [ -f "$tmp/x.$kind" ] && cp "$tmp/x.$kind" "$out/$key.extract-$kind-$item.x12"
                rm -f "$tmp/x.$kind"
            done
            if [ "${kinds[0]}" = 837 ]; then
                run "$key.status-request-$item" status-request "$f" "$item" --at 202601020304 --out x.276
                [ -f "$tmp/x.276" ] && cp "$tmp/x.276" "$out/$key.status-request-$item.x12"
                rm -f "$tmp/x.276"
            fi
        done
        ;;
    esac
done < <(find "$corpus/x12" -type f -print0 | sort -z)
echo "$n files" >&2
