// Scene queries over Bullet: the broadphase trees give the candidate bodies, and every shape of a
// candidate is tested on its own, so that filters see shapes and hits name the shape, the
// triangle and the polygon they are on.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

#include "engine/platform/physics/physics_bullet_inner.h"

namespace Ko::Platform {
namespace {
// One query from start to end: it waits for the step, then keeps the kit to itself; writes that
// its callbacks make wait until it ends.
class QueryScope {
 public:
  explicit QueryScope(const KitScene &scene) : lock_(KitMutex(), std::defer_lock) {
    for (;;) {
      KitRegistry::WaitForStep(scene);
      lock_.lock();
      if (KitRegistry::StepDone(scene)) break;
      lock_.unlock();  // another step began meanwhile
    }
    // Holding KitMutex with the step done, no step can start until the query ends.
    KitRegistry::ApplyBeforeQuery();
    if (g_registry) ++g_registry->busy;
  }
  ~QueryScope() {
    if (g_registry) {
      --g_registry->busy;
      KitRegistry::ApplyDeferred();
    }
  }

 private:
  std::unique_lock<std::recursive_mutex> lock_;
};

Bool WordsMatch(const KitFilterData &query, const KitFilterData &shape) {
  if (!(query.word0 | query.word1 | query.word2 | query.word3)) return true;
  return (query.word0 & shape.word0) | (query.word1 & shape.word1) | (query.word2 & shape.word2) |
         (query.word3 & shape.word3);
}

// The body of a broadphase leaf, when it is one of this layer's actors.
const KitRigidActor *LeafActor(const btDbvtNode *leaf) {
  auto *proxy = static_cast<const btBroadphaseProxy *>(leaf->data);
  return KitRegistry::ActorOf(static_cast<const btCollisionObject *>(proxy->m_clientObject));
}

Bool TypeSeen(const KitRigidActor &actor, UShort flags) {
  return (flags & (actor.getType() == KIT_RIGID_STATIC ? KIT_QUERY_STATIC : KIT_QUERY_DYNAMIC)) != 0;
}

// Every shape of the candidate actor the query may see, with the type its pre-filter gives.
template <typename F>
void EachShape(const KitRigidActor &actor, const KitQueryFilterData &filter, KitQueryFilterCallback *callback,
               UShort &hit_flags, F test) {
  if (!TypeSeen(actor, filter.flags)) return;
  KitShape *const *shapes = KitRegistry::Shapes(actor);
  for (Int i = 0, n = KitRegistry::ShapeCount(actor); i < n; ++i) {
    KitShape &shape = *shapes[i];
    if (!(shape.getFlags() & KIT_SHAPE_SCENE_QUERY) || !WordsMatch(filter.data, shape.getQueryFilterData())) continue;
    KIT_QUERY_HIT_TYPE type = KIT_HIT_BLOCK;
    UShort flags = hit_flags;
    if ((filter.flags & KIT_QUERY_PREFILTER) && callback) {
      type = callback->preFilter(filter.data, &shape, &actor, flags);
      if (type == KIT_HIT_NONE) continue;
    }
    if (!test(shape, i, type, flags)) return;
  }
}

// Keeps the hits a query finds: the blocking one (the nearest, or the first with any-hit) and
// the touching ones up to the room there is.
template <typename Hit> class Results {
 public:
  Results(KitHitBuffer<Hit> &buffer, const KitQueryFilterData &filter, KitQueryFilterCallback *callback, Flt limit)
      : buffer_(buffer), filter_(filter), callback_(callback), limit_(limit) {
    buffer_.hasBlock = false;
    buffer_.nbTouches = 0;
  }
  // False once the query is over.
  Bool add(const Hit &hit, KIT_QUERY_HIT_TYPE type) {
    if ((filter_.flags & KIT_QUERY_POSTFILTER) && callback_) type = callback_->postFilter(filter_.data, hit);
    if (type == KIT_HIT_NONE) return !stopped_;
    if (filter_.flags & KIT_QUERY_NO_BLOCK) type = KIT_HIT_TOUCH;
    if (filter_.flags & KIT_QUERY_ANY_HIT) {
      buffer_.block = hit;
      buffer_.hasBlock = true;
      stopped_ = true;
      return false;
    }
    if (type == KIT_HIT_BLOCK) {
      if (buffer_.hasBlock && !(distance(hit) < distance(buffer_.block))) return true;
      buffer_.block = hit;
      buffer_.hasBlock = true;
      limit_ = distance(hit);
      // Touches beyond the block go.
      UInt kept = 0;
      for (UInt i = 0; i < buffer_.nbTouches; ++i)
        if (!(distance(buffer_.touches[i]) > limit_)) buffer_.touches[kept++] = buffer_.touches[i];
      buffer_.nbTouches = kept;
      return true;
    }
    if (buffer_.hasBlock && distance(hit) > distance(buffer_.block)) return true;
    if (buffer_.nbTouches < buffer_.maxTouches && buffer_.touches) buffer_.touches[buffer_.nbTouches++] = hit;
    return true;
  }
  Bool stopped() const { return stopped_; }
  // How far a hit may still lie.
  Flt limit() const { return limit_; }
  Bool any() const { return buffer_.hasAnyHits(); }

 private:
  static Flt distance(const KitQueryHit &) { return 0; }
  static Flt distance(const KitLocationHit &hit) { return hit.distance; }

  KitHitBuffer<Hit> &buffer_;
  const KitQueryFilterData &filter_;
  KitQueryFilterCallback *callback_;
  Flt limit_;
  Bool stopped_ = false;
};

// The kit mesh's triangle with its corners scaled, in the shape's space.
Bool TriangleCorners(const KitTriangleMesh &mesh, UInt triangle, const KitVec &scale, btVector3 (&corners)[3]) {
  if (triangle >= mesh.getNbTriangles()) return false;
  for (UInt k = 0; k < 3; ++k) {
    UInt index = mesh.getTriangleIndex(triangle, k);
    if (index >= mesh.getNbVertices()) return false;
    corners[k] = Bt(mesh.getVertices()[index]) * Bt(scale);
  }
  return true;
}

// The hull polygon whose outward plane is nearest to the normal (in the shape's space).
UInt HullPolygon(const KitConvexMesh &mesh, const KitVec &scale, const btVector3 &local_normal) {
  UInt best = KitNoFace;
  btScalar best_dot = -2;
  for (UInt i = 0; i < mesh.getNbPolygons(); ++i) {
    KitHullPolygon polygon;
    mesh.getPolygonData(i, polygon);
    // A plane scaled along the axes turns by the inverse scale.
    btVector3 n(polygon.plane[0] / scale.x, polygon.plane[1] / scale.y, polygon.plane[2] / scale.z);
    if (n.length2() <= 0) continue;
    btScalar d = n.normalized().dot(local_normal);
    if (d > best_dot) best_dot = d, best = i;
  }
  return best;
}

// The hit's face, and a ray's normal on a triangle mesh from the triangle itself (Bullet's is
// wrong under a scale that is not the same along every axis).
void FinishHit(KitLocationHit &hit, const KitShape &shape, const btTransform &pose, int triangle, const btVector3 *ray_dir) {
  const KitGeometry &g = shape.getGeometry();
  hit.faceIndex = KitNoFace;
  if (g.type == KIT_GEOMETRY_TRIANGLEMESH && triangle >= 0) {
    hit.faceIndex = UInt(triangle);
    btVector3 c[3];
    // Under a scale the same along every axis Bullet's normal is the triangle's already.
    Bool even = g.scale.x == g.scale.y && g.scale.y == g.scale.z;
    if (ray_dir && !even && TriangleCorners(*g.triangleMesh, UInt(triangle), g.scale, c)) {
      btVector3 n = (c[1] - c[0]).cross(c[2] - c[0]);
      if (n.length2() > 0) {
        n = pose.getBasis() * n.normalized();
        if (n.dot(*ray_dir) > 0) n = -n;
        hit.normal = Kit(n);
      }
    }
  } else if (g.type == KIT_GEOMETRY_CONVEXMESH) {
    btVector3 local = pose.getBasis().transpose() * Bt(hit.normal);
    hit.faceIndex = HullPolygon(*g.convexMesh, g.scale, -local);
  }
}

// A ray's entry into a sphere, box, capsule or convex mesh, worked out from the geometry itself
// in the shape's space: Bullet's convex casts stop within a tolerance of the surface, and where
// they stop changes with the ray's length.
enum class Exact { None, Miss, Hit };

struct ExactHit {
  btScalar t = 0;      // along the unit direction
  btVector3 normal;    // in the world, unit
  UInt face = KitNoFace;
};

// The nearer root t of |o + t d|^2 = r^2 (o and d of n components) when it lies on [0, reach],
// for a start outside. Neither step subtracts nearly equal numbers: the discriminant comes
// from the line's nearest point to the centre rather than as b^2 - a c (which loses a grazing
// ray's depth to rounding, more the farther the start), and the nearer root from the farther
// one through their product (the difference -b - sqrt(disc) loses a start just outside).
Bool Entry(const double *o, const double *d, int n, double r, double reach, double &t) {
  double a = 0, b = 0, oo = 0;
  for (int i = 0; i < n; ++i) a += d[i] * d[i], b += o[i] * d[i], oo += o[i] * o[i];
  // Without a direction, or heading away from a start outside, the ray enters nothing ahead.
  if (a <= 0 || b >= 0) return false;
  double f2 = 0;
  for (int i = 0; i < n; ++i) {
    const double f = o[i] - d[i] * (b / a);
    f2 += f * f;
  }
  const double depth = r * r - f2;  // (b^2 - a c) / a
  if (depth < 0) return false;
  const double far = -b + std::sqrt(a * depth);  // a x the farther root, of two positive terms
  t = (oo - r * r) / far;
  return t >= 0 && t <= reach;
}

Bool SphereEntry(const btVector3 &centre, double r, const btVector3 &from, const btVector3 &dir, double reach,
                 double &t) {
  const double o[3] = {double(from.x()) - centre.x(), double(from.y()) - centre.y(), double(from.z()) - centre.z()};
  const double d[3] = {dir.x(), dir.y(), dir.z()};
  return Entry(o, d, 3, r, reach, t);
}

Exact ExactRay(const KitGeometry &g, const btTransform &pose, const btVector3 &from_world, const btVector3 &dir_world,
               btScalar reach, ExactHit &hit) {
  const btMatrix3x3 &basis = pose.getBasis();
  const btVector3 from = pose.invXform(from_world), dir = basis.transpose() * dir_world;
  double t = 0;
  btVector3 normal;
  auto inside = [&] {
    hit.t = 0;
    hit.normal = -dir_world;
    return Exact::Hit;
  };
  switch (g.type) {
    case KIT_GEOMETRY_SPHERE: {
      // In the world: a sphere does not turn, and the start's offset from the centre is exact
      // in doubles where the shape's space in floats would round it.
      const double r = g.radius;
      const btVector3 &centre = pose.getOrigin();
      const double o[3] = {double(from_world.x()) - centre.x(), double(from_world.y()) - centre.y(),
                           double(from_world.z()) - centre.z()};
      if (o[0] * o[0] + o[1] * o[1] + o[2] * o[2] <= r * r) return inside();
      if (!SphereEntry(centre, r, from_world, dir_world, reach, t)) return Exact::Miss;
      hit.t = btScalar(t);
      hit.normal = btVector3(btScalar(o[0] + dir_world.x() * t), btScalar(o[1] + dir_world.y() * t),
                             btScalar(o[2] + dir_world.z() * t));
      if (hit.normal.length2() <= 0) return inside();
      hit.normal.normalize();
      return Exact::Hit;
    }
    case KIT_GEOMETRY_BOX: {
      const btVector3 h = Bt(g.halfExtents);
      if (std::fabs(from.x()) <= h.x() && std::fabs(from.y()) <= h.y() && std::fabs(from.z()) <= h.z()) return inside();
      double enter = -1e30, leave = 1e30;
      int axis = -1;
      for (int i = 0; i < 3; ++i) {
        if (dir[i] == 0) {
          if (std::fabs(from[i]) > h[i]) return Exact::Miss;
          continue;
        }
        double t1 = (-double(h[i]) - from[i]) / dir[i], t2 = (double(h[i]) - from[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) enter = t1, axis = i;
        leave = std::min(leave, t2);
      }
      if (axis < 0 || enter > leave || enter < 0 || enter > reach) return Exact::Miss;
      t = enter;
      normal = btVector3(0, 0, 0);
      normal[axis] = dir[axis] > 0 ? -1 : 1;
      break;
    }
    case KIT_GEOMETRY_CAPSULE: {
      // The axis runs along x between the caps' centres.
      const double r = g.radius, half = g.halfHeight;
      const btScalar along = std::clamp<btScalar>(from.x(), -btScalar(half), btScalar(half));
      if ((from - btVector3(along, 0, 0)).length2() <= r * r) return inside();
      // The first of the side and the two caps the ray enters.
      Bool found = false;
      double side = 0;
      const double o[2] = {from.y(), from.z()}, d[2] = {dir.y(), dir.z()};
      if (Entry(o, d, 2, r, reach, side) && std::fabs(from.x() + dir.x() * side) <= half) {
        t = side, found = true;
        const btVector3 p = from + dir * btScalar(t);
        normal = btVector3(0, p.y(), p.z());
      }
      for (const double end : {-half, half}) {
        double cap = 0;
        const btVector3 centre(btScalar(end), 0, 0);
        if (SphereEntry(centre, r, from, dir, reach, cap) && (!found || cap < t)) {
          t = cap, found = true;
          normal = from + dir * btScalar(t) - centre;
        }
      }
      if (!found) return Exact::Miss;
      break;
    }
    case KIT_GEOMETRY_CONVEXMESH: {
      // Clipped by the hull's planes in the unscaled mesh space, where the same t holds.
      const KitConvexMesh &mesh = *g.convexMesh;
      const UInt polygons = mesh.getNbPolygons();
      if (!polygons) return Exact::None;
      const btVector3 scale = Bt(g.scale), o = from / scale, d = dir / scale;
      double enter = -1e30, leave = 1e30;
      UInt face = KitNoFace;
      Bool outside = false;
      for (UInt i = 0; i < polygons; ++i) {
        KitHullPolygon polygon;
        if (!mesh.getPolygonData(i, polygon)) return Exact::None;
        const btVector3 n(polygon.plane[0], polygon.plane[1], polygon.plane[2]);
        const double off = double(n.dot(o)) + polygon.plane[3], towards = n.dot(d);
        outside |= off > 0;
        if (towards == 0) {
          if (off > 0) return Exact::Miss;
          continue;
        }
        const double at = -off / towards;
        if (towards < 0) {
          if (at > enter) enter = at, face = i;
        } else {
          leave = std::min(leave, at);
        }
      }
      if (!outside) return inside();
      if (face == KitNoFace || enter > leave || enter < 0 || enter > reach) return Exact::Miss;
      KitHullPolygon polygon;
      mesh.getPolygonData(face, polygon);
      t = enter;
      normal = btVector3(polygon.plane[0], polygon.plane[1], polygon.plane[2]) / scale;
      hit.face = face;
      break;
    }
    default: return Exact::None;
  }
  if (normal.length2() <= 0) return inside();
  hit.t = btScalar(t);
  hit.normal = (basis * normal).normalized();
  return Exact::Hit;
}

// A sphere's or a capsule's sweep against a box, worked out exactly where the capsule lies along
// one of the box's axes (the characters' upright capsules over floor tiles and along walls): the
// path of the cast's centre against the box grown by the capsule's half axis along that axis
// and rounded by its radius. Bullet's convex cast gets there by conservative advancement with
// its penetration solver, a fifth of a busy frame. As there, a start within a millimetre
// of the box hits at once when it moves towards it and misses when it moves away; the contact
// point lies on the box, the normal points out of it.
constexpr double kSweepTouch = 0.001;  // Bullet's convex cast stops this near

Exact CapsuleSweep(const KitGeometry &cast, const btTransform &from, const btVector3 &dir_world, btScalar reach,
                   const KitGeometry &g, const btTransform &pose, ExactHit &hit, btVector3 &point);

Exact ExactSweep(const KitGeometry &cast, const btTransform &from, const btVector3 &dir_world, btScalar distance,
                 btScalar limit, const KitShape &shape, const btTransform &pose, ExactHit &hit, btVector3 &point) {
  const KitGeometry &g = shape.getGeometry();
  if (!(distance > 0) || (cast.type != KIT_GEOMETRY_SPHERE && cast.type != KIT_GEOMETRY_CAPSULE)) return Exact::None;
  if (g.type == KIT_GEOMETRY_CAPSULE)
    return CapsuleSweep(cast, from, dir_world, distance * std::min<btScalar>(limit, 1), g, pose, hit, point);
  if (g.type != KIT_GEOMETRY_BOX) return Exact::None;
  const btMatrix3x3 to_box = pose.getBasis().transpose();
  const btVector3 start = pose.invXform(from.getOrigin()), way = to_box * dir_world;
  const double r = cast.radius, box[3] = {g.halfExtents.x, g.halfExtents.y, g.halfExtents.z};
  double grown[3] = {box[0], box[1], box[2]}, half = 0;
  int along = -1;
  if (cast.type == KIT_GEOMETRY_CAPSULE && cast.halfHeight > 0) {
    const btVector3 axis = to_box * from.getBasis().getColumn(0);
    for (int i = 0; i < 3; ++i)
      if (std::fabs(axis[i]) >= 1 - 1e-6) along = i;
    if (along < 0) return Exact::None;
    half = cast.halfHeight;
    grown[along] += half;
  }
  const double o[3] = {start.x(), start.y(), start.z()}, v[3] = {way.x(), way.y(), way.z()};
  // The way out of the grown box from p: from its nearest point, or from inside through its
  // nearest face.
  auto outward = [&](const double *p, double *n) {
    double n2 = 0;
    for (int i = 0; i < 3; ++i) {
      n[i] = p[i] - std::clamp(p[i], -grown[i], grown[i]);
      n2 += n[i] * n[i];
    }
    if (n2 > 0) return std::sqrt(n2);
    int face = 0;
    for (int i = 1; i < 3; ++i)
      if (grown[i] - std::fabs(p[i]) < grown[face] - std::fabs(p[face])) face = i;
    n[0] = n[1] = n[2] = 0;
    n[face] = p[face] < 0 ? -1 : 1;
    return std::fabs(p[face]) - grown[face];
  };
  // The contact on the box itself with the centre at p.
  auto finish = [&](const double *p, const double *n, double t) {
    double q[3];
    for (int i = 0; i < 3; ++i) q[i] = std::clamp(p[i], -box[i], box[i]);
    if (along >= 0) {
      // The middle of the part of the capsule's axis beside the box, or else its nearest end.
      const double lo = std::max(p[along] - half, -box[along]), hi = std::min(p[along] + half, box[along]);
      if (lo <= hi) q[along] = (lo + hi) / 2;
    }
    hit.t = btScalar(t);
    hit.normal = (pose.getBasis() * btVector3(btScalar(n[0]), btScalar(n[1]), btScalar(n[2]))).normalized();
    point = pose * btVector3(btScalar(q[0]), btScalar(q[1]), btScalar(q[2]));
    return Exact::Hit;
  };
  double n[3];
  if (outward(o, n) - r <= kSweepTouch) {
    const double towards = n[0] * v[0] + n[1] * v[1] + n[2] * v[2];
    return towards < 0 ? finish(o, n, 0) : Exact::Miss;
  }
  // The first entry into the union the rounded box is: three boxes each grown by the radius
  // across one pair of faces, twelve edge cylinders and eight corner balls.
  const double reach = double(distance) * std::min<btScalar>(limit, 1);
  // Where the path enters and leaves the box of half sizes e about the box's centre; false when
  // it never lies inside.
  auto slabs = [&](const double *e, double &enter, double &leave) {
    enter = -1e30;
    leave = 1e30;
    for (int j = 0; j < 3; ++j) {
      if (v[j] == 0) {
        if (std::fabs(o[j]) > e[j]) return false;
        continue;
      }
      double t1 = (-e[j] - o[j]) / v[j], t2 = (e[j] - o[j]) / v[j];
      if (t1 > t2) std::swap(t1, t2);
      enter = std::max(enter, t1);
      leave = std::min(leave, t2);
    }
    return enter <= leave;
  };
  // Every part of the union lies in the box grown by the radius on all sides (a hair more, for
  // rounding at a grazing path): a path that misses it, or enters it only beyond the reach,
  // misses them all.
  {
    const double all[3] = {grown[0] + r + 1e-9, grown[1] + r + 1e-9, grown[2] + r + 1e-9};
    double enter, leave;
    if (!slabs(all, enter, leave) || leave < 0 || enter > reach) return Exact::Miss;
  }
  double best = 1e30;
  for (int i = 0; i < 3; ++i) {
    double e[3] = {grown[0], grown[1], grown[2]}, enter, leave;
    e[i] += r;
    if (slabs(e, enter, leave) && enter >= 0) best = std::min(best, enter);
  }
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    for (const double sb : {-1.0, 1.0})
      for (const double sc : {-1.0, 1.0}) {
        const double oo[2] = {o[b] - sb * grown[b], o[c] - sc * grown[c]}, vv[2] = {v[b], v[c]};
        double t = 0;
        if (Entry(oo, vv, 2, r, reach, t) && std::fabs(o[a] + v[a] * t) <= grown[a]) best = std::min(best, t);
      }
  }
  for (int k = 0; k < 8; ++k) {
    const double oo[3] = {o[0] - ((k & 1) ? grown[0] : -grown[0]), o[1] - ((k & 2) ? grown[1] : -grown[1]),
                          o[2] - ((k & 4) ? grown[2] : -grown[2])};
    double t = 0;
    if (Entry(oo, v, 3, r, reach, t)) best = std::min(best, t);
  }
  if (!(best < reach)) return Exact::Miss;
  const double p[3] = {o[0] + v[0] * best, o[1] + v[1] * best, o[2] + v[2] * best};
  outward(p, n);
  return finish(p, n, best);
}

double Dot(const double *a, const double *b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The nearest points of the segments c1 + s h1 and c2 + t h2 for s and t on [-1, 1]: the lines'
// nearest pair with s clamped to its segment, t taken for that s, and where t has to be clamped,
// s taken again for the clamped t. A segment without length is its centre. `gap` runs from the
// second's point to the first's.
struct SegmentPair {
  double s = 0, t = 0, gap[3];
  double length2() const { return Dot(gap, gap); }
};

SegmentPair Nearest(const double *c1, const double *h1, const double *c2, const double *h2) {
  const double w[3] = {c1[0] - c2[0], c1[1] - c2[1], c1[2] - c2[2]};
  const double a = Dot(h1, h1), e = Dot(h2, h2), b = Dot(h1, h2), c = Dot(h1, w), f = Dot(h2, w);
  SegmentPair p;
  double &s = p.s, &t = p.t;
  if (a > 0 && e > 0) {
    // Within a microradian of parallel the solve would divide rounding by rounding; the distance
    // then hardly changes along the lines, and the first segment's middle serves.
    const double denom = a * e - b * b;
    if (denom > 1e-12 * a * e) s = std::clamp((b * f - c * e) / denom, -1.0, 1.0);
    t = (b * s + f) / e;
    if (t < -1 || t > 1) {
      t = std::clamp(t, -1.0, 1.0);
      s = std::clamp((b * t - c) / a, -1.0, 1.0);
    }
  } else if (e > 0) {
    t = std::clamp(f / e, -1.0, 1.0);
  } else if (a > 0) {
    s = std::clamp(-c / a, -1.0, 1.0);
  }
  for (int i = 0; i < 3; ++i) p.gap[i] = w[i] + h1[i] * s - h2[i] * t;
  return p;
}

double SegmentDistance2(const double *c1, const double *h1, const double *c2, const double *h2) {
  return Nearest(c1, h1, c2, h2).length2();
}

// A ball or a capsule swept against a capsule: the first t at which the cores lie both radii
// apart. Lying the same way (characters passing each other) it is the path of the cast's centre
// against the one capsule whose axis is both half axes long and whose radius is both radii,
// which the ray's own exact entry answers. Lying any other way, the cores' distance along the
// path is convex (a point moving straight against the convex set of their differences), so a
// Newton step from a t short of the touch never passes it, and the distance's slope tells when
// the cores no longer close. A start with the cores crossing has no side to leave by: it hits at
// once, facing back along the motion, as a ray's start inside does.
Exact CapsuleSweep(const KitGeometry &cast, const btTransform &from, const btVector3 &dir_world, btScalar reach,
                   const KitGeometry &g, const btTransform &pose, ExactHit &hit, btVector3 &point) {
  const btVector3 &centre = pose.getOrigin(), &axis = pose.getBasis().getColumn(0);
  const double both = double(g.radius) + cast.radius, half = cast.type == KIT_GEOMETRY_CAPSULE ? cast.halfHeight : 0;
  // The cores in doubles about the target's centre, where the offset is exact.
  double c1[3], h1[3] = {0, 0, 0}, h2[3];
  const double c2[3] = {0, 0, 0}, v[3] = {dir_world.x(), dir_world.y(), dir_world.z()};
  for (int i = 0; i < 3; ++i) {
    c1[i] = double(from.getOrigin()[i]) - centre[i];
    h2[i] = double(axis[i]) * g.halfHeight;
  }
  // The same way: the cast's axis ends stray less than a hundredth of a millimetre off parallel.
  Bool parallel = true;
  if (cast.type == KIT_GEOMETRY_CAPSULE && cast.halfHeight > 0) {
    const btVector3 &own = from.getBasis().getColumn(0), local = pose.getBasis().transpose() * own;
    for (int i = 0; i < 3; ++i) h1[i] = double(own[i]) * half;
    parallel = std::hypot(double(local.y()), double(local.z())) * half <= 1e-5;
  }
  // On the capsule itself: a radius out along the normal from the target core's point `at`.
  auto finish = [&](double at) {
    point = centre + btVector3(btScalar(h2[0] * at), btScalar(h2[1] * at), btScalar(h2[2] * at)) + hit.normal * g.radius;
    return Exact::Hit;
  };
  SegmentPair pair = Nearest(c1, h1, c2, h2);
  double gap = std::sqrt(pair.length2());
  // Within a micrometre the gap's way is the floats' rounding.
  if (gap <= 1e-6) {
    hit.t = 0;
    hit.normal = -dir_world;
    if (!parallel) return finish(pair.t);
  } else if (gap - both <= kSweepTouch) {
    const btVector3 way = btVector3(btScalar(pair.gap[0]), btScalar(pair.gap[1]), btScalar(pair.gap[2])) / btScalar(gap);
    if (way.dot(dir_world) >= 0) return Exact::Miss;
    hit.t = 0;
    hit.normal = way;
    if (!parallel) return finish(pair.t);
  } else if (parallel) {
    const KitGeometry grown = KitGeometry::Capsule(btScalar(both), g.halfHeight + btScalar(half));
    switch (ExactRay(grown, pose, from.getOrigin(), dir_world, reach, hit)) {
      case Exact::Hit: break;
      case Exact::Miss: return Exact::Miss;
      case Exact::None: return Exact::None;
    }
    if (!(hit.t < reach)) return Exact::Miss;
  } else {
    // Within a ten-thousandth of a millimetre of touching, the distance's own rounding aside.
    constexpr double kClose = 1e-7;
    constexpr Int kSteps = 64;
    double t = 0;
    for (Int step = 0; step < kSteps && gap - both > kClose; ++step) {
      const double slope = Dot(pair.gap, v) / gap;
      if (!(slope < 0)) return Exact::Miss;
      t += (gap - both) / -slope;
      if (!(t < reach)) return Exact::Miss;
      const double c[3] = {c1[0] + v[0] * t, c1[1] + v[1] * t, c1[2] + v[2] * t};
      pair = Nearest(c, h1, c2, h2);
      gap = std::sqrt(pair.length2());
      if (gap <= 0) return Exact::None;  // cores without radii meeting
    }
    if (gap - both > kClose) return Exact::None;  // a graze too slow to close on
    hit.t = btScalar(t);
    hit.normal = btVector3(btScalar(pair.gap[0]), btScalar(pair.gap[1]), btScalar(pair.gap[2])) / btScalar(gap);
    return finish(pair.t);
  }
  // Beside the middle of the part of the cast's axis beside the target's, or else its nearest end.
  const btScalar at = pose.invXform(from.getOrigin() + dir_world * hit.t).x();
  const double lo = std::max(double(at) - half, -double(g.halfHeight)), hi = std::min(double(at) + half, double(g.halfHeight));
  const double x = lo <= hi ? (lo + hi) / 2 : std::clamp<double>(at, -g.halfHeight, g.halfHeight);
  point = pose * btVector3(btScalar(x), 0, 0) + hit.normal * g.radius;
  return Exact::Hit;
}

// Bullet's ray hits on one shape: the nearest, or every one with several wanted.
struct RayHits : btCollisionWorld::RayResultCallback {
  struct Found {
    btScalar fraction;
    btVector3 normal;
    int triangle;
  };
  RayHits(Bool multiple, btScalar limit, const btTransform &pose) : multiple(multiple), pose(pose) {
    m_closestHitFraction = limit;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult &r, bool normal_in_world) override {
    Found f{r.m_hitFraction, normal_in_world ? r.m_hitNormalLocal : pose.getBasis() * r.m_hitNormalLocal,
            r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
    m_collisionObject = r.m_collisionObject;
    if (multiple) {
      more.push_back(f);
      return m_closestHitFraction;
    }
    nearest = f;
    has = true;
    m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
  Int count() const { return multiple ? more.size() : has ? 1 : 0; }
  const Found &at(Int i) const { return multiple ? more[i] : nearest; }

  Bool multiple, has = false;
  btTransform pose;
  Found nearest;
  btAlignedObjectArray<Found> more;
};

struct SweepHits : btCollisionWorld::ConvexResultCallback {
  struct Found {
    btScalar fraction;
    btVector3 normal, point;
    int triangle;
  };
  SweepHits(Bool multiple, btScalar limit, const btTransform &pose) : multiple(multiple), pose(pose) {
    m_closestHitFraction = limit;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult &r, bool normal_in_world) override {
    Found f{r.m_hitFraction, normal_in_world ? r.m_hitNormalLocal : pose.getBasis() * r.m_hitNormalLocal,
            r.m_hitPointLocal, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
    if (multiple) {
      found.push_back(f);
      return m_closestHitFraction;
    }
    if (!found.size() || f.fraction < found[0].fraction) {
      found.clear();
      found.push_back(f);
    }
    return m_closestHitFraction;
  }
  Bool multiple;
  btTransform pose;
  btAlignedObjectArray<Found> found;
};

// A sweep against a scaled triangle mesh through the mesh's own tree: only the triangles along
// the swept path are cast against, their corners scaled as they are met (Bullet's sweep over a
// scaled mesh casts against every triangle in the box of the whole motion).
class MeshSweep : public btTriangleConvexcastCallback {
 public:
  MeshSweep(const btConvexShape &cast, const btTransform &from, const btTransform &to, const btTransform &mesh_pose,
            const btScaledBvhTriangleMeshShape &mesh, SweepHits &found)
      : btTriangleConvexcastCallback(&cast, from, to, mesh_pose, mesh.getMargin()),
        scale_(mesh.getLocalScaling()),
        found_(found) {
    m_hitFraction = found.m_closestHitFraction;
    m_allowedPenetration = 0;
    const btTransform to_mesh = mesh_pose.inverse();
    btVector3 low, high;
    cast.getAabb(btTransform(to_mesh.getBasis() * from.getBasis()), low, high);
    auto *tree = static_cast<const btBvhTriangleMeshShape *>(mesh.getChildShape());
    const_cast<btBvhTriangleMeshShape *>(tree)->performConvexcast(this, to_mesh * from.getOrigin() / scale_,
                                                                  to_mesh * to.getOrigin() / scale_, low / scale_,
                                                                  high / scale_);
  }
  void processTriangle(btVector3 *corners, int part, int index) override {
    btVector3 scaled[3] = {corners[0] * scale_, corners[1] * scale_, corners[2] * scale_};
    btTriangleConvexcastCallback::processTriangle(scaled, part, index);
  }
  btScalar reportHit(const btVector3 &normal, const btVector3 &point, btScalar fraction, int part, int index) override {
    btCollisionWorld::LocalShapeInfo info{part, index};
    btCollisionWorld::LocalConvexResult result(nullptr, &info, normal, point, fraction);
    found_.addSingleResult(result, true);
    // With only the nearest wanted, triangles beyond it are not reported.
    if (!found_.multiple) m_hitFraction = fraction;
    return fraction;
  }

 private:
  btVector3 scale_;
  SweepHits &found_;
};

// A convex Bullet shape for a query geometry, living as long as this object.
class QueryShape {
 public:
  explicit QueryShape(const KitGeometry &g) : shape_(MakeConvexShape(g)) {}
  ~QueryShape() { delete shape_; }
  QueryShape(const QueryShape &) = delete;
  QueryShape &operator=(const QueryShape &) = delete;
  btConvexShape *get() const { return shape_; }

 private:
  btConvexShape *shape_;
};

// Whether two convex shapes overlap (touching counts).
Bool ConvexOverlap(const btConvexShape &a, const btTransform &ta, const btConvexShape &b, const btTransform &tb) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(&a, &b, &simplex, &depth);
  btGjkPairDetector::ClosestPointInput input;
  input.m_transformA = ta;
  input.m_transformB = tb;
  btPointCollector out;
  gjk.getClosestPoints(input, out, nullptr);
  return out.m_hasResult && out.m_distance <= 0;
}

// A ball's or a capsule's core, the segment centre - half to centre + half that its surface lies
// a radius around (a ball's half is zero), in doubles about some point.
struct RoundCore {
  double centre[3], half[3], radius;
};

// The core of a ball or a capsule about `about`; false for every other shape, including scaled
// wrappers. Bullet's radius and half height already hold any local scaling of the shape.
Bool Core(const btConvexShape &shape, const btTransform &pose, const btVector3 &about, RoundCore &core) {
  const btVector3 &origin = pose.getOrigin();
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      core.radius = static_cast<const btSphereShape &>(shape).getRadius();
      for (int i = 0; i < 3; ++i) core.half[i] = 0;
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto &capsule = static_cast<const btCapsuleShape &>(shape);
      const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis());
      const double half = capsule.getHalfHeight();
      core.radius = capsule.getRadius();
      for (int i = 0; i < 3; ++i) core.half[i] = axis[i] * half;
      break;
    }
    default: return false;
  }
  // The offset is exact in doubles, however far from the world's origin the pair stands.
  for (int i = 0; i < 3; ++i) core.centre[i] = double(origin[i]) - about[i];
  return true;
}

// Balls and capsules against balls and capsules (the characters' overlaps of each other): they
// touch where their cores lie no farther apart than both radii, which Bullet's GJK, and its
// penetration solver for a pair that overlaps, work out at far greater cost and only to a
// tolerance. None for any other pair.
Exact RoundOverlap(const btConvexShape &query, const btTransform &query_pose, const btConvexShape &shape,
                   const btTransform &pose) {
  RoundCore a, b;
  if (!Core(query, query_pose, pose.getOrigin(), a) || !Core(shape, pose, pose.getOrigin(), b)) return Exact::None;
  const double reach = a.radius + b.radius;
  return SegmentDistance2(a.centre, a.half, b.centre, b.half) <= reach * reach ? Exact::Hit : Exact::Miss;
}

// The first triangle of a mesh in the box that the convex shape overlaps.
struct OverlapTriangles : btTriangleCallback {
  OverlapTriangles(const btConvexShape &query, const btTransform &pose) : query(query), pose(pose) {}
  void processTriangle(btVector3 *corners, int, int index) override {
    if (triangle >= 0) return;
    btTriangleShape t(corners[0], corners[1], corners[2]);
    t.setMargin(0);
    if (ConvexOverlap(query, pose, t, btTransform::getIdentity())) triangle = index;
  }
  const btConvexShape &query;
  btTransform pose;  // of the query in the mesh's space
  int triangle = -1;
};

// Whether the query shape overlaps the actor's shape; the face of a mesh it overlaps.
Bool ShapeOverlap(const btConvexShape &query, const btTransform &query_pose, const KitShape &shape,
                  const btTransform &pose, UInt &face) {
  face = KitNoFace;
  const btCollisionShape *bt = KitRegistry::Shape(shape);
  if (!bt) return false;
  switch (shape.getGeometryType()) {
    case KIT_GEOMETRY_PLANE: {
      auto *plane = static_cast<const btStaticPlaneShape *>(bt);
      btVector3 n = pose.getBasis() * plane->getPlaneNormal();
      btVector3 on = pose * (plane->getPlaneNormal() * plane->getPlaneConstant());
      btVector3 deepest = query_pose * query.localGetSupportingVertex(query_pose.getBasis().transpose() * -n);
      return n.dot(deepest - on) <= 0;
    }
    case KIT_GEOMETRY_TRIANGLEMESH: {
      auto *mesh = static_cast<const btConcaveShape *>(bt);
      btTransform local = pose.inverseTimes(query_pose);
      btVector3 lo, hi;
      query.getAabb(local, lo, hi);
      OverlapTriangles triangles(query, local);
      mesh->processAllTriangles(&triangles, lo, hi);
      if (triangles.triangle < 0) return false;
      face = UInt(triangles.triangle);
      return true;
    }
    default: {
      if (!bt->isConvex()) return false;
      const auto &convex = *static_cast<const btConvexShape *>(bt);
      switch (RoundOverlap(query, query_pose, convex, pose)) {
        case Exact::Hit: return true;
        case Exact::Miss: return false;
        case Exact::None: break;
      }
      if (!ConvexOverlap(query, query_pose, convex, pose)) return false;
      if (shape.getGeometryType() == KIT_GEOMETRY_CONVEXMESH) {
        // The polygon facing the query.
        btVector3 towards = (query_pose.getOrigin() - pose.getOrigin());
        const KitGeometry &g = shape.getGeometry();
        if (towards.length2() > 0) face = HullPolygon(*g.convexMesh, g.scale, pose.getBasis().transpose() * towards.normalized());
      }
      return true;
    }
  }
}

// Leaves of both broadphase trees: those a ray crosses, or those a box overlaps. The stacks live
// on the caller's stack, deep trees go on to the heap for the query alone.

// The walk's stack doubled on the heap; once there it only grows, its entries kept in place.
inline void Deepen(const btDbvtNode **&stack, Int depth, Int &room, std::vector<const btDbvtNode *> &deep) {
  if (stack != deep.data()) deep.assign(stack, stack + depth);
  deep.resize(size_t(room) * 2);
  stack = deep.data();
  room = Int(deep.size());
}

// The leaves a ray crosses, nearest boxes first; `f` returns how far the ray still reaches, so
// that nodes beyond the nearest hit so far are never opened. A sweep is the ray of its shape's
// origin through boxes grown by the shape's own box about that origin (`low`, `high`).
template <Bool grown = false, typename F>
void RayLeaves(const btDiscreteDynamicsWorld &world, const btVector3 &from, const btVector3 &dir, btScalar length, F f,
               const btVector3 &low = btVector3(0, 0, 0), const btVector3 &high = btVector3(0, 0, 0)) {
  auto *broadphase = static_cast<const btDbvtBroadphase *>(world.getBroadphase());
  const btVector3 inverse(dir[0] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[0],
                          dir[1] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[1],
                          dir[2] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[2]);
  const unsigned int signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  btScalar reach = length;
  // A grown ray's whole path lies in this box: most nodes fail the plain overlap at once.
  btDbvtVolume path;
  if constexpr (grown) {
    const btVector3 to = from + dir * length;
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    path = btDbvtVolume::FromMM(lo + low, hi + high);
  }
  // Called twice a node: kept in the walk's loop.
  auto enter = [&](const btDbvtNode *node, btScalar &at) __attribute__((always_inline)) {
    at = 1;
    btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
    if constexpr (grown) {
      if (!Intersect(node->volume, path)) return false;
      bounds[0] -= high;
      bounds[1] -= low;
    }
    return btRayAabb2(from, inverse, signs, bounds, at, 0, reach);
  };
  // Deep trees go on to the heap.
  constexpr Int kInline = 128;
  const btDbvtNode *inline_stack[kInline];
  std::vector<const btDbvtNode *> deep;
  for (const btDbvt &set : broadphase->m_sets) {
    btScalar at;
    if (!set.m_root || !enter(set.m_root, at)) continue;
    const btDbvtNode **stack = inline_stack;
    Int depth = 0, room = kInline;
    stack[depth++] = set.m_root;
    while (depth) {
      const btDbvtNode *node = stack[--depth];
      if (node->isleaf()) {
        reach = std::min(reach, f(node));
        if (reach < 0) return;  // the query is over
        continue;
      }
      btScalar near0, near1;
      Bool in0 = enter(node->childs[0], near0), in1 = enter(node->childs[1], near1);
      // A leaf's proxy lies elsewhere in memory: its load starts while the walk goes on.
      for (int k = 0; k < 2; ++k)
        if ((k ? in1 : in0) && node->childs[k]->isleaf()) __builtin_prefetch(node->childs[k]->data);
      if (depth + 2 > room) Deepen(stack, depth, room, deep);
      // The nearer child goes on top, so it is opened first.
      if (in0 && in1) {
        Bool first_near = near0 <= near1;
        stack[depth++] = node->childs[first_near ? 1 : 0];
        stack[depth++] = node->childs[first_near ? 0 : 1];
      } else if (in0) {
        stack[depth++] = node->childs[0];
      } else if (in1) {
        stack[depth++] = node->childs[1];
      }
    }
  }
}

template <typename F>
void BoxLeaves(const btDiscreteDynamicsWorld &world, const btVector3 &lo, const btVector3 &hi, F f) {
  auto *broadphase = static_cast<const btDbvtBroadphase *>(world.getBroadphase());
  const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
  constexpr Int kInline = 128;
  const btDbvtNode *inline_stack[kInline];
  std::vector<const btDbvtNode *> deep;
  for (const btDbvt &set : broadphase->m_sets) {
    if (!set.m_root || !Intersect(set.m_root->volume, volume)) continue;
    const btDbvtNode **stack = inline_stack;
    Int depth = 0, room = kInline;
    stack[depth++] = set.m_root;
    while (depth) {
      const btDbvtNode *node = stack[--depth];
      if (node->isleaf()) {
        f(node);
        continue;
      }
      if (depth + 2 > room) Deepen(stack, depth, room, deep);
      for (const btDbvtNode *child : node->childs)
        if (Intersect(child->volume, volume)) stack[depth++] = child;
    }
  }
}

UShort Kept(UShort asked) { return asked & (KIT_HIT_POSITION | KIT_HIT_NORMAL | KIT_HIT_DISTANCE | KIT_HIT_FACE_INDEX); }
}  // namespace

Bool KitScene::raycast(const KitVec &origin, const KitVec &unitDir, Flt distance, KitHitBuffer<KitRaycastHit> &hits,
                       UShort hit_flags, const KitQueryFilterData &filter, KitQueryFilterCallback *callback) const {
  hits.hasBlock = false;
  hits.nbTouches = 0;
  if (!Finite(origin) || !Finite(unitDir) || !(distance >= 0) || !std::isfinite(distance)) return false;
  QueryScope scope(*this);
  const btVector3 from = Bt(origin), dir = Bt(unitDir);
  if (distance <= 0) {
    // A ray without length hits what holds its start.
    Results<KitRaycastHit> results(hits, filter, callback, 0);
    btSphereShape point(0);
    const btTransform at(btQuaternion::getIdentity(), from);
    BoxLeaves(KitRegistry::World(*this), from, from, [&](const btDbvtNode *leaf) {
      const KitRigidActor *actor = results.stopped() ? nullptr : LeafActor(leaf);
      if (!actor) return;
      EachShape(*actor, filter, callback, hit_flags, [&](const KitShape &shape, Int i, KIT_QUERY_HIT_TYPE type, UShort flags) {
        UInt face;
        if (!ShapeOverlap(point, at, shape, KitRegistry::ShapePose(*actor, i), face)) return true;
        KitRaycastHit hit;
        hit.actor = const_cast<KitRigidActor *>(actor);
        hit.shape = const_cast<KitShape *>(&shape);
        hit.flags = Kept(flags);
        hit.position = origin;
        hit.normal = Kit(-dir);
        hit.faceIndex = face;
        return results.add(hit, type);
      });
    });
    return results.any();
  }
  const btTransform from_pose(btQuaternion::getIdentity(), from);
  Results<KitRaycastHit> results(hits, filter, callback, distance);
  const Bool multiple = hit_flags & KIT_HIT_MESH_MULTIPLE;
  RayLeaves(KitRegistry::World(*this), from, dir, distance, [&](const btDbvtNode *leaf) -> btScalar {
    const KitRigidActor *actor = LeafActor(leaf);
    if (!actor) return results.limit();
    btRigidBody *body = KitRegistry::Body(*actor);
    EachShape(*actor, filter, callback, hit_flags, [&](const KitShape &shape, Int i, KIT_QUERY_HIT_TYPE type, UShort flags) {
      btTransform pose = KitRegistry::ShapePose(*actor, i);
      // Hits beyond the nearest block so far cannot count: the ray ends there.
      const btScalar reach = std::min<btScalar>(results.limit(), distance);
      ExactHit exact;
      switch (ExactRay(shape.getGeometry(), pose, from, dir, reach, exact)) {
        case Exact::Miss: return true;
        case Exact::Hit: {
          KitRaycastHit hit;
          hit.actor = const_cast<KitRigidActor *>(actor);
          hit.shape = const_cast<KitShape *>(&shape);
          hit.flags = Kept(flags);
          hit.distance = exact.t;
          hit.position = Kit(from + dir * exact.t);
          hit.normal = Kit(exact.normal);
          hit.faceIndex = exact.face;
          return results.add(hit, type);
        }
        case Exact::None: break;
      }
      const btTransform end(btQuaternion::getIdentity(), from + dir * reach);
      RayHits found(multiple, 1, pose);
      btCollisionWorld::rayTestSingle(from_pose, end, body, KitRegistry::Shape(shape), pose, found);
      for (Int k = 0, n = found.count(); k < n; ++k) {
        const RayHits::Found &f = found.at(k);
        KitRaycastHit hit;
        hit.actor = const_cast<KitRigidActor *>(actor);
        hit.shape = const_cast<KitShape *>(&shape);
        hit.flags = Kept(flags);
        hit.distance = f.fraction * reach;
        hit.position = Kit(from + dir * hit.distance);
        hit.normal = Kit(f.normal.length2() > 0 ? f.normal.normalized() : -dir);
        FinishHit(hit, shape, pose, f.triangle, &dir);
        if (!results.add(hit, type)) return false;
      }
      return true;
    });
    return results.stopped() ? btScalar(-1) : btScalar(results.limit());
  });
  return results.any();
}

Bool KitScene::raycast(const KitVec &origin, const KitVec &unitDir, Flt distance, KitRaycastHit &hit, UInt mask) const {
  KitHitBuffer<KitRaycastHit> hits;
  KitQueryFilterData filter;
  filter.data.word0 = mask;
  if (!mask || !raycast(origin, unitDir, distance, hits, KIT_HIT_DEFAULT, filter) || !hits.hasBlock) {
    hit = KitRaycastHit();
    return false;
  }
  hit = hits.block;
  return true;
}

Bool KitScene::sweep(const KitGeometry &geometry, const KitTransform &pose, const KitVec &unitDir, Flt distance,
                     KitHitBuffer<KitSweepHit> &hits, UShort hit_flags, const KitQueryFilterData &filter,
                     KitQueryFilterCallback *callback) const {
  hits.hasBlock = false;
  hits.nbTouches = 0;
  if (!geometry.isValid() || !Finite(pose) || !Finite(unitDir) || !(distance >= 0) || !std::isfinite(distance)) return false;
  QueryShape cast(geometry);
  if (!cast.get()) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "sweep: a sphere, capsule, box or convex mesh only");
    return false;
  }
  QueryScope scope(*this);
  const btVector3 dir = Bt(unitDir);
  const btTransform from = Bt(pose);
  btTransform to = from;
  to.setOrigin(from.getOrigin() + dir * distance);
  // The shape's box about its origin, turned as it is.
  btVector3 low, high;
  cast.get()->getAabb(btTransform(from.getBasis()), low, high);
  Results<KitSweepHit> results(hits, filter, callback, distance);
  const Bool multiple = hit_flags & KIT_HIT_MESH_MULTIPLE;
  auto sweep_actor = [&](const KitRigidActor &actor) {
    btRigidBody *body = KitRegistry::Body(actor);
    auto sweep_shape = [&](const KitShape &shape, Int i, KIT_QUERY_HIT_TYPE type, UShort flags) {
      btTransform shape_pose = KitRegistry::ShapePose(actor, i);
      btScalar limit = distance > 0 ? btScalar(results.limit() / distance) : 1;
      // Every hit up to the end of the motion; the limit only drops what lies beyond a block.
      SweepHits found(multiple, std::min<btScalar>(limit, 1), shape_pose);
      ExactHit exact;
      btVector3 point;
      switch (ExactSweep(geometry, from, dir, distance, limit, shape, shape_pose, exact, point)) {
        case Exact::Miss: return true;
        case Exact::Hit: {
          KitSweepHit hit;
          hit.actor = const_cast<KitRigidActor *>(&actor);
          hit.shape = const_cast<KitShape *>(&shape);
          hit.flags = Kept(flags);
          hit.distance = exact.t;
          hit.position = Kit(point);
          hit.normal = Kit(exact.normal);
          FinishHit(hit, shape, shape_pose, -1, nullptr);
          return results.add(hit, type);
        }
        case Exact::None: break;
      }
      const btCollisionShape *bt = KitRegistry::Shape(shape);
      if (bt->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        MeshSweep swept(*cast.get(), from, to, shape_pose, *static_cast<const btScaledBvhTriangleMeshShape *>(bt), found);
      } else {
        btCollisionWorld::objectQuerySingle(cast.get(), from, to, body, bt, shape_pose, found, 0);
      }
      for (int k = 0; k < found.found.size(); ++k) {
        const SweepHits::Found &f = found.found[k];
        KitSweepHit hit;
        hit.actor = const_cast<KitRigidActor *>(&actor);
        hit.shape = const_cast<KitShape *>(&shape);
        hit.flags = Kept(flags);
        hit.distance = f.fraction * distance;
        hit.position = Kit(f.point);
        btVector3 n = f.normal.length2() > 0 ? f.normal.normalized() : -dir;
        hit.normal = Kit(n);
        FinishHit(hit, shape, shape_pose, f.triangle, nullptr);
        if (!results.add(hit, type)) return false;
      }
      return true;
    };
    EachShape(actor, filter, callback, hit_flags, sweep_shape);
  };
  if (!(distance > 0) || dir.length2() <= 0) {
    // Without a motion the candidates are what the shape's box touches where it stands.
    btVector3 lo, hi;
    cast.get()->getAabb(from, lo, hi);
    BoxLeaves(KitRegistry::World(*this), lo, hi, [&](const btDbvtNode *leaf) {
      const KitRigidActor *actor = results.stopped() ? nullptr : LeafActor(leaf);
      if (actor) sweep_actor(*actor);
    });
    return results.any();
  }
  // Nearest candidates first: once a block is kept, nothing beyond it is swept.
  RayLeaves<true>(
      KitRegistry::World(*this), from.getOrigin(), dir, distance,
      [&](const btDbvtNode *leaf) -> btScalar {
        const KitRigidActor *actor = results.stopped() ? nullptr : LeafActor(leaf);
        if (actor) sweep_actor(*actor);
        return results.stopped() ? btScalar(-1) : btScalar(results.limit());
      },
      low, high);
  return results.any();
}

Bool KitScene::overlap(const KitGeometry &geometry, const KitTransform &pose, KitHitBuffer<KitOverlapHit> &hits,
                       const KitQueryFilterData &filter, KitQueryFilterCallback *callback) const {
  hits.hasBlock = false;
  hits.nbTouches = 0;
  if (!geometry.isValid() || !Finite(pose)) return false;
  QueryShape query(geometry);
  if (!query.get()) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "overlap: a sphere, capsule, box or convex mesh only");
    return false;
  }
  QueryScope scope(*this);
  const btTransform query_pose = Bt(pose);
  btVector3 lo, hi;
  query.get()->getAabb(query_pose, lo, hi);
  Results<KitOverlapHit> results(hits, filter, callback, 0);
  UShort no_flags = 0;
  BoxLeaves(KitRegistry::World(*this), lo, hi, [&](const btDbvtNode *leaf) {
    const KitRigidActor *actor = results.stopped() ? nullptr : LeafActor(leaf);
    if (!actor) return;
    EachShape(*actor, filter, callback, no_flags, [&](const KitShape &shape, Int i, KIT_QUERY_HIT_TYPE type, UShort) {
      UInt face;
      if (!ShapeOverlap(*query.get(), query_pose, shape, KitRegistry::ShapePose(*actor, i), face)) return true;
      KitOverlapHit hit;
      hit.actor = const_cast<KitRigidActor *>(actor);
      hit.shape = const_cast<KitShape *>(&shape);
      hit.faceIndex = face;
      return results.add(hit, type);
    });
  });
  return results.any();
}
}  // namespace Ko::Platform
