#pragma once
// Inside the kit: what its source files share of the Bullet side, the registry of live objects
// and the lock that guards them.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "engine/platform/physics/physics_bullet.h"

namespace Ko::Platform {
// Marks the collision objects this layer made, so that foreign Bullet objects are never read
// as actors.
constexpr int kActorTag = 0x4B495431;

inline btVector3 Bt(const KitVec &v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion Bt(const KitQuat &q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline btTransform Bt(const KitTransform &t) { return btTransform(Bt(t.q), Bt(t.p)); }
inline KitVec Kit(const btVector3 &v) { return {v.x(), v.y(), v.z()}; }
inline KitQuat Kit(const btQuaternion &q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline KitTransform Kit(const btTransform &t) { return {Kit(t.getRotation()), Kit(t.getOrigin())}; }

inline Bool Finite(const KitVec &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A pose with finite numbers and a rotation of about unit length (Bullet turns any other into
// numbers that are not).
inline Bool Finite(const KitTransform &t) {
  if (!Finite(t.p) || !std::isfinite(t.q.x) || !std::isfinite(t.q.y) || !std::isfinite(t.q.z) ||
      !std::isfinite(t.q.w))
    return false;
  double n = double(t.q.x) * t.q.x + double(t.q.y) * t.q.y + double(t.q.z) * t.q.z + double(t.q.w) * t.q.w;
  return n > 0.5 && n < 2;
}
// Within a micrometre and a microradian of none. The basis rather than the quaternion's w, which
// as cos(angle / 2) stays within a millionth of 1 for turns of up to 3 milliradians.
inline Bool IsIdentity(const btTransform &t) {
  const btScalar eps = 1e-6f;
  if (t.getOrigin().length2() > eps * eps) return false;
  const btMatrix3x3 &b = t.getBasis();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(b[i][j] - (i == j ? 1 : 0)) > eps) return false;
  return true;
}

// The Bullet shape of a sphere, capsule, box or convex mesh geometry, the caller's to delete;
// null for the other types.
btConvexShape *MakeConvexShape(const KitGeometry &g);

// Hands an error to the foundation's callback, when there is a foundation.
void Report(Int code, const char *message, const char *file, Int line);
#define KIT_REPORT(code, message) Report(code, message, __FILE__, __LINE__)

// Guards the kit's objects against writers on several threads, and the queue of writes made
// while a step runs.
inline std::recursive_mutex &KitMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
using KitLock = std::lock_guard<std::recursive_mutex>;

struct KitRegistry;
inline KitRegistry *g_registry = nullptr;

// The live objects of the one physics object, released with it.
struct KitRegistry {
  std::vector<KitScene *> scenes;
  std::vector<KitRigidActor *> actors;
  std::vector<KitMaterial *> materials;
  std::vector<KitConvexMesh *> convex_meshes;
  std::vector<KitTriangleMesh *> triangle_meshes;
  std::vector<KitJoint *> joints;
  Int busy = 0;  // scenes whose step runs or whose reports are being delivered
  std::vector<std::function<void()>> deferred;  // writes waiting for the running step

  // A write to something a step may read waits while one runs. Under KitMutex.
  static Bool MustWait(Bool seen_by_step) { return seen_by_step && g_registry && g_registry->busy > 0; }
  template <typename F> static void Queue(F &&write) { g_registry->deferred.emplace_back(std::forward<F>(write)); }
  // Under KitMutex before a query: the writes queued while the steps ran apply now that every
  // running step is done, so the query sees them. Writes of report callbacks and of an outer
  // query's callbacks keep waiting for their end.
  static void ApplyBeforeQuery();
  static void ApplyDeferred() {
    while (g_registry && g_registry->busy == 0 && !g_registry->deferred.empty()) {
      std::vector<std::function<void()>> writes;
      writes.swap(g_registry->deferred);
      for (auto &write : writes) write();
    }
  }
  // The step sees actors in a scene, and those joining one.
  static Bool Seen(const KitRigidActor &actor) { return actor.scene_ || actor.joining_; }
  // The flags a shape takes part in the step by, not those its waiting writes will leave.
  static Byte Flags(const KitShape &shape) { return shape.flags_; }
  template <typename M> static void AddRef(M &mesh) { mesh.addRef(); }
  template <typename M> static void ReleaseRef(M &mesh) { mesh.releaseRef(); }
  static void *BulletOf(const KitTriangleMesh &mesh) { return mesh.bt_; }

  template <typename T> static void Add(std::vector<T *> &list, T *object) {
    object->slot_ = Int(list.size());
    list.push_back(object);
  }
  template <typename T> static void Remove(std::vector<T *> &list, T *object) {
    Int slot = object->slot_;
    if (slot < 0 || slot >= Int(list.size()) || list[size_t(slot)] != object) return;
    list[size_t(slot)] = list.back();
    list[size_t(slot)]->slot_ = slot;
    list.pop_back();
    object->slot_ = -1;
  }
  static KitRigidActor *ActorOf(const btCollisionObject *object) {
    if (!object || object->getUserIndex() != kActorTag) return nullptr;
    return static_cast<KitRigidActor *>(object->getUserPointer());
  }
  static btRigidBody *Body(const KitRigidActor &actor) { return static_cast<btRigidBody *>(actor.body_); }
  // The actor's body moved, turned, changed shape or kind: the next step works its box and
  // velocities out again.
  static void Unsettle(KitRigidActor &actor) { actor.box_stands_ = actor.velocity_stands_ = false; }
  static Bool &BoxStands(KitRigidActor &actor) { return actor.box_stands_; }
  static Bool VelocityStands(const KitRigidActor &actor, Flt step) {
    return actor.velocity_stands_ && actor.velocity_step_ == step;
  }
  // After the body's velocities were worked out over `step`, from a pose that had not moved
  // (`still`) or had.
  static void VelocityStood(KitRigidActor &actor, Flt step, Bool still) {
    actor.velocity_stands_ = still;
    actor.velocity_step_ = step;
  }
  static btCollisionShape *Shape(const KitShape &shape) { return static_cast<btCollisionShape *>(shape.bt_); }
  static KitShape *ShapeAt(const KitRigidActor &actor, int child_index) {
    if (!actor.shapes_count_) return nullptr;
    if (actor.compound_ && child_index >= 0 && child_index < actor.shapes_count_) return actor.shapes_[child_index];
    return actor.shapes_[0];
  }
  static UInt Attributes(const KitRigidActor &actor) {
    UInt attributes = KIT_FILTER_OBJECT_RIGID_STATIC;
    if (actor.type_ == KIT_RIGID_DYNAMIC) {
      attributes = KIT_FILTER_OBJECT_RIGID_DYNAMIC;
      if (static_cast<const KitRigidDynamic &>(actor).body_flags_ & KIT_BODY_KINEMATIC)
        attributes |= KIT_FILTER_OBJECT_KINEMATIC;
    }
    if (actor.triggers()) attributes |= KIT_FILTER_OBJECT_TRIGGER;
    return attributes;
  }
  // A dynamic body that is not kinematic.
  static Bool Moves(const KitRigidActor &actor) {
    return actor.type_ == KIT_RIGID_DYNAMIC &&
           !(static_cast<const KitRigidDynamic &>(actor).body_flags_ & KIT_BODY_KINEMATIC);
  }
  static btDiscreteDynamicsWorld &World(KitScene &scene);
  static const btDiscreteDynamicsWorld &World(const KitScene &scene) { return World(const_cast<KitScene &>(scene)); }
  // Waits until the scene's started step has run (at once without one); never under KitMutex
  // while others may need it.
  static void WaitForStep(const KitScene &scene);
  static Bool StepDone(const KitScene &scene);
  // Held by the step while it runs and by readers of the Bullet world.
  static std::shared_mutex &Access(const KitScene &scene);
  static const KitTransform &CMass(const KitRigidActor &actor) { return actor.cmass_; }
  static KitShape *const *Shapes(const KitRigidActor &actor) { return actor.shapes_; }
  static Int ShapeCount(const KitRigidActor &actor) { return actor.shapes_count_; }
  // Joints: changes wait for every scene's step; a joint follows its actors into and out of
  // scenes and mass frames, breaks when an actor goes, and is checked after every step.
  static void WaitForSteps();
  template <typename J>
  static J *NewJoint(KIT_JOINT_TYPE type, KitRigidActor *a, const KitFrame &fa, KitRigidActor *b, const KitFrame &fb) {
    J *joint = new J(type, a, fa, b, fb);
    Add(g_registry->joints, static_cast<KitJoint *>(joint));
    return joint;
  }
  static void DeleteJoint(KitJoint *joint);
  static void Rebuild(KitJoint &joint);
  static void JointsFollow(const KitRigidActor &actor);
  static void JointsLose(const KitRigidActor &actor);
  static void JointsBeforeStep(KitScene &scene, Flt elapsed);
  static void JointsAfterStep(KitScene &scene);  // on the stepping thread
  static void JointsFetched(KitScene &scene, KitSimulationEventCallback *events);
  // Where shape i of the actor is, from its body's pose.
  static btTransform ShapePose(const KitRigidActor &actor, Int i) {
    const btTransform &body = Body(actor)->getWorldTransform();
    if (!actor.compound_) return body;
    return body * static_cast<const btCompoundShape *>(actor.compound_)->getChildTransform(i);
  }
  static std::vector<KitRigidDynamic *> &Targets(KitScene &scene);
  // The pair filter's answer for two actors, from their first shapes; false when they make no pair.
  static Bool Filter(KitFilterShader shader, const KitRigidActor &a, const KitRigidActor &b, UShort &pair_flags) {
    pair_flags = 0;
    if (!a.shapes_count_ || !b.shapes_count_) return false;
    UShort verdict = shader(Attributes(a), a.shapes_[0]->simulation_filter_, Attributes(b),
                            b.shapes_[0]->simulation_filter_, pair_flags);
    return (verdict & (KIT_FILTER_KILL | KIT_FILTER_SUPPRESS)) == 0;
  }
};

// After KitLock: queues the write and returns when a running step may read what it changes.
#define KIT_WAIT_FOR_STEP(seen_by_step, ...)         \
  if (KitRegistry::MustWait(seen_by_step)) {         \
    KitRegistry::Queue([=, this] { __VA_ARGS__; });  \
    return;                                          \
  }
}  // namespace Ko::Platform
