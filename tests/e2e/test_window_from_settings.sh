#!/usr/bin/env bash
# The window takes its size and title from the settings file; Escape ends the game cleanly.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
e2e_write_settings "[window]
width = 1280
height = 720
title = Corridor Run Test"
e2e_start
e2e_wait_window || e2e_finish

[ "$(e2e_window_title)" = "Corridor Run Test" ] || fail "title is '$(e2e_window_title)'"
[ "$(e2e_window_size)" = "1280x720" ] || fail "size is $(e2e_window_size)"

sleep 1
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_no_line_containing "Failed to load"
expect_order "ENGINE: initializing GLFW" "ENGINE: initializing controls" "ENGINE: cleaning-up GLFW"
expect_no_validation_messages
e2e_finish
