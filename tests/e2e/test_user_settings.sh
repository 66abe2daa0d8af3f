#!/usr/bin/env bash
# The player's own settings file, $XDG_CONFIG_HOME/vorn/settings.ini, read after the shipped one:
# the game says so, its title names the window, and its field of view out of limits is named in a
# warning with that file (the shipped value stays). The game starts, quits on Escape with status 0,
# and writes neither file.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
shipped=$E2E_WORK/assets/settings.ini
cp "$VORN_ASSET_DIR/settings.ini" "$shipped"
user=$XDG_CONFIG_HOME/vorn/settings.ini
mkdir -p "$XDG_CONFIG_HOME/vorn"
printf '[window]\ntitle = My own VORN\n[camera]\nfov = 500\n' > "$user"
# Content, size and change time of every file in both folders.
files_before=$(find "$XDG_CONFIG_HOME" "$shipped" -exec stat -c '%n %s %Y' {} + | sort; sha256sum "$user" "$shipped")

e2e_start
e2e_wait_window || e2e_finish
[ "$(e2e_window_title)" = "My own VORN" ] || fail "title is '$(e2e_window_title)'"
e2e_wait_first_frame || e2e_finish
e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_order "ENGINE: settings from \"$user\" override the shipped ones" \
    "WARNING: fov in '$user' must be between 1 and 179 but is 500; using 60 instead." \
    "ENGINE: initializing GLFW"
expect_no_line_containing "Failed to load"
expect_no_validation_messages
files_after=$(find "$XDG_CONFIG_HOME" "$shipped" -exec stat -c '%n %s %Y' {} + | sort; sha256sum "$user" "$shipped")
[ "$files_after" = "$files_before" ] || fail "the settings files changed: $files_after (before: $files_before)"
e2e_finish
