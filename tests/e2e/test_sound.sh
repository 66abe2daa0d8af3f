#!/usr/bin/env bash
# The game's sound, heard through the mix OpenAL Soft writes to a file instead of a sound card
# (ALSOFT_CONF naming the wave writer), and measured with build/vorn_loudness:
# - the hits of a replayed flight sound at their steps: an onset within 100 ms of each hit's step
#   (step ÷ 60 after the flight's first sound, which is its first step's engine hum), and the same
#   steps give the same onsets at 10 and at 60 frames per second; the committed lost flight's one
#   hit, and the loss sting 45 steps after it;
# - the committed winning flight's finish chimes at its finish step;
# - the engine's hum is louder while W is held than while idle;
# - effects_volume = 0 leaves the flight silent, and M mutes the music;
# - a sound system that cannot be opened says so and the game plays and decides as usual.
# The times are positions in the written mix, never how long anything took.
source "$(dirname "$0")/lib.sh"

build=$(dirname "$VORN_GAME")
loudness=$build/vorn_loudness
readonly kTolerance=0.100  # seconds between a step's time and its sound's onset in the mix

e2e_prepare_assets

# A flight that rams its way down the middle of the course: a graze at step 138, hits that break a
# container at 159 and 451, and one at 535 that destroys the ship (vorn_fly_replay --events).
cat > "$E2E_WORK/rammed.replay" <<'EOF'
vorn-replay 1
600 W
EOF
# Idle for two seconds, then the main thrust until the ship's first hit at step 258 and on, until
# it is destroyed at step 826.
cat > "$E2E_WORK/thrust.replay" <<'EOF'
vorn-replay 1
120 -
600 W
EOF

# settings <refresh rate> <effects volume> <music volume>
settings() {
    e2e_write_settings "[window]
width = 320
height = 240
refresh_rate = $1
[performance]
render_scale = 0.5
target_frame_rate = 0
shadow_map_size = 1024
trilinear_material_maps = false
[audio]
volume = 1
effects_volume = $2
music_volume = $3"
}

# with_mix <name> [argument...]: starts the game writing its mix to <name>.wav.
with_mix() {
    local name=$1
    shift
    printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$E2E_WORK/$name.wav" > "$E2E_WORK/$name.alsoft"
    E2E_OUT=$E2E_WORK/$name.log
    E2E_ERR=$E2E_WORK/$name.err
    ALSOFT_CONF=$E2E_WORK/$name.alsoft e2e_start "$@"
}

# replay_to_end <name> <replay> [seconds after the decision]: the replay, written to <name>.wav.
replay_to_end() {
    with_mix "$1" --replay "$2"
    e2e_wait_window || return 1
    e2e_wait_line "GAME: decided at step " 300 || return 1
    e2e_wait_line "ENGINE: sound through " 5 || return 1
    sleep "${3:-1.5}"
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_validation_messages
}

# near <seconds> <file of onsets>: whether an onset lies within the tolerance of that time.
near() {
    awk -v t="$1" -v tol="$kTolerance" '{ d = $1 - t; if (d < 0) d = -d; if (d <= tol) found = 1 } END { exit !found }' "$2"
}

# onsets_at_steps <name> <step>...: each step's sound within the tolerance of its time in <name>.wav.
onsets_at_steps() {
    local name=$1 start step
    shift
    start=$("$loudness" "$E2E_WORK/$name.wav" start 0.0003)
    awk -v s="$start" 'BEGIN { exit !(s >= 0) }' || { fail "$name: the mix is silent"; return 1; }
    "$loudness" "$E2E_WORK/$name.wav" onsets 2 > "$E2E_WORK/$name.onsets"
    for step in "$@"; do
        local at
        at=$(awk -v s="$start" -v n="$step" 'BEGIN { printf "%.3f", s + (n - 1) / 60 }')
        near "$at" "$E2E_WORK/$name.onsets" ||
            fail "$name: no sound within ${kTolerance} s of step $step (at $at s; onsets: $(tr '\n' ' ' < "$E2E_WORK/$name.onsets"))"
        # Relative to the first sound, for comparing runs.
        awk -v t="$at" -v s="$start" -v tol="$kTolerance" '{ d = $1 - t; if (d < 0) d = -d; if (d <= tol && (best == "" || d < bestd)) { best = $1 - s; bestd = d } }
            END { printf "%.3f\n", best }' "$E2E_WORK/$name.onsets" >> "$E2E_WORK/$name.hits"
    done
}

# rms <name> <from> <to>: the loudest channel's RMS over that stretch of <name>.wav.
rms() {
    "$loudness" "$E2E_WORK/$1.wav" rms "$2" "$3" | sort -g | tail -n 1
}

# ---- Hits at their steps, at 60 and at 10 frames per second ---------------------------------------
hit_steps=(138 159 451 535)
for rate in 60 10; do
    settings "$rate" 1 0
    replay_to_end "rammed$rate" rammed.replay 2
    expect_line "GAME: decided at step 535 with health 0"
    onsets_at_steps "rammed$rate" "${hit_steps[@]}"
done
if [ -f "$E2E_WORK/rammed60.hits" ] && [ -f "$E2E_WORK/rammed10.hits" ]; then
    paste "$E2E_WORK/rammed60.hits" "$E2E_WORK/rammed10.hits" |
        awk -v tol="$kTolerance" '{ d = $1 - $2; if (d < 0) d = -d; if ($1 == "" || $2 == "" || d > tol) bad = bad " " NR }
            END { if (bad != "") { print "hits" bad " sound apart at 60 and 10 fps"; exit 1 } }' ||
        fail "the same steps do not sound alike at 60 and at 10 frames per second"
fi

# ---- The committed lost flight: its one hit, which destroys the ship, and the loss sting after it --
settings 60 1 0
replay_to_end lost assets/replays/lost.replay 1.5
expect_line "GAME: decided at step 582 with health 0"
onsets_at_steps lost 582 "$((582 + 45))"

# ---- The finish chime of the committed winning flight -----------------------------------------------
settings 60 1 0
replay_to_end won assets/replays/won.replay 2.5
expect_line "GAME: decided at step 656 with health 10000"
onsets_at_steps won 656

# ---- The engine's hum follows the thrust -------------------------------------------------------------
settings 60 1 0
replay_to_end thrust thrust.replay 0
start=$("$loudness" "$E2E_WORK/thrust.wav" start 0.0003)
idle=$(rms thrust "$(awk -v s="$start" 'BEGIN { print s + 0.7 }')" "$(awk -v s="$start" 'BEGIN { print s + 1.9 }')")
full=$(rms thrust "$(awk -v s="$start" 'BEGIN { print s + 2.7 }')" "$(awk -v s="$start" 'BEGIN { print s + 3.9 }')")
echo "engine hum: idle $idle, thrust $full"
awk -v i="$idle" -v f="$full" 'BEGIN { exit !(i > 0 && f > 2 * i) }' ||
    fail "the hum is not louder while W is held ($full) than while idle ($idle)"

# ---- No effects at effects_volume = 0; M mutes the music -----------------------------------------
settings 60 0 0
replay_to_end silent rammed.replay 1
quiet=$(rms silent 0 60)
echo "effects at volume 0: $quiet"
awk -v q="$quiet" 'BEGIN { exit !(q < 0.0005) }' || fail "effects at effects_volume = 0 are heard ($quiet)"

settings 60 0 1
with_mix muted
e2e_wait_window && e2e_wait_first_frame
e2e_wait_line "ENGINE: sound through " 5
sleep 2
e2e_keys m
sleep 2
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
length=$(soxi -D "$E2E_WORK/muted.wav" 2>/dev/null || echo 0)
music=$(rms muted 0.5 1.5)
after=$(rms muted "$(awk -v l="$length" 'BEGIN { print l - 1.2 }')" "$(awk -v l="$length" 'BEGIN { print l - 0.2 }')")
echo "music $music, muted $after (of $length s)"
awk -v m="$music" -v a="$after" 'BEGIN { exit !(m > 0.005 && a < 0.0005) }' ||
    fail "M does not mute the music ($music before, $after after)"

# ---- No sound system --------------------------------------------------------------------------------
settings 60 1 1
E2E_OUT=$E2E_WORK/nosound.log
E2E_ERR=$E2E_WORK/nosound.err
ALSOFT_DRIVERS=no-such-driver e2e_start --replay assets/replays/won.replay
e2e_wait_window && e2e_wait_line "GAME: decided at step " 300
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_line_matching "ENGINE: no sound: .+"
expect_line "GAME: decided at step 656 with health 10000"
expect_no_validation_messages
e2e_finish
