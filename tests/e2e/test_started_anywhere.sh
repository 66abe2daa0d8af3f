#!/usr/bin/env bash
# The game started from folders without an asset tree (the folder above the build folder, as from
# a checkout's root; the root folder; an empty folder) finds the tree beside its executable, says
# where, shows its first frame and quits on Escape with status 0. File names given on the command
# line still count from the folder it was started in.
source "$(dirname "$0")/lib.sh"

build=$(realpath "$(dirname "$VORN_GAME")")
[ "$(realpath "$VORN_ASSET_DIR")" = "$build/assets" ] || fail "the asset tree $VORN_ASSET_DIR is not beside the game"
found="ENGINE: assets found in \"$build\""
runs=0

# play_from <folder> [argument...]: starts the game there, waits for its first frame, quits.
play_from() {
    local folder=$1
    shift
    runs=$((runs + 1))
    E2E_OUT=$E2E_WORK/out-$runs.log
    E2E_ERR=$E2E_WORK/err-$runs.log
    e2e_start_in "$folder" "$VORN_GAME" "$@"
    e2e_wait_window && e2e_wait_first_frame
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_line "$found"
    [ "$(head -n 1 "$E2E_OUT")" = "$found" ] || fail "from $folder: the first line is not the found line"
    [ "$(grep -c "^ENGINE: assets found in " "$E2E_OUT")" = 1 ] || fail "from $folder: not one found line"
    expect_no_line_containing "ERROR: "
    expect_no_validation_messages
}

play_from "$(dirname "$build")"
play_from /

# From an empty folder, with a flight to replay and one to record named relative to it.
elsewhere=$(realpath "$E2E_WORK")/elsewhere
mkdir -p "$elsewhere/flights"
printf 'vorn-replay 1\n30 W\n' > "$elsewhere/flights/short.replay"
play_from "$elsewhere" --replay flights/short.replay --record flights/new.replay
[ -f "$elsewhere/flights/new.replay" ] || fail "no recording in the folder the game was started in"
grep -qF " physics steps into \"$elsewhere/flights/new.replay\"" "$E2E_OUT" ||
    fail "no line saying the flight was recorded into $elsewhere/flights/new.replay"
[ ! -e "$build/flights" ] || fail "the recording went beside the asset tree"
e2e_finish
