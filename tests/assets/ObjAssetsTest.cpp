// The generated OBJ models: loadable as the game loads them, complete face corners, within the
// sizes the level is laid out for, closed and consistently wound, texture coordinates inside the
// clamped [0, 1] range and unmirrored.
#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Vec3 = std::array<float, 3>;

struct Triangle {
  Vec3 p[3];
  Vec3 n[3];
  std::array<float, 2> uv[3];
  std::string shape;
};

struct LoadedModel {
  bool ok = false;
  std::string error;
  std::vector<Triangle> triangles;
  bool everyCornerComplete = true;
};

LoadedModel load(const std::string& path) {
  LoadedModel model;
  tinyobj::attrib_t attrib;
  std::vector<tinyobj::shape_t> shapes;
  std::vector<tinyobj::material_t> materials;
  std::string warn;
  model.ok = tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &model.error, path.c_str(), nullptr, true);
  if (!model.ok) return model;
  for (const tinyobj::shape_t& shape : shapes) {
    const std::vector<tinyobj::index_t>& idx = shape.mesh.indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Triangle t;
      t.shape = shape.name;
      for (int k = 0; k < 3; ++k) {
        const tinyobj::index_t& c = idx[i + size_t(k)];
        if (c.vertex_index < 0 || c.normal_index < 0 || c.texcoord_index < 0) {
          model.everyCornerComplete = false;
          continue;
        }
        for (int a = 0; a < 3; ++a) {
          t.p[k][size_t(a)] = attrib.vertices[size_t(c.vertex_index) * 3 + size_t(a)];
          t.n[k][size_t(a)] = attrib.normals[size_t(c.normal_index) * 3 + size_t(a)];
        }
        t.uv[k] = {attrib.texcoords[size_t(c.texcoord_index) * 2], attrib.texcoords[size_t(c.texcoord_index) * 2 + 1]};
      }
      model.triangles.push_back(t);
    }
  }
  return model;
}

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float length(const Vec3& a) { return std::sqrt(dot(a, a)); }

struct ModelCase {
  const char* path;
  Vec3 minExtent, maxExtent;   // the model must lie within [minExtent, maxExtent]
  Vec3 minSize;                // and span at least this much along each axis
  size_t maxTriangles;
  bool closed;
};

// Sizes in model units; the game scales the ship by 0.2, the container by 0.4, the station by 1.
const ModelCase kModels[] = {
    {"assets/models/spaceship.obj", {-5.5f, -1.2f, -4.3f}, {5.5f, 1.6f, 4.3f}, {9.0f, 1.6f, 7.5f}, 5000, true},
    {"assets/models/container.obj", {-3.0f, -1.3f, -1.3f}, {3.0f, 1.3f, 1.3f}, {6.0f, 2.6f, 2.6f}, 500, true},
    {"assets/models/space_station_modules.obj", {-60, -10, -95}, {60, 60, 100}, {40, 20, 170}, 60000, true},
    {"assets/models/field.obj", {-1, 0, -1}, {1, 0, 1}, {2, 0, 2}, 2, false},
    {"assets/models/cube.obj", {-1, -1, -1}, {1, 1, 1}, {2, 2, 2}, 12, true},
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.path; }

class GeneratedModel : public testing::TestWithParam<ModelCase> {
protected:
  void SetUp() override {
    model = load(GetParam().path);
    ASSERT_TRUE(model.ok) << GetParam().path << ": " << model.error;
    ASSERT_FALSE(model.triangles.empty());
  }
  LoadedModel model;
};

TEST_P(GeneratedModel, EveryCornerHasPositionTextureCoordinateAndNormal) {
  EXPECT_TRUE(model.everyCornerComplete);
}

TEST_P(GeneratedModel, LiesWithinItsExtentsAndFillsThem) {
  const ModelCase& c = GetParam();
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const Triangle& t : model.triangles)
    for (const Vec3& p : t.p)
      for (size_t a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], p[a]);
        hi[a] = std::max(hi[a], p[a]);
      }
  for (size_t a = 0; a < 3; ++a) {
    EXPECT_GE(lo[a], c.minExtent[a] - 1e-4f) << "axis " << a;
    EXPECT_LE(hi[a], c.maxExtent[a] + 1e-4f) << "axis " << a;
    EXPECT_GE(hi[a] - lo[a], c.minSize[a] - 1e-4f) << "axis " << a;
  }
  EXPECT_LE(model.triangles.size(), c.maxTriangles);
}

TEST_P(GeneratedModel, NormalsAreUnitAndAgreeWithTheWinding) {
  size_t disagreeing = 0, counted = 0;
  for (const Triangle& t : model.triangles) {
    const Vec3 face = cross(sub(t.p[1], t.p[0]), sub(t.p[2], t.p[0]));
    const float area = length(face);
    for (const Vec3& n : t.n) ASSERT_NEAR(length(n), 1.0f, 2e-3f);
    if (area < 1e-6f) continue;
    ++counted;
    const Vec3 mean{t.n[0][0] + t.n[1][0] + t.n[2][0], t.n[0][1] + t.n[1][1] + t.n[2][1], t.n[0][2] + t.n[1][2] + t.n[2][2]};
    if (dot(mean, face) / (area * std::max(length(mean), 1e-6f)) < 0.1f) ++disagreeing;
  }
  // Smooth normals may lean away from a small face at a sharp edge, but never face inwards
  // across the model.
  EXPECT_LE(disagreeing, counted / 200) << disagreeing << " of " << counted << " triangles";
}

TEST_P(GeneratedModel, TextureCoordinatesStayInsideAndAreNotMirrored) {
  // The game's sampler clamps to a transparent border, so nothing may rely on repeat; and the
  // shaders derive tangents from derivatives, so every island keeps the winding's orientation.
  size_t mirrored = 0;
  for (const Triangle& t : model.triangles) {
    for (const auto& uv : t.uv) {
      ASSERT_GE(uv[0], 0.0f);
      ASSERT_LE(uv[0], 1.0f);
      ASSERT_GE(uv[1], 0.0f);
      ASSERT_LE(uv[1], 1.0f);
    }
    const float uvArea = (t.uv[1][0] - t.uv[0][0]) * (t.uv[2][1] - t.uv[0][1]) - (t.uv[2][0] - t.uv[0][0]) * (t.uv[1][1] - t.uv[0][1]);
    const float area = length(cross(sub(t.p[1], t.p[0]), sub(t.p[2], t.p[0])));
    if (area > 1e-6f && uvArea < -1e-9f) ++mirrored;
  }
  EXPECT_EQ(mirrored, 0u);
}

// The closed models (all but the force field's quad).
class ClosedModel : public GeneratedModel {};

TEST_P(ClosedModel, IsWatertightAndWoundOutwards) {
  // Weld by printed position; every edge must be used as often in one direction as in the
  // other (touching shells may share an edge, each balanced on its own).
  std::map<std::tuple<long, long, long>, int> ids;
  auto id = [&](const Vec3& p) {
    const auto key = std::make_tuple(std::lround(p[0] * 1e4f), std::lround(p[1] * 1e4f), std::lround(p[2] * 1e4f));
    return ids.emplace(key, int(ids.size())).first->second;
  };
  std::map<std::pair<int, int>, int> directed;
  double volume = 0;
  for (const Triangle& t : model.triangles) {
    const int v[3] = {id(t.p[0]), id(t.p[1]), id(t.p[2])};
    for (int k = 0; k < 3; ++k) ++directed[{v[k], v[(k + 1) % 3]}];
    volume += dot(t.p[0], cross(t.p[1], t.p[2])) / 6.0;
  }
  size_t unbalanced = 0;
  for (const auto& [edge, count] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    if (reverse == directed.end() || reverse->second != count) ++unbalanced;
  }
  EXPECT_EQ(unbalanced, 0u);
  EXPECT_GT(volume, 0.0);
}

std::string modelName(const testing::TestParamInfo<ModelCase>& info) {
  std::string name = info.param.path;
  name = name.substr(name.rfind('/') + 1);
  return name.substr(0, name.find('.'));
}

std::vector<ModelCase> closedModels() {
  std::vector<ModelCase> closed;
  for (const ModelCase& c : kModels)
    if (c.closed) closed.push_back(c);
  return closed;
}

INSTANTIATE_TEST_SUITE_P(Models, GeneratedModel, testing::ValuesIn(kModels), modelName);
INSTANTIATE_TEST_SUITE_P(Models, ClosedModel, testing::ValuesIn(closedModels()), modelName);

// ---------------------------------------------------------------------------------------------
// The station's corridor, in the model's own frame.
// ---------------------------------------------------------------------------------------------

struct Box {
  Vec3 lo, hi;
};

// Separating-axis test of a triangle against an axis-aligned box: the box's three axes, the
// triangle's normal and the nine cross products of box axes and triangle edges.
bool overlaps(const Triangle& t, const Box& box) {
  const Vec3 centre{0.5f * (box.lo[0] + box.hi[0]), 0.5f * (box.lo[1] + box.hi[1]), 0.5f * (box.lo[2] + box.hi[2])};
  const Vec3 half{0.5f * (box.hi[0] - box.lo[0]), 0.5f * (box.hi[1] - box.lo[1]), 0.5f * (box.hi[2] - box.lo[2])};
  const Vec3 v[3] = {sub(t.p[0], centre), sub(t.p[1], centre), sub(t.p[2], centre)};
  const Vec3 e[3] = {sub(v[1], v[0]), sub(v[2], v[1]), sub(v[0], v[2])};
  auto separated = [&](const Vec3& axis) {
    if (length(axis) < 1e-9f) return false;
    float lo = 1e30f, hi = -1e30f;
    for (const Vec3& p : v) {
      lo = std::min(lo, dot(p, axis));
      hi = std::max(hi, dot(p, axis));
    }
    const float r = half[0] * std::fabs(axis[0]) + half[1] * std::fabs(axis[1]) + half[2] * std::fabs(axis[2]);
    return lo > r || hi < -r;
  };
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Vec3& a : axes)
    if (separated(a)) return false;
  if (separated(cross(e[0], e[1]))) return false;
  for (const Vec3& a : axes)
    for (const Vec3& edge : e)
      if (separated(cross(a, edge))) return false;
  return true;
}

class StationCorridor : public testing::Test {
protected:
  static void SetUpTestSuite() { station = new LoadedModel(load("assets/models/space_station_modules.obj")); }
  static void TearDownTestSuite() {
    delete station;
    station = nullptr;
  }
  static bool isCrossing(const Triangle& t) { return t.shape.rfind("crossing_", 0) == 0; }
  static LoadedModel* station;
};
LoadedModel* StationCorridor::station = nullptr;

// The flyable box, x -10..10, y -2..7, z -72..85, shrunk by a hair so geometry may touch it.
const Box kCorridor{{-9.99f, -1.99f, -71.99f}, {9.99f, 6.99f, 84.99f}};
// The centre that every crossing must leave open, along the whole course.
const Box kClearCentre{{-4.0f, 0.5f, -72.0f}, {4.0f, 5.5f, 85.0f}};

TEST_F(StationCorridor, OnlyCrossingsEnterTheCorridor) {
  ASSERT_TRUE(station->ok) << station->error;
  std::map<std::string, int> offenders;
  for (const Triangle& t : station->triangles)
    if (!isCrossing(t) && overlaps(t, kCorridor)) ++offenders[t.shape];
  for (const auto& [shape, count] : offenders) ADD_FAILURE() << count << " triangles of " << shape << " inside the corridor";
}

TEST_F(StationCorridor, CrossingsReachIntoTheCorridorButLeaveItsCentreOpen) {
  ASSERT_TRUE(station->ok) << station->error;
  std::map<std::string, int> inCorridor;
  size_t inCentre = 0;
  for (const Triangle& t : station->triangles) {
    if (!isCrossing(t)) continue;
    inCorridor[t.shape] += overlaps(t, kCorridor) ? 1 : 0;
    if (overlaps(t, kClearCentre)) ++inCentre;
  }
  EXPECT_GE(inCorridor.size(), 3u) << "a few rings or beams should cross the course";
  for (const auto& [shape, count] : inCorridor) EXPECT_GT(count, 0) << shape << " does not reach into the corridor";
  EXPECT_EQ(inCentre, 0u);
}

TEST_F(StationCorridor, ShipStartAndFinishAreFree) {
  ASSERT_TRUE(station->ok) << station->error;
  // The ship (about 2 x 0.4 x 1.6 at its scale) starts at (0, 5, -70); the finish plane is z = 85.
  const Box start{{-2.0f, 3.5f, -71.9f}, {2.0f, 6.5f, -66.0f}};
  const Box finish{{-6.0f, 0.0f, 80.0f}, {6.0f, 5.5f, 86.0f}};
  for (const Triangle& t : station->triangles) {
    ASSERT_FALSE(overlaps(t, start)) << t.shape << " blocks the start";
    ASSERT_FALSE(overlaps(t, finish)) << t.shape << " blocks the finish";
  }
}

/// Whether the segment from a to b passes through the triangle (Moller-Trumbore).
bool segmentHits(const Triangle& t, const Vec3& a, const Vec3& b) {
  const Vec3 direction = sub(b, a);
  const Vec3 e1 = sub(t.p[1], t.p[0]), e2 = sub(t.p[2], t.p[0]);
  const Vec3 p = cross(direction, e2);
  const float determinant = dot(e1, p);
  if (std::abs(determinant) < 1e-12f) return false;
  const Vec3 s = sub(a, t.p[0]);
  const float u = dot(s, p) / determinant;
  const Vec3 q = cross(s, e1);
  const float v = dot(direction, q) / determinant;
  const float along = dot(e2, q) / determinant;
  return u >= 0 && v >= 0 && u + v <= 1 && along >= 0 && along <= 1;
}

TEST_F(StationCorridor, CameraSeesTheShipAtTheStart) {
  ASSERT_TRUE(station->ok) << station->error;
  // The camera starts 10 units from the ship at yaw and pitch 1 rad: the eye at world
  // (-4.546, 8.415, 2.919), which is (-2.919, 13.415, -74.546) in the model's frame.
  const Vec3 eye{-2.919f, 13.415f, -74.546f}, ship{0.0f, 5.0f, -70.0f};
  for (const Triangle& t : station->triangles) ASSERT_FALSE(segmentHits(t, eye, ship)) << t.shape << " hides the ship";
}

TEST_F(StationCorridor, OnlyCrossingsStandInTheCamerasSpaceAboveTheCorridor) {
  ASSERT_TRUE(station->ok) << station->error;
  // The camera orbits the ship at a distance of 10: above the corridor up to y = 15 only the few
  // crossings may stand in its way.
  const Box aboveCorridor{{-9.99f, 7.01f, -72.0f}, {9.99f, 15.0f, 85.0f}};
  std::map<std::string, int> offenders;
  for (const Triangle& t : station->triangles)
    if (!isCrossing(t) && overlaps(t, aboveCorridor)) ++offenders[t.shape];
  for (const auto& [shape, count] : offenders) ADD_FAILURE() << count << " triangles of " << shape << " above the corridor";
}

TEST(BoxOverlap, SeparatingAxisTestFindsTouchingAndMissingTriangles) {
  const Box box{{0, 0, 0}, {1, 1, 1}};
  auto tri = [](Vec3 a, Vec3 b, Vec3 c) { return Triangle{{a, b, c}, {}, {}, ""}; };
  // A large triangle spanning the box without any corner inside it.
  EXPECT_TRUE(overlaps(tri({-5, 0.5f, -5}, {5, 0.5f, -5}, {0, 0.5f, 10}), box));
  // Beside the box, below it, and diagonal past an edge.
  EXPECT_FALSE(overlaps(tri({2, 0, 0}, {3, 0, 0}, {2, 1, 1}), box));
  EXPECT_FALSE(overlaps(tri({-5, -0.1f, -5}, {5, -0.1f, -5}, {0, -0.1f, 10}), box));
  EXPECT_FALSE(overlaps(tri({1.2f, -1, 0.5f}, {3, 1.2f, 0.5f}, {3, -1, 0.5f}), box));
}

} // namespace
