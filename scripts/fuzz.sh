#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and either replays their saved inputs or fuzzes one.
#   scripts/fuzz.sh regress                 replay fuzz/corpus/<target>/ through every target (used by test.sh)
#   scripts/fuzz.sh run TARGET SECONDS      fuzz TARGET for SECONDS, new inputs go to fuzz-out/<target>/
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEDI_FUZZ=ON \
    -DEDI_BUILD_TESTS=OFF -DEDI_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

case "${1:-regress}" in
regress)
    status=0
    for exe in "$build"/fuzz_*; do
        name=$(basename "$exe")
        dir=fuzz/corpus/$name
        [ -d "$dir" ] || continue
        if "$exe" -runs=0 -artifact_prefix="$build/" "$dir" >"$build/$name.log" 2>&1; then
            echo "$name: $(ls "$dir" | wc -l) saved inputs replayed, no failure"
        else
            echo "$name: FAILED, see $build/$name.log"; tail -n 30 "$build/$name.log"; status=1
        fi
    done
    exit $status
    ;;
run)
    name=$2; seconds=$3
    mkdir -p "fuzz-out/$name"
    work=$(mktemp -d)
    cd "$work"
    "$OLDPWD/$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=262144 \
        -artifact_prefix="$OLDPWD/fuzz-out/$name/" "$OLDPWD/fuzz-out/$name" "$OLDPWD/fuzz/corpus/$name"
    ;;
*)
    echo "usage: scripts/fuzz.sh regress | run TARGET SECONDS" >&2; exit 2 ;;
esac
