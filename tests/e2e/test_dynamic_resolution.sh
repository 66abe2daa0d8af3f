#!/usr/bin/env bash
# Dynamic resolution: the scene's scale starts at min_render_scale (the line printed at the start
# says so). With a target frame rate no machine reaches here it stays there; the scene still covers
# the whole window, softer than at full scale, while the HUD keeps its sharpness. With a target any
# machine reaches, the scale climbs to render_scale (each change printed, each higher than the one
# before) and stays, and the shot then shows the same picture, sharper than at the floor and
# softer than at full scale. Validation-clean with the synchronisation checks, like every run.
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
run_and_shoot "$E2E_WORK/full.png" "render_scale = 1
target_frame_rate = 0"
expect_no_line_containing "ENGINE: render scale"
mv "$E2E_OUT" "$E2E_WORK/full.log"; mv "$E2E_ERR" "$E2E_WORK/full.err"

# changes_of <log>: the scales of the changes the log printed, one per line.
changes_of() {
    sed -nE 's/^ENGINE: render scale ([0-9.]+) \(the GPU took [0-9.]+ ms of the last frame\)$/\1/p' "$1"
}

run_and_shoot "$E2E_WORK/climbing.png" "render_scale = 0.75
min_render_scale = 0.3
target_frame_rate = 1" "ENGINE: render scale 0.75 (the GPU took"
expect_line "ENGINE: render scale 0.3 to begin with (between 0.3 and 0.75, for 1 frames per second)"
mapfile -t scales < <(changes_of "$E2E_OUT")
echo "scales while climbing: ${scales[*]}"
[ "${#scales[@]}" -ge 1 ] || fail "the scale did not change"
[ "${scales[-1]}" = 0.75 ] || fail "the scale ended at ${scales[-1]}, not at render_scale 0.75"
previous=0.3
for scale in "${scales[@]}"; do
    awk -v a="$previous" -v b="$scale" 'BEGIN { exit !(b > a) }' ||
        fail "the scale went from $previous to $scale with the target within reach"
    previous=$scale
done
mv "$E2E_OUT" "$E2E_WORK/climbing.log"; mv "$E2E_ERR" "$E2E_WORK/climbing.err"
# Once climbed, the scene at its new scale still fills the window with the same picture.
e2e_expect_scaled_scene "$E2E_WORK/full.png" "$E2E_WORK/climbing.png" 16 "scale 0.75"

run_and_shoot "$E2E_WORK/dynamic.png" "render_scale = 0.75
min_render_scale = 0.3
target_frame_rate = 1000" "ENGINE: render scale 0.3 to begin with"
mapfile -t scales < <(changes_of "$E2E_OUT")
[ "${#scales[@]}" -eq 0 ] || fail "the scale left the floor with the target out of reach: ${scales[*]}"

e2e_expect_scaled_scene "$E2E_WORK/full.png" "$E2E_WORK/dynamic.png" 16 "scale 0.3"
# The climb shows on the screen: at 0.75 the scene holds clearly more detail than at the floor
# (about 9 against 4 here).
climbed=$(e2e_detail "$E2E_WORK/climbing.png" "$E2E_SCENE_BOX")
floor=$(e2e_detail "$E2E_WORK/dynamic.png" "$E2E_SCENE_BOX")
awk -v high="$climbed" -v low="$floor" 'BEGIN { exit !(high > 1.25 * low) }' ||
    fail "the scene at 0.75 is no more detailed than at 0.3 ($climbed against $floor)"
e2e_finish
