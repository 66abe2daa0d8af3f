#!/usr/bin/env bash
# The window is resized like any desktop program's. At 1000 x 600 and at 500 x 900 the swapchain is
# made anew: the picture fills the new size (no black band, no corner left at the old size), the
# HUD's health ring stands in the new bottom-right corner, and the validation layer, its
# synchronisation checks included, has nothing to say. Then 50 more resizes, ending at 500 x 900,
# leave the live GPU objects and device memory exactly as they were.
source "$(dirname "$0")/lib.sh"

recreations() { grep -c '^ENGINE: the window is now ' "$E2E_OUT"; }
live_objects() { sed -nE 's/^ENGINE: live GPU objects: (.*)$/\1/p' "$E2E_OUT" | tail -n 1; }

# resize_to <width> <height>: resizes the window and waits until the game has drawn a few frames
# at the new size.
resize_to() {
    local before
    before=$(recreations)
    xdotool windowsize --sync "$E2E_WINDOW" "$1" "$2" 2>/dev/null || xdotool windowsize "$E2E_WINDOW" "$1" "$2"
    e2e_wait_swapchain_size "$1 x $2" "$before"
}

# expect_filled <width> <height>: the window at that size shows the scene everywhere and the ring
# in its bottom-right corner.
expect_filled() {
    local shot=$E2E_WORK/window-$1x$2.png
    [ "$(e2e_window_size)" = "$1x$2" ] || fail "the window is $(e2e_window_size), not $1x$2"
    e2e_screenshot "$shot"
    [ "$(identify -format '%wx%h' "$shot")" = "$1x$2" ] || fail "the picture is $(identify -format '%wx%h' "$shot")"
    e2e_expect_scene_everywhere "$shot"
    e2e_expect_health_ring "$shot" $(($1 - 70)) $(($2 - 70))
}

e2e_prepare_assets
e2e_write_settings "[window]
refresh_rate = 60"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame 180 || e2e_finish
# The cursor stays off the window, in the screen's far corner.
read -r screen_width screen_height <<< "$(xdotool getdisplaygeometry)"
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
e2e_wait_frames 3 || e2e_finish

resize_to 1000 600 || e2e_finish
expect_filled 1000 600
resize_to 500 900 || e2e_finish
expect_filled 500 900

before=$(live_objects)
for round in $(seq 1 25); do
    resize_to 700 500 || e2e_finish
    resize_to 500 900 || e2e_finish
done
after=$(live_objects)
echo "live GPU objects before 50 resizes: $before"
echo "live GPU objects after 50 resizes:  $after"
[ -n "$before" ] && [ "$before" = "$after" ] || fail "50 resizes changed the live GPU objects: '$before' to '$after'"
expect_filled 500 900

e2e_quit_cleanly
grep '^ENGINE: the window is now ' "$E2E_OUT" | head -n 2
e2e_finish
