#!/usr/bin/env bash
# Step captures and screenshots.
# - --capture STEP FILE saves the frame of that physics step, drawn at exactly the step: the committed
#   flight captured at two steps under two frame caps (60 frames a second, one step a frame; 10 a
#   second, six steps a frame) gives the same pictures within a small tolerance, while the two
#   steps' pictures differ.
# - F12 saves the window as a PNG of the window's size in the folder the game was started from
#   (here one without assets, so the game works in the build's asset folder) and prints its path.
# - A step the run never reaches is named in an error line at exit, with status 1.
source "$(dirname "$0")/lib.sh"

readonly kSteps=(150 400)
readonly kSameAtMost=0.002  # normalised RMSE of two captures of one step
readonly kOtherAtLeast=0.05  # ... and of the two steps' captures

# capture_run <rate> <prefix>: replays the committed flight at that frame cap and captures the steps.
capture_run() {
    e2e_write_settings "[window]
width = 320
height = 320
refresh_rate = $1
present_mode_immediate = true
[performance]
render_scale = 0.5
target_frame_rate = 0
shadow_map_size = 1024
trilinear_material_maps = false"
    local arguments=(--replay assets/replays/won.replay) step
    for step in "${kSteps[@]}"; do
        arguments+=(--capture "$step" "$E2E_WORK/$2-$step.png")
    done
    e2e_start "${arguments[@]}"
    e2e_wait_window || return 1
    e2e_wait_line "ENGINE: step ${kSteps[-1]} captured to \"$E2E_WORK/$2-${kSteps[-1]}.png\"" 240 || return 1
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_validation_messages
    cp "$E2E_OUT" "$E2E_WORK/$2.log"
}

rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'; }

e2e_prepare_assets
capture_run 60 steady || e2e_finish
capture_run 10 capped || e2e_finish
most=$(sed -n 's/^ENGINE: at most \([0-9]*\) physics steps in one frame$/\1/p' "$E2E_WORK/capped.log")
[ "${most:-0}" -ge 4 ] || fail "the capped run took at most ${most:-no} steps in a frame, not the 4 or more it is for"
for step in "${kSteps[@]}"; do
    [ "$(identify -format '%wx%h' "$E2E_WORK/steady-$step.png")" = 320x320 ] || fail "capture of step $step is not 320x320"
    difference=$(rmse "$E2E_WORK/steady-$step.png" "$E2E_WORK/capped-$step.png")
    echo "step $step at 60 and at 10 frames a second: normalised RMSE $difference"
    awk -v d="$difference" -v most="$kSameAtMost" 'BEGIN { exit !(d != "" && d <= most) }' ||
        fail "step $step differs between the frame caps by ${difference:-?} (at most $kSameAtMost expected)"
done
apart=$(rmse "$E2E_WORK/steady-${kSteps[0]}.png" "$E2E_WORK/steady-${kSteps[1]}.png")
echo "steps ${kSteps[0]} and ${kSteps[1]}: normalised RMSE $apart"
awk -v d="$apart" -v least="$kOtherAtLeast" 'BEGIN { exit !(d != "" && d >= least) }' ||
    fail "the captures of two steps are alike (${apart:-?}): they do not show their own moments"

# F12, from a folder without assets, with a capture of a step the run never reaches.
shots=$E2E_WORK/shots
mkdir -p "$shots" "$XDG_CONFIG_HOME/vorn"
printf '[window]\nwidth = 360\nheight = 280\n' > "$XDG_CONFIG_HOME/vorn/settings.ini"
e2e_start_in "$shots" "$VORN_GAME" --capture 100000000 never.png
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
e2e_keys F12
e2e_wait_line "ENGINE: screenshot saved to \"$shots/vorn-" 60
saved=$(sed -n 's/^ENGINE: screenshot saved to "\(.*\)"$/\1/p' "$E2E_OUT" | head -n 1)
if [ -n "$saved" ]; then
    [[ "$(basename "$saved")" =~ ^vorn-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}(-[0-9]+)?\.png$ ]] ||
        fail "the screenshot's name is not time-stamped: $saved"
    [ -f "$saved" ] || fail "no file at $saved"
    size=$(identify -format '%wx%h' "$saved" 2>/dev/null)
    [ "$size" = "$(e2e_window_size)" ] || fail "the screenshot is ${size:-unreadable}, the window $(e2e_window_size)"
fi
e2e_keys Escape
e2e_wait_exit 60
expect_status 1
expect_line "ERROR: step 100000000 was never drawn; nothing saved to \"$shots/never.png\""
[ ! -e "$shots/never.png" ] || fail "a file was written for a step never drawn"
expect_no_validation_messages
e2e_finish
