#!/usr/bin/env bash
# A window side larger than the screen is cut to the screen's with a warning naming the key, its
# value and the size used (an X server would otherwise cut 100000 to its low 16 bits, and the device
# cannot draw that wide): the game runs at the size used, the HUD in its corners, quits normally on
# Escape (no signal) and the validation layer has nothing to say.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
screen=$(e2e_display_size)
read -r screen_width screen_height <<< "${screen/x/ }"
# settings lines | window size | warning lines
cases=("width = 100000|${screen_width}x800|width = 100000 is more than the screen's ${screen_width} pixels; using ${screen_width} instead."
       "width = 100000
height = 0x7fffffff|${screen}|width = 100000 is more than the screen's ${screen_width} pixels; using ${screen_width} instead.
height = 2147483647 is more than the screen's ${screen_height} pixels; using ${screen_height} instead.")
for case in "${cases[@]}"; do
    IFS='|' read -r -d '' lines size warnings <<< "$case"
    warnings=${warnings%$'\n'}
    e2e_write_settings "[window]
$lines
refresh_rate = 60"
    e2e_start
    e2e_wait_window || e2e_finish
    e2e_wait_first_frame 180 || e2e_finish
    e2e_wait_frames 3 || e2e_finish
    [ "$(e2e_window_size)" = "$size" ] || fail "the window is $(e2e_window_size), expected $size for: $lines"
    shot=$E2E_WORK/shot-$size.png
    e2e_screenshot "$shot"
    read -r width height <<< "$(identify -format '%w %h' "$shot")"
    [ "${width}x${height}" = "$size" ] || fail "the screenshot is ${width}x${height}, expected $size"
    e2e_expect_scene_everywhere "$shot"
    e2e_expect_health_ring "$shot" $((width - 70)) $((height - 70))
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    while read -r warning; do
        expect_line "WARNING: $warning"
    done <<< "$warnings"
    [ "$(grep -c '^WARNING' "$E2E_OUT")" = "$(grep -c '' <<< "$warnings")" ] ||
        fail "other warnings: $(grep '^WARNING' "$E2E_OUT")"
    expect_no_line_containing "ERROR"
    expect_no_validation_messages
    mv "$E2E_OUT" "$E2E_WORK/stdout-$size.log"
    mv "$E2E_ERR" "$E2E_WORK/stderr-$size.log"
done
e2e_finish
