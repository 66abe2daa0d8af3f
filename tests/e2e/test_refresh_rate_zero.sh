#!/usr/bin/env bash
# A refresh rate of 0 would stall the frame loop; the game warns, runs at 60 and still quits on Escape.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
e2e_write_settings "[window]
refresh_rate = 0"
e2e_start
e2e_wait_window || e2e_finish
sleep 1
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_line_matching "WARNING: refresh_rate .* must be positive but is 0; using 60 instead\."
expect_no_validation_messages
e2e_finish
