#!/usr/bin/env bash
# Without a settings file the game says so and opens the default window.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
e2e_start
e2e_wait_window || e2e_finish

[ "$(e2e_window_title)" = "VORN 2021" ] || fail "title is '$(e2e_window_title)'"
[ "$(e2e_window_size)" = "800x800" ] || fail "size is $(e2e_window_size)"

sleep 1
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_line "ERROR: Failed to load 'assets/settings.ini'. Using default values instead."
expect_order "ERROR: Failed to load 'assets/settings.ini'. Using default values instead." \
    "ENGINE: initializing GLFW" "ENGINE: initializing controls" "ENGINE: cleaning-up GLFW"
expect_no_validation_messages
e2e_finish
