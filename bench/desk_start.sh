#!/usr/bin/env bash
# Measures the desktop program from its start to the claim listing of a generated 837 on screen, against
# `edi-tool counts` on the same file, both as whole processes, in one run (target: at most 1.5 times).
#   bench/desk_start.sh [SIZE]        (default 100M; needs a Release build in build-bench with the desktop program)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
size="${1:-100M}"
build="${EDI_BENCH_BUILD:-$here/build-bench}"
out="${EDI_BENCH_OUT:-$here/bench/out}"
if [ ! -x "$build/edi-desk" ] || [ ! -x "$build/edi-tool" ] || [ ! -x "$build/edi-gen" ]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEDI_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target edi-desk edi-tool edi-gen
fi
mkdir -p "$out"
file="$out/desk-837p-$size.x12"
[ -f "$file" ] || "$build/edi-gen" 837p "$size" "$file" >/dev/null

ms() { date +%s%N | cut -c1-13; }
runs=3
best_tool=999999999
best_desk=999999999
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for _ in $(seq "$runs"); do
    t0=$(ms); "$build/edi-tool" counts "$file" >/dev/null; t1=$(ms)
    (( t1 - t0 < best_tool )) && best_tool=$((t1 - t0))
    # A scratch working folder and settings: the measured start is a first start.
    t0=$(ms)
    (cd "$scratch" && XDG_CONFIG_HOME="$scratch" EDI_DESK_MEASURE=1 \
        xvfb-run -a -s "-screen 0 1280x900x24" "$build/edi-desk" "$file" >/dev/null)
    t1=$(ms)
    (( t1 - t0 < best_desk )) && best_desk=$((t1 - t0))
done
# xvfb-run's own start (the X server) is not the program's: measure it alone and take it off.
t0=$(ms); xvfb-run -a -s "-screen 0 1280x900x24" true; t1=$(ms)
xvfb=$((t1 - t0))
desk=$((best_desk - xvfb))
echo "file: $file ($(stat -c %s "$file") bytes)"
echo "edi-tool counts:            ${best_tool} ms (best of $runs)"
echo "edi-desk to listing:        ${desk} ms (best of $runs, ${xvfb} ms of virtual display start taken off)"
awk -v d="$desk" -v t="$best_tool" 'BEGIN { printf "ratio: %.2f (target at most 1.5)\n", d / t }'
