# Starts a virtual X display on a free display number and exports DISPLAY; sourced by the scripts.
# The display is stopped when the sourcing shell exits.
vorn_start_xvfb() {
    local n
    for n in $(seq 90 190); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        # glibc's malloc in a fresh Xvfb maps, faults in and unmaps the 2.5 MB buffer of every
        # presented 800 x 800 frame, which slows its first client about 4x. Larger thresholds keep
        # such buffers on the heap. -noreset: by default the server resets when its last client
        # leaves, and a game started during the reset cannot connect.
        MALLOC_MMAP_THRESHOLD_=33554432 MALLOC_TRIM_THRESHOLD_=67108864 \
            Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp -noreset > /dev/null 2>&1 &
        VORN_XVFB_PID=$!
        local tries
        for tries in $(seq 1 50); do
            if xdpyinfo -display ":$n" > /dev/null 2>&1; then
                export DISPLAY=":$n"
                # Held keys must stay single presses: a key script means what it says.
                xset r off 2>/dev/null || true
                trap 'kill "$VORN_XVFB_PID" 2>/dev/null' EXIT
                return 0
            fi
            kill -0 "$VORN_XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill "$VORN_XVFB_PID" 2>/dev/null
    done
    echo "could not start a virtual display (Xvfb)" >&2
    return 1
}
