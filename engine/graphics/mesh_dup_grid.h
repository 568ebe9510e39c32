#pragma once
// The coinciding-point search behind SetVtxDup and MeshBase::setVtxDup. For the mesh code only.
#include "engine/graphics/mesh_index.h"
#include "engine/math/grid.h"

namespace Ko::MeshArrays {
// Points go into a grid of about one cell per point; cells are visited z, then y, then x
// ascending, each cell's points in index order. A point looks through the 13 neighbour cells
// visited before its own (the previous layer first, then the row above, then the cell to the
// left) and last through the points before it in its own cell, each cell from its last point to
// its first. The first point that is its own representative, lies within the tolerance on every
// axis and passes match(point, candidate) becomes the representative. pos(i) gives a point's
// position and rep(i) its representative's slot. Returns the number of distinct points.
template <typename Pos, typename Rep, typename Match>
Int FindDuplicates(Int n, const Box &box, Flt tolerance, Pos pos, Rep rep, Match match) {
  if (n <= 0) return 0;
  BoxGrid grid;
  grid.set(box, n);
  const Int cx = grid.cells.x, cy = grid.cells.y, cz = grid.cells.z;
  IndexLists lists;
  lists.create(Int(Long(cx) * cy * cz), n);
  for (Int i = 0; i < n; ++i) {
    VecI c = grid.cell(pos(i));
    Int g = c.x + cx * (c.y + cy * c.z);
    lists.owner[i] = g;
    ++lists.group[g].num;
  }
  lists.set();

  static constexpr Int kNeighbours[13][3] = {{-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {-1, 0, -1}, {0, 0, -1},
                                              {1, 0, -1},   {-1, 1, -1}, {0, 1, -1},  {1, 1, -1},  {-1, -1, 0},
                                              {0, -1, 0},   {1, -1, 0},  {-1, 0, 0}};
  Int distinct = 0;
  for (Int z = 0; z < cz; ++z)
    for (Int y = 0; y < cy; ++y)
      for (Int x = 0; x < cx; ++x) {
        const IndexGroup &own = lists[x + cx * (y + cy * z)];
        for (Int k = 0; k < own.num; ++k) {
          const Int p = own[k];
          const Vec pp = pos(p);
          auto qualifies = [&](Int c) {
            if (rep(c) != c) return false;
            const Vec cp = pos(c);
            return Abs(pp.x - cp.x) <= tolerance && Abs(pp.y - cp.y) <= tolerance && Abs(pp.z - cp.z) <= tolerance &&
                   match(p, c);
          };
          Int found = -1;
          for (const auto &o : kNeighbours) {
            Int nx = x + o[0], ny = y + o[1], nz = z + o[2];
            if (UInt(nx) >= UInt(cx) || UInt(ny) >= UInt(cy) || UInt(nz) >= UInt(cz)) continue;
            const IndexGroup &cell = lists[nx + cx * (ny + cy * nz)];
            for (Int j = cell.num - 1; j >= 0; --j)
              if (qualifies(cell[j])) {
                found = cell[j];
                goto done;
              }
          }
          for (Int j = k - 1; j >= 0; --j)
            if (qualifies(own[j])) {
              found = own[j];
              break;
            }
        done:
          if (found < 0) {
            found = p;
            ++distinct;
          }
          rep(p) = found;
        }
      }
  return distinct;
}
}  // namespace Ko::MeshArrays
