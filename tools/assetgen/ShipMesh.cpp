// The player's ship: a lofted fuselage closed at both ends, a canopy, two swept wings, two canted
// fins and three engine nozzles. All surfaces carry smooth normals, and where two parts of one
// surface meet (seams, tips) they share positions and normals, so PN-triangle tessellation does
// not open cracks.
#include "Atlas.h"
#include "Models.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265359f;
using namespace shipatlas;

UvRect cellUv(const AtlasCell& c) { return c.uv(kSize, kMargin); }

// Fuselage from the tail pole (x = kTail) to the nose pole (x = kNose).
constexpr float kTail = -4.3f, kNose = 5.2f;

// Half width, half height and centre height of the fuselage section at fraction t (0 tail, 1 nose).
void fuselageSection(float t, float& halfWidth, float& halfHeight, float& centreY) {
  const float tailEnd = 0.07f;
  float envelope;
  if (t < tailEnd) {
    const float k = (tailEnd - t) / tailEnd;
    envelope = std::sqrt(std::max(0.0f, 1.0f - k * k));
  } else {
    const float k = (t - tailEnd) / (1.0f - tailEnd);
    envelope = std::pow(std::max(0.0f, 1.0f - std::pow(k, 2.2f)), 0.6f);
  }
  // A slight waist behind the cockpit and a wider engine section.
  const float waist = 1.0f - 0.08f * std::exp(-std::pow((t - 0.55f) / 0.12f, 2.0f));
  halfWidth = 1.05f * envelope * waist;
  halfHeight = 0.62f * envelope;
  centreY = 0.05f - 0.18f * t * t;
}

// Superellipse cross-section: a little boxier than an ellipse.
glm::vec2 superellipse(float angle, float a, float b) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float e = 2.0f / 2.6f;
  return {a * std::copysign(std::pow(std::fabs(c), e), c), b * std::copysign(std::pow(std::fabs(s), e), s)};
}

glm::vec3 fuselagePoint(float t, float angle) {
  float w, h, cy;
  fuselageSection(t, w, h, cy);
  const glm::vec2 q = superellipse(angle, w, h);
  return {kTail + (kNose - kTail) * t, cy + q.y, q.x};
}

void addFuselage(Mesh& mesh) {
  const int along = 26, around = 24;
  // i along the body (tail to nose), j around from the keel over the +Z side to the spine:
  // cross(dP/di, dP/dj) points outwards. The texture seam runs along the keel.
  addSurface(mesh, along, around, [&](int i, int j) {
    const float t = float(i) / float(along);
    const float angle = 2.0f * kPi * float(j % around) / float(around) - 0.5f * kPi;
    const glm::vec3 p = fuselagePoint(t, angle);
    if (i == 0) return SurfacePoint{p, {-1, 0, 0}};
    if (i == along) return SurfacePoint{p, {1, 0, 0}};
    const float dt = 1e-3f, da = 1e-3f;
    const glm::vec3 du = fuselagePoint(t + dt, angle) - fuselagePoint(t - dt, angle);
    const glm::vec3 dv = fuselagePoint(t, angle + da) - fuselagePoint(t, angle - da);
    return SurfacePoint{p, glm::normalize(glm::cross(du, dv))};
  }, cellUv(kHull));
}

void addCanopy(Mesh& mesh) {
  const glm::vec3 centre(1.75f, 0.5f, 0.0f), radii(1.7f, 0.42f, 0.48f);
  const int alongCount = 12, aroundCount = 16;
  // i from the front pole to the rear pole, j around the X axis.
  addSurface(mesh, alongCount, aroundCount, [&](int i, int j) {
    const float phi = kPi * float(i) / float(alongCount);
    const float theta = 2.0f * kPi * float(j % aroundCount) / float(aroundCount) - 0.5f * kPi;
    const float sp = i == alongCount ? 0.0f : std::sin(phi);
    const glm::vec3 unit(std::cos(phi), sp * std::cos(theta), sp * std::sin(theta));
    const glm::vec3 p = centre + unit * radii;
    return SurfacePoint{p, glm::normalize(unit / radii)};
  }, cellUv(kCanopy));
}

// Thin symmetric aerofoil: half thickness at chord fraction x (0 leading edge, 1 trailing edge).
float aerofoilHalfThickness(float x) { return 1.3f * std::sqrt(std::max(0.0f, x)) * (1.0f - x); }

struct Aerofoil {
  glm::vec3 rootLeadingEdge, tipLeadingEdge; // span runs from root to tip
  float rootChord, tipChord;                 // chords run along -X
  float rootThickness, tipThickness;         // thickness at the root; the tip closes to an edge
  glm::vec3 thicknessAxis;                   // "upper" side direction
};

// A wing or fin: j runs around the section, i along the span. The section loop starts at the
// trailing edge for one handedness and at the leading edge for the other, so that the first
// half of the cell's t is always the upper side. The tip closes to an edge whose vertices share
// the span direction as normal; the root (hidden in the fuselage) is capped.
void addAerofoil(Mesh& mesh, const Aerofoil& f, const AtlasCell& cell, int spanSteps, int loop) {
  const glm::vec3 span = f.tipLeadingEdge - f.rootLeadingEdge;
  const glm::vec3 chordAxis(-1, 0, 0);
  // Loop direction that makes the upper side face outwards (cross(d span, d loop) . up > 0);
  // with the loop from trailing edge over the top, d loop on the upper side is +X.
  const bool fromTrailing = glm::dot(glm::cross(span, glm::vec3(1, 0, 0)), f.thicknessAxis) > 0;
  auto point = [&](float s, float t) {
    // t in [0, 1) around the loop; angle 0 at the trailing edge, pi at the leading edge.
    const float angle = fromTrailing ? 2.0f * kPi * t : kPi - 2.0f * kPi * t;
    const float x = 0.5f * (1.0f + std::cos(angle));
    const float side = std::sin(angle) >= 0.0f ? 1.0f : -1.0f;
    const float chord = f.rootChord + (f.tipChord - f.rootChord) * s;
    // Thickness falls to zero at the tip so the surface closes there.
    const float thickness = f.rootThickness + (f.tipThickness - f.rootThickness) * s;
    const float closing = std::sqrt(std::max(0.0f, 1.0f - std::pow(s, 6.0f)));
    const glm::vec3 le = f.rootLeadingEdge + span * s;
    return le + chordAxis * (chord * x) + f.thicknessAxis * (side * thickness * closing * aerofoilHalfThickness(x));
  };
  const glm::vec3 spanDir = glm::normalize(span);
  addSurface(mesh, spanSteps, loop, [&](int i, int j) {
    const float s = float(i) / float(spanSteps), t = float(j % loop) / float(loop);
    const glm::vec3 p = point(s, t);
    if (i == spanSteps) return SurfacePoint{p, spanDir};
    const float e = 1e-3f;
    const glm::vec3 ds = point(s + e, t) - point(std::max(0.0f, s - e), t);
    const glm::vec3 dt = point(s, t + e) - point(s, t - e);
    glm::vec3 n = glm::cross(ds, dt);
    // The trailing edge is sharp: there the two sides' normals are averaged.
    if (glm::length(n) < 1e-9f) n = -chordAxis;
    return SurfacePoint{p, glm::normalize(n)};
  }, cell.uv(kSize, kMargin));
  std::vector<glm::vec3> root;
  for (int j = 0; j < loop; ++j) root.push_back(point(0.0f, float(j) / float(loop)));
  addCap(mesh, root, -spanDir, cellUv(kHull));
}

// Surface of revolution about -X through `centre` from a profile of (distance behind the centre,
// radius) points that starts and ends on the axis. Normals are smoothed along the profile.
void addNozzle(Mesh& mesh, const glm::vec3& centre, float scale) {
  // Outer shell from inside the hull back to the lip, then the throat inside, ending at the
  // glowing disc. The profile's t (cumulative length) maps the lip to kNozzleLip.
  const std::vector<glm::vec2> profile = {
      {-0.6f, 0.0f}, {-0.6f, 0.80f}, {0.0f, 0.95f}, {0.45f, 1.0f}, {0.85f, 1.12f}, {0.95f, 1.12f},
      {0.97f, 0.95f}, {0.80f, 0.78f}, {0.62f, 0.55f}, {0.60f, 0.0f}};
  std::vector<float> along(profile.size(), 0.0f);
  for (size_t k = 1; k < profile.size(); ++k) along[k] = along[k - 1] + glm::length(profile[k] - profile[k - 1]);
  // Remap so the lip (index 5) sits at kNozzleLip of the cell.
  std::vector<float> t(profile.size());
  for (size_t k = 0; k < profile.size(); ++k) {
    t[k] = k <= 5 ? kNozzleLip * along[k] / along[5]
                  : kNozzleLip + (1.0f - kNozzleLip) * (along[k] - along[5]) / (along.back() - along[5]);
  }
  const int around = 16;
  const int segs = int(profile.size()) - 1;
  auto profileNormal = [&](int k) {
    // Normal of the profile (in the (x, r) plane), outward of the shell, averaged at corners.
    auto segNormal = [&](int a) {
      const glm::vec2 d = profile[size_t(a) + 1] - profile[size_t(a)];
      return glm::normalize(glm::vec2(-d.y, d.x));
    };
    if (k == 0) return glm::vec2(-1, 0);
    if (k == segs) return glm::vec2(1, 0);
    return glm::normalize(segNormal(k - 1) + segNormal(k));
  };
  // The cell's t must grow with j; positions follow the profile index directly.
  const UvRect tile = kNozzle.uv(kSize, kMargin);
  const uint32_t first = uint32_t(mesh.vertices.size());
  for (int k = 0; k <= segs; ++k) {
    for (int i = 0; i <= around; ++i) {
      const float a = 2.0f * kPi * float(i % around) / float(around);
      const glm::vec3 radial(0.0f, std::cos(a), std::sin(a));
      const glm::vec2 q = profile[size_t(k)] * scale;
      const glm::vec2 n = profileNormal(k);
      const glm::vec3 position = centre + glm::vec3(-q.x, 0, 0) + radial * q.y;
      const glm::vec3 normal = glm::normalize(glm::vec3(-n.x, 0, 0) + radial * n.y);
      // Cell s runs against the angle, so s and t stay unmirrored for this winding.
      mesh.addVertex(position, normal, tile.at(1.0f - float(i) / float(around), t[size_t(k)]));
    }
  }
  const uint32_t row = uint32_t(around + 1);
  for (int k = 0; k < segs; ++k) {
    for (int i = 0; i < around; ++i) {
      const uint32_t a = first + uint32_t(k) * row + uint32_t(i);
      const uint32_t b = a + 1, c = a + row + 1, d = a + row;
      mesh.addTriangle(a, c, b);
      mesh.addTriangle(a, d, c);
    }
  }
}
} // namespace

Mesh buildShip() {
  Mesh mesh;
  mesh.beginGroup("fuselage");
  addFuselage(mesh);
  mesh.beginGroup("canopy");
  addCanopy(mesh);
  mesh.beginGroup("wings");
  // Right wing towards +Z, left wing towards -Z; slight anhedral and a swept leading edge.
  addAerofoil(mesh, {{1.3f, -0.12f, 0.6f}, {-1.7f, -0.28f, 4.0f}, 3.9f, 1.1f, 0.34f, 0.12f, {0, 1, 0}}, kWingRight, 10, 24);
  addAerofoil(mesh, {{1.3f, -0.12f, -0.6f}, {-1.7f, -0.28f, -4.0f}, 3.9f, 1.1f, 0.34f, 0.12f, {0, 1, 0}}, kWingLeft, 10, 24);
  mesh.beginGroup("fins");
  // Canted fins on the rear spine; the "upper" side of each faces outwards.
  const float cant = 0.35f;
  addAerofoil(mesh, {{-1.6f, 0.35f, 0.35f}, {-3.5f, 1.35f, 0.35f + std::sin(cant)}, 2.0f, 0.8f, 0.22f, 0.08f,
                     glm::normalize(glm::vec3(0, -std::sin(cant), std::cos(cant)))}, kFinRight, 6, 20);
  addAerofoil(mesh, {{-1.6f, 0.35f, -0.35f}, {-3.5f, 1.35f, -0.35f - std::sin(cant)}, 2.0f, 0.8f, 0.22f, 0.08f,
                     glm::normalize(glm::vec3(0, -std::sin(cant), -std::cos(cant)))}, kFinLeft, 6, 20);
  mesh.beginGroup("engines");
  addNozzle(mesh, {-4.1f, 0.02f, 0.0f}, 0.5f);
  addNozzle(mesh, {-3.8f, -0.12f, 1.05f}, 0.36f);
  addNozzle(mesh, {-3.8f, -0.12f, -1.05f}, 0.36f);
  return mesh;
}

} // namespace assetgen
