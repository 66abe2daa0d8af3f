#!/usr/bin/env bash
# The best flight, kept in a data folder of the test's own. A win flown from the keyboard, with no
# best kept before, says its course time and is kept whole in "$XDG_DATA_HOME/vorn/best.replay"
# (the folder made for it, nothing left beside it). The next start names that flight as the ghost
# with the same course time, and flies with the ghost beside the ship under the validation layer's
# core and synchronisation checks. A replayed win never changes the best.
source "$(dirname "$0")/physics_run.sh"

best=$XDG_DATA_HOME/vorn/best.replay

physics_run_start
expect_line "GAME: no ghost: no best flight kept yet"
physics_run_fly_to_finish 90
expect_line "GAME: you won"
# The new best is flown once more before it is kept: a moment after the win.
e2e_wait_line "GAME: best flight kept in " 30
course=$(sed -nE 's/^GAME: course time ([0-9]+:[0-9]{2}\.[0-9]{2})$/\1/p' "$E2E_OUT")
[ -n "$course" ] || fail "no course time line (there was no best to compare with)"
expect_line "GAME: new best"
expect_line "GAME: best flight kept in \"$best\""
physics_run_quit
[ "$(head -n 1 "$best" 2>/dev/null)" = "vorn-replay 1" ] || fail "the best flight was not kept in $best"
[ "$(ls -A "$XDG_DATA_HOME/vorn")" = best.replay ] || fail "more than the best flight in the folder: $(ls -A "$XDG_DATA_HOME/vorn")"
echo "first run: course time $course; kept: $(grep -v '^#' "$best" | tr '\n' ' ')"

# The next start races it.
E2E_OUT=$E2E_WORK/ghost.log
E2E_ERR=$E2E_WORK/ghost.err
physics_run_start
expect_line "GAME: ghost: your best flight, $course (\"$best\")"
# What the ghost looks like is test_ghost_drawn.sh's; here it is drawn under the layer's checks.
e2e_hold w 2
physics_run_quit

# A replay may beat it or not: it is never kept.
before=$(cat "$best")
E2E_OUT=$E2E_WORK/replay.log
E2E_ERR=$E2E_WORK/replay.err
physics_run_start --replay assets/replays/won.replay
e2e_wait_line "GAME: course time " 120
expect_line_matching "GAME: course time 0:10\.93 \(best $course, [+-]?[0-9]+\.[0-9]{2}\)"
physics_run_quit
[ "$(cat "$best")" = "$before" ] || fail "a replayed flight changed the best"
e2e_finish
