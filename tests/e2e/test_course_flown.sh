#!/usr/bin/env bash
# Course 7 flown from the keyboard with --course 7 --record: a start line names the course, the
# win becomes course 7's best in "$XDG_DATA_HOME/vorn/best-course-7.replay" (version 2, naming its
# course) and leaves the first course's best.replay as it was; the recording is version 2 with
# "course 7", and --replay of it flies course 7 to the same decided line, in a smaller window at
# another frame rate.
#
# The route (60 steps a second), flown on the physics alone: A for 50 steps slides the ship about
# 3 m left, the brake stops it, W for 245 steps and the brake for 300 bring it to a stand at about
# x = 72, D for 54 slides it about 5 m right, past the bend of the course's lane, the brake stops it
# and W flies it to the finish. It wins after waits of 1 to 240 steps before the first key and with
# each hold up to 6 steps off either way (72 of 72 tries, gaps of up to 2 steps between the holds),
# 70 of 72 at 9 steps off; xdotool's holds came within 2 steps here.
source "$(dirname "$0")/physics_run.sh"

first_best="vorn-replay 1
# the first course's best, kept as it is
656 W"
mkdir -p "$XDG_DATA_HOME/vorn"
printf '%s\n' "$first_best" > "$XDG_DATA_HOME/vorn/best.replay"
seventh=$XDG_DATA_HOME/vorn/best-course-7.replay
recording=seven.replay

physics_run_start --course 7 --record "$recording"
expect_line "GAME: course 7"
expect_line "GAME: no ghost: no best flight kept yet"
xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
xdotool keydown a sleep 0.833 keyup a keydown space sleep 1.5 keyup space keydown w sleep 4.083 keyup w \
    keydown space sleep 5 keyup space keydown d sleep 0.9 keyup d keydown space sleep 1.5 keyup space keydown w
deadline=$((SECONDS + 90))
until grep -qE '^GAME: you (won|lost)$' "$E2E_OUT" || [ $SECONDS -ge $deadline ] ||
    ! kill -0 "$E2E_PID" 2>/dev/null; do
    sleep 0.2
done
xdotool keyup w
physics_run_wait_outcome 1
expect_line "GAME: you won"
e2e_wait_line "GAME: best flight kept in " 30
expect_line "GAME: new best"
expect_line "GAME: best flight kept in \"$seventh\""
physics_run_quit

[ "$(head -n 2 "$seventh" 2>/dev/null | tr '\n' ' ')" = "vorn-replay 2 course 7 " ] ||
    fail "course 7's best is not kept as a version-2 replay of course 7: $(head -n 2 "$seventh" 2>/dev/null | tr '\n' ' ')"
[ "$(cat "$XDG_DATA_HOME/vorn/best.replay")" = "$first_best" ] || fail "the first course's best was changed"
[ "$(ls -A "$XDG_DATA_HOME/vorn" | tr '\n' ' ')" = "best-course-7.replay best.replay " ] ||
    fail "more than the two bests in the folder: $(ls -A "$XDG_DATA_HOME/vorn")"
[ "$(head -n 2 "$E2E_WORK/$recording" 2>/dev/null | tr '\n' ' ')" = "vorn-replay 2 course 7 " ] ||
    fail "the recording does not name course 7 after its version-2 header"
decided=$(grep -E '^GAME: decided at step ' "$E2E_OUT")
echo "flown: $decided; $(grep -E '^GAME: (course time|split)' "$E2E_OUT" | tr '\n' ';')"

# The recording flies course 7 again, whatever the settings' course, to the same decided line.
E2E_OUT=$E2E_WORK/replay.log
E2E_ERR=$E2E_WORK/replay.err
e2e_write_settings "[window]
width = 240
height = 240
refresh_rate = 20
[performance]
render_scale = 0.5
target_frame_rate = 0
[game]
course = 3"
e2e_start --replay "$recording"
e2e_wait_window || e2e_finish
e2e_wait_line "GAME: decided at step " 300
physics_run_quit
expect_line "GAME: course 7"
expect_no_line_containing "GAME: course 3"
expect_line "$decided"
e2e_finish
