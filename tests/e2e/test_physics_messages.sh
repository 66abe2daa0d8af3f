#!/usr/bin/env bash
# The physics steps' own lines in the running game, at 4 frames a second (a quarter of a second,
# 15 steps of 1/60 s, per frame):
# - with fixed steps every frame runs the most steps a frame may (8) and drops the rest, and the
#   game says once, not once a frame, that it now runs slower than real time;
# - with [physics] fixed_steps = false each frame is one step of its own length: nothing is
#   dropped, there is no ghost, and it says so;
# - a replay under fixed_steps = false still flies in steps of 1/60 s, says so, and ends as recorded.
source "$(dirname "$0")/lib.sh"

readonly kSlowerLine="ENGINE: a frame took longer than 8 physics steps; while frames are that long the game runs \
slower than real time"

# run_at <refresh rate> <physics lines> [argument...]: starts the game in a small window.
run_at() {
    local rate=$1 physics=$2
    shift 2
    e2e_write_settings "[window]
width = 320
height = 320
refresh_rate = $rate
[performance]
render_scale = 0.25
target_frame_rate = 0
shadow_map_size = 1024
trilinear_material_maps = false
[physics]
$physics"
    e2e_start "$@"
    e2e_wait_window || e2e_finish
    e2e_wait_first_frame || e2e_finish
}

# quit_and_keep <name>: ends the run in order and keeps its output as <name>.log.
quit_and_keep() {
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_validation_messages
    mv "$E2E_OUT" "$E2E_WORK/$1.log"; mv "$E2E_ERR" "$E2E_WORK/$1.err"
    E2E_OUT=$E2E_WORK/$1.log
}

e2e_prepare_assets

run_at 4 "fixed_steps = true"
e2e_wait_frames 12 || e2e_finish
quit_and_keep fixed
expect_line "ENGINE: at most 8 physics steps in one frame"
[ "$(grep -cxF "$kSlowerLine" "$E2E_OUT")" = 1 ] ||
    fail "'$kSlowerLine' printed $(grep -cxF "$kSlowerLine" "$E2E_OUT") times, not once"

run_at 4 "fixed_steps = false"
e2e_wait_frames 12 || e2e_finish
quit_and_keep variable
expect_line "GAME: no ghost while [physics] fixed_steps = false"
expect_line "ENGINE: at most 1 physics steps in one frame"
expect_no_line_containing "slower than real time"

recorded=$(sed -nE 's/^# (GAME: decided at step .*)$/\1/p' "$VORN_ASSET_DIR/replays/won.replay")
run_at 8 "fixed_steps = false" --replay assets/replays/won.replay
e2e_wait_line "GAME: decided at step " 300 || e2e_finish
quit_and_keep replay
expect_line "ENGINE: the replay flies in fixed physics steps; [physics] fixed_steps = false applies to flights \
from the keyboard only"
expect_line "$recorded"
most=$(sed -nE 's/^ENGINE: at most ([0-9]+) physics steps in one frame$/\1/p' "$E2E_OUT")
[ -n "$most" ] && (( most >= 6 )) || fail "the replay at 8 frames a second took at most '$most' steps in a frame"
e2e_finish
