#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the desktop program; a FILE given opens in the viewer.
#   ./run.sh [FILE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEDI_BUILD_TESTS=OFF -DEDI_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-release" -j "$(nproc)" --target edi-desk edi-tool
exec "$here/build-release/edi-desk" "$@"
