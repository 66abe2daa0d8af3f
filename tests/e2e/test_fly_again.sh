#!/usr/bin/env bash
# Flying again in the same window. The committed winning flight is replayed; R on the won screen
# flies it again, P pauses the second flight for a while (the HUD says so) and resumes it, Enter on
# its won screen starts a third flight, which R restarts at once. Every flight that ends decides
# at the same step with the same health and course time as the recording says, so a new flight is
# the level as at start and a paused flight is the same flight; nothing is loaded twice. The run
# is recorded too: the file holds the last flight alone.
source "$(dirname "$0")/physics_run.sh"

readonly kFlightLimit=240  # seconds; a replayed flight lasts about 11 s

# decided_lines: how many flights have been decided so far.
decided_lines() { grep -c '^GAME: decided at step ' "$E2E_OUT"; }

# wait_decided <count>: waits until that many flights have been decided.
wait_decided() {
    local deadline=$((SECONDS + kFlightLimit))
    until [ "$(decided_lines)" -ge "$1" ]; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$E2E_PID" 2>/dev/null; then
            fail "flight $1 was not decided"
            return 1
        fi
        sleep 0.2
    done
    sleep 1  # the won screen is drawn from the next frame on
}

# centre_text <png>: near-white pixels of the band across the middle where "PAUSED" stands.
centre_text() {
    convert "$1" -crop 200x40+60+118 +repage -fx '(r > 0.85 && g > 0.85 && b > 0.85) ? 1 : 0' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

recorded=$(sed -nE 's/^# (GAME: decided at step .*)$/\1/p' "$VORN_ASSET_DIR/replays/won.replay")
physics_run_start --replay assets/replays/won.replay --record last.replay
wait_decided 1 || e2e_finish

e2e_keys r
e2e_wait_line "GAME: flying again" 30 || e2e_finish
sleep 3
e2e_keys p
e2e_wait_line "GAME: paused at step " 10
sleep 2
shot=$E2E_WORK/paused.png
e2e_screenshot "$shot"
paused_text=$(centre_text "$shot")
(( paused_text >= 40 )) || fail "no PAUSED mark across the middle ($paused_text near-white pixels)"
e2e_keys p
e2e_wait_line "GAME: resumed at step " 10
paused_at=$(sed -nE 's/^GAME: paused at step ([0-9]+)$/\1/p' "$E2E_OUT")
resumed_at=$(sed -nE 's/^GAME: resumed at step ([0-9]+)$/\1/p' "$E2E_OUT")
[ -n "$paused_at" ] && [ "$paused_at" = "$resumed_at" ] ||
    fail "the flight stepped while paused: paused at step '$paused_at', resumed at '$resumed_at'"
wait_decided 2 || e2e_finish

e2e_keys Return
until [ "$(grep -c '^GAME: flying again' "$E2E_OUT")" -ge 2 ] || ! kill -0 "$E2E_PID" 2>/dev/null; do sleep 0.2; done
sleep 2
[ "$(decided_lines)" = 2 ] || fail "the third flight was decided within 2 s"
e2e_keys r
wait_decided 3 || e2e_finish
physics_run_quit

flights=$(grep -c '^GAME: flying again' "$E2E_OUT")
[ "$flights" = 3 ] || fail "$flights new flights, expected 3"
[ "$(grep -cxF "$recorded" "$E2E_OUT")" = 3 ] ||
    fail "the three flights did not all end as recorded ('$recorded'): $(grep '^GAME: decided' "$E2E_OUT" | tr '\n' ';')"
[ "$(grep -cxF 'GAME: course time 0:10.93' "$E2E_OUT")" = 3 ] ||
    fail "not three course times of 0:10.93: $(grep '^GAME: course time' "$E2E_OUT" | tr '\n' ';')"
# Models, textures and pipelines are kept: each loaded or made once.
for model in spaceship space_station_modules container cube; do
    count=$(grep -cxF "TINYOBJ: Loading model from assets/models/$model.obj" "$E2E_OUT")
    [ "$count" = 1 ] || fail "$model.obj loaded $count times"
done
[ "$(grep -cxF 'ENGINE: Creating Tessellation pipeline objects' "$E2E_OUT")" = 1 ] || fail "pipelines made again"
[ "$(grep -c 'Generating irradiance cube' "$E2E_OUT")" = 1 ] || fail "lighting maps made again"
recorded_steps=$(sed -nE 's/^ENGINE: recorded ([0-9]+) physics steps into "last.replay"$/\1/p' "$E2E_OUT")
file_steps=$(grep -vE '^(#|vorn-replay)' "$E2E_WORK/last.replay" 2>/dev/null | awk '{ n += $1 } END { print n + 0 }')
[ -n "$recorded_steps" ] && [ "$recorded_steps" = "$file_steps" ] ||
    fail "the recording holds $file_steps steps, the game said '$recorded_steps'"
# The four flights flew over 2000 steps together; the last one alone well under 1300.
[ "${recorded_steps:-0}" -gt 656 ] && [ "${recorded_steps:-0}" -lt 1300 ] ||
    fail "the recording does not hold the last flight alone ($recorded_steps steps)"
[ "$(sed -n 2,3p "$E2E_WORK/last.replay" 2>/dev/null | tr '\n' ' ')" = "course 1 50 A " ] ||
    fail "the recording does not name the replay's course and start as the replay"
grep -E '^(GAME: (decided|course time|flying again)|ENGINE: recorded)' "$E2E_OUT"
e2e_finish
