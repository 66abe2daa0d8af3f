#!/usr/bin/env bash
# The program's arguments. Misused ones print the usage and end with status 2; a replay (or a
# ghost's flight) that is missing, unreadable or malformed, or a recording that could not be
# written, ends with status 1
# and one ERROR line naming the file (and the bad line); all of them before the window opens.
# A pipe given as a replay is refused at once, never waited on for a writer.
# --version prints the name and the project's version.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
mkdir -p "$E2E_WORK/flights"
printf 'vorn-replay 1\n10 W\n' > "$E2E_WORK/flights/good.replay"
printf 'vorn-replay 3\n10 W\n' > "$E2E_WORK/flights/version.replay"
printf 'vorn-replay 2\n# the course first\ncourse 0\n10 W\n' > "$E2E_WORK/flights/course.replay"
printf 'vorn-replay 1\n# fine\n10 W\n0 S\n' > "$E2E_WORK/flights/zero.replay"
printf 'vorn-replay 1\n10 WW\n' > "$E2E_WORK/flights/repeated.replay"
printf 'vorn-replay 1\n99999999999 W\n' > "$E2E_WORK/flights/overflow.replay"
printf 'vorn-replay 1\n10 W extra\n' > "$E2E_WORK/flights/garbage.replay"
printf 'vorn-replay 1\n10 W\n' > "$E2E_WORK/flights/unreadable.replay"
chmod 000 "$E2E_WORK/flights/unreadable.replay"
mkfifo "$E2E_WORK/flights/pipe.replay"

# status | arguments | an output line (fixed text; "-" for none) on stdout, else on stderr
readonly CASES='
2|--fly|unknown argument "--fly"
2|flights/good.replay|unknown argument "flights/good.replay"
2|--replay|--replay needs a file name
2|--record|--record needs a file name
2|--replay flights/good.replay --replay flights/good.replay|--replay is given twice
2|--course 0|--course needs a whole number from 1 to 9999, or daily, not "0"
2|--course 10000|--course needs a whole number from 1 to 9999, or daily, not "10000"
2|--course weekly|--course needs a whole number from 1 to 9999, or daily, not "weekly"
2|--course|--course needs a course: a whole number from 1 to 9999, or daily
2|--course 3 --course 4|--course is given twice
1|--replay flights/none.replay|ERROR: cannot read the replay file "flights/none.replay": No such file or directory
1|--replay flights|ERROR: cannot read the replay file "flights": Is a directory
1|--replay flights/version.replay|ERROR: replay file "flights/version.replay", line 1: replay version "3" is not supported (only 1 and 2)
1|--replay flights/course.replay|ERROR: replay file "flights/course.replay", line 3: the course "0" is not a whole number from 1 to 9999
1|--replay flights/zero.replay|ERROR: replay file "flights/zero.replay", line 4: the step count must be at least 1
1|--replay flights/repeated.replay|ERROR: replay file "flights/repeated.replay", line 2: the key letter '"'"'W'"'"' appears twice
1|--replay flights/overflow.replay|ERROR: replay file "flights/overflow.replay", line 2: the step count "99999999999" is too large
1|--replay flights/garbage.replay|ERROR: replay file "flights/garbage.replay", line 2: unexpected text after the keys: "extra"
2|--ghost|--ghost needs a file name
1|--ghost flights/none.replay|ERROR: cannot read the replay file "flights/none.replay": No such file or directory
1|--ghost flights/garbage.replay --replay flights/good.replay|ERROR: replay file "flights/garbage.replay", line 2: unexpected text after the keys: "extra"
1|--record no-such-folder/flight.replay|ERROR: cannot write the replay file "no-such-folder/flight.replay": No such file or directory
0|--help|usage: 
'
# Root reads any file, so the unreadable case only counts for other users.
if [ "$(id -u)" -ne 0 ]; then
    CASES_EXTRA='1|--replay flights/unreadable.replay|ERROR: cannot read the replay file "flights/unreadable.replay": Permission denied'
else
    CASES_EXTRA=''
fi

# check_run <seconds> <status> <arguments> <expected>: one case of a table, the game given that
# long to end.
check_run() {
    local seconds=$1 status=$2 arguments=$3 expected=$4
    E2E_OUT=$E2E_WORK/out.log
    E2E_ERR=$E2E_WORK/err.log
    # shellcheck disable=SC2086
    e2e_start $arguments
    e2e_wait_exit "$seconds"
    [ "$E2E_STATUS" = "$status" ] || fail "$arguments: exit status $E2E_STATUS, expected $status"
    if [ "$status" = 2 ]; then
        grep -qF -- "$expected" "$E2E_ERR" || fail "$arguments: no '$expected' on the error stream"
        grep -q '^usage: ' "$E2E_ERR" || fail "$arguments: no usage text"
    else
        grep -qF -- "$expected" "$E2E_OUT" || fail "$arguments: no line '$expected'"
    fi
    if [ "$status" = 1 ]; then
        [ "$(grep -c '^ERROR: ' "$E2E_OUT")" = 1 ] || fail "$arguments: not exactly one ERROR line"
    fi
    ! grep -qF "ENGINE: initializing GLFW" "$E2E_OUT" || fail "$arguments: the game started before it stopped"
}

while IFS='|' read -r status arguments expected; do
    [ -n "$status" ] || continue
    check_run 60 "$status" "$arguments" "$expected"
done <<< "$CASES
$CASES_EXTRA"

# Nothing writes into the pipe: a game that opened it to read would wait for ever, so it is given
# a few seconds rather than a minute.
readonly REFUSED_AT_ONCE='
1|--replay flights/pipe.replay|ERROR: cannot read the replay file "flights/pipe.replay": it is not a regular file
1|--ghost flights/pipe.replay|ERROR: cannot read the replay file "flights/pipe.replay": it is not a regular file
'
while IFS='|' read -r status arguments expected; do
    [ -n "$status" ] || continue
    check_run 10 "$status" "$arguments" "$expected"
done <<< "$REFUSED_AT_ONCE"

# The version the project declares in its top-level CMakeLists.txt.
version=$(sed -nE 's/^project\(VORN VERSION ([0-9.]+) .*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
E2E_OUT=$E2E_WORK/out.log
E2E_ERR=$E2E_WORK/err.log
e2e_start --version
e2e_wait_exit 60
expect_status 0
[ "$(cat "$E2E_OUT")" = "VORN $version" ] || fail "--version printed '$(cat "$E2E_OUT")', expected 'VORN $version'"
[ ! -s "$E2E_ERR" ] || fail "--version wrote to the error stream"
e2e_finish
