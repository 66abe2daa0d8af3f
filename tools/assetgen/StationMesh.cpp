// "The city": a deck under the corridor, blocks of modules and towers on both sides, pipes along
// the walls, girders overhead, a hangar wall behind the start and a gate after the finish. Only
// the crossings (groups "crossing_*") reach into the corridor, and none closes its centre.
#include "Atlas.h"
#include "Models.h"
#include "Noise.h"
#include "Shapes.h"

#include <cmath>

namespace assetgen {

namespace {
using namespace stationatlas;
constexpr float kPi = 3.14159265359f;
using Box = CorridorBox;

std::function<UvRect(BoxFace)> faces(Cell sides, Cell top, Cell bottom) {
  return [=](BoxFace f) { return uv(f == PosY ? top : f == NegY ? bottom : sides); };
}

// A module block beside the corridor; its face towards the corridor carries windows.
void addModuleBlock(Mesh& mesh, Random& rng, float side, float z0, float z1) {
  const float inner = Box::kMaxX + 1.0f + rng.range(0.0f, 1.5f);
  const float depth = rng.range(6.0f, 11.0f);
  const float top = rng.range(3.0f, 15.0f);
  const float xa = side * inner, xb = side * (inner + depth);
  const glm::vec3 lo(std::min(xa, xb), -6.0f, z0), hi(std::max(xa, xb), top, z1);
  const BoxFace towardCorridor = side > 0 ? NegX : PosX;
  const Cell wall = rng.next() < 0.5f ? HullLight : HullWorn;
  const Cell roof = rng.next() < 0.5f ? Vent : HullDark;
  addTiledBox(mesh, lo, hi, 3.0f, [=](BoxFace f) {
    if (f == towardCorridor) return uv(Windows);
    if (f == PosY) return uv(roof);
    if (f == NegY) return uv(HullDark);
    return uv(wall);
  });
  // Set-back storey, sometimes with solar panels or a mast and beacon.
  if (rng.next() < 0.6f) {
    const float shrink = 0.2f * (hi.x - lo.x);
    const glm::vec3 lo2(lo.x + shrink, top, z0 + 1.0f), hi2(hi.x - shrink, top + rng.range(2.5f, 6.0f), z1 - 1.0f);
    addTiledBox(mesh, lo2, hi2, 3.0f, faces(WindowBand, HullDark, HullDark));
    if (rng.next() < 0.5f) {
      const glm::vec3 base(0.5f * (lo2.x + hi2.x), hi2.y, 0.5f * (z0 + z1));
      addCylinder(mesh, base, {0, 1, 0}, 0.15f, 4.0f, 8, uv(Pipe), uv(Trim));
      addTiledBox(mesh, base + glm::vec3(-0.35f, 4.0f, -0.35f), base + glm::vec3(0.35f, 4.7f, 0.35f), 1.0f,
                  faces(Beacon, Beacon, Trim));
    }
  } else {
    const glm::vec3 lo2(lo.x + 1.0f, top, z0 + 1.0f), hi2(hi.x - 1.0f, top + 0.3f, z1 - 1.0f);
    addTiledBox(mesh, lo2, hi2, 3.0f, faces(Trim, Solar, Trim));
  }
}

void addTower(Mesh& mesh, Random& rng, const glm::vec3& base) {
  const float radius = rng.range(2.8f, 4.2f), height = rng.range(26.0f, 40.0f);
  const int along = int(height / 3.0f);
  addCylinder(mesh, base, {0, 1, 0}, radius, height, 24, uv(WindowBand), uv(HullDark), 8, along);
  addTorus(mesh, base + glm::vec3(0, height - 3.0f, 0), {0, 1, 0}, radius + 0.5f, 0.45f, 32, 8, uv(RingLight), 8);
  addCylinder(mesh, base + glm::vec3(0, height, 0), {0, 1, 0}, 0.2f, 6.0f, 8, uv(Pipe), uv(Trim));
  addTiledBox(mesh, base + glm::vec3(-0.5f, height + 6.0f, -0.5f), base + glm::vec3(0.5f, height + 7.0f, 0.5f), 1.0f,
              faces(Beacon, Beacon, Beacon));
}

// A rectangular gate around the corridor axis at z: posts beyond |x| = innerX, bars above innerTop
// and below innerBottom.
void addFrame(Mesh& mesh, float z, float innerX, float innerBottom, float innerTop, float depth) {
  const float outerX = innerX + 4.5f, bottom = -5.5f, top = 10.5f;
  // Bars carry hazard stripes on their faces along the course, posts plain plating; the faces
  // lining the opening carry light strips.
  auto frameFaces = [](BoxFace inward, Cell front) {
    return [inward, front](BoxFace f) {
      if (f == PosZ || f == NegZ) return uv(front);
      if (f == inward) return uv(RingLight);
      return uv(HullDark);
    };
  };
  addTiledBox(mesh, {-outerX, bottom, z - depth}, {-innerX, top, z + depth}, 3.0f, frameFaces(PosX, HullDark));
  addTiledBox(mesh, {innerX, bottom, z - depth}, {outerX, top, z + depth}, 3.0f, frameFaces(NegX, HullDark));
  addTiledBox(mesh, {-innerX, innerTop, z - depth}, {innerX, top, z + depth}, 3.0f, frameFaces(NegY, Hazard));
  addTiledBox(mesh, {-innerX, bottom, z - depth}, {innerX, innerBottom, z + depth}, 3.0f, frameFaces(PosY, Hazard));
}

void addRing(Mesh& mesh, float z, float centreY, float radius) {
  const glm::vec3 centre(0, centreY, z);
  addTorus(mesh, centre, {0, 0, 1}, radius, 0.55f, 64, 10, uv(RingLight), 16);
  // Four struts out to the side structures, along the diagonals.
  for (int k = 0; k < 4; ++k) {
    const float a = kPi * (0.25f + 0.5f * float(k));
    const glm::vec3 dir(std::cos(a), std::sin(a), 0);
    const float r0 = radius + 0.3f, r1 = radius + 9.0f;
    addOrientedBox(mesh, centre + dir * (0.5f * (r0 + r1)), {0.5f * (r1 - r0), 0.35f, 0.35f},
                   rotation(a, {0, 0, 1}), 3.0f, faces(Girder, Girder, Girder));
  }
}

void addCrossBeams(Mesh& mesh, float z) {
  auto beam = [](BoxFace f) { return uv(f == PosZ || f == NegZ ? Hazard : Girder); };
  addTiledBox(mesh, {-15, -1.6f, z - 0.6f}, {15, -0.2f, z + 0.6f}, 3.0f, beam);
  addTiledBox(mesh, {-15, 6.0f, z - 0.6f}, {15, 7.8f, z + 0.6f}, 3.0f, beam);
  // A pylon on one side narrows the gap between the beams.
  addTiledBox(mesh, {5.5f, -1.6f, z - 0.7f}, {7.5f, 7.8f, z + 0.7f}, 3.0f, faces(HullDark, HullDark, HullDark));
}
} // namespace

Mesh buildStation() {
  Mesh mesh;
  Random rng(0x0C17E5u);

  mesh.beginGroup("deck");
  addTiledBox(mesh, {-40, -7.0f, -91}, {40, -2.4f, 98}, 4.0f, faces(HullDark, Deck, HullDark));
  // Runway lamps along both edges of the corridor floor, below the floor plane.
  for (float z = -70.0f; z <= 84.0f; z += 6.0f) {
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * 9.2f;
      addTiledBox(mesh, {x - 0.35f, -2.4f, z - 0.6f}, {x + 0.35f, -2.2f, z + 0.6f}, 1.0f, faces(Trim, Lamp, Trim));
    }
  }

  mesh.beginGroup("modules");
  for (float side : {-1.0f, 1.0f}) {
    float z = -84.0f;
    while (z < 96.0f) {
      const float length = rng.range(8.0f, 16.0f);
      const float z1 = std::min(z + length, 98.0f);
      addModuleBlock(mesh, rng, side, z, z1);
      z = z1 + rng.range(0.5f, 3.0f);
    }
  }

  mesh.beginGroup("towers");
  for (float side : {-1.0f, 1.0f}) {
    for (float z : {-55.0f, 5.0f, 60.0f}) {
      addTower(mesh, rng, {side * rng.range(28.0f, 32.0f), -6.0f, z + rng.range(-8.0f, 8.0f)});
    }
  }

  mesh.beginGroup("pipes");
  for (float side : {-1.0f, 1.0f}) {
    addCylinder(mesh, {side * 10.65f, -1.0f, -84}, {0, 0, 1}, 0.45f, 182.0f, 12, uv(Pipe), uv(Trim), 1, 45);
    addCylinder(mesh, {side * 10.55f, 4.0f, -84}, {0, 0, 1}, 0.3f, 182.0f, 10, uv(Pipe), uv(Trim), 1, 45);
    // Brackets holding the pipes to the modules.
    for (float z = -80.0f; z < 96.0f; z += 12.0f) {
      const float x0 = side > 0 ? 10.2f : -12.5f, x1 = side > 0 ? 12.5f : -10.2f;
      addTiledBox(mesh, {x0, -1.9f, z - 0.2f}, {x1, 4.6f, z + 0.2f}, 3.0f, faces(Girder, Girder, Girder));
    }
  }

  // High enough that the camera, orbiting the ship at its default distance of 10, stays below them.
  mesh.beginGroup("girders");
  for (float z = -78.0f; z <= 96.0f; z += 12.0f) {
    addTiledBox(mesh, {-16, 17.0f, z - 0.5f}, {16, 18.0f, z + 0.5f}, 3.0f, faces(Girder, Girder, Girder));
  }
  for (float x : {-6.5f, 6.5f}) addTiledBox(mesh, {x - 0.4f, 18.0f, -84}, {x + 0.4f, 18.8f, 98}, 4.0f, faces(Girder, Girder, Girder));

  // Far enough behind the start wall (z = -72) that the camera, orbiting the ship at its default
  // distance of 10, never sits inside it or looks at its back.
  mesh.beginGroup("hangar_wall");
  addTiledBox(mesh, {-20, -7.0f, -91}, {20, 16.0f, -84.0f}, 4.0f, [](BoxFace f) { return uv(f == PosZ ? Windows : HullDark); });

  mesh.beginGroup("finish_gate");
  addFrame(mesh, 88.0f, 8.0f, -0.8f, 6.5f, 0.8f);

  mesh.beginGroup("crossing_frame_a");
  addFrame(mesh, -48.0f, 8.2f, -0.6f, 6.0f, 0.8f);
  mesh.beginGroup("crossing_ring_a");
  addRing(mesh, -18.0f, 2.5f, 6.6f);
  mesh.beginGroup("crossing_beams");
  addCrossBeams(mesh, 12.0f);
  mesh.beginGroup("crossing_ring_b");
  addRing(mesh, 40.0f, 3.0f, 6.3f);
  mesh.beginGroup("crossing_frame_b");
  addFrame(mesh, 66.0f, 6.5f, -0.2f, 6.0f, 0.8f);
  return mesh;
}

} // namespace assetgen
