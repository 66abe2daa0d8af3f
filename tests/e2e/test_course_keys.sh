#!/usr/bin/env bash
# Choosing the course in the window. Before the flight's first movement key, ] lays out course 2 at
# once (a start line names it, the HUD's course line in the top-left corner changes) and [ goes back
# to course 1; once W has moved the ship, ] changes nothing. A --ghost flight of another course
# gives a warning and no ghost. --course daily flies the course of today's UTC date, worked out
# here from the date: 2 + (days since 1970-01-01 × 7919) mod 9998.
source "$(dirname "$0")/lib.sh"

# course_line_pixels <png>: near-white pixels of the course line's box in the top-left corner.
course_line_pixels() {
    convert "$1" -crop 300x30+5+5 +repage -fx '(r > 0.85 && g > 0.85 && b > 0.85) ? 1 : 0' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

e2e_prepare_assets
e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 60
[performance]
render_scale = 0.5
target_frame_rate = 0"
mkdir -p "$E2E_WORK/flights"
printf 'vorn-replay 2\ncourse 3\n600 W\n' > "$E2E_WORK/flights/third.replay"

e2e_start --ghost flights/third.replay
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
expect_order "GAME: course 1" \
    "WARNING: the ghost flight \"flights/third.replay\" flies course 3, not course 1; racing without a ghost" \
    "GAME: no ghost"
sleep 2
e2e_screenshot "$E2E_WORK/first.png"
first_line=$(course_line_pixels "$E2E_WORK/first.png")
(( first_line >= 40 )) || fail "no course line in the top-left corner ($first_line near-white pixels)"

e2e_keys bracketright
e2e_wait_line "GAME: course 2" 30 || e2e_finish
e2e_wait_line "GAME: flying again" 30
sleep 2
e2e_screenshot "$E2E_WORK/second.png"
changed=$(convert "$E2E_WORK/first.png" "$E2E_WORK/second.png" -crop 300x30+5+5 +repage miff:- |
    compare -metric AE -fuzz 10% - null: 2>&1)
(( ${changed%%.*} >= 20 )) || fail "the course line did not change for course 2 ($changed pixels)"

e2e_keys bracketleft
deadline=$((SECONDS + 30))
until [ "$(grep -cxF "GAME: course 1" "$E2E_OUT")" -ge 2 ] || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
[ "$(grep -cxF "GAME: course 1" "$E2E_OUT")" = 2 ] || fail "[ did not go back to course 1"
# Each course named the ghost's: on course 3 alone it would race it.
[ "$(grep -cxF "GAME: no ghost" "$E2E_OUT")" = 3 ] || fail "not one 'no ghost' line for each course"

# The first movement key: the flight is under way, and ] asks for nothing more.
e2e_hold w 0.5
sleep 1
e2e_keys bracketright
sleep 2
[ "$(grep -c '^GAME: course ' "$E2E_OUT")" = 3 ] || fail "] changed the course once the ship had moved"
[ "$(grep -c '^GAME: flying again' "$E2E_OUT")" = 2 ] || fail "a new flight began after the first key"
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_no_validation_messages

# The course of the day, as this script works it out from today's UTC date (either side of a
# midnight that falls between the two looks).
E2E_OUT=$E2E_WORK/daily.log
E2E_ERR=$E2E_WORK/daily.err
course_of() { echo $((2 + ($1 / 86400 * 7919) % 9998)); }
before=$(date -u +%s)
e2e_start --course daily
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
after=$(date -u +%s)
expect_line_matching "GAME: course ($(course_of "$before"), the course of $(date -u -d "@$before" +%F)|$(course_of "$after"), the course of $(date -u -d "@$after" +%F))"
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_no_validation_messages
e2e_finish
