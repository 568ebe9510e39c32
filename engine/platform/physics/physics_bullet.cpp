/*
 * Implements the kit's physics objects on top of Bullet. The registry and the global pointers are
 * shared state under KitMutex, which methods take again while they hold it. simulate copies what
 * readers will see and hands the step to a dispatcher; runTask steps Bullet and gathers contact
 * reports; fetchResults applies the writes queued meanwhile and delivers the reports. Setters
 * therefore act at once or queue themselves until the step is over, and getters of moving bodies
 * read the copy. A body's Bullet pose is its mass frame, so poses are converted through cmass_ on
 * the way in and out.
 */
#include "engine/platform/physics/physics_bullet.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/platform/physics/physics_bullet_cooked.h"
#include "engine/platform/physics/physics_bullet_inner.h"

namespace Ko::Platform {
namespace {
// Below this tangential speed (m/s) a new contact point takes static friction.
constexpr btScalar kSlidingSpeed = 0.05f;

// Bullet's blocks -------------------------------------------------------------------------------

// Every Bullet block carries the callback that handed it out, so blocks made before or after a
// foundation are given back the way they came.
struct BlockHeader {
  // Null when operator new supplied the block. It is kept per block because g_allocator may hold
  // another callback by the time the block comes back.
  KitAllocatorCallback *owner;
  void *raw;
};
// BulletAlloc reserves one header in front of the aligned block. At 16 bytes the header is aligned
// as well, since blocks are aligned to 16 or more.
static_assert(sizeof(BlockHeader) == 16);
std::atomic<KitAllocatorCallback *> g_allocator{nullptr};

// Over-allocates, rounds up past room for the header and stores the header directly below the
// returned address. With size 100 and alignment 16 the total is 132; if raw is 0x1008, p becomes
// 0x1020, the header sits at 0x1010 and the block ends at 0x1084, inside the raw end at 0x108C.
// The mask needs a power of two as alignment. A size that would overflow the sum gives null.
void *BulletAlloc(size_t size, int alignment) {
  size_t align = alignment > 16 ? size_t(alignment) : 16;
  if (size > SIZE_MAX - align - sizeof(BlockHeader)) return nullptr;
  size_t total = size + align + sizeof(BlockHeader);
  KitAllocatorCallback *owner = g_allocator.load(std::memory_order_acquire);
  void *raw = owner ? owner->allocate(total, "Bullet", __FILE__, __LINE__) : ::operator new(total, std::nothrow);
  if (!raw) return nullptr;
  uintptr_t p = (uintptr_t(raw) + sizeof(BlockHeader) + align - 1) & ~uintptr_t(align - 1);
  BlockHeader *header = reinterpret_cast<BlockHeader *>(p) - 1;
  header->owner = owner;
  header->raw = raw;
  return reinterpret_cast<void *>(p);
}
// The header decides who takes the block back, not the current g_allocator. An allocator callback
// therefore has to outlive the blocks it handed out, even after its foundation is released.
void BulletFree(void *block) {
  if (!block) return;
  BlockHeader *header = static_cast<BlockHeader *>(block) - 1;
  if (header->owner) header->owner->deallocate(header->raw);
  else ::operator delete(header->raw);
}
// The comma expression installs the hooks during static initialisation. g_allocator is still null
// then, so blocks asked for before a foundation exists come from operator new.
[[maybe_unused]] const Bool g_hooks_installed = (btAlignedAllocSetCustomAligned(BulletAlloc, BulletFree), true);

// Errors ---------------------------------------------------------------------------------------

KitFoundation *g_foundation = nullptr;
// One physics object at a time: KitCreatePhysics refuses a second one, and the foundation refuses
// to go while this is set.
KitPhysics *g_physics = nullptr;

}  // namespace

// Messages go through the foundation's callback, so without a foundation they are dropped. The
// create functions call the callback they were given instead, because g_foundation may be null or
// another one there.
void Report(Int code, const char *message, const char *file, Int line) {
  if (g_foundation) g_foundation->errorCallback().reportError(code, message, file, line);
}

namespace {
// One shape shared by the bodies that have none of their own, since Bullet needs a shape on each
// body. It is static and must not be deleted with an actor.
btEmptyShape &EmptyShape() {
  static btEmptyShape shape;
  return shape;
}

Flt Combine(KIT_COMBINE mode, Flt a, Flt b) {
  switch (mode) {
    case KIT_COMBINE_MIN: return std::min(a, b);
    case KIT_COMBINE_MULTIPLY: return a * b;
    case KIT_COMBINE_MAX: return std::max(a, b);
    default: return (a + b) * 0.5f;
  }
}

// A triangle mesh's Bullet side: its arrays as Bullet reads them, and its tree.
struct TriangleMeshBullet {
  btTriangleIndexVertexArray vertices;
  // The tree reads through vertices, which in turn points into the arrays of the KitTriangleMesh.
  // The destructor body deletes the tree while vertices still exists, and the mesh has to delete
  // this struct before its arrays.
  btBvhTriangleMeshShape *tree = nullptr;
  ~TriangleMeshBullet() { delete tree; }
};

// Contacts take their friction and restitution from the two shapes' first materials.
bool MaterialContact(btManifoldPoint &point, const btCollisionObjectWrapper *wrap0, int, int index0,
                     const btCollisionObjectWrapper *wrap1, int, int index1) {
  const btCollisionObject *object0 = wrap0->getCollisionObject(), *object1 = wrap1->getCollisionObject();
  KitRigidActor *actor0 = KitRegistry::ActorOf(object0), *actor1 = KitRegistry::ActorOf(object1);
  // Returning here leaves the friction and restitution that Bullet worked out from the two bodies,
  // which applyResponse set from their first materials.
  if (!actor0 || !actor1) return false;
  KitShape *shape0 = KitRegistry::ShapeAt(*actor0, index0), *shape1 = KitRegistry::ShapeAt(*actor1, index1);
  KitMaterial *m0 = shape0 ? shape0->getMaterial() : nullptr, *m1 = shape1 ? shape1->getMaterial() : nullptr;
  if (!m0 || !m1) return false;

  // Velocity of object 0 relative to object 1 at the contact, spin included, which is why the
  // points are taken relative to the centres of mass. An object that is no rigid body adds
  // nothing.
  btVector3 velocity(0, 0, 0);
  if (const btRigidBody *body = btRigidBody::upcast(object0))
    velocity += body->getVelocityInLocalPoint(point.getPositionWorldOnA() - body->getCenterOfMassPosition());
  if (const btRigidBody *body = btRigidBody::upcast(object1))
    velocity -= body->getVelocityInLocalPoint(point.getPositionWorldOnB() - body->getCenterOfMassPosition());
  const btVector3 &n = point.m_normalWorldOnB;
  btVector3 tangential = velocity - n * velocity.dot(n);
  // Squares are compared to save the root: 0.05 m/s becomes 0.0025. Dynamic friction applies above
  // that, static friction at or below it.
  Bool sliding = tangential.length2() > kSlidingSpeed * kSlidingSpeed;

  // When the two materials ask for different modes, the one with the larger enum value wins.
  // Reordering the KIT_COMBINE values would change how mixed pairs behave.
  KIT_COMBINE friction_mode = std::max(m0->getFrictionCombineMode(), m1->getFrictionCombineMode());
  KIT_COMBINE restitution_mode = std::max(m0->getRestitutionCombineMode(), m1->getRestitutionCombineMode());
  point.m_combinedFriction =
      sliding ? Combine(friction_mode, m0->getDynamicFriction(), m1->getDynamicFriction())
              : Combine(friction_mode, m0->getStaticFriction(), m1->getStaticFriction());
  point.m_combinedRestitution = Combine(restitution_mode, m0->getRestitution(), m1->getRestitution());
  return true;
}

// Bullet's damping keeps (1 - d)^t of the velocity; the kit's d per second is close to e^(-d t).
btScalar BulletDamping(Flt damping) { return btScalar(1 - std::exp(-std::max(damping, 0.0f))); }
}  // namespace

// Foundation, physics, cooking ---------------------------------------------------------------------

KitFoundation *KitCreateFoundation(UInt version, KitAllocatorCallback &allocator, KitErrorCallback &errors) {
  // Version and duplicate errors go to the callback passed in, as no foundation of this call
  // exists yet. The allocator is published after the foundation was made, so Bullet does not see
  // it when creation fails.
  if (version != KitFoundationVersion) {
    errors.reportError(KIT_ERROR_INVALID_PARAMETER, "Wrong foundation version", __FILE__, __LINE__);
    return nullptr;
  }
  if (g_foundation) {
    errors.reportError(KIT_ERROR_INVALID_OPERATION, "A foundation exists already", __FILE__, __LINE__);
    return nullptr;
  }
  g_foundation = new (std::nothrow) KitFoundation(allocator, errors);
  if (g_foundation) g_allocator.store(&allocator, std::memory_order_release);
  return g_foundation;
}

KitFoundation *KitGetFoundation() { return g_foundation; }

// Refused while a physics object lives. Afterwards new Bullet blocks come from operator new again,
// while blocks still out go back to the callback named in their headers.
void KitFoundation::release() {
  if (g_physics) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "The foundation is still in use by the physics object");
    return;
  }
  g_allocator.store(nullptr, std::memory_order_release);
  if (g_foundation == this) g_foundation = nullptr;
  delete this;
}

KitPhysics *KitCreatePhysics(UInt version, KitFoundation &foundation, const KitTolerancesScale &scale, Bool) {
  if (version != KitPhysicsVersion) {
    foundation.errorCallback().reportError(KIT_ERROR_INVALID_PARAMETER, "Wrong physics version", __FILE__, __LINE__);
    return nullptr;
  }
  if (&foundation != g_foundation || g_physics) {
    foundation.errorCallback().reportError(KIT_ERROR_INVALID_OPERATION, "Physics exists already", __FILE__, __LINE__);
    return nullptr;
  }
  // Written as !(x > 0) so that NaN is refused along with zero and negative values.
  if (!(scale.length > 0) || !(scale.speed > 0) || !(scale.mass > 0)) {
    foundation.errorCallback().reportError(KIT_ERROR_INVALID_PARAMETER, "Invalid tolerances scale", __FILE__, __LINE__);
    return nullptr;
  }
  // The registry comes first because the methods of the physics object use it. If the object
  // itself cannot be made, the registry is taken down again, so the two exist together or not at
  // all.
  g_registry = new (std::nothrow) KitRegistry;
  if (!g_registry) return nullptr;
  g_physics = new (std::nothrow) KitPhysics(foundation, scale);
  if (!g_physics) {
    delete g_registry;
    g_registry = nullptr;
  }
  return g_physics;
}

void KitRegisterArticulations(KitPhysics &) {}
void KitRegisterHeightFields(KitPhysics &) {}

// Scenes first (they let go of their actors), then joints, actors and materials.
void KitPhysics::release() {
  // The releases called below take KitMutex again, so the lock has to be recursive.
  KitLock lock(KitMutex());
  if (g_registry) {
    // Scenes first: their actors leave, and the joints' constraints with them.
    while (!g_registry->scenes.empty()) g_registry->scenes.back()->release();
    while (!g_registry->joints.empty()) KitRegistry::DeleteJoint(g_registry->joints.back());
    while (!g_registry->actors.empty()) g_registry->actors.back()->release();
    // Materials and meshes are deleted whatever their reference count says. That works because the
    // actors are gone by now: a shape's destructor still gives back its materials and its mesh, so
    // those have to outlive it.
    while (!g_registry->materials.empty()) {
      KitMaterial *material = g_registry->materials.back();
      KitRegistry::Remove(g_registry->materials, material);
      delete material;
    }
    while (!g_registry->convex_meshes.empty()) {
      KitConvexMesh *mesh = g_registry->convex_meshes.back();
      KitRegistry::Remove(g_registry->convex_meshes, mesh);
      delete mesh;
    }
    while (!g_registry->triangle_meshes.empty()) {
      KitTriangleMesh *mesh = g_registry->triangle_meshes.back();
      KitRegistry::Remove(g_registry->triangle_meshes, mesh);
      delete mesh;
    }
    delete g_registry;
    g_registry = nullptr;
  }
  if (g_physics == this) g_physics = nullptr;
  delete this;
}

KitCooking *KitCreateCooking(UInt version, KitFoundation &foundation, const KitCookingParams &params) {
  if (version != KitPhysicsVersion) {
    foundation.errorCallback().reportError(KIT_ERROR_INVALID_PARAMETER, "Wrong cooking version", __FILE__, __LINE__);
    return nullptr;
  }
  return new (std::nothrow) KitCooking(params);
}

void KitCooking::release() { delete this; }

Bool KitCooking::cookConvexMesh(const KitConvexMeshDesc &desc, KitOutputStream &stream) const {
  Cooked::Convex mesh;
  if (!Cooked::FromDesc(desc, params_.planeTolerance, mesh)) return false;
  Cooked::Write(mesh, stream);
  return true;
}

Bool KitCooking::cookTriangleMesh(const KitTriangleMeshDesc &desc, KitOutputStream &stream) const {
  Cooked::Triangles mesh;
  // The description speaks in negatives (suppress, disable), the cooker's parameters in positives,
  // hence the two negations.
  if (!Cooked::FromDesc(desc, !params_.suppressTriangleMeshRemapTable,
                          !(params_.meshPreprocessParams & KIT_MESH_DISABLE_CLEAN_MESH), mesh))
    return false;
  Cooked::Write(mesh, stream);
  return true;
}

// Meshes ----------------------------------------------------------------------------------------

namespace {
// An empty list gives null, which delete[] accepts. Otherwise the caller owns the array.
template <typename T> T *Copy(const std::vector<T> &values) {
  if (values.empty()) return nullptr;
  T *copy = new T[values.size()];
  std::copy(values.begin(), values.end(), copy);
  return copy;
}
// Starts from an inverted box, so the first point sets both ends. Without points the box stays
// inverted.
KitBounds BoundsOf(const std::vector<KitVec> &points) {
  btVector3 lo(SIMD_INFINITY, SIMD_INFINITY, SIMD_INFINITY), hi = -lo;
  for (const KitVec &p : points) {
    lo.setMin(Bt(p));
    hi.setMax(Bt(p));
  }
  return {Kit(lo), Kit(hi)};
}
}  // namespace

KitConvexMesh *KitPhysics::createConvexMesh(KitInputStream &stream) {
  Cooked::Convex cooked;
  // The stream is read and checked before the lock is taken, so a slow stream does not hold up
  // other threads, and a bad one leaves the registry untouched.
  if (!Cooked::Read(stream, cooked)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createConvexMesh: not a cooked convex mesh of this version");
    return nullptr;
  }
  KitLock lock(KitMutex());
  auto *mesh = new KitConvexMesh;
  mesh->vertex_count_ = Int(cooked.points.size());
  mesh->polygon_count_ = Int(cooked.polygons.size());
  mesh->index_count_ = Int(cooked.indices.size());
  mesh->vertices_ = Copy(cooked.points);
  mesh->polygons_ = Copy(cooked.polygons);
  mesh->indices_ = Copy(cooked.indices);
  mesh->bounds_ = BoundsOf(cooked.points);
  KitRegistry::Add(g_registry->convex_meshes, mesh);
  return mesh;
}

KitTriangleMesh *KitPhysics::createTriangleMesh(KitInputStream &stream) {
  Cooked::Triangles cooked;
  if (!Cooked::Read(stream, cooked)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createTriangleMesh: not a cooked triangle mesh of this version");
    return nullptr;
  }
  KitLock lock(KitMutex());
  auto *mesh = new KitTriangleMesh;
  mesh->vertex_count_ = Int(cooked.points.size());
  mesh->triangle_count_ = Int(cooked.count);
  mesh->vertices_ = Copy(cooked.points);
  mesh->triangles_ = Copy(cooked.indices);
  mesh->remap_ = Copy(cooked.remap);
  mesh->flags_ = cooked.flags;
  mesh->bounds_ = BoundsOf(cooked.points);
  // One tree for the mesh; the shapes scale it.
  auto *bullet = new TriangleMeshBullet;
  // Bullet keeps these pointers and does not copy the data, so they have to point at the mesh's
  // own arrays and not at the cooked vectors, which die with this call.
  btIndexedMesh part;
  part.m_numTriangles = mesh->triangle_count_;
  part.m_triangleIndexBase = static_cast<const unsigned char *>(mesh->triangles_);
  // Bytes per triangle: three 16-bit indices take 6, three 32-bit ones take 12. The index type
  // further down has to agree.
  part.m_triangleIndexStride = cooked.flags ? 6 : 12;
  part.m_numVertices = mesh->vertex_count_;
  part.m_vertexBase = reinterpret_cast<const unsigned char *>(mesh->vertices_);
  part.m_vertexStride = sizeof(KitVec);
  part.m_indexType = cooked.flags ? PHY_SHORT : PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  bullet->vertices.addIndexedMesh(part, part.m_indexType);
  // Building the tree is the expensive part. It happens once here, and the shapes made from this
  // mesh wrap the same tree with their own scale.
  bullet->tree = new btBvhTriangleMeshShape(&bullet->vertices, true);
  mesh->bt_ = bullet;
  KitRegistry::Add(g_registry->triangle_meshes, mesh);
  return mesh;
}

UInt KitPhysics::getNbConvexMeshes() const {
  KitLock lock(KitMutex());
  return g_registry ? UInt(g_registry->convex_meshes.size()) : 0;
}
UInt KitPhysics::getNbTriangleMeshes() const {
  KitLock lock(KitMutex());
  return g_registry ? UInt(g_registry->triangle_meshes.size()) : 0;
}

Bool KitConvexMesh::getPolygonData(UInt index, KitHullPolygon &data) const {
  if (index >= UInt(polygon_count_)) return false;
  data = polygons_[index];
  return true;
}

// Computed at scale 1 and unit density, so mass equals the volume and the inertia belongs to that
// mass.
void KitConvexMesh::getMassInformation(Flt &mass, Flt (&inertia)[9], KitVec &centre) const {
  Cooked::HullMass(vertices_, polygons_, UInt(polygon_count_), indices_, {1, 1, 1}, mass, centre, inertia);
}

KitConvexMesh::~KitConvexMesh() {
  delete[] vertices_;
  delete[] polygons_;
  delete[] indices_;
}

void KitConvexMesh::release() {
  KitLock lock(KitMutex());
  releaseRef();
}

// Creator and shapes each count as a holder. A mesh released by its creator therefore stays alive,
// and listed in the registry, until the last shape using it lets go. The caller holds KitMutex,
// which guards the plain counter.
void KitConvexMesh::releaseRef() {
  if (--refs_ > 0) return;
  if (g_registry) KitRegistry::Remove(g_registry->convex_meshes, this);
  delete this;
}

// The index array is packed bytes: triangle 2, corner 1 is index 7, at byte 14 with 16-bit and at
// byte 28 with 32-bit indices. memcpy reads it without needing an aligned or typed pointer.
// Neither argument is checked, so the caller keeps triangle below the count and corner below 3.
UInt KitTriangleMesh::getTriangleIndex(UInt triangle, UInt corner) const {
  const Byte *at = static_cast<const Byte *>(triangles_);
  if (flags_ & KIT_TRIANGLE_MESH_16_BIT_INDICES) {
    UShort narrow;
    std::memcpy(&narrow, at + (size_t(triangle) * 3 + corner) * 2, 2);
    return narrow;
  }
  UInt index;
  std::memcpy(&index, at + (size_t(triangle) * 3 + corner) * 4, 4);
  return index;
}

KitTriangleMesh::~KitTriangleMesh() {
  // The tree goes first because it refers to the vertex and index arrays freed next.
  delete static_cast<TriangleMeshBullet *>(bt_);
  delete[] vertices_;
  delete[] static_cast<Byte *>(triangles_);
  delete[] remap_;
}

void KitTriangleMesh::release() {
  KitLock lock(KitMutex());
  releaseRef();
}

void KitTriangleMesh::releaseRef() {
  if (--refs_ > 0) return;
  if (g_registry) KitRegistry::Remove(g_registry->triangle_meshes, this);
  delete this;
}

// Materials ---------------------------------------------------------------------------------------

KitMaterial *KitPhysics::createMaterial(Flt static_friction, Flt dynamic_friction, Flt restitution) {
  KitLock lock(KitMutex());
  // The negated comparisons refuse NaN too. Friction may exceed 1, restitution may not.
  if (!(static_friction >= 0) || !(dynamic_friction >= 0) || !(restitution >= 0 && restitution <= 1)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createMaterial: invalid coefficients");
    return nullptr;
  }
  KitMaterial *material = new (std::nothrow) KitMaterial;
  if (!material) return nullptr;
  material->static_friction_ = static_friction;
  material->dynamic_friction_ = dynamic_friction;
  material->restitution_ = restitution;
  KitRegistry::Add(g_registry->materials, material);
  return material;
}

// Contacts read materials during steps.
void KitMaterial::setStaticFriction(Flt value) {
  KitLock lock(KitMutex());
  // This pattern recurs in the setters below: while a step is running the same call is queued and
  // the method returns, otherwise it carries on. The checks that follow it therefore run when the
  // write applies, and an error in a queued call is reported then.
  KIT_WAIT_FOR_STEP(true, setStaticFriction(value));
  static_friction_ = value;
}
void KitMaterial::setDynamicFriction(Flt value) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(true, setDynamicFriction(value));
  dynamic_friction_ = value;
}
void KitMaterial::setRestitution(Flt value) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(true, setRestitution(value));
  restitution_ = value;
}
void KitMaterial::setFrictionCombineMode(KIT_COMBINE mode) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(true, setFrictionCombineMode(mode));
  friction_combine_ = mode;
}
void KitMaterial::setRestitutionCombineMode(KIT_COMBINE mode) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(true, setRestitutionCombineMode(mode));
  restitution_combine_ = mode;
}

void KitMaterial::release() {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(true, release());
  releaseRef();
}

// Shapes hold references as well, so a material released by its creator goes on working in the
// shapes that use it.
void KitMaterial::releaseRef() {
  if (--refs_ > 0) return;
  if (g_registry) KitRegistry::Remove(g_registry->materials, this);
  delete this;
}

// Geometry and shapes -------------------------------------------------------------------------------

KitGeometry KitGeometry::Sphere(Flt radius) {
  KitGeometry g;
  g.type = KIT_GEOMETRY_SPHERE;
  g.radius = radius;
  return g;
}
KitGeometry KitGeometry::Plane() {
  KitGeometry g;
  g.type = KIT_GEOMETRY_PLANE;
  return g;
}
KitGeometry KitGeometry::Capsule(Flt radius, Flt half_height) {
  KitGeometry g;
  g.type = KIT_GEOMETRY_CAPSULE;
  g.radius = radius;
  g.halfHeight = half_height;
  return g;
}
KitGeometry KitGeometry::Box(Flt hx, Flt hy, Flt hz) {
  KitGeometry g;
  g.type = KIT_GEOMETRY_BOX;
  g.halfExtents = {hx, hy, hz};
  return g;
}
// The geometry stores the bare pointer. A reference is taken when a shape is made from it, so
// until then the caller has to keep the mesh alive.
KitGeometry KitGeometry::ConvexMesh(KitConvexMesh *mesh, const KitVec &scale) {
  KitGeometry g;
  g.type = KIT_GEOMETRY_CONVEXMESH;
  g.convexMesh = mesh;
  g.scale = scale;
  return g;
}
KitGeometry KitGeometry::TriangleMesh(KitTriangleMesh *mesh, const KitVec &scale) {
  KitGeometry g;
  g.type = KIT_GEOMETRY_TRIANGLEMESH;
  g.triangleMesh = mesh;
  g.scale = scale;
  return g;
}

Bool KitGeometry::isValid() const {
  auto positive = [](Flt v) { return std::isfinite(v) && v > 0; };
  switch (type) {
    case KIT_GEOMETRY_SPHERE: return positive(radius);
    case KIT_GEOMETRY_PLANE: return true;
    // A half height of 0 is allowed and leaves a sphere. Infinite and NaN sizes fail in the finite
    // checks.
    case KIT_GEOMETRY_CAPSULE: return positive(radius) && std::isfinite(halfHeight) && halfHeight >= 0;
    case KIT_GEOMETRY_BOX: return positive(halfExtents.x) && positive(halfExtents.y) && positive(halfExtents.z);
    case KIT_GEOMETRY_CONVEXMESH: return convexMesh && positive(scale.x) && positive(scale.y) && positive(scale.z);
    case KIT_GEOMETRY_TRIANGLEMESH:
      return triangleMesh && positive(scale.x) && positive(scale.y) && positive(scale.z);
    default: return false;
  }
}

namespace {
// Convex hulls keep a thin margin outside their points: Bullet's distance tests need one.
constexpr btScalar kHullMargin = 0.005f;
}  // namespace

btConvexShape *MakeConvexShape(const KitGeometry &g) {
  switch (g.type) {
    case KIT_GEOMETRY_CONVEXMESH: {
      const KitConvexMesh &mesh = *g.convexMesh;
      auto *hull = new btConvexHullShape();
      // false puts off the bounding box, which would otherwise be worked out again for each point.
      // It is computed once below, after scale and margin are set, since both change it.
      for (UInt i = 0; i < mesh.getNbVertices(); ++i) hull->addPoint(Bt(mesh.getVertices()[i]), false);
      hull->setLocalScaling(Bt(g.scale));
      hull->setMargin(kHullMargin);
      hull->recalcLocalAabb();
      return hull;
    }
    case KIT_GEOMETRY_SPHERE: return new btSphereShape(g.radius);
    // Bullet's capsule height is the distance between the two cap centres. Radius 0.5 and half
    // height 1 give a cylinder 2 long and a capsule 3 long, lying along X.
    case KIT_GEOMETRY_CAPSULE: return new btCapsuleShapeX(g.radius, 2 * g.halfHeight);
    case KIT_GEOMETRY_BOX: {
      auto *box = new btBoxShape(Bt(g.halfExtents));
      // The margin lies inside the box; a thin box needs a thinner one.
      btScalar smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
      // For a half extent of 0.02 the margin is held to 0.01 at most, so the core box inside the
      // margin keeps a positive size.
      if (box->getMargin() > smallest * 0.5f) box->setMargin(smallest * 0.5f);
      return box;
    }
    // Planes and triangle meshes end up here; callers have to handle the null.
    default: return nullptr;
  }
}

namespace {
// A shape holds the mesh it uses.
void Hold(const KitGeometry &g) {
  // Hold and LetGo have to come in pairs for the same geometry value. For the types without a mesh
  // both do nothing.
  if (g.type == KIT_GEOMETRY_CONVEXMESH) KitRegistry::AddRef(*g.convexMesh);
  if (g.type == KIT_GEOMETRY_TRIANGLEMESH) KitRegistry::AddRef(*g.triangleMesh);
}
void LetGo(const KitGeometry &g) {
  if (g.type == KIT_GEOMETRY_CONVEXMESH) KitRegistry::ReleaseRef(*g.convexMesh);
  if (g.type == KIT_GEOMETRY_TRIANGLEMESH) KitRegistry::ReleaseRef(*g.triangleMesh);
}

// The Bullet shape of a geometry; a plane's depends on its pose and is made by the actor.
btCollisionShape *MakeShape(const KitGeometry &g, KitShape *owner) {
  btCollisionShape *shape = nullptr;
  if (g.type == KIT_GEOMETRY_TRIANGLEMESH) {
    // The scaled shape is a thin wrapper that refers to the mesh's one tree and does not own it.
    // It must be deleted before the shape lets go of the mesh.
    auto *bullet = static_cast<TriangleMeshBullet *>(KitRegistry::BulletOf(*g.triangleMesh));
    shape = new btScaledBvhTriangleMeshShape(bullet->tree, Bt(g.scale));
  } else {
    shape = MakeConvexShape(g);
    if (!shape) return nullptr;
  }
  shape->setUserPointer(owner);
  return shape;
}
}  // namespace

// The mesh is held before the Bullet shape is built on it. For a plane bt_ stays null here,
// because the plane has to be expressed in the body's space; the actor's rebuild fills it in.
// wanted_ starts equal to flags_ and runs ahead of it while flag writes wait.
KitShape::KitShape(KitRigidActor &actor, const KitGeometry &geometry, Byte flags)
    : actor_(&actor), geometry_(geometry), flags_(flags), wanted_(flags) {
  Hold(geometry_);
  bt_ = MakeShape(geometry, this);
}

// The Bullet shape goes before the mesh reference: if this shape is the last holder, LetGo deletes
// the mesh and the tree the Bullet shape refers to.
KitShape::~KitShape() {
  clearMaterials();
  delete KitRegistry::Shape(*this);
  LetGo(geometry_);
}

void KitShape::clearMaterials() {
  for (Int i = 0; i < materials_count_; ++i) materials_[i]->releaseRef();
  materials_count_ = 0;
}

Bool KitShape::setGeometry(const KitGeometry &geometry) {
  KitLock lock(KitMutex());
  if (geometry.type != geometry_.type || !geometry.isValid()) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setGeometry: another type or an invalid geometry");
    return false;
  }
  // The request passed its checks, so true is returned although the change is still to come. The
  // extra hold keeps the mesh alive in between, even if its creator releases it, and is given back
  // once the shape has taken its own.
  if (KitRegistry::MustWait(KitRegistry::Seen(*actor_))) {
    Hold(geometry);  // until the write applies
    KitRegistry::Queue([=, this] {
      setGeometry(geometry);
      LetGo(geometry);
    });
    return true;
  }
  btCollisionShape *old = KitRegistry::Shape(*this);
  // New before old: when both use the same mesh, for instance with another scale, letting go first
  // could drop the count to 0 and delete the mesh about to be used.
  Hold(geometry);
  LetGo(geometry_);
  geometry_ = geometry;
  // A plane has no size to change, so its Bullet shape stays. For the others rebuild has to run
  // between making the new shape and deleting the old one, as the body or its compound still
  // points at the old one until then.
  if (geometry.type != KIT_GEOMETRY_PLANE) {
    bt_ = MakeShape(geometry, this);
    actor_->rebuild();
    delete old;
  }
  return true;
}

void KitShape::setLocalPose(const KitTransform &pose) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*actor_), setLocalPose(pose));
  if (!Finite(pose)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setLocalPose: invalid pose");
    return;
  }
  local_pose_ = pose;
  // The local pose is baked into the compound's child transform, or into a plane's normal and
  // constant, so the actor's Bullet shape is made anew.
  actor_->rebuild();
}

void KitShape::setFlag(KIT_SHAPE_FLAG flag, Bool on) {
  KitLock lock(KitMutex());
  // Against the flags the earlier writes leave.
  setFlags(on ? Byte(wanted_ | flag) : Byte(wanted_ & ~flag));
}

void KitShape::setSimulationFilterData(const KitFilterData &data) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*actor_), setSimulationFilterData(data));
  simulation_filter_ = data;
}

void KitShape::setQueryFilterData(const KitFilterData &data) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*actor_), setQueryFilterData(data));
  query_filter_ = data;
}

void KitShape::setFlags(Byte flags) {
  KitLock lock(KitMutex());
  if ((flags & KIT_SHAPE_SIMULATION) && (flags & KIT_SHAPE_TRIGGER)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "A shape cannot both simulate and trigger");
    return;
  }
  // Recorded at once, even when applying has to wait. Two setFlag calls during one step then build
  // on each other: the second starts from the first one's result and not from flags_, which still
  // shows the old state.
  wanted_ = flags;
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*actor_), applyFlags(flags));
  applyFlags(flags);
}

void KitShape::applyFlags(Byte flags) {
  KitLock lock(KitMutex());
  // Bits that differ between old and new. A change of simulation or trigger alters whether the
  // body pushes and which pairs it may form; for other flags storing the value is enough.
  Byte changed = flags_ ^ flags;
  flags_ = flags;
  if (changed & (KIT_SHAPE_SIMULATION | KIT_SHAPE_TRIGGER)) {
    actor_->applyResponse();
    actor_->refilter();
  }
}

void KitShape::setMaterials(KitMaterial *const *materials, Int count) {
  KitLock lock(KitMutex());
  if (!materials || count <= 0 || count > MaxMaterials) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setMaterials: between 1 and 32 materials");
    return;
  }
  for (Int i = 0; i < count; ++i)
    if (!materials[i]) {
      KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setMaterials: null material");
      return;
    }
  if (KitRegistry::MustWait(KitRegistry::Seen(*actor_))) {
    // The caller's array may be gone when the queued write runs, so the list is copied into the
    // closure.
    std::vector<KitMaterial *> list(materials, materials + count);
    KitRegistry::Queue([this, list] { setMaterials(list.data(), Int(list.size())); });
    return;
  }
  // References to the new set are taken before the old set is dropped, so a material in both does
  // not pass through a count of 0 and get deleted.
  for (Int i = 0; i < count; ++i) materials[i]->addRef();
  clearMaterials();
  for (Int i = 0; i < count; ++i) materials_[i] = materials[i];
  materials_count_ = count;
  actor_->applyResponse();
}

Int KitShape::getMaterials(KitMaterial **buffer, Int size) const {
  // A negative size survives the min and is turned into 0 on return; the loop then does not run.
  Int n = std::min(size, materials_count_);
  for (Int i = 0; i < n; ++i) buffer[i] = materials_[i];
  return std::max(n, 0);
}

// Actors --------------------------------------------------------------------------------------------

KitRigidActor::KitRigidActor(KIT_ACTOR_TYPE type, const KitTransform &pose) : type_(type) {
  // Mass 0 makes a static body in Bullet, which is what a static actor needs. KitRigidDynamic
  // turns it into a moving one in its own constructor.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &EmptyShape(), btVector3(0, 0, 0));
  btRigidBody *body = new btRigidBody(info);
  body->setUserPointer(this);
  body->setUserIndex(kActorTag);
  // With this flag Bullet calls the global contact-added callback for the body's new points, which
  // is how MaterialContact comes to set friction and restitution.
  body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  btTransform t = Bt(pose);
  body->setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the difference between these two transforms,
  // so they start out equal.
  body->setInterpolationWorldTransform(t);
  body_ = body;
}

KitRigidActor::~KitRigidActor() {
  for (Int i = 0; i < shapes_count_; ++i) delete shapes_[i];
  delete[] shapes_;
  delete KitRegistry::Body(*this);
  delete static_cast<btCompoundShape *>(compound_);
}

void KitRigidActor::release() {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), release());
  // Joints let go while the body still exists and is still in its scene. Then the scene drops its
  // touches, reports and targets of this actor, and deletion comes last, when nothing here points
  // at it any more.
  KitRegistry::JointsLose(*this);
  if (scene_) scene_->removeActor(*this);
  if (g_registry) KitRegistry::Remove(g_registry->actors, this);
  delete this;
}

KitShape *KitRigidActor::createShape(const KitGeometry &geometry, KitMaterial &material, Byte flags) {
  KitLock lock(KitMutex());
  if (!geometry.isValid()) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createShape: invalid geometry");
    return nullptr;
  }
  // The type is tested before the cast to KitRigidDynamic, which is valid for dynamic actors
  // alone. A kinematic body may carry such shapes, because it is moved by its targets and needs no
  // mass from them.
  if ((geometry.type == KIT_GEOMETRY_PLANE || geometry.type == KIT_GEOMETRY_TRIANGLEMESH) &&
      type_ == KIT_RIGID_DYNAMIC && !(static_cast<KitRigidDynamic *>(this)->body_flags_ & KIT_BODY_KINEMATIC)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createShape: a plane or a triangle mesh cannot move with a dynamic body");
    return nullptr;
  }
  if ((flags & KIT_SHAPE_SIMULATION) && (flags & KIT_SHAPE_TRIGGER)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createShape: a shape cannot both simulate and trigger");
    return nullptr;
  }
  KitShape *shape = new (std::nothrow) KitShape(*this, geometry, flags);
  if (!shape) return nullptr;
  if (KitRegistry::MustWait(KitRegistry::Seen(*this))) {
    // The shape exists at once; the actor takes it on with the other queued writes.
    KitMaterial *first = &material;
    // The caller may release the material before the queued attach runs. The reference taken here
    // is given back after attach, when the shape holds its own.
    first->addRef();  // kept until the shape holds it
    KitRegistry::Queue([this, shape, first] {
      attach(*shape, *first);
      first->releaseRef();
    });
    return shape;
  }
  return attach(*shape, material) ? shape : nullptr;
}

// Takes ownership of the shape and deletes it when the list cannot grow. Capacity goes 4, 8, 16
// and so on. The shape is entered in the list before rebuild, applyResponse and refilter, since
// all three work from that list: first the Bullet shape, then whether it pushes, then which pairs
// it may form.
Bool KitRigidActor::attach(KitShape &shape, KitMaterial &material) {
  if (shapes_count_ == shapes_capacity_) {
    Int capacity = std::max(4, shapes_capacity_ * 2);
    KitShape **grown = new (std::nothrow) KitShape *[size_t(capacity)];
    if (!grown) {
      delete &shape;
      return false;
    }
    std::copy(shapes_, shapes_ + shapes_count_, grown);
    delete[] shapes_;
    shapes_ = grown;
    shapes_capacity_ = capacity;
  }
  KitMaterial *materials[1] = {&material};
  shapes_[shapes_count_++] = &shape;
  shape.setMaterials(materials, 1);
  rebuild();
  applyResponse();
  refilter();
  return true;
}

void KitRigidActor::detachShape(KitShape &shape) {
  KitLock lock(KitMutex());
  // A queued closure that captured the reference by value would copy the whole shape; the pointer
  // keeps its identity.
  KitShape *detached = &shape;
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), detachShape(*detached));
  Int i = 0;
  while (i < shapes_count_ && shapes_[i] != &shape) ++i;
  if (i == shapes_count_) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "detachShape: not a shape of this actor");
    return;
  }
  // Closes the gap and keeps the order, because a shape's place in this list is also its child
  // index in the compound: with shapes 0, 1, 2, removing 1 moves 2 down to 1.
  std::copy(shapes_ + i + 1, shapes_ + shapes_count_, shapes_ + i);
  --shapes_count_;
  rebuild();
  applyResponse();
  refilter();
  // Gathered reports may still name the shape. They are cleared of it before the delete, as the
  // search looks at the shapes themselves.
  if (scene_) scene_->forgetReported(nullptr, &shape);
  delete &shape;
}

// Callers page through the list with start: of 40 shapes, size 32 yields 32 from start 0, then 8
// from start 32, then 0.
Int KitRigidActor::getShapes(KitShape **buffer, Int size, Int start) const {
  if (!buffer || start < 0 || start >= shapes_count_) return 0;
  Int n = std::min(size, shapes_count_ - start);
  for (Int i = 0; i < n; ++i) buffer[i] = shapes_[start + i];
  return std::max(n, 0);
}

void KitRigidActor::rebuild() {
  btRigidBody *body = KitRegistry::Body(*this);
  // The Bullet body sits at the centre of mass, so a shape's place in the body is its local pose
  // seen from the mass frame. This is why a change of cmass_ needs a rebuild too.
  btTransform to_mass = Bt(cmass_).inverse();
  // Replaced planes are collected and deleted at the very end: until then the body or the old
  // compound still refers to them.
  std::vector<btCollisionShape *> old_planes;
  // A plane's Bullet shape is the plane in the body's space, so it follows every change.
  for (Int i = 0; i < shapes_count_; ++i) {
    KitShape &s = *shapes_[i];
    if (s.geometry_.type != KIT_GEOMETRY_PLANE) continue;
    btTransform rel = to_mass * Bt(s.local_pose_);
    // The kit's plane faces +X in its own space. Turned to face up and moved to height 2 in the
    // body, it becomes normal (0, 1, 0) with constant 2.
    btVector3 normal = rel.getBasis() * btVector3(1, 0, 0);
    if (s.bt_) old_planes.push_back(KitRegistry::Shape(s));
    btCollisionShape *plane = new btStaticPlaneShape(normal, normal.dot(rel.getOrigin()));
    plane->setUserPointer(&s);
    s.bt_ = plane;
  }

  // Three cases. No shape: the shared empty shape. One shape that sits exactly on the mass frame,
  // or one plane, whose place is already in its normal and constant: that shape directly.
  // Otherwise a compound, which above 4 children gets a tree of its own to search them.
  btCollisionShape *shape = &EmptyShape();
  btCompoundShape *compound = nullptr;
  if (shapes_count_ == 1 && (shapes_[0]->geometry_.type == KIT_GEOMETRY_PLANE ||
                             IsIdentity(to_mass * Bt(shapes_[0]->local_pose_)))) {
    shape = KitRegistry::Shape(*shapes_[0]);
  } else if (shapes_count_ > 0) {
    compound = new btCompoundShape(shapes_count_ > 4, shapes_count_);
    for (Int i = 0; i < shapes_count_; ++i) {
      KitShape &s = *shapes_[i];
      // A plane was made in the body's space above, so applying its local pose again would move it
      // twice.
      btTransform child = s.geometry_.type == KIT_GEOMETRY_PLANE ? btTransform::getIdentity()
                                                                  : to_mass * Bt(s.local_pose_);
      compound->addChildShape(child, KitRegistry::Shape(s));
    }
    shape = compound;
  }

  body->setCollisionShape(shape);
  KitRegistry::Unsettle(*this);
  if (scene_) {
    btDiscreteDynamicsWorld &world = KitRegistry::World(*scene_);
    // Cached pairs hold collision algorithms and contacts chosen for the old shape. They are
    // thrown away so that the next step picks fresh ones, and the broadphase box is refitted to
    // the new outline.
    if (btBroadphaseProxy *proxy = body->getBroadphaseHandle())
      world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world.getDispatcher());
    world.updateSingleAabb(body);
  }
  // Deletable now that the body uses the new shape. The compound does not own its children, so the
  // shapes inside it survive.
  delete static_cast<btCompoundShape *>(compound_);
  compound_ = compound;
  for (btCollisionShape *plane : old_planes) delete plane;
  // Continuous collision sizes come from the shape's extent, so they are worked out again.
  applyBodyState();
}

Bool KitRigidActor::simulates() const {
  for (Int i = 0; i < shapes_count_; ++i)
    if (shapes_[i]->flags_ & KIT_SHAPE_SIMULATION) return true;
  return false;
}

Bool KitRigidActor::triggers() const {
  for (Int i = 0; i < shapes_count_; ++i)
    if (shapes_[i]->flags_ & KIT_SHAPE_TRIGGER) return true;
  return false;
}

void KitRigidActor::applyResponse() {
  btRigidBody *body = KitRegistry::Body(*this);
  // Contact response is a property of the whole Bullet body: one trigger shape, or no simulating
  // shape at all, turns it off for the actor. The flag is added or cleared alone, so kinematic,
  // static and callback flags stay.
  int flags = body->getCollisionFlags();
  if (triggers() || !simulates()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body->setCollisionFlags(flags);
  if (KitShape *first = shapes_count_ ? shapes_[0] : nullptr)
    if (KitMaterial *m = first->getMaterial()) {
      // Defaults for the body from its first shape's material; for contacts that MaterialContact
      // handles, they are replaced point by point.
      body->setFriction(m->getDynamicFriction());
      body->setRestitution(m->getRestitution());
    }
}

void KitRigidActor::refilter() {
  // Bullet drops the body's proxy and makes a new one, so its pairs are found again and PairFilter
  // is asked again about each.
  if (scene_) KitRegistry::World(*scene_).refreshBroadphaseProxy(KitRegistry::Body(*this));
}

static_assert(sizeof(btTransform) <= 16 * sizeof(Flt), "the body's pose fits the snapshot");

const KitTransform &KitRigidActor::seenPose() const {
  // snapshot stores the raw body transform, and the conversion to a quaternion pose waits for the
  // first read and is kept for later ones. The result is the body's pose, in the mass frame, and
  // not yet the actor's.
  if (!seen_turned_) {
    btTransform body;
    std::memcpy(static_cast<void *>(&body), seen_body_, sizeof(body));
    seen_pose_ = Kit(body);
    seen_turned_ = true;
  }
  return seen_pose_;
}

// Static actors are left out: the step does not write their bodies, so readers can take the live
// transform.
Bool KitRigidActor::seesStep() const { return scene_ && scene_->stepping_ && type_ != KIT_RIGID_STATIC; }

KitTransform KitRigidActor::getGlobalPose() const {
  KitLock lock(KitMutex());
  // Static actors keep their mass frame at the origin: the body's pose is the actor's.
  const Bool plain = cmass_.q.w == 1 && cmass_.p.x == 0 && cmass_.p.y == 0 && cmass_.p.z == 0;
  // The actor's pose is the body's pose times the inverse of cmass_. With the centre of mass at
  // (0, 1, 0), no rotation, and the body at (0, 5, 0), the actor is at (0, 4, 0). A pose written
  // during the step is shown here before it reaches the body.
  if (seesStep() || pose_waits_) return plain ? seenPose() : Kit(Bt(seenPose()) * Bt(cmass_).inverse());
  const btTransform &body = KitRegistry::Body(*this)->getWorldTransform();
  return Kit(plain ? body : body * Bt(cmass_).inverse());
}

KitVec KitRigidActor::getGlobalPosition() const {
  KitLock lock(KitMutex());
  const Bool plain = cmass_.q.w == 1 && cmass_.p.x == 0 && cmass_.p.y == 0 && cmass_.p.z == 0;
  // The position alone needs one point turned, not two transforms multiplied. cmass_back_ is the
  // actor's origin seen from the mass frame: for a centre of mass at (0, 1, 0) it is (0, -1, 0),
  // and a body at (0, 5, 0) gives (0, 4, 0).
  if (seesStep() || pose_waits_) return plain ? seenPose().p : Kit(Bt(seenPose())(Bt(cmass_back_)));
  const btTransform &body = KitRegistry::Body(*this)->getWorldTransform();
  return Kit(plain ? body.getOrigin() : body(Bt(cmass_back_)));
}

void KitRigidActor::setGlobalPose(const KitTransform &pose, Bool autowake) {
  KitLock lock(KitMutex());
  // The write waits for the step, in order with the others; reads until it applies show it.
  if (KitRegistry::MustWait(KitRegistry::Seen(*this))) {
    // The pending pose is stored the way snapshots are, in the mass frame, and marked as converted
    // so that seenPose does not overwrite it. An invalid pose leaves the readable one alone; it is
    // queued all the same and reported when it applies.
    if (Finite(pose)) {
      seen_pose_ = Kit(Bt(pose) * Bt(cmass_));
      seen_turned_ = true;
      pose_waits_ = true;
    }
    KitRegistry::Queue([=, this] { setGlobalPose(pose, autowake); });
    return;
  }
  pose_waits_ = false;
  if (!Finite(pose)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setGlobalPose: invalid pose");
    return;
  }
  btRigidBody *body = KitRegistry::Body(*this);
  btTransform t = Bt(pose) * Bt(cmass_);
  body->setWorldTransform(t);
  // Moving both transforms makes this a jump and not a motion: a kinematic body would otherwise
  // get a velocity from the distance between them.
  body->setInterpolationWorldTransform(t);
  KitRegistry::Unsettle(*this);
  if (scene_) KitRegistry::World(*scene_).updateSingleAabb(body);
  if (autowake && type_ == KIT_RIGID_DYNAMIC) static_cast<KitRigidDynamic *>(this)->wakeUp();
}

KitBounds KitRigidActor::getWorldBounds(Flt inflation) const {
  KitLock lock(KitMutex());
  btRigidBody *body = KitRegistry::Body(*this);
  btVector3 lo, hi;
  // During a step the box is taken at the snapshot pose. inflation multiplies the half size about
  // the centre: half 2 with 1.5 gives 3, and 1 leaves the box as it is.
  btTransform world = seesStep() ? Bt(seenPose()) : body->getWorldTransform();
  body->getCollisionShape()->getAabb(world, lo, hi);
  btVector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * (0.5f * inflation);
  return {Kit(centre - half), Kit(centre + half)};
}

void KitRigidActor::setActorFlag(KIT_ACTOR_FLAG flag, Bool on) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setActorFlag(flag, on));
  Byte old = actor_flags_;
  actor_flags_ = on ? Byte(actor_flags_ | flag) : Byte(actor_flags_ & ~flag);
  Byte changed = old ^ actor_flags_;
  if (changed) KitRegistry::Unsettle(*this);
  if (changed & KIT_ACTOR_DISABLE_SIMULATION) {
    btRigidBody *body = KitRegistry::Body(*this);
    // forceActivationState is needed because Bullet's plain setter refuses to leave a disabled
    // state. The refilter below matters too, since PairFilter turns away bodies in
    // DISABLE_SIMULATION.
    if (on) body->forceActivationState(DISABLE_SIMULATION);
    else body->forceActivationState(type_ == KIT_RIGID_STATIC ? ISLAND_SLEEPING : ACTIVE_TAG);
    applyBodyState();
    refilter();
  } else if (changed) {
    applyBodyState();
  }
}

// Dynamic bodies -----------------------------------------------------------------------------------

KitRigidDynamic::KitRigidDynamic(const KitTransform &pose) : KitRigidActor(KIT_RIGID_DYNAMIC, pose) {
  btRigidBody *body = KitRegistry::Body(*this);
  body->setDamping(BulletDamping(linear_damping_), BulletDamping(angular_damping_));
  // The base class made a static body of mass 0. applyMass gives it its real mass and clears the
  // static flag, and the setters around it carry the member defaults over to Bullet.
  applyMass();
  setSleepThreshold(sleep_threshold_);
}

void KitRigidDynamic::applyMass() {
  btRigidBody *body = KitRegistry::Body(*this);
  KitRegistry::Unsettle(*this);
  // setMassProps sets or clears the static flag, so the flags are read after it.
  if (body_flags_ & KIT_BODY_KINEMATIC) {
    // Bullet wants mass 0 for a kinematic body. Deactivation is disabled so that it stays awake
    // and its targets keep taking effect.
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Mass 0 is an infinitely heavy body that still moves, not a static one.
    body->setMassProps(mass_, Bt(inertia_));
    body->setCollisionFlags(body->getCollisionFlags() &
                            ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    // The body is leaving its kinematic state. Without this it would keep DISABLE_DEACTIVATION and
    // not fall asleep again.
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
  }
  // The world-space inertia is brought in line with the new values before anything uses it.
  // Gravity comes last, because Bullet stores it as a force made from the mass just set.
  body->updateInertiaTensor();
  applyFactors();
  applyGravity();
}

void KitRigidDynamic::applyFactors() {
  btRigidBody *body = KitRegistry::Body(*this);
  // A factor of 0 cancels forces and impulses along a world axis, 1 lets them through.
  body->setLinearFactor(btVector3(lock_flags_ & KIT_LOCK_LINEAR_X ? 0 : 1, lock_flags_ & KIT_LOCK_LINEAR_Y ? 0 : 1,
                                  lock_flags_ & KIT_LOCK_LINEAR_Z ? 0 : 1));
  body->setAngularFactor(btVector3(lock_flags_ & KIT_LOCK_ANGULAR_X ? 0 : 1, lock_flags_ & KIT_LOCK_ANGULAR_Y ? 0 : 1,
                                   lock_flags_ & KIT_LOCK_ANGULAR_Z ? 0 : 1));
}

void KitRigidDynamic::applyCcd() {
  btRigidBody *body = KitRegistry::Body(*this);
  // Both the body and its scene have to allow continuous collision. A sweep then starts when one
  // step moves the body by more than half its smallest half extent, with a sphere slightly thinner
  // than the body: half extents 0.5, 0.2 and 0.3 give threshold 0.1 and radius 0.18. A threshold
  // of 0 switches the sweep off.
  Bool on = (body_flags_ & KIT_BODY_ENABLE_CCD) && scene_ && (scene_->getFlags() & KIT_SCENE_ENABLE_CCD);
  if (!on || !shapes_count_) {
    body->setCcdMotionThreshold(0);
    body->setCcdSweptSphereRadius(0);
    return;
  }
  btVector3 lo, hi;
  body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 half = (hi - lo) * 0.5f;
  btScalar smallest = std::min({half.x(), half.y(), half.z()});
  body->setCcdMotionThreshold(smallest * 0.5f);
  body->setCcdSweptSphereRadius(smallest * 0.9f);
}

// Bullet keeps gravity as a force, so it follows every change of mass too.
void KitRigidDynamic::applyGravity() {
  btRigidBody *body = KitRegistry::Body(*this);
  Bool no_gravity = actor_flags_ & KIT_ACTOR_DISABLE_GRAVITY;
  // The flag keeps Bullet from giving the body the world's gravity when it is added or when the
  // world's gravity changes. The vector below is then set by hand, and is zero outside a scene,
  // where there is no gravity to take.
  body->setFlags(no_gravity ? body->getFlags() | BT_DISABLE_WORLD_GRAVITY : body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  if (no_gravity || !scene_) body->setGravity(btVector3(0, 0, 0));
  else body->setGravity(Bt(scene_->getGravity()));
}

void KitRigidDynamic::applyBodyState() {
  applyGravity();
  applyCcd();
}

KitVec KitRigidDynamic::getLinearVelocity() const {
  KitLock lock(KitMutex());
  // The step is writing the body, so the copy from its start is returned. A velocity written
  // during the step does not show until it applies, unlike a pose from setGlobalPose.
  if (scene_ && scene_->stepping_) return seen_linear_;
  return Kit(KitRegistry::Body(*this)->getLinearVelocity());
}
KitVec KitRigidDynamic::getAngularVelocity() const {
  KitLock lock(KitMutex());
  if (scene_ && scene_->stepping_) return seen_angular_;
  return Kit(KitRegistry::Body(*this)->getAngularVelocity());
}

void KitRigidDynamic::setLinearVelocity(const KitVec &v, Bool autowake) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setLinearVelocity(v, autowake));
  // A kinematic body's velocity follows from its targets, so one set here is refused. For a call
  // made during a step, this check and the next one run when the write applies.
  if (body_flags_ & KIT_BODY_KINEMATIC) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "setLinearVelocity: the body is kinematic");
    return;
  }
  if (!Finite(v)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setLinearVelocity: invalid velocity");
  KitRegistry::Body(*this)->setLinearVelocity(Bt(v));
  if (autowake) wakeUp();
}

void KitRigidDynamic::setAngularVelocity(const KitVec &w, Bool autowake) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setAngularVelocity(w, autowake));
  if (body_flags_ & KIT_BODY_KINEMATIC) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "setAngularVelocity: the body is kinematic");
    return;
  }
  if (!Finite(w)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setAngularVelocity: invalid velocity");
  KitRegistry::Body(*this)->setAngularVelocity(Bt(w));
  if (autowake) wakeUp();
}

void KitRigidDynamic::addForce(const KitVec &force, KIT_FORCE_MODE mode, Bool autowake) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), addForce(force, mode, autowake));
  if (body_flags_ & KIT_BODY_KINEMATIC) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "addForce: the body is kinematic");
    return;
  }
  if (!Finite(force)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "addForce: invalid force");
  btRigidBody *body = KitRegistry::Body(*this);
  btVector3 f = Bt(force);
  // For a mass of 4, a vector of 8 and a step of 0.5 s the speed gained is 1 as a force (8 / 4 *
  // 0.5), 4 as an acceleration (8 * 0.5), 2 as an impulse (8 / 4) and 8 as a velocity change. The
  // first two act during the next step, the last two at once.
  switch (mode) {
    case KIT_FORCE: body->applyCentralForce(f); break;
    case KIT_ACCELERATION: body->applyCentralForce(f * mass_); break;
    case KIT_IMPULSE: body->applyCentralImpulse(f); break;
    // Writing the velocity bypasses Bullet's handling of locked axes, so the factor is applied by
    // hand.
    case KIT_VELOCITY_CHANGE: body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor()); break;
  }
  if (autowake) wakeUp();
}

void KitRigidDynamic::addTorque(const KitVec &torque, KIT_FORCE_MODE mode, Bool autowake) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), addTorque(torque, mode, autowake));
  if (body_flags_ & KIT_BODY_KINEMATIC) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "addTorque: the body is kinematic");
    return;
  }
  if (!Finite(torque)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "addTorque: invalid torque");
  btRigidBody *body = KitRegistry::Body(*this);
  btVector3 t = Bt(torque);
  switch (mode) {
    case KIT_FORCE: body->applyTorque(t); break;
    // Torque is inertia times angular acceleration, and inertia_ is diagonal in the mass frame
    // alone. The vector is turned into that frame, scaled per axis and turned back. A vector on
    // the left of the matrix multiplies by its transpose, which for a rotation is the inverse.
    case KIT_ACCELERATION: {
      const btMatrix3x3 &r = body->getWorldTransform().getBasis();
      btVector3 local = t * r;  // into the mass frame
      btVector3 scaled(local.x() * inertia_.x, local.y() * inertia_.y, local.z() * inertia_.z);
      body->applyTorque(r * scaled);
      break;
    }
    case KIT_IMPULSE: body->applyTorqueImpulse(t); break;
    case KIT_VELOCITY_CHANGE: body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor()); break;
  }
  if (autowake) wakeUp();
}

void KitRigidDynamic::setMass(Flt mass) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setMass(mass));
  // 0 is accepted and stands for an infinitely heavy body that can still move, see applyMass.
  if (!(mass >= 0) || !std::isfinite(mass)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setMass: invalid mass");
  mass_ = mass;
  applyMass();
}

void KitRigidDynamic::setMassSpaceInertiaTensor(const KitVec &inertia) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setMassSpaceInertiaTensor(inertia));
  if (!Finite(inertia) || inertia.x < 0 || inertia.y < 0 || inertia.z < 0)
    return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setMassSpaceInertiaTensor: invalid inertia");
  inertia_ = inertia;
  applyMass();
}

void KitRigidDynamic::setCMassLocalPose(const KitTransform &pose) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setCMassLocalPose(pose));
  if (!Finite(pose)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setCMassLocalPose: invalid pose");
  btRigidBody *body = KitRegistry::Body(*this);
  // The actor must not move when its centre of mass does. Its pose is recovered with the old
  // cmass_ and the body is placed again with the new one: an unturned actor at the origin whose
  // centre goes from 0 to (0, 1, 0) stays there while its body moves to (0, 1, 0). The
  // interpolation transform gets the same treatment, so no velocity appears between the two.
  btTransform actor = body->getWorldTransform() * Bt(cmass_).inverse();
  btTransform interpolated = body->getInterpolationWorldTransform() * Bt(cmass_).inverse();
  cmass_ = pose;
  cmass_back_ = Kit(Bt(cmass_).inverse().getOrigin());
  body->setWorldTransform(actor * Bt(cmass_));
  body->setInterpolationWorldTransform(interpolated * Bt(cmass_));
  KitRegistry::Unsettle(*this);
  // Shape places and joint frames are both relative to the mass frame that just moved.
  rebuild();
  KitRegistry::JointsFollow(*this);
}

namespace {
btMatrix3x3 Diagonal(const btVector3 &v) { return btMatrix3x3(v.x(), 0, 0, 0, v.y(), 0, 0, 0, v.z()); }

// Volume, centre of mass and inertia per unit mass about that centre, in the shape's space.
Bool UnitMass(const KitGeometry &g, btScalar &volume, btVector3 &centre, btMatrix3x3 &inertia) {
  const btScalar pi = SIMD_PI;
  centre = btVector3(0, 0, 0);
  switch (g.type) {
    case KIT_GEOMETRY_SPHERE: {
      btScalar r = g.radius;
      volume = 4.0f / 3.0f * pi * r * r * r;
      // Two fifths of the squared radius, the same about each axis.
      inertia = Diagonal(btVector3(1, 1, 1) * (0.4f * r * r));
      return true;
    }
    case KIT_GEOMETRY_BOX: {
      btScalar a = g.halfExtents.x, b = g.halfExtents.y, c = g.halfExtents.z;
      volume = 8 * a * b * c;
      // With half extents the moment about X is (b * b + c * c) / 3: a cube of half size 1 gives
      // 2/3 on each axis.
      inertia = Diagonal(btVector3(b * b + c * c, a * a + c * c, a * a + b * b) / 3);
      return true;
    }
    case KIT_GEOMETRY_CONVEXMESH: {
      // The hull itself, not its box.
      const KitConvexMesh &mesh = *g.convexMesh;
      KitHullPolygon first;
      // The first polygon serves as a probe: a mesh without polygons has no volume to measure.
      if (!mesh.getPolygonData(0, first)) return false;
      std::vector<KitHullPolygon> polygons(mesh.getNbPolygons());
      for (UInt i = 0; i < mesh.getNbPolygons(); ++i) mesh.getPolygonData(i, polygons[i]);
      Flt v, tensor[9];
      KitVec c;
      Cooked::HullMass(mesh.getVertices(), polygons.data(), UInt(polygons.size()), mesh.getIndexBuffer(), g.scale, v,
                       c, tensor);
      if (!(v > 0)) return false;
      volume = v;
      centre = Bt(c);
      inertia = btMatrix3x3(tensor[0], tensor[1], tensor[2], tensor[3], tensor[4], tensor[5], tensor[6], tensor[7],
                            tensor[8]);
      // HullMass returns the inertia of the whole volume at unit density. Dividing by the volume
      // makes it per unit mass, as in the other cases; the check above keeps that division away
      // from 0.
      for (int row = 0; row < 3; ++row) inertia[row] /= v;
      return true;
    }
    case KIT_GEOMETRY_CAPSULE: {
      btScalar r = g.radius, h = g.halfHeight;
      btScalar cylinder = pi * r * r * 2 * h, spheres = 4.0f / 3.0f * pi * r * r * r;
      volume = cylinder + spheres;
      btScalar axial = cylinder * r * r * 0.5f + spheres * 0.4f * r * r;
      // A hemisphere's centroid lies 3r/8 from its flat face, so each cap is d from the middle.
      // 83/320 r² is its moment across the axis about that centroid, and d² moves it to the
      // middle. With h = 0 and r = 1 the sum is 83/320 + 9/64 = 0.4, the sphere's value.
      btScalar d = h + 3 * r / 8;
      btScalar across = cylinder * (3 * r * r + 4 * h * h) / 12 + spheres * (83.0f / 320.0f * r * r + d * d);
      inertia = Diagonal(btVector3(axial, across, across) / volume);
      return true;
    }
    default: return false;
  }
}
}  // namespace

Bool KitRigidDynamic::updateMassAndInertia(const Flt *densities, Int count) {
  KitLock lock(KitMutex());
  // The densities are copied for the queued call, and true means accepted, not yet computed. A
  // null or empty list skips the queue and is reported below at once.
  if (densities && count > 0 && KitRegistry::MustWait(KitRegistry::Seen(*this))) {
    // Checked against the shapes when it applies.
    std::vector<Flt> list(densities, densities + count);
    KitRegistry::Queue([this, list] { updateMassAndInertia(list.data(), Int(list.size())); });
    return true;
  }
  Int simulating = 0;
  for (Int i = 0; i < shapes_count_; ++i)
    if (shapes_[i]->flags_ & KIT_SHAPE_SIMULATION) ++simulating;
  if (!densities || count <= 0 || (count != 1 && count != simulating)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "updateMassAndInertia: one density, or one per simulation shape");
    return false;
  }
  btScalar mass = 0;
  btVector3 centre(0, 0, 0);
  struct Part {
    btScalar mass;
    btVector3 centre;     // in the actor's space
    btMatrix3x3 inertia;  // about that centre, in the actor's axes
  };
  std::vector<Part> parts;
  parts.reserve(size_t(simulating));
  for (Int i = 0, k = 0; i < shapes_count_; ++i) {
    KitShape &s = *shapes_[i];
    if (!(s.flags_ & KIT_SHAPE_SIMULATION)) continue;
    // k counts simulation shapes and not list places: for a trigger, a box and a sphere with two
    // densities, the box takes the first and the sphere the second. A single density serves them
    // all.
    Flt density = densities[count == 1 ? 0 : k];
    ++k;
    if (!(density > 0) || !std::isfinite(density)) {
      KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "updateMassAndInertia: densities must be above 0");
      return false;
    }
    btScalar volume;
    btVector3 own_centre;
    btMatrix3x3 inertia;
    if (!UnitMass(s.geometry_, volume, own_centre, inertia)) continue;  // planes and triangle meshes have no mass
    btScalar m = density * volume;
    btTransform pose = Bt(s.local_pose_);
    const btMatrix3x3 &r = pose.getBasis();
    // Turns the inertia from the shape's axes into the actor's. It is still per unit mass, and the
    // loop below scales it by the shape's mass.
    btMatrix3x3 turned = r * inertia * r.transpose();
    for (int row = 0; row < 3; ++row) turned[row] *= m;
    parts.push_back({m, pose * own_centre, turned});
    mass += m;
    centre += pose * own_centre * m;
  }
  // Nothing with a volume simulates, for example no shape at all or just planes on a kinematic
  // body. Unit mass and inertia at the actor's origin keep the body usable.
  if (!(mass > 0)) {
    mass_ = 1;
    inertia_ = {1, 1, 1};
    setCMassLocalPose(KitTransform());
    applyMass();
    return true;
  }
  // The summed centres were weighted by mass. The common centre has to be final before the second
  // loop, which measures each part's distance from it.
  centre /= mass;
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const Part &p : parts) {
    const btMatrix3x3 &own = p.inertia;
    btVector3 d = p.centre - centre;
    btScalar dd = d.length2();
    // Parallel axis theorem: the part's own inertia plus its mass times this matrix. Two parts of
    // mass 2 at x = -1 and x = 1 have d = (±1, 0, 0) and the matrix diag(0, 1, 1), so together
    // they add 4 about Y and Z and nothing about X.
    btMatrix3x3 shift(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), dd - d.y() * d.y(),
                      -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
    for (int row = 0; row < 3; ++row) tensor[row] += own[row] + shift[row] * p.mass;
  }
  btMatrix3x3 axes;
  // Bullet takes inertia as three values along principal axes. The tensor is turned until it is
  // diagonal, in at most 32 rotations, and the axes found become the rotation of the mass frame.
  tensor.diagonalize(axes, btScalar(1e-6), 32);
  btQuaternion rotation;
  axes.getRotation(rotation);
  mass_ = mass;
  inertia_ = {tensor[0][0], tensor[1][1], tensor[2][2]};
  setCMassLocalPose({Kit(rotation), Kit(centre)});
  // setCMassLocalPose moves the frame but leaves mass and inertia in Bullet as they were.
  // applyMass comes after it, so the body ends up with gravity and inertia for the new values in
  // the new frame.
  applyMass();
  return true;
}

void KitRigidDynamic::setLinearDamping(Flt damping) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setLinearDamping(damping));
  linear_damping_ = std::max(damping, 0.0f);
  btRigidBody *body = KitRegistry::Body(*this);
  // Bullet sets both dampings in one call, so the other one is passed along unchanged.
  body->setDamping(BulletDamping(linear_damping_), BulletDamping(angular_damping_));
}

void KitRigidDynamic::setAngularDamping(Flt damping) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setAngularDamping(damping));
  angular_damping_ = std::max(damping, 0.0f);
  btRigidBody *body = KitRegistry::Body(*this);
  body->setDamping(BulletDamping(linear_damping_), BulletDamping(angular_damping_));
}

// The kit's threshold is kinetic energy per mass; Bullet's are speeds.
void KitRigidDynamic::setSleepThreshold(Flt threshold) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setSleepThreshold(threshold));
  sleep_threshold_ = std::max(threshold, 0.0f);
  // Energy per mass is v² / 2, so a threshold of 0.5 becomes a speed of 1. The same number serves
  // as the linear and the angular limit.
  btScalar speed = std::sqrt(2 * sleep_threshold_);
  KitRegistry::Body(*this)->setSleepingThresholds(speed, speed);
}

Bool KitRigidDynamic::isSleeping() const {
  KitLock lock(KitMutex());
  if (scene_ && scene_->stepping_) return seen_sleeping_;
  return KitRegistry::Body(*this)->getActivationState() == ISLAND_SLEEPING;
}

void KitRigidDynamic::wakeUp() {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), wakeUp());
  btRigidBody *body = KitRegistry::Body(*this);
  // An actor with simulation disabled stays disabled; clearing that flag is what brings it back.
  if (body->getActivationState() != DISABLE_SIMULATION) body->activate(true);
}

void KitRigidDynamic::putToSleep() {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), putToSleep());
  if (body_flags_ & KIT_BODY_KINEMATIC) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "putToSleep: the body is kinematic");
    return;
  }
  btRigidBody *body = KitRegistry::Body(*this);
  // Velocities and collected forces are cleared, so that the body does not resume its old motion
  // when it is woken.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->clearForces();
  body->setActivationState(ISLAND_SLEEPING);
}

void KitRigidDynamic::setRigidBodyFlag(KIT_RIGID_BODY_FLAG flag, Bool on) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), setRigidBodyFlag(flag, on));
  Byte old = body_flags_;
  body_flags_ = on ? Byte(body_flags_ | flag) : Byte(body_flags_ & ~flag);
  Byte changed = old ^ body_flags_;
  if (changed & KIT_BODY_KINEMATIC) {
    btRigidBody *body = KitRegistry::Body(*this);
    // The world keeps moving bodies in a list of their own, so the body leaves and comes back.
    KitScene *scene = scene_;
    // Mass and flags change while the body is out, and adding it again sorts it into the right
    // list. scene_ itself stays set, so the actor still counts as a member throughout.
    if (scene) KitRegistry::World(*scene).removeRigidBody(body);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    has_target_ = false;
    applyMass();
    if (scene) {
      KitRegistry::World(*scene).addRigidBody(body, -1, -1);
      applyBodyState();
    }
  }
  if (changed & KIT_BODY_ENABLE_CCD) applyCcd();
}

Bool KitRigidDynamic::setKinematicTarget(const KitTransform &target) {
  KitLock lock(KitMutex());
  if (Finite(target) && KitRegistry::MustWait(KitRegistry::Seen(*this))) {
    KitRegistry::Queue([this, target] { setKinematicTarget(target); });
    return true;
  }
  if (!(body_flags_ & KIT_BODY_KINEMATIC) || !scene_) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "setKinematicTarget: a kinematic body in a scene only");
    return false;
  }
  if (!Finite(target)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setKinematicTarget: invalid pose");
    return false;
  }
  // The target is stored until runStep uses it. Several calls before one step enter the body in
  // the list once, and the last target wins.
  if (!has_target_) KitRegistry::Targets(*scene_).push_back(this);
  has_target_ = true;
  target_ = target;
  return true;
}

void KitRigidDynamic::setLockFlags(Byte flags) {
  KitLock lock(KitMutex());
  // The flags read back at once, the body takes them after a running step: callers lock one
  // axis at a time over what they read, and a stale read would undo the axes set before.
  lock_flags_ = flags & 63;
  KIT_WAIT_FOR_STEP(KitRegistry::Seen(*this), applyFactors());
  applyFactors();
}

// Scenes --------------------------------------------------------------------------------------------

namespace {
struct PairKey {
  const KitRigidActor *a, *b;
  bool operator==(const PairKey &o) const { return a == o.a && b == o.b; }
};
struct PairKeyHash {
  size_t operator()(const PairKey &k) const {
    return std::hash<const void *>()(k.a) * 31 + std::hash<const void *>()(k.b);
  }
};
// Ordering by address gives a pair one key whichever actor Bullet names first.
PairKey KeyOf(const KitRigidActor *a, const KitRigidActor *b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

// Pairs that the scene's filter keeps.
struct PairFilter : btOverlapFilterCallback {
  KitFilterShader shader = nullptr;
  // A pair turned away here gets no contact test, and so no contacts and no reports. Bullet asks
  // when the pair comes up and not on every step, so whoever changes shape flags, filter data or
  // the activation state has to make it ask again through refilter.
  bool needBroadphaseCollision(btBroadphaseProxy *proxy0, btBroadphaseProxy *proxy1) const override {
    auto *object0 = static_cast<const btCollisionObject *>(proxy0->m_clientObject);
    auto *object1 = static_cast<const btCollisionObject *>(proxy1->m_clientObject);
    KitRigidActor *a = KitRegistry::ActorOf(object0), *b = KitRegistry::ActorOf(object1);
    if (!a || !b || a == b) return false;
    if ((!a->simulates() && !a->triggers()) || (!b->simulates() && !b->triggers())) return false;
    if (object0->getActivationState() == DISABLE_SIMULATION || object1->getActivationState() == DISABLE_SIMULATION)
      return false;
    // Bodies that never move do not meet each other.
    if (!KitRegistry::Moves(*a) && !KitRegistry::Moves(*b)) return false;
    UShort pair_flags;
    return KitRegistry::Filter(shader, *a, *b, pair_flags);
  }
};
}  // namespace

namespace {
// Box or hull against plane with a contact for every corner in reach. Bullet's own convex-plane
// test adds one point per step, so a box landing flat first touches at one corner, takes the
// whole impulse there and starts to spin.
class CornersPlaneAlgorithm : public btCollisionAlgorithm {
 public:
  CornersPlaneAlgorithm(const btCollisionAlgorithmConstructionInfo &ci, const btCollisionObjectWrapper *body0,
                    const btCollisionObjectWrapper *body1, bool swapped)
      : btCollisionAlgorithm(ci), manifold_(ci.m_manifold), swapped_(swapped) {
    const btCollisionObject *box = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject *plane = (swapped ? body0 : body1)->getCollisionObject();
    // Inside a compound Bullet passes in a manifold that belongs to the outer algorithm. A
    // manifold made here is marked with own_, and that mark decides who releases it, refreshes it
    // and lists it.
    if (!manifold_ && m_dispatcher->needsCollision(box, plane)) {
      manifold_ = m_dispatcher->getNewManifold(box, plane);
      own_ = true;
    }
  }
  ~CornersPlaneAlgorithm() override {
    if (own_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper *body0, const btCollisionObjectWrapper *body1,
                        const btDispatcherInfo &, btManifoldResult *result) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper *box_wrap = swapped_ ? body1 : body0, *plane_wrap = swapped_ ? body0 : body1;
    auto *plane = static_cast<const btStaticPlaneShape *>(plane_wrap->getCollisionShape());
    const btTransform &plane_pose = plane_wrap->getWorldTransform();
    const btVector3 normal = plane_pose.getBasis() * plane->getPlaneNormal();
    // Normal times constant is the point of the plane nearest its own origin; here it is moved
    // into the world.
    const btVector3 on_plane = plane_pose * (plane->getPlaneNormal() * plane->getPlaneConstant());
    const btTransform &box_pose = box_wrap->getWorldTransform();
    const btScalar reach = manifold_->getContactBreakingThreshold();

    result->setPersistentManifold(manifold_);
    // A corner counts when its distance along the normal is below the breaking threshold; a
    // negative distance means it has sunk in. For a floor at height 0, a hull point at 0.01 with
    // margin 0.005 has distance 0.005. The contact is placed on the plane, straight under the
    // corner.
    auto touch = [&](const btVector3 &local, btScalar margin) {
      btVector3 corner = box_pose * local - normal * margin;
      btScalar distance = normal.dot(corner - on_plane);
      if (distance < reach) result->addContactPoint(normal, corner - normal * distance, distance);
    };
    const btCollisionShape *shape = box_wrap->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // The corners lie on the box's faces: its margin is inside.
      const btVector3 half = static_cast<const btBoxShape *>(shape)->getHalfExtentsWithMargin();
      // The three low bits of i choose the signs: i = 5 is +x, -y, +z.
      for (int i = 0; i < 8; ++i)
        touch(btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(), i & 4 ? half.z() : -half.z()), 0);
    } else {
      // A hull's margin lies outside its points.
      auto *hull = static_cast<const btConvexHullShape *>(shape);
      for (int i = 0; i < hull->getNumPoints(); ++i) touch(hull->getScaledPoint(i), hull->getMargin());
    }
    // Drops stored points that have since moved apart. With a manifold passed in, its owner does
    // this.
    if (own_ && manifold_->getNumContacts()) result->refreshContactPoints();
  }
  btScalar calculateTimeOfImpact(btCollisionObject *, btCollisionObject *, const btDispatcherInfo &,
                                 btManifoldResult *) override {
    // 1 means no impact within the step.
    return 1;
  }
  void getAllContactManifolds(btManifoldArray &manifolds) override {
    if (manifold_ && own_) manifolds.push_back(manifold_);
  }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm *CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo &ci,
                                                   const btCollisionObjectWrapper *body0,
                                                   const btCollisionObjectWrapper *body1) override {
      // The dispatcher hands out this memory and takes it back, so the object is built in place
      // and not with plain new.
      void *memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CornersPlaneAlgorithm));
      return new (memory) CornersPlaneAlgorithm(ci, body0, body1, m_swapped);
    }
  };

 private:
  btPersistentManifold *manifold_;
  bool own_ = false;
  bool swapped_;
};

// Bullet's solver skips a friction row whose contact carries no impulse in an iteration, so a
// row that pushed earlier keeps pushing: a box bouncing off the ground gets turned by the friction
// of a contact that no longer holds it. Here such a row lets go.
class Solver : public btSequentialImpulseConstraintSolver {
 protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject **bodies, int body_count,
                                btPersistentManifold **manifolds, int manifold_count, btTypedConstraint **constraints,
                                int constraint_count, const btContactSolverInfo &info, btIDebugDraw *draw) override {
    btScalar residual = btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, body_count, manifolds, manifold_count, constraints, constraint_count, info, draw);
    // Runs after Bullet's own pass over the rows, so the contact impulses compared here are the
    // latest. Rows that are idle, or whose contact still pushes, are left alone.
    for (int j = 0, n = m_tmpSolverContactFrictionConstraintPool.size(); j < n; ++j) {
      btSolverConstraint &friction = m_tmpSolverContactFrictionConstraintPool[j];
      if (btScalar(friction.m_appliedImpulse) == 0) continue;
      if (btScalar(m_tmpSolverContactConstraintPool[friction.m_frictionIndex].m_appliedImpulse) > 0) continue;
      // With both limits at 0 the row's total is clamped to 0: a row that had given 0.3 is solved
      // with a change of -0.3, which takes its push back from both bodies.
      friction.m_lowerLimit = friction.m_upperLimit = 0;
      m_resolveSingleConstraintRowGeneric(m_tmpSolverBodyPool[friction.m_solverBodyIdA],
                                          m_tmpSolverBodyPool[friction.m_solverBodyIdB], friction);
    }
    return residual;
  }
};

// Bullet's dispatcher with the collision tests this layer replaces.
struct Dispatcher : btCollisionDispatcher {
  explicit Dispatcher(btCollisionConfiguration *configuration) : btCollisionDispatcher(configuration) {
    // Bullet looks the test up by the ordered pair of shape types, so both orders are registered.
    // The swapped flag tells the algorithm that the plane came first.
    for (int corners : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE}) {
      registerCollisionCreateFunc(corners, STATIC_PLANE_PROXYTYPE, &corners_plane);
      registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, corners, &plane_corners);
    }
  }
  CornersPlaneAlgorithm::CreateFunc corners_plane{false}, plane_corners{true};

  void dispatchAllCollisionPairs(btOverlappingPairCache *pairs, const btDispatcherInfo &info,
                                 btDispatcher *dispatcher) override {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    // Has to follow the collision pass, which adds and removes points, and precede the solver,
    // which reads them in order.
    for (int i = 0, n = getNumManifolds(); i < n; ++i) Spread(*getManifoldByIndexInternal(i));
  }

  // The solver takes a manifold's points in order, and the first new point of a face contact takes
  // most of the impulse and turns the body. With the opposite point next, the turn is undone in
  // the same pass.
  static void Spread(btPersistentManifold &manifold) {
    if (manifold.getNumContacts() != 4) return;
    // Four is a full manifold. For corners stored as (0,0), (1,0), (0,1), (1,1) the squared
    // distances from the first are 1, 1 and 2, so the last one is swapped into second place.
    const btVector3 &first = manifold.getContactPoint(0).m_positionWorldOnB;
    int far = 1;
    btScalar best = -1;
    for (int k = 1; k < 4; ++k) {
      btScalar d = (manifold.getContactPoint(k).m_positionWorldOnB - first).length2();
      if (d > best) best = d, far = k;
    }
    if (far != 1) std::swap(manifold.getContactPoint(1), manifold.getContactPoint(far));
  }
};
}  // namespace

namespace {
// Bullet's world, which works out every body's broadphase box and every kinematic body's
// velocities anew each step. Those of static and kinematic bodies that nothing moved since come
// out the same, so they are kept; a box set again each step also keeps its leaf out of the
// broadphase's tree of bodies that stand, and so in the one the moving bodies are paired in.
struct World : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void updateAabbs() override {
    for (int i = 0, n = m_collisionObjects.size(); i < n; ++i) {
      btCollisionObject *object = m_collisionObjects[i];
      KitRigidActor *actor = KitRegistry::ActorOf(object);
      // Dynamic bodies, awake or asleep, always: a sleeping body's box drops the motion of its
      // last awake step, which decides which pairs and islands it is in.
      if (!actor || !object->isStaticOrKinematicObject()) {
        updateSingleAabb(object);
        continue;
      }
      // The mark holds until something moves or reshapes the body. New code that does so has to
      // call KitRegistry::Unsettle, as the setters here do, or the broadphase goes on using the
      // old box.
      if (KitRegistry::BoxStands(*actor)) continue;
      updateSingleAabb(object);
      KitRegistry::BoxStands(*actor) = true;
    }
  }

  void saveKinematicState(btScalar step) override {
    // Velocity is distance over time, so a step of 0 has none.
    if (step == 0) return;
    for (int i = 0, n = m_collisionObjects.size(); i < n; ++i) {
      btRigidBody *body = btRigidBody::upcast(m_collisionObjects[i]);
      if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
      KitRigidActor *actor = KitRegistry::ActorOf(body);
      // A body that stood through its last step and since has the velocities that step gave it:
      // those of its pose against itself, over the same length.
      if (actor && KitRegistry::VelocityStands(*actor, step)) continue;
      // Compared before the save, because the save copies the world transform into the
      // interpolation transform and would make the two equal.
      const Bool still = body->getWorldTransform() == body->getInterpolationWorldTransform();
      body->saveKinematicState(step);
      if (actor) KitRegistry::VelocityStood(*actor, step, still);
    }
  }
};

// Bodies that stand join the broadphase's tree of standing bodies one by one, each put where it
// fits best at that moment, which leaves the tree far deeper than a balanced one; Bullet only
// turns a few of its nodes a step. Every query walks that tree and the step pairs the moving
// bodies against it, so once it has taken new leaves and grown deep it is built again from the
// top (small groups bottom up).
void KeepStandingTreeShallow(btDbvtBroadphase &broadphase) {
  // Bullet sets this count when leaves move into the standing tree. At 0 nothing joined since the
  // last look; clearing it also ends Bullet's own incremental tuning for now.
  if (!broadphase.m_fixedleft) return;
  broadphase.m_fixedleft = 0;
  btDbvt &standing = broadphase.m_sets[1];
  if (!standing.m_root || standing.m_leaves < 16) return;
  // Depth of a perfectly balanced tree, rounded up: 1000 leaves give 10. A rebuild is worth its
  // cost above one and a half times that plus 2, so here above 17 levels.
  int balanced = 1;
  while ((1 << balanced) < standing.m_leaves) ++balanced;
  if (btDbvt::maxdepth(standing.m_root) > balanced + balanced / 2 + 2) standing.optimizeTopDown(16);
}
}  // namespace

struct KitScene::Bullet {
  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  Solver solver;
  // Declared after the configuration, dispatcher, broadphase and solver because it keeps pointers
  // to them: members are built in this order and destroyed in reverse.
  World world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  // Kinematic bodies with a target for the next step, each entered once; runStep empties the list.
  std::vector<KitRigidDynamic *> targets;

  // The step as the dispatcher's task. The scene owns it; its release is the task's last touch
  // of the scene, which waits for it before going away.
  struct StepTask : KitTask {
    KitScene *scene = nullptr;
    void run() override { scene->runTask(); }
    void release() override { scene->bt_->tasks.fetch_sub(1, std::memory_order_release); }
    const char *name() const override { return "Ko.Physics.step"; }
  } task;
  std::atomic<Int> tasks{0};     // handed to the dispatcher and not released yet
  std::atomic<Bool> done{true};  // the started step has run
  // Held by the step while it runs and by queries while they read, so neither sees the other
  // half done.
  mutable std::shared_mutex access;
  std::atomic<Dbl> step_seconds{0};

  // Actor pairs that touched at the last report, and what their filter asked for.
  struct Touch {
    KitRigidActor *a, *b;
    UShort pair_flags;
    Bool trigger;
    // Number of the last report that saw this pair touching. An entry left with an older number
    // after the manifolds are walked has lost contact.
    UInt stamp;
    Int group;  // this report's header, -1 for none
  };
  std::unordered_map<PairKey, Touch, PairKeyHash> touches;

  // The gathering's scratch, kept between steps.
  struct Record {
    // Points into the touches map. An unordered_map keeps its elements in place when it grows, so
    // these stay valid while more pairs are added; lost pairs are erased after the records have
    // been used.
    Touch *touch;
    const btPersistentManifold *manifold;
    UShort event;
  };
  std::vector<Record> records;
  // Index in records of the first record of each group, by group number.
  std::vector<Int> group_first;

  // The reports of the last step, delivered when it is fetched.
  struct Report {
    Bool trigger;
    Bool dropped;  // a trigger pair whose actor or shape went away
    KitContactPairHeader header;
    KitTriggerPair trigger_pair;
    size_t first_pair, pairs;
  };
  std::vector<Report> reports;
  std::vector<KitContactPair> pairs;
  // Indexes and not pointers, because points may move in memory while it grows. deliverReports
  // turns them into pointers once it is complete.
  std::vector<size_t> offsets;  // of each pair's first point
  std::vector<KitContactPoint> points;
};

KitSceneDesc::KitSceneDesc(const KitTolerancesScale &scale) { setToDefault(scale); }

void KitSceneDesc::setToDefault(const KitTolerancesScale &scale) {
  gravity = KitVec();
  simulationEventCallback = nullptr;
  // Left null on purpose of the check in isValid: a description needs a shader and a dispatcher
  // from the caller before a scene can be made from it.
  filterShader = nullptr;
  cpuDispatcher = nullptr;
  flags = KIT_SCENE_ENABLE_PCM;
  solverBatchSize = 128;
  maxNbContactDataBlocks = 65536;
  contactReportStreamBufferSize = 8192;
  ccdMaxPasses = 1;
  wakeCounterResetValue = 0.4f;
  staticStructure = KIT_PRUNING_DYNAMIC_AABB_TREE;
  dynamicStructure = KIT_PRUNING_DYNAMIC_AABB_TREE;
  dynamicTreeRebuildRateHint = 100;
  tolerancesScale = scale;
  // The thresholds follow the world's scale: a typical speed of 10 gives 2, a length of 1 gives
  // 0.04 for the two distances below.
  bounceThresholdVelocity = 0.2f * scale.speed;
  frictionOffsetThreshold = 0.04f * scale.length;
  ccdMaxSeparation = 0.04f * scale.length;
}

Bool KitSceneDesc::isValid() const {
  return filterShader && cpuDispatcher && Finite(gravity) && bounceThresholdVelocity > 0 &&
         frictionOffsetThreshold >= 0 && ccdMaxSeparation >= 0 && solverBatchSize > 0 && ccdMaxPasses > 0 &&
         wakeCounterResetValue > 0 && tolerancesScale.length > 0 && tolerancesScale.speed > 0;
}

KitScene *KitPhysics::createScene(const KitSceneDesc &desc) {
  KitLock lock(KitMutex());
  if (!desc.isValid()) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createScene: invalid scene description");
    return nullptr;
  }
  KitScene *scene = new (std::nothrow) KitScene(desc);
  if (!scene) return nullptr;
  KitRegistry::Add(g_registry->scenes, scene);
  return scene;
}

KitScene::KitScene(const KitSceneDesc &desc)
    : bt_(new Bullet),
      events_(desc.simulationEventCallback),
      shader_(desc.filterShader),
      dispatcher_(desc.cpuDispatcher),
      desc_flags_(desc.flags) {
  bt_->task.scene = this;
  // Bullet has one such callback for the whole process, so scenes share it. MaterialContact finds
  // what it needs from the contact itself and keeps no scene state.
  gContactAddedCallback = MaterialContact;
  bt_->filter.shader = shader_;
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  btContactSolverInfo &info = bt_->world.getSolverInfo();
  info.m_restitutionVelocityThreshold = desc.bounceThresholdVelocity;
  // Stacks stand and flat landings stay flat: the order of the contacts changes every pass, so
  // none is favoured, each contact holds against sliding both ways, and enough passes settle a
  // stack of ten.
  info.m_numIterations = 20;
  info.m_solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_RANDMIZE_ORDER | SOLVER_USE_2_FRICTION_DIRECTIONS;
  setGravity(desc.gravity);
}

KitScene::~KitScene() { delete bt_; }

btDiscreteDynamicsWorld &KitRegistry::World(KitScene &scene) { return scene.bt_->world; }
// Sleeps until done is no longer false. Acquire pairs with the release store in runTask, so what
// the step wrote is visible afterwards.
void KitRegistry::WaitForStep(const KitScene &scene) { scene.bt_->done.wait(false, std::memory_order_acquire); }
Bool KitRegistry::StepDone(const KitScene &scene) { return scene.bt_->done.load(std::memory_order_acquire); }
std::shared_mutex &KitRegistry::Access(const KitScene &scene) { return scene.bt_->access; }

// Lets a query see writes queued during steps that have run but have not been fetched. It gives up
// as long as one step is still running. busy counts unfetched steps plus deliveries and queries:
// with two finished steps it must be 2, and a 3 means that something else is reading and the
// writes have to wait.
void KitRegistry::ApplyBeforeQuery() {
  if (!g_registry || g_registry->deferred.empty()) return;
  Int stepped = 0;
  for (KitScene *scene : g_registry->scenes)
    if (scene->stepping_) {
      if (!StepDone(*scene)) return;
      ++stepped;
    }
  // Anything else busy is a report delivery or a query whose writes must wait for its end.
  if (g_registry->busy != stepped) return;
  // The finished scenes are locked against queries on other threads while their bodies change.
  std::vector<std::unique_lock<std::shared_mutex>> access;
  for (KitScene *scene : g_registry->scenes)
    if (scene->stepping_) access.emplace_back(scene->bt_->access);
  // With busy at 0 the queued calls act instead of queueing themselves again. The old count
  // returns afterwards, as the steps are still to be fetched.
  Int busy = g_registry->busy;
  g_registry->busy = 0;
  ApplyDeferred();
  g_registry->busy = busy;
}
std::vector<KitRigidDynamic *> &KitRegistry::Targets(KitScene &scene) { return scene.bt_->targets; }

void KitScene::release() {
  KitLock lock(KitMutex());
  // A running step ends first; its writes apply and its reports are dropped.
  if (pending_) {
    // Blocks until the step has run. Its reports are cleared before the scene goes, so no callback
    // is made from here.
    checkResults(true);
    pending_ = false;
    finishStep();
    bt_->reports.clear();
    KitRegistry::ApplyDeferred();
  }
  btCollisionObjectArray &objects = bt_->world.getCollisionObjectArray();
  while (objects.size() > 0) {
    KitRigidActor *actor = KitRegistry::ActorOf(objects[objects.size() - 1]);
    if (actor) removeActor(*actor);
    else bt_->world.removeCollisionObject(objects[objects.size() - 1]);
  }
  if (g_registry) {
    // An actor whose addActor is still queued for this scene is released from it. The queued
    // closure compares joining_ with the scene before touching it, so it then does nothing.
    for (KitRigidActor *actor : g_registry->actors)
      if (actor->joining_ == this) actor->joining_ = nullptr;
    KitRegistry::Remove(g_registry->scenes, this);
  }
  while (bt_->tasks.load(std::memory_order_acquire) > 0) std::this_thread::yield();
  delete this;
}

void KitScene::setGravity(const KitVec &gravity) {
  KitLock lock(KitMutex());
  KIT_WAIT_FOR_STEP(true, setGravity(gravity));
  if (!Finite(gravity)) return KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "setGravity: invalid gravity");
  gravity_ = gravity;
  bt_->world.setGravity(Bt(gravity));
  // Bodies without gravity keep none.
  btCollisionObjectArray &objects = bt_->world.getCollisionObjectArray();
  // Each body carries its own gravity force, so the new value has to be handed to every actor in
  // the world.
  for (int i = 0; i < objects.size(); ++i)
    if (KitRigidActor *actor = KitRegistry::ActorOf(objects[i])) actor->applyBodyState();
}

Bool KitScene::addActor(KitRigidActor &actor) {
  KitLock lock(KitMutex());
  // joining_ covers the time between a queued addActor and its execution, so an actor cannot be
  // promised to two scenes, or twice to one.
  if (actor.scene_ || actor.joining_) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "addActor: the actor belongs to a scene");
    return false;
  }
  KitRigidActor *joining = &actor;
  if (KitRegistry::MustWait(true)) {
    actor.joining_ = this;
    KitRegistry::Queue([this, joining] {
      if (joining->joining_ != this) return;  // the scene went first
      joining->joining_ = nullptr;
      addActor(*joining);
    });
    return true;
  }
  // Set before applyBodyState, which reads gravity and the continuous collision flag from the
  // actor's scene.
  actor.scene_ = this;
  KitRegistry::Unsettle(actor);
  // With -1 for group and mask, Bullet's own bit masks rule out nothing, and the decision rests
  // with the scene's PairFilter.
  bt_->world.addRigidBody(KitRegistry::Body(actor), -1, -1);
  actor.applyBodyState();
  ++actors_count_;
  KitRegistry::JointsFollow(actor);
  return true;
}

void KitScene::removeActor(KitRigidActor &actor) {
  KitLock lock(KitMutex());
  KitRigidActor *removed = &actor;
  KIT_WAIT_FOR_STEP(true, removeActor(*removed));
  if (actor.scene_ != this) {
    KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "removeActor: the actor is not in this scene");
    return;
  }
  bt_->world.removeRigidBody(KitRegistry::Body(actor));
  // Open touches are erased without a touch-lost event. Reports gathered but not delivered yet
  // lose their reference to the actor, because it may be deleted next.
  forgetTouches(actor);
  forgetReported(&actor, nullptr);
  if (actor.type_ == KIT_RIGID_DYNAMIC) {
    auto &dynamic = static_cast<KitRigidDynamic &>(actor);
    if (dynamic.has_target_) {
      auto &targets = bt_->targets;
      targets.erase(std::remove(targets.begin(), targets.end(), &dynamic), targets.end());
      dynamic.has_target_ = false;
    }
  }
  // Cleared before applyBodyState, which then sets gravity to 0 and switches continuous collision
  // off for a body without a scene.
  actor.scene_ = nullptr;
  KitRegistry::Unsettle(actor);
  actor.applyBodyState();
  --actors_count_;
  KitRegistry::JointsFollow(actor);
}

void KitScene::resetFiltering(KitRigidActor &actor) {
  KitLock lock(KitMutex());
  KitRigidActor *reset = &actor;
  KIT_WAIT_FOR_STEP(true, resetFiltering(*reset));
  if (actor.scene_ == this) actor.refilter();
}

// What reads return while the step runs. A static body's pose is read from the body itself: the
// step never writes it.
void KitScene::snapshot() {
  btCollisionObjectArray &objects = bt_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    KitRigidActor *actor = KitRegistry::ActorOf(objects[i]);
    if (!actor || actor->type_ == KIT_RIGID_STATIC) continue;
    const btRigidBody *body = KitRegistry::Body(*actor);
    // Most bodies' poses are not read during the step: turning the matrix waits for a read.
    std::memcpy(actor->seen_body_, static_cast<const void *>(&body->getWorldTransform()), sizeof(btTransform));
    // Marks the raw copy as not converted yet, which also replaces a pose cached from the step
    // before.
    actor->seen_turned_ = false;
    actor->seen_linear_ = Kit(body->getLinearVelocity());
    actor->seen_angular_ = Kit(body->getAngularVelocity());
    actor->seen_sleeping_ = body->getActivationState() == ISLAND_SLEEPING;
  }
}

Bool KitScene::simulate(Flt elapsed) {
  {
    KitLock lock(KitMutex());
    if (pending_) {
      KIT_REPORT(KIT_ERROR_INVALID_OPERATION, "simulate: the last step's results were not fetched");
      return false;
    }
    if (!(elapsed > 0) || !std::isfinite(elapsed)) {
      KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "simulate: the elapsed time must be above 0");
      return false;
    }
    // From here until the results are fetched the scene counts as stepping: reads use the snapshot
    // just taken and writes queue. done goes to false before the task is handed over, or
    // fetchResults could take the previous step's true for this one.
    planned_ = elapsed;
    pending_ = true;
    snapshot();
    stepping_ = true;
    ++g_registry->busy;
    bt_->done.store(false, std::memory_order_release);
  }
  // A dispatcher without threads runs the task here and now.
  bt_->tasks.fetch_add(1, std::memory_order_relaxed);
  // Outside the lock, so that other threads can go on reading and queueing while a dispatcher
  // without threads runs the whole step inside this call.
  dispatcher_->submitTask(bt_->task);
  return true;
}

void KitScene::runTask() {
  auto start = std::chrono::steady_clock::now();
  {
    // Queries share this lock, so they wait while bodies move. It is released before done is
    // announced, so a thread woken by done does not have to wait for it.
    std::unique_lock<std::shared_mutex> access(bt_->access);
    runStep(planned_);
    gatherReports();
  }
  std::chrono::duration<Dbl> took = std::chrono::steady_clock::now() - start;
  // A running total over the scene's steps, not the last step's time. A separate load and store is
  // enough, as pending_ allows one step at a time and so one writer.
  bt_->step_seconds.store(bt_->step_seconds.load(std::memory_order_relaxed) + took.count(), std::memory_order_relaxed);
  bt_->done.store(true, std::memory_order_release);
  bt_->done.notify_all();
}

Bool KitScene::checkResults(Bool block) {
  // Without a started step there is nothing to wait for. With block false this is a poll.
  if (!pending_) return false;
  if (block) bt_->done.wait(false, std::memory_order_acquire);
  return bt_->done.load(std::memory_order_acquire);
}

void KitScene::finishStep() {
  // The scene stops counting as stepping before the queue runs; otherwise the queued calls would
  // find a running step and queue themselves again. The timestamp now matches the stamp that
  // gatherReports used.
  stepping_ = false;
  --g_registry->busy;
  ++timestamp_;
  std::unique_lock<std::shared_mutex> access(bt_->access);
  KitRegistry::ApplyDeferred();
}

Bool KitScene::fetchResults(Bool block) {
  if (!checkResults(block)) return false;
  KitLock lock(KitMutex());
  // Writes made during the step apply first, so the callbacks see them. busy then rises again,
  // which turns writes made inside callbacks into queued ones; they run after the last report, and
  // the report lists do not change while they are being walked.
  pending_ = false;
  finishStep();
  // Writes from the report callbacks wait until every report is out.
  ++g_registry->busy;
  KitRegistry::JointsFetched(*this, events_);
  deliverReports();
  --g_registry->busy;
  KitRegistry::ApplyDeferred();
  return true;
}

Dbl KitScene::getStepSeconds() const { return bt_->step_seconds.load(std::memory_order_relaxed); }

void KitScene::runStep(Flt elapsed) {
  // Kinematic bodies start the step where they are and end it at their targets; Bullet takes
  // the motion between the two as their velocity.
  for (KitRigidDynamic *body : bt_->targets) {
    // target_ is the actor's pose, so it goes through cmass_ to become the body's. The
    // interpolation transform stays behind, and the gap between the two gives the body the
    // velocity that pushes others.
    KitRegistry::Body(*body)->setWorldTransform(Bt(body->target_) * Bt(body->cmass_));
    KitRegistry::Unsettle(*body);
    body->has_target_ = false;
  }
  bt_->targets.clear();
  KitRegistry::JointsBeforeStep(*this, elapsed);
  // With 0 substeps Bullet takes one step of the full elapsed time and carries no remainder into
  // the next call.
  bt_->world.stepSimulation(elapsed, 0, elapsed);
  KeepStandingTreeShallow(bt_->broadphase);
  KitRegistry::JointsAfterStep(*this);
}

void KitScene::forgetTouches(KitRigidActor &actor) {
  // The counter says how many entries of the map name this actor. At 0 the walk over the whole map
  // is skipped, so both counters have to be kept right wherever an entry is added or erased.
  if (!actor.touches_) return;
  for (auto it = bt_->touches.begin(); it != bt_->touches.end();) {
    if (it->second.a == &actor || it->second.b == &actor) {
      --it->second.a->touches_;
      --it->second.b->touches_;
      it = bt_->touches.erase(it);
    } else {
      ++it;
    }
  }
}

// Called with an actor, when it leaves the scene, or with one shape, when it is detached. A
// trigger report is dropped whole. A contact report is still delivered, with the missing actor or
// shape set to null and a flag saying which side is gone. It has to run before the delete, since
// it asks each shape for its actor.
void KitScene::forgetReported(const KitRigidActor *actor, const KitShape *shape) {
  for (Bullet::Report &r : bt_->reports) {
    if (r.trigger) {
      KitTriggerPair &t = r.trigger_pair;
      if ((actor && (t.triggerActor == actor || t.otherActor == actor)) ||
          (shape && (t.triggerShape == shape || t.otherShape == shape)))
        r.dropped = true;
      continue;
    }
    for (int k = 0; k < 2; ++k)
      if (actor && r.header.actors[k] == actor) {
        r.header.actors[k] = nullptr;
        r.header.flags |= k ? KIT_CONTACT_REMOVED_ACTOR_1 : KIT_CONTACT_REMOVED_ACTOR_0;
      }
    for (size_t p = r.first_pair; p < r.first_pair + r.pairs; ++p)
      for (int k = 0; k < 2; ++k) {
        KitShape *&s = bt_->pairs[p].shapes[k];
        if (s && ((shape && s == shape) || (actor && s->getActor() == actor))) {
          s = nullptr;
          bt_->pairs[p].flags |= k ? KIT_CONTACT_REMOVED_SHAPE_1 : KIT_CONTACT_REMOVED_SHAPE_0;
        }
      }
  }
}

namespace {
void AddPoints(const btPersistentManifold &manifold, Bool swapped, Bool impulses, std::vector<KitContactPoint> &out) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint &p = manifold.getContactPoint(i);
    KitContactPoint c;
    // The middle between the two surface points. A negative separation means that they overlap.
    c.position = Kit((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    c.separation = p.getDistance();
    // Bullet's normal points from its second body toward its first, as the kit's does.
    btVector3 normal = swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
    c.normal = Kit(normal);
    // Face indexes change sides together with the normal, so index 0 belongs to the first actor of
    // the report whichever body Bullet put first.
    c.internalFaceIndex0 = UInt(swapped ? p.m_index1 : p.m_index0);
    c.internalFaceIndex1 = UInt(swapped ? p.m_index0 : p.m_index1);
    if (impulses) c.impulse = Kit(normal * p.getAppliedImpulse());
    out.push_back(c);
  }
}

KitShape *TriggerShape(const KitRigidActor &actor) {
  KitShape *shapes[32];
  // Walks the shapes in pages of 32 until a page comes back empty: 40 shapes take pages of 32 and
  // 8, then a 0 ends the search with null.
  for (Int start = 0;; start += 32) {
    Int n = actor.getShapes(shapes, 32, start);
    if (n <= 0) return nullptr;
    for (Int i = 0; i < n; ++i)
      if (KitRegistry::Flags(*shapes[i]) & KIT_SHAPE_TRIGGER) return shapes[i];
  }
}

KitShape *FirstShape(const KitRigidActor &actor) {
  KitShape *shape = nullptr;
  return actor.getShapes(&shape, 1) ? shape : nullptr;
}
}  // namespace

// Contact and trigger reports: one header per pair of actors that touch, with one pair per
// Bullet manifold between them; pairs that stopped touching come last.
void KitScene::gatherReports() {
  // Runs on the step's thread, under the scene's access lock. The old lists are emptied even
  // without a listener, so nothing stale is left behind.
  Bullet &b = *bt_;
  b.reports.clear();
  b.pairs.clear();
  b.offsets.clear();
  b.points.clear();
  if (!events_) return;
  // finishStep raises timestamp_ later, so this is the number the step will have once fetched. It
  // differs from the last report's stamp, which is how old entries are told from current ones.
  const UInt stamp = timestamp_ + 1;
  b.records.clear();
  b.group_first.clear();

  btCollisionDispatcher &dispatcher = b.dispatcher;
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold *manifold = dispatcher.getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0) continue;
    KitRigidActor *a = KitRegistry::ActorOf(manifold->getBody0()), *c = KitRegistry::ActorOf(manifold->getBody1());
    if (!a || !c) continue;
    // A resting pair of sleeping bodies tells nothing new; it only stays touching.
    if (!manifold->getBody0()->isActive() && !manifold->getBody1()->isActive()) {
      // The counters answer cheaply for actors without any touch and save the lookup. Renewing the
      // stamp keeps the pair from being reported as lost; group -1 says that it has no header in
      // this report.
      if (a->touches_ && c->touches_) {
        auto it = b.touches.find(KeyOf(a, c));
        if (it != b.touches.end() && it->second.stamp != stamp) {
          it->second.stamp = stamp;
          it->second.group = -1;
        }
      }
      continue;
    }
    UShort pair_flags;
    if (!KitRegistry::Filter(shader_, *a, *c, pair_flags)) continue;
    Bool trigger = a->triggers() || c->triggers();
    // Triggers are followed whatever the pair flags say. Other pairs are followed when at least
    // one touch event was asked for.
    if (!trigger && !(pair_flags & (KIT_PAIR_NOTIFY_TOUCH_FOUND | KIT_PAIR_NOTIFY_TOUCH_PERSISTS |
                                    KIT_PAIR_NOTIFY_TOUCH_LOST)))
      continue;
    auto [it, fresh] = b.touches.try_emplace(KeyOf(a, c), Bullet::Touch{a, c, pair_flags, trigger, stamp, -1});
    Bullet::Touch &touch = it->second;
    UShort event;
    if (fresh) {
      ++a->touches_;
      ++c->touches_;
      event = KIT_PAIR_NOTIFY_TOUCH_FOUND;
    } else if (touch.stamp == stamp) {
      if (touch.group < 0) continue;  // marked as resting in this report
      // A further manifold between the same two actors takes the event of the first: when a new
      // pair touches with two manifolds, both records say found, although the second finds the
      // entry already there.
      event = b.records[size_t(b.group_first[size_t(touch.group)])].event;
    } else {
      touch.group = -1;
      event = KIT_PAIR_NOTIFY_TOUCH_PERSISTS;
    }
    touch.stamp = stamp;
    // The pair's first record opens a group. Its number is the order of appearance, and
    // group_first remembers where that record stands.
    if (touch.group < 0) {
      touch.group = Int(b.group_first.size());
      b.group_first.push_back(Int(b.records.size()));
    }
    b.records.push_back({&touch, manifold, event});
  }

  // Group the records by header, in the order the headers first appeared.
  std::stable_sort(b.records.begin(), b.records.end(),
                   [](const Bullet::Record &x, const Bullet::Record &y) { return x.touch->group < y.touch->group; });
  // After the sort the records of one touch lie next to each other: groups 0, 1, 0 become 0, 0, 1.
  // Each pass takes one such run and makes at most one report of it.
  for (size_t i = 0; i < b.records.size();) {
    size_t end = i;
    Bullet::Touch &touch = *b.records[i].touch;
    while (end < b.records.size() && b.records[end].touch == &touch) ++end;
    UShort event = b.records[i].event;

    if (touch.trigger) {
      // Triggers report entering here and leaving further down; staying inside produces no report.
      if (event == KIT_PAIR_NOTIFY_TOUCH_FOUND) {
        Bool first = touch.a->triggers();
        KitRigidActor *trigger_actor = first ? touch.a : touch.b, *other = first ? touch.b : touch.a;
        Bullet::Report r{true, false, {}, {TriggerShape(*trigger_actor), trigger_actor, FirstShape(*other), other,
                                           KIT_PAIR_NOTIFY_TOUCH_FOUND}, 0, 0};
        b.reports.push_back(r);
      }
    } else if (touch.pair_flags & event) {
      Bullet::Report r{false, false, {}, {}, b.pairs.size(), 0};
      r.header.actors[0] = touch.a;
      r.header.actors[1] = touch.b;
      for (size_t k = i; k < end; ++k) {
        const btPersistentManifold &m = *b.records[k].manifold;
        // Bullet may put the bodies of a manifold in either order, also in a different one from
        // when the touch was entered. The header keeps the order of the touch, so points, normals
        // and shapes are flipped to match.
        Bool swapped = KitRegistry::ActorOf(m.getBody0()) != touch.a;
        const btCollisionObject *first = swapped ? m.getBody1() : m.getBody0();
        const btCollisionObject *second = swapped ? m.getBody0() : m.getBody1();
        // Without response on both sides the solver applies no impulse, so none is offered.
        Bool impulses = (touch.pair_flags & KIT_PAIR_SOLVE_CONTACT) && first->hasContactResponse() &&
                        second->hasContactResponse();
        // There is a point 0 because empty manifolds were skipped above. Its child indexes name
        // the two shapes for the whole pair.
        const btManifoldPoint &p0 = m.getContactPoint(0);
        KitContactPair pair;
        pair.shapes[0] = KitRegistry::ShapeAt(*touch.a, swapped ? p0.m_index1 : p0.m_index0);
        pair.shapes[1] = KitRegistry::ShapeAt(*touch.b, swapped ? p0.m_index0 : p0.m_index1);
        pair.flags = impulses ? KIT_CONTACT_HAS_IMPULSES : 0;
        pair.events = event;
        pair.contactCount = m.getNumContacts();
        // Taken before the points are added, so it is the index of this pair's first one.
        b.offsets.push_back(b.points.size());
        AddPoints(m, swapped, impulses, b.points);
        b.pairs.push_back(pair);
        ++r.pairs;
      }
      b.reports.push_back(r);
    }
    i = end;
  }

  // Pairs that touched before and no longer do, in the order their bodies joined the scene: the
  // map's own order follows their addresses, which differ from run to run.
  std::vector<Bullet::Touch> lost;
  // Entries not stamped in this report have lost contact. They are copied out before they are
  // erased, since the reports are made after sorting.
  for (auto it = b.touches.begin(); it != b.touches.end();) {
    if (it->second.stamp == stamp) {
      ++it;
      continue;
    }
    lost.push_back(it->second);
    it = b.touches.erase(it);
  }
  auto joined = [](const KitRigidActor *actor) {
    // The broadphase numbers its proxies as they are made, which gives an order that repeats from
    // run to run. A body without a proxy sorts first.
    const btBroadphaseProxy *proxy = KitRegistry::Body(*actor)->getBroadphaseHandle();
    return proxy ? proxy->m_uniqueId : -1;
  };
  std::sort(lost.begin(), lost.end(), [&](const Bullet::Touch &x, const Bullet::Touch &y) {
    // The smaller number goes first within a pair, so ids 7 and 3 compare as (3, 7) whichever
    // actor is a.
    const int xa = joined(x.a), xb = joined(x.b), ya = joined(y.a), yb = joined(y.b);
    return std::make_pair(std::min(xa, xb), std::max(xa, xb)) < std::make_pair(std::min(ya, yb), std::max(ya, yb));
  });
  for (const Bullet::Touch &touch : lost) {
    --touch.a->touches_;
    --touch.b->touches_;
    if (touch.trigger) {
      Bool first = touch.a->triggers();
      KitRigidActor *trigger_actor = first ? touch.a : touch.b, *other = first ? touch.b : touch.a;
      Bullet::Report r{true, false, {}, {TriggerShape(*trigger_actor), trigger_actor, FirstShape(*other), other,
                                         KIT_PAIR_NOTIFY_TOUCH_LOST}, 0, 0};
      b.reports.push_back(r);
    } else if (touch.pair_flags & KIT_PAIR_NOTIFY_TOUCH_LOST) {
      // One pair without points. The offset is still pushed below, because offsets is read with
      // the same index as pairs. The manifold is gone by now, so each actor's first shape stands
      // for it.
      Bullet::Report r{false, false, {}, {}, b.pairs.size(), 1};
      r.header.actors[0] = touch.a;
      r.header.actors[1] = touch.b;
      KitContactPair pair;
      pair.shapes[0] = FirstShape(*touch.a);
      pair.shapes[1] = FirstShape(*touch.b);
      pair.events = KIT_PAIR_NOTIFY_TOUCH_LOST;
      b.offsets.push_back(b.points.size());
      b.pairs.push_back(pair);
      b.reports.push_back(r);
    }
  }
}

void KitScene::deliverReports() {
  Bullet &b = *bt_;
  if (!events_) return;
  // points no longer grows, so the stored offsets can become addresses. They stay valid until the
  // next step gathers new reports.
  for (size_t k = 0; k < b.pairs.size(); ++k)
    b.pairs[k].points_ = b.pairs[k].contactCount ? b.points.data() + b.offsets[k] : nullptr;
  for (const Bullet::Report &r : b.reports) {
    if (r.dropped) continue;
    if (r.trigger) {
      // The callback gets a copy, as the list itself is walked as const.
      KitTriggerPair pair = r.trigger_pair;
      events_->onTrigger(&pair, 1);
    } else {
      events_->onContact(r.header, b.pairs.data() + r.first_pair, UInt(r.pairs));
    }
  }
  b.reports.clear();
}

Int KitContactPair::extractContacts(KitContactPoint *buffer, Int size) const {
  if (!buffer || !points_) return 0;
  // Copies as many points as fit and returns that number; a negative size gives 0. Lost pairs have
  // no points and return 0 above.
  Int n = std::min(size, contactCount);
  for (Int i = 0; i < n; ++i) buffer[i] = points_[i];
  return std::max(n, 0);
}

// Actors made by the physics object -------------------------------------------------------------------

KitRigidStatic *KitPhysics::createRigidStatic(const KitTransform &pose) {
  KitLock lock(KitMutex());
  if (!Finite(pose)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createRigidStatic: invalid pose");
    return nullptr;
  }
  // The actor is registered but belongs to no scene until addActor. The registry's list is what
  // lets the release of the physics object find actors that were not released by hand.
  KitRigidStatic *actor = new (std::nothrow) KitRigidStatic(pose);
  if (actor) KitRegistry::Add(g_registry->actors, static_cast<KitRigidActor *>(actor));
  return actor;
}

KitRigidDynamic *KitPhysics::createRigidDynamic(const KitTransform &pose) {
  KitLock lock(KitMutex());
  if (!Finite(pose)) {
    KIT_REPORT(KIT_ERROR_INVALID_PARAMETER, "createRigidDynamic: invalid pose");
    return nullptr;
  }
  // The constructor already applies mass, damping and sleep limits, so the body is complete before
  // the registry can show it to anyone.
  KitRigidDynamic *actor = new (std::nothrow) KitRigidDynamic(pose);
  if (actor) KitRegistry::Add(g_registry->actors, static_cast<KitRigidActor *>(actor));
  return actor;
}
}  // namespace Ko::Platform
