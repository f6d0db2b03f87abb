#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing; quiet when all are present.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config libcli11-dev
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
    qt6-base-dev qt6-qpa-plugins fonts-liberation
    xvfb xauth imagemagick
    libdeflate-dev libshp-dev poppler-utils qpdf
    chromium
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
