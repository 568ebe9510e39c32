/*
 * Draws a geometry into a canvas with a depth buffer. The corners of its bounds are first turned
 * into the view to find one scale and offset, then the triangles go through the same view, are
 * shaded once from their first vertex's normal and are filled pixel by pixel. The projection is
 * parallel, so depth decides which surface wins and does not change sizes. The depth buffer lives
 * for one call: a second call on the same canvas paints over the first without regard to depth.
 */
#include "tools/kocontent/raster.h"

#include <algorithm>
#include <cmath>

namespace Ko::Tool {
namespace {
struct P {
  float x, y, z;  // screen x, y (down), depth (larger nearer)
};
}  // namespace

void RenderGeometry(const Geometry &g, const std::vector<Surface> &surfaces, Canvas &canvas, int margin) {
  Vec lo, hi;
  if (!g.bounds(lo, hi) || canvas.w <= 2 * margin || canvas.h <= 2 * margin) return;
  // View from the front right, 30 degrees above: x to the right of the screen, y up.
  const float yaw = -0.6f, pitch = 0.5f;
  const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  auto view = [&](const Vec &v) {
    const float x = v.x * cy - v.z * sy, z = v.x * sy + v.z * cy;  // turned about y
    const float y = v.y * cp - z * sp, d = v.y * sp + z * cp;       // tilted towards the viewer
    return Vec(x, y, d);
  };
  // The screen box of the bounds' corners.
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (int k = 0; k < 8; ++k) {
    const Vec c(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z), v = view(c);
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  // One scale serves both axes, so the larger extent of the view fills the space between the
  // margins and proportions are kept. A box without extent falls back to 1 instead of dividing by
  // zero.
  const float span = std::max(maxX - minX, maxY - minY), avail = float(std::min(canvas.w, canvas.h) - 2 * margin);
  const float scale = span > 1e-6f ? avail / span : 1;
  // Pixels are placed at oy - y * scale because screen y grows downwards, so the view's middle is
  // added here where ox subtracts it.
  const float ox = canvas.w / 2.0f - (minX + maxX) / 2 * scale, oy = canvas.h / 2.0f + (minY + maxY) / 2 * scale;
  std::vector<float> depth(size_t(canvas.w) * size_t(canvas.h), -1e30f);
  const Vec light = Vec(-0.45f, 0.75f, 0.5f) / std::sqrt(0.45f * 0.45f + 0.75f * 0.75f + 0.25f);
  for (size_t s = 0; s < g.parts.size(); ++s) {
    const Geometry::Part &part = g.parts[s];
    const Surface surface = s < surfaces.size() ? surfaces[s] : Surface{{0.6f, 0.6f, 0.6f}, nullptr};
    for (const VecI &t : part.tri) {
      const int idx[3] = {t.x, t.y, t.z};
      P p[3];
      for (int k = 0; k < 3; ++k) {
        const Vec v = view(part.pos[size_t(idx[k])]);
        p[k] = P{ox + v.x * scale, oy - v.y * scale, v.z};
      }
      const Vec n = part.nrm[size_t(idx[0])];
      const Vec vn = view(n);
      const float lambert = std::max(0.0f, Dot(n, light));
      // Faces turned away are still drawn (thin panels), lit as their front.
      const float shade = 0.45f + 0.55f * (vn.z < 0 ? lambert * 0.6f : lambert);
      // Twice the signed area. The weights below are divided by it, so they come out positive
      // inside the triangle for either winding.
      const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
      if (std::fabs(area) < 1e-8f) continue;
      const int x0 = std::max(0, int(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
      const int x1 = std::min(canvas.w - 1, int(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
      const int y0 = std::max(0, int(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
      const int y1 = std::min(canvas.h - 1, int(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const float px = x + 0.5f, py = y + 0.5f;
          const float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
          const float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
          const float w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
          float &dz = depth[size_t(y) * size_t(canvas.w) + size_t(x)];
          // At equal depth the part drawn first keeps the pixel.
          if (z <= dz) continue;
          dz = z;
          float tex[3] = {1, 1, 1};
          if (surface.texture && surface.texture->w) {
            const Vec2 uv = part.uv[size_t(idx[0])] * w0 + part.uv[size_t(idx[1])] * w1 + part.uv[size_t(idx[2])] * w2;
            const int n = surface.texture->w;
            // The texture repeats every 2 units: with n = 64, u = 2.5 gives 80 and wraps to 16. A
            // negative u of -0.5 gives -16 here, which the next line lifts to 48.
            int tx = int(std::floor(uv.x * n / 2)) % n, ty = int(std::floor(uv.y * n / 2)) % n;
            tx = (tx + n) % n, ty = (ty + n) % n;
            const std::uint8_t *c = const_cast<Canvas *>(surface.texture)->at(tx, ty);
            for (int k = 0; k < 3; ++k) tex[k] = c[k] / 255.0f;
          }
          std::uint8_t rgb[3];
          for (int k = 0; k < 3; ++k) rgb[k] = std::uint8_t(std::clamp(surface.rgb[k] * tex[k] * shade, 0.0f, 1.0f) * 255 + 0.5f);
          canvas.set(x, y, rgb[0], rgb[1], rgb[2], 255);
        }
    }
  }
}
}  // namespace Ko::Tool
