#!/usr/bin/env bash
# The ghost is drawn: a translucent cyan ship that stays at the finish and fades out within a
# second. The ghost flies a slow win of this test's own (--ghost), the ship a replay that stops it
# short of the finish and waits there, so the camera, which follows the ship, looks at the ghost
# passing and at the place where it stays. Each step is captured twice, with the ghost and under
# `[game] ghost = false`, and the ghost's share of a picture is what the first adds over the
# second: pixels that are cool (green and blue well above red) and greener or bluer than without.
# - Before its finish and just after it, the ghost covers a ship's worth of pixels.
# - Forty steps past the finish it is where it was five steps past, and fainter.
# - Sixty-one steps past the finish (more than a second) nothing of it is left.
source "$(dirname "$0")/lib.sh"

# The ghost: slide left of the containers in the middle, stop, then 150 steps of thrust and a coast
# down the course; slow, since no ship could stop near the finish by step 656, where the committed
# win crosses it. Its first step holds a key, so its course time in steps is its finishing step:
# 1053 (flown on the physics alone with build/vorn_fly_replay), 0:17.55 on its start line.
readonly kGhostFlight="vorn-replay 1
50 A
50 D
60 B
150 W
3000 -"
readonly kGhostFinish=1053
readonly kGhostTime=0:17.55
# The ship: the same slide, 200 steps of thrust, a coast and the brake, which stop it by step 960
# about 6 m short of where the ghost crosses; then it waits.
readonly kShipFlight="vorn-replay 1
50 A
50 D
60 B
200 W
398 -
400 B
2000 -"
readonly kPassing=$((kGhostFinish - 18))  # the ghost 3 m ahead of the waiting ship
readonly kJustPast=$((kGhostFinish + 5))
readonly kFading=$((kGhostFinish + 40))
readonly kGone=$((kGhostFinish + 61))
readonly kSteps=("$kPassing" "$kJustPast" "$kFading" "$kGone")
readonly kShipAtLeast=100  # ghost pixels of a ship seen from about 10 m at 320 x 240

# run <name> <ghost setting>: flies the ship with the ghost file named, capturing every step.
run() {
    e2e_write_settings "[window]
width = 320
height = 240
[performance]
render_scale = 1
target_frame_rate = 0
shadow_map_size = 1024
trilinear_material_maps = false
[game]
ghost = $2"
    local arguments=(--replay ship.replay --ghost ghost.replay) step
    for step in "${kSteps[@]}"; do
        arguments+=(--capture "$step" "$E2E_WORK/$1-$step.png")
    done
    E2E_OUT=$E2E_WORK/$1.log
    E2E_ERR=$E2E_WORK/$1.err
    e2e_start "${arguments[@]}"
    e2e_wait_window || return 1
    e2e_wait_line "ENGINE: step $kGone captured to \"$E2E_WORK/$1-$kGone.png\"" 240 || return 1
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_validation_messages
    expect_no_line_containing "GAME: decided at step "
}

# ghost_mask <with> <without> <mask>: white where the first picture shows the ghost over the second.
ghost_mask() {
    convert "$1" "$2" -fx '(u.g - u.r > 0.15 && u.b - u.r > 0.15 && (u.g - v.g > 0.03 || u.b - v.b > 0.03)) ? 1 : 0' \
        -colorspace gray "$3"
}

# mask_count_and_centre <mask>: "<pixels> <mean x> <mean y>" of the white pixels.
mask_count_and_centre() {
    convert "$1" -threshold 50% txt:- | awk -F'[,: ]+' '
        /^#/ { next }
        /#FFFFFF|white/ { n++; sx += $1; sy += $2 }
        END { if (n) printf "%d %.1f %.1f\n", n, sx / n, sy / n; else print "0 - -" }'
}

# ghost_gain <with> <without>: the green and blue the ghost adds, summed over its pixels (0-255 each).
ghost_gain() {
    convert "$1" "$2" -fx '(u.g - u.r > 0.15 && u.b - u.r > 0.15) ? max(0, u.g - v.g) + max(0, u.b - v.b) : 0' \
        -format '%[fx:round(255 * mean * w * h)]' info:
}

e2e_prepare_assets
printf '%s\n' "$kGhostFlight" > "$E2E_WORK/ghost.replay"
printf '%s\n' "$kShipFlight" > "$E2E_WORK/ship.replay"
run ghost true || e2e_finish
expect_line_matching "GAME: ghost: .*${kGhostTime//./\\.}.*"
run plain false || e2e_finish
expect_line_matching "GAME: no ghost.*"

declare -A pixels centre_x centre_y gain
for step in "${kSteps[@]}"; do
    ghost_mask "$E2E_WORK/ghost-$step.png" "$E2E_WORK/plain-$step.png" "$E2E_WORK/mask-$step.png"
    read -r pixels[$step] centre_x[$step] centre_y[$step] <<< "$(mask_count_and_centre "$E2E_WORK/mask-$step.png")"
    gain[$step]=$(ghost_gain "$E2E_WORK/ghost-$step.png" "$E2E_WORK/plain-$step.png")
    echo "step $step ($((step - kGhostFinish)) from the ghost's finish): ${pixels[$step]} ghost pixels" \
        "around (${centre_x[$step]}, ${centre_y[$step]}), green and blue added ${gain[$step]}"
done

for step in "$kPassing" "$kJustPast"; do
    (( pixels[$step] >= kShipAtLeast )) ||
        fail "step $step shows ${pixels[$step]} ghost pixels (a ship's worth, $kShipAtLeast or more, expected)"
done
awk -v x1="${centre_x[$kJustPast]}" -v y1="${centre_y[$kJustPast]}" \
    -v x2="${centre_x[$kFading]}" -v y2="${centre_y[$kFading]}" \
    'BEGIN { exit !(x2 != "-" && (x2 - x1)^2 + (y2 - y1)^2 <= 4) }' ||
    fail "the ghost moved after its finish: around (${centre_x[$kJustPast]}, ${centre_y[$kJustPast]}) at step $kJustPast," \
        "(${centre_x[$kFading]}, ${centre_y[$kFading]}) at step $kFading"
(( gain[$kFading] > 0 && gain[$kFading] < gain[$kJustPast] )) ||
    fail "the ghost does not fade: green and blue added ${gain[$kJustPast]} at step $kJustPast, ${gain[$kFading]} at step $kFading"
(( pixels[$kGone] == 0 && gain[$kGone] == 0 )) ||
    fail "the ghost is still there 61 steps after its finish: ${pixels[$kGone]} pixels, green and blue added ${gain[$kGone]}"
e2e_finish
