#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game from the folder that holds assets/.
# Without a display it starts a virtual one, replays the committed winning flight to its end,
# prints how it ended, saves a screenshot of the won screen and quits with Escape.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

"$repo/scripts/setup.sh"
cd "$repo/build"

if [ -n "${DISPLAY:-}" ] && xdpyinfo > /dev/null 2>&1; then
    exec ./VORN_VK_Solution
fi

echo "play: no display found; starting a virtual display to replay the winning flight"
source "$repo/scripts/xvfb.sh"
vorn_start_xvfb
screenshot="$repo/build/vorn-demo.png"

log="$repo/build/vorn-demo.log"
./VORN_VK_Solution --replay assets/replays/won.replay > "$log" 2>&1 &
game=$!
window=""
for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$game" 2>/dev/null || { wait "$game"; exit $?; }
    sleep 0.2
done
[ -n "$window" ] || { echo "play: the game window did not appear"; kill "$game"; exit 1; }

# The flight is decided after about 11 s of game time; the screen shows it from the next frame on.
for _ in $(seq 1 1500); do
    grep -q "^GAME: decided at step " "$log" && break
    kill -0 "$game" 2>/dev/null || { wait "$game"; cat "$log"; exit 1; }
    sleep 0.2
done
grep -q "^GAME: decided at step " "$log" || { echo "play: the flight was not decided"; kill "$game"; exit 1; }
sleep 1.5
import -window "$window" "$screenshot"
grep -E "^GAME: " "$log"
echo "play: screenshot of the won screen saved to $screenshot (the game's output: $log)"
xdotool key --window "$window" Escape
wait "$game"
