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
# One virtual display serves every run, started before the first: the measured time is the program's alone. Xvfb
# writes its display number to the descriptor once it takes connections.
exec 3>"$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || { echo "the virtual display did not start" >&2; exit 1; }
display=":$(head -n1 "$scratch/display")"
for _ in $(seq "$runs"); do
    t0=$(ms); "$build/edi-tool" counts "$file" >/dev/null; t1=$(ms)
    (( t1 - t0 < best_tool )) && best_tool=$((t1 - t0))
    # A scratch working folder and settings: the measured start is a first start.
    mkdir -p "$scratch/work"
    t0=$(ms)
    (cd "$scratch/work" && DISPLAY="$display" XDG_CONFIG_HOME="$scratch/work" EDI_DESK_MEASURE=1 \
        "$build/edi-desk" "$file" >/dev/null)
    t1=$(ms)
    rm -rf "$scratch/work"
    (( t1 - t0 < best_desk )) && best_desk=$((t1 - t0))
done
echo "file: $file ($(stat -c %s "$file") bytes)"
echo "edi-tool counts:            ${best_tool} ms (best of $runs)"
echo "edi-desk to listing:        ${best_desk} ms (best of $runs)"
awk -v d="$best_desk" -v t="$best_tool" 'BEGIN { printf "ratio: %.2f (target at most 1.5)\n", d / t }'
