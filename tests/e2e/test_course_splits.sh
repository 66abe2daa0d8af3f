#!/usr/bin/env bash
# The committed winning flight's splits. Its file is of version 1, so it flies course 1 (a start line
# says so) to its committed decided line, and says a split at a quarter, half and three quarters
# of the course and at the finish: the ship first stands past 38.75, 77.5 and 116.25 m after steps
# 408, 511 and 590 of it flown on the physics alone, and crosses the finish in step 656, each on the
# clock from its first step. With no best kept there is no difference to say. The won screen lists
# them over its heading. The same keys in a version-2 file naming course 1, flown at 10 frames a
# second, say the same lines.
source "$(dirname "$0")/physics_run.sh"

readonly kSplits="GAME: split 1 0:06.80
GAME: split 2 0:08.51
GAME: split 3 0:09.83
GAME: split 4 0:10.93"
recorded=$(sed -nE 's/^# (GAME: decided at step .*)$/\1/p' "$VORN_ASSET_DIR/replays/won.replay")

# splits_band <png>: near-white pixels over the won screen's heading, where the splits stand.
splits_band() {
    convert "$1" -crop 220x90+100+60 +repage -fx '(r > 0.85 && g > 0.85 && b > 0.85) ? 1 : 0' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

physics_run_start --replay assets/replays/won.replay
e2e_wait_line "GAME: split 4 " 120 || e2e_finish
sleep 2
e2e_screenshot "$E2E_WORK/won.png"
band=$(splits_band "$E2E_WORK/won.png")
physics_run_quit
expect_line "GAME: course 1"
expect_line "$recorded"
[ "$(grep -E '^GAME: split ' "$E2E_OUT")" = "$kSplits" ] ||
    fail "the splits are not the committed flight's: $(grep -E '^GAME: split ' "$E2E_OUT" | tr '\n' ';')"
expect_order "GAME: split 3 0:09.83" "GAME: you won" "$recorded" "GAME: course time 0:10.93" "GAME: split 4 0:10.93"
(( band >= 100 )) || fail "no splits listed over the won screen's heading ($band near-white pixels)"

E2E_OUT=$E2E_WORK/second.log
E2E_ERR=$E2E_WORK/second.err
{
    printf 'vorn-replay 2\ncourse 1\n'
    grep -vE '^(#|vorn-replay)' "$VORN_ASSET_DIR/replays/won.replay"
} > "$E2E_WORK/won-course-1.replay"
e2e_write_settings "[window]
width = 240
height = 240
refresh_rate = 10
[performance]
render_scale = 0.5
target_frame_rate = 0"
e2e_start --replay won-course-1.replay
e2e_wait_window || e2e_finish
e2e_wait_line "GAME: split 4 " 300 || e2e_finish
physics_run_quit
expect_line "GAME: course 1"
expect_line "$recorded"
[ "$(grep -E '^GAME: split ' "$E2E_OUT")" = "$kSplits" ] ||
    fail "the splits at 10 frames a second differ: $(grep -E '^GAME: split ' "$E2E_OUT" | tr '\n' ';')"
most=$(sed -nE 's/^ENGINE: at most ([0-9]+) physics steps in one frame$/\1/p' "$E2E_OUT")
[ -n "$most" ] && (( most >= 6 )) || fail "at 10 frames a second, at most '$most' steps in one frame"
e2e_finish
