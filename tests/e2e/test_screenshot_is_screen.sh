#!/usr/bin/env bash
# A screenshot is what the window shows. With the flight paused every frame is the same picture, so
# the PNG that F12 saves and the window read back from the X server (ImageMagick's import) hold the
# same frame, the HUD with its "PAUSED" included: their normalised RMSE is under kSameBelow. The
# bound is checked to have teeth on this very picture: the saved PNG with red and blue swapped,
# turned upside down, or without the HUD's health ring each differ from the window by more.
source "$(dirname "$0")/lib.sh"

readonly kSameBelow=0.01

rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'; }

# frames_so_far: the frame count the game last reported on SIGUSR1.
frames_so_far() { sed -n 's/^ENGINE: rendered \([0-9]*\) frames in .* so far$/\1/p' "$E2E_OUT" | tail -n 1; }

# expect_apart <what> <png>: the window's picture and this one differ beyond the bound.
expect_apart() {
    local difference
    difference=$(rmse "$E2E_WORK/window.png" "$2")
    echo "window against the screenshot $1: normalised RMSE $difference"
    awk -v d="$difference" -v bound="$kSameBelow" 'BEGIN { exit !(d != "" && d >= bound) }' ||
        fail "the screenshot $1 is as close to the window (${difference:-?}) as the bound allows: the check would miss it"
}

e2e_prepare_assets
e2e_write_settings "[window]
width = 320
height = 240
[performance]
render_scale = 1
target_frame_rate = 0
shadow_map_size = 1024
trilinear_material_maps = false"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
# The cursor stays off the window, in the screen's far corner.
read -r screen_width screen_height <<< "$(xdotool getdisplaygeometry)"
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
e2e_keys p
e2e_wait_line "GAME: paused at step " 30 || e2e_finish
# The frames from here on are drawn paused; F12 comes after a few of them.
e2e_wait_frames 1 || e2e_finish
e2e_wait_frames $(($(frames_so_far) + 3)) || e2e_finish
e2e_keys F12
e2e_wait_line "ENGINE: screenshot saved to \"$E2E_WORK/vorn-" 60 || e2e_finish
saved=$(sed -n 's/^ENGINE: screenshot saved to "\(.*\)"$/\1/p' "$E2E_OUT" | head -n 1)
# The window shows at least the frame saved.
e2e_wait_frames $(($(frames_so_far) + 3)) || e2e_finish
e2e_screenshot "$E2E_WORK/window.png"
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_no_validation_messages
expect_no_line_containing "GAME: resumed at step "

size=$(identify -format '%wx%h' "$saved" 2>/dev/null)
[ "$size" = "$(identify -format '%wx%h' "$E2E_WORK/window.png")" ] || fail "the screenshot is ${size:-unreadable}, the window $(identify -format '%wx%h' "$E2E_WORK/window.png")"
difference=$(rmse "$E2E_WORK/window.png" "$saved")
echo "window against the screenshot: normalised RMSE $difference"
awk -v d="$difference" -v bound="$kSameBelow" 'BEGIN { exit !(d != "" && d < bound) }' ||
    fail "the screenshot differs from the window by ${difference:-?} (under $kSameBelow expected)"

convert "$saved" -separate -swap 0,2 -combine "$E2E_WORK/swapped.png"
expect_apart "with red and blue swapped" "$E2E_WORK/swapped.png"
convert "$saved" -flip "$E2E_WORK/flipped.png"
expect_apart "upside down" "$E2E_WORK/flipped.png"
# The ring's colour is (0, 0.4, 1) in the sRGB swapchain, about (0, 170, 255); the deck is dark.
convert "$saved" -fuzz 6% -fill black -opaque 'rgb(0,170,255)' "$E2E_WORK/no-ring.png"
expect_apart "without the health ring" "$E2E_WORK/no-ring.png"
e2e_finish
