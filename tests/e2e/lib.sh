# Shared steps of the end-to-end tests: run the real game in a scratch working folder on the
# virtual display ($DISPLAY, started by the test runner), drive it with xdotool, look at it with
# ImageMagick, and check what it printed.
#
# Environment (set by CTest): VORN_GAME (the executable), VORN_ASSET_DIR (the built asset tree).
set -uo pipefail

: "${VORN_GAME:?VORN_GAME must name the game executable}"
: "${VORN_ASSET_DIR:?VORN_ASSET_DIR must name the built asset tree}"
: "${DISPLAY:?the end-to-end tests need a (virtual) X display}"

E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/vorn-e2e.XXXXXX")
E2E_OUT=$E2E_WORK/stdout.log
E2E_ERR=$E2E_WORK/stderr.log
E2E_PID=""
E2E_WINDOW=""
E2E_STATUS=""
E2E_FAILURES=0
# The game keeps the best flight (and reads its own settings) in the user's folders: here they are
# the test's own, never the real home's.
export XDG_DATA_HOME=$E2E_WORK/data XDG_CONFIG_HOME=$E2E_WORK/config

e2e_cleanup() {
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill -9 "$E2E_PID" 2>/dev/null
    fi
    if [ "$E2E_FAILURES" -eq 0 ]; then
        rm -rf "$E2E_WORK"
    else
        echo "e2e: kept $E2E_WORK for inspection"
    fi
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*"
    E2E_FAILURES=$((E2E_FAILURES + 1))
}

# Finish the test script: print the game's output when something failed and set the exit status.
e2e_finish() {
    if [ "$E2E_FAILURES" -gt 0 ]; then
        echo "---- game stdout ----"; cat "$E2E_OUT" 2>/dev/null
        echo "---- game stderr ----"; cat "$E2E_ERR" 2>/dev/null
        exit 1
    fi
    echo "PASS"
    exit 0
}

# Lays out the working folder: assets/ holds links to every entry of the built asset tree except
# the settings file, which each test writes (or leaves out) itself.
e2e_prepare_assets() {
    mkdir -p "$E2E_WORK/assets"
    for entry in "$VORN_ASSET_DIR"/*; do
        [ "$(basename "$entry")" = settings.ini ] && continue
        ln -s "$entry" "$E2E_WORK/assets/"
    done
}

# The [performance] lines of full quality at the window's resolution, without dynamic resolution:
# the picture as the written design draws it, whatever set of defaults the device would get. For
# the tests that look closely at the scene or compare shots of it.
readonly E2E_FULL_QUALITY="[performance]
render_scale = 1
target_frame_rate = 0
shadow_map_size = 2048
trilinear_material_maps = true
pacing_sleeps_when_due = true
sh_irradiance = false
analytic_brdf = false
hardware_shadow_compare = false
coarse_reflections = false"

# e2e_write_settings <file content>
e2e_write_settings() {
    printf '%s\n' "$1" > "$E2E_WORK/assets/settings.ini"
}

# e2e_start [argument...]: starts the game in the working folder with these arguments.
e2e_start() { e2e_start_in "$E2E_WORK" "$VORN_GAME" "$@"; }

# e2e_start_in <folder> <executable> [argument...]: starts that executable in that folder.
e2e_start_in() {
    local folder=$1 executable=$2
    shift 2
    (cd "$folder" && exec "$executable" "$@") > "$E2E_OUT" 2> "$E2E_ERR" &
    E2E_PID=$!
}

# e2e_wait_window [seconds]: waits until the game has mapped its window.
e2e_wait_window() {
    local deadline=$((SECONDS + ${1:-60}))
    while [ $SECONDS -lt $deadline ]; do
        E2E_WINDOW=$(xdotool search --onlyvisible --pid "$E2E_PID" 2>/dev/null | head -n 1)
        [ -n "$E2E_WINDOW" ] && return 0
        if ! kill -0 "$E2E_PID" 2>/dev/null; then
            fail "the game exited before showing its window"
            return 1
        fi
        sleep 0.2
    done
    fail "no window within ${1:-60} s"
    return 1
}

# e2e_wait_line <fixed text> [seconds]: waits until the game has printed a line containing the text.
e2e_wait_line() {
    local deadline=$((SECONDS + ${2:-60}))
    while [ $SECONDS -lt $deadline ]; do
        grep -qF -- "$1" "$E2E_OUT" && return 0
        kill -0 "$E2E_PID" 2>/dev/null || break
        sleep 0.2
    done
    grep -qF -- "$1" "$E2E_OUT" && return 0
    fail "no line containing '$1'"
    return 1
}

# e2e_wait_first_frame [seconds]: waits until the game has presented its first frame.
e2e_wait_first_frame() {
    e2e_wait_line "ENGINE: first frame presented after " "${1:-120}"
}

e2e_window_title() { xdotool getwindowname "$E2E_WINDOW"; }

# Prints "<width>x<height>" of the game window.
e2e_window_size() {
    xdotool getwindowgeometry "$E2E_WINDOW" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p'
}

# e2e_keys <key>...: focuses the game window and types the keys (xdotool key names).
e2e_keys() {
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
    xdotool key --delay 50 "$@"
}

# e2e_hold <key> <seconds>: holds a key down for a while.
e2e_hold() {
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# e2e_drag <button> <x> <y> <dx> <dy>: drags with a mouse button from (x, y) by (dx, dy) in 20
# steps. The game reads the cursor once per frame and turns only motion seen while the button is
# held, so the pauses let a frame see the start and the end position.
e2e_drag() {
    local step
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
    xdotool mousemove --window "$E2E_WINDOW" "$2" "$3"
    sleep 1.5
    xdotool mousedown "$1"
    for step in $(seq 1 20); do
        xdotool mousemove_relative -- $(($4 / 20)) $(($5 / 20))
        sleep 0.1
    done
    xdotool mousemove_relative -- $(($4 % 20)) $(($5 % 20))
    sleep 1.5
    xdotool mouseup "$1"
}

# e2e_screenshot <file>: saves the game window as a PNG.
e2e_screenshot() { import -window "$E2E_WINDOW" "$1"; }

# e2e_pixel <png> <x> <y>: prints "r g b" (0..255) of one pixel.
e2e_pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)] %[fx:int(255*p{$2,$3}.g+0.5)] %[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# e2e_wait_exit [seconds]: waits for the game to end and stores its exit status in E2E_STATUS.
e2e_wait_exit() {
    local deadline=$((SECONDS + ${1:-30}))
    while kill -0 "$E2E_PID" 2>/dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            fail "the game did not exit within ${1:-30} s"
            kill -9 "$E2E_PID" 2>/dev/null
            wait "$E2E_PID" 2>/dev/null
            E2E_STATUS=killed
            return 1
        fi
        sleep 0.2
    done
    wait "$E2E_PID"
    E2E_STATUS=$?
    return 0
}

expect_status() {
    [ "$E2E_STATUS" = "$1" ] || fail "exit status $E2E_STATUS, expected $1"
}

# expect_line <exact line>: the game printed this whole line on standard output.
expect_line() {
    grep -qxF -- "$1" "$E2E_OUT" || fail "missing output line: $1"
}

# expect_line_matching <extended regex>: some whole stdout line matches.
expect_line_matching() {
    grep -qxE -- "$1" "$E2E_OUT" || fail "no output line matches: $1"
}

expect_no_line_containing() {
    ! grep -qF -- "$1" "$E2E_OUT" || fail "unexpected output line containing: $1"
}

# expect_order <line> <line>...: the exact lines appear on stdout in this order.
expect_order() {
    local previous=0 line number
    for line in "$@"; do
        number=$(grep -nxF -- "$line" "$E2E_OUT" | head -n 1 | cut -d: -f1)
        if [ -z "$number" ]; then
            fail "missing output line: $line"
            return
        fi
        if [ "$number" -le "$previous" ]; then
            fail "line out of order: $line"
        fi
        previous=$number
    done
}

# e2e_quit_cleanly: Escape ends the game, which exits with status 0 having printed no error and no
# message of the validation layer.
e2e_quit_cleanly() {
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_line_containing "ERROR"
    expect_no_validation_messages
}

# e2e_wait_swapchain_size "<width> x <height>" <count before>: waits until the game has made its
# swapchain anew more often than the count before, at that size, and drawn a few frames at it.
e2e_wait_swapchain_size() {
    local size=$1 before=$2 deadline=$((SECONDS + 60))
    until [ "$(grep -c '^ENGINE: the window is now ' "$E2E_OUT")" -gt "$before" ] &&
        tail -n 50 "$E2E_OUT" | grep -q "^ENGINE: the window is now $size "; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$E2E_PID" 2>/dev/null; then
            fail "the swapchain was not made anew at $size"
            return 1
        fi
        sleep 0.1
    done
    e2e_wait_frames 1 || return 1
    local frames
    frames=$(sed -n 's/^ENGINE: rendered \([0-9]*\) frames in .* so far$/\1/p' "$E2E_OUT" | tail -n 1)
    e2e_wait_frames $((frames + 3))
}

# Any message of the validation layer fails the test, whichever path reported it.
expect_no_validation_messages() {
    if grep -qF "validation layer: " "$E2E_ERR"; then
        fail "validation layer reported:"; grep -F "validation layer: " "$E2E_ERR" | head -n 20
    fi
    if grep -qE '^(ERROR|WARNING): +messageIdNumber\[' "$E2E_OUT"; then
        fail "validation layer reported:"; grep -E '^(ERROR|WARNING): +messageIdNumber\[' "$E2E_OUT" | head -n 20
    fi
    # Before the framework's messenger exists (device and swapchain creation) the layer writes its
    # messages in its own format to standard output.
    if grep -qE 'Validation (Performance )?(Error|Warning): \[' "$E2E_OUT" "$E2E_ERR"; then
        fail "validation layer reported:"; grep -hE 'Validation (Performance )?(Error|Warning): \[' "$E2E_OUT" "$E2E_ERR" | head -n 20
    fi
}

# e2e_wait_frames <count> [seconds]: waits until the game has presented at least <count> frames,
# asking with SIGUSR1 (call it after the first frame, once the game handles the signal).
e2e_wait_frames() {
    local deadline=$((SECONDS + ${2:-120})) frames
    while [ $SECONDS -lt $deadline ]; do
        kill -USR1 "$E2E_PID" 2>/dev/null || break
        sleep 0.5
        frames=$(sed -n 's/^ENGINE: rendered \([0-9]*\) frames in .* so far$/\1/p' "$E2E_OUT" | tail -n 1)
        [ -n "$frames" ] && [ "$frames" -ge "$1" ] && return 0
    done
    fail "fewer than $1 frames presented"
    return 1
}

# e2e_display_size: "<width>x<height>" of the virtual screen.
e2e_display_size() { xdotool getdisplaygeometry | tr ' ' x; }

# e2e_expect_health_ring <png> <centre x> <centre y>: the full-health gauge around the centre: its
# colour (0, 0.4, 1), which is about (0, 170, 255) in the sRGB swapchain, at radius 50 on the side
# clear of the percentage, and not at radii 38 and 63.
e2e_expect_health_ring() {
    local degrees radius x y r g b
    for radius in 50 38 63; do
        for degrees in 90 135 180 225 270; do
            read -r x y <<< "$(awk -v cx="$2" -v cy="$3" -v r="$radius" -v a="$degrees" \
                'BEGIN { t = a * atan2(0, -1) / 180; printf "%d %d", cx + r * cos(t) + 0.5, cy - r * sin(t) + 0.5 }')"
            read -r r g b <<< "$(e2e_pixel "$1" "$x" "$y")"
            if (( r <= 8 && g >= 162 && g <= 178 && b >= 247 )); then
                [ "$radius" = 50 ] || fail "the ring reaches radius $radius at $degrees degrees ($x, $y)"
            else
                [ "$radius" != 50 ] || fail "no ring at radius 50, $degrees degrees ($x, $y): ($r $g $b)"
            fi
        done
    done
}

# e2e_expect_scene_everywhere <png>: every cell of a 6 x 4 grid over the picture shows detail (a
# grey-level spread of at least 4 of 255), so the scene covers the whole window, not a corner.
e2e_expect_scene_everywhere() {
    local width height x y spread
    read -r width height <<< "$(identify -format '%w %h' "$1")"
    for y in 0 1 2 3; do
        for x in 0 1 2 3 4 5; do
            spread=$(convert "$1" -crop $((width / 6))x$((height / 4))+$((x * width / 6))+$((y * height / 4)) +repage \
                -colorspace gray -format '%[fx:round(255*standard_deviation)]' info:)
            # An undrawn cell is one flat colour (spread 0); a cell of deck in the walls' shadow
            # still shows its markings dimly (spread 7).
            (( spread >= 4 )) || fail "cell ($x, $y) of the $width x $height picture is flat (spread $spread)"
        done
    done
}

# e2e_cell_means <png> <box>: the mean grey level (0-255) of each cell of a 4 x 4 grid over the box
# (a box of 600 x 560).
e2e_cell_means() {
    local x y
    for y in 0 1 2 3; do
        for x in 0 1 2 3; do
            convert "$1" -crop "$2" +repage -crop 150x140+$((x * 150))+$((y * 140)) +repage \
                -colorspace gray -format '%[fx:round(255*mean)] ' info:
        done
    done
}

# e2e_detail <png> <box>: the mean strength of the edges in the box (0-255).
e2e_detail() {
    convert "$1" -crop "$2" +repage -colorspace gray -morphology Convolve Laplacian:0 -format '%[fx:255*mean]' info:
}

# The start view's regions shared by the tests of a scaled scene: the deck, the force field and
# the ship, clear of the HUD; and the health ring's percentage.
readonly E2E_SCENE_BOX=600x560+100+60
readonly E2E_HUD_TEXT_BOX=104x60+688+700

# e2e_expect_scaled_scene <full png> <scaled png> <cell tolerance> <name of the scale>: the scene
# drawn at a lower scale is the same picture region by region (each cell's mean grey within the
# tolerance), softer (under 0.8 of the edge strength), and the HUD keeps its sharpness (over 0.85).
e2e_expect_scaled_scene() {
    local full scaled cell difference scene_full scene_scaled hud_full hud_scaled
    read -r -a full <<< "$(e2e_cell_means "$1" "$E2E_SCENE_BOX")"
    read -r -a scaled <<< "$(e2e_cell_means "$2" "$E2E_SCENE_BOX")"
    echo "cell means at full scale: ${full[*]}"
    echo "cell means at $4: ${scaled[*]}"
    for cell in $(seq 0 15); do
        difference=$((full[cell] - scaled[cell]))
        [ ${difference#-} -le "$3" ] ||
            fail "cell $cell of the scene differs: ${full[cell]} at full scale, ${scaled[cell]} at $4"
    done
    scene_full=$(e2e_detail "$1" "$E2E_SCENE_BOX")
    scene_scaled=$(e2e_detail "$2" "$E2E_SCENE_BOX")
    hud_full=$(e2e_detail "$1" "$E2E_HUD_TEXT_BOX")
    hud_scaled=$(e2e_detail "$2" "$E2E_HUD_TEXT_BOX")
    echo "edge strength: scene $scene_full -> $scene_scaled, HUD text $hud_full -> $hud_scaled"
    awk -v full="$scene_full" -v low="$scene_scaled" 'BEGIN { exit !(low < 0.8 * full) }' ||
        fail "the scene at $4 is as detailed as at full scale ($scene_scaled against $scene_full)"
    awk -v full="$hud_full" -v low="$hud_scaled" 'BEGIN { exit !(low > 0.85 * full) }' ||
        fail "the HUD lost its detail with the scene at $4 ($hud_scaled against $hud_full)"
}
