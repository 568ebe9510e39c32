#pragma once
// Edge-collapse simplification of mesh bases: several bases (the parts of one level) go in, the
// collapses run over all of them at once, and the triangles come out per part. Attributes live
// per triangle corner, so seams survive as long as the collapses keep them intact.
#include <atomic>
#include <cstdint>

#include "engine/core/memc.h"
#include "engine/math/mesh_base.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"

namespace Ko {
struct Material;

struct SimplifyParams {
  Flt intensity = 0;        // fraction of the triangles to remove
  Flt maxError = 0;         // quadric mode: against the mean squared plane distance, squared
  Flt uvLimit = 1;          // texture coordinate movement, 0..1
  Flt colorLimit = 1;       // any colour channel, 0..1
  Flt materialLimit = 1;    // any material weight, 0..1
  Flt skinLimit = 1;        // any bone weight, 0..1
  Flt normalAngle = Pi;     // radians, 0..pi
  Bool keepBorders = false;
  Bool planeDistanceError = false;  // the largest distance to an input plane instead
  Flt weldDistance = Eps;
};

struct SimplifyCorner {
  Vec pos2, normal;
  Vec2 tex0, tex1, tex2;
  Vec4 color, material;  // channels / 255
  VecB4 boneIndex, boneWeight;
  Flt size = 0;
};

struct SimplifyTri {
  Dbl cost[3];
  Dbl minCost;
  Int vtx[3];
  Vec normal, uDir, vDir;
  Flt weight;  // twice the area, never 0
  SimplifyCorner corner[3], next;
  Int part, group;
  UInt components;
  Bool removed;
};

struct SimplifyVertex {
  struct Plane {
    Vec normal;
    Flt d;
  };
  Vec pos;
  Int refStart = 0, refCount = 0;
  Byte flags = 0;  // bit 0 border, bit 1 seam
  Dbl quadric[10] = {};
  Dbl weight = 0;
  Memc<Plane> planes;  // plane-distance mode only
};

class MeshSimplifier {
 public:
  // stop: set by another thread to abandon the work; read relaxed.
  explicit MeshSimplifier(const std::atomic<uint8_t> *stop = nullptr) : stop_(stop) {}

  // Part materials (4, any null) keep parts of different materials from sharing attributes.
  void add(const MeshBase &mesh, Int part, const Material *const *materials = nullptr);
  void simplify(const SimplifyParams &params);
  // Every triangle into one mesh base, welded.
  void store(MeshBase &dest, MeshComponent flags);

  // For levels: parts numbered 0 .. partCount() - 1 by what is left (the highest part still
  // holding triangles, plus one); a part's triangles, in reverse list order and not welded yet;
  // the weld and tangent frame that finish it.
  Int partCount() const;
  void storePart(MeshBase &dest, Int part);
  MeshComponent partComponents(Int part) const;
  static void Weld(MeshBase &mesh);
  static void FinishFrame(MeshBase &mesh, MeshComponent mask);

  Bool stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }

  // What the run holds once simplify has begun: merged vertices (bit 0 of the flags border, bit
  // 1 seam) and the triangles by list position.
  Int vertexCount() const { return vertices_.count(); }
  Byte vertexFlags(Int v) const { return vertices_[v].flags; }
  Int triangleCount() const { return list_.count(); }
  const SimplifyTri &triangle(Int position) const { return tris_[list_[position]]; }

 private:
  struct Ref {
    Int tri, corner;
  };
  struct Point {
    Vec pos;
    Int vertex;
    Vec2 tex0;
    Int group;
  };
  struct Group {
    UInt components;
    const Material *materials[4];
  };
  struct Gather {
    Int tri;
    SimplifyCorner interpolated;
    const SimplifyCorner *supplier[9];
  };
  struct Candidate {
    Vec pos;
    Dbl error;
  };

  void setUp();
  void bordersAndSeams(Int v);
  Candidate edgeCost(Int a, Int b) const;
  Dbl error(Int a, Int b, const Vec &p, const Dbl *q) const;
  void setGeometry(SimplifyTri &t) const;
  void setCosts(SimplifyTri &t) const;
  void addPlane(SimplifyVertex &v, const Vec &n, Flt d, Dbl weight, Bool listed);
  Int collapse(Int position);
  Bool limitsHold(Int v, const Vec &p);
  void interpolate(Gather &g, const Vec &p);
  void moveSorted(Int slot, Int from, Bool behindEqual);
  void removeFromList(Int position);
  void fillVertices(MeshBase &dest, const Int *slots, Int count) const;

  const std::atomic<uint8_t> *stop_;
  Bool keepBorders_ = false, planeDistanceError_ = false;
  Int current_ = 0, skinLimit_ = 255;
  UInt checkSet_ = 0;
  Flt uvLimit2_ = 1, colorLimit_ = 1, materialLimit_ = 1, normalCos_ = -1, weldDistance_ = Eps;
  Box box_;
  Bool haveBox_ = false;
  Memc<SimplifyTri> tris_;  // slots keep their place; list_ orders the live ones
  Memc<Int> list_;          // slots by decreasing minCost
  Memc<Dbl> listCost_;      // their minCost, beside them for the searches
  Memc<Int> position_;      // each slot's place in list_, -1 once removed
  Memc<SimplifyVertex> vertices_;
  Memc<Ref> refs_;
  Memc<Point> points_;
  Memc<Gather> gathered_;
  Memc<Int> removed_;  // indexes into gathered_
  Memc<Group> groups_;
};
}  // namespace Ko
