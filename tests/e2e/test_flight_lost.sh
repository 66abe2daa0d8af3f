#!/usr/bin/env bash
# A run that ends in a loss, driven by keys only: D pushes the ship against the right wall and the
# brake (Space) settles it there; then W flies it along the wall into the post of the first gate,
# again and again (S backs it off between the runs) until its health is gone. The collision lines
# come first, then the game says it is lost, and the ship is gone with the next walk over the scene
# (nothing collides with it after that); the HUD shows the lost screen and Escape still ends the
# program normally.
#
# How far the ship is from the wall after the push follows the frame times while D is held, which
# another busy process on the machine can stretch: the ship may then pass the post and fly on to
# the finish. A run that ends otherwise ends normally and the game starts again, up to three times.
# Every run must end cleanly; one of them must be lost.
source "$(dirname "$0")/physics_run.sh"

attempts=3

# ram_the_post: one run of the game up to its outcome; succeeds when it is lost.
ram_the_post() {
    local deadline
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
    xdotool keydown d sleep 2.5 keyup d keydown space sleep 1.5 keyup space
    deadline=$((SECONDS + 60))
    until grep -qE '^GAME: you (won|lost)$' "$E2E_OUT" || [ $SECONDS -ge $deadline ] ||
        ! kill -0 "$E2E_PID" 2>/dev/null; do
        xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
        xdotool keydown w sleep 3 keyup w keydown s sleep 1.2 keyup s
    done
    grep -qx 'GAME: you lost' "$E2E_OUT"
}

physics_run_start
for attempt in $(seq 1 $attempts); do
    ram_the_post && break
    [ "$attempt" -lt "$attempts" ] || { fail "no loss in $attempts runs"; break; }
    echo "run $attempt: $(grep -xE 'GAME: you (won|lost)' "$E2E_OUT" || echo 'no outcome within 60 s'); starting again"
    physics_run_quit
    mv "$E2E_OUT" "$E2E_WORK/run-$attempt.log"; mv "$E2E_ERR" "$E2E_WORK/run-$attempt.err"
    physics_run_launch
done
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
e2e_finish
