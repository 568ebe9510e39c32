// Scene queries: overlaps that report each actor once, rays and sweeps that hand each hit to the
// caller as it comes. The kit keeps no hit: both filters answer "none" after reporting.
#include "engine/core/memc.h"
#include "engine/physics/actor.h"
#include "engine/physics/physics.h"

namespace Ko {
using namespace Platform;

namespace {
// KIT_HIT_MESH_MULTIPLE asks for more than one hit per triangle mesh; without it a sweep over a
// mesh would hand the caller a single face of it.
constexpr UShort kSweepFlags = KIT_HIT_DEFAULT | KIT_HIT_MESH_MULTIPLE | KIT_HIT_PRECISE_SWEEP |
                               KIT_HIT_ASSUME_NO_INITIAL_OVERLAP;

// word0 carries the caller's group mask; the other filter words are not set here, so groups are
// the one criterion passed as filter data.
KitQueryFilterData Filter(UInt groups, UShort flags) {
  KitQueryFilterData f;
  f.data.word0 = groups;
  f.flags = flags;
  return f;
}

// Holds the physics read lock for a scope, so every early return of a query releases it. Copying
// is deleted because a copy would leave the lock twice for one enter.
class ReadLock {
 public:
  ReadLock() { Physics.lock.enterRead(); }
  ~ReadLock() { Physics.lock.leaveRead(); }
  ReadLock(const ReadLock &) = delete;
  ReadLock &operator=(const ReadLock &) = delete;
};

// A corner of a kit triangle mesh's triangle.
Vec Corner(const KitTriangleMesh &mesh, UInt triangle, UInt k) {
  UInt index = mesh.getTriangleIndex(triangle, k);
  // An index beyond the vertex array yields Vec() instead of a read past its end.
  return index < mesh.getNbVertices() ? FromKit(mesh.getVertices()[index]) : Vec();
}

// The record of a kit hit over a query of the length.
void Fill(PhysHit &hit, const KitLocationHit &kit, Flt length) {
  static_cast<ActorInfo &>(hit).set(kit.shape);
  // The kit's "no face" marker becomes -1, so callers and the mesh test below can check the sign
  // alone.
  hit.face = kit.faceIndex == KitNoFace ? -1 : Int(kit.faceIndex);
  hit.dist = kit.distance;
  hit.pos = FromKit(kit.position);
  hit.normal = FromKit(kit.normal);
  hit.faceNormal = hit.normal;
  // Fraction of the move covered before the hit: distance 2.5 over length 10 gives 0.25. A zero
  // move has length 0 and gets 0 instead of a division by zero.
  hit.frac = length != 0 ? kit.distance / length : 0;
  const KitShape *shape = kit.shape;
  // From here on only triangle meshes gain anything. Any other hit keeps the face number set above
  // and the contact normal as its faceNormal.
  if (hit.face < 0 || !shape || !shape->getActor() || shape->getGeometryType() != KIT_GEOMETRY_TRIANGLEMESH) return;
  const KitGeometry &g = shape->getGeometry();
  const KitTriangleMesh *mesh = g.triangleMesh;
  if (!mesh || UInt(hit.face) >= mesh->getNbTriangles()) return;
  // Mesh vertices are stored unscaled. The scale goes onto the corners before the normal is taken,
  // because a non-uniform scale tilts a face and scaling a finished normal would give the wrong
  // direction.
  Vec scale = FromKit(g.scale), p[3];
  for (UInt k = 0; k < 3; ++k) {
    p[k] = Corner(*mesh, UInt(hit.face), k);
    p[k].x *= scale.x;
    p[k].y *= scale.y;
    p[k].z *= scale.z;
  }
  // Turned by the actor's pose; the shape's own pose is left out.
  hit.faceNormal = GetNormal(p[0], p[1], p[2]) * FromKit(shape->getActor()->getGlobalPose().q);
  // Must come last: the corners are looked up by the mesh's internal triangle number, and this
  // replaces it with the remap table's entry. A mesh without a table keeps the internal number.
  if (const UInt *remap = mesh->getTrianglesRemap()) hit.face = Int(remap[hit.face]);
}

// Direction and length of a move; a zero move stays zero with length 0.
Flt Split(const Vec &move, Vec &dir) {
  dir = move;
  return dir.normalize();
}
}  // namespace

// Overlaps report each kit actor once, through the caller's callback, until it asks to stop.
class CutsCallbackAll : public KitQueryFilterCallback {
 public:
  explicit CutsCallbackAll(PhysCutsCallback &callback) : callback_(&callback) {}

  // Drops further shapes of an actor already reported, and everything once the caller has asked to
  // stop. It records nothing, since passing this stage does not yet mean the shape overlaps.
  KIT_QUERY_HIT_TYPE preFilter(const KitFilterData &, const KitShape *, const KitRigidActor *actor, UShort &) override {
    return !callback_ || reported(actor) ? KIT_HIT_NONE : KIT_HIT_TOUCH;
  }
  KIT_QUERY_HIT_TYPE postFilter(const KitFilterData &, const KitQueryHit &hit) override {
    KitRigidActor *actor = hit.shape ? hit.shape->getActor() : nullptr;
    // Tested again because several shapes of one actor can pass preFilter before the first of them
    // is recorded.
    if (!callback_ || !actor || reported(actor)) return KIT_HIT_NONE;
    add(actor);
    ActorInfo info;
    info.set(hit.shape);
    // A null callback_ is the stop mark: both filters then answer "none" for whatever the running
    // query still offers.
    if (!callback_->hit(info)) callback_ = nullptr;
    return KIT_HIT_NONE;
  }

 private:
  // The first 8192 actors go into the array inside the object, so usual queries need no
  // allocation; later ones spill into more_. The object therefore takes 64 KB with 8-byte
  // pointers, on the stack of each overlap query.
  static constexpr Int Inline = 8192;
  Bool reported(const KitRigidActor *actor) const {
    // Linear search, run for each candidate shape, so the cost grows with the number of actors
    // already reported. held_ bounds it, as the slots past held_ are uninitialised.
    for (Int i = 0; i < held_ && i < Inline; ++i)
      if (inline_[i] == actor) return true;
    for (const KitRigidActor *a : more_)
      if (a == actor) return true;
    return false;
  }
  void add(KitRigidActor *actor) {
    if (held_ < Inline) inline_[held_++] = actor;
    else more_.add(actor);
  }

  PhysCutsCallback *callback_;
  Int held_ = 0;
  const KitRigidActor *inline_[Inline];
  Memc<const KitRigidActor *> more_;
};

// Sweeps hand every hit to the caller's callback until it asks to stop.
class SweepCallbackAll : public KitQueryFilterCallback {
 public:
  // The length is kept because the kit's hit gives only a distance, while Fill also needs the
  // whole move to work out the fraction.
  SweepCallbackAll(PhysHitCallback &callback, Flt length) : callback_(&callback), length_(length) {}

  KIT_QUERY_HIT_TYPE preFilter(const KitFilterData &, const KitShape *, const KitRigidActor *, UShort &) override {
    return callback_ ? KIT_HIT_TOUCH : KIT_HIT_NONE;
  }
  KIT_QUERY_HIT_TYPE postFilter(const KitFilterData &, const KitQueryHit &hit) override {
    if (!callback_) return KIT_HIT_NONE;
    PhysHit phys_hit;
    Fill(phys_hit, static_cast<const KitLocationHit &>(hit), length_);
    if (!callback_->hit(phys_hit)) callback_ = nullptr;
    return KIT_HIT_NONE;
  }

 private:
  PhysHitCallback *callback_;
  Flt length_;
};

void Physics::cuts(const Ball &ball, PhysCutsCallback &callback, UInt groups) {
  // Tested before the lock and the scene are touched; with no group asked for, nothing could
  // match.
  if (!created() || !groups) return;
  ReadLock lock;
  // The callback is called from inside the overlap call, thus with the read lock held, and must
  // not start anything that needs the write side.
  CutsCallbackAll filter(callback);
  KitHitBuffer<KitOverlapHit> hits;
  KitTransform pose;
  pose.p = ToKit(ball.pos);
  // The result and the hit buffer are ignored: the filter refuses each hit after reporting it, so
  // the callback is the only way out.
  Physx.scene->overlap(KitGeometry::Sphere(ball.r), pose, hits,
                       Filter(groups, KIT_QUERY_STATIC | KIT_QUERY_DYNAMIC | KIT_QUERY_PREFILTER |
                                          KIT_QUERY_POSTFILTER | KIT_QUERY_NO_BLOCK),
                       &filter);
}

void Physics::cuts(const OBox &obox, PhysCutsCallback &callback, UInt groups) {
  if (!created() || !groups) return;
  ReadLock lock;
  CutsCallbackAll filter(callback);
  KitHitBuffer<KitOverlapHit> hits;
  // The kit wants half extents around a centre: a box from 1 to 5 on x gives half 2, and its
  // centre 3 is carried through the matrix into the pose below.
  Vec half = (obox.box.max - obox.box.min) * 0.5f;
  KitTransform pose;
  pose.q = ToKit(static_cast<const Matrix3 &>(obox.matrix));
  pose.p = ToKit(obox.box.center() * obox.matrix);
  Physx.scene->overlap(KitGeometry::Box(half.x, half.y, half.z), pose, hits,
                       Filter(groups, KIT_QUERY_STATIC | KIT_QUERY_DYNAMIC | KIT_QUERY_PREFILTER |
                                          KIT_QUERY_POSTFILTER | KIT_QUERY_NO_BLOCK),
                       &filter);
}

// Two modes: with a record to fill it looks for the blocking hit and describes it, without one it
// only answers whether anything is in the way. The record is left untouched when the result is
// false.
Bool Physics::ray(const Vec &start, const Vec &move, PhysHit *phys_hit, UInt groups) {
  if (!created() || !groups) return false;
  Vec dir;
  Flt length = Split(move, dir);
  ReadLock lock;
  KitHitBuffer<KitRaycastHit> hits;
  if (phys_hit) {
    if (!Physx.scene->raycast(ToKit(start), ToKit(dir), length, hits, KIT_HIT_DEFAULT,
                              Filter(groups, KIT_QUERY_STATIC | KIT_QUERY_DYNAMIC)) ||
        !hits.hasBlock)
      return false;
    Fill(*phys_hit, hits.block, length);
    return true;
  }
  // Any hit will do here, so the query may end at the first one found, and flags 0 request no
  // position or normal.
  return Physx.scene->raycast(ToKit(start), ToKit(dir), length, hits, 0,
                              Filter(groups, KIT_QUERY_STATIC | KIT_QUERY_DYNAMIC | KIT_QUERY_ANY_HIT));
}

namespace {
// Shared by both public sweeps, which have already checked created() and groups. The callback runs
// under the read lock taken here.
void Sweep(const KitGeometry &geometry, const KitTransform &pose, const Vec &move, PhysHitCallback &callback, UInt groups) {
  Vec dir;
  Flt length = Split(move, dir);
  ReadLock lock;
  SweepCallbackAll filter(callback, length);
  KitHitBuffer<KitSweepHit> hits;
  Physx.scene->sweep(geometry, pose, ToKit(dir), length, hits, kSweepFlags,
                     Filter(groups, KIT_QUERY_STATIC | KIT_QUERY_DYNAMIC | KIT_QUERY_PREFILTER | KIT_QUERY_POSTFILTER),
                     &filter);
}
}  // namespace

void Physics::sweep(const Ball &ball, const Vec &move, PhysHitCallback &callback, UInt groups) {
  if (!created() || !groups) return;
  KitTransform pose;
  pose.p = ToKit(ball.pos);
  Sweep(KitGeometry::Sphere(ball.r), pose, move, callback, groups);
}

void Physics::sweep(const Capsule &capsule, const Vec &move, PhysHitCallback &callback, UInt groups) {
  if (!created() || !groups) return;
  // The kit's capsule lies along x: x is up, y a perpendicular of it, z their cross product.
  Matrix3 orn;
  orn.setRight(capsule.up);
  KitTransform pose{ToKit(orn), ToKit(capsule.pos)};
  // h is the full height with both caps, while the kit takes half the straight part: h 2 and r 0.4
  // give 1 - 0.4 = 0.6.
  Sweep(KitGeometry::Capsule(capsule.r, capsule.h * 0.5f - capsule.r), pose, move, callback, groups);
}

namespace {
// Overlaps of one actor's shapes with any other actor.
class OthersOnly : public KitQueryFilterCallback {
 public:
  explicit OthersOnly(const KitRigidActor *self) : self_(self) {}
  KIT_QUERY_HIT_TYPE preFilter(const KitFilterData &, const KitShape *, const KitRigidActor *actor, UShort &) override {
    // The actor's own shapes overlap themselves and often each other, so without this test the
    // answer would nearly always be true.
    return actor == self_ ? KIT_HIT_NONE : KIT_HIT_TOUCH;
  }
  // Required by the interface; the query in Actor::cuts does not set KIT_QUERY_POSTFILTER, so
  // preFilter alone decides.
  KIT_QUERY_HIT_TYPE postFilter(const KitFilterData &, const KitQueryHit &) override { return KIT_HIT_TOUCH; }

 private:
  const KitRigidActor *self_;
};
}  // namespace

Bool Actor::cuts(UInt groups) const {
  KitRigidActor *a = kit();
  if (!a || !Physics.created() || !groups) return false;
  ReadLock lock;
  OthersOnly filter(a);
  Matrix global = FromKit(a->getGlobalPose());
  KitShape *shapes[32];
  // Walks the shapes from the last to the first in batches of at most 32, so any number fits the
  // fixed array. With 70 shapes the batches start at 38, 6 and 0, and count goes 70, 38, 6, 0.
  for (Int count = a->getNbShapes(); count > 0;) {
    Int start = count > 32 ? count - 32 : 0;
    Int n = a->getShapes(shapes, count - start, start);
    for (Int i = n - 1; i >= 0; --i) {
      const KitShape &s = *shapes[i];
      KIT_GEOMETRY type = s.getGeometryType();
      // Only these geometries are used as the query volume; other shapes of the actor, triangle
      // meshes among them, are skipped and cannot make the result true.
      if (type != KIT_GEOMETRY_SPHERE && type != KIT_GEOMETRY_CAPSULE && type != KIT_GEOMETRY_BOX &&
          type != KIT_GEOMETRY_CONVEXMESH)
        continue;
      // Local pose first, then the actor's: the product takes the shape from its own space through
      // the actor into the world. Swapping the two would turn the shape's offset wrongly on a
      // rotated actor.
      Matrix pose = FromKit(s.getLocalPose());
      pose.mul(global);
      KitHitBuffer<KitOverlapHit> hits;
      if (Physx.scene->overlap(s.getGeometry(), ToKit(pose), hits,
                               Filter(groups, KIT_QUERY_STATIC | KIT_QUERY_DYNAMIC | KIT_QUERY_PREFILTER |
                                                  KIT_QUERY_ANY_HIT | KIT_QUERY_NO_BLOCK),
                               &filter))
        return true;
    }
    count = start;
  }
  return false;
}
}  // namespace Ko
