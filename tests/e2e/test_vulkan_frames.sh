#!/usr/bin/env bash
# Vulkan comes up for the window, frames keep coming without a word from the validation layer,
# and Escape tears Vulkan down before GLFW.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 60"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish

# Asks for the frame count (SIGUSR1) until 5 frames are out, however long they take up to a limit
# that only a hung game reaches.
readonly kFrames=5 kHangLimit=120
deadline=$((SECONDS + kHangLimit))
frames=0
while [ "$frames" -lt "$kFrames" ]; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$E2E_PID" 2>/dev/null; then
        fail "only $frames frames presented (the game hung or ended)"
        e2e_finish
    fi
    kill -USR1 "$E2E_PID"
    sleep 0.5
    frames=$(sed -nE 's/^ENGINE: rendered ([0-9]+) frames in .* s so far$/\1/p' "$E2E_OUT" | tail -n 1)
    frames=${frames:-0}
done

shot=$E2E_WORK/frame.png
e2e_screenshot "$shot"
# The scene covers the clear colour; the frame must at least not be one flat colour.
colours=$(convert "$shot" -scale 16x16! -unique-colors -format "%w" info:)
[ "${colours:-0}" -ge 8 ] || fail "the frame shows only $colours colours"

e2e_keys Escape
e2e_wait_exit 60
expect_status 0

expect_line "Added instance extension: VK_KHR_surface"
expect_line "Added instance extension: VK_EXT_debug_utils"
expect_line_matching "Added instance extension: VK_KHR_(xcb|xlib)_surface"
expect_line_matching "INFO:  Vulkan operation returned status code: VK_SUCCESS \(in Vulkan at line #[0-9]+\)"
expect_line_matching "INFO: Loading shader file from path\[assets/shader/texture\.vert\]\. \(in .*\)"
expect_line_matching "INFO: Loading shader file from path\[assets/shader/texture\.frag\]\. \(in .*\)"
expect_line_matching "ENGINE: first frame presented after [0-9.e+-]+ s"
expect_line_matching "ENGINE: rendered [0-9]+ frames in [0-9.e+-]+ s"
frames=$(sed -nE 's/^ENGINE: rendered ([0-9]+) frames in [0-9.e+-]+ s$/\1/p' "$E2E_OUT")
[ "${frames:-0}" -ge "$kFrames" ] || fail "the closing count is ${frames:-0} frames, fewer than the $kFrames seen"
expect_no_line_containing "ERROR"
expect_no_line_containing "WARNING"
expect_order "ENGINE: initializing GLFW" "ENGINE: initializing controls" "ENGINE: cleaning-up Vulkan" \
    "ENGINE: cleaning-up GLFW"
expect_no_validation_messages
e2e_finish
