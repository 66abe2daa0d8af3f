#!/usr/bin/env bash
# F7 shows the timing overlay in the top-left corner (a dark panel with white figures and the graph
# of the last frames) and hides it again, and the game quits normally. Every comparison is measured
# against the noise between two shots taken without any input (the obstacle containers keep moving).
source "$(dirname "$0")/lib.sh"

OVERLAY_BOX=160x200+12+12  # inside the overlay's panel, whatever its figures

# changed_pixels <png> <png> <box>: pixels of the box whose colour differs by more than 4 %.
changed_pixels() {
    convert "$1" "$2" -crop "$3" +repage miff:- | compare -metric AE -fuzz 4% - null: 2>&1
}

# shot_until <png> <test command...>: takes shots until the command accepts one, for up to 60 s
# (a frame on the software rasteriser may take a while to arrive).
shot_until() {
    local shot=$1 deadline=$((SECONDS + 60))
    shift
    while [ $SECONDS -lt $deadline ]; do
        e2e_screenshot "$shot"
        "$@" "$shot" && return 0
        sleep 0.5
    done
    return 1
}

# box_count <png> <box> <fx test>: pixels of the box that pass the test.
box_count() {
    convert "$1" -crop "$2" +repage -fx "$3 ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}

e2e_prepare_assets
e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 60
$E2E_FULL_QUALITY"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
sleep 2

e2e_screenshot "$E2E_WORK/still_a.png"
sleep 1
e2e_screenshot "$E2E_WORK/before.png"
NOISE=$(changed_pixels "$E2E_WORK/still_a.png" "$E2E_WORK/before.png" "$OVERLAY_BOX")
echo "noise: $NOISE pixels in the overlay's box"

# The panel covers the whole box, so most of it changes.
overlay_shown() {
    [ "$(changed_pixels "$E2E_WORK/before.png" "$1" "$OVERLAY_BOX")" -gt $((NOISE * 2 + 16000)) ]
}
overlay_hidden() {
    [ "$(changed_pixels "$E2E_WORK/before.png" "$1" "$OVERLAY_BOX")" -le $((NOISE * 2 + 300)) ]
}

e2e_keys F7
shot_until "$E2E_WORK/shown.png" overlay_shown ||
    fail "no overlay after F7: $(changed_pixels "$E2E_WORK/before.png" "$E2E_WORK/shown.png" "$OVERLAY_BOX") pixels changed"

# Under the figures, the graph of the last frames: its frame line (1, 0.8, 0.25) and its green
# target line (0.35, 0.9, 0.45), about (255, 231, 137) and (160, 243, 179) in the sRGB swapchain and
# thinned by their anti-aliased edges, looked for inside the panel, which dims the scene behind it.
PANEL_BOX=238x780+12+12
frame_line=$(box_count "$E2E_WORK/shown.png" "$PANEL_BOX" 'r > 0.95 && g > 0.8 && g < 0.95 && b > 0.4 && b < 0.65')
target_line=$(box_count "$E2E_WORK/shown.png" "$PANEL_BOX" 'g > 0.4 && g - r > 0.12 && g - b > 0.08')
echo "graph: $frame_line pixels of the frame line, $target_line of the target line"
[ "$frame_line" -ge 50 ] || fail "no frame line under the overlay's figures ($frame_line pixels)"
[ "$target_line" -ge 100 ] || fail "no target line under the overlay's figures ($target_line pixels)"

e2e_keys F7
shot_until "$E2E_WORK/hidden.png" overlay_hidden ||
    fail "the overlay stayed after a second F7: $(changed_pixels "$E2E_WORK/before.png" "$E2E_WORK/hidden.png" "$OVERLAY_BOX") pixels differ"

e2e_quit_cleanly
e2e_finish
