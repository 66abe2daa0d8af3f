#!/usr/bin/env bash
# The game's benchmark: runs the built game at 800 x 800 with the frame cap far out of reach and the
# immediate present mode, waits for its first frame, flies a fixed script of keys and mouse drags
# in the corridor for a fixed time, quits with Escape and prints one table: start-up time (process start to the first
# presented frame), frames per second (mean and 1 % low), the GPU milliseconds of every pass, the
# CPU milliseconds of every phase of the frame, and the peak resident memory. The game measures
# and prints the figures itself at exit ([performance] report_timings). Builds nothing.
#
#   scripts/bench.sh [build folder (default: build)] [seconds of flight (default: 20)]
#
# The [performance] section is the one of the build's settings.ini (the shipped values), unless
# VORN_BENCH_PERFORMANCE holds the section's lines instead, to compare settings (an empty value
# gives the full-quality defaults). Uses $DISPLAY when it is set, else starts a virtual display of
# its own. The load average is printed with the figures: other work on the machine slows the game
# down; the process's CPU time per frame is less disturbed by it than the frame rate.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
seconds=${2:-20}
game=$build/VORN_VK_Solution
[ -x "$game" ] || { echo "bench: no game at $game; build it first" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    source "$repo/scripts/xvfb.sh"
    vorn_start_xvfb
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-bench.XXXXXX")
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
    [ -z "${VORN_XVFB_PID:-}" ] || kill "$VORN_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
mkdir -p "$work/assets"
for entry in "$build/assets"/*; do
    [ "$(basename "$entry")" = settings.ini ] || ln -s "$entry" "$work/assets/"
done
if [ -n "${VORN_BENCH_PERFORMANCE+set}" ]; then
    performance=$VORN_BENCH_PERFORMANCE
else
    performance=$(awk '/^\[/ { inside = ($0 ~ /^\[performance\]/); next } inside' "$build/assets/settings.ini" 2>/dev/null |
        grep -vE '^\s*(;|$)|report_timings' || true)
fi
cat > "$work/assets/settings.ini" <<SETTINGS
[window]
width = 800
height = 800
refresh_rate = 10000
present_mode_immediate = true
[performance]
$performance
report_timings = true
SETTINGS

load_before=$(cut -d' ' -f1 /proc/loadavg)
(cd "$work" && exec "$game") > "$work/stdout.log" 2> "$work/stderr.log" &
pid=$!
deadline=$((SECONDS + 120))
until grep -q '^ENGINE: first frame presented after ' "$work/stdout.log"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/stdout.log" "$work/stderr.log"; echo "bench: the game ended early" >&2; exit 1; }
    [ $SECONDS -lt $deadline ] || { echo "bench: no first frame within 120 s" >&2; exit 1; }
    sleep 0.1
done
window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
[ -n "$window" ] || { echo "bench: no window" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true

# The flight, repeated until the time is up: the ship rolls one way and back (Q, E) while the
# camera orbits it with the left mouse button, looking along the corridor, across it and down at
# the deck. Turning by time and orbiting by mouse distance show the same views however fast the
# game runs.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
# orbit <dx> <dy> <steps>: drags the camera by dx, dy pixels per step, a step every 0.1 s.
orbit() {
    xdotool mousedown 1
    for _ in $(seq 1 "$3"); do xdotool mousemove_relative -- "$1" "$2"; sleep 0.1; done
    xdotool mouseup 1
}
xdotool mousemove --window "$window" 400 400
flight_end=$((SECONDS + seconds))
while [ $SECONDS -lt $flight_end ]; do
    orbit 30 0 10; hold q 0.8; orbit 0 -8 8; hold e 0.8
    orbit -30 0 20; hold q 0.8; orbit 0 8 8; hold e 0.8; orbit 30 0 10
done

load_after=$(cut -d' ' -f1 /proc/loadavg)
xdotool key Escape
wait "$pid" || { echo "bench: the game exited with status $?" >&2; exit 1; }
pid=""

value() { sed -n "s/^TIMINGS: $1 //p" "$work/stdout.log" | head -n 1; }
[ -n "$(value frames)" ] || { echo "bench: the game printed no timings" >&2; exit 1; }
if grep -q "immediate present mode" "$work/stdout.log"; then
    echo "bench: the surface has no immediate present mode; measured with FIFO"
fi
row() { printf '| %-34s | %12s |\n' "$1" "$2"; }
row "figure" "value"
echo "|------------------------------------|--------------|"
row "load average before / after" "$load_before / $load_after"
row "performance settings" "$(tr '\n' ' ' <<< "$performance" | sed 's/ *= */=/g; s/ $//')"
row "start-up to first frame (s)" "$(value startup_seconds)"
row "frames measured" "$(value frames)"
row "frames per second, mean" "$(value fps_mean)"
row "frames per second, 1 % low" "$(value fps_1pct_low)"
if [ "$(value timestamp_valid_bits)" = 0 ]; then
    row "GPU passes" "no timestamps"
else
    for pass in shadow emission blur main main.entities main.sky main.fields main.composite main.upscale main.hud; do
        row "GPU $pass (ms)" "$(value "gpu.$pass")"
    done
fi
for phase in wait physics input scene hud uniforms acquire recording submit_and_wait present; do
    row "CPU $phase (ms)" "$(value "cpu.$phase")"
done
row "process CPU per frame (ms)" "$(value process_cpu_ms_per_frame)"
row "peak resident memory (MiB)" "$(value peak_rss_mib)"
