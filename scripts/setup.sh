#!/usr/bin/env bash
# Sets up what is missing and builds: Debian packages, the font cache, then the game, its asset
# tree and the test suites in build/. Safe to run again; each step skips what is already done.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

"$repo/scripts/install-deps.sh"
if [ -x "$repo/scripts/fetch-fonts.sh" ]; then
    "$repo/scripts/fetch-fonts.sh" "$repo/.cache/fonts"
fi

cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$repo/build-configure.log" \
    || { cat "$repo/build-configure.log"; exit 1; }
cmake --build "$repo/build"
