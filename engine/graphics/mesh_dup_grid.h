#pragma once
// The coinciding-point search behind SetVtxDup and MeshBase::setVtxDup. For the mesh code only.
#include "engine/core/memc.h"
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
  // The points by cell (a counting sort that keeps index order inside a cell): cell c holds
  // the slots start[c] to start[c + 1] - 1 of order.
  const Int cells = Int(Long(cx) * cy * cz);
  Mema<Int> start, order, cell_of;
  start.setNum(cells + 1);
  order.setNum(n);
  cell_of.setNum(n);
  ZeroMem(start.data(), Long(cells + 1) * 4);
  for (Int i = 0; i < n; ++i) {
    VecI c = grid.cell(pos(i));
    Int g = c.x + cx * (c.y + cy * c.z);
    cell_of[i] = g;
    ++start[g + 1];
  }
  for (Int c = 0; c < cells; ++c) start[c + 1] += start[c];
  for (Int i = 0; i < n; ++i) order[start[cell_of[i]]++] = i;
  for (Int c = cells; c > 0; --c) start[c] = start[c - 1];
  start[0] = 0;

  // Positions and "is its own representative" in slot order, so a cell's points lie together.
  Mema<Vec> at;
  Mema<Bool> self;
  at.setNum(n);
  self.setNum(n);
  for (Int s = 0; s < n; ++s) at[s] = pos(order[s]);

  static constexpr Int kNeighbours[13][3] = {{-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {-1, 0, -1}, {0, 0, -1},
                                              {1, 0, -1},   {-1, 1, -1}, {0, 1, -1},  {1, 1, -1},  {-1, -1, 0},
                                              {0, -1, 0},   {1, -1, 0},  {-1, 0, 0}};
  struct Run {
    Int first, num;  // slots
  };
  Int distinct = 0;
  for (Int z = 0; z < cz; ++z)
    for (Int y = 0; y < cy; ++y)
      for (Int x = 0; x < cx; ++x) {
        const Int own = x + cx * (y + cy * z), first = start[own], own_num = start[own + 1] - first;
        if (!own_num) continue;
        Run runs[13];
        Int run_num = 0;
        for (const auto &o : kNeighbours) {
          Int nx = x + o[0], ny = y + o[1], nz = z + o[2];
          if (UInt(nx) >= UInt(cx) || UInt(ny) >= UInt(cy) || UInt(nz) >= UInt(cz)) continue;
          const Int cell = nx + cx * (ny + cy * nz), num = start[cell + 1] - start[cell];
          if (num) runs[run_num++] = Run{start[cell], num};
        }
        for (Int k = 0; k < own_num; ++k) {
          const Int p = order[first + k];
          const Vec pp = at[first + k];
          auto qualifies = [&](Int slot) {
            if (!self[slot]) return false;
            const Vec &cp = at[slot];
            return Abs(pp.x - cp.x) <= tolerance && Abs(pp.y - cp.y) <= tolerance && Abs(pp.z - cp.z) <= tolerance &&
                   match(p, order[slot]);
          };
          Int found = -1;
          for (Int r = 0; r < run_num && found < 0; ++r)
            for (Int j = runs[r].first + runs[r].num - 1; j >= runs[r].first; --j)
              if (qualifies(j)) {
                found = order[j];
                break;
              }
          for (Int j = first + k - 1; found < 0 && j >= first; --j)
            if (qualifies(j)) found = order[j];
          self[first + k] = found < 0;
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
