#!/usr/bin/env bash
# The render effects as a player sees them, from the start position (the camera looks down at the
# ship from behind, one force field lies along the upper left of the view):
# - tessellation: in wireframe the PN-triangle ship covers clearly more of its box with lines than
#   the ship passed through unrefined; F6 changes nothing while pass-through is on, yet takes
#   effect once it is off;
# - bloom: just outside the engine nozzles the filled scene carries the nozzles' blue glow, fading
#   outwards; in wireframe (no composite) the same pixels show the plain background;
# - force fields: the field's glowing lattice covers its side of the view, the starry sky behind it
#   shows through its cells, and it stays filled in wireframe.
# Every comparison between two shots is measured against the noise between two shots taken
# without any input (the obstacle containers keep moving).
source "$(dirname "$0")/lib.sh"

SIZE=800
SHIP_BOX=200x200+300+300  # the camera's target, the ship, sits at the centre of the view
FIELD_BOX=200x200+20+60   # inside the field on the upper left
FLOOR_BOX=200x200+500+400 # the station floor on the right, no field (nor HUD) in front

# changed_pixels <png> <png> [box]: pixels whose colour differs by more than 4 %.
changed_pixels() {
    if [ -n "${3:-}" ]; then
        convert "$1" "$2" -crop "$3" +repage miff:- | compare -metric AE -fuzz 4% - null: 2>&1
    else
        compare -metric AE -fuzz 4% "$1" "$2" null: 2>&1
    fi
}

# count_pixels <png> <box> <fx condition>: pixels of the box that meet the condition (r, g, b in 0..1).
count_pixels() {
    convert "$1" -crop "$2" +repage -fx "($3)?1:0" -format "%[fx:int(mean*w*h+0.5)]" info:
}

# ship_coverage <png>: dark pixels in the ship's box. The hull and the lines drawn over it are far
# darker than the sky behind the ship in wireframe.
ship_coverage() { count_pixels "$1" "$SHIP_BOX" "0.2126*r+0.7152*g+0.0722*b < 0.08"; }

# shot_after_change <reference png> <new png>: takes shots until one differs from the reference
# in the ship's box by more than the noise (the frame after a switch has arrived), for up to 60 s.
shot_after_change() {
    local deadline=$((SECONDS + 60))
    while [ $SECONDS -lt $deadline ]; do
        e2e_screenshot "$2"
        [ "$(changed_pixels "$1" "$2" "$SHIP_BOX")" -gt $((NOISE * 2 + 50)) ] && return 0
        sleep 0.5
    done
    fail "the view did not change within 60 s after a key"
    return 1
}

# nozzle_glow <filled png> <wireframe png>: follows three rays from the brightest part of the
# nozzles away from the hull (the hull is the dark part of the ship's box in wireframe). The
# silhouette ends where the wireframe shot meets its background; the first pixels beyond it must
# be blue-dominant and brighter than the filled background farther out, fading outwards, and equal
# to the background in the wireframe shot. Prints one line per ray, "pass" or the reason.
nozzle_glow() {
    local box_x box_y
    box_x=$(cut -d+ -f2 <<< "$SHIP_BOX")
    box_y=$(cut -d+ -f3 <<< "$SHIP_BOX")
    { convert "$1" -crop "$SHIP_BOX" +repage txt:- | sed 's/^/G /'
      convert "$2" -crop "$SHIP_BOX" +repage txt:- | sed 's/^/W /'; } |
    awk -v ox="$box_x" -v oy="$box_y" '
    function channel(s, i,   parts) { split(s, parts, ","); return parts[i] + 0 }
    function at(img, x, y, i) { return channel(img == "G" ? g[int(x + 0.5), int(y + 0.5)] : w[int(x + 0.5), int(y + 0.5)], i) }
    function median3(a, b, c) { return a > b ? (b > c ? b : (a > c ? c : a)) : (a > c ? a : (b > c ? c : b)) }
    $2 ~ /^[0-9]+,[0-9]+:$/ {
        split($2, p, "[,:]"); colour = $3; gsub(/[()]/, "", colour)
        if ($1 == "G") g[p[1], p[2]] = colour; else w[p[1], p[2]] = colour
        if ($1 == "G" && channel(colour, 1) >= 250 && channel(colour, 2) >= 250 && channel(colour, 3) >= 250) {
            cores++; coreX += p[1]; coreY += p[2]
        }
        if ($1 == "W" && 0.2126 * channel(colour, 1) + 0.7152 * channel(colour, 2) + 0.0722 * channel(colour, 3) < 20) {
            hulls++; hullX += p[1]; hullY += p[2]
        }
    }
    END {
        if (cores < 10 || hulls < 100) { print "no nozzle core or hull found (" cores ", " hulls ")"; exit }
        cx = coreX / cores; cy = coreY / cores
        dx = cx - hullX / hulls; dy = cy - hullY / hulls
        norm = sqrt(dx * dx + dy * dy); dx /= norm; dy /= norm
        for (ray = -1; ray <= 1; ray++) {
            angle = ray * 0.25
            rx = dx * cos(angle) - dy * sin(angle); ry = dx * sin(angle) + dy * cos(angle)
            # The background of the wireframe shot: the median of three points well outside.
            for (i = 1; i <= 3; i++) {
                t = 18 + 3 * i
                wb[i] = at("W", cx + rx * t, cy + ry * t, 1) " " at("W", cx + rx * t, cy + ry * t, 2) " " at("W", cx + rx * t, cy + ry * t, 3)
            }
            for (c = 1; c <= 3; c++) {
                split(wb[1], a, " "); split(wb[2], b, " "); split(wb[3], d, " ")
                wbg[c] = median3(a[c], b[c], d[c])
            }
            edge = -1
            for (t = 0; t <= 16 && edge < 0; t++) {
                same = 1
                for (k = 0; k <= 2; k++) for (c = 1; c <= 3; c++) {
                    v = at("W", cx + rx * (t + k), cy + ry * (t + k), c)
                    if (v - wbg[c] > 10 || wbg[c] - v > 10) same = 0
                }
                if (same) edge = t
            }
            if (edge < 0) { print "ray " ray ": no silhouette edge"; continue }
            # The filled background farther out, where the glow has faded.
            far = median3(at("G", cx + rx * (edge + 9), cy + ry * (edge + 9), 3), at("G", cx + rx * (edge + 11), cy + ry * (edge + 11), 3), at("G", cx + rx * (edge + 13), cy + ry * (edge + 13), 3))
            r0 = at("G", cx + rx * edge, cy + ry * edge, 1); g0 = at("G", cx + rx * edge, cy + ry * edge, 2); b0 = at("G", cx + rx * edge, cy + ry * edge, 3)
            b1 = at("G", cx + rx * (edge + 1), cy + ry * (edge + 1), 3)
            b3 = at("G", cx + rx * (edge + 3), cy + ry * (edge + 3), 3)
            if (!(b0 > r0 + 30 && b0 >= g0)) { print "ray " ray ": not the glow hue just outside (" r0 "," g0 "," b0 ")"; continue }
            if (!(b0 > far + 40)) { print "ray " ray ": no glow over the background (" b0 " vs " far ")"; continue }
            if (!(b0 > b1 && b1 > b3)) { print "ray " ray ": no fade outwards (" b0 ", " b1 ", " b3 ")"; continue }
            print "pass"
        }
    }'
}

e2e_prepare_assets
e2e_write_settings "[window]
width = $SIZE
height = $SIZE
refresh_rate = 60
$E2E_FULL_QUALITY"
e2e_start
e2e_wait_window || e2e_finish
e2e_wait_first_frame || e2e_finish
sleep 3

# The noise: two shots without any input.
e2e_screenshot "$E2E_WORK/still_a.png"
sleep 2
e2e_screenshot "$E2E_WORK/fill.png"
NOISE=$(changed_pixels "$E2E_WORK/still_a.png" "$E2E_WORK/fill.png" "$SHIP_BOX")
NOISE_FIELD=$(changed_pixels "$E2E_WORK/still_a.png" "$E2E_WORK/fill.png" "$FIELD_BOX")
echo "noise: $NOISE pixels in the ship's box, $NOISE_FIELD in the field's"

# Wireframe on: PN triangles at level 3, then passed through, then F6 while passed through.
e2e_keys F1
shot_after_change "$E2E_WORK/fill.png" "$E2E_WORK/wire_pn3.png"
e2e_keys F5
start=$SECONDS
shot_after_change "$E2E_WORK/wire_pn3.png" "$E2E_WORK/wire_pass.png"
latency=$((SECONDS - start + 2))
e2e_keys F6
sleep $((latency * 2))
e2e_screenshot "$E2E_WORK/wire_pass_f6.png"
e2e_keys F5
shot_after_change "$E2E_WORK/wire_pass_f6.png" "$E2E_WORK/wire_pn5.png"

pn3=$(ship_coverage "$E2E_WORK/wire_pn3.png")
pass=$(ship_coverage "$E2E_WORK/wire_pass.png")
echo "wireframe coverage of the ship's box: PN level 3 $pn3, pass-through $pass"
[ "$pn3" -gt $((pass + pass / 20 + NOISE * 3 + 100)) ] ||
    fail "PN triangles at level 3 ($pn3 line pixels) do not clearly outnumber pass-through ($pass)"
f6_change=$(changed_pixels "$E2E_WORK/wire_pass.png" "$E2E_WORK/wire_pass_f6.png" "$SHIP_BOX")
echo "F6 during pass-through changed $f6_change pixels"
[ "$f6_change" -le $((NOISE * 2 + 20)) ] || fail "F6 changed the pass-through ship ($f6_change pixels)"
level_change=$(changed_pixels "$E2E_WORK/wire_pn3.png" "$E2E_WORK/wire_pn5.png" "$SHIP_BOX")
echo "PN level 5 against level 3: $level_change pixels"
[ "$level_change" -gt $((NOISE * 2 + 100)) ] || fail "the level chosen by F6 did not apply after pass-through"

# Bloom: the filled shot against the wireframe one.
glow=$(nozzle_glow "$E2E_WORK/fill.png" "$E2E_WORK/wire_pn3.png")
echo "$glow" | sed 's/^/nozzle glow: /'
[ "$(grep -c '^pass$' <<< "$glow")" -ge 2 ] || fail "no glow around the engine nozzles"

# Force field: its lattice, and the stars behind it seen through its cells.
lattice="b > 0.5 && b > r + 0.25 && g > 0.3"
star="r > 0.45 && g > 0.45 && b > 0.45 && b < r + 0.2"
field_lattice=$(count_pixels "$E2E_WORK/fill.png" "$FIELD_BOX" "$lattice")
floor_lattice=$(count_pixels "$E2E_WORK/fill.png" "$FLOOR_BOX" "$lattice")
field_stars=$(count_pixels "$E2E_WORK/fill.png" "$FIELD_BOX" "$star")
wire_lattice=$(count_pixels "$E2E_WORK/wire_pn3.png" "$FIELD_BOX" "$lattice")
echo "field: lattice $field_lattice (floor $floor_lattice, wireframe $wire_lattice), stars through it $field_stars"
[ "$field_lattice" -gt 4000 ] || fail "the force field's lattice is missing ($field_lattice pixels)"
[ "$floor_lattice" -lt 200 ] || fail "lattice colours where no field is ($floor_lattice pixels)"
[ "$field_stars" -gt 100 ] || fail "the sky does not show through the force field ($field_stars star pixels)"
[ "$wire_lattice" -gt 2000 ] || fail "the force field is not filled in wireframe ($wire_lattice pixels)"

e2e_keys Escape
e2e_wait_exit 60
expect_status 0
expect_line "ENGINE: Creating Tessellation pipeline objects"
expect_order "ENGINE: Destroying Tessellation pipeline objects" "ENGINE: Destroying Shadow mapping pipeline objects" \
    "ENGINE: cleaning-up Vulkan"
expect_no_line_containing "ERROR"
expect_no_validation_messages
e2e_finish
