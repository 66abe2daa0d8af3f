# A small window manager on the virtual display, for the tests of what a desktop does to a window
# (minimising it, handing the focus to another). Started by the test that needs it, and stopped when
# that test ends, so that every other test sees the bare display. Sourced after lib.sh.

WM_PID=""
WM_ROOT_BEFORE=""

# root_properties: the names of the root window's properties, one per line.
root_properties() { xprop -root | sed -nE 's/^([A-Za-z0-9_]+)[(:].*$/\1/p' | sort -u; }

# The window manager leaves properties on the root behind it, among them the check window naming a
# window that no longer exists, on which GLFW's start aborts: they go with it.
wm_stop() {
    if [ -n "$WM_PID" ] && kill -0 "$WM_PID" 2>/dev/null; then
        kill "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null
        local name
        for name in $(comm -13 <(echo "$WM_ROOT_BEFORE") <(root_properties)); do
            xprop -root -remove "$name"
        done
    fi
    e2e_cleanup
}
trap wm_stop EXIT

# wm_start: starts openbox and waits until it manages the screen (its check window on the root).
wm_start() {
    WM_ROOT_BEFORE=$(root_properties)
    openbox --sm-disable > "$E2E_WORK/openbox.log" 2>&1 &
    WM_PID=$!
    local deadline=$((SECONDS + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if [ $SECONDS -ge $deadline ] || ! kill -0 "$WM_PID" 2>/dev/null; then
            fail "openbox did not start"
            cat "$E2E_WORK/openbox.log"
            return 1
        fi
        sleep 0.2
    done
}

# wm_cpu_ticks <pid>: the processor time of a process so far, user and system, in clock ticks.
wm_cpu_ticks() {
    # The fields after the command's name, which is in parentheses and may hold spaces.
    local fields
    fields=$(sed 's/^.*) //' "/proc/$1/stat")
    read -r -a stat <<< "$fields"
    # utime and stime are the 14th and 15th fields of the line, the 12th and 13th after the name.
    echo $((stat[11] + stat[12]))
}
