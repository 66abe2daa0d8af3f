#!/usr/bin/env bash
# Full screen with the default 800 x 800: the window, the swapchain and so the screenshot take the
# screen's size (the settings' size is only what GLFW picks the video mode by, and the extent
# warning says they differ); the scene covers the whole screen, unstretched, the HUD sits in its
# corners, and the validation layer (synchronisation included) has nothing to say.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
e2e_write_settings "[window]
fullscreen = true
refresh_rate = 60"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame 180 || e2e_finish
e2e_wait_frames 3 || e2e_finish

screen=$(e2e_display_size)
read -r width height <<< "${screen/x/ }"
[ "$(e2e_window_size)" = "$screen" ] || fail "the window is $(e2e_window_size), the screen $screen"
shot=$E2E_WORK/fullscreen.png
e2e_screenshot "$shot"
[ "$(identify -format '%wx%h' "$shot")" = "$screen" ] || fail "the screenshot is $(identify -format '%wx%h' "$shot")"

e2e_expect_scene_everywhere "$shot"
# The gauge 70 pixels from the bottom-right corner of the screen.
e2e_expect_health_ring "$shot" $((width - 70)) $((height - 70))
# "Objectives" and the two objectives in white, 20 pixels from the left edge, above the bottom.
white=$(convert "$shot" -crop 230x70+20+$((height - 90)) +repage -fx '(r>0.8 && g>0.8 && b>0.8) ? 1 : 0' \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
(( white >= 120 )) || fail "only $white near-white pixels where the objectives belong"

e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_line_matching "WARNING: Swapchain config's extents\[800x800\] do not match the surface capabilities' \
extents\[${screen}\] \(in Vulkan at line #[0-9]+\)"
expect_no_line_containing "ERROR"
expect_no_validation_messages

# The picture keeps its proportions: the field of view is vertical, so the screen's middle square,
# brought to 800 x 800, is the picture of a square 800 x 800 window. A projection for the settings'
# square on the wide screen would stretch the scene sideways.
mv "$E2E_OUT" "$E2E_WORK/fullscreen.log"; mv "$E2E_ERR" "$E2E_WORK/fullscreen.err"
e2e_write_settings "[window]
refresh_rate = 60"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame 180 || e2e_finish
e2e_wait_frames 3 || e2e_finish
window_shot=$E2E_WORK/window.png
e2e_screenshot "$window_shot"
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_no_validation_messages
square=$E2E_WORK/fullscreen-square.png
convert "$shot" -crop "${height}x${height}+$(((width - height) / 2))+0" +repage -resize 800x800! "$square"
read -r -a screen_cells <<< "$(e2e_cell_means "$square" "$E2E_SCENE_BOX")"
read -r -a window_cells <<< "$(e2e_cell_means "$window_shot" "$E2E_SCENE_BOX")"
echo "cell means, the screen's middle square: ${screen_cells[*]}"
echo "cell means, a square window:            ${window_cells[*]}"
for cell in $(seq 0 15); do
    difference=$((screen_cells[cell] - window_cells[cell]))
    [ ${difference#-} -le 16 ] ||
        fail "cell $cell differs: ${screen_cells[cell]} in full screen, ${window_cells[cell]} in the window"
done
e2e_finish
