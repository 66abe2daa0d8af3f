#!/usr/bin/env bash
# A run that ends in a win, driven by keys only: W held flies the ship down the course across the
# finish. The game says it is won, the HUD shows the won screen, the ship is not destroyed before
# Escape ends the program normally.
source "$(dirname "$0")/physics_run.sh"

physics_run_start
xdotool keydown w
physics_run_wait_outcome 90
xdotool keyup w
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
