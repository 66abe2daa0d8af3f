# Shared steps of the flight runs: start the game in a small window (quick to draw on the software
# rasteriser, so that key presses are seen soon after they happen), let it fly for a moment, and
# check the orderly end of a run.
source "$(dirname "$0")/lib.sh"

# physics_run_start [argument...]: the game's arguments.
physics_run_start() {
    e2e_prepare_assets
    e2e_write_settings "[window]
width = 320
height = 320
refresh_rate = 60
[performance]
render_scale = 1
target_frame_rate = 0
shadow_map_size = 1024
bloom_resolution_divisor = 2
trilinear_material_maps = false
pacing_sleeps_when_due = false"
    e2e_start "$@"
    e2e_wait_window || e2e_finish
    e2e_wait_first_frame || e2e_finish
    sleep 2
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
}

# physics_run_wait_outcome <seconds>: waits for the line "GAME: you won" or "GAME: you lost".
physics_run_wait_outcome() {
    local deadline=$((SECONDS + $1))
    while [ $SECONDS -lt $deadline ]; do
        grep -qE '^GAME: you (won|lost)$' "$E2E_OUT" && return 0
        kill -0 "$E2E_PID" 2>/dev/null || break
        sleep 0.2
    done
    fail "no outcome within $1 s"
    return 1
}

# physics_run_hud_text <png>: near-white pixels where the outcome text starts, at the centre.
physics_run_hud_text() {
    convert "$1" -crop 90x24+160+158 +repage -fx '(r > 0.85 && g > 0.85 && b > 0.85) ? 1 : 0' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Escape ends the run normally: every entity still alive is destroyed before the physics world,
# which goes before Vulkan.
physics_run_quit() {
    e2e_keys Escape
    e2e_wait_exit 60
    expect_status 0
    local last_entity physx vulkan
    last_entity=$(grep -n '^ENGINE: destroying EEntity object with model ' "$E2E_OUT" | tail -n 1 | cut -d: -f1)
    physx=$(grep -nxF "ENGINE: cleaning-up PhysX" "$E2E_OUT" | cut -d: -f1)
    vulkan=$(grep -nxF "ENGINE: cleaning-up Vulkan" "$E2E_OUT" | cut -d: -f1)
    [ -n "$last_entity" ] && [ -n "$physx" ] && [ -n "$vulkan" ] && [ "$last_entity" -lt "$physx" ] &&
        [ "$physx" -lt "$vulkan" ] || fail "entities, physics world and Vulkan not torn down in this order"
    expect_no_validation_messages
}

# physics_run_fly_to_finish [seconds]: flies the keyboard route that wins, then waits for the
# outcome. The route (60 steps a second): A for 51 steps slides the ship about 3 m left of the
# containers in the middle of the corridor, the brake for 90 stops it there, and W flies it down
# the course until it has crossed. Flown on the physics alone after waits of 1 to 300 steps before
# the first key, A for 42 to 60 steps wins, the brake needs 45 or more, and gaps of up to 20 steps
# between the keys change nothing: each hold may be 9 steps (150 ms) off either way.
physics_run_fly_to_finish() {
    local deadline=$((SECONDS + ${1:-60}))
    xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null
    xdotool keydown a sleep 0.85 keyup a keydown space sleep 1.5 keyup space keydown w
    until grep -qE '^GAME: you (won|lost)$' "$E2E_OUT" || [ $SECONDS -ge $deadline ] ||
        ! kill -0 "$E2E_PID" 2>/dev/null; do
        sleep 0.2
    done
    xdotool keyup w
    physics_run_wait_outcome 1
}
