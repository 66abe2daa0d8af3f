#!/usr/bin/env bash
# The playing HUD at 800 x 800: the health ring around (730, 730), white percentage and objectives
# where they belong, nothing changed by F1, keys still reaching the game (Escape quits), no
# "imgui.ini" left behind, and not a word from the validation layer.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 60
$E2E_FULL_QUALITY"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish

# e2e_ring_point <radius> <degrees>: "x y" on a circle around the gauge's centre (y grows downwards).
e2e_ring_point() {
    awk -v r="$1" -v a="$2" 'BEGIN { t = a * atan2(0, -1) / 180; printf "%d %d", 730 + r * cos(t) + 0.5, 730 - r * sin(t) + 0.5 }'
}

shot=$E2E_WORK/hud.png
sleep 1
e2e_screenshot "$shot"

# e2e_ring_colour <png> <x> <y>: whether the pixel has the gauge's colour (0, 0.4, 1), which is
# 170 in the sRGB swapchain for 0.4 in linear light.
e2e_ring_colour() {
    local r g b
    read -r r g b <<< "$(e2e_pixel "$1" "$2" "$3")"
    (( r <= 8 && g >= 162 && g <= 178 && b >= 247 ))
}
# e2e_expect_ring <png>: the full-health arc and its track ring at radius 50 (the right side of the
# ring lies under the percentage); the scene, not the ring, at radii 38 and 63.
e2e_expect_ring() {
    local degrees radius point
    for degrees in 45 90 135 180 225 270 315; do
        point=$(e2e_ring_point 50 "$degrees")
        e2e_ring_colour "$1" $point ||
            fail "ring at radius 50, $degrees degrees ($point) is ($(e2e_pixel "$1" $point)), expected about (0 170 255)"
    done
    for radius in 38 63; do
        for degrees in 90 135 180 225 270; do
            point=$(e2e_ring_point "$radius" "$degrees")
            ! e2e_ring_colour "$1" $point || fail "the ring reaches radius $radius at $degrees degrees ($point)"
        done
    done
}
e2e_expect_ring "$shot"

# e2e_white_pixels <png> <geometry>: how many near-white pixels the region holds.
e2e_white_pixels() {
    convert "$1" -crop "$2" +repage -fx '(r>0.8 && g>0.8 && b>0.8) ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Text bands: "Objectives" at y 710, the two objectives at 740 and 760, the percentage's box.
for band in "Objectives 110x22+20+710" "first-objective 230x18+20+740" "second-objective 200x18+20+760" \
            "percentage 96x42+699+704"; do
    read -r name geometry <<< "$band"
    count=$(e2e_white_pixels "$shot" "$geometry")
    (( count >= 40 )) || fail "only $count near-white pixels in the $name band ($geometry)"
done
# Above the objectives and left of the gauge nothing is white.
for empty in 300x40+20+660 300x100+300+690; do
    count=$(e2e_white_pixels "$shot" "$empty")
    (( count == 0 )) || fail "$count near-white pixels in $empty, where the HUD draws nothing"
done

# F1 passes through ImGui's key callback to the game's: the scene turns to wireframe, the HUD stays.
e2e_keys F1
sleep 2
after=$E2E_WORK/hud-after-f1.png
e2e_screenshot "$after"
changed=$(compare -metric AE -crop 800x600+0+0 "$shot" "$after" null: 2>&1)
(( ${changed%%.*} > 1000 )) || fail "only $changed pixels of the scene changed after F1 (wireframe)"
e2e_expect_ring "$after"
before_text=$(e2e_white_pixels "$shot" 96x42+699+704)
after_text=$(e2e_white_pixels "$after" 96x42+699+704)
(( after_text * 10 >= before_text * 9 && after_text * 10 <= before_text * 11 )) ||
    fail "the percentage changed after F1: $before_text near-white pixels before, $after_text after"

# Escape travels the same chain; the game quits normally.
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
[ ! -e "$E2E_WORK/imgui.ini" ] || fail "imgui.ini was written into the working folder"
[ -z "$(ls "$E2E_WORK" | grep -vxE 'assets|stdout.log|stderr.log|hud.png|hud-after-f1.png')" ] ||
    fail "files written into the working folder: $(ls "$E2E_WORK")"
expect_no_line_containing "ERROR"
expect_no_line_containing "WARNING"
expect_order "ENGINE: initializing controls" "ENGINE: cleaning-up Vulkan" "ENGINE: cleaning-up GLFW"
expect_no_validation_messages
e2e_finish
