/*
 * Turns mesh descriptions into compact records, moves those records to and from a byte stream, and
 * integrates the mass of a convex hull. FromDesc copies and validates a description; a convex one
 * either goes through Hull, where Bullet finds the faces and the planes are derived from them, or
 * keeps its given polygons. Write and Read mirror each other field by field, so a change to one
 * needs the same change in the other. The functions share no mutable state, and a record counts
 * only when the call returned true, since a failure can leave it half filled.
 */
#include <LinearMath/btConvexHullComputer.h>
#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/physics/physics_bullet_cooked.h"

namespace Ko::Platform::Cooked {
namespace {
constexpr Byte kMagic[4] = {'N', 'X', 'S', 1};
// Big counts are read in slices, so that a damaged count costs no more memory than the bytes
// that really follow it.
constexpr UInt kSlice = 4096;

btVector3 Bt(const KitVec &v) { return btVector3(v.x, v.y, v.z); }
KitVec Kit(const btVector3 &v) { return {v.x(), v.y(), v.z()}; }
Bool Finite(const KitVec &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Address of element i in strided data. The index is widened before the multiplication, so a large
// offset does not wrap at 32 bits.
const Byte *At(const KitBoundedData &data, UInt i) { return static_cast<const Byte *>(data.data) + size_t(i) * data.stride; }

// Copies with memcpy, so the source may be unaligned or interleaved with other data as long as the
// stride covers a whole KitVec. An empty array fails, as does a single NaN or infinite coordinate.
Bool ReadPoints(const KitBoundedData &data, std::vector<KitVec> &out) {
  if (!data.data || !data.count || data.stride < sizeof(KitVec)) return false;
  out.resize(data.count);
  for (UInt i = 0; i < data.count; ++i) {
    std::memcpy(&out[i], At(data, i), sizeof(KitVec));
    if (!Finite(out[i])) return false;
  }
  return true;
}

// Indices are read as a tightly packed array of 4 or 2 bytes each; the stride plays no part here.
// The caller checks i against the count.
UInt Index(const KitBoundedData &data, UInt i, Bool wide) {
  if (wide) {
    UInt v;
    std::memcpy(&v, static_cast<const Byte *>(data.data) + size_t(i) * 4, 4);
    return v;
  }
  UShort v;
  std::memcpy(&v, static_cast<const Byte *>(data.data) + size_t(i) * 2, 2);
  return v;
}

// The plane of a polygon by Newell's sum, through its corners' mean; false when degenerate.
Bool PolygonPlane(const std::vector<KitVec> &points, const Byte *corners, UInt count, Flt (&plane)[4]) {
  btVector3 normal(0, 0, 0), mean(0, 0, 0);
  for (UInt k = 0; k < count; ++k) {
    btVector3 a = Bt(points[corners[k]]), b = Bt(points[corners[(k + 1) % count]]);
    // Each edge adds its share, so the sum's length is twice the polygon's area and its direction
    // follows the corner order. The unit square at z = 3, counterclockwise seen from +z, sums to
    // (0, 0, 2) and gives the plane (0, 0, 1, -3).
    normal += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()),
                        (a.x() - b.x()) * (a.y() + b.y()));
    mean += a;
  }
  btScalar length = normal.length();
  // Written as a negation so that a NaN length is rejected too.
  if (!(length > 1e-12f)) return false;
  normal /= length;
  mean /= btScalar(count);
  plane[0] = normal.x();
  plane[1] = normal.y();
  plane[2] = normal.z();
  plane[3] = -normal.dot(mean);
  return true;
}

// Farthest-point choice of `limit` points: the first is the one farthest from the mean, each
// next the one farthest from those chosen.
std::vector<KitVec> Spread(const std::vector<KitVec> &points, UInt limit) {
  btVector3 mean(0, 0, 0);
  for (const KitVec &p : points) mean += Bt(p);
  mean /= btScalar(points.size());
  // For each point, the squared distance to its nearest chosen point. Only the newest choice has
  // to be compared each round. With points at x = 0, 1 and 10 the mean is about 3.67, so 10 is
  // taken first, then 0, then 1.
  std::vector<btScalar> distance(points.size(), SIMD_INFINITY);
  size_t next = 0;
  btScalar best = -1;
  for (size_t i = 0; i < points.size(); ++i)
    if (btScalar d = (Bt(points[i]) - mean).length2(); d > best) best = d, next = i;
  std::vector<KitVec> chosen;
  while (chosen.size() < limit) {
    chosen.push_back(points[next]);
    btVector3 c = Bt(points[next]);
    best = -1;
    for (size_t i = 0; i < points.size(); ++i) {
      distance[i] = std::min(distance[i], (Bt(points[i]) - c).length2());
      if (distance[i] > best) best = distance[i], next = i;
    }
    // All the points now coincide with a chosen one, so another round would only add duplicates.
    if (best <= 0) break;
  }
  return chosen;
}

// Convex hull record of the points; false when the hull is flat or empty.
Bool HullOnce(const std::vector<KitVec> &points, Convex &out) {
  btConvexHullComputer hull;
  // The two zeros ask for no shrinking, so the corners stay on the true hull.
  hull.compute(&points[0].x, Int(sizeof(KitVec)), Int(points.size()), 0, 0);
  // The smallest solid is a tetrahedron, with four corners and four faces.
  if (hull.vertices.size() < 4 || hull.faces.size() < 4) return false;
  out.points.clear();
  out.polygons.clear();
  out.indices.clear();
  for (Int i = 0; i < hull.vertices.size(); ++i) out.points.push_back(Kit(hull.vertices[i]));
  btVector3 centre(0, 0, 0);
  for (const KitVec &p : out.points) centre += Bt(p);
  centre /= btScalar(out.points.size());
  for (Int f = 0; f < hull.faces.size(); ++f) {
    // A face is given as the index of one of its edges; following the next edge of the face leads
    // round the ring back to the start. The size test in the loop ends a ring that does not close.
    const btConvexHullComputer::Edge *start = &hull.edges[hull.faces[f]], *e = start;
    size_t base = out.indices.size();
    do {
      out.indices.push_back(Byte(e->getTargetVertex()));
      e = e->getNextEdgeOfFace();
    } while (e != start && out.indices.size() - base <= out.points.size());
    KitHullPolygon polygon;
    polygon.nbVerts = UShort(out.indices.size() - base);
    polygon.indexBase = UShort(base);
    if (polygon.nbVerts < 3 || !PolygonPlane(out.points, out.indices.data() + base, polygon.nbVerts, polygon.plane))
      return false;
    // Outward: the hull's centre lies behind every face.
    if (polygon.plane[0] * centre.x() + polygon.plane[1] * centre.y() + polygon.plane[2] * centre.z() +
            polygon.plane[3] > 0) {
      // Plane and corner order flip together, so the corners keep running counterclockwise seen
      // from outside. HullMass takes its signs from that order. The polygon is the last one in the
      // index array, so reversing up to the end touches no other.
      for (Flt &v : polygon.plane) v = -v;
      std::reverse(out.indices.begin() + long(base), out.indices.end());
    }
    out.polygons.push_back(polygon);
  }
  // Each indexBase was narrowed to 16 bits above, so a larger index array makes the record
  // invalid.
  return out.indices.size() <= 0xFFFF;
}

// Values go out as their raw memory, so a record carries the byte order and struct layout of the
// machine that wrote it.
template <typename T> void Put(KitOutputStream &stream, const T &value) { stream.write(&value, sizeof(T)); }
template <typename T> void PutAll(KitOutputStream &stream, const std::vector<T> &values) {
  if (!values.empty()) stream.write(values.data(), UInt(values.size() * sizeof(T)));
}
void PutHeader(KitOutputStream &stream, const char (&tag)[5], UInt version) {
  stream.write(kMagic, 4);
  stream.write(tag, 4);
  Put(stream, version);
}

template <typename T> Bool Get(KitInputStream &stream, T &value) { return stream.read(&value, sizeof(T)) == sizeof(T); }
template <typename T> Bool GetAll(KitInputStream &stream, std::vector<T> &values, UInt count) {
  values.clear();
  // A count of 10000 is read as 4096, 4096 and 1808 elements, and the vector grows only after the
  // previous slice has arrived. A count of zero succeeds with an empty vector.
  for (UInt done = 0; done < count;) {
    UInt n = std::min(kSlice, count - done);
    values.resize(done + n);
    if (stream.read(values.data() + done, UInt(n * sizeof(T))) != n * sizeof(T)) return false;
    done += n;
  }
  return true;
}
Bool GetHeader(KitInputStream &stream, const char (&tag)[5], UInt version) {
  Byte head[12];
  // The tag array is five long because of its terminating zero; only four characters are stored
  // and compared.
  if (stream.read(head, 12) != 12 || std::memcmp(head, kMagic, 4) || std::memcmp(head + 4, tag, 4)) return false;
  UInt v;
  std::memcpy(&v, head + 8, 4);
  return v == version;
}
}  // namespace

Bool Hull(const KitVec *points, UInt count, UInt limit, Convex &out) {
  if (!points || count < 4) return false;
  // Limits out of range are pulled in rather than refused: 0 becomes 4 and 1000 becomes 255, the
  // most corners a record may have.
  limit = std::clamp(limit, 4u, kMaxHullVertices);
  std::vector<KitVec> input(points, points + count);
  for (const KitVec &p : input)
    if (!Finite(p)) return false;
  if (!HullOnce(input, out)) return false;
  // Too many corners: the hull of a spread-out choice of them, which has no more.
  if (out.points.size() > limit && !HullOnce(Spread(out.points, limit), out)) return false;
  return out.points.size() <= limit;
}

Bool FromDesc(const KitConvexMeshDesc &desc, Flt tolerance, Convex &out) {
  std::vector<KitVec> points;
  if (!ReadPoints(desc.points, points)) return false;
  if (desc.flags & KIT_CONVEX_COMPUTE_CONVEX) return Hull(points.data(), UInt(points.size()), desc.vertexLimit, out);

  // The given polygons, indexed by bytes.
  if (points.size() > std::min<UInt>(desc.vertexLimit, kMaxHullVertices) || !desc.polygons.data ||
      desc.polygons.count < 4 || desc.polygons.stride < sizeof(KitHullPolygon) || !desc.indices.data)
    return false;
  // Indices are 32 bits wide unless the flag says otherwise.
  Bool wide = !(desc.flags & KIT_CONVEX_16_BIT_INDICES);
  out.points = points;
  out.polygons.clear();
  out.indices.clear();
  for (UInt i = 0; i < desc.polygons.count; ++i) {
    KitHullPolygon polygon;
    std::memcpy(&polygon, At(desc.polygons, i), sizeof(polygon));
    if (polygon.nbVerts < 3 || UInt(polygon.indexBase) + polygon.nbVerts > desc.indices.count) return false;
    Flt length = std::sqrt(polygon.plane[0] * polygon.plane[0] + polygon.plane[1] * polygon.plane[1] +
                           polygon.plane[2] * polygon.plane[2]);
    // The planes must come with unit normals, otherwise the distances compared with the tolerance
    // below would be scaled.
    if (!(std::fabs(length - 1) < 1e-3f) || !std::isfinite(polygon.plane[3])) return false;
    KitHullPolygon kept = polygon;
    // Corners are repacked in polygon order, so the source's base no longer applies: three quads
    // get the bases 0, 4 and 8 wherever their indices lay before.
    kept.indexBase = UShort(out.indices.size());
    if (out.indices.size() + polygon.nbVerts > 0xFFFF) return false;
    for (UInt k = 0; k < polygon.nbVerts; ++k) {
      UInt index = Index(desc.indices, UInt(polygon.indexBase) + k, wide);
      if (index >= points.size()) return false;
      // Fits a byte, since there are at most 255 points.
      out.indices.push_back(Byte(index));
    }
    // The plane equation gives the signed distance, positive in front. One point too far in front
    // of one plane shows that the shape is not convex or that the plane faces inwards.
    for (const KitVec &p : points)
      if (polygon.plane[0] * p.x + polygon.plane[1] * p.y + polygon.plane[2] * p.z + polygon.plane[3] > tolerance)
        return false;
    out.polygons.push_back(kept);
  }
  return true;
}

Bool FromDesc(const KitTriangleMeshDesc &desc, Bool keep_remap, Bool clean, Triangles &out) {
  if (!ReadPoints(desc.points, out.points)) return false;
  Bool narrow = desc.flags & KIT_MESH_16_BIT_INDICES;
  UInt width = narrow ? 2 : 4;
  if (!desc.triangles.data || !desc.triangles.count || desc.triangles.stride < 3 * width) return false;
  // 16-bit indices reach 0 to 65535, hence at most 65536 points.
  if (narrow && out.points.size() > 0x10000) return false;
  out.flags = narrow ? KIT_TRIANGLE_MESH_16_BIT_INDICES : 0;
  out.indices.clear();
  out.indices.reserve(size_t(desc.triangles.count) * 3 * width);
  out.remap.clear();
  out.count = 0;
  for (UInt t = 0; t < desc.triangles.count; ++t) {
    const Byte *src = At(desc.triangles, t);
    // Must start at zero: with 16-bit indices the copy below fills just two of the four bytes,
    // which are the low ones on a little-endian machine.
    UInt index[3] = {};
    for (UInt k = 0; k < 3; ++k) {
      std::memcpy(&index[k], src + k * width, width);
      if (index[k] >= out.points.size()) return false;
    }
    if (clean) {
      // Cleaning drops triangles without area; the remap table keeps the source's numbers.
      btVector3 a = Bt(out.points[index[0]]), b = Bt(out.points[index[1]]), c = Bt(out.points[index[2]]);
      if (index[0] == index[1] || index[1] == index[2] || index[0] == index[2] || (b - a).cross(c - a).length2() <= 0)
        continue;
    }
    // The source bytes are copied unchanged, which keeps the index width and the winding. Dropped
    // triangles leave their points in place, so no index needs renumbering.
    out.indices.insert(out.indices.end(), src, src + 3 * width);
    // If the middle one of three triangles is dropped, the table becomes 0, 2 and the count 2.
    if (keep_remap) out.remap.push_back(t);
    ++out.count;
  }
  // A mesh whose triangles were all dropped is a failure.
  return out.count > 0;
}

void Write(const Convex &mesh, KitOutputStream &stream) {
  PutHeader(stream, "CVXM", kConvexVersion);
  Put(stream, UInt(mesh.points.size()));
  Put(stream, UInt(mesh.polygons.size()));
  Put(stream, UInt(mesh.indices.size()));
  PutAll(stream, mesh.points);
  PutAll(stream, mesh.polygons);
  PutAll(stream, mesh.indices);
}

void Write(const Triangles &mesh, KitOutputStream &stream) {
  PutHeader(stream, "MESH", kTriangleVersion);
  // The flags fill one byte, so bit 0x100 is free to tell the reader that a remap table follows
  // the indices.
  Put(stream, UInt(mesh.flags) | (mesh.remap.empty() ? 0u : 0x100u));
  Put(stream, UInt(mesh.points.size()));
  Put(stream, mesh.count);
  PutAll(stream, mesh.points);
  PutAll(stream, mesh.indices);
  PutAll(stream, mesh.remap);
}

Bool Read(KitInputStream &stream, Convex &out) {
  UInt points = 0, polygons = 0, indices = 0;
  if (!GetHeader(stream, "CVXM", kConvexVersion) || !Get(stream, points) || !Get(stream, polygons) ||
      !Get(stream, indices))
    return false;
  // The counts are bounded before any array is read; the upper limits are what byte corners and
  // the 16-bit indexBase can address.
  if (points < 4 || points > kMaxHullVertices || polygons < 4 || polygons > 0xFFFF || indices > 0xFFFF) return false;
  if (!GetAll(stream, out.points, points) || !GetAll(stream, out.polygons, polygons) ||
      !GetAll(stream, out.indices, indices))
    return false;
  for (const KitVec &p : out.points)
    if (!Finite(p)) return false;
  for (const KitHullPolygon &polygon : out.polygons) {
    if (polygon.nbVerts < 3 || UInt(polygon.indexBase) + polygon.nbVerts > indices) return false;
    for (Flt v : polygon.plane)
      if (!std::isfinite(v)) return false;
  }
  for (Byte index : out.indices)
    if (index >= points) return false;
  return true;
}

Bool Read(KitInputStream &stream, Triangles &out) {
  UInt flags = 0, points = 0;
  if (!GetHeader(stream, "MESH", kTriangleVersion) || !Get(stream, flags) || !Get(stream, points) ||
      !Get(stream, out.count))
    return false;
  // Unknown flag bits are refused. The cap on the count, 178956970, keeps count x 3 x 4 bytes
  // within 31 bits, so the size computed for the indices below cannot wrap.
  if ((flags & ~(0x100u | KIT_TRIANGLE_MESH_16_BIT_INDICES)) || !points || !out.count || out.count > 0x7FFFFFFF / 12)
    return false;
  out.flags = Byte(flags & KIT_TRIANGLE_MESH_16_BIT_INDICES);
  UInt width = out.flags ? 2 : 4;
  if (out.flags && points > 0x10000) return false;
  if (!GetAll(stream, out.points, points) || !GetAll(stream, out.indices, out.count * 3 * width)) return false;
  if (flags & 0x100) {
    if (!GetAll(stream, out.remap, out.count)) return false;
  } else {
    // Clears what a reused record may still hold, since an empty table means that there is no
    // remapping.
    out.remap.clear();
  }
  for (const KitVec &p : out.points)
    if (!Finite(p)) return false;
  for (size_t i = 0; i < size_t(out.count) * 3; ++i) {
    UInt index = 0;
    std::memcpy(&index, &out.indices[i * width], width);
    if (index >= points) return false;
  }
  return true;
}

// The origin may lie anywhere, even outside the hull: the tetrahedra are signed, and what lies
// beyond the surface cancels out. This needs a closed hull whose corners all run the same way
// round.
void HullMass(const KitVec *points, const KitHullPolygon *polygons, UInt polygon_count, const Byte *indices,
              const KitVec &scale, Flt &volume, KitVec &centre, Flt (&inertia)[9]) {
  // Tetrahedra from the origin to each face triangle: their volumes, centres and second moments.
  const btVector3 s = Bt(scale);
  btScalar v = 0;
  btVector3 c(0, 0, 0);
  btMatrix3x3 moment(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (UInt p = 0; p < polygon_count; ++p) {
    const KitHullPolygon &polygon = polygons[p];
    btVector3 a = Bt(points[indices[polygon.indexBase]]) * s;
    // A fan around the first corner: five corners give the triangles 0 1 2, 0 2 3 and 0 3 4.
    for (UInt k = 1; k + 1 < polygon.nbVerts; ++k) {
      btVector3 b = Bt(points[indices[polygon.indexBase + k]]) * s;
      btVector3 d = Bt(points[indices[polygon.indexBase + k + 1]]) * s;
      // Six times the signed volume. For corners at 1 on each axis det is 1: the volume is 1/6,
      // each centre coordinate 1/24 divided by 1/6, or 1/4, and each diagonal moment 2/120.
      btScalar det = a.dot(b.cross(d));
      v += det / 6;
      c += (a + b + d) * (det / 24);
      btVector3 sum = a + b + d;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          moment[i][j] += det / 120 * (a[i] * a[j] + b[i] * b[j] + d[i] * d[j] + sum[i] * sum[j]);
    }
  }
  // A mirroring scale turns the faces inside out.
  if (v < 0) {
    // Volume, first and second moments are all linear in det, so they change sign together. A
    // scale of (-1, 1, 1) comes here, while (-1, -1, 1) is a rotation and does not.
    v = -v;
    c = -c;
    for (int i = 0; i < 3; ++i) moment[i] = -moment[i];
  }
  volume = Flt(v);
  // A scale of zero along an axis flattens the hull to no volume, and the division is skipped.
  centre = v > 0 ? Kit(c / v) : KitVec();
  btVector3 m = Bt(centre);
  // The second moments about the centre, then the inertia tensor: trace(C) I - C.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) moment[i][j] -= v * m[i] * m[j];
  // Taken after the shift to the centre. Trace minus a diagonal entry leaves the other two, so the
  // first entry is the yy and zz moments added. The tetrahedron above has 1/60 - 1/96 = 1/160 on
  // the diagonal, hence an inertia of 1/80 about each axis.
  btScalar trace = moment[0][0] + moment[1][1] + moment[2][2];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inertia[i * 3 + j] = Flt((i == j ? trace : 0) - moment[i][j]);
}
}  // namespace Ko::Platform::Cooked
