#!/usr/bin/env bash
# Runs every test suite: sets up and builds (normal build, ASan/UBSan build of the unit tests,
# clang fuzz build), then runs unit, GPU, asset and end-to-end tests on a virtual display it starts
# and stops itself, a one-minute soak run of the game, the unit tests again under the sanitizers,
# and each fuzzer for a bounded time.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
start=$SECONDS
fuzz_seconds=${VORN_FUZZ_SECONDS:-30}

"$repo/scripts/setup.sh"

cmake -S "$repo" -B "$repo/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON > /dev/null
CC=clang CXX=clang++ cmake -S "$repo" -B "$repo/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORN_FUZZ=ON > /dev/null
# The sanitizer and fuzz builds run beside the tests of the normal build, at the lowest priority:
# they take the processor time the tests leave idle (the end-to-end runs wait on the game much of
# the time) and give it back whenever a test wants it.
side_log="$repo/build-side.log"
(
    echo "== sanitizer build (unit tests) =="
    # What the sanitizer run needs: the unit tests and the fuzz targets' corpus replays.
    nice -n 19 cmake --build "$repo/build-asan" -j1 --target vorn_unit_tests replay_settings replay_replay_file \
        replay_dds replay_obj
    echo "== fuzz build =="
    nice -n 19 cmake --build "$repo/build-fuzz" -j1
) > "$side_log" 2>&1 &
side_builds=$!

source "$repo/scripts/xvfb.sh"
vorn_start_xvfb
echo "== tests (virtual display $DISPLAY) =="

failed=()
# Unit, GPU and asset tests two at a time; the end-to-end runs one at a time, as their key
# presses are timed.
ctest --test-dir "$repo/build" --output-on-failure -LE e2e -j2 || failed+=("tests")
ctest --test-dir "$repo/build" --output-on-failure -L e2e || failed+=("end-to-end tests")
echo "== soak run (1 minute) =="
"$repo/scripts/soak.sh" 1 "$repo/build" || failed+=("soak")

if wait "$side_builds"; then
    grep -E '^== |Linking' "$side_log"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$repo/build-asan" --output-on-failure -j2 || failed+=("sanitizer tests")
    "$repo/scripts/run-fuzzers.sh" "$repo/build-fuzz" "$fuzz_seconds" || failed+=("fuzzers")
else
    cat "$side_log"
    failed+=("sanitizer and fuzz builds")
fi

echo "== done in $((SECONDS - start)) s =="
if ((${#failed[@]})); then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "all test suites passed"
