#!/usr/bin/env bash
# The physics debug view: F4 draws the physics world over the scene and F4 again takes it away.
# From the start position the station floor fills the right half of the view; with the view on,
# the edges of the station's collision mesh cross it as light blue-white lines, which the floor
# itself (dark panels with yellow markings) never shows. The ship's hull is drawn in its own cyan
# around the ship at the centre of the view, and nowhere on the floor beside it (lines drawn
# through a wrong view would scatter it over the scene). The game must stay free of validation
# messages with the line pipeline in use.
source "$(dirname "$0")/lib.sh"

SIZE=800
FLOOR_BOX=200x200+500+400  # station floor on the right, no field (nor HUD) in front
SHIP_BOX=200x200+300+300   # the camera's target, the ship, sits at the centre of the view
# The station mesh's line colour after the sRGB swapchain, with room for the glow drawn over it.
LINE_PIXEL="b > 0.75 && r > 0.5 && g > 0.55 && b > r + 0.05"
# The ship hull's line colour.
HULL_PIXEL="r < 0.6 && g > 0.9 && b > 0.9 && b > r + 0.3"

# count_pixels <png> <box> <fx condition>: pixels of the box that meet the condition (r, g, b in 0..1).
count_pixels() {
    convert "$1" -crop "$2" +repage -fx "($3)?1:0" -format "%[fx:int(mean*w*h+0.5)]" info:
}

line_pixels() { count_pixels "$1" "$FLOOR_BOX" "$LINE_PIXEL"; }

# shot_until <png> <min|max> <count>: takes shots until the line pixels reach (min) or fall to (max)
# the count, for up to 60 s; the frame after a key press takes a while on a software renderer.
shot_until() {
    local deadline=$((SECONDS + 60)) n
    while [ $SECONDS -lt $deadline ]; do
        e2e_screenshot "$1"
        n=$(line_pixels "$1")
        if { [ "$2" = min ] && [ "$n" -ge "$3" ]; } || { [ "$2" = max ] && [ "$n" -le "$3" ]; }; then
            echo "$n"
            return 0
        fi
        sleep 0.5
    done
    echo "$n"
    return 1
}

e2e_prepare_assets
e2e_write_settings "[window]
width = $SIZE
height = $SIZE
refresh_rate = 60
$E2E_FULL_QUALITY"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
sleep 2

e2e_screenshot "$E2E_WORK/before.png"
before=$(line_pixels "$E2E_WORK/before.png")
echo "line pixels on the floor before F4: $before"
[ "$before" -le 50 ] || fail "the floor already shows $before line-coloured pixels without the debug view"

e2e_keys F4
on=$(shot_until "$E2E_WORK/on.png" min $((before + 400))) ||
    fail "F4 did not draw the physics lines over the floor ($on line pixels)"
echo "line pixels with the debug view on: $on"
hull_at_ship=$(count_pixels "$E2E_WORK/on.png" "$SHIP_BOX" "$HULL_PIXEL")
hull_on_floor=$(count_pixels "$E2E_WORK/on.png" "$FLOOR_BOX" "$HULL_PIXEL")
echo "hull-coloured pixels: $hull_at_ship around the ship, $hull_on_floor on the floor beside it"
[ "$hull_at_ship" -ge 50 ] || fail "the ship's hull is not drawn around the ship ($hull_at_ship pixels)"
[ "$hull_on_floor" -le 20 ] || fail "hull lines lie on the floor beside the ship ($hull_on_floor pixels)"

e2e_keys F4
off=$(shot_until "$E2E_WORK/off.png" max $((before + 50))) ||
    fail "F4 again did not take the physics lines away ($off line pixels)"
echo "line pixels with the debug view off again: $off"

e2e_quit_cleanly
e2e_finish
