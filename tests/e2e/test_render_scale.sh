#!/usr/bin/env bash
# A render scale of 0.5 draws the 3-D scene at half the window's width and height and enlarges it
# over the whole window: the same picture as at full scale, region by region (not a quarter of the
# window, not a stretched corner), softer in the scene and as sharp as before in the HUD, which
# is drawn at the window's resolution. Both runs quit normally without validation messages.
source "$(dirname "$0")/lib.sh"

SCENE_BOX=600x560+100+60  # the deck, the force field and the ship, clear of the HUD
HUD_TEXT_BOX=104x60+688+700  # the health ring's percentage

# run_and_shoot <render scale> <png>: one game run with the first frames settled, one shot, Escape.
run_and_shoot() {
    e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 60
[performance]
render_scale = $1"
    e2e_start
    e2e_wait_window || e2e_finish
    e2e_wait_first_frame || e2e_finish
    # The view holds still at the start; a few frames later every part of the window is drawn.
    sleep 3
    e2e_screenshot "$2"
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_line_containing "WARNING: render_scale"
    expect_no_validation_messages
    mv "$E2E_OUT" "$E2E_WORK/stdout-$1.log"
    mv "$E2E_ERR" "$E2E_WORK/stderr-$1.log"
}

e2e_prepare_assets
run_and_shoot 1 "$E2E_WORK/full.png"
run_and_shoot 0.5 "$E2E_WORK/half.png"

read -r -a full <<< "$(e2e_cell_means "$E2E_WORK/full.png" "$SCENE_BOX")"
read -r -a half <<< "$(e2e_cell_means "$E2E_WORK/half.png" "$SCENE_BOX")"
echo "cell means at full scale: ${full[*]}"
echo "cell means at half scale: ${half[*]}"
for cell in $(seq 0 15); do
    difference=$((full[cell] - half[cell]))
    [ ${difference#-} -le 12 ] || fail "cell $cell of the scene differs: ${full[cell]} at full scale, ${half[cell]} at half"
done

scene_full=$(e2e_detail "$E2E_WORK/full.png" "$SCENE_BOX")
scene_half=$(e2e_detail "$E2E_WORK/half.png" "$SCENE_BOX")
hud_full=$(e2e_detail "$E2E_WORK/full.png" "$HUD_TEXT_BOX")
hud_half=$(e2e_detail "$E2E_WORK/half.png" "$HUD_TEXT_BOX")
echo "edge strength: scene $scene_full -> $scene_half, HUD text $hud_full -> $hud_half"
awk -v full="$scene_full" -v half="$scene_half" 'BEGIN { exit !(half < 0.8 * full) }' ||
    fail "the scene at half scale is as detailed as at full scale ($scene_half against $scene_full)"
awk -v full="$hud_full" -v half="$hud_half" 'BEGIN { exit !(half > 0.85 * full) }' ||
    fail "the HUD lost its detail at half scale ($hud_half against $hud_full)"
e2e_finish
