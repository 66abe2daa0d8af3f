#!/usr/bin/env bash
# The performance defaults follow the device. Here Vulkan runs on Mesa's software rasteriser, a CPU
# device: with the shipped settings file, whose performance keys are all left out, the start line
# names the light set and the device, and the light set reaches the engine (dynamic resolution
# from 0.3 to 0.6 of the window for 30 frames per second) and the passes, each of which names what
# it was given: a shadow map 1024 texels tall and twice as wide, the material maps from their
# nearest mip level, the entity shader's environment BRDF from its fitted formula, and a frame cap
# that does not sleep when a frame is already due. A key in the
# player's own file takes the place of the set's value: target_frame_rate = 0 turns dynamic
# resolution off, and shadow_map_size = 512 makes the map 1024 x 512, the rest of the set staying.
source "$(dirname "$0")/lib.sh"

readonly kLightLine='ENGINE: quality: the light set, for a CPU device \("llvmpipe [^"]*"\)'
readonly kNearestMaterialMaps="ENGINE: material maps sampled from their nearest mip level"
readonly kPacingAtOnce="ENGINE: frame pacing: a frame already due starts at once"
readonly kFittedBrdf="ENGINE: entity shading: cheaper paths analytic_brdf"

# run_and_quit: starts the game, waits for its first frame and quits with Escape.
run_and_quit() {
    e2e_start
    e2e_wait_window || e2e_finish
    e2e_wait_first_frame || e2e_finish
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    expect_no_validation_messages
}

e2e_prepare_assets
cp "$VORN_ASSET_DIR/settings.ini" "$E2E_WORK/assets/settings.ini"
run_and_quit
expect_line_matching "$kLightLine"
quality=$(grep -xE "$kLightLine" "$E2E_OUT" | head -n 1)
echo "$quality"
expect_order "ENGINE: initializing GLFW" "$quality" \
    "ENGINE: render scale 0.3 to begin with (between 0.3 and 0.6, for 30 frames per second)"
expect_no_line_containing "WARNING: "
expect_order "ENGINE: Creating Shadow mapping pipeline objects" "ENGINE: shadow map 2048 x 1024"
expect_line "$kNearestMaterialMaps"
expect_line "$kPacingAtOnce"
expect_line "$kFittedBrdf"
mv "$E2E_OUT" "$E2E_WORK/shipped.log"; mv "$E2E_ERR" "$E2E_WORK/shipped.err"

mkdir -p "$XDG_CONFIG_HOME/vorn"
printf '[performance]\ntarget_frame_rate = 0\n' > "$XDG_CONFIG_HOME/vorn/settings.ini"
run_and_quit
expect_line_matching "${kLightLine}, with target_frame_rate from the settings"
expect_no_line_containing "ENGINE: render scale"
mv "$E2E_OUT" "$E2E_WORK/frame-rate.log"; mv "$E2E_ERR" "$E2E_WORK/frame-rate.err"

printf '[performance]\nshadow_map_size = 512\n' > "$XDG_CONFIG_HOME/vorn/settings.ini"
run_and_quit
expect_line_matching "${kLightLine}, with shadow_map_size from the settings"
expect_order "ENGINE: Creating Shadow mapping pipeline objects" "ENGINE: shadow map 1024 x 512"
expect_no_line_containing "ENGINE: shadow map 2048 x 1024"
expect_line "$kNearestMaterialMaps"
expect_line "$kPacingAtOnce"
expect_line "$kFittedBrdf"
mv "$E2E_OUT" "$E2E_WORK/shadow-map.log"; mv "$E2E_ERR" "$E2E_WORK/shadow-map.err"

# The entity shader's switches are keys like the others: the player's file turns the set's path
# off and another on.
printf '[performance]\nanalytic_brdf = false\nsh_irradiance = on\n' > "$XDG_CONFIG_HOME/vorn/settings.ini"
run_and_quit
expect_line_matching "${kLightLine}, with sh_irradiance, analytic_brdf from the settings"
expect_line "ENGINE: entity shading: cheaper paths sh_irradiance"
e2e_finish
