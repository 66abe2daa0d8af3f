#!/usr/bin/env bash
# A best flight that cannot be used, and a data folder that cannot be written. A damaged best file
# gives one warning naming the file and its bad line, the game plays without a ghost, and the file
# is left as it was. With the data folder read-only, a keyboard win that would be the best gives
# one warning naming the path; the game goes on (R flies again) and ends normally.
source "$(dirname "$0")/physics_run.sh"

# The damaged file.
damaged="vorn-replay 1
120 W
full speed ahead"
mkdir -p "$XDG_DATA_HOME/vorn"
printf '%s\n' "$damaged" > "$XDG_DATA_HOME/vorn/best.replay"
physics_run_start
warning=$(grep -E '^WARNING: ' "$E2E_OUT")
[ "$(grep -c '^WARNING: ' "$E2E_OUT")" = 1 ] || fail "not one warning: $warning"
[[ "$warning" == *"$XDG_DATA_HOME/vorn/best.replay"* && "$warning" == *"line 3"* ]] ||
    fail "the warning names neither the file nor its line: $warning"
expect_line "GAME: no ghost: no best flight kept yet"
physics_run_quit
[ "$(cat "$XDG_DATA_HOME/vorn/best.replay")" = "$damaged" ] || fail "the damaged best file was changed"

# The read-only folder: as root, mode bits do not stop a write, so the folder is mounted read-only
# in a mount namespace of the game's own; where no namespace can be made, the data folder is one
# of the kernel's, which no one can write into (VORN_TEST_NO_MOUNT=1 takes that way on purpose).
readonly_data=$E2E_WORK/readonly-data
mkdir -p "$readonly_data/vorn"
# can_mount_read_only: whether a mount namespace here can bind the folder read-only.
can_mount_read_only() {
    unshare -m sh -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0"' "$readonly_data" 2>/dev/null
}
if [ "$(id -u)" = 0 ] && { [ "${VORN_TEST_NO_MOUNT:-0}" = 1 ] || ! can_mount_read_only; }; then
    echo "no mount namespace here: the data folder is /sys"
    readonly_data=/sys
    start_read_only() { e2e_start; }
elif [ "$(id -u)" = 0 ]; then
    start_read_only() {
        (cd "$E2E_WORK" && exec unshare -m sh -c \
            'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$@"' "$readonly_data" "$VORN_GAME") \
            > "$E2E_OUT" 2> "$E2E_ERR" &
        E2E_PID=$!
    }
else
    chmod 555 "$readonly_data" "$readonly_data/vorn"
    start_read_only() { e2e_start; }
fi
export XDG_DATA_HOME=$readonly_data
E2E_OUT=$E2E_WORK/readonly.log
E2E_ERR=$E2E_WORK/readonly.err
start_read_only
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
sleep 2
physics_run_fly_to_finish 90
expect_line "GAME: you won"
e2e_wait_line "WARNING: " 30
warning=$(grep -E '^WARNING: ' "$E2E_OUT")
[ "$(grep -c '^WARNING: ' "$E2E_OUT")" = 1 ] || fail "not one warning: $warning"
[[ "$warning" == *"$readonly_data/vorn/best.replay"* ]] || fail "the warning does not name the path: $warning"
e2e_keys r
e2e_wait_line "GAME: flying again" 30
sleep 1
physics_run_quit
if [ "$readonly_data" != /sys ]; then
    [ -z "$(ls -A "$readonly_data/vorn")" ] || fail "something was written into the read-only folder"
    chmod -R u+w "$readonly_data" 2>/dev/null
fi
e2e_finish
