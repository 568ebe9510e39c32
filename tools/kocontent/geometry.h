#pragma once
// Meshes put together from simple solids: boxes, cylinders turned from a profile, slabs with
// holes. Each solid goes into a numbered slot, one mesh part a slot, so one look can carry several
// materials. Faces have their own corners (flat edges) and texture coordinates in metres, so a
// tiling texture keeps one scale over every piece.
#include <vector>

#include "engine/core/uid.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
class Mesh;
}

namespace Ko::Tool {
struct Geometry {
  struct Part {
    std::vector<Vec> pos, nrm;
    std::vector<Vec2> uv;
    std::vector<VecI> tri;
    unsigned drawMask = ~0u;  // the mesh part's draw mask
  };
  std::vector<Part> parts;  // by slot

  Part &slot(int i);
  // A triangle facing along `n`, wound as the culled pipeline keeps it.
  void triangle(int s, const Vec &a, const Vec &b, const Vec &c, const Vec &n, const Vec2 &ta, const Vec2 &tb,
                const Vec2 &tc);
  // A flat four-cornered face going round a, b, c, d; mapped by its own plane in metres.
  void quad(int s, const Vec &a, const Vec &b, const Vec &c, const Vec &d);
  // An axis-aligned box.
  void box(int s, const Vec &lo, const Vec &hi);
  // A box between two points along its length, `w` wide and `t` thick (beams, legs at a slant).
  void beam(int s, const Vec &from, const Vec &to, float w, float t);
  // A solid turned about the vertical axis through `base`: the profile gives (radius, height)
  // from the bottom up; a radius of 0 closes the shape there. Caps close open ends.
  void lathe(int s, const Vec &base, const std::vector<Vec2> &profile, int sides, bool caps = true);
  // A round rod from `a` to `b`.
  void rod(int s, const Vec &a, const Vec &b, float radius, int sides = 8);
  // A ball, squashed by the radii.
  void ball(int s, const Vec &centre, const Vec &radii, int rings = 6, int sides = 10);
  // A flat panel in the x-y plane at depth z, facing +z (or -z), with rectangular holes.
  struct Hole {
    float x0, y0, x1, y1;
  };
  void panel(int s, float x0, float y0, float x1, float y1, float z, bool facePlusZ, const std::vector<Hole> &holes);

  // Another geometry's slots appended to the same slots of this one.
  void add(const Geometry &other);
  // Every point scaled about the origin, then moved (normals follow the scale).
  void scaleMove(const Vec &scale, const Vec &move);
  bool empty() const;
  // The box of every point; false when there is none.
  bool bounds(Vec &lo, Vec &hi) const;
  // Scaled and moved so its box is exactly w x h x d, centred on x and z, standing on y = 0.
  void fitTo(float w, float h, float d);
};

// The mesh of the geometry, one part a non-empty slot with the material of that slot (an
// invalid id leaves the default material); the parts keep their slots' draw masks.
void GeometryToMesh(const Geometry &g, const std::vector<UID> &materials, Mesh &mesh);
}  // namespace Ko::Tool
