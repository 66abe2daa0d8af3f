#pragma once
// Where each part of a model finds its texture: the mesh builders map faces into these cells
// and the texture painters paint the same cells, so both sides share one table per model.
// Cells are given in image fractions (x to the right, y downwards from the first row) and turned
// into OBJ texture rectangles (v upwards) here.
#include "Mesh.h"

namespace assetgen {

struct AtlasCell {
  float x0, y0, x1, y1;
  bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
  /// Texture rectangle of the cell, shrunk by `marginPixels` of an image `size` texels wide,
  /// so that filtering and the first mip levels stay inside the cell.
  UvRect uv(int size, float marginPixels) const {
    const float m = marginPixels / float(size);
    return UvRect{x0, 1.0f - y1, x1, 1.0f - y0}.inset(m);
  }
  /// Local cell coordinates (s to the right, t upwards, both 0..1) of an image point.
  void local(float x, float y, float& s, float& t) const {
    s = (x - x0) / (x1 - x0);
    t = (y1 - y) / (y1 - y0);
  }
};

namespace shipatlas {
constexpr int kSize = 1024;
constexpr float kMargin = 6.0f;
constexpr AtlasCell kHull{0.0f, 0.0f, 1.0f, 0.5f};
constexpr AtlasCell kWingRight{0.0f, 0.5f, 0.5f, 0.78f};
constexpr AtlasCell kWingLeft{0.5f, 0.5f, 1.0f, 0.78f};
constexpr AtlasCell kCanopy{0.0f, 0.78f, 0.25f, 1.0f};
constexpr AtlasCell kNozzle{0.25f, 0.78f, 0.5f, 1.0f};
constexpr AtlasCell kFinRight{0.5f, 0.78f, 0.75f, 1.0f};
constexpr AtlasCell kFinLeft{0.75f, 0.78f, 1.0f, 1.0f};
/// Along a nozzle's profile (t of its cell): outer shell up to the lip, then the glowing throat.
constexpr float kNozzleLip = 0.72f;
} // namespace shipatlas

namespace containeratlas {
constexpr int kSize = 512;
constexpr float kMargin = 4.0f;
constexpr AtlasCell kSide{0.0f, 0.0f, 1.0f, 0.47f};
constexpr AtlasCell kEnd{0.0f, 0.47f, 0.5f, 1.0f};
constexpr AtlasCell kRoof{0.5f, 0.47f, 1.0f, 0.87f};
constexpr AtlasCell kFrame{0.5f, 0.87f, 1.0f, 1.0f};
} // namespace containeratlas

namespace stationatlas {
constexpr int kSize = 1024;
constexpr float kMargin = 6.0f;
/// The station texture is a 4 x 4 grid of material cells, repeated over the geometry.
enum Cell {
  HullLight, HullDark, Windows, Deck,
  Pipe, Hazard, RingLight, Lamp,
  WindowBand, Girder, Solar, Beacon,
  Vent, HullWorn, Glass, Trim,
};
constexpr AtlasCell cell(Cell c) {
  return AtlasCell{float(c % 4) * 0.25f, float(c / 4) * 0.25f, float(c % 4 + 1) * 0.25f, float(c / 4 + 1) * 0.25f};
}
inline UvRect uv(Cell c) { return cell(c).uv(kSize, kMargin); }
} // namespace stationatlas

namespace fieldatlas {
constexpr int kWidth = 1024;
constexpr int kHeight = 256;
} // namespace fieldatlas

} // namespace assetgen
