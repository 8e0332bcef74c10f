#!/usr/bin/env bash
# Renders the sample map at the README's size into docs/sample-map.png.
# Builds qvmap in build/ first (as ./make.sh run does); the picture is written
# beside the old one and renamed over it, so a failed run leaves it intact.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}" --target qvmap >/dev/null
mkdir -p docs
tmp=$(mktemp docs/.sample-map.XXXXXX.png)
trap 'rm -f "$tmp"' EXIT
./build/tools/qvmap/qvmap --size 480x360 -o "$tmp" >/dev/null
chmod 644 "$tmp"
mv -f "$tmp" docs/sample-map.png
trap - EXIT
echo "refreshed docs/sample-map.png"
