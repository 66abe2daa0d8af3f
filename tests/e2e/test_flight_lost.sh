#!/usr/bin/env bash
# A run that ends in a loss, driven by keys and recorded: W and D held together thrust the ship
# forward and to the right, so that it flies along the right wall into the posts of the gates,
# post after post, until its health is gone. Thrust acts per physics step, so the outcome does not
# follow the machine's speed, only the step at which the keys go down: flown on the physics alone,
# holding both from any step between 60 and 700 after the start loses (214 starts tried), with
# either key down up to 10 steps before the other. (The earlier route, pushing to the wall and then
# bursts of W backed off by S, turned on single steps: one run in a few wedged the ship on the deck
# and never lost.) The collision lines come first, then the game says it is lost, and the ship is
# gone with the removal after that step (nothing collides with it after that); the HUD shows the
# lost screen and Escape ends the program normally. Then the recording, replayed in a smaller
# window at another frame rate, must end with the same decided line.
source "$(dirname "$0")/physics_run.sh"

recording=flight.replay
physics_run_start --record "$recording"
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
xdotool keydown w keydown d
deadline=$((SECONDS + 120))
until grep -qE '^GAME: you (won|lost)$' "$E2E_OUT" || [ $SECONDS -ge $deadline ] ||
    ! kill -0 "$E2E_PID" 2>/dev/null; do
    sleep 0.2
done
xdotool keyup w keyup d
physics_run_wait_outcome 5
sleep 2
shot=$E2E_WORK/lost.png
e2e_screenshot "$shot"
text=$(physics_run_hud_text "$shot")
(( text >= 20 )) || fail "no lost screen at the centre ($text near-white pixels)"
physics_run_quit

expect_line "GAME: you lost"
expect_no_line_containing "GAME: you won"
[ "$(grep -c '^GAME: you lost$' "$E2E_OUT")" = 1 ] || fail "the loss was announced more than once"
ship_destroyed='ENGINE: destroying EEntity object with model "assets/models/spaceship.obj"'
expect_order "GAME: you lost" "$ship_destroyed"
collision='^Player pawn collided with something with force: [0-9.e+-]+$'
destroyed_at=$(grep -nxF "$ship_destroyed" "$E2E_OUT" | head -n 1 | cut -d: -f1)
first_collision=$(grep -nE "$collision" "$E2E_OUT" | head -n 1 | cut -d: -f1)
last_collision=$(grep -nE "$collision" "$E2E_OUT" | tail -n 1 | cut -d: -f1)
if [ -z "$first_collision" ]; then
    fail "no collision line"
elif [ -z "$destroyed_at" ] || [ "$last_collision" -gt "$destroyed_at" ]; then
    fail "the ship was not destroyed after its collisions, or collided after it was destroyed"
fi
[ "$(grep -cxF "$ship_destroyed" "$E2E_OUT")" = 1 ] || fail "the ship was destroyed more than once"

# The recording: written at the exit, whole, and flying the same flight.
decided=$(grep -E '^GAME: decided at step [0-9]+ with health 0$' "$E2E_OUT")
[ -n "$decided" ] || fail "no decided line with the health gone"
expect_line_matching "ENGINE: recorded [0-9]+ physics steps into \"$recording\""
[ "$(head -n 2 "$E2E_WORK/$recording" | tr '\n' ' ')" = "vorn-replay 2 course 1 " ] ||
    fail "the recording does not start with its header and its course"
[ -z "$(find "$E2E_WORK" -maxdepth 1 -name "$recording.*")" ] || fail "a temporary file was left beside the recording"

E2E_OUT=$E2E_WORK/replay.log
E2E_ERR=$E2E_WORK/replay.err
e2e_write_settings "[window]
width = 240
height = 240
refresh_rate = 1000
present_mode_immediate = true
[performance]
render_scale = 0.5
target_frame_rate = 0
pacing_sleeps_when_due = false"
e2e_start --replay "$recording"
e2e_wait_window || e2e_finish
e2e_wait_line "GAME: decided at step " 300
physics_run_quit
expect_line "$decided"
e2e_finish
