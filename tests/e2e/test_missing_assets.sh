#!/usr/bin/env bash
# Missing and broken assets: for each kind of file the game reads, runs with a file removed and
# runs with a file cut to half its length; the SPIR-V cases reach every pass that loads shaders.
# Models that load but give no collision shape (one flat quad, every point in one place) stand in
# for the ship's, a container's and the station's; their error line is the collision-shape one for
# the body: no hull for the ship and a container, no mesh for the station. Every run must end by
# itself within a bound, with exit status 1 (no crash signal, no core dump), one error report
# ("ERROR: ... (in <unit> at line #<n>)") on standard output, an "ERROR: " line that names the file
# (its path, or its name where the framework reports the name it searched for), no GLFW error line
# (the teardown after a fatal error still has GLFW), and no validation-layer message (objects left
# alive at device destruction included).
source "$(dirname "$0")/lib.sh"

readonly kCaseTimeout=240   # seconds; a run that takes longer has hung
readonly kParallelRuns=2

# The collision-shape faults, after 'ERROR: model "<path>" '.
readonly NO_HULL="gives no convex hull for a body: its points span no volume"
readonly NO_MESH="gives no collision mesh: none of its triangles has an area"

# name | file under assets/ | removed, truncated, or replaced by a flat_quad or one_point model,
#      | or removed_at_full_quality (your own settings ask for render_scale = 1 without dynamic
#      | resolution, where the scene's pass does not write the glow's emission) or
#      | removed_with_full_shading (the entity shader's cheaper paths all off, as with any of them
#      | on the tessellated ship's fragment shader is compiled at start instead of read as SPIR-V;
#      | removed_at_full_quality turns them off too)
#      | for a replaced model, the fault its error line must name
readonly CASES="
model_missing|models/container.obj|removed
model_truncated|models/spaceship.obj|truncated
albedo_map_missing|textures/container/container_albedo.dds|removed
normal_map_missing|textures/container/container_normal.dds|removed
metallic_map_missing|textures/container/container_metallic.dds|removed
roughness_map_missing|textures/container/container_roughness.dds|removed
ao_map_missing|textures/container/container_ao.dds|removed
emit_map_missing|textures/container/container_emit.dds|removed
albedo_map_truncated|textures/spaceship/spaceship_albedo.dds|truncated
normal_map_truncated|textures/spaceship/spaceship_normal.dds|truncated
metallic_map_truncated|textures/spaceship/spaceship_metallic.dds|truncated
roughness_map_truncated|textures/spaceship/spaceship_roughness.dds|truncated
ao_map_truncated|textures/spaceship/spaceship_ao.dds|truncated
emit_map_truncated|textures/spaceship/spaceship_emit.dds|truncated
sky_face_missing|textures/cubemap/nz.dds|removed
sky_face_truncated|textures/cubemap/px.dds|truncated
spirv_shader_missing|shader/gaussblur_frag.spv|removed
spirv_shader_truncated|shader/pn_triangles_tese.spv|truncated
glsl_source_missing|shader/texture.vert|removed
glsl_source_truncated|shader/cubemap.frag|truncated
font_missing|fonts/Orbitron-regular.ttf|removed
font_truncated|fonts/font_awesome_solid.otf|truncated
bold_font_truncated|fonts/Orbitron-bold.ttf|truncated
sky_cube_model_missing|models/cube.obj|removed
station_model_missing|models/space_station_modules.obj|removed
field_model_truncated|models/field.obj|truncated
irradiance_shader_missing|shader/irradiance_cube_frag.spv|removed
pre_filter_shader_truncated|shader/pre_filter_cube_vert.spv|truncated
brdf_table_shader_missing|shader/brd_2d_flut_frag.spv|removed
shadow_shader_missing|shader/shadowmapping_offscreen_vert.spv|removed
force_field_shader_truncated|shader/force_field_texture_vert.spv|truncated
emission_shader_missing|shader/emit_texture_pass_vert.spv|removed
debug_lines_shader_missing|shader/physics_lines_frag.spv|removed
tessellation_vertex_shader_truncated|shader/base_for_tessellation_vert.spv|truncated
ship_fragment_shader_missing|shader/texture_frag.spv|removed_at_full_quality
ship_emission_fragment_shader_missing|shader/texture_emission_frag.spv|removed_with_full_shading
sky_glsl_source_missing|shader/cubemap.vert|removed
entity_glsl_source_truncated|shader/texture.frag|truncated
sound_missing|sounds/impact.wav|removed
sound_truncated|sounds/engine_loop.wav|truncated
music_missing|sounds/music_loop.wav|removed
loop_sound_truncated|sounds/ghost_hum_loop.wav|truncated
container_model_flat|models/container.obj|flat_quad|$NO_HULL
ship_model_one_point|models/spaceship.obj|one_point|$NO_HULL
station_model_one_point|models/space_station_modules.obj|one_point|$NO_MESH
"

# Valid OBJ files without a solid: four corners on the plane y = 0 as two triangles, and a
# triangle whose three corners are the same point.
readonly FLAT_QUAD_OBJ="v -1 0 -1
v 1 0 -1
v 1 0 1
v -1 0 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 1 0
f 1/1/1 2/2/1 3/3/1
f 1/1/1 3/3/1 4/4/1"
readonly ONE_POINT_OBJ="v 0.5 0.5 0.5
v 0.5 0.5 0.5
v 0.5 0.5 0.5
vt 0 0
vt 1 0
vt 0 1
vn 0 1 0
f 1/1/1 2/2/1 3/3/1"

# case_assets <folder> <file> <mode>: a copy of the asset tree made of links, one file per link,
# with the one file removed, replaced by its first half (whole 32-bit words) or by a model above.
case_assets() {
    local folder=$1 file=$2 mode=$3
    (cd "$VORN_ASSET_DIR" && find . -type d) | while read -r dir; do mkdir -p "$folder/assets/$dir"; done
    (cd "$VORN_ASSET_DIR" && find . -type f) | while read -r path; do
        ln -s "$VORN_ASSET_DIR/$path" "$folder/assets/$path"
    done
    rm "$folder/assets/$file"
    case "$mode" in
        truncated)
            local size
            size=$(stat -L -c %s "$VORN_ASSET_DIR/$file")
            head -c $((size / 2 / 4 * 4)) "$VORN_ASSET_DIR/$file" > "$folder/assets/$file"
            ;;
        flat_quad) printf '%s\n' "$FLAT_QUAD_OBJ" > "$folder/assets/$file" ;;
        one_point) printf '%s\n' "$ONE_POINT_OBJ" > "$folder/assets/$file" ;;
    esac
}

# run_case <name> <file> <mode>: runs the game on the broken tree; writes the exit status.
run_case() {
    local name=$1 file=$2 mode=$3 folder=$E2E_WORK/$1
    mkdir -p "$folder/config/vorn"
    case_assets "$folder" "$file" "$mode"
    local full_shading='sh_irradiance = false\nanalytic_brdf = false\nhardware_shadow_compare = false\ncoarse_reflections = false\n'
    case "$mode" in
        removed_at_full_quality)
            printf "[performance]\nrender_scale = 1\ntarget_frame_rate = 0\n$full_shading" > "$folder/config/vorn/settings.ini"
            ;;
        removed_with_full_shading) printf "[performance]\n$full_shading" > "$folder/config/vorn/settings.ini" ;;
    esac
    (cd "$folder" && ulimit -c 0 && XDG_CONFIG_HOME=$folder/config exec timeout -s KILL "$kCaseTimeout" "$VORN_GAME") \
        > "$folder/stdout.log" 2> "$folder/stderr.log"
    echo $? > "$folder/status"
}

# check_case <name> <file> <mode> [fault]: the verdict on a finished run.
check_case() {
    local name=$1 file=$2 mode=$3 fault=$4 folder=$E2E_WORK/$1 status before=$E2E_FAILURES
    status=$(cat "$folder/status")
    E2E_OUT=$folder/stdout.log
    E2E_ERR=$folder/stderr.log
    case "$status" in
        1) ;;
        137) fail "$name: no end within $kCaseTimeout s" ;;
        *) fail "$name: exit status $status, expected 1" ;;
    esac
    local named errors
    named=$(grep "^ERROR: " "$E2E_OUT" | grep -m 1 -F "$(basename "$file")")
    [ -n "$named" ] || fail "$name: no ERROR line naming $(basename "$file")"
    if [ -n "$fault" ]; then
        sed -nE 's/^ERROR: (.*) \(in ModelCollision at line #[0-9]+\)$/\1/p' "$E2E_OUT" |
            grep -Fxq -- "model \"assets/$file\" $fault" || fail "$name: no ERROR line saying the model $fault"
    fi
    # The shader compiler's log may hold "ERROR:" lines of its own; reports end in "(in <unit> at line #<n>)".
    errors=$(grep -cE "^ERROR: .* \(in [A-Za-z]+ at line #[0-9]+\)$" "$E2E_OUT")
    [ "$errors" -eq 1 ] || fail "$name: $errors error reports, expected the one fatal line"
    grep -q "^GLFW error " "$E2E_OUT" && fail "$name: GLFW error line: $(grep -m 1 "^GLFW error " "$E2E_OUT")"
    grep -qi "core dumped" "$E2E_OUT" "$E2E_ERR" && fail "$name: core dump"
    expect_no_validation_messages
    if [ "$E2E_FAILURES" -eq "$before" ]; then
        echo "ok   $name ($file $mode): $named"
    else
        echo "---- $name: stdout (last 15 lines) ----"; tail -n 15 "$E2E_OUT"
        echo "---- $name: stderr (last 15 lines) ----"; tail -n 15 "$E2E_ERR"
    fi
}

names=()
while IFS='|' read -r name file mode fault; do
    [ -n "$name" ] || continue
    run_case "$name" "$file" "$mode" &
    names+=("$name|$file|$mode|$fault")
    # At most kParallelRuns games at once.
    while [ "$(jobs -rp | wc -l)" -ge "$kParallelRuns" ]; do
        wait -n
    done
done <<< "$CASES"
wait

for entry in "${names[@]}"; do
    IFS='|' read -r name file mode fault <<< "$entry"
    check_case "$name" "$file" "$mode" "$fault"
done
# lib.sh prints the last game's output on failure; each case printed its own above.
E2E_OUT=/dev/null
E2E_ERR=/dev/null
e2e_finish
