#!/usr/bin/env bash
# Soak run: plays a looping key script on the built game for a while (thrust, roll, brake, camera
# drag and zoom, every function key), samples the game's resident memory every 10 s, and fails on
#   - resident memory more than 2 MB above the sample at the end of the first minute,
#   - any validation-layer message (core and synchronisation checks),
#   - a crash (exit by a signal, or any exit status but 0 after Escape),
#   - a hang: no frame presented for 5 s,
#   - growth over 50 new flights (R) at the end: of the live GPU objects (buffers, images and
#     descriptor sets, as the game counts them) at all, of the resident memory by more than 2 MB.
# A watchdog asks the game for its frame count every half second (SIGUSR1, answered with an
# "ENGINE: rendered N frames in T s so far" line). Builds nothing.
#
#   scripts/soak.sh [minutes (default 10)] [build folder (default: build)]
#   VORN_SOAK_SYNC_VALIDATION=1 adds the synchronisation checks (the memory limit is then the layer's).
#
# Uses $DISPLAY when it is set, else starts a virtual display of its own.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
build=$(cd "${2:-$repo/build}" && pwd)
[ -x "$build/VORN_VK_Solution" ] || { echo "soak: no game in $build; build it first" >&2; exit 1; }

readonly kSampleSeconds=10
readonly kHangSeconds=5
readonly kGrowthLimitKb=2048

if [ -z "${DISPLAY:-}" ]; then
    source "$repo/scripts/xvfb.sh"
    vorn_start_xvfb || exit 1
fi
# The core validation checks always. The synchronisation checks only when asked for
# (VORN_SOAK_SYNC_VALIDATION=1): their own bookkeeping grows with every frame recorded (about
# 9 kB/s with the game idle, over 100 kB/s while it plays), which would hide the game's memory
# behind the layer's; the GPU and end-to-end tests run them.
if [ "${VORN_SOAK_SYNC_VALIDATION:-0}" = 1 ]; then
    export VK_LAYER_ENABLES=VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT
else
    unset VK_LAYER_ENABLES
fi
# Fixed allocator thresholds for the game: by default glibc raises its mmap threshold to the size of
# the largest block freed (frame-sized buffers here) and keeps up to twice that at the top of the
# heap before trimming, so the resident size saws up and down by tens of MB without any leak.
export MALLOC_MMAP_THRESHOLD_=131072 MALLOC_TRIM_THRESHOLD_=131072
export VORN_GAME=$build/VORN_VK_Solution VORN_ASSET_DIR=$build/assets
source "$repo/tests/e2e/lib.sh"
# lib.sh's clean-up replaces the display's; run both.
trap 'soak_stop_watchdog; e2e_cleanup; [ -z "${VORN_XVFB_PID:-}" ] || kill "$VORN_XVFB_PID" 2>/dev/null' EXIT

SOAK_MEMORY=$E2E_WORK/memory.txt    # "<seconds since the first frame> <resident kB>" per sample
SOAK_HANG=$E2E_WORK/hang.txt        # written by the watchdog when the frames stop
WATCHDOG_PID=""

soak_stop_watchdog() {
    [ -n "$WATCHDOG_PID" ] && kill "$WATCHDOG_PID" 2>/dev/null
    WATCHDOG_PID=""
}

resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

frames_so_far() {
    sed -nE 's/^ENGINE: rendered ([0-9]+) frames in .* s so far$/\1/p' "$E2E_OUT" | tail -n 1
}

# Samples the memory and watches the frame count until the game ends or stops presenting.
soak_watchdog() {
    local start=$SECONDS last_frames=-1 last_progress=$SECONDS next_sample=$SECONDS frames
    while kill -0 "$E2E_PID" 2>/dev/null; do
        if [ $SECONDS -ge $next_sample ]; then
            echo "$((SECONDS - start)) $(resident_kb "$E2E_PID")" >> "$SOAK_MEMORY"
            next_sample=$((next_sample + kSampleSeconds))
        fi
        kill -USR1 "$E2E_PID" 2>/dev/null
        sleep 0.5
        frames=$(frames_so_far)
        if [ -n "$frames" ] && [ "$frames" -gt "$last_frames" ]; then
            last_frames=$frames
            last_progress=$SECONDS
        elif [ $((SECONDS - last_progress)) -ge $kHangSeconds ]; then
            echo "no frame for $kHangSeconds s after frame $last_frames" > "$SOAK_HANG"
            kill -KILL "$E2E_PID" 2>/dev/null
            return
        fi
    done
}

# One round of the key script, about 25 s at the usual frame rates.
soak_round() {
    e2e_hold w 3                               # thrust
    e2e_hold q 1; e2e_hold e 1                 # roll both ways
    e2e_hold space 2                           # brake
    e2e_hold s 2; e2e_hold a 1; e2e_hold d 1   # back off and slide, so the ship stays in the course
    e2e_hold space 1
    # Camera: drag with the left button, zoom out and back in with the wheel.
    local x y
    eval "$(xdotool getwindowgeometry --shell "$E2E_WINDOW")"
    x=$((X + WIDTH / 2)); y=$((Y + HEIGHT / 2))
    xdotool mousemove "$x" "$y" mousedown 1 sleep 0.3 mousemove_relative -- 80 30 sleep 0.5 \
        mousemove_relative -- -80 -30 sleep 0.3 mouseup 1
    xdotool click --repeat 3 --delay 200 5 sleep 0.5 click --repeat 3 --delay 200 4
    # Every function key: F1, F4 and F5 come back after two presses, F3 too; F2 and F6 cycle.
    local key
    for key in F1 F2 F3 F4 F5 F6; do
        e2e_keys "$key"
        sleep 0.5
    done
    sleep 1
    e2e_keys F1 F3 F4 F5
    sleep 1
}

# The live GPU objects the game last reported (SIGUSR1, which the watchdog sends twice a second).
live_objects() {
    sed -nE 's/^ENGINE: live GPU objects: (.*)$/\1/p' "$E2E_OUT" | tail -n 1
}

# soak_restarts <count>: that many new flights in a row; the first warms what a new flight makes
# the first time, and the counts after it must hold to the end.
SOAK_RESTART_REPORT=""
soak_restarts() {
    local i before_objects before_kb after_objects after_kb flights
    e2e_keys r
    sleep 2
    before_objects=$(live_objects)
    before_kb=$(resident_kb "$E2E_PID")
    flights=$(grep -c '^GAME: flying again' "$E2E_OUT")
    for i in $(seq 1 "$1"); do
        e2e_keys r
        sleep 0.3
    done
    sleep 2
    after_objects=$(live_objects)
    after_kb=$(resident_kb "$E2E_PID")
    [ "$(grep -c '^GAME: flying again' "$E2E_OUT")" = $((flights + $1)) ] || fail "not $1 new flights in a row"
    [ -n "$before_objects" ] && [ "$before_objects" = "$after_objects" ] ||
        fail "live GPU objects after $1 new flights: '$after_objects', before: '$before_objects'"
    [ -n "$before_kb" ] && [ -n "$after_kb" ] && [ $((after_kb - before_kb)) -le "$kGrowthLimitKb" ] ||
        fail "resident memory grew from ${before_kb:-?} to ${after_kb:-?} kB over $1 new flights"
    SOAK_RESTART_REPORT="$1 new flights: live GPU objects $before_objects before, $after_objects after; resident memory $before_kb kB before, $after_kb kB after"
}

cp "$build/assets/settings.ini" "$E2E_WORK/settings.ini" 2>/dev/null
e2e_prepare_assets
[ -f "$E2E_WORK/settings.ini" ] && mv "$E2E_WORK/settings.ini" "$E2E_WORK/assets/settings.ini"
e2e_start
e2e_wait_window 120 && e2e_wait_first_frame 180 || e2e_finish
echo "soak: first frame; playing for $minutes min (game $E2E_PID, working folder $E2E_WORK)"

soak_watchdog &
WATCHDOG_PID=$!
deadline=$((SECONDS + minutes * 60))
rounds=0
while [ $SECONDS -lt $deadline ] && kill -0 "$E2E_PID" 2>/dev/null && [ ! -s "$SOAK_HANG" ]; do
    soak_round
    rounds=$((rounds + 1))
done

if [ -s "$SOAK_HANG" ]; then
    fail "hang: $(cat "$SOAK_HANG")"
    e2e_wait_exit 30
elif ! kill -0 "$E2E_PID" 2>/dev/null; then
    e2e_wait_exit 5
    fail "the game ended during the soak run with status $E2E_STATUS"
else
    soak_restarts 50
    e2e_keys Escape
    e2e_wait_exit 60 && expect_status 0
fi
soak_stop_watchdog
if [[ "${E2E_STATUS:-}" =~ ^[0-9]+$ ]] && [ "$E2E_STATUS" -gt 128 ]; then
    fail "the game was ended by signal $((E2E_STATUS - 128))"
fi
expect_no_validation_messages

# Memory: the first sample, the one at the end of the first minute, the last; growth after minute one.
first=$(head -n 1 "$SOAK_MEMORY" 2>/dev/null | cut -d' ' -f2)
minute=$(awk '$1 >= 60 { print $2; exit }' "$SOAK_MEMORY" 2>/dev/null)
last=$(tail -n 1 "$SOAK_MEMORY" 2>/dev/null | cut -d' ' -f2)
peak=$(awk '$1 >= 60 && $2 > max { max = $2 } END { print max + 0 }' "$SOAK_MEMORY" 2>/dev/null)
if [ -n "$minute" ] && [ "$((peak - minute))" -gt "$kGrowthLimitKb" ]; then
    fail "resident memory grew by $((peak - minute)) kB after the first minute (limit $kGrowthLimitKb kB)"
fi
frames_line=$(grep -E '^ENGINE: rendered [0-9]+ frames in [0-9.e+-]+ s$' "$E2E_OUT" | tail -n 1)
messages=$(grep -cE 'validation layer: |^(ERROR|WARNING): +messageIdNumber\[|Validation (Performance )?(Error|Warning): \[' \
    "$E2E_OUT" "$E2E_ERR" | awk -F: '{ n += $NF } END { print n + 0 }')
echo "soak: $minutes min, $rounds key-script rounds; resident memory ${first:-?} kB at the first frame," \
    "${minute:-?} kB after 1 minute, ${last:-?} kB at the end (peak after minute one: ${peak:-?} kB);" \
    "${frames_line#ENGINE: }; $messages validation messages"
echo "soak: ${SOAK_RESTART_REPORT:-no new flights}"
echo "soak: memory samples (s kB): $(tr '\n' ',' < "$SOAK_MEMORY" 2>/dev/null | sed 's/,$//; s/,/, /g')"
# On failure lib.sh prints the game's output: without the watchdog's frame counts.
grep -v ' s so far$' "$E2E_OUT" > "$E2E_WORK/stdout-without-counts.log"
E2E_OUT=$E2E_WORK/stdout-without-counts.log
e2e_finish
