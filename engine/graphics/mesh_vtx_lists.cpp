// Per-vertex lists of the edges, faces and neighbour vertices around each vertex.
#include "engine/core/memc.h"
#include "engine/core/sort.h"
#include "engine/graphics/mesh_data.h"

namespace Ko {
// Counts first, then fills: set() has to stand between the last count and the first add. An edge
// is listed under both of its ends by their own numbers, not through dup as the face lists are.
// Without sort each list stays in ascending edge order.
void MeshBase::vtxEdges(IndexLists &lists, Bool sort) const {
  lists.create(vtx.num, 0);
  for (Int i = 0; i < edge.num; ++i) {
    ++lists[edge.ind[i].x].num;
    ++lists[edge.ind[i].y].num;
  }
  lists.set();
  for (Int i = 0; i < edge.num; ++i) {
    lists[edge.ind[i].x].add(i);
    lists[edge.ind[i].y].add(i);
  }
  if (!sort || !vtx.pos) return;

  // Each vertex's edges by the direction of their other end in the x/y plane.
  struct Keyed {
    Flt key;
    Int edge;
  };
  Memt<Keyed, 256> keyed;
  // Sized once for the largest group, so every vertex's edges fit.
  keyed.setNum(lists.largest);
  for (Int v = 0; v < vtx.num; ++v) {
    IndexGroup &g = lists[v];
    if (g.num < 2) continue;
    const Vec &here = vtx.pos[v];
    for (Int k = 0; k < g.num; ++k) {
      const VecI2 &e = edge.ind[g[k]];
      Int other = e.x == v ? e.y : e.x;
      keyed[k] = Keyed{AngleFast(vtx.pos[other].xy() - here.xy()), g[k]};
    }
    SortRaw(keyed.data(), g.num, [](const Keyed &a, const Keyed &b) { return (a.key > b.key) - (a.key < b.key); });
    for (Int k = 0; k < g.num; ++k) g[k] = keyed[k].edge;
  }
}

// Faces are collected under the representative vertex: with dup[5] = 2, a triangle using vertex 5
// is listed under 2. Both passes must map alike, or the counts would not match what is added.
void MeshBase::vtxFaces(IndexLists &lists) const {
  const Int *dup = vtx.dup;
  auto map = [dup](Int v) { return dup ? dup[v] : v; };
  lists.create(vtx.num, 0);
  for (Int i = 0; i < tri.num; ++i)
    for (Int v : {tri.ind[i].x, tri.ind[i].y, tri.ind[i].z}) ++lists[map(v)].num;
  for (Int i = 0; i < quad.num; ++i)
    for (Int v : {quad.ind[i].x, quad.ind[i].y, quad.ind[i].z, quad.ind[i].w}) ++lists[map(v)].num;
  lists.set();
  for (Int i = 0; i < tri.num; ++i)
    for (Int v : {tri.ind[i].x, tri.ind[i].y, tri.ind[i].z}) lists[map(v)].add(i);
  // QuadRef keeps quad i distinguishable from triangle i in the same list.
  for (Int i = 0; i < quad.num; ++i)
    for (Int v : {quad.ind[i].x, quad.ind[i].y, quad.ind[i].z, quad.ind[i].w}) lists[map(v)].add(QuadRef(i));
}

void MeshBase::vtxVtxs(IndexLists &lists) const {
  const Int *dup = vtx.dup;
  auto map = [dup](Int v) { return dup ? dup[v] : v; };
  lists.create(vtx.num, 0);
  // These counts are upper bounds, since a neighbour shared by two faces is counted twice until
  // the duplicates are removed at the end.
  for (Int i = 0; i < tri.num; ++i)
    for (Int v : {tri.ind[i].x, tri.ind[i].y, tri.ind[i].z}) lists[map(v)].num += 2;
  for (Int i = 0; i < quad.num; ++i)
    for (Int v : {quad.ind[i].x, quad.ind[i].y, quad.ind[i].z, quad.ind[i].w}) lists[map(v)].num += 3;
  lists.set();
  for (Int i = 0; i < tri.num; ++i) {
    Int a = map(tri.ind[i].x), b = map(tri.ind[i].y), c = map(tri.ind[i].z);
    lists[a].add(b), lists[a].add(c);
    lists[b].add(c), lists[b].add(a);
    lists[c].add(a), lists[c].add(b);
  }
  for (Int i = 0; i < quad.num; ++i) {
    const Int c[4] = {map(quad.ind[i].x), map(quad.ind[i].y), map(quad.ind[i].z), map(quad.ind[i].w)};
    // The diagonal corner counts as a neighbour too: corner 1 gets corners 2, 3 and 0.
    for (Int k = 0; k < 4; ++k)
      for (Int j = 1; j < 4; ++j) lists[c[k]].add(c[(k + j) % 4]);
  }
  // Each neighbour once; the order of the rest is not kept.
  for (Int v = 0; v < vtx.num; ++v) {
    IndexGroup &g = lists[v];
    // After a removal j stays put, because another element has moved into that place and still
    // needs comparing.
    for (Int i = 0; i < g.num; ++i)
      for (Int j = i + 1; j < g.num;)
        if (g[j] == g[i]) g.removeAt(j);
        else ++j;
  }
}
}  // namespace Ko
