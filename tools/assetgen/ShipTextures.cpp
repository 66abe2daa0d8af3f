// The ship: dark gunmetal plating with orange accents, a tinted canopy, navigation lights on the
// wing tips and engines whose throats glow blue-white.
#include "Atlas.h"
#include "PaintKit.h"
#include "Textures.h"

namespace assetgen {

namespace {
using namespace paint;
using namespace shipatlas;
constexpr float kPi = 3.14159265359f;

const glm::vec3 kGunmetal = srgb(62, 67, 76);
const glm::vec3 kGunmetalLight = srgb(92, 98, 110);
const glm::vec3 kKeel = srgb(44, 46, 52);
const glm::vec3 kOrange = srgb(222, 112, 32);
const glm::vec3 kCyanGlow = srgb(90, 200, 255);

// Plating shared by hull, wings and fins: panels with seams, slight per-panel tint, wear.
Surface plating(float s, float t, float nx, float ny, uint32_t seed, const glm::vec3& base) {
  Surface out;
  const float seam = panelSeams(s, t, nx, ny, 0.035f, seed);
  const float tint = hashUnit(seed + 3, panelId(s, t, nx, ny, seed)) - 0.5f;
  const float dirt = grime(seed + 11, s, t, 6.0f);
  out.albedo = base * (1.0f + 0.12f * tint) * (1.0f - 0.25f * dirt);
  out.albedo = mix(out.albedo, base * 0.45f, seam);
  out.metallic = 1.0f;
  out.roughness = 0.32f + 0.18f * dirt + 0.25f * seam + 0.06f * tint;
  out.height = -seam;
  out.ao = 1.0f - 0.4f * seam;
  return out;
}

Surface hull(float s, float t) {
  // s: tail (0) to nose (1); t: keel (0), +Z side (0.25), spine (0.5), -Z side (0.75), keel (1).
  const float upper = band(t, 0.3f, 0.7f, 0.06f);
  const glm::vec3 base = mix(kKeel, mix(kGunmetal, kGunmetalLight, upper * 0.6f), smoothstep(0.05f, 0.25f, std::min(t, 1.0f - t)));
  Surface out = plating(s, t, 18.0f, 14.0f, 101, base);
  const float spine = std::fabs(t - 0.5f);
  // Twin orange stripes down the spine, from the cockpit back.
  const float stripes = (band(spine, 0.018f, 0.03f, 0.002f)) * band(s, 0.12f, 0.92f, 0.01f);
  out.albedo = mix(out.albedo, kOrange, stripes);
  out.metallic = mix(glm::vec3(out.metallic), glm::vec3(0.0f), stripes).x;
  out.roughness = mix(glm::vec3(out.roughness), glm::vec3(0.45f), stripes).x;
  // Cyan running lights along both flanks.
  for (float side : {0.25f, 0.75f}) {
    const float line = band(std::fabs(t - side), -1.0f, 0.006f, 0.002f) * band(s, 0.1f, 0.55f, 0.01f);
    const float dashes = step(0.35f, fract(s * 30.0f));
    out.emit += kCyanGlow * (line * dashes * 0.9f);
    out.albedo = mix(out.albedo, srgb(170, 220, 240), line * dashes);
  }
  // Heat-tinted tail.
  const float heat = 1.0f - smoothstep(0.0f, 0.1f, s);
  out.albedo = mix(out.albedo, srgb(58, 48, 70), heat * 0.7f);
  out.roughness += heat * 0.15f;
  // Intake grilles on the flanks behind the cockpit.
  for (float side : {0.2f, 0.8f}) {
    const float grille = band(s, 0.5f, 0.62f, 0.005f) * band(t, side - 0.035f, side + 0.035f, 0.004f);
    const float slats = 0.5f + 0.5f * std::sin(s * 900.0f);
    out.height -= grille * (0.6f + 0.4f * slats);
    out.albedo = mix(out.albedo, srgb(34, 36, 40), grille * 0.8f);
    out.ao *= 1.0f - 0.5f * grille;
  }
  return out;
}

// s: root (0) to tip (1); t around the section, upper side first. `trailingFirst` tells whether
// the loop starts at the trailing edge or at the leading edge, which depends on the part's
// handedness (see addAerofoil): true for the right wing and the left fin.
float chordFromLeadingEdge(float t, bool trailingFirst) {
  const float angle = trailingFirst ? 2.0f * kPi * t : kPi - 2.0f * kPi * t;
  return 0.5f * (1.0f + std::cos(angle));
}

Surface wing(float s, float t, bool right) {
  const bool upper = t < 0.5f;
  const float x = chordFromLeadingEdge(t, right);
  Surface out = plating(x, s, 6.0f, 8.0f, right ? 211 : 223, upper ? kGunmetal : kKeel);
  // Bare leading edge.
  const float edge = 1.0f - smoothstep(0.03f, 0.06f, x);
  out.albedo = mix(out.albedo, srgb(120, 124, 130), edge);
  out.roughness = mix(glm::vec3(out.roughness), glm::vec3(0.55f), edge).x;
  if (upper) {
    // Orange chevron band near the tip, split by a thin gap.
    const float chevron = band(s - 0.15f * x, 0.62f, 0.7f, 0.004f) + band(s - 0.15f * x, 0.72f, 0.75f, 0.004f);
    out.albedo = mix(out.albedo, kOrange, saturate(chevron));
    out.metallic *= 1.0f - saturate(chevron);
  }
  // Navigation light at the tip's leading edge: red on the left, green on the right.
  const float light = band(s, 0.9f, 1.01f, 0.01f) * (1.0f - smoothstep(0.1f, 0.16f, x));
  const glm::vec3 colour = right ? srgb(60, 255, 120) : srgb(255, 50, 40);
  out.emit += colour * light;
  out.albedo = mix(out.albedo, colour * 0.8f + 0.1f, light);
  // Cyan edge glow strip along the trailing edge on the upper side.
  if (upper) {
    const float strip = smoothstep(0.9f, 0.93f, x) * (1.0f - smoothstep(0.96f, 0.98f, x)) * band(s, 0.15f, 0.85f, 0.01f);
    out.emit += kCyanGlow * strip * 0.6f;
  }
  return out;
}

Surface fin(float s, float t, bool right) {
  const float x = chordFromLeadingEdge(t, !right);
  Surface out = plating(x, s, 4.0f, 5.0f, right ? 311 : 317, kGunmetal);
  const float insignia = band(s, 0.45f, 0.62f, 0.01f) * band(x, 0.25f, 0.75f, 0.01f);
  out.albedo = mix(out.albedo, srgb(30, 150, 160), insignia);
  out.metallic *= 1.0f - insignia;
  const float strobe = band(s, 0.88f, 1.01f, 0.01f) * band(x, 0.3f, 0.5f, 0.02f);
  out.emit += glm::vec3(1.0f) * strobe;
  out.albedo = mix(out.albedo, glm::vec3(0.8f), strobe);
  return out;
}

Surface canopy(float s, float t) {
  // s: front pole (0) to rear pole (1); t: around from -Z, top at 0.25.
  Surface out;
  out.albedo = srgb(32, 42, 58);
  out.metallic = 0.0f;
  out.roughness = 0.06f + 0.04f * valueNoise2(401, s * 20.0f, t * 20.0f);
  // Frame: spine bar, two hoops and the rim.
  const float bars = band(std::fabs(t - 0.25f), -1.0f, 0.012f, 0.003f) + band(std::fabs(s - 0.36f), -1.0f, 0.012f, 0.003f) +
                     band(std::fabs(s - 0.62f), -1.0f, 0.012f, 0.003f);
  const float frame = saturate(bars);
  out.albedo = mix(out.albedo, kGunmetal, frame);
  out.metallic = frame;
  out.roughness = mix(glm::vec3(out.roughness), glm::vec3(0.4f), frame).x;
  out.height = frame;
  // Faint instrument glow seen through the glass.
  const float panel = band(s, 0.25f, 0.5f, 0.03f) * band(std::fabs(t - 0.25f), 0.06f, 0.16f, 0.02f);
  const float dots = smoothstep(0.6f, 0.9f, valueNoise2(409, s * 60.0f, t * 60.0f));
  out.emit = (srgb(40, 120, 140) * 0.4f + srgb(255, 170, 60) * dots * 0.6f) * panel;
  return out;
}

Surface nozzle(float s, float t) {
  Surface out;
  if (t < kNozzleLip) {
    // Outer shell: heat-blued metal with radial ribs and bands.
    const float ribs = 0.5f + 0.5f * std::cos(s * 2.0f * kPi * 16.0f);
    const float bands = band(fract(t / kNozzleLip * 4.0f), 0.0f, 0.08f, 0.02f);
    const float heat = smoothstep(0.4f, 1.0f, t / kNozzleLip);
    out.albedo = mix(srgb(78, 80, 86), srgb(70, 62, 96), heat);
    out.metallic = 1.0f;
    out.roughness = 0.35f + 0.15f * ribs;
    out.height = 0.5f * ribs - bands;
    // Hot rim at the lip.
    const float rim = smoothstep(kNozzleLip - 0.05f, kNozzleLip, t);
    out.emit = srgb(255, 140, 60) * rim * 0.5f;
  } else {
    // Throat and exhaust disc: blue-white glow, hottest at the centre.
    const float k = (t - kNozzleLip) / (1.0f - kNozzleLip);
    out.albedo = srgb(200, 225, 245);
    out.metallic = 0.0f;
    out.roughness = 0.3f;
    const glm::vec3 glow = mix(srgb(40, 140, 255), srgb(230, 245, 255), smoothstep(0.3f, 1.0f, k));
    out.emit = glow * (0.7f + 0.3f * k);
  }
  return out;
}
} // namespace

TextureSet paintShipTextures() {
  const std::vector<PaintCell> cells = {
      {kHull, hull},
      {kWingRight, [](float s, float t) { return wing(s, t, true); }},
      {kWingLeft, [](float s, float t) { return wing(s, t, false); }},
      {kCanopy, canopy},
      {kNozzle, nozzle},
      {kFinRight, [](float s, float t) { return fin(s, t, true); }},
      {kFinLeft, [](float s, float t) { return fin(s, t, false); }},
  };
  const Painter background = [](float, float) {
    Surface out;
    out.albedo = kGunmetal;
    out.metallic = 1.0f;
    out.roughness = 0.5f;
    return out;
  };
  return paintSet("spaceship", "spaceship", kSize, kSize, cells, background, PaintOptions{2.0f, 2.0f});
}

} // namespace assetgen
