/*
 * Turns walkable geometry into Detour tiles and moves them, with the compact heightfield they come
 * from, to and from files. PathMesh::create rasterizes a mesh into a heightfield, shrinks it by
 * the agent's radius and hands a copy to BuildTile, which marks obstacles as cut and takes the
 * copy through Recast's regions, contours and polygons to tile bytes. The heightfield it keeps
 * carries no obstacle cuts, so tiles can be built again from copies. A mesh may hold its
 * heightfield unpacked, as compressed bytes, or both; pack and unpack convert between them. Stored
 * bytes go through ValidTile or ValidHeightfield before they are accepted.
 */
#include "engine/world/path_mesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>
#include <recastnavigation/RecastAlloc.h>

#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/io/compress.h"
#include "engine/io/file.h"
#include "engine/math/polygon.h"
#include "engine/world/path_world.h"

namespace Ko {
// SaveHeightfield and LoadHeightfield use these sizes as the plain factors 4 and 8, so a library
// with other layouts must not compile.
static_assert(sizeof(rcCompactCell) == 4 && sizeof(rcCompactSpan) == 8,
              "stored heightfields carry the library's cells and spans byte for byte");

namespace {
// Building steps report nothing: failures come back as false.
rcContext &Quiet() {
  // One context per thread, so tiles can be built on several threads without sharing it.
  thread_local rcContext ctx(false);
  return ctx;
}

Bool Finite(Flt v) { return std::isfinite(v); }

// Bounds of a tile along one axis: in order, and small enough that squared distances between
// them stay finite.
Bool BoundsValid(Flt min, Flt max) {
  // Two positions at opposite limits are 2e12 apart; the squares over three axes add up to 1.2e25,
  // far below the largest Flt of about 3.4e38.
  constexpr Flt kFarthest = 1e12f;
  return Finite(min) && Finite(max) && min <= max && std::fabs(min) <= kFarthest && std::fabs(max) <= kFarthest;
}
// How far past its bounds along one axis a tile's positions may lie.
Flt Room(Flt min, Flt max) { return (max - min) * 0.01f + 1; }

// The most one tile holds: the game's areas are 410 cells a side with their border (32 m in
// cells of 0.08 m), with a few walkable floors over a cell. The build's work grows faster than
// its cells, so a larger heightfield, stored or asked for, is refused with a line in the log.
constexpr Long kMaxTileSide = 512;
constexpr Long kMaxTileCells = kMaxTileSide * kMaxTileSide;
// 512 x 512 is 262144 cells, and four spans over each makes 1048576. A usual area of 410 x 410 has
// 168100 cells.
constexpr Long kMaxTileSpans = kMaxTileCells * 4;

// Counts are taken as Long so that those of a damaged record can be compared before they are
// multiplied or allocated for. create passes 0 spans, as it knows only the sides by then.
Bool TileFits(Long width, Long height, Long spans) {
  if (width <= kMaxTileSide && height <= kMaxTileSide && width * height <= kMaxTileCells && spans <= kMaxTileSpans)
    return true;
  WriteLogLine(String(u"A path tile of ") + width + u" x " + height + u" cells and " + spans +
               u" spans is larger than an area holds");
  return false;
}

// Marks the convex outline of the points, widened by w, from the lowest y - agentHeight to the
// highest y.
void MarkConvex(rcCompactHeightfield &chf, const Vec *points, Int n, Flt w, Flt agentHeight) {
  Flt low = points[0].y, high = points[0].y;
  for (Int i = 1; i < n; ++i) {
    low = Min(low, points[i].y);
    high = Max(high, points[i].y);
  }
  Memt<Vec2, 16> hull;
  ConvexHull2D(hull, points, n);
  Int h = hull.count();
  // Points that fall on one line in x-z have no area to mark. The upper limit keeps the corners
  // within verts, which has room for 16 corners doubled.
  if (h < 3 || h > 16) return;
  Flt verts[16 * 2 * 3];
  Int nv = 0;
  auto put = [&](Flt x, Flt z) {
    verts[nv * 3] = x;
    verts[nv * 3 + 1] = low;
    verts[nv * 3 + 2] = z;
    ++nv;
  };
  for (Int i = 0; i < h; ++i) {
    const Vec2 &cur = hull[i];  // (x, z)
    if (w == 0) {
      put(cur.x, cur.y);
      continue;
    }
    // Each corner becomes two: moved out along the normals of the edges into and out of it
    // (the hull runs clockwise in x-z, so the outward normal of (dx, dz) is (-dz, dx)).
    const Vec2 *ends[2][2] = {{&hull[(i + h - 1) % h], &cur}, {&cur, &hull[(i + 1) % h]}};
    for (auto &edge : ends) {
      Flt dx = edge[1]->x - edge[0]->x, dz = edge[1]->y - edge[0]->y;
      Flt len = std::sqrt(dx * dx + dz * dz);
      // Coinciding corners have no direction; a zero normal leaves the corner in place instead of
      // dividing by zero.
      Flt nx = len > 0 ? -dz / len : 0, nz = len > 0 ? dx / len : 0;
      put(cur.x + nx * w, cur.y + nz * w);
    }
  }
  // The range is tested against the floor of a span, so it reaches agentHeight below the shape: a
  // floor under it with too little headroom is cut as well.
  rcMarkConvexPolyArea(&Quiet(), verts, nv, low - agentHeight, high, PATH_AREA_CUT, chf);
}

void MarkBox(rcCompactHeightfield &chf, const Vec &min, const Vec &max) {
  Flt bmin[3] = {min.x, min.y, min.z}, bmax[3] = {max.x, max.y, max.z};
  rcMarkBoxArea(&Quiet(), bmin, bmax, PATH_AREA_CUT, chf);
}

void MarkCylinder(rcCompactHeightfield &chf, const Vec &base, Flt r, Flt h) {
  Flt pos[3] = {base.x, base.y, base.z};
  rcMarkCylinderArea(&Quiet(), pos, r, h, PATH_AREA_CUT, chf);
}

// Marks the spans one obstacle takes from the agent. Each shape is widened by the agent's radius,
// because the stored heightfield was shrunk for the geometry only, and extended downwards by the
// agent's height.
void Cut(rcCompactHeightfield &chf, const Shape &s, Flt agentRadius, Flt agentHeight) {
  const Flt cs = chf.cs, ch = chf.ch;
  // With cells of 0.08 and a radius of 0.4 the outline moves out by 0.02 + 0.4 = 0.42.
  const Flt t = cs / 4 + agentRadius;
  switch (s.kind) {
    case SHAPE_POINT: {
      const Vec &p = s.point;
      MarkBox(chf, Vec(p.x - agentRadius, p.y - ch - agentHeight, p.z - agentRadius),
              Vec(p.x + agentRadius, p.y + ch, p.z + agentRadius));
    } break;
    case SHAPE_EDGE: {
      const Vec &p0 = s.edge.p0, &p1 = s.edge.p1;
      Flt dx = p1.x - p0.x, dz = p1.z - p0.z;
      Flt len = std::sqrt(dx * dx + dz * dz);
      if (len > 0) {
        dx /= len;
        dz /= len;
      } else {
        // An edge without length in x-z, such as a vertical one, gets an arbitrary direction and
        // so becomes a square of side 2t around its point.
        dx = 0;
        dz = 1;
      }
      Flt nx = dz, nz = -dx;
      Flt low = Min(p0.y, p1.y) - ch - agentHeight, high = Max(p0.y, p1.y) + ch;
      // The four corners go round the rectangle in order. Their y stays 0 because the height range
      // is passed separately.
      Flt verts[12] = {p0.x - dx * t + nx * t, 0, p0.z - dz * t + nz * t,
                       p1.x + dx * t + nx * t, 0, p1.z + dz * t + nz * t,
                       p1.x + dx * t - nx * t, 0, p1.z + dz * t - nz * t,
                       p0.x - dx * t - nx * t, 0, p0.z - dz * t - nz * t};
      rcMarkConvexPolyArea(&Quiet(), verts, 4, low, high, PATH_AREA_CUT, chf);
    } break;
    case SHAPE_BOX:
      MarkBox(chf, Vec(s.box.min.x - agentRadius, s.box.min.y - agentHeight, s.box.min.z - agentRadius),
              Vec(s.box.max.x + agentRadius, s.box.max.y, s.box.max.z + agentRadius));
      break;
    case SHAPE_OBOX: {
      Vec c[BoxCorners];
      s.obox.corners(c);
      // Unlike the cases above, the points go in unlowered: MarkConvex subtracts agentHeight
      // itself.
      MarkConvex(chf, c, BoxCorners, t, agentHeight);
    } break;
    case SHAPE_PYRAMID: {
      Vec c[5];
      s.pyramid.corners(c);
      MarkConvex(chf, c, 5, t, agentHeight);
    } break;
    case SHAPE_BALL: {
      const Ball &b = s.ball;
      // The height grows by as much as the base sinks, so the top stays at the ball's top. Radius
      // 1 at y 5 with an agent of height 2 gives a base at 2, a height of 4 and a top at 6.
      MarkCylinder(chf, Vec(b.pos.x, b.pos.y - b.r - agentHeight, b.pos.z), b.r + cs / 2 + agentRadius,
                   2 * b.r + agentHeight);
    } break;
    case SHAPE_CAPSULE:
    case SHAPE_TUBE: {
      const Capsule &c = s.capsule;  // a tube is laid out as a capsule
      // pos is the middle and h the whole height, so half of h lies on each side.
      MarkCylinder(chf, Vec(c.pos.x, c.pos.y - c.h / 2 - agentHeight, c.pos.z), c.r + cs / 2 + agentRadius,
                   c.h + agentHeight);
    } break;
    default: break;
  }
}

// Arrays of a heightfield come from rcAlloc because rcFree and the library's own free function
// release them. Nothing is allocated for a count of zero, and callers never see a failed
// allocation.
template <typename T> T *HeightfieldArray(Long n) {
  if (n <= 0) return nullptr;
  T *p = static_cast<T *>(rcAlloc(size_t(n) * sizeof(T), RC_ALLOC_PERM));
  if (!p) Exit("Out of memory");
  return p;
}

// Leaves an empty but usable heightfield. The pointers are nulled so that a second clear, or the
// final free, does not release them twice.
void ClearHeightfield(rcCompactHeightfield &chf) {
  rcFree(chf.cells);
  rcFree(chf.spans);
  rcFree(chf.dist);
  rcFree(chf.areas);
  chf.cells = nullptr;
  chf.spans = nullptr;
  chf.dist = nullptr;
  chf.areas = nullptr;
  chf.width = chf.height = chf.spanCount = 0;
  chf.walkableHeight = chf.walkableClimb = chf.borderSize = 0;
  chf.maxDistance = chf.maxRegions = 0;
  std::memset(chf.bmin, 0, sizeof(chf.bmin));
  std::memset(chf.bmax, 0, sizeof(chf.bmax));
  chf.cs = chf.ch = 0;
}

// Every index a stored heightfield carries points inside it, and its bounds are ones a tile
// built from it may have.
Bool ValidHeightfield(const rcCompactHeightfield &chf) {
  if (!(Finite(chf.cs) && Finite(chf.ch) && chf.cs > 0 && chf.ch > 0)) return false;
  for (Int i = 0; i < 3; ++i)
    if (!BoundsValid(chf.bmin[i], chf.bmax[i])) return false;
  // The cells and the spans' heights lie in the bounds, as the positions of its tile must.
  auto fits = [&chf](Int axis, Flt extent) {
    // For bounds 0 to 32 the room is 0.32 + 1, so an extent up to 33.32 passes.
    return chf.bmin[axis] + extent <= chf.bmax[axis] + Room(chf.bmin[axis], chf.bmax[axis]);
  };
  if (!fits(0, Flt(chf.width) * chf.cs) || !fits(2, Flt(chf.height) * chf.cs)) return false;
  const Int w = chf.width, h = chf.height;
  for (Int y = 0; y < h; ++y)
    for (Int x = 0; x < w; ++x) {
      const rcCompactCell &c = chf.cells[x + y * w];
      // Cells are checked before their spans are read. The sum is taken as Long, so that it cannot
      // wrap.
      if (Long(c.index) + c.count > chf.spanCount) return false;
      for (UInt i = c.index, end = c.index + c.count; i < end; ++i) {
        const rcCompactSpan &s = chf.spans[i];
        if (!fits(1, Flt(s.y) * chf.ch)) return false;
        for (Int dir = 0; dir < 4; ++dir) {
          // A link is not an index into spans but the position of the neighbour span within its
          // own cell, which is why it is compared with that cell's count below.
          Int con = rcGetCon(s, dir);
          if (con == RC_NOT_CONNECTED) continue;
          Int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) return false;
          if (con >= Int(chf.cells[nx + ny * w].count)) return false;
        }
      }
    }
  return true;
}

Bool Fits(File &f, ULong count, ULong unit) {
  Long left = f.left();
  // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 100 bytes
  // left and a unit of 9, at most 11 fit.
  return left >= 0 && count <= ULong(left) / unit;
}
}  // namespace

// Settings

PathSettings &PathSettings::setAreaSize(Flt v) {
  const Flt low = 1.0f / 32768;
  // The comparison is written so that NaN also ends up at the lower limit; the size is later a
  // divisor's source and must stay above zero.
  areaSize = v > low ? v : low;
  return *this;
}

PathSettings &PathSettings::setMaxSlope(Flt v) {
  // A quarter turn in radians. Within this range the cosine that create compares with falls
  // steadily from 1 to about 0.
  const Flt quarter = 1.5707964f;
  maxSlope = v < 0 ? 0 : v > quarter ? quarter : v;
  return *this;
}

Int PathSettings::cells() const {
  // Rounds to the nearest count: 32 / 0.08 gives 400. The tests below turn NaN and anything under
  // 1 into 1, and cap infinity before the conversion to Int.
  Flt n = areaSize / cellSize + 0.5f;
  if (!(n >= 1)) return 1;
  if (n > 1 << 24) return 1 << 24;
  return Int(n);
}

// Turns world sizes into the cell counts Recast works with. create and BuildTile both call it, so
// a tile and its heightfield agree on the border as long as they are given the same sizes.
PathConfig PathMesh::Config(Flt cs, Flt ch, Flt agentRadius, Flt agentHeight, Flt maxClimb) {
  PathConfig c;
  c.cs = cs;
  c.ch = ch;
  const Flt ics = 1 / cs, ich = 1 / ch;
  // Cells of a damaged record may be tiny: counts of them stay within the 16-bit distances the
  // builder keeps, and so within what an Int holds.
  auto cells = [](Flt v) {
    constexpr Flt kMost = 65535;
    // The negated test catches NaN too, which becomes -65535; converting it to Int directly would
    // be undefined.
    return !(v > -kMost) ? -65535 : v > kMost ? 65535 : Int(v);
  };
  // Radius and height round up and the climb rounds down, so that rounding never lets the agent
  // through a tighter gap or up a higher step. A radius of 0.1 in cells of 0.08 is 1.25, so 2
  // cells.
  c.walkableRadius = cells(std::ceil(agentRadius * ics));
  c.walkableHeight = cells(std::ceil(agentHeight * ich));
  c.walkableClimb = cells(std::floor(maxClimb * ich));
  // A radius of 2 cells gives a border of 5, hence 400 + 2 * 5 = 410 cells a side.
  c.borderSize = c.walkableRadius + 3;
  c.maxEdgeLen = cells(12 / cs);
  c.maxSimplificationError = 1.3f;
  c.minRegionArea = 64;
  c.mergeRegionArea = 400;
  // Detour refuses tiles whose polygons have more corners than DT_VERTS_PER_POLYGON, which is 6.
  c.maxVertsPerPoly = 6;
  return c;
}

// Heightfield records

rcCompactHeightfield *PathMesh::NewHeightfield() {
  rcCompactHeightfield *chf = rcAllocCompactHeightfield();
  if (!chf) Exit("Out of memory");
  return chf;
}

void PathMesh::FreeHeightfield(rcCompactHeightfield *chf) { rcFreeCompactHeightfield(chf); }

Bool PathMesh::CopyHeightfield(const rcCompactHeightfield &src, rcCompactHeightfield &dest) {
  // Clearing dest would otherwise free the arrays about to be copied.
  if (&src == &dest) return true;
  ClearHeightfield(dest);
  dest.width = src.width;
  dest.height = src.height;
  dest.spanCount = src.spanCount;
  dest.walkableHeight = src.walkableHeight;
  dest.walkableClimb = src.walkableClimb;
  dest.borderSize = src.borderSize;
  dest.maxDistance = src.maxDistance;
  dest.maxRegions = src.maxRegions;
  std::memcpy(dest.bmin, src.bmin, sizeof(dest.bmin));
  std::memcpy(dest.bmax, src.bmax, sizeof(dest.bmax));
  dest.cs = src.cs;
  dest.ch = src.ch;
  // The product is formed as Long before it is used as a count. Arrays missing in src stay null in
  // dest.
  Long cells = Long(src.width) * src.height;
  if (src.cells && cells > 0) {
    dest.cells = HeightfieldArray<rcCompactCell>(cells);
    std::memcpy(dest.cells, src.cells, size_t(cells) * sizeof(rcCompactCell));
  }
  if (src.spans && src.spanCount > 0) {
    dest.spans = HeightfieldArray<rcCompactSpan>(src.spanCount);
    std::memcpy(dest.spans, src.spans, size_t(src.spanCount) * sizeof(rcCompactSpan));
  }
  if (src.areas && src.spanCount > 0) {
    dest.areas = HeightfieldArray<Byte>(src.spanCount);
    std::memcpy(dest.areas, src.areas, size_t(src.spanCount));
  }
  if (src.dist && src.spanCount > 0) {
    dest.dist = HeightfieldArray<UShort>(src.spanCount);
    std::memcpy(dest.dist, src.dist, size_t(src.spanCount) * sizeof(UShort));
  }
  return true;
}

// Writes a version, eight counts, the bounds and cell sizes, then the cells, spans, areas and
// optional distances. LoadHeightfield reads the same order, so a change here needs one there and a
// new version number.
Bool PathMesh::SaveHeightfield(const rcCompactHeightfield &chf, File &f) {
  f.putUInt(0);
  f.putUInt(UInt(chf.width)).putUInt(UInt(chf.height)).putUInt(UInt(chf.spanCount));
  f.putUInt(UInt(chf.walkableHeight)).putUInt(UInt(chf.walkableClimb)).putUInt(UInt(chf.borderSize));
  f.putUInt(chf.maxDistance).putUInt(chf.maxRegions);
  f.put(chf.bmin, 12);
  f.put(chf.bmax, 12);
  f.put(&chf.cs, 4);
  f.put(&chf.ch, 4);
  Long cells = Long(chf.width) * chf.height;
  if (cells > 0) f.put(chf.cells, cells * 4);
  if (chf.spanCount > 0) {
    f.put(chf.spans, Long(chf.spanCount) * 8);
    f.put(chf.areas, chf.spanCount);
  }
  // The distances exist only after a distance field was built, so a byte tells the loader whether
  // they follow.
  Byte hasDist = chf.dist && chf.spanCount > 0;
  f.put(&hasDist, 1);
  if (hasDist) f.put(chf.dist, Long(chf.spanCount) * 2);
  return f.ok;
}

// Reads what SaveHeightfield wrote. Any failure clears chf, so the caller gets a whole heightfield
// or an empty one.
Bool PathMesh::LoadHeightfield(rcCompactHeightfield &chf, File &f) {
  ClearHeightfield(chf);
  UInt version = 0, v[8] = {};
  f.getUInt(version);
  for (UInt &x : v) f.getUInt(x);
  Bool ok = f.ok && version == 0;
  // The first six are kept as Int and must not turn negative; the last two are kept in 16 bits and
  // must not be cut off.
  for (Int i = 0; i < 6 && ok; ++i) ok = v[i] <= 0x7FFFFFFF;
  ok = ok && v[6] <= 0xFFFF && v[7] <= 0xFFFF;
  if (ok) {
    chf.width = Int(v[0]);
    chf.height = Int(v[1]);
    chf.spanCount = Int(v[2]);
    chf.walkableHeight = Int(v[3]);
    chf.walkableClimb = Int(v[4]);
    chf.borderSize = Int(v[5]);
    chf.maxDistance = UShort(v[6]);
    chf.maxRegions = UShort(v[7]);
    ok = f.get(chf.bmin, 12) && f.get(chf.bmax, 12) && f.get(&chf.cs, 4) && f.get(&chf.ch, 4);
  }
  // After a failed header the sides are still 0 from the clear, so this is 0 as well.
  ULong cells = ULong(chf.width) * ULong(chf.height);
  // A count must fit in the bytes left before anything is allocated.
  ok = ok && Fits(f, cells, 4) && Fits(f, ULong(chf.spanCount), 9) && TileFits(chf.width, chf.height, chf.spanCount);
  if (ok && cells) {
    chf.cells = HeightfieldArray<rcCompactCell>(Long(cells));
    ok = f.get(chf.cells, Long(cells) * 4);
  }
  if (ok && chf.spanCount) {
    chf.spans = HeightfieldArray<rcCompactSpan>(chf.spanCount);
    chf.areas = HeightfieldArray<Byte>(chf.spanCount);
    ok = f.get(chf.spans, Long(chf.spanCount) * 8) && f.get(chf.areas, chf.spanCount);
  }
  Byte hasDist = 0;
  ok = ok && f.get(&hasDist, 1);
  // The flag may be 1 without any spans, and then nothing follows; values above 1 are refused.
  if (ok && hasDist == 1 && chf.spanCount) {
    ok = Fits(f, ULong(chf.spanCount), 2);
    if (ok) {
      chf.dist = HeightfieldArray<UShort>(chf.spanCount);
      ok = f.get(chf.dist, Long(chf.spanCount) * 2);
    }
  } else if (hasDist > 1) {
    ok = false;
  }
  if (ok && !ValidHeightfield(chf)) {
    WriteLogLine("A stored path heightfield links outside its cells");
    ok = false;
  }
  if (!ok) ClearHeightfield(chf);
  return ok;
}

// Tile data

Bool PathMesh::ValidTile(const Byte *data, Int size) {
  // Checks that a tile's bytes can be given to Detour, which follows the indices in them without
  // testing them. The header comes first, then the size of every block, then positions and finally
  // each index. Structures are copied out with memcpy, as the bytes need not be aligned for them.
  if (!data || size < Int(sizeof(dtMeshHeader))) return false;
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof(h));
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.layer != 0) return false;
  const Int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.offMeshBase};
  // The cap of 2^24 keeps the block sizes below far inside a Long, and the sum with offMeshBase
  // inside an Int.
  for (Int c : counts)
    if (c < 0 || c > (1 << 24)) return false;
  auto align4 = [](Long x) { return (x + 3) & ~Long(3); };
  const Long header = align4(sizeof(dtMeshHeader));
  const Long verts = align4(Long(sizeof(float)) * 3 * h.vertCount);
  const Long polys = align4(Long(sizeof(dtPoly)) * h.polyCount);
  const Long links = align4(Long(sizeof(dtLink)) * h.maxLinkCount);
  const Long details = align4(Long(sizeof(dtPolyDetail)) * h.detailMeshCount);
  const Long detailVerts = align4(Long(sizeof(float)) * 3 * h.detailVertCount);
  const Long detailTris = align4(Long(4) * h.detailTriCount);
  const Long bv = align4(Long(sizeof(dtBVNode)) * h.bvNodeCount);
  const Long offMesh = align4(Long(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
  // The blocks must fill the data exactly, each rounded up to 4 bytes (13 becomes 16). The offsets
  // below rest on this and need no further tests.
  if (header + verts + polys + links + details + detailVerts + detailTris + bv + offMesh != size) return false;
  // Detour threads its free links through the last one, so a tile needs at least one.
  if (h.maxLinkCount < 1) return false;
  // Ground polygons come first and off-mesh connections fill the rest of the list.
  if (h.offMeshBase + h.offMeshConCount != h.polyCount) return false;
  if (!Finite(h.bvQuantFactor)) return false;
  // Every position lies in the header's bounds (with some room).
  Box room;
  for (Int i = 0; i < 3; ++i) {
    if (!BoundsValid(h.bmin[i], h.bmax[i])) return false;
    const Flt margin = Room(h.bmin[i], h.bmax[i]);
    (&room.min.x)[i] = h.bmin[i] - margin;
    (&room.max.x)[i] = h.bmax[i] + margin;
  }
  auto inside = [&](const Byte *at, Int n) {
    for (Int i = 0; i < n; ++i) {
      Vec v;
      std::memcpy(&v, at + size_t(i) * 12, 12);
      if (!room.includes(v)) return false;
    }
    return true;
  };

  const Byte *p = data + header;
  if (!inside(p, h.vertCount)) return false;
  p += verts;
  const Byte *polyData = p;
  // The links are stepped over unread: Detour sets them up itself when the tile is added.
  p += polys + links;
  const Byte *detailData = p;
  p += details;
  if (!inside(p, h.detailVertCount)) return false;
  p += detailVerts;
  const Byte *triData = p;
  p += detailTris;
  const Byte *bvData = p;
  p += bv;
  const Byte *offData = p;

  for (Int i = 0; i < h.polyCount; ++i) {
    dtPoly poly;
    std::memcpy(&poly, polyData + size_t(i) * sizeof(dtPoly), sizeof(poly));
    Bool offMeshPoly = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (offMeshPoly != (i >= h.offMeshBase)) return false;
    if (offMeshPoly ? poly.vertCount != 2 : (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON))
      return false;
    for (Int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return false;
      UShort n = poly.neis[j];
      // An edge on the tile's border carries a side from 0 to 7 in the low byte. Otherwise the
      // value is the neighbour's index plus one, with 0 for none, so polyCount itself is still
      // valid.
      if (n & DT_EXT_LINK) {
        if ((n & 0xFF) > 7) return false;
      } else if (n > h.polyCount) {
        return false;
      }
    }
    if (offMeshPoly) continue;
    if (i >= h.detailMeshCount) return false;
    dtPolyDetail pd;
    std::memcpy(&pd, detailData + size_t(i) * sizeof(dtPolyDetail), sizeof(pd));
    if (Long(pd.vertBase) + pd.vertCount > h.detailVertCount) return false;
    if (Long(pd.triBase) + pd.triCount > h.detailTriCount) return false;
    // Closest points fall back on the detail triangles' boundary edges, so every polygon
    // needs a triangle with one.
    Bool boundary = false;
    for (Int t = 0; t < pd.triCount; ++t) {
      const Byte *tri = triData + (size_t(pd.triBase) + t) * 4;
      // Corners below poly.vertCount are the polygon's own and the following ones its detail
      // vertices: with 4 and 2 of them, 0 to 5 are valid.
      for (Int k = 0; k < 3; ++k)
        if (tri[k] >= poly.vertCount + pd.vertCount) return false;
      // The fourth byte has two bits per edge, and 0x15 picks the low, boundary bit of each of the
      // three.
      boundary |= (tri[3] & 0x15) != 0;
    }
    if (!boundary) return false;
  }
  for (Int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    std::memcpy(&node, bvData + size_t(i) * sizeof(dtBVNode), sizeof(node));
    // A negative value is the distance to skip when the box is missed, used with its sign turned;
    // the lowest Int has no positive counterpart.
    if (node.i >= 0 ? node.i >= h.polyCount : node.i == INT32_MIN) return false;
  }
  for (Int i = 0; i < h.offMeshConCount; ++i) {
    dtOffMeshConnection con;
    std::memcpy(&con, offData + size_t(i) * sizeof(con), sizeof(con));
    if (con.poly >= h.polyCount) return false;
  }
  return true;
}

// Changes chf: obstacles, distances and regions are written into it, so a heightfield that is to
// be kept must be passed as a copy. On failure out is empty, which includes a heightfield with no
// walkable polygon left.
Bool PathMesh::BuildTile(rcCompactHeightfield &chf, const MemPtr<Shape> &obstacles, Flt agentRadius,
                         Flt agentHeight, Flt maxClimb, const VecI2 &cell, UInt userValue, Mema<Byte> &out) {
  out.del();
  if (!TileFits(chf.width, chf.height, chf.spanCount)) return false;
  const PathConfig cfg = Config(chf.cs, chf.ch, agentRadius, agentHeight, maxClimb);
  // The cuts must come before the distance field, since the regions are grown from it and would
  // otherwise run through the obstacles.
  for (Int i = obstacles.count() - 1; i >= 0; --i) Cut(chf, obstacles[i], agentRadius, agentHeight);

  rcContext &ctx = Quiet();
  if (!rcBuildDistanceField(&ctx, chf)) return false;
  // This also records the border size in chf, by which rcBuildContours takes the border off the
  // tile's bounds again.
  if (!rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  rcContourSet *cset = rcAllocContourSet();
  if (!cset) Exit("Out of memory");
  Bool ok = rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset,
                            RC_CONTOUR_TESS_WALL_EDGES);
  rcPolyMesh *pmesh = nullptr;
  if (ok) {
    pmesh = rcAllocPolyMesh();
    if (!pmesh) Exit("Out of memory");
    ok = rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
  }
  rcFreeContourSet(cset);
  // Polygons name their corners in 16 bits, so no more than vertices 0 to 65535 can be reached.
  if (ok && pmesh->nverts > 65536) ok = false;
  if (ok) {
    Mema<UShort> flags;
    flags.setNum(pmesh->npolys);
    for (Int i = 0; i < pmesh->npolys; ++i) {
      Byte area = pmesh->areas[i];
      // Path queries choose polygons by these bits: 1 for ground, 2 for the other kind. With 0 a
      // polygon matches no include mask of Detour's standard filter.
      flags[i] = area == PATH_AREA_GROUND ? 1 : area == PATH_AREA_OTHER ? 2 : 0;
    }
    dtNavMeshCreateParams params;
    // The fields left at zero matter: without a detail mesh Detour triangulates the polygons
    // itself, and there are no off-mesh connections.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = flags.data();
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.userId = userValue;
    params.tileX = cell.x;
    params.tileY = cell.y;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.walkableHeight = agentHeight;
    params.walkableRadius = agentRadius;
    // Neighbouring floors can differ by a whole cell height through rounding alone, so the climb
    // is at least that.
    params.walkableClimb = Max(maxClimb, chf.ch);
    params.cs = chf.cs;
    params.ch = chf.ch;
    params.buildBvTree = true;
    unsigned char *data = nullptr;
    int size = 0;
    ok = dtCreateNavMeshData(&params, &data, &size);
    if (ok) {
      // The library's buffer must go back through dtFree, so the bytes are copied into memory that
      // out owns.
      out.setNum(size);
      std::memcpy(out.data(), data, size_t(size));
      dtFree(data);
    }
  }
  rcFreePolyMesh(pmesh);
  if (!ok) out.del();
  return ok;
}

// Removes the spans without an area, keeping their order within each cell, to make the heightfield
// smaller. Lists, cells and links change together; indices into the old spans are invalid
// afterwards.
void PathMesh::Compact(rcCompactHeightfield &chf, Int walkableHeight, Int walkableClimb) {
  Int kept = 0;
  for (Int i = 0; i < chf.spanCount; ++i) kept += chf.areas[i] != RC_NULL_AREA;
  if (kept == chf.spanCount) return;
  const Int w = chf.width, h = chf.height;
  rcCompactSpan *spans = HeightfieldArray<rcCompactSpan>(kept);
  Byte *areas = HeightfieldArray<Byte>(kept);
  UShort *dist = chf.dist ? HeightfieldArray<UShort>(kept) : nullptr;
  // Old links name spans of the old neighbour cells, so the cells are rebuilt first and the
  // links are found again among the kept spans afterwards.
  Int n = 0;
  for (Int c = 0; c < w * h; ++c) {
    // The old index and count are read by the loop before being overwritten. If 7 spans were kept
    // so far and the middle one of this cell's 3 goes, the cell gets index 7 and count 2.
    rcCompactCell &cell = chf.cells[c];
    const UInt first = UInt(n);
    for (UInt i = cell.index, end = cell.index + cell.count; i < end; ++i) {
      if (chf.areas[i] == RC_NULL_AREA) continue;
      spans[n] = chf.spans[i];
      areas[n] = chf.areas[i];
      if (dist) dist[n] = chf.dist[i];
      ++n;
    }
    cell.index = first;
    cell.count = UInt(n) - first;
  }
  rcFree(chf.spans);
  rcFree(chf.areas);
  rcFree(chf.dist);
  chf.spans = spans;
  chf.areas = areas;
  chf.dist = dist;
  chf.spanCount = kept;
  for (Int y = 0; y < h; ++y)
    for (Int x = 0; x < w; ++x) {
      const rcCompactCell &cell = chf.cells[x + y * w];
      for (UInt i = cell.index, end = cell.index + cell.count; i < end; ++i) {
        rcCompactSpan &s = chf.spans[i];
        for (Int dir = 0; dir < 4; ++dir) {
          // Only links that existed are looked up again, so directions that were closed stay
          // closed.
          if (rcGetCon(s, dir) == RC_NOT_CONNECTED) continue;
          Int k = RC_NOT_CONNECTED;
          const Int nx = x + rcGetDirOffsetX(dir), ny = y + rcGetDirOffsetY(dir);
          if (nx >= 0 && ny >= 0 && nx < w && ny < h) {
            const rcCompactCell &nc = chf.cells[nx + ny * w];
            for (UInt j = 0; j < nc.count; ++j) {
              const rcCompactSpan &ns = chf.spans[nc.index + j];
              // The passage between two floors runs from the higher floor to the lower ceiling.
              // Spans 10 to 30 and 12 to 42 share 12 to 30, so 18 cells of headroom and a step of
              // 2.
              const Int bot = Max(Int(s.y), Int(ns.y));
              const Int top = Min(Int(s.y) + Int(s.h), Int(ns.y) + Int(ns.h));
              if (top - bot >= walkableHeight && std::abs(Int(ns.y) - Int(s.y)) <= walkableClimb) {
                // RC_NOT_CONNECTED is the largest value a link can store, so a span at that
                // position or above cannot be named and the link is dropped.
                k = Int(j) < RC_NOT_CONNECTED ? Int(j) : RC_NOT_CONNECTED;
                break;
              }
            }
          }
          rcSetCon(s, dir, k);
        }
      }
    }
}

// The path mesh

Bool PathMesh::hasHeightfield() const {
  // A heightfield that was allocated or cleared but never filled counts as none.
  return heightfield && (heightfield->width || heightfield->height || heightfield->spanCount);
}

UInt PathMesh::NextSerial() {
  static std::atomic<UInt> next{1};
  // Relaxed order is enough, as only the uniqueness of the number matters and no other data is
  // published with it.
  return next.fetch_add(1, std::memory_order_relaxed);
}

void PathMesh::del() {
  // Detaching comes first, while serial, cell and tile still have the values the world was given.
  if (world) world->detach(*this);
  serial = NextSerial();
  cell = VecI2(0, 0);
  tile.del();
  obstacleTile.del();
  packedHeightfield.del();
  if (heightfield) {
    FreeHeightfield(heightfield);
    heightfield = nullptr;
  }
}

// Builds the tile of area c from a mesh. The old content is dropped at once, so it is gone even
// when building fails. If only the last step fails, the heightfield and cell stay set without a
// tile.
Bool PathMesh::create(const MeshBase &mesh, const VecI2 &c, const PathSettings &settings) {
  del();
  // Triangles first, then each quad (a, b, c, d) as (a, b, d) and (d, b, c); a face without a
  // byte is of the first walkable kind.
  const Vec *pos = mesh.vtx.pos;
  const Int vtxs = pos ? mesh.vtx.num : 0;
  const Int tris = mesh.tri.ind ? mesh.tri.num : 0, quads = mesh.quad.ind ? mesh.quad.num : 0;
  Mema<Flt> verts;
  Mema<Byte> areas;
  verts.setNum((tris + quads * 2) * 9);
  areas.setNum(tris + quads * 2);
  Int nt = 0;
  auto add = [&](Int a, Int b, Int d, Byte area) {
    // As unsigned numbers negative indices are huge, so one test covers both ends. A face with a
    // bad index is left out, and nt counts just the triangles stored.
    if (UInt(a) >= UInt(vtxs) || UInt(b) >= UInt(vtxs) || UInt(d) >= UInt(vtxs)) return;
    const Vec *p[3] = {&pos[a], &pos[b], &pos[d]};
    for (Int k = 0; k < 3; ++k) {
      verts[nt * 9 + k * 3] = p[k]->x;
      verts[nt * 9 + k * 3 + 1] = p[k]->y;
      verts[nt * 9 + k * 3 + 2] = p[k]->z;
    }
    areas[nt++] = area;
  };
  for (Int i = 0; i < tris; ++i) {
    const VecI &t = mesh.tri.ind[i];
    add(t.x, t.y, t.z, mesh.tri.flag ? mesh.tri.flag[i] : Byte(PATH_AREA_GROUND));
  }
  for (Int i = 0; i < quads; ++i) {
    const VecI4 &q = mesh.quad.ind[i];
    const Byte area = mesh.quad.flag ? mesh.quad.flag[i] : Byte(PATH_AREA_GROUND);
    add(q.x, q.y, q.w, area);
    add(q.w, q.y, q.z, area);
  }

  const Int n = settings.cells();
  // The cell size is derived again so that whole cells fill the area exactly: 32 with a wanted
  // 0.09 gives 356 cells of about 0.0899.
  const Flt cs = settings.areaSize / Flt(n), ch = settings.cellHeight;
  const PathConfig cfg = Config(cs, ch, settings.agentRadius, settings.agentHeight, settings.maxClimb);
  const Int size = n + 2 * cfg.borderSize;
  if (!TileFits(size, size, 0)) return false;
  Box box;
  if (!MinMax(pos, vtxs, box.min, box.max)) box = Box();
  const Flt border = Flt(cfg.borderSize) * cs;
  // The border takes in geometry of the neighbouring areas, so that erosion and regions at the
  // edge see what lies beyond it. Area 2 of size 32 with a border of 0.4 spans 63.6 to 96.4.
  const Flt bmin[3] = {Flt(c.x) * settings.areaSize - border, box.min.y, Flt(c.y) * settings.areaSize - border};
  const Flt bmax[3] = {Flt(c.x + 1) * settings.areaSize + border, box.max.y,
                       Flt(c.y + 1) * settings.areaSize + border};

  rcContext &ctx = Quiet();
  rcHeightfield *solid = rcAllocHeightfield();
  if (!solid) Exit("Out of memory");
  Bool ok = rcCreateHeightfield(&ctx, *solid, size, size, bmin, bmax, cs, ch);
  if (ok) {
    // The y of a unit normal is the cosine of its slope, so a limit of 60 degrees gives 0.5. Faces
    // turned downwards have a negative y and drop out too.
    const Flt minUp = std::cos(settings.maxSlope);
    for (Int i = 0; i < nt; ++i) {
      const Flt *v = &verts[i * 9];
      Vec a(v[0], v[1], v[2]), b(v[3], v[4], v[5]), d(v[6], v[7], v[8]);
      Vec normal = Cross(b - a, d - a);
      normal.normalize();
      if (normal.y < minUp) areas[i] = PATH_AREA_NONE;
    }
    ok = rcRasterizeTriangles(&ctx, verts.data(), areas.data(), nt, *solid, cfg.walkableClimb);
  }
  if (ok) {
    // This filter makes low steps walkable, while the next two take walkability away from ledges
    // and low passages, so it has to run first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    heightfield = NewHeightfield();
    ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *heightfield);
  }
  rcFreeHeightField(solid);
  if (ok && cfg.walkableRadius != 0) {
    ok = rcErodeWalkableArea(&ctx, cfg.walkableRadius, *heightfield);
    // Erosion only clears the areas of spans near walls and edges. Dropping those spans spares
    // every later copy and the stored record.
    if (ok) Compact(*heightfield, cfg.walkableHeight, cfg.walkableClimb);
  }
  if (!ok) return false;
  cell = c;
  // BuildTile writes into its heightfield, so it gets a copy and the original stays fit for
  // building with obstacles later.
  rcCompactHeightfield *copy = NewHeightfield();
  CopyHeightfield(*heightfield, *copy);
  ok = BuildTile(*copy, MemPtr<Shape>(), settings.agentRadius, settings.agentHeight, settings.maxClimb, cell, 0,
                 tile);
  FreeHeightfield(copy);
  return ok;
}

// Renews the compressed bytes from the unpacked heightfield, which stays. Without one the result
// is empty, even if packed bytes were there before; save tests for that before calling.
void PathMesh::pack() {
  packedHeightfield.del();
  if (!heightfield) return;
  File raw, packed;
  raw.writeMem();
  SaveHeightfield(*heightfield, raw);
  // Writing left the position at the end, and the compressor reads on from the current one.
  raw.pos(0);
  packed.writeMem();
  if (!raw.ok || !compress(raw, packed, CODEC_LZMA, 5)) Exit("SetChfCompressed");
  packed.pos(0);
  if (!packed.getRest(packedHeightfield)) Exit("SetChfCompressed");
}

// Makes sure the heightfield is available unpacked; false when there is none or its bytes are
// damaged.
Bool PathMesh::unpack() {
  if (hasHeightfield()) return true;
  if (!packedHeightfield.count()) return false;
  File src(packedHeightfield.data(), packedHeightfield.count()), raw;
  Bool ok = decompress(src, raw, true);
  // src reads straight from this memory, so it is released only after decompressing. It goes on
  // failure too, so damaged bytes are not tried again.
  packedHeightfield.del();
  if (!heightfield) heightfield = NewHeightfield();
  if (ok) {
    raw.pos(0);
    ok = LoadHeightfield(*heightfield, raw);
  }
  if (!ok) {
    FreeHeightfield(heightfield);
    heightfield = nullptr;
  }
  return ok;
}

// Prefers the tile's header, which costs nothing. The fallback may unpack the heightfield, which
// changes the mesh, and its bounds include the border.
Box PathMesh::bounds() {
  if (tile.count() >= Int(sizeof(dtMeshHeader))) {
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof(h));
    return Box(Vec(h.bmin[0], h.bmin[1], h.bmin[2]), Vec(h.bmax[0], h.bmax[1], h.bmax[2]));
  }
  if (unpack())
    return Box(Vec(heightfield->bmin[0], heightfield->bmin[1], heightfield->bmin[2]),
               Vec(heightfield->bmax[0], heightfield->bmax[1], heightfield->bmax[2]));
  return Box();
}

Bool PathMesh::save(File &f) {
  f.putUInt(0);
  Int size = tile.count();
  f.put(&size, 4);
  if (size) f.put(tile.data(), size);
  // The heightfield is stored only behind a tile; a mesh without one writes just its version and a
  // size of 0. load follows the same rule.
  if (size >= 1) {
    Mema<Byte> temp;
    const Mema<Byte> *packed = &packedHeightfield;
    if (!packedHeightfield.count() && heightfield) {
      pack();
      // Bytes packed just for saving are moved out again, so that the mesh does not go on holding
      // both forms.
      temp = static_cast<Mema<Byte> &&>(packedHeightfield);
      packed = &temp;
    }
    Int packedSize = packed->count();
    f.put(&packedSize, 4);
    if (packedSize) f.put(packed->data(), packedSize);
  }
  return f.ok;
}

Bool PathMesh::load(File &f) {
  del();
  UInt version = 0;
  f.getUInt(version);
  Int size = 0;
  // The size is checked against the bytes left before memory is reserved for it.
  Bool ok = f.ok && version == 0 && f.get(&size, 4) && size >= 0 && Fits(f, ULong(size), 1);
  if (ok && size) {
    tile.setNum(size);
    ok = f.get(tile.data(), size);
    if (ok && !ValidTile(tile.data(), size)) {
      WriteLogLine("A stored path tile does not match its header");
      ok = false;
    }
    if (ok) {
      dtMeshHeader h;
      std::memcpy(&h, tile.data(), sizeof(h));
      // The area's position is not stored separately but taken from the tile's header, where
      // BuildTile put it.
      cell = VecI2(h.x, h.y);
    }
  }
  if (ok && size >= 1) {
    Int packed = 0;
    ok = f.get(&packed, 4) && packed >= 0 && Fits(f, ULong(packed), 1);
    if (ok && packed) {
      // The bytes are kept compressed; their content is checked only when unpack needs it.
      packedHeightfield.setNum(packed);
      ok = f.get(packedHeightfield.data(), packed);
    }
  }
  if (!ok) del();
  return ok && f.ok;
}

// Leaves the current world before joining target at its own cell. A null target only leaves.
void PathMesh::setWorld(PathWorld *target) {
  if (world) world->detach(*this);
  if (target) target->setTile(this, cell, false);
}
}  // namespace Ko
