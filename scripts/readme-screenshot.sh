#!/usr/bin/env bash
# Makes the README's picture, docs/start-view.jpg: the game's start view at full quality (the
# settings' performance section replaced by full quality at the window's resolution, whatever the
# device), on a virtual display of its own, after the first ten frames, with no settings or best
# flight of yours. Builds nothing.
#
#   scripts/readme-screenshot.sh [build folder (default: build)]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
[ -x "$build/VORN_VK_Solution" ] || { echo "screenshot: no game in $build; build it first" >&2; exit 1; }
readonly kFrames=10 kHangLimit=300 kMaxBytes=307200
out=$repo/docs/start-view.jpg

source "$repo/scripts/xvfb.sh"
vorn_start_xvfb
work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-screenshot.XXXXXX")
game=""
trap '[ -z "$game" ] || kill "$game" 2>/dev/null; rm -rf "$work"; kill "$VORN_XVFB_PID" 2>/dev/null' EXIT
# No best flight of the user's, and so no ghost, in the picture.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

# The built asset tree by links, and its settings with a performance section of full quality.
mkdir "$work/assets"
for entry in "$build/assets"/*; do
    [ "$(basename "$entry")" = settings.ini ] || ln -s "$entry" "$work/assets/"
done
awk '/^\[/ { skip = tolower($0) ~ /^\[performance\]/ } !skip' "$build/assets/settings.ini" > "$work/assets/settings.ini"
printf '%s\n' "[performance]" "render_scale = 1" "target_frame_rate = 0" "shadow_map_size = 2048" \
    "trilinear_material_maps = true" "pacing_sleeps_when_due = true" "sh_irradiance = false" \
    "analytic_brdf = false" "hardware_shadow_compare = false" "coarse_reflections = false" \
    >> "$work/assets/settings.ini"
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config

(cd "$work" && exec "$build/VORN_VK_Solution") > "$work/stdout.log" 2>&1 &
game=$!
deadline=$((SECONDS + kHangLimit))
frames=0
while [ "$frames" -lt "$kFrames" ]; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$game" 2>/dev/null; then
        echo "screenshot: the game showed $frames frames and then hung or ended; its output:" >&2
        cat "$work/stdout.log" >&2
        exit 1
    fi
    if grep -q "^ENGINE: first frame presented after" "$work/stdout.log"; then
        kill -USR1 "$game"
    fi
    sleep 0.5
    frames=$(sed -nE 's/^ENGINE: rendered ([0-9]+) frames in .* s so far$/\1/p' "$work/stdout.log" | tail -n 1)
    frames=${frames:-0}
done
window=$(xdotool search --onlyvisible --pid "$game" | head -n 1)
import -window "$window" "$work/shot.png"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 1 300); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.2
done
kill "$game" 2>/dev/null || true
wait "$game" 2>/dev/null || true
game=""

mkdir -p "$repo/docs"
convert "$work/shot.png" -strip -quality 85 -sampling-factor 4:2:0 "$out"
bytes=$(stat -c %s "$out")
if [ "$bytes" -gt "$kMaxBytes" ]; then
    echo "screenshot: $out has $bytes bytes, more than $kMaxBytes" >&2
    exit 1
fi
echo "screenshot: $out ($(identify -format '%wx%h' "$out"), $bytes bytes)"
