#!/usr/bin/env bash
# The game's benchmark: runs the built game at 800 x 800 with the frame cap far out of reach and the
# immediate present mode, waits for its first frame, shows it a fixed set of views, quits with
# Escape and prints one table: start-up time (process start to the first presented frame), frames
# per second (mean and 1 % low), the GPU milliseconds of every pass, the CPU milliseconds of every
# phase of the frame, the process's CPU time per frame, how busy each core of the machine was and
# which threads of the game used it, the frame's idle share (the share of the time of the cores
# the game may run on that neither the game nor the virtual display used), and the peak resident
# memory. The game measures and prints
# most figures itself at exit ([performance] report_timings). Builds nothing.
#
#   scripts/bench.sh [build folder (default: build)] [seconds of the orbit views (default: 20)]
#
# The views (VORN_BENCH_VIEWS):
#   flight (default)  the committed winning flight replayed through the whole course, the camera
#                     following the ship: the same views at any frame rate, ended 2 s after the
#                     finish is crossed
#   orbit             at the start: the ship rolls to and fro while the camera orbits it with the
#                     mouse, for the given seconds
#
# The game reads and keeps no best flight of yours here (its data folder is the run's own), so no
# ghost flies unless VORN_BENCH_GHOST=1 asks for one: the committed winning flight's, which in the
# flight views flies where the ship does (the ghost's GPU time is its own row either way).
#
# The [performance] section is the one of the build's settings.ini, unless VORN_BENCH_PERFORMANCE
# holds the section's lines instead, to compare settings. The shipped file leaves every key out, as
# an empty value does: the game then takes the device's set of defaults (on lavapipe the light set,
# on a GPU the full set; the table names it). Full quality at the window's resolution on lavapipe
# takes render_scale = 1, target_frame_rate = 0, shadow_map_size = 2048,
# trilinear_material_maps = true, pacing_sleeps_when_due = true and the entity shader's four
# switches false (sh_irradiance, analytic_brdf, hardware_shadow_compare, coarse_reflections), one
# a line.
#
# Uses $DISPLAY when it is set, else starts a virtual display of its own. The load average is
# printed with the figures: other work on the machine slows the game down; the process's CPU time
# per frame is less disturbed by it than the frame rate.
#
# The picture: in the flight views the game captures the frames of five steps spread over the course
# (VORN_BENCH_CAPTURE_STEPS), each drawn at exactly its step. The same steps are captured once more
# at full quality (a run of its own before the others, whose table is printed first), and the table
# gives each capture's structural similarity (SSIM, on luma, the HUD's rows at the top and bottom
# left out) against the full-quality one, and their mean, beside the mean render scale of the run.
# VORN_BENCH_REFERENCE=<folder> takes the full-quality captures from there instead (made by an
# earlier run with VORN_BENCH_KEEP_CAPTURES=<folder>); =none leaves the comparison out, and so does
# an empty VORN_BENCH_CAPTURE_STEPS, which captures nothing (the memory figure then has no PNG
# encoding in it). The ten
# slowest frames of each run are listed under its table, with their step, scale and GPU passes.
#
# The game runs without the validation layer, as on a player's machine (the layer costs each frame
# about 2 ms of CPU and the process about 25 MiB); VORN_BENCH_VALIDATION=1 loads it, as the tests do.
#
# Runs of the same build on a shared machine spread by about 10 %. VORN_BENCH_RUNS=N runs the views
# N times, prints each run's table and then one more with the median of every figure and its range
# over the runs; compare builds or settings by their medians, best with runs of each alternating.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
seconds=${2:-20}
game=$build/VORN_VK_Solution
[ -x "$game" ] || { echo "bench: no game at $game; build it first" >&2; exit 1; }

runs=${VORN_BENCH_RUNS:-1}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "bench: VORN_BENCH_RUNS must be a whole number from 1" >&2; exit 2; }
views=${VORN_BENCH_VIEWS:-flight}
capture_steps=${VORN_BENCH_CAPTURE_STEPS-60 200 340 480 620}
# Full quality at the window's resolution, on any device.
full_quality="render_scale = 1
target_frame_rate = 0
shadow_map_size = 2048
trilinear_material_maps = true
pacing_sleeps_when_due = true
sh_irradiance = false
analytic_brdf = false
hardware_shadow_compare = false
coarse_reflections = false"
reference_made=""
if [ "$views" = flight ] && [ -z "${VORN_BENCH_REFERENCE:-}" ] && [ -n "${capture_steps// /}" ]; then
    # One full-quality run makes the captures every run of this call is compared with.
    reference_made=$(mktemp -d "${TMPDIR:-/tmp}/vorn-bench-reference.XXXXXX")
    trap 'rm -rf "$reference_made"' EXIT
    echo "full-quality run (the captures' reference)"
    VORN_BENCH_RUNS=1 VORN_BENCH_PERFORMANCE=$full_quality VORN_BENCH_REFERENCE=none \
        VORN_BENCH_KEEP_CAPTURES=$reference_made "$0" "$build" "$seconds"
    echo
    export VORN_BENCH_REFERENCE=$reference_made
fi
if [ "$runs" -gt 1 ]; then
    tables=""
    for run in $(seq 1 "$runs"); do
        table=$(VORN_BENCH_RUNS=1 "$0" "$build" "$seconds")
        printf 'run %d of %d\n%s\n\n' "$run" "$runs" "$table"
        tables+="$table"$'\n'
    done
    echo "median (lowest - highest) of $runs runs"
    # Every row of every table: numbers give their median and range, other values the first run's.
    awk -F '|' '
        function trim(text) { gsub(/^ +| +$/, "", text); return text }
        /^\| / && !/^\| figure / {
            name = trim($2); value = trim($3)
            if (!(name in count)) { order[++names] = name; first[name] = value }
            values[name, ++count[name]] = value
        }
        END {
            printf "| %-34s | %20s |\n", "figure", "value"
            print "|------------------------------------|----------------------|"
            for (i = 1; i <= names; i++) {
                name = order[i]; n = count[name]; numeric = 1
                for (k = 1; k <= n; k++) {
                    sorted[k] = values[name, k]
                    if (sorted[k] !~ /^-?[0-9]+(\.[0-9]+)?$/) numeric = 0
                }
                if (!numeric) { printf "| %-34s | %20s |\n", name, first[name]; continue }
                for (k = 2; k <= n; k++) {  # insertion sort: mawk has no asort
                    v = sorted[k] + 0
                    for (j = k - 1; j >= 1 && sorted[j] + 0 > v; j--) sorted[j + 1] = sorted[j]
                    sorted[j + 1] = v
                }
                median = n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
                printf "| %-34s | %20s |\n", name, sprintf("%g (%g - %g)", median, sorted[1], sorted[n])
            }
        }' <<< "$tables"
    exit 0
fi

if [ -z "${DISPLAY:-}" ]; then
    source "$repo/scripts/xvfb.sh"
    vorn_start_xvfb
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vorn-bench.XXXXXX")
pid=""
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
    [ -z "$reference_made" ] || rm -rf "$reference_made"
    [ -z "${VORN_XVFB_PID:-}" ] || kill "$VORN_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
mkdir -p "$work/assets"
for entry in "$build/assets"/*; do
    [ "$(basename "$entry")" = settings.ini ] || ln -s "$entry" "$work/assets/"
done
if [ -n "${VORN_BENCH_PERFORMANCE+set}" ]; then
    performance=$VORN_BENCH_PERFORMANCE
else
    performance=$(awk '/^\[/ { inside = ($0 ~ /^\[performance\]/); next } inside' "$build/assets/settings.ini" 2>/dev/null |
        grep -vE '^\s*(;|$)|report_timings' || true)
fi
cat > "$work/assets/settings.ini" <<SETTINGS
[window]
width = 800
height = 800
refresh_rate = 10000
present_mode_immediate = true
[performance]
$performance
report_timings = true
SETTINGS

mkdir -p "$work/captures"
case $views in
    flight)
        arguments=(--replay assets/replays/won.replay)
        for step in $capture_steps; do
            arguments+=(--capture "$step" "$work/captures/$step.png")
        done
        ;;
    orbit) arguments=() ;;
    *) echo "bench: VORN_BENCH_VIEWS must be flight or orbit" >&2; exit 2 ;;
esac
if [ "${VORN_BENCH_GHOST:-0}" = 1 ]; then
    arguments+=(--ghost assets/replays/won.replay)
fi
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
# The validation layer is left out, as on a player's machine, where it is not installed: the test
# machines install it, and it costs every frame CPU time and the process tens of MiB.
# VORN_BENCH_VALIDATION=1 keeps it, as the tests run the game.
if [ "${VORN_BENCH_VALIDATION:-0}" != 1 ]; then
    export VK_LOADER_LAYERS_DISABLE=VK_LAYER_KHRONOS_validation
fi
# Sound is mixed as on a player's machine: into OpenAL Soft's wave writer, since this machine may
# have no sound card (the mixer's thread is in the per-thread table). VORN_BENCH_SOUND=0 leaves it
# to whatever OpenAL finds, which here may be nothing.
if [ "${VORN_BENCH_SOUND:-1}" = 1 ]; then
    printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$work/mix.wav" > "$work/alsoft.conf"
    export ALSOFT_CONF=$work/alsoft.conf
fi

# busy_ticks: "<cpu> <busy> <total>" per core from /proc/stat (busy = all but idle and iowait).
busy_ticks() { awk '/^cpu[0-9]/ { t = 0; for (i = 2; i <= NF; i++) t += $i; print $1, t - $5 - $6, t }' /proc/stat; }
# thread_ticks <pid>: "<name> <user+system ticks>" per thread of the process; the main thread is
# "main", the game's other threads keep their names (the driver's queue thread has the game's).
thread_ticks() {
    local task
    for task in /proc/"$1"/task/*; do
        # The name may hold spaces; the fields after its closing parenthesis start with the state.
        awk -v name="$([ "${task##*/}" = "$1" ] && echo main || cat "$task/comm" 2>/dev/null)" \
            '{ sub(/^.*\) /, ""); print name "\t" $12 + $13 }' "$task/stat" 2>/dev/null || true
    done
    # The virtual display draws what the game presents.
    local xvfb
    for xvfb in $xvfb_pids; do
        awk -v name="$xvfb_name" '{ sub(/^.*\) /, ""); print name "\t" $12 + $13 }' "/proc/$xvfb/stat" 2>/dev/null || true
    done
}
# The virtual display's server: the Xvfb started for $DISPLAY where one was (other displays on a
# shared machine draw for others), else every Xvfb there is.
xvfb_pids=""
for xvfb in $(pgrep -x Xvfb); do
    if tr '\0' '\n' < "/proc/$xvfb/cmdline" 2>/dev/null | grep -qxF -- "${DISPLAY%%.*}"; then
        xvfb_pids+=" $xvfb"
    fi
done
if [ -n "$xvfb_pids" ]; then
    xvfb_name="Xvfb (${DISPLAY%%.*})"
else
    xvfb_pids=$(pgrep -x Xvfb || true)
    xvfb_name="Xvfb (all displays)"
fi
# allowed_cores <pid>: the cores the process may run on ("cpu2 cpu3"), from its affinity list.
allowed_cores() {
    sed -n 's/^Cpus_allowed_list:\s*//p' "/proc/$1/status" | tr ',' '\n' |
        awk -F- '{ last = NF > 1 ? $2 : $1; for (c = $1; c <= last; c++) printf "cpu%d ", c }'
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
(cd "$work" && exec "$game" "${arguments[@]}") > "$work/stdout.log" 2> "$work/stderr.log" &
pid=$!
deadline=$((SECONDS + 120))
until grep -q '^ENGINE: first frame presented after ' "$work/stdout.log"; do
    kill -0 "$pid" 2>/dev/null || { cat "$work/stdout.log" "$work/stderr.log"; echo "bench: the game ended early" >&2; exit 1; }
    [ $SECONDS -lt $deadline ] || { echo "bench: no first frame within 120 s" >&2; exit 1; }
    sleep 0.1
done
window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
[ -n "$window" ] || { echo "bench: no window" >&2; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
game_cores=$(allowed_cores "$pid")
cores_before=$(busy_ticks)
threads_before=$(thread_ticks "$pid")

if [ "$views" = flight ]; then
    deadline=$((SECONDS + 600))
    until grep -q '^GAME: decided at step ' "$work/stdout.log"; do
        kill -0 "$pid" 2>/dev/null || { echo "bench: the game ended during the flight" >&2; exit 1; }
        [ $SECONDS -lt $deadline ] || { echo "bench: the flight was not decided within 600 s" >&2; exit 1; }
        sleep 0.1
    done
    grep -q '^GAME: you won$' "$work/stdout.log" || echo "bench: the flight did not end as recorded" >&2
    sleep 2
else
    # Repeated until the time is up: the ship rolls one way and back (Q, E) while the camera orbits
    # it with the left mouse button, looking along the corridor, across it and down at the deck.
    # Turning by time and orbiting by mouse distance show the same views however fast the game runs.
    hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
    # orbit <dx> <dy> <steps>: drags the camera by dx, dy pixels per step, a step every 0.1 s.
    orbit() {
        xdotool mousedown 1
        for _ in $(seq 1 "$3"); do xdotool mousemove_relative -- "$1" "$2"; sleep 0.1; done
        xdotool mouseup 1
    }
    xdotool mousemove --window "$window" 400 400
    flight_end=$((SECONDS + seconds))
    while [ $SECONDS -lt $flight_end ]; do
        orbit 30 0 10; hold q 0.8; orbit 0 -8 8; hold e 0.8
        orbit -30 0 20; hold q 0.8; orbit 0 8 8; hold e 0.8; orbit 30 0 10
    done
fi

cores_after=$(busy_ticks)
threads_after=$(thread_ticks "$pid")
load_after=$(cut -d' ' -f1 /proc/loadavg)
xdotool key Escape
wait "$pid" || { echo "bench: the game exited with status $?" >&2; exit 1; }
pid=""

value() { sed -n "s/^TIMINGS: $1 //p" "$work/stdout.log" | head -n 1; }
[ -n "$(value frames)" ] || { echo "bench: the game printed no timings" >&2; exit 1; }
if grep -q "immediate present mode" "$work/stdout.log"; then
    echo "bench: the surface has no immediate present mode; measured with FIFO"
fi
row() { printf '| %-34s | %12s |\n' "$1" "$2"; }
row "figure" "value"
echo "|------------------------------------|--------------|"
row "views" "$views"
row "ghost" "$(grep -qx 'GAME: ghost: .*' "$work/stdout.log" && echo yes || echo no)"
row "load average before / after" "$load_before / $load_after"
row "quality set" "$(sed -n 's/^ENGINE: quality: the \([a-z]*\) set.*/\1/p' "$work/stdout.log")"
row "validation layer" "$([ "${VORN_BENCH_VALIDATION:-0}" = 1 ] && echo on || echo off)"
row "performance settings" "$(tr '\n' ' ' <<< "$performance" | sed 's/ *= */=/g; s/ $//')"
row "start-up to first frame (s)" "$(value startup_seconds)"
row "frames measured" "$(value frames)"
row "frames per second, mean" "$(value fps_mean)"
row "frames per second, 1 % low" "$(value fps_1pct_low)"
if [ "$(value timestamp_valid_bits)" = 0 ]; then
    row "GPU passes" "no timestamps"
else
    for pass in shadow emission blur main main.entities main.sky main.ghost main.fields main.composite main.upscale main.hud; do
        row "GPU $pass (ms)" "$(value "gpu.$pass")"
    done
fi
for phase in wait physics input scene hud uniforms acquire recording submit_and_wait present; do
    row "CPU $phase (ms)" "$(value "cpu.$phase")"
done
row "process CPU per frame (ms)" "$(value process_cpu_ms_per_frame)"
row "render scale, mean (by frame time)" "$(value render_scale_mean)"
if [ "$views" = flight ] && [ "${VORN_BENCH_REFERENCE:-none}" != none ] && [ -n "${capture_steps// /}" ]; then
    ssim_tool=$build/vorn_ssim
    [ -x "$ssim_tool" ] || { echo "bench: no SSIM tool at $ssim_tool; build it first" >&2; exit 1; }
    # Rows 48 to 656 of 800: the clock at the top and the objectives and the gauge at the bottom
    # are the HUD's, drawn alike at any setting.
    scores=()
    for step in $capture_steps; do
        score=$("$ssim_tool" "$VORN_BENCH_REFERENCE/$step.png" "$work/captures/$step.png" --rows 48 656 |
            sed -n 's/^ssim //p')
        [ -n "$score" ] || { echo "bench: no SSIM for step $step" >&2; exit 1; }
        row "SSIM at step $step" "$score"
        scores+=("$score")
    done
    row "SSIM, mean" "$(printf '%s\n' "${scores[@]}" | awk '{ sum += $1 } END { printf "%.4f", sum / NR }')"
fi
row "peak resident memory (MiB)" "$(value peak_rss_mib)"
# Over the views: each core's busy share, and each of the game's threads in per cent of one core
# (threads of one name, such as the driver's rasteriser threads, apart by their names).
while read -r cpu busy total; do
    read -r busy0 total0 <<< "$(awk -v c="$cpu" '$1 == c { print $2, $3 }' <<< "$cores_before")"
    row "$cpu busy (%)" "$(awk -v b="$((busy - busy0))" -v t="$((total - total0))" 'BEGIN { printf "%.0f", t ? 100 * b / t : 0 }')"
done <<< "$cores_after"
window_ticks=$(awk -v c="$(head -n 1 <<< "$cores_after" | cut -d' ' -f1)" '$1 == c { print $3 }' <<< "$cores_after")
window_ticks0=$(awk -v c="$(head -n 1 <<< "$cores_after" | cut -d' ' -f1)" '$1 == c { print $3 }' <<< "$cores_before")
awk -F '\t' -v span="$((window_ticks - window_ticks0))" '
    NR == FNR { before[$1] += $2; next }
    { after[$1] += $2 }
    END { for (name in after) if (span > 0 && after[name] - before[name] > 0)
              printf "%s\t%.0f\n", name, 100 * (after[name] - before[name]) / span }' \
    <(printf '%s\n' "$threads_before") <(printf '%s\n' "$threads_after") | sort -t$'\t' -k2,2nr |
    while IFS=$'\t' read -r name share; do row "$name (% of a core)" "$share"; done
# The frame's idle share: of the time of the cores the game may run on (two, when pinned as
# measured), the share that no thread of the game and no virtual display used; on a pinned run the
# time the rasteriser's threads wait for each other and for the main thread's part of the frame.
awk -v cores="$game_cores" '
    BEGIN { n = split(cores, list, " "); for (i = 1; i <= n; i++) wanted[list[i]] = 1 }
    FILENAME == ARGV[1] && ($1 in wanted) { total0 += $3 }
    FILENAME == ARGV[2] && ($1 in wanted) { total1 += $3 }
    FILENAME == ARGV[3] { used0 += $NF }
    FILENAME == ARGV[4] { used1 += $NF }
    END {
        span = total1 - total0
        label = n == 1 ? "core" : "cores"
        printf "%s\t%.0f\n", n " " label, (span > 0 ? 100 * (1 - (used1 - used0) / span) : 0)
    }' <(printf '%s\n' "$cores_before") <(printf '%s\n' "$cores_after") \
    <(printf '%s\n' "$threads_before") <(printf '%s\n' "$threads_after") |
    while IFS=$'\t' read -r which share; do row "idle share of the game's $which (%)" "$share"; done
sed -n 's/^TIMINGS: slowest /slowest frame /p' "$work/stdout.log"
if [ -n "${VORN_BENCH_KEEP_CAPTURES:-}" ]; then
    cp "$work/captures/"*.png "$VORN_BENCH_KEEP_CAPTURES/"
fi
