#!/usr/bin/env bash
# A run that ends in a win, driven by keys only. The containers float along the middle of the
# corridor (and sink slowly once the ceiling has pushed them down), while the rings and the
# crossing's pylon close the course more than about 5 m to the side. So the ship is moved about
# 3 m to the left and W held flies it straight down the course past the containers across the
# finish. The sideways move: A held for a while, D held as long to take the speed away again, and
# the brake (Space) for what is left. A held key's thrust grows with the frame time, so the time
# is worked out from the frame time measured first. The game says it is won, the HUD shows the
# won screen, the ship is not destroyed before Escape ends the program normally.
#
# The distance still follows the frame times while the keys are held, which another busy process
# on the machine can stretch: a run that ends otherwise (lost, or stuck) ends normally and the game
# starts again, up to three times. Every run must end cleanly; one of them must be won.
source "$(dirname "$0")/physics_run.sh"

ship_mass=3.6845 thrust=1000 offset=3.2 attempts=3

# fly_to_the_finish: one run of the game up to its outcome; succeeds when it is won.
fly_to_the_finish() {
    local frame_time hold deadline
    frame_time=$(physics_run_frame_time)
    [ -n "$frame_time" ] || { fail "no frame counts from the game"; return 1; }
    # Each frame a key is held adds thrust * frame_time^2 / mass to the speed, so h seconds of A
    # reach v = thrust * frame_time * h / mass, and h more of D bring the ship to rest v * h further on.
    hold=$(awk -v r="$frame_time" -v m="$ship_mass" -v f="$thrust" -v d="$offset" \
        'BEGIN { printf "%.3f\n", sqrt(d * m / (f * r)) }')
    echo "frame time $frame_time s: A and D held for $hold s each"
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
    # One xdotool run, so that no process start-up lengthens a hold.
    xdotool keydown a sleep "$hold" keyup a keydown d sleep "$hold" keyup d keydown space sleep 1.5 keyup space \
        keydown w
    deadline=$((SECONDS + 60))
    until grep -qE '^GAME: you (won|lost)$' "$E2E_OUT" || [ $SECONDS -ge $deadline ] ||
        ! kill -0 "$E2E_PID" 2>/dev/null; do
        sleep 0.2
    done
    xdotool keyup w
    grep -qx 'GAME: you won' "$E2E_OUT"
}

physics_run_start
for attempt in $(seq 1 $attempts); do
    fly_to_the_finish && break
    [ "$attempt" -lt "$attempts" ] || { fail "no win in $attempts runs"; break; }
    echo "run $attempt: $(grep -xE 'GAME: you (won|lost)' "$E2E_OUT" || echo 'no outcome within 60 s'); starting again"
    physics_run_quit
    mv "$E2E_OUT" "$E2E_WORK/run-$attempt.log"; mv "$E2E_ERR" "$E2E_WORK/run-$attempt.err"
    physics_run_launch
done
sleep 2
shot=$E2E_WORK/won.png
e2e_screenshot "$shot"
text=$(physics_run_hud_text "$shot")
(( text >= 20 )) || fail "no won screen at the centre ($text near-white pixels)"
ship_destroyed='ENGINE: destroying EEntity object with model "assets/models/spaceship.obj"'
! grep -qxF "$ship_destroyed" "$E2E_OUT" || fail "the ship was destroyed before the end"
physics_run_quit

expect_line "GAME: you won"
expect_no_line_containing "GAME: you lost"
e2e_finish
