#!/usr/bin/env bash
# The level drawn: the start-up lines in order (lighting maps with their timings, shadow mapping,
# one model load per set of graphics), several seconds of frames without a word from the
# validation layer, and a view down the course after a camera drag in which the sky, the station,
# the ship and the containers all show, no lit surface is NaN-black, and the first container casts
# its shadow on the deck. Escape tears everything down in the written order.
source "$(dirname "$0")/lib.sh"

e2e_prepare_assets
e2e_write_settings "[window]
width = 800
height = 800
refresh_rate = 60
$E2E_FULL_QUALITY"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
sleep 3

# Drag with the left button: yaw 1 -> 1.6 and pitch 1 -> 0.15 rad (0.005 rad per pixel), so the
# camera looks from behind the ship down the course.
e2e_drag 1 400 400 120 -170
sleep 3
shot=$E2E_WORK/course.png
e2e_screenshot "$shot"

# count_pixels <geometry> <fx condition>
count_pixels() {
    convert "$shot" -crop "$1" +repage -fx "($2) ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}
mean_grey() { convert "$shot" -crop "$1" +repage -colorspace gray -format '%[fx:mean]' info:; }

stars=$(count_pixels 400x40+200+0 "r > 0.45 && g > 0.45 && b > 0.45 && abs(r - b) < 0.2")
windows=$(count_pixels 160x400+620+150 "r > 0.7 && g > 0.55 && b < r - 0.1")
containers=$(count_pixels 160x100+350+280 "r > 0.35 && r > g + 0.15 && r > b + 0.2")
nozzles=$(count_pixels 60x30+370+395 "r > 0.85 && g > 0.85 && b > 0.85")
echo "stars $stars, station windows $windows, container pixels $containers, nozzle glow $nozzles"
(( stars >= 5 )) || fail "no stars in the sky above the course ($stars)"
(( windows >= 200 )) || fail "the station's lit windows are missing ($windows)"
(( containers >= 300 )) || fail "no containers down the course ($containers)"
(( nozzles >= 10 )) || fail "the ship's engines are not in view ($nozzles)"

# A NaN in the shading comes out as pure black; lit surfaces cover the lower half (the HUD aside).
black=$(count_pixels 640x260+0+440 "r == 0 && g == 0 && b == 0")
(( black <= 50 )) || fail "$black pure black pixels over the deck and walls"

# The first container, at (10, 0, 2), throws its shadow along the light onto the deck at about
# (10.7, -7.4, -5.4), which this camera puts at (216, 585).
# Against the lit deck beside it: further right the deck lies in the shadow of the station's
# ceiling, which the shadow map now reaches.
shadow=$(mean_grey 30x30+201+570)
deck=$(mean_grey 190x30+240+570)
echo "shadow $shadow against the deck's $deck"
awk -v s="$shadow" -v d="$deck" 'BEGIN { exit !(s < 0.35 * d) }' ||
    fail "no shadow of the first container on the deck ($shadow against $deck)"

e2e_keys Escape
e2e_wait_exit 60
expect_status 0

expect_order "ENGINE: initializing GLFW" "ENGINE: initializing controls" "ENGINE: initializing PhysX" \
    "ENGINE: Creating Environment Cubemap" "ENGINE: Creating Irradiance Cubemap" \
    "ENGINE: Creating Pre-Filter Cubemap" "ENGINE: Creating BRDF 2D LUT object" \
    "ENGINE: Creating Shadow mapping pipeline objects" "ENGINE: Creating Tessellation pipeline objects"
for timing in "Generating irradiance cube with 7 mip levels took [0-9.e+-]+ ms" \
              "Generating pre-filtered environment cube with 10 mip levels took [0-9.e+-]+ ms" \
              "Generating BRDF LUT took [0-9.e+-]+ ms"; do
    expect_line_matching "$timing"
done
# One load per set of graphics: the 23 containers share one, each force field has its own.
for model in cube:1 spaceship:1 space_station_modules:1 field:2 container:1; do
    count=$(grep -cxF "TINYOBJ: Loading model from assets/models/${model%%:*}.obj" "$E2E_OUT")
    [ "$count" = "${model##*:}" ] || fail "${model%%:*}.obj loaded $count times, expected ${model##*:}"
done
expect_line 'ENGINE: created EEntity object with model "assets/models/container.obj" (instance 23)'
expect_order "ENGINE: Destroying Tessellation pipeline objects" "ENGINE: Destroying Shadow mapping pipeline objects" \
    "ENGINE: destroying BRDF_2D_LUT object" "ENGINE: destroying pre-filter cubemap object" \
    "ENGINE: destroying Irradiance cubemap object" "ENGINE: destroying Environment cubemap object" \
    'ENGINE: destroying EEntity object with model "assets/models/spaceship.obj"' \
    "ENGINE: cleaning-up PhysX" "ENGINE: cleaning-up Vulkan" "ENGINE: cleaning-up GLFW"
destroyed=$(grep -c '^ENGINE: destroying EEntity object with model ' "$E2E_OUT")
[ "$destroyed" = 27 ] || fail "$destroyed entities destroyed, expected 27"
expect_no_line_containing "ERROR"
expect_no_validation_messages
e2e_finish
