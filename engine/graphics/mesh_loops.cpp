// Walking flagged edge outlines into polygons and filling them with triangles by ear clipping.
#include "engine/core/memc.h"
#include "engine/core/sort.h"
#include "engine/graphics/mesh_data.h"
#include "engine/math/geometry.h"
#include "engine/math/grid.h"
#include "engine/math/polygon.h"

namespace Ko {
namespace {
// Bits of an edge's flag: forward walks it from ind.x to ind.y, backward the other way. Together
// they make 3, so xor with 3 gives the opposite bit.
constexpr Byte kForward = 2, kBackward = 1;
constexpr Flt kStraight = 3.1415622f;  // pi - 2^-15: no ear from here on
constexpr Flt kPlaneReach = 0.09f;      // vertices farther from the ear's plane never block it

// The walk through vertex d after arriving along `cur`: the next edge in d's angular order whose
// direction away from d is still free, or -1.
Int NextEdge(const MeshBase &mesh, const IndexGroup &around, Byte *flags, Int d, Int cur) {
  Int at = -1;
  for (Int k = around.num - 1; k >= 0; --k)
    if (around[k] == cur) {
      at = k;
      break;
    }
  if (at < 0) return -1;
  Bool blocked = false;
  // The search starts just after the arriving edge and comes back to it last, so turning around is
  // the final choice.
  for (Int s = 1; s <= around.num; ++s) {
    Int g = around[(at + s) % around.num];
    Byte needed = mesh.edge.ind[g].x == d ? kForward : kBackward, opposite = needed ^ 3;
    Byte f = flags[g];
    if (!blocked) {
      if (f & needed) {
        // Taking a direction uses it up, so no walk can follow it twice and every walk ends.
        flags[g] = f & ~needed;
        return g;
      }
      // An edge that is free only towards d belongs to another outline entering here. Edges after
      // it are passed over until one that is free only away from d closes that outline's sector.
      if (f & opposite) blocked = true;
    } else if ((f & needed) && !(f & opposite)) {
      blocked = false;
    }
  }
  return -1;
}

struct FillTri {
  Int a, b, c, id;
};

struct SortEntry {
  Flt angle;
  MemlNode *node;
};

// The work of one fill.
struct LoopFiller {
  Meml<Poly> polys;
  const Vec *pos = nullptr;
  Int vtxs = 0;
  Memc<SortEntry> sorted;
  Grid2 grid;
  IndexLists cells;       // vertices per grid cell
  PointerLists members;   // polygons per vertex, once per node
  Memc<FillTri> tris;
  MemlNode *current = nullptr;  // node of `polys`
  Int largest = 0;

  Poly &poly() { return Meml<Poly>::Data(current); }

  Int cellOf(Int v) const { return grid.cellIndex(pos[v].xy()); }

  // Once no polygon lists the vertex any more it also leaves its grid cell, so it stops blocking
  // later ears.
  void leave(Int v, Poly *p) {
    IndexGroup &m = members[v];
    m.removePointer(p);
    if (!m.num) cells[cellOf(v)].removeValue(v);
  }

  // 0: no ear here, 1: the polygon changed, 2: the polygon is finished and dropped.
  Int clipEar(MemlNode *node, Bool strict) {
    // The ear is the triangle of the node and its two neighbours. It is cut off if no vertex is in
    // the way; if the vertex in the way belongs to a hole, that hole is joined to the polygon
    // instead.
    Poly &p = poly();
    MemlNode *prevNode = p.prev(node), *nextNode = p.next(node);
    const Int a = Poly::Data(prevNode).vertex, n = Poly::Data(node).vertex, b = Poly::Data(nextNode).vertex;
    const Tri2 t(pos[a].xy(), pos[n].xy(), pos[b].xy());
    if (strict && !t.valid(Eps)) return 0;
    const Vec planePos = pos[a], planeNrm = GetNormal(pos[a], pos[n], pos[b]);

    Rect r = Rect(t);
    r.extend(Eps);
    VecI2 lo = grid.cell(r.min), hi = grid.cell(r.max);
    Int blocker = -1;
    Flt best = 0;
    for (Int y = lo.y; y <= hi.y; ++y)
      for (Int x = lo.x; x <= hi.x; ++x) {
        const IndexGroup &c = cells[y * grid.columns + x];
        for (Int k = c.num - 1; k >= 0; --k) {
          Int v = c[k];
          if (v == a || v == n || v == b) continue;
          Vec2 q = pos[v].xy();
          if (!(strict ? t.insideStrict(q, Eps) : Cuts(q, t))) continue;
          // The grid knows only x and y, so vertices on another layer above or below the ear are
          // sorted out by their distance to its plane.
          if (!(Abs(DistPointPlane(pos[v], planePos, planeNrm)) <= kPlaneReach)) continue;
          // Of several blockers the one nearest to the two sides meeting at the ear's tip wins, as
          // the bridge starts from that tip.
          Flt d = Min(DistPointEdge(q, t.p1, t.p2), DistPointEdge(q, t.p0, t.p1));
          if (blocker < 0 || d < best) blocker = v, best = d;
        }
      }

    if (blocker >= 0) {
      const IndexGroup &m = members[blocker];
      Poly *hole = nullptr;
      for (Int k = m.num - 1; k >= 0; --k) {
        Poly *h = static_cast<Poly *>(m.ptr[k]);
        // A blocker on the polygon's own outline cannot be bridged, so this ear is refused for
        // now.
        if (h == &p) return 0;
        if (h->reversed()) hole = h;
      }
      if (!hole) return 0;
      MemlNode *end = nullptr;
      // Memberships move to the polygon before the hole disappears, so that no vertex keeps a
      // pointer to a removed polygon.
      for (MemlNode *h = hole->nodes.first(); h; h = h->next) {
        Int v = Poly::Data(h).vertex;
        members[v].replacePointer(hole, &p);
        if (v == blocker) end = h;
      }
      p.bridge(node, *hole, end);
      hole->nodes.clear();
      for (MemlNode *h = polys.first(); h; h = h->next)
        if (&Meml<Poly>::Data(h) == hole) {
          polys.remove(h);
          break;
        }
      if (p.nodes.count() > largest) largest = p.nodes.count();
      return 1;
    }

    tris.add(FillTri{a, n, b, p.id});
    // With four nodes the first ear leaves three and returns 1; the second leaves two, which
    // enclose nothing, so the polygon is finished.
    leave(n, &p);
    p.removeNode(node);
    if (p.nodes.count() > 2) return 1;
    while (MemlNode *rest = p.nodes.first()) {
      leave(Poly::Data(rest).vertex, &p);
      p.removeNode(rest);
    }
    // The following node is fetched before removal, because fill continues from it.
    MemlNode *after = current->next;
    polys.remove(current);
    current = after;
    return 2;
  }

  // Ears of the current polygon until it is finished or has none left in this pass; true when
  // the polygon was dropped (current is then the one after it).
  Bool fillCurrent(Bool strict) {
    for (;;) {
      Poly &p = poly();
      // Rebuilt after every change, since node pointers and angles from the last round may no
      // longer hold. The rounds end because each change removes a node or uses up a hole.
      sorted.setNum(0);
      for (MemlNode *n = p.nodes.first(); n; n = n->next) sorted.add(SortEntry{Poly::Data(n).angle, n});
      SortRaw(sorted.data(), sorted.count(),
              [](const SortEntry &x, const SortEntry &y) { return (x.angle > y.angle) - (x.angle < y.angle); });
      Int result = 0;
      for (Int i = 0; i < sorted.count(); ++i) {
        Flt angle = sorted[i].angle;
        // Angles are sorted from sharpest to widest, so all the remaining ones are too straight as
        // well.
        if (angle >= kStraight) break;
        if (angle <= Eps) continue;
        result = clipEar(sorted[i].node, strict);
        if (result) break;
      }
      if (result == 2) return true;
      if (result == 0) return false;
    }
  }

  void fill(const MeshBase &mesh) {
    mesh.edgeLoops(polys);
    pos = mesh.vtx.pos;
    vtxs = mesh.vtx.num;
    if (!polys.count()) return;

    Rect rect;
    mesh.getRect(rect);
    grid.create(rect, vtxs);
    cells.create(grid.columns * grid.rows, vtxs);
    // First pass of the cell lists: each vertex notes its cell and counts itself there, and set
    // then lays the cells out.
    for (Int v = 0; v < vtxs; ++v) {
      Int c = cellOf(v);
      cells.owner[v] = c;
      ++cells[c].num;
    }
    cells.set();

    members.create(vtxs);
    for (MemlNode *h = polys.first(); h; h = h->next)
      for (MemlNode *n = Meml<Poly>::Data(h).nodes.first(); n; n = n->next) ++members[Poly::Data(n).vertex].num;
    // The slices are laid out only after all polygons are counted, and the pointers go in
    // afterwards. Angles must also be ready before the first ear is sought.
    members.set();
    for (MemlNode *h = polys.first(); h; h = h->next) {
      Poly &p = Meml<Poly>::Data(h);
      for (MemlNode *n = p.nodes.first(); n; n = n->next) members[Poly::Data(n).vertex].addPointer(&p);
      p.setAngles();
      if (p.nodes.count() > largest) largest = p.nodes.count();
    }

    // The first pass takes only clean ears; the second accepts degenerate triangles and uses the
    // other blocking test for what is left. Reversed polygons are skipped, as they are holes to be
    // bridged into others.
    for (Bool strict : {true, false})
      for (current = polys.first(); current;) {
        if (!poly().reversed() && fillCurrent(strict)) continue;
        current = current->next;
      }
  }
};
}  // namespace

const MeshBase &MeshBase::edgeLoops(const MemPtr<Poly> &list) const {
  list.clear();
  if (vtx.num <= 0 || edge.num <= 0 || !edge.flag) return *this;
  Memt<Byte, 4096> flags;
  flags.setNum(edge.num);
  // The walk clears bits as it goes, so it works on a copy and the mesh's flags stay unchanged.
  CopyMem(flags.data(), edge.flag, edge.num);
  IndexLists around;
  vtxEdges(around, true);
  for (Int e = edge.num - 1; e >= 0; --e)
    for (Byte dir : {kForward, kBackward}) {
      // An edge flagged both ways can start two polygons, one per direction, unless another walk
      // has used a direction already.
      if (!(flags[e] & dir)) continue;
      Poly &p = list.New();
      // The starting edge's id stands for the whole polygon and ends up on the triangles cut from
      // it.
      p.create(vtx.pos, edge.id ? edge.id[e] : -1);
      flags[e] &= ~dir;
      const VecI2 &ind = edge.ind[e];
      Int c = dir == kForward ? ind.x : ind.y, d = dir == kForward ? ind.y : ind.x, cur = e;
      for (;;) {
        PolyNode &node = p.nodes.New();
        node.vertex = c;
        node.edge = cur;
        Int g = NextEdge(*this, around[d], flags.data(), d, cur);
        if (g < 0) break;
        c = d;
        // Steps to the far end of the new edge: arriving at d = 7 over an edge (9, 7) gives c = 7
        // and d = 9.
        d = edge.ind[g].x == d ? edge.ind[g].y : edge.ind[g].x;
        cur = g;
      }
      // Two nodes or fewer enclose no area, so nothing could be filled.
      if (p.nodes.count() <= 2) list.removeLast();
    }
  return *this;
}

MeshBase &MeshBase::fillLoops(Bool setIds) {
  LoopFiller f;
  // The fill reads the outlines and positions, so it has to finish before any arrays are dropped.
  f.fill(*this);
  exclude(MeshComponent(0x7FF8800u));
  // The count has to be set before include, so that the arrays have room for all the collected
  // triangles.
  tri.num = f.tris.count();
  include(setIds ? TRI_IND | TRI_ID : TRI_IND);
  for (Int i = 0; i < tri.num; ++i) {
    const FillTri &t = f.tris[i];
    tri.ind[i] = VecI(t.a, t.b, t.c);
    if (setIds) tri.id[i] = t.id;
  }
  return *this;
}
}  // namespace Ko
