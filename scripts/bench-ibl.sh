#!/usr/bin/env bash
# Measures how long the image-based lighting maps take to generate: runs the GPU test that builds
# the game's whole cube-map set (fast path, the game's sky) a few times and prints its three
# "... took <T> ms" lines each time, with the machine's load average, since other work on the
# cores stretches the times. Builds nothing.
#
#   scripts/bench-ibl.sh [build folder (default: build)] [runs (default: 3)]
#
# Uses $DISPLAY when it is set, else starts a virtual display of its own.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
runs=${2:-3}
tests=$build/tests/gpu/vorn_gpu_tests
[ -x "$tests" ] || { echo "bench-ibl: no GPU test binary at $tests; build vorn_gpu_tests first" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    source "$repo/scripts/xvfb.sh"
    vorn_start_xvfb  # stopped when this script exits
fi

for run in $(seq 1 "$runs"); do
    echo "run $run (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
    "$tests" --gtest_filter='CubeMapsTest.BuildsTheThreeMapsDrawsTheSkyAndTearsDown' 2>&1 |
        grep -E '^Generating .* took .* ms$' | sed 's/^/  /'
done
