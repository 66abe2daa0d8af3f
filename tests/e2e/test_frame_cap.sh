#!/usr/bin/env bash
# The frame-rate cap holds the set rate: with refresh_rate = 20 in a small window that the machine
# draws far faster, the game's own count of presented frames grows by at most about 20 a second,
# measured over at least 4 s. An upper bound: a busy machine only makes it lower.
source "$(dirname "$0")/lib.sh"

readonly kRate=20
readonly kMostPerSecond=21.5
readonly kSpan=5  # seconds between the two counts

# frames_so_far: asks the game for its count and prints "<frames> <seconds>" of the new line.
frames_so_far() {
    local before deadline=$((SECONDS + 30))
    before=$(grep -c ' so far$' "$E2E_OUT")
    kill -USR1 "$E2E_PID" 2>/dev/null || return 1
    while [ "$(grep -c ' so far$' "$E2E_OUT")" -le "$before" ]; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
    sed -nE 's/^ENGINE: rendered ([0-9]+) frames in ([0-9.]+) s so far$/\1 \2/p' "$E2E_OUT" | tail -n 1
}

e2e_prepare_assets
e2e_write_settings "[window]
width = 320
height = 320
refresh_rate = $kRate
present_mode_immediate = true
[performance]
render_scale = 0.25
shadow_map_size = 1024
trilinear_material_maps = false"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
# Past the start-up's slow first frames.
e2e_wait_frames 40 || e2e_finish

if read -r frames1 time1 < <(frames_so_far) && sleep "$kSpan" && read -r frames2 time2 < <(frames_so_far); then
    rate=$(awk -v n1="$frames1" -v t1="$time1" -v n2="$frames2" -v t2="$time2" \
        'BEGIN { printf "%.2f", (n2 - n1) / (t2 - t1) }')
    span=$(awk -v t1="$time1" -v t2="$time2" 'BEGIN { printf "%.2f", t2 - t1 }')
    echo "refresh_rate = $kRate: $((frames2 - frames1)) frames in $span s, $rate frames per second"
    awk -v s="$span" 'BEGIN { exit !(s >= 4.0) }' || fail "counted over $span s, not 4 or more"
    awk -v r="$rate" -v most="$kMostPerSecond" 'BEGIN { exit !(r <= most) }' ||
        fail "$rate frames per second with refresh_rate = $kRate (at most $kMostPerSecond expected)"
else
    fail "the game did not answer the request for its frame count"
fi

e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_no_validation_messages
e2e_finish
