#!/usr/bin/env bash
# Measures the frame rate of the built game: runs it at 800 x 800 with the frame cap far out of
# reach and the immediate present mode, for a fixed time, then quits it with Escape and divides the
# frames it reports by the seconds it reports. Builds nothing.
#
#   scripts/bench-fps.sh [build folder (default: build)] [seconds (default: 10)]
#
# Uses $DISPLAY when it is set, else starts a virtual display of its own.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
seconds=${2:-10}
game=$build/VORN_VK_Solution
[ -x "$game" ] || { echo "bench-fps: no game at $game; build it first" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    source "$repo/scripts/xvfb.sh"
    vorn_start_xvfb
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-bench.XXXXXX")
trap 'rm -rf "$work"; [ -z "${VORN_XVFB_PID:-}" ] || kill "$VORN_XVFB_PID" 2>/dev/null' EXIT
mkdir -p "$work/assets"
for entry in "$build/assets"/*; do
    [ "$(basename "$entry")" = settings.ini ] || ln -s "$entry" "$work/assets/"
done
cat > "$work/assets/settings.ini" <<SETTINGS
[window]
width = 800
height = 800
refresh_rate = 10000
present_mode_immediate = true
SETTINGS

(cd "$work" && exec "$game") > "$work/stdout.log" 2> "$work/stderr.log" &
pid=$!
window=""
for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/stdout.log"; echo "bench-fps: the game ended early" >&2; exit 1; }
    sleep 0.2
done
[ -n "$window" ] || { kill "$pid"; echo "bench-fps: no window" >&2; exit 1; }

sleep "$seconds"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
wait "$pid"

line=$(grep -E '^ENGINE: rendered [0-9]+ frames in ' "$work/stdout.log" || true)
[ -n "$line" ] || { echo "bench-fps: the game did not report its frames" >&2; exit 1; }
frames=$(sed -E 's/^ENGINE: rendered ([0-9]+) frames in ([0-9.e+-]+) s$/\1/' <<< "$line")
time=$(sed -E 's/^ENGINE: rendered ([0-9]+) frames in ([0-9.e+-]+) s$/\2/' <<< "$line")
if grep -q "immediate present mode" "$work/stdout.log"; then
    echo "bench-fps: the surface has no immediate present mode; measured with FIFO"
fi
awk -v f="$frames" -v t="$time" 'BEGIN { printf "bench-fps: %d frames in %.2f s: %.1f frames per second (800 x 800)\n", f, t, f / t }'
