#!/usr/bin/env bash
# Under a window manager, another window taking the focus pauses a flight from the keyboard (the
# player has gone elsewhere) and the HUD says so; a replay flies on, as its keys need no player,
# and is decided as its recording says.
source "$(dirname "$0")/physics_run.sh"
source "$(dirname "$0")/window_manager.sh"

OTHER_PID=""
# focus_elsewhere: opens a small window of another program beside the game's and gives it the focus.
focus_elsewhere() {
    xmessage -geometry 200x80+500+500 "another program" 2> /dev/null &
    OTHER_PID=$!
    local other="" deadline=$((SECONDS + 30))
    # xmessage names no process on its window: it is found by its class.
    until other=$(xdotool search --onlyvisible --class xmessage 2>/dev/null | head -n 1) && [ -n "$other" ]; do
        [ $SECONDS -lt $deadline ] || { fail "the other window did not open"; return 1; }
        sleep 0.2
    done
    xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowactivate "$other"
}
close_elsewhere() { kill "$OTHER_PID" 2>/dev/null; wait "$OTHER_PID" 2>/dev/null; }

wm_start || e2e_finish

# A flight from the keyboard.
physics_run_start
e2e_wait_frames 10 || e2e_finish
expect_no_line_containing "GAME: paused at step "
focus_elsewhere || e2e_finish
e2e_wait_line "GAME: paused at step " 10 || e2e_finish
close_elsewhere
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_no_validation_messages
mv "$E2E_OUT" "$E2E_WORK/keyboard.log"; mv "$E2E_ERR" "$E2E_WORK/keyboard.err"

# A replay of the committed winning flight.
recorded=$(sed -nE 's/^# (GAME: decided at step .*)$/\1/p' "$VORN_ASSET_DIR/replays/won.replay")
physics_run_start --replay assets/replays/won.replay
focus_elsewhere || e2e_finish
e2e_wait_line "GAME: decided at step " 240 || e2e_finish
close_elsewhere
expect_no_line_containing "GAME: paused at step "
expect_line "$recorded"
e2e_quit_cleanly
e2e_finish
