// The generated DDS files as the game reads them (the framework's DDS reader), and what they hold
// once decoded: plausible PBR values stored for sRGB sampling, emissive details, a transparent
// force field, and a sky whose six faces meet without seams and carry the sun where the light
// comes from.
#include "BcDecode.h"
#include "DdsReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using vorn::DdsBlockFormat;
using vorn::DdsFile;
using vorn::DdsStatus;

float srgbToLinear(uint8_t byte) {
  const float v = float(byte) / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

Decoded decodeLevel(const DdsFile& file, size_t level) {
  const vorn::DdsLevel& l = file.levels[level];
  Decoded d{int(l.width), int(l.height), {}};
  d.rgba = assetgen::decodeBlocks(file.data.data() + l.offset, l.size, d.width, d.height, file.format == DdsBlockFormat::BC3);
  return d;
}

bool isPowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

enum class Map { Albedo, Normal, Metallic, Roughness, Ao, Emit, Sky };

struct DdsCase {
  std::string path;
  Map map;
  DdsBlockFormat format;
};

std::vector<DdsCase> allTextures() {
  const std::array<std::pair<const char*, const char*>, 4> sets = {
      {{"spaceship", "spaceship"}, {"container", "container"}, {"space_station_modules", "modules"}, {"field", "field"}}};
  const std::array<std::pair<const char*, Map>, 6> maps = {
      {{"albedo", Map::Albedo}, {"normal", Map::Normal}, {"metallic", Map::Metallic}, {"roughness", Map::Roughness}, {"ao", Map::Ao}, {"emit", Map::Emit}}};
  std::vector<DdsCase> cases;
  for (const auto& [folder, prefix] : sets) {
    for (const auto& [suffix, map] : maps) {
      // Only the force field's albedo carries alpha (the blending uses it).
      const bool alpha = std::string(folder) == "field" && map == Map::Albedo;
      cases.push_back({std::string("assets/textures/") + folder + "/" + prefix + "_" + suffix + ".dds", map,
                       alpha ? DdsBlockFormat::BC3 : DdsBlockFormat::BC1_RGB});
    }
  }
  for (const char* face : {"px", "nx", "py", "ny", "pz", "nz"})
    cases.push_back({std::string("assets/textures/cubemap/") + face + ".dds", Map::Sky, DdsBlockFormat::BC1_RGB});
  return cases;
}

void PrintTo(const DdsCase& c, std::ostream* os) { *os << c.path; }

class GeneratedTexture : public testing::TestWithParam<DdsCase> {
protected:
  void SetUp() override {
    ASSERT_EQ(vorn::readDdsFile(GetParam().path, file), DdsStatus::Ok) << GetParam().path;
    top = decodeLevel(file, 0);
    ASSERT_FALSE(top.rgba.empty());
  }
  // Decoded linear values of one channel over level 0.
  std::vector<float> channel(int c) const {
    std::vector<float> v;
    for (int y = 0; y < top.height; ++y)
      for (int x = 0; x < top.width; ++x) v.push_back(c == 3 ? top.at(x, y)[3] / 255.0f : srgbToLinear(top.at(x, y)[c]));
    return v;
  }
  DdsFile file;
  Decoded top;
};

TEST_P(GeneratedTexture, HasTheBlockFormatAndTheFullMipChain) {
  EXPECT_EQ(file.format, GetParam().format);
  const vorn::DdsLevel& first = file.levels.front();
  ASSERT_TRUE(isPowerOfTwo(first.width) && isPowerOfTwo(first.height)) << first.width << "x" << first.height;
  const uint32_t largest = std::max(first.width, first.height);
  size_t expectedLevels = 1;
  for (uint32_t s = largest; s > 1; s >>= 1) ++expectedLevels;
  ASSERT_EQ(file.levels.size(), expectedLevels);
  EXPECT_EQ(file.levels.back().width, 1u);
  EXPECT_EQ(file.levels.back().height, 1u);
  // Every level decodes, and the box-filtered chain keeps the image's mean.
  auto mean = [](const Decoded& d) {
    double sum = 0;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) sum += srgbToLinear(d.at(x, y)[1]);
    return sum / double(d.width * d.height);
  };
  const double topMean = mean(top);
  for (size_t level = 1; level < file.levels.size(); ++level) {
    const Decoded d = decodeLevel(file, level);
    ASSERT_FALSE(d.rgba.empty()) << "level " << level;
    EXPECT_NEAR(mean(d), topMean, 0.03 + 0.1 * topMean) << "level " << level;
  }
}

TEST_P(GeneratedTexture, HoldsPlausibleValuesForItsMap) {
  const Map map = GetParam().map;
  const std::vector<float> r = channel(0), g = channel(1), b = channel(2);
  const size_t n = r.size();
  auto fraction = [&](auto predicate) {
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) count += predicate(i) ? 1 : 0;
    return double(count) / double(n);
  };
  switch (map) {
  case Map::Albedo: {
    // Neither coal nor snow: 30..240 in 8-bit sRGB, with a little room for block compression.
    const float lo = srgbToLinear(24), hi = srgbToLinear(246);
    EXPECT_GT(fraction([&](size_t i) { return std::min({r[i], g[i], b[i]}) >= lo && std::max({r[i], g[i], b[i]}) <= hi; }), 0.99);
    break;
  }
  case Map::Normal:
    // Stored so that the sRGB-decoded value is n * 0.5 + 0.5: unit length (within what 5:6:5
    // blocks keep of it), facing out. Bytes written without the sRGB curve would decode a flat
    // normal to about (-0.57, -0.57, 1).
    EXPECT_GT(fraction([&](size_t i) {
      const float x = r[i] * 2 - 1, y = g[i] * 2 - 1, z = b[i] * 2 - 1;
      return std::fabs(std::sqrt(x * x + y * y + z * z) - 1.0f) < 0.15f && z > 0.3f;
    }), 0.95);
    break;
  case Map::Metallic:
    // Metals and dielectrics, few in-between values (only where they blend at edges).
    EXPECT_LT(fraction([&](size_t i) { return r[i] > 0.15f && r[i] < 0.85f; }), 0.12);
    break;
  case Map::Roughness: {
    float lo = 1, hi = 0;
    for (float v : r) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_GT(hi - lo, 0.2f) << "roughness should vary";
    break;
  }
  case Map::Ao:
    EXPECT_GT(fraction([&](size_t i) { return r[i] > 0.7f; }), 0.6) << "mostly unoccluded";
    EXPECT_GT(fraction([&](size_t i) { return r[i] >= 0.1f; }), 0.999);
    break;
  case Map::Emit:
    // Some bright details for the bloom, on a mostly dark map.
    EXPECT_GT(fraction([&](size_t i) { return std::max({r[i], g[i], b[i]}) > 0.6f; }), 0.0005);
    if (GetParam().path.find("field") == std::string::npos) {
      EXPECT_GT(fraction([&](size_t i) { return std::max({r[i], g[i], b[i]}) < 0.05f; }), 0.5);
    }
    break;
  case Map::Sky:
    // Deep space: mostly dark, with stars and glow.
    EXPECT_GT(fraction([&](size_t i) { return std::max({r[i], g[i], b[i]}) < 0.1f; }), 0.5);
    break;
  }
}

INSTANTIATE_TEST_SUITE_P(AllMaps, GeneratedTexture, testing::ValuesIn(allTextures()), [](const auto& info) {
  std::string name = info.param.path.substr(std::string("assets/textures/").size());
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

TEST(ForceFieldTexture, IsMostlyTransparentWithAnOpaqueGlowingPattern) {
  DdsFile file;
  ASSERT_EQ(vorn::readDdsFile("assets/textures/field/field_albedo.dds", file), DdsStatus::Ok);
  const Decoded d = decodeLevel(file, 0);
  size_t clear = 0, solid = 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      clear += d.at(x, y)[3] < 64 ? 1 : 0;
      solid += d.at(x, y)[3] > 150 ? 1 : 0;
    }
  const double n = double(d.width * d.height);
  EXPECT_GT(clear / n, 0.5);
  EXPECT_GT(solid / n, 0.05);
}

// ---------------------------------------------------------------------------------------------
// Sky cube: Vulkan's face orientation, written out once more here so that a mistake in the
// generator's table shows up as a seam.
// ---------------------------------------------------------------------------------------------

using Dir = std::array<float, 3>;
constexpr const char* kFaces[6] = {"px", "nx", "py", "ny", "pz", "nz"};

Dir faceDirection(int face, float s, float t) {
  const float sc = 2 * s - 1, tc = 2 * t - 1;
  switch (face) {
  case 0: return {1, -tc, -sc};
  case 1: return {-1, -tc, sc};
  case 2: return {sc, 1, tc};
  case 3: return {sc, -1, -tc};
  case 4: return {sc, -tc, 1};
  default: return {-sc, -tc, -1};
  }
}

// Inverse of faceDirection: face and (s, t) of a direction.
void faceOf(const Dir& d, int& face, float& s, float& t) {
  const float ax = std::fabs(d[0]), ay = std::fabs(d[1]), az = std::fabs(d[2]);
  float sc, tc;
  if (ax >= ay && ax >= az) {
    face = d[0] > 0 ? 0 : 1;
    sc = (d[0] > 0 ? -d[2] : d[2]) / ax;
    tc = -d[1] / ax;
  } else if (ay >= az) {
    face = d[1] > 0 ? 2 : 3;
    sc = d[0] / ay;
    tc = (d[1] > 0 ? d[2] : -d[2]) / ay;
  } else {
    face = d[2] > 0 ? 4 : 5;
    sc = (d[2] > 0 ? d[0] : -d[0]) / az;
    tc = -d[1] / az;
  }
  s = 0.5f * (sc + 1);
  t = 0.5f * (tc + 1);
}

class SkyCube : public testing::Test {
protected:
  static void SetUpTestSuite() {
    faces = new std::vector<Decoded>();
    for (const char* name : kFaces) {
      DdsFile file;
      if (vorn::readDdsFile(std::string("assets/textures/cubemap/") + name + ".dds", file) != DdsStatus::Ok) return;
      faces->push_back(decodeLevel(file, 0));
    }
  }
  static void TearDownTestSuite() {
    delete faces;
    faces = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(faces->size(), 6u);
    for (const Decoded& f : *faces) {
      ASSERT_EQ(f.width, (*faces)[0].width);
      ASSERT_EQ(f.width, f.height);
    }
  }
  static float difference(const uint8_t* a, const uint8_t* b) {
    return (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) / 3.0f;
  }
  static std::vector<Decoded>* faces;
};
std::vector<Decoded>* SkyCube::faces = nullptr;

TEST_F(SkyCube, FaceMappingRoundTrips) {
  for (int face = 0; face < 6; ++face) {
    int back;
    float s, t;
    faceOf(faceDirection(face, 0.3f, 0.8f), back, s, t);
    EXPECT_EQ(back, face);
    EXPECT_NEAR(s, 0.3f, 1e-6f);
    EXPECT_NEAR(t, 0.8f, 1e-6f);
  }
}

TEST_F(SkyCube, NeighbouringFacesAgreeAlongEveryEdge) {
  // Compared in strips of 8 x 2 texels, so that single stars and block-compression noise
  // average out while the nebula and the sun's glow, which a wrongly oriented face would break,
  // remain.
  const int n = (*faces)[0].width, strip = 8;
  for (int face = 0; face < 6; ++face) {
    const Decoded& here = (*faces)[size_t(face)];
    for (int edge = 0; edge < 4; ++edge) {
      // Texel (along, depth) of this face near the edge, depth 0 at the edge; and the matching
      // texel on the neighbour, found through the direction just across the edge.
      auto texel = [&](int along, int depth) {
        switch (edge) {
        case 0: return std::pair<int, int>(along, depth);
        case 1: return std::pair<int, int>(along, n - 1 - depth);
        case 2: return std::pair<int, int>(depth, along);
        default: return std::pair<int, int>(n - 1 - depth, along);
        }
      };
      auto across = [&](int along, int depth) {
        const float c = (float(along) + 0.5f) / float(n), out = -(float(depth) + 0.5f) / float(n);
        float s = c, t = c;
        switch (edge) {
        case 0: t = out; break;
        case 1: t = 1 - out; break;
        case 2: s = out; break;
        default: s = 1 - out; break;
        }
        int other;
        float os, ot;
        faceOf(faceDirection(face, s, t), other, os, ot);
        EXPECT_NE(other, face);
        const int ox = std::clamp(int(os * float(n)), 0, n - 1), oy = std::clamp(int(ot * float(n)), 0, n - 1);
        return (*faces)[size_t(other)].at(ox, oy);
      };
      std::vector<double> acrossDiff, insideDiff;
      for (int k = 0; k < n; k += strip) {
        float edgeMean[3] = {}, innerMean[3] = {}, otherMean[3] = {};
        for (int a = k; a < k + strip; ++a) {
          for (int depth = 0; depth < 2; ++depth) {
            const auto [x, y] = texel(a, depth);
            const auto [ix, iy] = texel(a, depth + 4);
            const uint8_t* o = across(a, depth);
            for (int c = 0; c < 3; ++c) {
              edgeMean[c] += here.at(x, y)[c];
              innerMean[c] += here.at(ix, iy)[c];
              otherMean[c] += o[c];
            }
          }
        }
        double da = 0, di = 0;
        for (int c = 0; c < 3; ++c) {
          da += std::fabs(edgeMean[c] - otherMean[c]) / (2 * strip);
          di += std::fabs(edgeMean[c] - innerMean[c]) / (2 * strip);
        }
        acrossDiff.push_back(da / 3);
        insideDiff.push_back(di / 3);
      }
      // Medians: a bright star in one strip must not decide. Across a seam (where the two sides
      // are also compressed in different blocks) the sky changes no more than between the edge
      // strip and the strip in the next block row inside the face.
      auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
      };
      EXPECT_LE(median(acrossDiff), 1.5 * median(insideDiff) + 0.5) << kFaces[face] << " edge " << edge;
    }
  }
}

TEST_F(SkyCube, SunShinesFromWhereTheLightComesFrom) {
  // The light travels along (0.1, -1, -1); the brightest spot of the sky is the sun opposite it.
  const int n = (*faces)[0].width;
  int bestFace = 0, bestX = 0, bestY = 0, best = -1;
  for (int face = 0; face < 6; ++face)
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Sum over a small window so a lone star cannot win.
        int sum = 0;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) {
            const uint8_t* q = (*faces)[size_t(face)].at(std::clamp(x + dx, 0, n - 1), std::clamp(y + dy, 0, n - 1));
            sum += q[0] + q[1] + q[2];
          }
        if (sum > best) best = sum, bestFace = face, bestX = x, bestY = y;
      }
  Dir d = faceDirection(bestFace, (float(bestX) + 0.5f) / float(n), (float(bestY) + 0.5f) / float(n));
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const float sun[3] = {-0.0705346f, 0.7053456f, 0.7053456f};
  const float cosAngle = (d[0] * sun[0] + d[1] * sun[1] + d[2] * sun[2]) / len;
  EXPECT_GT(cosAngle, std::cos(3.0f * 3.14159265f / 180.0f)) << "brightest spot on face " << kFaces[bestFace];
}

} // namespace
