#!/usr/bin/env bash
# The playing HUD at 800 x 800: the health ring around (730, 730), white percentage and objectives
# where they belong, nothing changed by F1, keys still reaching the game (Escape quits), no
# "imgui.ini" left behind, and not a word from the validation layer.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 60"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_line "ENGINE: initializing controls" || e2e_finish

# e2e_ring_point <radius> <degrees>: "x y" on a circle around the gauge's centre (y grows downwards).
e2e_ring_point() {
    awk -v r="$1" -v a="$2" 'BEGIN { t = a * atan2(0, -1) / 180; printf "%d %d", 730 + r * cos(t) + 0.5, 730 - r * sin(t) + 0.5 }'
}

# Start-up takes a while on a busy machine: look until the top of the ring shows some blue.
shot=$E2E_WORK/hud.png
for attempt in $(seq 1 60); do
    sleep 1
    e2e_screenshot "$shot"
    read -r r g b <<< "$(e2e_pixel "$shot" 730 680)"
    (( b > 200 )) && break
done
sleep 1
e2e_screenshot "$shot"

# The full-health arc in (0, 0.4, 1) under the track ring in the same colour: 0.4 in linear light
# is 170 in the sRGB swapchain. The right side of the ring lies under the percentage.
for degrees in 45 90 135 180 225 270 315; do
    point=$(e2e_ring_point 50 "$degrees")
    read -r r g b <<< "$(e2e_pixel "$shot" $point)"
    if (( r > 8 || g < 162 || g > 178 || b < 247 )); then
        fail "ring at radius 50, $degrees degrees ($point) is ($r $g $b), expected about (0 170 255)"
    fi
done
# Inside and outside the ring: the clear colour.
for radius in 38 63; do
    for degrees in 90 135 180 225 270; do
        point=$(e2e_ring_point "$radius" "$degrees")
        read -r r g b <<< "$(e2e_pixel "$shot" $point)"
        if (( r > 20 || g > 30 || b > 44 )); then
            fail "radius $radius, $degrees degrees ($point) is ($r $g $b), expected the clear colour"
        fi
    done
done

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

# F1 passes through ImGui's key callback to the game's; the HUD does not change.
e2e_keys F1
sleep 1
after=$E2E_WORK/hud-after-f1.png
e2e_screenshot "$after"
changed=$(compare -metric AE -crop 140x140+660+660 "$shot" "$after" null: 2>&1)
[ "$changed" = 0 ] || fail "$changed pixels of the gauge changed after F1"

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
