#!/usr/bin/env bash
# F11 takes the window to full screen at the screen's size, the picture filling it and the HUD's
# ring in its bottom-right corner; F11 again brings the window back at the size and place it had;
# Alt+Enter does what F11 does. The validation layer has nothing to say throughout.
source "$(dirname "$0")/lib.sh"

recreations() { grep -c '^ENGINE: the window is now ' "$E2E_OUT"; }
window_position() { xdotool getwindowgeometry "$E2E_WINDOW" | sed -n 's/.*Position: \([0-9]*,[0-9]*\).*/\1/p'; }

# press_and_wait <size> <key>...: presses the keys and waits until the swapchain is made anew at
# that size ("<width> x <height>") and a few frames are drawn at it.
press_and_wait() {
    local size=$1 before
    shift
    before=$(recreations)
    e2e_keys "$@"
    e2e_wait_swapchain_size "$size" "$before"
}

e2e_prepare_assets
e2e_write_settings "[window]
width = 640
height = 480
refresh_rate = 60"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame 180 || e2e_finish
e2e_wait_frames 3 || e2e_finish
read -r screen_width screen_height <<< "$(xdotool getdisplaygeometry)"
xdotool mousemove $((screen_width - 1)) $((screen_height - 1))
place=$(window_position)
[ "$(e2e_window_size)" = 640x480 ] || fail "the window starts at $(e2e_window_size), not 640x480"

press_and_wait "$screen_width x $screen_height" F11 || e2e_finish
[ "$(e2e_window_size)" = "${screen_width}x$screen_height" ] ||
    fail "in full screen the window is $(e2e_window_size), the screen ${screen_width}x$screen_height"
shot=$E2E_WORK/full-screen.png
e2e_screenshot "$shot"
[ "$(identify -format '%wx%h' "$shot")" = "${screen_width}x$screen_height" ] ||
    fail "the full-screen picture is $(identify -format '%wx%h' "$shot")"
e2e_expect_scene_everywhere "$shot"
e2e_expect_health_ring "$shot" $((screen_width - 70)) $((screen_height - 70))

press_and_wait "640 x 480" F11 || e2e_finish
[ "$(e2e_window_size)" = 640x480 ] || fail "back in a window it is $(e2e_window_size), not 640x480"
[ "$(window_position)" = "$place" ] || fail "back in a window it stands at $(window_position), not $place"
shot=$E2E_WORK/window-again.png
e2e_screenshot "$shot"
e2e_expect_scene_everywhere "$shot"
e2e_expect_health_ring "$shot" $((640 - 70)) $((480 - 70))

press_and_wait "$screen_width x $screen_height" alt+Return || e2e_finish
[ "$(e2e_window_size)" = "${screen_width}x$screen_height" ] || fail "Alt+Enter left the window at $(e2e_window_size)"

e2e_quit_cleanly
e2e_finish
