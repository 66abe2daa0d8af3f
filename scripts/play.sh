#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game from the folder that holds assets/.
# Without a display it starts a virtual one, plays a short scripted demo, saves a screenshot and
# quits with Escape.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

"$repo/scripts/setup.sh"
cd "$repo/build"

if [ -n "${DISPLAY:-}" ] && xdpyinfo > /dev/null 2>&1; then
    exec ./VORN_VK_Solution
fi

echo "play: no display found; starting a virtual display for a short scripted demo"
source "$repo/scripts/xvfb.sh"
vorn_start_xvfb
screenshot="$repo/build/vorn-demo.png"

log="$repo/build/vorn-demo.log"
./VORN_VK_Solution > "$log" 2>&1 &
game=$!
window=""
for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$game" 2>/dev/null || { wait "$game"; exit $?; }
    sleep 0.2
done
[ -n "$window" ] || { echo "play: the game window did not appear"; kill "$game"; exit 1; }

# Keys pressed before the first frame would act over the whole start-up time.
for _ in $(seq 1 600); do
    grep -q "^ENGINE: first frame presented after" "$log" && break
    kill -0 "$game" 2>/dev/null || { wait "$game"; cat "$log"; exit 1; }
    sleep 0.2
done
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1
# Thrust forward, roll a little each way, zoom the camera in a notch.
xdotool keydown w; sleep 2; xdotool keyup w
xdotool keydown q; sleep 0.5; xdotool keyup q
xdotool keydown e; sleep 0.5; xdotool keyup e
xdotool mousemove --window "$window" 400 400 click 4
sleep 1
import -window "$window" "$screenshot"
echo "play: screenshot saved to $screenshot (the game's output: $log)"
xdotool key Escape
wait "$game"
