#!/usr/bin/env bash
# No asset tree anywhere: a copy of the executable alone, started from an empty folder, prints one
# ERROR line naming every place it looked in and ends with status 1 before any window opens. An
# assets folder without its shader/ and models/ folders (as in a checkout's root) is no tree.
# --help and --version need no tree.
source "$(dirname "$0")/lib.sh"

work=$(realpath "$E2E_WORK")
mkdir -p "$work/lonely/bin" "$work/empty" "$work/checkout/assets/replays"
cp "$VORN_GAME" "$work/lonely/bin/VORN_VK_Solution"
game=$work/lonely/bin/VORN_VK_Solution
printf '[window]\nwidth = 640\n' > "$work/checkout/assets/settings.ini"
printf 'vorn-replay 1\n10 W\n' > "$work/checkout/assets/replays/won.replay"

places="\"$work/lonely/bin\", \"$work/lonely/share/vorn\" and \"$work/lonely/share/games/vorn\""
for folder in empty checkout; do
    e2e_start_in "$work/$folder" "$game"
    e2e_wait_exit 60
    expect_status 1
    expected="ERROR: no asset tree found; looked for assets/ with shader/ and models/ in \"$work/$folder\", $places"
    [ "$(cat "$E2E_OUT")" = "$expected" ] || fail "from $folder: the output is not the one line '$expected'"
    [ ! -s "$E2E_ERR" ] || fail "from $folder: something on the error stream"
done

for option in --help --version; do
    e2e_start_in "$work/empty" "$game" "$option"
    e2e_wait_exit 60
    expect_status 0
    expect_no_line_containing "ERROR"
done
e2e_finish
