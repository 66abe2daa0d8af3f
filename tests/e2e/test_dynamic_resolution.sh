#!/usr/bin/env bash
# Dynamic resolution: with a target frame rate no machine reaches here, the scene's scale goes
# down from render_scale to min_render_scale (each change printed, each lower than the one before)
# and stays there; the scene still covers the whole window, softer than at full scale, while the
# HUD keeps its sharpness. Validation-clean with the synchronisation checks, like every run.
source "$(dirname "$0")/lib.sh"

# run_and_shoot <png> <performance lines> [line to wait for]: one run, one shot once settled, Escape.
run_and_shoot() {
    e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 1000
present_mode_immediate = true
[performance]
$2"
    e2e_start
    e2e_wait_window || e2e_finish
    e2e_wait_first_frame || e2e_finish
    if [ -n "${3:-}" ]; then
        e2e_wait_line "$3" 180 || e2e_finish
    fi
    # The view holds still at the start; a few frames later every part of the window is drawn.
    sleep 3
    e2e_screenshot "$1"
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_validation_messages
}

e2e_prepare_assets
run_and_shoot "$E2E_WORK/full.png" "render_scale = 1"
expect_no_line_containing "ENGINE: render scale"
mv "$E2E_OUT" "$E2E_WORK/full.log"; mv "$E2E_ERR" "$E2E_WORK/full.err"

run_and_shoot "$E2E_WORK/dynamic.png" "render_scale = 0.75
min_render_scale = 0.3
target_frame_rate = 1000" "ENGINE: render scale 0.3 "

mapfile -t scales < <(sed -nE 's/^ENGINE: render scale ([0-9.]+) \(the GPU took [0-9.]+ ms of the last frame\)$/\1/p' \
    "$E2E_OUT")
echo "scales: ${scales[*]}"
[ "${#scales[@]}" -ge 1 ] || fail "the scale did not change"
[ "${scales[-1]}" = 0.3 ] || fail "the scale ended at ${scales[-1]}, not at the floor 0.3"
for i in $(seq 1 $((${#scales[@]} - 1))); do
    awk -v a="${scales[i - 1]}" -v b="${scales[i]}" 'BEGIN { exit !(b < a) }' ||
        fail "the scale rose from ${scales[i - 1]} to ${scales[i]} with the target out of reach"
done
awk -v a="${scales[0]}" 'BEGIN { exit !(a < 0.75) }' || fail "the first change (${scales[0]}) was not below 0.75"

e2e_expect_scaled_scene "$E2E_WORK/full.png" "$E2E_WORK/dynamic.png" 16 "scale 0.3"
e2e_finish
