// The force field: a blue hexagonal energy lattice, mostly transparent, with glowing cell edges,
// a few charged cells, flowing energy and a bright rim along the field's border. The texture is
// 1024 x 256 because the game stretches the quad to 100 x 20 units; the hexagons are laid out in
// those world units so they come out regular.
#include "Atlas.h"
#include "PaintKit.h"
#include "Textures.h"

namespace assetgen {

namespace {
using namespace paint;
constexpr float kLength = 100.0f, kWidth = 20.0f; // the quad's size in the game
constexpr float kHexRadius = 1.5f;
constexpr float kSqrt3 = 1.7320508f;

struct HexHit {
  int q, r;
  float edgeDistance; // distance to the nearest edge of the containing hexagon
};

// Hexagon (pointy side up) containing p on a lattice of circumradius `radius`.
HexHit hexAt(glm::vec2 p, float radius) {
  const float rf = p.y / (1.5f * radius);
  const float qf = p.x / (kSqrt3 * radius) - 0.5f * rf;
  // Round in cube coordinates (x + y + z = 0), fixing the component that moved most.
  float x = std::round(qf), z = std::round(rf), y = std::round(-qf - rf);
  const float dx = std::fabs(x - qf), dz = std::fabs(z - rf), dy = std::fabs(y + qf + rf);
  if (dx > dz && dx > dy) x = -y - z;
  else if (dz > dy) z = -x - y;
  const glm::vec2 centre(kSqrt3 * radius * (x + 0.5f * z), 1.5f * radius * z);
  const glm::vec2 d = p - centre;
  const float inradius = 0.5f * kSqrt3 * radius;
  const float a = std::fabs(d.x);
  const float b = std::fabs(0.5f * d.x + 0.5f * kSqrt3 * d.y);
  const float c = std::fabs(-0.5f * d.x + 0.5f * kSqrt3 * d.y);
  return {int(x), int(z), inradius - std::max(a, std::max(b, c))};
}

Surface field(float s, float t) {
  const glm::vec2 p(s * kLength, t * kWidth);
  const HexHit hex = hexAt(p, kHexRadius);
  const glm::vec3 blue = srgb(70, 150, 255);
  const glm::vec3 glow = srgb(80, 180, 255);
  Surface out;
  out.albedo = blue;
  out.metallic = 0.0f;
  out.roughness = 0.15f;
  // Energy flowing along the field.
  const float flow = fbm2(801, p.x * 0.08f, p.y * 0.25f, 4);
  const float pulse = 0.6f + 0.4f * std::sin(p.x * 0.35f + flow * 6.0f);
  const float edge = 1.0f - smoothstep(0.03f, 0.12f, hex.edgeDistance);
  const float charged = hashUnit(803, hex.q, hex.r) < 0.1f ? 1.0f : 0.0f;
  const float fill = charged * (0.35f + 0.65f * smoothstep(0.0f, 1.2f, hex.edgeDistance)) * 0.5f;
  // Rim along the whole border of the quad, in world units.
  const float border = std::min(std::min(p.x, kLength - p.x), std::min(p.y, kWidth - p.y));
  const float rim = 1.0f - smoothstep(0.0f, 0.8f, border);
  const float alpha = 0.05f + 0.07f * flow + edge * 0.65f * pulse + fill * 0.5f + rim * 0.85f;
  out.alpha = saturate(alpha);
  out.emit = glow * saturate(edge * 0.9f * pulse + fill * 0.8f + 0.06f * flow) + glm::vec3(0.6f, 0.85f, 1.0f) * rim;
  out.emit = glm::clamp(out.emit, glm::vec3(0), glm::vec3(1));
  out.albedo = mix(blue, srgb(200, 235, 255), saturate(rim + 0.5f * edge));
  out.height = 0.6f * edge;
  // Glassy cells, rougher glowing ribs.
  out.roughness = 0.12f + 0.3f * edge + 0.1f * flow;
  return out;
}
} // namespace

TextureSet paintFieldTextures() {
  const std::vector<PaintCell> cells = {{AtlasCell{0, 0, 1, 1}, field}};
  TextureSet set = paintSet("field", "field", fieldatlas::kWidth, fieldatlas::kHeight, cells, field, PaintOptions{1.5f, 0.5f});
  set.albedoHasAlpha = true;
  return set;
}

} // namespace assetgen
