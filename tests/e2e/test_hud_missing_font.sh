#!/usr/bin/env bash
# Without one of the HUD's font files the game names the file and exits with status 1, before
# ImGui would abort the process.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
rm "$E2E_WORK/assets/fonts"
mkdir "$E2E_WORK/assets/fonts"
for font in Orbitron-bold.ttf Orbitron-regular.ttf font_awesome_solid.otf; do
    ln -s "$VORN_ASSET_DIR/fonts/$font" "$E2E_WORK/assets/fonts/"
done
e2e_write_settings "[window]
width = 800
height = 800"
e2e_start
e2e_wait_exit 60
expect_status 1
expect_line_matching "ERROR: Could not open font file assets/fonts/font_awesome_outline\.otf \(in Hud at line #[0-9]+\)"
expect_order "ENGINE: initializing controls" \
    "$(grep -m1 -F "ERROR: Could not open font file" "$E2E_OUT")" "ENGINE: cleaning-up Vulkan" "ENGINE: cleaning-up GLFW"
grep -qF "stopped after a fatal error: Could not open font file assets/fonts/font_awesome_outline.otf" "$E2E_ERR" ||
    fail "no fatal-error line on standard error"
expect_no_validation_messages
e2e_finish
