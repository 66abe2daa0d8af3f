#!/usr/bin/env bash
# A render scale of 0.5 draws the 3-D scene at half the window's width and height and enlarges it
# over the whole window: the same picture as at full scale, region by region (not a quarter of the
# window, not a stretched corner), softer in the scene and as sharp as before in the HUD, which
# is drawn at the window's resolution. Both runs quit normally without validation messages.
source "$(dirname "$0")/lib.sh"

# run_and_shoot <render scale> <png>: one game run with the first frames settled, one shot, Escape.
run_and_shoot() {
    e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 60
[performance]
render_scale = $1
target_frame_rate = 0"
    e2e_start
    e2e_wait_window || e2e_finish
    e2e_wait_first_frame || e2e_finish
    # The view holds still at the start; a few frames later every part of the window is drawn.
    sleep 3
    e2e_screenshot "$2"
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_line_containing "WARNING: render_scale"
    expect_no_validation_messages
    mv "$E2E_OUT" "$E2E_WORK/stdout-$1.log"
    mv "$E2E_ERR" "$E2E_WORK/stderr-$1.log"
}

e2e_prepare_assets
run_and_shoot 1 "$E2E_WORK/full.png"
run_and_shoot 0.5 "$E2E_WORK/half.png"

e2e_expect_scaled_scene "$E2E_WORK/full.png" "$E2E_WORK/half.png" 12 "half scale"
e2e_finish
