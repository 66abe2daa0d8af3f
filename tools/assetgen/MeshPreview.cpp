/*
 * Draws textured meshes in software, with a depth buffer, into a canvas. Each triangle is taken to
 * view space, clipped at the near plane in perspective views, split into a fan, projected and
 * filled pixel by pixel, with shading done only for pixels that pass the depth test. One entry
 * point sets several views side by side in a PNG; the other returns a single view as RGBA and uses
 * the depth buffer to tell mesh from background.
 */
#include "MeshPreview.h"

#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen {

namespace {
struct ClipVertex {
  glm::vec3 view; // x right, y up, z depth (distance along the viewing direction)
  // Stays in the mesh's own space, unlike the position, because shade compares it with a light
  // direction given in that space.
  glm::vec3 normal;
  glm::vec2 uv;
};

struct Projector {
  // A reference, so the view must outlive the projector.
  const PreviewView& view;
  glm::vec3 forward;
  float scale = 1, offsetX = 0, offsetY = 0; // orthographic fit
  float focal = 1;

  glm::vec3 toView(const glm::vec3& p) const {
    const glm::vec3 q = view.perspective ? p - view.eye : p;
    return {glm::dot(q, view.right), glm::dot(q, view.up), glm::dot(q, forward)};
  }
  // Screen position (pixels) and depth of a view-space point.
  glm::vec3 toScreen(const glm::vec3& v) const {
    if (view.perspective) {
      // Divides by depth, so v.z must be positive; clipping at the near plane beforehand ensures
      // that.
      const float x = focal * v.x / v.z, y = focal * v.y / v.z;
      return {0.5f * float(view.width) + x, 0.5f * float(view.height) - y, v.z};
    }
    return {offsetX + v.x * scale, offsetY - v.y * scale, v.z};
  }
};

ClipVertex lerpVertex(const ClipVertex& a, const ClipVertex& b, float t) {
  return {a.view + (b.view - a.view) * t, a.normal + (b.normal - a.normal) * t, a.uv + (b.uv - a.uv) * t};
}

// Sutherland-Hodgman against the near plane z = near.
std::vector<ClipVertex> clipNear(const std::vector<ClipVertex>& in, float near) {
  std::vector<ClipVertex> out;
  for (size_t i = 0; i < in.size(); ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % in.size()];
    // One corner behind the plane turns a triangle into four corners, two leave three, and all
    // three leave an empty polygon.
    const bool ina = a.view.z >= near, inb = b.view.z >= near;
    if (ina) out.push_back(a);
    // The ends lie on different sides, so the divisor is not zero. From depth 1.1 to -0.9 with
    // near at 0.1, t is -1.0 / -2.0 = 0.5.
    if (ina != inb) out.push_back(lerpVertex(a, b, (near - a.view.z) / (b.view.z - a.view.z)));
  }
  return out;
}

glm::vec3 shade(const ClipVertex& v, const TextureSet* textures, const glm::vec3& toLight, bool normals) {
  const glm::vec3 n = glm::normalize(v.normal);
  if (normals) return n * 0.5f + 0.5f;
  glm::vec3 albedo(0.6f), emit(0.0f);
  if (textures) {
    // OBJ v runs upwards; image rows run downwards.
    const float fx = v.uv.x, fy = 1.0f - v.uv.y;
    albedo = glm::vec3(textures->albedo.sample(fx, fy));
    emit = glm::vec3(textures->emit.sample(fx, fy));
  }
  const float diffuse = std::max(0.0f, glm::dot(n, toLight));
  const float sky = 0.5f + 0.5f * n.y;
  // A face pointing straight up under a light from directly above gets 0.9 + 0.18 + 0.06 = 1.14
  // times its albedo, hence the clamp below; one pointing straight down keeps 0.06.
  glm::vec3 linear = albedo * (0.9f * diffuse + 0.18f * sky + 0.06f) + emit * 1.5f;
  linear = glm::clamp(linear, glm::vec3(0), glm::vec3(1));
  return {linearToSrgb(linear.r), linearToSrgb(linear.g), linearToSrgb(linear.b)};
}

// Draws the view into the canvas from column `originX` on; returns the depth of every pixel of the
// view, the float maximum where the mesh does not cover it.
std::vector<float> renderView(Canvas& canvas, int originX, const Mesh& mesh, const TextureSet* textures,
                              const glm::vec3& lightDirection, const PreviewView& view, const std::vector<PreviewLine>& lines) {
  Projector proj{view, glm::normalize(glm::cross(view.up, view.right))};
  if (view.perspective) {
    // Focal length in pixels, set by the view's height: 480 pixels and 1.05 radians give about
    // 414.
    proj.focal = 0.5f * float(view.height) / std::tan(0.5f * view.fovY);
  } else {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vertex& v : mesh.vertices) {
      const glm::vec3 q = proj.toView(v.position);
      lo = glm::min(lo, glm::vec2(q));
      hi = glm::max(hi, glm::vec2(q));
    }
    const float margin = 0.06f;
    // The smaller ratio fits both axes without distortion. A mesh 10 x 2 units in a 900 x 300 view
    // gets min(90, 150) * 0.88 = 79.2 pixels per unit.
    proj.scale = std::min(float(view.width) / (hi.x - lo.x), float(view.height) / (hi.y - lo.y)) * (1.0f - 2.0f * margin);
    proj.offsetX = 0.5f * float(view.width) - 0.5f * (lo.x + hi.x) * proj.scale;
    // The sign differs from offsetX because toScreen subtracts y; this way the mesh's centre lands
    // in the middle of the view.
    proj.offsetY = 0.5f * float(view.height) + 0.5f * (lo.y + hi.y) * proj.scale;
  }
  std::vector<float> depth(size_t(view.width) * size_t(view.height), std::numeric_limits<float>::max());
  const glm::vec3 toLight = -glm::normalize(lightDirection);
  const float near = view.perspective ? 0.1f : -std::numeric_limits<float>::max();

  for (size_t tri = 0; tri < mesh.triangleCount(); ++tri) {
    std::vector<ClipVertex> poly;
    for (int k = 0; k < 3; ++k) {
      const Vertex& v = mesh.vertices[mesh.indices[tri * 3 + size_t(k)]];
      poly.push_back({proj.toView(v.position), v.normal, v.uv});
    }
    if (view.perspective) poly = clipNear(poly, near);
    // Fans out from corner 0: four corners give triangles 0, 1, 2 and 0, 2, 3. An empty polygon
    // draws nothing.
    for (size_t f = 1; f + 1 < poly.size(); ++f) {
      const ClipVertex* c[3] = {&poly[0], &poly[f], &poly[f + 1]};
      glm::vec3 s[3];
      for (int k = 0; k < 3; ++k) s[k] = proj.toScreen(c[k]->view);
      // Twice the signed area. Skipping zero along with back faces also keeps the division by area
      // below defined.
      const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
      // Screen y runs down, so counter-clockwise front faces have negative area here.
      if (area >= 0.0f) continue;
      // The pixel box is limited to this view, so a mesh reaching past its edge cannot paint into
      // the neighbouring view.
      const int x0 = std::max(0, int(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
      const int x1 = std::min(view.width - 1, int(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
      const int y0 = std::max(0, int(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
      const int y1 = std::min(view.height - 1, int(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const float px = float(x) + 0.5f, py = float(y) + 0.5f;
          float w[3];
          for (int k = 0; k < 3; ++k) {
            const glm::vec3& a = s[(k + 1) % 3];
            const glm::vec3& b = s[(k + 2) % 3];
            // The share of the area opposite corner k: 1 at that corner, 0 on the far edge, and
            // negative outside it.
            w[k] = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
          }
          if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
          // Perspective-correct weights.
          float pw[3];
          float sum = 0;
          for (int k = 0; k < 3; ++k) {
            // Attributes divided by depth vary linearly on screen. Halfway between depths 1 and 3
            // the weights 0.5 and 0.167 normalise to 0.75 and 0.25, giving depth 1.5 instead of 2.
            pw[k] = view.perspective ? w[k] / c[k]->view.z : w[k];
            sum += pw[k];
          }
          for (float& p : pw) p /= sum;
          const float z = pw[0] * c[0]->view.z + pw[1] * c[1]->view.z + pw[2] * c[2]->view.z;
          float& stored = depth[size_t(y) * size_t(view.width) + size_t(x)];
          // At equal depth the triangle drawn first stays.
          if (z >= stored) continue;
          stored = z;
          ClipVertex v{glm::vec3(0), pw[0] * c[0]->normal + pw[1] * c[1]->normal + pw[2] * c[2]->normal,
                       pw[0] * c[0]->uv + pw[1] * c[1]->uv + pw[2] * c[2]->uv};
          const glm::vec3 colour = shade(v, textures, toLight, view.normals);
          canvas.set(originX + x, y, uint8_t(colour.r * 255.0f), uint8_t(colour.g * 255.0f), uint8_t(colour.b * 255.0f));
        }
      }
    }
  }
  // Lines ignore the depth buffer, so they show through the mesh. They are not clipped at a near
  // plane, which the perspective division would need.
  if (!view.perspective) {
    for (const PreviewLine& line : lines) {
      const glm::vec3 a = proj.toScreen(proj.toView(line.a)), b = proj.toScreen(proj.toView(line.b));
      // At least one step per pixel along the longer axis leaves no gaps, and the added 1 avoids
      // dividing by zero when the line projects to a point.
      const int steps = int(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y))) + 1;
      for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const int x = int(a.x + (b.x - a.x) * t), y = int(a.y + (b.y - a.y) * t);
        if (x >= 0 && x < view.width) canvas.set(originX + x, y, 255, 60, 60);
      }
    }
  }
  if (!view.title.empty()) canvas.text(originX + 6, 6, view.title, 2, 230, 230, 230);
  return depth;
}
} // namespace

bool writeMeshPreview(const std::string& path, const Mesh& mesh, const TextureSet* textures, const glm::vec3& lightDirection,
                      const std::vector<PreviewView>& views, const std::vector<PreviewLine>& lines) {
  // The canvas is as wide as all views together and as high as the tallest; shorter views leave
  // background below them.
  int width = 0, height = 0;
  for (const PreviewView& v : views) {
    width += v.width;
    height = std::max(height, v.height);
  }
  Canvas canvas(width, height, 18, 20, 28);
  int x = 0;
  for (const PreviewView& v : views) {
    renderView(canvas, x, mesh, textures, lightDirection, v, lines);
    x += v.width;
  }
  return canvas.writePng(path);
}

std::vector<uint8_t> renderMeshRgba(const Mesh& mesh, const TextureSet* textures, const glm::vec3& lightDirection,
                                    const PreviewView& view) {
  Canvas canvas(view.width, view.height, 0, 0, 0);
  const std::vector<float> depth = renderView(canvas, 0, mesh, textures, lightDirection, view, {});
  std::vector<uint8_t> rgba(depth.size() * 4);
  for (size_t i = 0; i < depth.size(); ++i) {
    std::copy_n(&canvas.rgb[i * 3], 3, &rgba[i * 4]);
    // Coverage comes from depth, not colour, so black parts of the mesh stay opaque on the black
    // canvas. Alpha is either 0 or 255, with no partly covered edge pixels.
    rgba[i * 4 + 3] = depth[i] < std::numeric_limits<float>::max() ? 255 : 0;
  }
  return rgba;
}

} // namespace assetgen
