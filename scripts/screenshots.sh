#!/usr/bin/env bash
# Builds the desktop program and saves PNG files of its windows under a virtual X display:
#   scripts/screenshots.sh [OUTDIR]        (default: build-screenshots/; EDI_BUILD_DIR picks the build folder)
# The windows are shown in a scratch working folder holding a recent-list file, two data folders and two maps, so
# the lists and trees have something to show. The last picture is the whole display with the program started.
# EDI_SHOTS_BIG=FILE adds the data view of a file of more than a million segments at its last rows.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$here/build-screenshots}")"
build="${EDI_BUILD_DIR:-$here/build-release}"

if [ -z "${EDI_SHOTS_INSIDE:-}" ]; then
    "$here/scripts/deps.sh"
    # An existing build folder keeps its own configuration.
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEDI_BUILD_TESTS=OFF -DEDI_BUILD_BENCH=OFF \
            >/dev/null
    fi
    cmake --build "$build" -j "$(nproc)" --target edi-desk edi-desk-shots
    mkdir -p "$out"
    EDI_SHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$out"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/claims/2024-01" "$work/claims/2024-02"
printf 'ISA*00*~' >"$work/claims/2024-01/batch-0117.x12"
printf 'ISA*00*~' >"$work/claims/2024-02/remit-0203.835"
printf '<FIELD>CLAIMID</FIELD>\r\n' >"$work/vx837p.xml"
printf '<FIELD>CLPID</FIELD>\r\n' >"$work/vx835.xml"
printf '[MRU-Files]\r\n1=%s\r\n2=%s\r\n[MRU-Folders]\r\n1=%s\r\n2=%s\r\n[Folders]\r\nDataDir=%s\r\n' \
    "$work/claims/2024-01/batch-0117.x12" "$work/claims/2024-02/remit-0203.835" \
    "$work/claims/2024-01" "$work/claims/2024-02" "$work/claims/2024-01" >"$work/VXK4R208.mru"

# A real claim file for the loaded utility tab and the data view, when the shared corpus is beside the repository.
corpus="$here/../shared/corpus/x12"
sample="$corpus/837P/badx12__X222-ambulance.edi"
printf 'CLAIMID,PATLNAME,PATFNAME,CLAIMAMT,SERVICEDATE,,NOTE\r\nC1001,DOE,JANE,150.00,20240105,,"first, visit"\r\nC1002,ROE,RICHARD,75.5,20240109,,\r\n' \
    >"$work/export.csv"
export EDI_SHOTS_CSV="$work/export.csv"
if [ -f "$corpus/../hl7/ADT/lfhhl7__sample_win.hl7" ]; then export EDI_SHOTS_HL7="$corpus/../hl7/ADT/lfhhl7__sample_win.hl7"; fi
cd "$work"
export EDI_SHOTS_CORPUS="$corpus"
# A data folder of claims, remittances and status responses for the scan into the claims tables.
if [ -d "$corpus/837P" ]; then
    mkdir -p "$work/claims/scanned"
    for kind in 837P 835 277; do
        for f in "$corpus/$kind"/*; do cp "$f" "$work/claims/scanned/$kind-$(basename "$f")"; done
    done
    export EDI_SHOTS_SCAN="$work/claims/scanned"
fi
if [ -f "$sample" ]; then
    # Then one professional, one institutional and one dental claim file for the listing and the claim views.
    "$build/edi-desk-shots" "$out" "$sample" "$sample" "$corpus/837I/imsweb__x223-test.txt" \
        "$corpus/837D/mjkubba__edi837D-demo-005010X224.edi" "$corpus/835/badx12__X221-multiple-claims-single-check.edi"
else
    "$build/edi-desk-shots" "$out"
fi

# The program itself as it starts, on the whole display.
"$build/edi-desk" &
pid=$!
sleep 3
import -window root "$out/display-start.png"
echo "$out/display-start.png"
kill "$pid"
wait "$pid" 2>/dev/null || true
