#!/usr/bin/env bash
# A window size of 0 or less cannot be created: GLFW's error line, the failure line, status 1.
# (A negative size reaches GLFW as 0, since GLFW itself would abort on it.)
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
# width height, size GLFW reports
cases=("0 720 0x720" "1280 -5 1280x0" "-1 -1 0x0")
for case in "${cases[@]}"; do
    read -r width height reported <<< "$case"
    e2e_write_settings "[window]
width = $width
height = $height"
    e2e_start
    e2e_wait_exit 60
    expect_status 1
    expect_line_matching "GLFW error [0-9]+: Invalid window size ${reported}"
    expect_line_matching "ERROR: Failed to create window \(in Engine at line #[0-9]+\)"
    expect_no_line_containing "ENGINE: cleaning-up GLFW"
    grep -q "Failed to create window" "$E2E_ERR" || fail "no closing error on stderr for $case"
done
e2e_finish
