#pragma once
// Generated walkable geometry for the path tests: flat rectangles of floor and single triangles,
// each with its surface kind, as one mesh part over the test's own arrays.
#include "engine/core/memc.h"
#include "engine/math/mesh_base.h"
#include "engine/math/vec.h"
#include "engine/math/vec_int.h"
#include "engine/world/path_mesh.h"

namespace Ko::Test {
class Floor {
 public:
  Floor() = default;
  Floor(const Floor &o) : pos_(o.pos_), tris_(o.tris_), quads_(o.quads_), triKinds_(o.triKinds_), quadKinds_(o.quadKinds_) {}

  // The rectangle x0..x1, z0..z1 at height y, facing up.
  Floor &rect(Flt x0, Flt z0, Flt x1, Flt z1, Byte kind = PATH_AREA_GROUND, Flt y = 0) {
    Int a = pos_.count();
    pos_.add(Vec(x0, y, z0));
    pos_.add(Vec(x0, y, z1));
    pos_.add(Vec(x1, y, z1));
    pos_.add(Vec(x1, y, z0));
    quads_.add(VecI4(a, a + 1, a + 2, a + 3));
    quadKinds_.add(kind);
    return *this;
  }
  // A quad given by its corners, split as the mesh's quads are.
  Floor &quad(const Vec &a, const Vec &b, const Vec &c, const Vec &d, Byte kind = PATH_AREA_GROUND) {
    Int i = pos_.count();
    pos_.add(a);
    pos_.add(b);
    pos_.add(c);
    pos_.add(d);
    quads_.add(VecI4(i, i + 1, i + 2, i + 3));
    quadKinds_.add(kind);
    return *this;
  }
  // A triangle given as it is (its winding decides which way it faces).
  Floor &tri(const Vec &a, const Vec &b, const Vec &c, Byte kind = PATH_AREA_GROUND) {
    Int i = pos_.count();
    pos_.add(a);
    pos_.add(b);
    pos_.add(c);
    tris_.add(VecI(i, i + 1, i + 2));
    triKinds_.add(kind);
    return *this;
  }

  // A view of the arrays; the mesh base never owns them, so it is never destroyed.
  const MeshBase &base() {
    MeshBase &b = view_.base;
    b.vtx.num = pos_.count();
    b.vtx.pos = pos_.data();
    b.tri.num = tris_.count();
    b.tri.ind = tris_.data();
    b.tri.flag = triKinds_.data();
    b.quad.num = quads_.count();
    b.quad.ind = quads_.data();
    b.quad.flag = quadKinds_.data();
    return b;
  }

  // A mesh of the floor for the cell, built with the given settings; fails the test on error.
  Bool build(PathMesh &mesh, const VecI2 &cell, const PathSettings &settings = PathSettings()) {
    return mesh.create(base(), cell, settings);
  }

 private:
  union View {
    MeshBase base;
    View() : base() {}
    ~View() {}
  };

  Memc<Vec> pos_;
  Memc<VecI> tris_;
  Memc<VecI4> quads_;
  Memc<Byte> triKinds_, quadKinds_;
  View view_;
};
}  // namespace Ko::Test
