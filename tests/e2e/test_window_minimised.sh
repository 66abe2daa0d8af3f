#!/usr/bin/env bash
# Minimised under a window manager, the game draws nothing: a frame count asked for while the
# window is away is only answered once it is back, and the process uses a small share of a core
# meanwhile. The flight is paused when the window is minimised and stays paused when it comes back,
# with "PAUSED" across the middle, and resumes at the step it stopped at. The flight's sounds stop
# while the window is away: the mix OpenAL Soft writes to a file (the music turned off by a settings
# file of the player's) has the engine's hum before and silence after.
source "$(dirname "$0")/physics_run.sh"
source "$(dirname "$0")/window_manager.sh"

frame_lines() { grep -c '^ENGINE: rendered [0-9]* frames in .* so far$' "$E2E_OUT"; }
# centre_text <png>: near-white pixels of the band across the middle where "PAUSED" stands.
centre_text() {
    convert "$1" -crop 200x40+60+118 +repage -fx '(r > 0.85 && g > 0.85 && b > 0.85) ? 1 : 0' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# mix_seconds: how much of the mix has been written so far, from the samples after the header's
# "data" mark (the header's own sizes are written only at the end).
mix_seconds() {
    local file=$E2E_WORK/mix.wav bytes channels rate bits data
    bytes=$(stat -c %s "$file")
    channels=$(od -An -t u2 -j 22 -N 2 "$file" | tr -d ' ')
    rate=$(od -An -t u4 -j 24 -N 4 "$file" | tr -d ' ')
    bits=$(od -An -t u2 -j 34 -N 2 "$file" | tr -d ' ')
    data=$(head -c 200 "$file" | grep -obUa data | head -n 1 | cut -d: -f1)
    awk -v b="$bytes" -v d="$data" -v c="$channels" -v r="$rate" -v s="$bits" \
        'BEGIN { print (b - d - 8) / (c * r * s / 8) }'
}
rms() { "$(dirname "$VORN_GAME")/vorn_loudness" "$E2E_WORK/mix.wav" rms "$1" "$2" | sort -g | tail -n 1; }

mkdir -p "$XDG_CONFIG_HOME/vorn"
printf '[audio]\nmusic_volume = 0\n' > "$XDG_CONFIG_HOME/vorn/settings.ini"
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$E2E_WORK/mix.wav" > "$E2E_WORK/mix.alsoft"
export ALSOFT_CONF=$E2E_WORK/mix.alsoft

wm_start || e2e_finish
physics_run_start
e2e_wait_frames 10 || e2e_finish
expect_no_line_containing "GAME: paused at step "

xdotool windowminimize --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowminimize "$E2E_WINDOW"
e2e_wait_line "ENGINE: the window is hidden after " 30 || e2e_finish
e2e_wait_line "GAME: paused at step " 5 || e2e_finish
hidden_after=$(sed -nE 's/^ENGINE: the window is hidden after ([0-9]+) frames.*$/\1/p' "$E2E_OUT")
minimised_at=$(mix_seconds)
lines_before=$(frame_lines)
ticks_before=$(wm_cpu_ticks "$E2E_PID")
# Asked for its frame count, a game that draws answers within a frame.
kill -USR1 "$E2E_PID"
sleep 4
ticks_after=$(wm_cpu_ticks "$E2E_PID")
restored_at=$(mix_seconds)
[ "$(frame_lines)" = "$lines_before" ] || fail "the game went on with its frames while minimised"
used=$((ticks_after - ticks_before))
per_second=$(getconf CLK_TCK)
echo "processor time while minimised: $used ticks of $((4 * per_second)) (4 s)"
# A share of a core under 5 %: the rasteriser's threads and the loop all asleep.
((used * 100 < 5 * 4 * per_second)) || fail "the minimised game used $used ticks in 4 s"

xdotool windowactivate --sync "$E2E_WINDOW" 2>/dev/null || xdotool windowactivate "$E2E_WINDOW"
e2e_wait_line "ENGINE: the window is back after " 30 || e2e_finish
e2e_wait_frames 1 || e2e_finish
drawn=$(sed -nE 's/^ENGINE: rendered ([0-9]+) frames in .* so far$/\1/p' "$E2E_OUT" | sed -n "$((lines_before + 1))p")
echo "frames before minimising: $hidden_after; at the first count after: $drawn"
# The count asked for while away is answered by the first frame back.
[ -n "$drawn" ] && [ "$drawn" -le $((hidden_after + 1)) ] ||
    fail "frames were drawn while minimised: $hidden_after before, ${drawn:-none} at the first count after"
e2e_wait_frames $((drawn + 3)) || e2e_finish
shot=$E2E_WORK/back.png
e2e_screenshot "$shot"
paused_text=$(centre_text "$shot")
(( paused_text >= 40 )) || fail "no PAUSED mark across the middle after the window came back ($paused_text near-white pixels)"
expect_no_line_containing "GAME: resumed at step "

e2e_keys p
e2e_wait_line "GAME: resumed at step " 10 || e2e_finish
paused_at=$(sed -nE 's/^GAME: paused at step ([0-9]+)$/\1/p' "$E2E_OUT")
resumed_at=$(sed -nE 's/^GAME: resumed at step ([0-9]+)$/\1/p' "$E2E_OUT")
[ -n "$paused_at" ] && [ "$paused_at" = "$resumed_at" ] ||
    fail "the flight stepped while minimised: paused at step '$paused_at', resumed at '$resumed_at'"

e2e_quit_cleanly

# The hum in the second before the window went, and nothing from half a second after it went
# until it came back.
before=$(rms "$(awk -v t="$minimised_at" 'BEGIN { print t - 1.5 }')" "$(awk -v t="$minimised_at" 'BEGIN { print t - 0.5 }')")
away=$(rms "$(awk -v t="$minimised_at" 'BEGIN { print t + 0.5 }')" "$restored_at")
echo "mix RMS before minimising: $before; while minimised ($minimised_at s to $restored_at s): $away"
awk -v b="$before" 'BEGIN { exit !(b > 0.001) }' || fail "no engine hum before minimising (RMS $before)"
awk -v a="$away" 'BEGIN { exit !(a < 0.0001) }' || fail "the flight was heard while minimised (RMS $away)"
e2e_finish
