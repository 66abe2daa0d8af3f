// The station: grey hull plating in several wears, lit windows, deck plates with markings, pipes,
// girders, hazard stripes, cyan light strips, lamps, beacons and solar cells. Each cell is a
// material that the geometry repeats, so every cell tiles onto itself.
#include "Atlas.h"
#include "PaintKit.h"
#include "Textures.h"

namespace assetgen {

namespace {
using namespace paint;
using namespace stationatlas;

const glm::vec3 kHullGrey = srgb(150, 154, 160);
const glm::vec3 kDarkGrey = srgb(78, 82, 90);
const glm::vec3 kCyan = srgb(70, 210, 255);
const glm::vec3 kWarmLight = srgb(255, 206, 130);
const glm::vec3 kCoolLight = srgb(160, 215, 255);

// Base layer for several painters below, which call it first and then overlay their own detail. It
// returns painted, non-metallic plating in which only the rivets are metal, so a caller that wants
// a metal surface sets metallic afterwards. `wear` scales the grime alone; at 0 the seams, rivets
// and panel tints remain.
Surface hullPanels(float s, float t, const glm::vec3& base, uint32_t seed, float wear) {
  Surface out;
  const float seam = panelSeams(s, t, 2.0f, 2.0f, 0.02f, seed);
  const float rivet = rivets(s, t, 2.0f, 2.0f, 0.1f, 0.012f);
  // panelId must get the same grid and seed as panelSeams above, or the tints would change in the
  // middle of a panel instead of at its seams. Subtracting 0.5 lets panels go darker as well as
  // lighter: a hash of 0.9 gives tint 0.4, so albedo is scaled by 1.06 and roughness rises by
  // 0.04.
  const float tint = hashUnit(seed, panelId(s, t, 2.0f, 2.0f, seed)) - 0.5f;
  const float dirt = grime(seed + 1, s, t, 3.0f) * wear;
  out.albedo = base * (1.0f + 0.15f * tint) * (1.0f - 0.3f * dirt);
  out.albedo = mix(out.albedo, base * 0.4f, seam);
  out.metallic = 0.0f;
  out.roughness = 0.5f + 0.2f * dirt + 0.1f * tint;
  out.height = -seam + 0.6f * rivet;
  // Blended after the seam, so a rivet keeps its own colour where the two overlap.
  out.albedo = mix(out.albedo, srgb(120, 122, 126), rivet);
  out.metallic = std::max(out.metallic, rivet);
  return out;
}

// `cols` counts windows along s and `rows` along t. Whole numbers keep a window from being cut at
// the tile's edge.
Surface windows(float s, float t, int rows, int cols, uint32_t seed) {
  Surface out = hullPanels(s, t, kDarkGrey, seed, 0.6f);
  const float u = s * float(cols), v = t * float(rows);
  const float fu = fract(u), fv = fract(v);
  const float pane = band(fu, 0.18f, 0.82f, 0.01f) * band(fv, 0.3f, 0.72f, 0.01f);
  // The larger rectangle minus the pane leaves just the border around the glass.
  const float frame = band(fu, 0.13f, 0.87f, 0.01f) * band(fv, 0.25f, 0.77f, 0.01f) - pane;
  // One number per window, so a whole pane shares its hash results. With 3 rows and 4 columns, s =
  // 0.6, t = 0.5 gives u = 2.4, v = 1.5 and id 2 + 17 = 19. Ids stay distinct while there are at
  // most 17 columns.
  const int id = int(u) + 17 * int(v);
  const float lit = hashUnit(seed, id) < 0.72f ? 1.0f : 0.0f;
  const glm::vec3 colour = hashUnit(seed + 1, id) < 0.7f ? kWarmLight : kCoolLight;
  // Light falls off towards the window's bottom edge, like a lit room seen from outside.
  const float gradient = 0.75f + 0.25f * fv;
  out.albedo = mix(out.albedo, srgb(54, 56, 60), saturate(frame));
  // The subtraction covers both terms: the pane sinks by 0.8, while the frame, negated twice,
  // rises by 0.4.
  out.height -= 0.8f * pane - 0.4f * saturate(frame);
  out.albedo = mix(out.albedo, lit > 0 ? colour * 0.9f : srgb(34, 40, 50), pane);
  // Removes the metal of plating rivets that happen to lie under the glass.
  out.metallic *= 1.0f - pane;
  // The scalar is widened to a vector for mix and read back from x.
  out.roughness = mix(glm::vec3(out.roughness), glm::vec3(0.08f), pane).x;
  out.emit = colour * (pane * lit * gradient);
  return out;
}

Surface deck(float s, float t) {
  Surface out;
  const float plate = panelSeams(s, t, 2.0f, 2.0f, 0.015f, 611);
  // 1 inside each of the 16 x 16 squares and 0 on the lines between them. The lines are what gets
  // darkened and sunk below, and inGrate limits that to the middle strip of the tile: at s = 0.5,
  // s * 16 = 8 has fraction 0, so the point lies on a line.
  const float grate = band(fract(s * 16.0f), 0.1f, 0.9f, 0.05f) * band(fract(t * 16.0f), 0.1f, 0.9f, 0.05f);
  const float inGrate = band(s, 0.3f, 0.7f, 0.005f);
  out.albedo = mix(srgb(70, 72, 76), srgb(40, 42, 46), inGrate * (1.0f - grate));
  out.albedo = mix(out.albedo, srgb(36, 36, 38), plate);
  out.metallic = 1.0f;
  out.roughness = 0.7f - 0.15f * inGrate;
  out.height = -plate - inGrate * (1.0f - grate) * 0.8f;
  // Yellow guide marks along the tile's edges.
  const float marks = (band(s, 0.04f, 0.09f, 0.004f) + band(s, 0.91f, 0.96f, 0.004f)) * step(0.5f, fract(t * 4.0f));
  out.albedo = mix(out.albedo, srgb(210, 170, 40), marks);
  out.metallic *= 1.0f - marks;
  // Grime comes last so that it dirties the yellow marks as well as the metal.
  out.albedo *= 1.0f - 0.3f * grime(617, s, t, 4.0f);
  return out;
}

Surface pipe(float s, float t) {
  Surface out;
  // The noise runs 50 times faster along t than along s, which stretches it into fine streaks
  // along s.
  const float brushed = valueNoise2(621, s * 4.0f, t * 200.0f);
  const float rings = band(t, 0.05f, 0.12f, 0.01f) + band(t, 0.88f, 0.95f, 0.01f);
  out.albedo = mix(srgb(140, 144, 150), srgb(112, 96, 80), rings);
  out.metallic = 1.0f;
  out.roughness = 0.25f + 0.15f * brushed + 0.2f * rings;
  out.height = rings + 0.1f * brushed;
  // A faded marking band.
  const float marking = band(t, 0.45f, 0.55f, 0.01f);
  out.albedo = mix(out.albedo, srgb(40, 130, 150), marking * 0.8f);
  // The band's colour covers only 80% of the metal, but metallic still drops to 0 there.
  out.metallic *= 1.0f - marking;
  return out;
}

Surface hazard(float s, float t) {
  Surface out;
  // The factor 4 must stay whole for the diagonals to meet across tiles: at t = 0.1, s = 0 gives
  // 0.4 and s = 1 gives 4.4, the same fraction and so the same stripe.
  const float stripe = step(0.5f, fract((s + t) * 4.0f));
  out.albedo = mix(srgb(38, 36, 34), srgb(226, 178, 32), stripe);
  out.roughness = 0.55f;
  const float wear = grime(631, s, t, 5.0f);
  // Multiplying by wear confines the scratches to grimy patches.
  out.albedo = mix(out.albedo, srgb(96, 96, 98), 0.5f * wear * scratches(633, s, t, 30.0f));
  out.albedo *= 1.0f - 0.25f * wear;
  out.height = 0.05f * stripe;
  return out;
}

Surface ringLight(float s, float t) {
  Surface out = hullPanels(s, t, kDarkGrey, 641, 0.3f);
  out.metallic = 1.0f;
  out.roughness = 0.35f;
  const float strip = band(t, 0.4f, 0.6f, 0.02f);
  const float housing = band(t, 0.34f, 0.66f, 0.02f) - strip;
  // Plating relief is flattened around the strip first, so seams and rivets do not cut through the
  // light or its housing. The housing then stands at 0.8 and the strip lies lower between its two
  // rails, at 0.3.
  out.height = out.height * (1.0f - band(t, 0.3f, 0.7f, 0.02f)) + 0.8f * saturate(housing) + 0.3f * strip;
  out.albedo = mix(out.albedo, srgb(180, 235, 250), strip);
  out.albedo = mix(out.albedo, srgb(40, 42, 46), saturate(housing));
  out.metallic *= 1.0f - strip;
  out.emit = kCyan * strip;
  // Brighter marker lights at intervals along the strip.
  const float marker = (1.0f - smoothstep(0.04f, 0.06f, std::hypot(fract(s * 2.0f) - 0.5f, (t - 0.5f) * 0.5f))) * strip;
  // Blends towards white instead of adding it, so a marker's emission does not exceed 1.
  out.emit = mix(out.emit, glm::vec3(1.0f), marker);
  return out;
}

Surface lamp(float s, float t) {
  Surface out;
  // The larger of the two axis distances makes the lens square rather than round. It is full up to
  // 0.36 from the centre and gone at 0.4; at s = 0.88, t = 0.5 the distance is 0.38 and the lens
  // is at half strength.
  const float d = std::max(std::fabs(s - 0.5f), std::fabs(t - 0.5f));
  const float lens = 1.0f - smoothstep(0.36f, 0.4f, d);
  out.albedo = mix(srgb(60, 60, 64), srgb(240, 236, 220), lens);
  out.metallic = 1.0f - lens;
  out.roughness = 0.3f;
  out.height = 0.5f * lens;
  out.emit = srgb(255, 236, 190) * lens;
  return out;
}

Surface windowBand(float s, float t) {
  Surface out = hullPanels(s, t, kHullGrey, 651, 0.5f);
  for (float centre : {0.3f, 0.72f}) {
    const float strip = band(t, centre - 0.07f, centre + 0.07f, 0.01f);
    const float mullion = band(fract(s * 6.0f), 0.04f, 0.96f, 0.01f);
    const float pane = strip * mullion;
    // Keeps the two rows apart: centre 0.3 gives ids 21 to 26 and centre 0.72 gives 49 to 54 for
    // the six windows of each.
    const int id = int(s * 6.0f) + int(centre * 10.0f) * 7;
    // Unlit windows keep 15% instead of going black, unlike those in windows().
    const float lit = hashUnit(653, id) < 0.8f ? 1.0f : 0.15f;
    const glm::vec3 colour = hashUnit(657, id) < 0.5f ? kCoolLight : kWarmLight;
    out.albedo = mix(out.albedo, srgb(46, 50, 58), strip);
    out.albedo = mix(out.albedo, colour * 0.85f, pane * lit);
    out.metallic *= 1.0f - strip;
    out.roughness = mix(glm::vec3(out.roughness), glm::vec3(0.08f), pane).x;
    out.height -= 0.8f * strip;
    // Added, not assigned, because the second pass of the loop would otherwise erase the first
    // row's light.
    out.emit += colour * (pane * lit);
  }
  return out;
}

Surface girder(float s, float t) {
  Surface out;
  out.albedo = srgb(88, 86, 84);
  out.metallic = 1.0f;
  out.roughness = 0.55f + 0.2f * grime(661, s, t, 4.0f);
  // Lightening holes along the web and rivet rows along the flanges.
  const float hole = 1.0f - smoothstep(0.16f, 0.19f, std::hypot(fract(s * 3.0f) - 0.5f, (t - 0.5f) * 1.0f));
  // Inverted band: 1 along both t edges, 0 across the web between them.
  const float flange = 1.0f - band(t, 0.12f, 0.88f, 0.01f);
  const float rivet = rivets(s * 3.0f, t, 1.0f, 1.0f, 0.12f, 0.025f);
  out.height = -1.5f * hole + 0.8f * flange + 0.5f * rivet;
  out.albedo = mix(out.albedo, srgb(32, 32, 34), hole);
  out.albedo = mix(out.albedo, srgb(104, 100, 96), flange);
  // Rust goes on after the holes, flanges and base colour, so it tints them all, by at most 40% if
  // grime stays within 1.
  out.albedo = mix(out.albedo, srgb(112, 64, 40), 0.4f * grime(663, s, t, 7.0f));
  return out;
}

Surface solar(float s, float t) {
  Surface out;
  const float cellLine = 1.0f - band(fract(s * 8.0f), 0.05f, 0.95f, 0.01f) * band(fract(t * 8.0f), 0.05f, 0.95f, 0.01f);
  const float finger = band(fract(t * 32.0f), 0.45f, 0.55f, 0.02f) * 0.5f;
  // The sum needs clamping: where a finger at 0.5 crosses a cell line at 1 it reaches 1.5. Fingers
  // change only the colour, not metallic or height.
  out.albedo = mix(srgb(30, 40, 92), srgb(170, 174, 180), saturate(cellLine + finger));
  out.metallic = saturate(cellLine);
  out.roughness = 0.15f + 0.3f * cellLine;
  out.height = -0.4f * cellLine;
  return out;
}

Surface beacon(float s, float t) {
  Surface out;
  out.albedo = srgb(230, 60, 40);
  out.roughness = 0.2f;
  // Brightness factor is 1.0 at the centre and about 0.82 in the corners, where the distance is
  // 0.71.
  out.emit = srgb(255, 40, 24) * (0.75f + 0.25f * (1.0f - std::hypot(s - 0.5f, t - 0.5f)));
  return out;
}

Surface vent(float s, float t) {
  Surface out = hullPanels(s, t, kDarkGrey, 671, 0.7f);
  const float slots = band(s, 0.1f, 0.9f, 0.01f) * band(t, 0.12f, 0.45f, 0.01f) * band(fract(t * 24.0f), 0.3f, 0.7f, 0.05f);
  const float r = std::hypot(s - 0.5f, t - 0.73f);
  const float fanRim = band(r, 0.16f, 0.19f, 0.01f);
  // The angle's factor must be a whole number, here seven blades, so that the sine matches where
  // atan2 jumps from pi to -pi. The r term twists the blades into a spiral.
  const float blades = (r < 0.16f) ? 0.5f + 0.5f * std::sin(std::atan2(t - 0.73f, s - 0.5f) * 7.0f + r * 20.0f) : 0.0f;
  out.height += -slots + 0.7f * fanRim - 0.6f * (r < 0.16f ? 1.0f : 0.0f) + 0.3f * blades;
  // The slots end at t = 0.45 and the fan starts near 0.57, so the two weights do not add up on
  // the same texel.
  out.albedo = mix(out.albedo, srgb(30, 30, 32), slots + (r < 0.16f ? 0.7f * (1.0f - blades) : 0.0f));
  out.metallic = std::max(out.metallic, fanRim);
  return out;
}

Surface hullWorn(float s, float t) {
  Surface out = hullPanels(s, t, srgb(128, 126, 122), 681, 1.0f);
  // The narrow threshold range turns smooth noise into patches with fairly crisp edges.
  const float patch = smoothstep(0.55f, 0.6f, fbm2(683, s * 3.0f, t * 3.0f, 3));
  out.albedo = mix(out.albedo, srgb(100, 108, 104), patch);
  out.albedo = mix(out.albedo, srgb(110, 60, 36), 0.5f * grime(685, s, t, 8.0f));
  out.roughness = std::min(1.0f, out.roughness + 0.15f);
  return out;
}

Surface glass(float s, float t) {
  Surface out;
  out.albedo = srgb(36, 48, 64);
  out.roughness = 0.05f;
  out.emit = kCoolLight * 0.08f;
  return out;
}

Surface trim(float s, float t) {
  Surface out;
  out.albedo = srgb(120, 124, 130);
  out.metallic = 1.0f;
  out.roughness = 0.3f + 0.2f * valueNoise2(691, s * 10.0f, t * 10.0f);
  return out;
}
} // namespace

TextureSet paintStationTextures() {
  // Ties a painter to its atlas cell. The station mesh picks its texture areas by the same Cell
  // names, so a cell used there needs its entry in this list.
  auto at = [](Cell c, Painter p) { return PaintCell{cell(c), std::move(p)}; };
  const std::vector<PaintCell> cells = {
      at(HullLight, [](float s, float t) { return hullPanels(s, t, kHullGrey, 701, 0.6f); }),
      at(HullDark, [](float s, float t) {
        Surface out = hullPanels(s, t, kDarkGrey, 703, 0.5f);
        // Turns the painted plating into bare metal; rivets then differ from it only in colour and
        // height.
        out.metallic = 1.0f;
        out.roughness = std::max(0.25f, out.roughness - 0.15f);
        return out;
      }),
      at(Windows, [](float s, float t) { return windows(s, t, 3, 4, 705); }),
      at(Deck, deck),
      at(Pipe, pipe),
      at(Hazard, hazard),
      at(RingLight, ringLight),
      at(Lamp, lamp),
      at(WindowBand, windowBand),
      at(Girder, girder),
      at(Solar, solar),
      at(Beacon, beacon),
      at(Vent, vent),
      at(HullWorn, hullWorn),
      at(Glass, glass),
      at(Trim, trim),
  };
  // trim serves twice: as the Trim cell's painter and as the background.
  return paintSet("space_station_modules", "modules", kSize, kSize, cells, trim, PaintOptions{3.0f, 2.5f});
}

} // namespace assetgen
