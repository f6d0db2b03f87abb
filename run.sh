#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEDI_BUILD_TESTS=OFF -DEDI_BUILD_BENCH=OFF >/dev/null
cmake --build "$here/build-release" -j "$(nproc)"
# The desktop program comes with the main window; until then the command-line companion is what runs.
"$here/build-release/edi-tool" --help
