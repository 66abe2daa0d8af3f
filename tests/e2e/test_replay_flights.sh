#!/usr/bin/env bash
# The committed flights replayed at frame rates several-fold apart, in a 320 x 320 window with
# the scene drawn at a quarter of it: with refresh_rate 8 (at most 8 frames per second), and uncapped. One run each: every run must end the way the flight was recorded, with the decided line its
# file records, the won or lost screen and the REPLAY mark on the window; the runs of one flight
# must print the same decided line. The frame rates reached are printed; the capped run must have
# taken several physics steps in one frame.
source "$(dirname "$0")/lib.sh"

readonly kDecisionLimit=300  # seconds; a flight lasts well under a minute, so a run this long has hung

readonly SLOW="[window]
width = 320
height = 320
refresh_rate = 8
[performance]
render_scale = 0.25
target_frame_rate = 0
shadow_map_size = 1024
trilinear_material_maps = false"

readonly FAST="[window]
width = 320
height = 320
refresh_rate = 1000
present_mode_immediate = true
[performance]
render_scale = 0.25
target_frame_rate = 0
shadow_map_size = 1024
trilinear_material_maps = false
pacing_sleeps_when_due = false"

# box_count <png> <box> <fx test>: pixels of the box that pass the test.
box_count() {
    convert "$1" -crop "$2" +repage -fx "$3 ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}

# fly <replay file> <run name> <settings> <width>: replays the flight to its decision, checks the
# window, quits, and prints "<decided line>" into <run name>.decided.
fly() {
    local replay=$1 name=$2 settings=$3 size=$4 shot half
    E2E_OUT=$E2E_WORK/$name.log
    E2E_ERR=$E2E_WORK/$name.err
    e2e_write_settings "$settings"
    e2e_start --replay "assets/replays/$replay"
    e2e_wait_window || return 1
    e2e_wait_line "GAME: decided at step " "$kDecisionLimit" || return 1
    # The outcome screen is drawn from the next frame on.
    sleep 2
    shot=$E2E_WORK/$name.png
    e2e_screenshot "$shot"
    half=$((size / 2))
    (( $(box_count "$shot" "$((size / 4))x20+$half+$half" 'r > 0.85 && g > 0.85 && b > 0.85') >= 20 )) ||
        fail "$name: no outcome text at the centre"
    (( $(box_count "$shot" "90x30+$((size - 100))+5" 'r > 0.7 && g < 0.5 && b < 0.5') >= 10 )) ||
        fail "$name: no REPLAY mark in the top-right corner"
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_validation_messages
    grep -E '^GAME: decided at step ' "$E2E_OUT" > "$E2E_WORK/$name.decided"
    echo "$name: $(cat "$E2E_WORK/$name.decided"); $(sed -nE 's/^ENGINE: rendered ([0-9]+) frames in ([0-9.]+) s$/\1 \2/p' \
        "$E2E_OUT" | awk '{ printf "%.1f frames per second", $1 / $2 }')"
}

e2e_prepare_assets
for flight in won lost; do
    recorded=$(sed -nE 's/^# (GAME: decided at step .*)$/\1/p' "$VORN_ASSET_DIR/replays/$flight.replay")
    [ -n "$recorded" ] || fail "$flight.replay records no decided line"
    for run in slow fast; do
        if [ $run = slow ]; then fly "$flight.replay" "$flight-$run" "$SLOW" 320; else
            fly "$flight.replay" "$flight-$run" "$FAST" 320; fi
        if [ $run = slow ]; then
            # A precondition, not a speed limit: at 8 frames a second a frame holds 7 or 8 steps of
            # 1/60 s, where the uncapped run takes one or two. A capped run without such frames
            # compared nothing with the other.
            most=$(sed -nE 's/^ENGINE: at most ([0-9]+) physics steps in one frame$/\1/p' "$E2E_WORK/$flight-$run.log")
            [ -n "$most" ] && (( most >= 6 )) || fail "$flight at the $run frame rate: at most '$most' steps in one frame"
        fi
        expect_line "GAME: you $flight"
        [ "$(cat "$E2E_WORK/$flight-$run.decided")" = "$recorded" ] ||
            fail "$flight at the $run frame rate: '$(cat "$E2E_WORK/$flight-$run.decided")', recorded '$recorded'"
    done
    other=$([ $flight = won ] && echo lost || echo won)
    ! grep -qx "GAME: you $other" "$E2E_WORK/$flight-slow.log" "$E2E_WORK/$flight-fast.log" ||
        fail "the $flight flight also ended $other"
done
e2e_finish
