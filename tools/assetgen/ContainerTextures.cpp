// The cargo container: weathered orange steel with corrugated walls, teal doors with locking
// bars, stencilled markings, rust streaks, and amber warning lights near the corners.
#include "Atlas.h"
#include "PaintKit.h"
#include "Textures.h"

namespace assetgen {

namespace {
using namespace paint;
using namespace containeratlas;

const glm::vec3 kOrange = srgb(196, 92, 34);
const glm::vec3 kTeal = srgb(34, 118, 122);
const glm::vec3 kRust = srgb(104, 52, 28);
const glm::vec3 kSteel = srgb(110, 112, 116);
const glm::vec3 kAmber = srgb(255, 150, 30);

// Trapezoidal corrugation across x with `count` ribs: 0..1 height.
float corrugation(float x, float count) {
  const float p = fract(x * count);
  return smoothstep(0.1f, 0.3f, p) * (1.0f - smoothstep(0.6f, 0.8f, p));
}

// Weathering over painted steel: rust streaks running down from the top, dirt near the bottom,
// scratches to bare metal.
void weather(Surface& out, float s, float t, uint32_t seed, float streakScale) {
  const float streaks = smoothstep(0.55f, 0.85f, fbm2(seed, s * streakScale, t * 1.5f, 3)) * smoothstep(0.2f, 0.9f, t);
  const float dirt = (1.0f - smoothstep(0.0f, 0.35f, t)) * (0.5f + 0.5f * fbm2(seed + 5, s * 8.0f, t * 8.0f, 3));
  const float scratch = scratches(seed + 9, s, t, 40.0f);
  out.albedo = mix(out.albedo, kRust, 0.7f * streaks);
  out.albedo *= 1.0f - 0.35f * dirt;
  out.roughness = std::min(1.0f, out.roughness + 0.25f * streaks + 0.15f * dirt);
  out.albedo = mix(out.albedo, kSteel, scratch);
  out.metallic = mix(glm::vec3(out.metallic), glm::vec3(1.0f), scratch).x;
  out.roughness = mix(glm::vec3(out.roughness), glm::vec3(0.35f), scratch).x;
}

// A round warning light with a raised housing at (cs, ct); sizes in cell units (aspect-corrected).
void warningLight(Surface& out, float s, float t, float cs, float ct, float aspect, float radius) {
  const float d = std::hypot((s - cs) * aspect, t - ct);
  const float housing = 1.0f - smoothstep(radius * 1.5f, radius * 1.8f, d);
  const float lens = 1.0f - smoothstep(radius * 0.8f, radius, d);
  out.height = mix(glm::vec3(out.height), glm::vec3(1.2f), housing).x;
  out.albedo = mix(out.albedo, srgb(50, 50, 52), housing);
  out.metallic = mix(glm::vec3(out.metallic), glm::vec3(1.0f), housing).x;
  out.albedo = mix(out.albedo, srgb(240, 190, 120), lens);
  out.metallic *= 1.0f - lens;
  out.roughness = mix(glm::vec3(out.roughness), glm::vec3(0.15f), lens).x;
  out.emit += kAmber * lens;
}

// Blocky stencil glyphs: a row of `count` characters in [s0, s1] x [t0, t1].
float stencil(float s, float t, float s0, float s1, float t0, float t1, int count, uint32_t seed) {
  if (s < s0 || s > s1 || t < t0 || t > t1) return 0.0f;
  const float u = (s - s0) / (s1 - s0) * float(count), v = (t - t0) / (t1 - t0);
  const int glyph = int(u);
  const float gu = fract(u);
  if (gu > 0.78f) return 0.0f; // spacing
  // 3 x 5 cell glyph from a hashed bit pattern.
  const int cx = std::min(2, int(gu / 0.78f * 3.0f)), cy = std::min(4, int(v * 5.0f));
  const uint32_t bits = hash(seed, glyph) | 0x4925u; // keep some strokes in every glyph
  return ((bits >> (cy * 3 + cx)) & 1u) ? 1.0f : 0.0f;
}

Surface side(float s, float t) {
  Surface out;
  const float rib = corrugation(s, 34.0f);
  const float rails = 1.0f - band(t, 0.06f, 0.94f, 0.004f);
  const float posts = 1.0f - band(s, 0.025f, 0.975f, 0.002f);
  const float frame = saturate(rails + posts);
  out.albedo = kOrange;
  out.roughness = 0.55f;
  out.height = rib * (1.0f - frame) + 1.5f * frame;
  out.ao = 1.0f - 0.25f * (1.0f - rib) * (1.0f - frame);
  // Teal band and stencilled identification.
  const float stripe = band(t, 0.64f, 0.7f, 0.003f) * (1.0f - frame);
  out.albedo = mix(out.albedo, kTeal, stripe);
  const float text = stencil(s, t, 0.07f, 0.33f, 0.76f, 0.86f, 8, 77) + stencil(s, t, 0.07f, 0.2f, 0.5f, 0.56f, 5, 91);
  out.albedo = mix(out.albedo, srgb(232, 228, 214), saturate(text) * (1.0f - frame));
  out.albedo = mix(out.albedo, srgb(72, 70, 68), frame);
  weather(out, s, t, 501, 30.0f);
  // Amber lights near both upper corners.
  warningLight(out, s, t, 0.05f, 0.86f, 6.0f / 2.6f, 0.035f);
  warningLight(out, s, t, 0.95f, 0.86f, 6.0f / 2.6f, 0.035f);
  return out;
}

Surface end(float s, float t) {
  Surface out;
  const float frame = saturate((1.0f - band(t, 0.06f, 0.94f, 0.004f)) + (1.0f - band(s, 0.06f, 0.94f, 0.004f)));
  const float doorGap = band(s, 0.497f, 0.503f, 0.002f);
  out.albedo = kTeal;
  out.roughness = 0.5f;
  // Doors: shallow horizontal pressings.
  out.height = 0.4f * band(fract(t * 5.0f), 0.15f, 0.85f, 0.04f) - 1.0f * doorGap + 1.5f * frame;
  // Vertical locking bars with handles and cam keepers.
  float bars = 0.0f;
  for (float x : {0.2f, 0.36f, 0.64f, 0.8f}) bars += band(std::fabs(s - x), -1.0f, 0.012f, 0.003f) * band(t, 0.07f, 0.93f, 0.004f);
  float fittings = 0.0f;
  for (float x : {0.2f, 0.36f, 0.64f, 0.8f}) {
    for (float y : {0.1f, 0.9f}) fittings += band(std::fabs(s - x), -1.0f, 0.03f, 0.004f) * band(std::fabs(t - y), -1.0f, 0.03f, 0.004f);
    fittings += band(std::fabs(s - x - 0.04f), -1.0f, 0.04f, 0.004f) * band(std::fabs(t - 0.45f), -1.0f, 0.012f, 0.003f);
  }
  const float hardware = saturate(bars + fittings);
  out.height += 2.0f * hardware;
  out.albedo = mix(out.albedo, srgb(96, 98, 100), hardware);
  out.metallic = hardware;
  out.roughness = mix(glm::vec3(out.roughness), glm::vec3(0.4f), hardware).x;
  // Hazard placard.
  const float placard = band(s, 0.05f + 0.58f, 0.15f + 0.58f, 0.003f) * band(t, 0.62f, 0.74f, 0.003f);
  const float diag = step(0.5f, fract((s + t) * 40.0f));
  out.albedo = mix(out.albedo, mix(srgb(40, 38, 34), srgb(232, 190, 40), diag), placard);
  out.albedo = mix(out.albedo, srgb(72, 70, 68), frame);
  weather(out, s, t, 521, 14.0f);
  warningLight(out, s, t, 0.5f, 0.965f, 1.0f, 0.02f);
  return out;
}

Surface roof(float s, float t) {
  Surface out;
  const float rib = corrugation(t, 9.0f);
  const float frame = saturate((1.0f - band(t, 0.05f, 0.95f, 0.004f)) + (1.0f - band(s, 0.02f, 0.98f, 0.002f)));
  out.albedo = mix(kOrange, kRust, 0.25f);
  out.roughness = 0.65f;
  out.height = 0.8f * rib * (1.0f - frame) + 1.5f * frame;
  out.albedo = mix(out.albedo, srgb(72, 70, 68), frame);
  // Roofs collect the most grime: weather with the streaks running along the ribs.
  weather(out, t, s, 541, 10.0f);
  out.albedo *= 1.0f - 0.2f * grime(547, s, t, 5.0f);
  return out;
}

Surface frameCell(float s, float t) {
  Surface out;
  out.albedo = srgb(68, 66, 64);
  out.metallic = 1.0f;
  out.roughness = 0.55f + 0.3f * grime(561, s, t, 6.0f);
  out.albedo = mix(out.albedo, kRust, 0.5f * grime(563, s, t, 9.0f));
  return out;
}
} // namespace

TextureSet paintContainerTextures() {
  const std::vector<PaintCell> cells = {{kSide, side}, {kEnd, end}, {kRoof, roof}, {kFrame, frameCell}};
  return paintSet("container", "container", kSize, kSize, cells, frameCell, PaintOptions{2.5f, 2.0f});
}

} // namespace assetgen
