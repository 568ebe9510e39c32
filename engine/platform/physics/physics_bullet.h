#pragma once
// The rigid-body physics kit the engine's physics wrapper drives, over Bullet 3: a foundation
// with its allocator and error callback, the physics object, cooking objects, one scene with a
// pair filter, a simulation event callback and a CPU dispatcher, rigid static and dynamic actors
// with their shapes, and materials.
//
// The cycle is simulate / checkResults / fetchResults. simulate hands the step to the scene's
// dispatcher as one task and returns; the step runs on the thread that takes the task, and no
// other thread touches Bullet meanwhile. From simulate until its results are fetched:
// - writes to what the step reads (actors in a scene and their shapes, materials, the scene) are
//   queued and applied in order when the results are fetched, before the next step; values the
//   step never reads (names, user data, dominance groups, contact and rest offsets) change at
//   once, and so does everything about actors not in a scene;
// - reads of poses, velocities, bounds and sleep return the state of the last fetched step,
//   and the other reads return what the last applied write left;
// - a scene query waits until the step is done and then sees its results (ahead of the poses
//   that actor reads return until the fetch), so queries never see a step half done; the writes
//   queued meanwhile apply first, so a query also sees every write made before it (those of
//   report callbacks and of an outer query's callbacks still wait for their end);
// - contact and trigger reports are gathered by the step and delivered inside fetchResults on
//   the fetching thread, after the queued writes; an actor or shape removed by those writes is
//   flagged removed in them. Writes made by the report callbacks apply after the last report.
//
// Materials: Bullet has one friction coefficient per contact. A new contact point takes the
// combined static friction when the bodies barely slide against each other there, the combined
// dynamic friction otherwise, and keeps it while the point persists.
#include <cstddef>

#include "engine/core/types.h"

namespace Ko::Platform {
struct KitVec {
  Flt x = 0, y = 0, z = 0;
};
// Vector part first; rotates v as q v q*.
struct KitQuat {
  Flt x = 0, y = 0, z = 0, w = 1;
};
struct KitTransform {
  KitQuat q;
  KitVec p;
};
struct KitBounds {
  KitVec min, max;
};
struct KitFilterData {
  UInt word0 = 0, word1 = 0, word2 = 0, word3 = 0;
};
class KitOutputStream;
class KitInputStream;

// Error codes; KIT_ERROR_ABORT means the kit cannot go on.
enum KIT_ERROR : Int {
  KIT_ERROR_NONE = 0,
  KIT_ERROR_DEBUG_INFO = 1,
  KIT_ERROR_DEBUG_WARNING = 2,
  KIT_ERROR_INVALID_PARAMETER = 4,
  KIT_ERROR_INVALID_OPERATION = 8,
  KIT_ERROR_OUT_OF_MEMORY = 16,
  KIT_ERROR_INTERNAL = 32,
  KIT_ERROR_ABORT = 64,
  KIT_ERROR_PERF_WARNING = 128,
};

constexpr UInt KitFoundationVersion = 0x01000000;                    // 1.0
constexpr UInt KitPhysicsVersion = (3u << 24) | (4u << 16) | (1u << 8);  // 3.4.1

class KitErrorCallback {
 public:
  virtual void reportError(Int code, const char *message, const char *file, Int line) = 0;

 protected:
  ~KitErrorCallback() = default;
};

// Blocks for the kit, 16-byte aligned; null when none is left. The callback must outlive every
// block it handed out.
class KitAllocatorCallback {
 public:
  virtual void *allocate(size_t size, const char *type_name, const char *file, Int line) = 0;
  virtual void deallocate(void *ptr) = 0;

 protected:
  ~KitAllocatorCallback() = default;
};

// A unit of kit work for the dispatcher: run it, then release it.
class KitTask {
 public:
  virtual void run() = 0;
  virtual void release() = 0;
  virtual const char *name() const = 0;

 protected:
  ~KitTask() = default;
};

class KitCpuDispatcher {
 public:
  virtual void submitTask(KitTask &task) = 0;
  virtual UInt getWorkerCount() const = 0;

 protected:
  ~KitCpuDispatcher() = default;
};

class KitFoundation {
 public:
  KitAllocatorCallback &allocator() const { return *allocator_; }
  KitErrorCallback &errorCallback() const { return *errors_; }
  // Every physics object must be gone first.
  void release();

 private:
  friend KitFoundation *KitCreateFoundation(UInt, KitAllocatorCallback &, KitErrorCallback &);
  KitFoundation(KitAllocatorCallback &allocator, KitErrorCallback &errors) : allocator_(&allocator), errors_(&errors) {}
  KitAllocatorCallback *allocator_;
  KitErrorCallback *errors_;
};
// One foundation at a time: null for a second one or another version.
KitFoundation *KitCreateFoundation(UInt version, KitAllocatorCallback &allocator, KitErrorCallback &errors);
// The foundation that exists, else null.
KitFoundation *KitGetFoundation();

struct KitTolerancesScale {
  Flt length = 1, mass = 1000, speed = 10;
};

// Materials ----------------------------------------------------------------------------------

// How two materials' coefficients combine; of two different modes the higher one applies.
enum KIT_COMBINE : Byte {
  KIT_COMBINE_AVERAGE = 0,
  KIT_COMBINE_MIN = 1,
  KIT_COMBINE_MULTIPLY = 2,
  KIT_COMBINE_MAX = 3,
};

class KitMaterial {
 public:
  void setStaticFriction(Flt value);
  void setDynamicFriction(Flt value);
  void setRestitution(Flt value);
  void setFrictionCombineMode(KIT_COMBINE mode);
  void setRestitutionCombineMode(KIT_COMBINE mode);
  Flt getStaticFriction() const { return static_friction_; }
  Flt getDynamicFriction() const { return dynamic_friction_; }
  Flt getRestitution() const { return restitution_; }
  KIT_COMBINE getFrictionCombineMode() const { return friction_combine_; }
  KIT_COMBINE getRestitutionCombineMode() const { return restitution_combine_; }
  // Drops the owner's reference; shapes that use the material keep it alive until they let go.
  void release();

  void *userData = nullptr;

 private:
  friend class KitPhysics;
  friend class KitShape;
  friend class KitRigidActor;
  friend struct KitRegistry;
  KitMaterial() = default;
  void addRef() { ++refs_; }
  void releaseRef();

  Flt static_friction_ = 0, dynamic_friction_ = 0, restitution_ = 0;
  KIT_COMBINE friction_combine_ = KIT_COMBINE_AVERAGE, restitution_combine_ = KIT_COMBINE_AVERAGE;
  Int refs_ = 1;
  Int slot_ = -1;  // in the list of live materials
};

// Meshes -------------------------------------------------------------------------------------
//
// Cooking turns mesh descriptions into bytes; the physics object makes meshes from such bytes.
// The bytes start with "NXS" 1, then "CVXM" 13 for a convex mesh or "MESH" 15 for a triangle
// mesh, then this layer's own record. Meshes are counted: shapes that use one hold it, and
// release drops the maker's hold.

// `count` elements `stride` bytes apart.
struct KitBoundedData {
  UInt count = 0, stride = 0;
  const void *data = nullptr;
};

// One face of a convex hull: the plane (normal, then distance: n . p + d = 0 on it, positive
// outside) and its corners, `nbVerts` entries of the index buffer from `indexBase`.
struct KitHullPolygon {
  Flt plane[4] = {};
  UShort nbVerts = 0, indexBase = 0;
};

enum KIT_CONVEX_FLAG : UShort {
  KIT_CONVEX_16_BIT_INDICES = 1,  // the polygons' indices are 16-bit, else 32-bit
  KIT_CONVEX_COMPUTE_CONVEX = 2,  // the hull of the points; polygons and indices are not read
};

struct KitConvexMeshDesc {
  KitBoundedData points, polygons, indices;  // KitVec, KitHullPolygon, UShort or UInt
  UShort flags = 0;
  UShort vertexLimit = 255;  // at most 255
};

enum KIT_MESH_FLAG : UShort {
  KIT_MESH_16_BIT_INDICES = 2,  // the triangles' indices are 16-bit, else 32-bit
};

struct KitTriangleMeshDesc {
  KitBoundedData points, triangles;  // KitVec, three indices per triangle
  UShort flags = 0;
};

// The triangle mesh's indices are 16-bit.
constexpr Byte KIT_TRIANGLE_MESH_16_BIT_INDICES = 2;

class KitConvexMesh {
 public:
  UInt getNbVertices() const { return UInt(vertex_count_); }
  const KitVec *getVertices() const { return vertices_; }
  const Byte *getIndexBuffer() const { return indices_; }
  UInt getNbPolygons() const { return UInt(polygon_count_); }
  Bool getPolygonData(UInt index, KitHullPolygon &data) const;
  KitBounds getLocalBounds() const { return bounds_; }
  // At density 1: mass (the volume), the inertia tensor about the centre of mass (row by row)
  // and that centre, in the mesh's space.
  void getMassInformation(Flt &mass, Flt (&inertia)[9], KitVec &centre) const;
  Int getReferenceCount() const { return refs_; }
  void release();

 private:
  friend class KitPhysics;
  friend class KitShape;
  friend struct KitRegistry;
  KitConvexMesh() = default;
  ~KitConvexMesh();
  void addRef() { ++refs_; }
  void releaseRef();

  Int vertex_count_ = 0, polygon_count_ = 0, index_count_ = 0;
  KitVec *vertices_ = nullptr;
  KitHullPolygon *polygons_ = nullptr;
  Byte *indices_ = nullptr;
  KitBounds bounds_;
  Int refs_ = 1;
  Int slot_ = -1;
};

class KitTriangleMesh {
 public:
  UInt getNbVertices() const { return UInt(vertex_count_); }
  const KitVec *getVertices() const { return vertices_; }
  UInt getNbTriangles() const { return UInt(triangle_count_); }
  // Three indices per triangle, of the width the flags give.
  const void *getTriangles() const { return triangles_; }
  // Corner 0 to 2 of a triangle below getNbTriangles, read from getTriangles at either width.
  UInt getTriangleIndex(UInt triangle, UInt corner) const;
  Byte getTriangleMeshFlags() const { return flags_; }
  // The source triangle of every triangle; null when cooked without the table.
  const UInt *getTrianglesRemap() const { return remap_; }
  KitBounds getLocalBounds() const { return bounds_; }
  Int getReferenceCount() const { return refs_; }
  void release();

 private:
  friend class KitPhysics;
  friend class KitShape;
  friend struct KitRegistry;
  KitTriangleMesh() = default;
  ~KitTriangleMesh();
  void addRef() { ++refs_; }
  void releaseRef();

  Int vertex_count_ = 0, triangle_count_ = 0;
  KitVec *vertices_ = nullptr;
  void *triangles_ = nullptr;
  UInt *remap_ = nullptr;
  Byte flags_ = 0;
  KitBounds bounds_;
  void *bt_ = nullptr;  // the Bullet mesh and its tree, shared by every shape of the mesh
  Int refs_ = 1;
  Int slot_ = -1;
};

// Shapes -------------------------------------------------------------------------------------

enum KIT_GEOMETRY : Byte {
  KIT_GEOMETRY_SPHERE,
  KIT_GEOMETRY_PLANE,  // the plane x = 0 of the shape's space, solid on the negative side
  KIT_GEOMETRY_CAPSULE,  // along the shape's x axis
  KIT_GEOMETRY_BOX,
  KIT_GEOMETRY_CONVEXMESH,
  KIT_GEOMETRY_TRIANGLEMESH,  // static and kinematic actors only; no mass
  KIT_GEOMETRY_INVALID,
};

struct KitGeometry {
  KIT_GEOMETRY type = KIT_GEOMETRY_INVALID;
  Flt radius = 0;      // sphere, capsule
  Flt halfHeight = 0;  // capsule: half the length of the axis between the two caps' centres
  KitVec halfExtents;  // box
  KitVec scale{1, 1, 1};  // meshes, along the shape's axes
  KitConvexMesh *convexMesh = nullptr;
  KitTriangleMesh *triangleMesh = nullptr;

  static KitGeometry Sphere(Flt radius);
  static KitGeometry Plane();
  static KitGeometry Capsule(Flt radius, Flt half_height);
  static KitGeometry Box(Flt hx, Flt hy, Flt hz);
  static KitGeometry ConvexMesh(KitConvexMesh *mesh, const KitVec &scale = {1, 1, 1});
  static KitGeometry TriangleMesh(KitTriangleMesh *mesh, const KitVec &scale = {1, 1, 1});
  // Positive, finite sizes and scales (a plane has none), and a mesh for the mesh kinds.
  Bool isValid() const;
};

enum KIT_SHAPE_FLAG : Byte {
  KIT_SHAPE_SIMULATION = 1,
  KIT_SHAPE_SCENE_QUERY = 2,
  KIT_SHAPE_TRIGGER = 4,
  KIT_SHAPE_VISUALIZATION = 8,
};

class KitRigidActor;

class KitShape {
 public:
  const KitGeometry &getGeometry() const { return geometry_; }
  // Same geometry type only; false otherwise.
  Bool setGeometry(const KitGeometry &geometry);
  KIT_GEOMETRY getGeometryType() const { return geometry_.type; }
  const KitTransform &getLocalPose() const { return local_pose_; }
  void setLocalPose(const KitTransform &pose);
  // The flags the writes made so far leave, also those still waiting for a running step: a
  // caller that tests them before a write sees its own earlier writes.
  Byte getFlags() const { return wanted_; }
  // A shape may not both simulate and trigger.
  void setFlag(KIT_SHAPE_FLAG flag, Bool on);
  void setFlags(Byte flags);
  const KitFilterData &getSimulationFilterData() const { return simulation_filter_; }
  void setSimulationFilterData(const KitFilterData &data);
  const KitFilterData &getQueryFilterData() const { return query_filter_; }
  void setQueryFilterData(const KitFilterData &data);
  // Up to 32 materials; the first one takes part in contacts.
  void setMaterials(KitMaterial *const *materials, Int count);
  Int getNbMaterials() const { return materials_count_; }
  Int getMaterials(KitMaterial **buffer, Int size) const;
  KitMaterial *getMaterial() const { return materials_count_ ? materials_[0] : nullptr; }
  void setContactOffset(Flt offset) { contact_offset_ = offset; }
  Flt getContactOffset() const { return contact_offset_; }
  void setRestOffset(Flt offset) { rest_offset_ = offset; }
  Flt getRestOffset() const { return rest_offset_; }
  KitRigidActor *getActor() const { return actor_; }

  void *userData = nullptr;

 private:
  friend class KitRigidActor;
  friend class KitRigidDynamic;
  friend class KitScene;
  friend struct KitRegistry;
  static constexpr Int MaxMaterials = 32;
  KitShape(KitRigidActor &actor, const KitGeometry &geometry, Byte flags);
  ~KitShape();
  void clearMaterials();
  void applyFlags(Byte flags);

  KitRigidActor *actor_;
  KitGeometry geometry_;
  KitTransform local_pose_;
  Byte flags_;   // what the simulation and the reports go by
  Byte wanted_;  // flags_ once the queued writes apply
  KitFilterData simulation_filter_, query_filter_;
  KitMaterial *materials_[MaxMaterials] = {};
  Int materials_count_ = 0;
  Flt contact_offset_ = 0.02f, rest_offset_ = 0;
  void *bt_ = nullptr;  // its Bullet shape; a plane's is made by the actor
};

// Actors -------------------------------------------------------------------------------------

enum KIT_ACTOR_TYPE : Byte { KIT_RIGID_STATIC, KIT_RIGID_DYNAMIC };

enum KIT_ACTOR_FLAG : Byte {
  KIT_ACTOR_VISUALIZATION = 1,
  KIT_ACTOR_DISABLE_GRAVITY = 2,
  KIT_ACTOR_SEND_SLEEP_NOTIFIES = 4,
  KIT_ACTOR_DISABLE_SIMULATION = 8,
};

enum KIT_FORCE_MODE : Byte {
  KIT_FORCE = 0,            // applied over the next step
  KIT_IMPULSE = 1,          // changes momentum at once
  KIT_VELOCITY_CHANGE = 2,  // changes velocity at once, whatever the mass
  KIT_ACCELERATION = 3,     // over the next step, whatever the mass
};

enum KIT_RIGID_BODY_FLAG : Byte {
  KIT_BODY_KINEMATIC = 1,
  KIT_BODY_ENABLE_CCD = 4,
};

// Motion along or about the world axes that a dynamic body does not take.
enum KIT_LOCK_FLAG : Byte {
  KIT_LOCK_LINEAR_X = 1,
  KIT_LOCK_LINEAR_Y = 2,
  KIT_LOCK_LINEAR_Z = 4,
  KIT_LOCK_ANGULAR_X = 8,
  KIT_LOCK_ANGULAR_Y = 16,
  KIT_LOCK_ANGULAR_Z = 32,
};

class KitScene;
class KitPhysics;

class KitRigidActor {
 public:
  KIT_ACTOR_TYPE getType() const { return type_; }
  KitScene *getScene() const { return scene_; }
  // Leaves its scene and takes its shapes along.
  void release();

  // An exclusive shape: null for an invalid geometry, or a plane on a dynamic body.
  KitShape *createShape(const KitGeometry &geometry, KitMaterial &material, Byte flags);
  void detachShape(KitShape &shape);
  Int getNbShapes() const { return shapes_count_; }
  // Copies up to `size` shapes from `start` on; returns how many.
  Int getShapes(KitShape **buffer, Int size, Int start = 0) const;

  KitTransform getGlobalPose() const;
  // getGlobalPose().p without turning the rotation into a quaternion.
  KitVec getGlobalPosition() const;
  void setGlobalPose(const KitTransform &pose, Bool autowake = true);
  KitBounds getWorldBounds(Flt inflation = 1.01f) const;
  void setActorFlag(KIT_ACTOR_FLAG flag, Bool on);
  Byte getActorFlags() const { return actor_flags_; }
  void setDominanceGroup(Byte group) { dominance_ = group; }
  Byte getDominanceGroup() const { return dominance_; }
  void setName(const char *name) { name_ = name; }
  const char *getName() const { return name_; }
  Bool simulates() const;  // some shape collides
  Bool triggers() const;   // some shape triggers

  void *userData = nullptr;

 protected:
  friend class KitShape;
  friend class KitScene;
  friend class KitPhysics;
  friend struct KitRegistry;
  KitRigidActor(KIT_ACTOR_TYPE type, const KitTransform &pose);
  virtual ~KitRigidActor();
  // Takes the shape on, or deletes it when that fails.
  Bool attach(KitShape &shape, KitMaterial &material);
  // The Bullet collision shape follows the shapes and their poses.
  void rebuild();
  // Pairs of this actor are made anew (after a change that decides whether they collide).
  void refilter();
  // Contact response and friction follow the shapes' flags and first material.
  void applyResponse();
  // Gravity, simulation and continuous detection follow the flags and the scene.
  virtual void applyBodyState() {}
  // Pose reads come from the snapshot: a step runs and the body is not static.
  Bool seesStep() const;

  KIT_ACTOR_TYPE type_;
  Byte actor_flags_ = KIT_ACTOR_VISUALIZATION;
  Byte dominance_ = 0;
  const char *name_ = nullptr;
  KitScene *scene_ = nullptr;
  KitShape **shapes_ = nullptr;
  Int shapes_count_ = 0, shapes_capacity_ = 0;
  KitTransform cmass_;  // the body's mass frame in the actor's space
  // The actor's origin in the mass frame, for the position reads that take no rotation.
  KitVec cmass_back_;
  void *body_ = nullptr;       // btRigidBody
  void *compound_ = nullptr;   // btCompoundShape when the shapes need one
  Int touches_ = 0;            // entries of the scene's contact list that name this actor
  Int slot_ = -1;              // in the list of live actors
  KitScene *joining_ = nullptr;  // the scene it was added to while that scene stepped
  // What reads return while its scene steps: the body's pose, velocities and sleep when the
  // step began.
  // The pose is kept as the body's matrix and turned into the kit's pose at the first read.
  const KitTransform &seenPose() const;
  alignas(16) Flt seen_body_[16] = {};
  mutable KitTransform seen_pose_;
  mutable Bool seen_turned_ = false;  // seen_pose_ holds seen_body_ as a pose
  Bool pose_waits_ = false;  // a pose written during the step, in seen_pose_ until it applies
  KitVec seen_linear_, seen_angular_;
  Bool seen_sleeping_ = false;
  // A static or kinematic body's broadphase box, and a kinematic body's velocities from its
  // last step, stand as the step would make them anew: nothing moved, turned or reshaped it
  // since. Cleared by every such change; the step skips what stands.
  Bool box_stands_ = false;
  Bool velocity_stands_ = false;
  Flt velocity_step_ = 0;  // the step length those velocities were worked out over
};

class KitRigidStatic : public KitRigidActor {
 private:
  friend class KitPhysics;
  explicit KitRigidStatic(const KitTransform &pose) : KitRigidActor(KIT_RIGID_STATIC, pose) {}
};

class KitRigidDynamic : public KitRigidActor {
 public:
  KitVec getLinearVelocity() const;
  KitVec getAngularVelocity() const;
  void setLinearVelocity(const KitVec &v, Bool autowake = true);
  void setAngularVelocity(const KitVec &w, Bool autowake = true);
  void addForce(const KitVec &force, KIT_FORCE_MODE mode = KIT_FORCE, Bool autowake = true);
  void addTorque(const KitVec &torque, KIT_FORCE_MODE mode = KIT_FORCE, Bool autowake = true);

  Flt getMass() const { return mass_; }
  void setMass(Flt mass);
  KitVec getMassSpaceInertiaTensor() const { return inertia_; }
  void setMassSpaceInertiaTensor(const KitVec &inertia);
  const KitTransform &getCMassLocalPose() const { return cmass_; }
  void setCMassLocalPose(const KitTransform &pose);
  // Mass, mass frame and inertia from the shapes that simulate, one density per shape (or the
  // first for all when there is one); a body without such shapes gets mass 1.
  Bool updateMassAndInertia(const Flt *densities, Int count);

  Flt getLinearDamping() const { return linear_damping_; }
  Flt getAngularDamping() const { return angular_damping_; }
  void setLinearDamping(Flt damping);
  void setAngularDamping(Flt damping);
  // Mass-normalised kinetic energy under which the body may fall asleep.
  Flt getSleepThreshold() const { return sleep_threshold_; }
  void setSleepThreshold(Flt threshold);
  Bool isSleeping() const;
  void wakeUp();
  void putToSleep();

  Byte getRigidBodyFlags() const { return body_flags_; }
  void setRigidBodyFlag(KIT_RIGID_BODY_FLAG flag, Bool on);
  // Where a kinematic body is at the end of the next step.
  Bool setKinematicTarget(const KitTransform &target);
  Byte getLockFlags() const { return lock_flags_; }
  void setLockFlags(Byte flags);

 private:
  friend class KitPhysics;
  friend class KitRigidActor;
  friend class KitScene;
  friend struct KitRegistry;
  explicit KitRigidDynamic(const KitTransform &pose);
  void applyBodyState() override;
  void applyGravity();
  void applyMass();
  void applyFactors();
  void applyCcd();

  Flt mass_ = 1;
  KitVec inertia_{1, 1, 1};
  Flt linear_damping_ = 0, angular_damping_ = 0.05f;
  Flt sleep_threshold_ = 0.005f;
  Byte body_flags_ = 0;
  Byte lock_flags_ = 0;
  Bool has_target_ = false;
  KitTransform target_;
};

// Joints -------------------------------------------------------------------------------------
//
// A joint ties two actors, or an actor and the world, at a frame in each actor's space (in the
// world's for the world side). A frame is an origin with its x axis and y axis (z = x cross y);
// joints keep every value they are given and return it as given. Joints act once both actors are
// in one scene; at least one must be a rigid dynamic body. Creating, changing (other than the
// break values) and releasing a joint wait while a step runs. Every step compares the force and
// torque each joint took with its break values: a joint above them stops acting, reports broken
// after the step's results are fetched, and reaches the scene's onConstraintBreak.

struct KitFrame {
  KitVec origin;
  KitVec axis{1, 0, 0};    // x
  KitVec normal{0, 1, 0};  // y
};

enum KIT_JOINT_TYPE : Byte {
  KIT_JOINT_FIXED,
  KIT_JOINT_REVOLUTE,  // turns about x
  KIT_JOINT_PRISMATIC,  // slides along x
  KIT_JOINT_DISTANCE,
  KIT_JOINT_D6,
};

enum KIT_CONSTRAINT_FLAG : UShort {
  KIT_CONSTRAINT_BROKEN = 1,
  KIT_CONSTRAINT_COLLISION_ENABLED = 8,  // the two actors still collide with each other
};

struct KitJointLimitParameters {
  Flt restitution = 0, bounceThreshold = 0, stiffness = 0, damping = 0, contactDistance = 0;
};
// Angles in radians about the joint's axis, lower <= upper.
struct KitJointAngularLimitPair : KitJointLimitParameters {
  Flt upper = 0, lower = 0;
  KitJointAngularLimitPair() = default;
  KitJointAngularLimitPair(Flt lower, Flt upper, Flt contact_distance = -1);
  Bool isValid() const;
};
struct KitJointLinearLimitPair : KitJointLimitParameters {
  Flt upper = 0, lower = 0;
  KitJointLinearLimitPair() = default;
  KitJointLinearLimitPair(const KitTolerancesScale &scale, Flt lower, Flt upper, Flt contact_distance = -1);
  Bool isValid() const;
};
// Half angles of a cone about y and z, each in (0, pi).
struct KitJointLimitCone : KitJointLimitParameters {
  Flt yAngle = 0, zAngle = 0;
  KitJointLimitCone() = default;
  KitJointLimitCone(Flt y_angle, Flt z_angle, Flt contact_distance = -1);
  Bool isValid() const;
};

class KitJoint {
 public:
  KIT_JOINT_TYPE getConcreteType() const { return type_; }
  void getActors(KitRigidActor *&actor0, KitRigidActor *&actor1) const;
  // Actor 0 or 1; the second actor's frame is in the world's space without one.
  const KitFrame &getLocalPose(Int actor) const { return frames_[actor ? 1 : 0]; }
  // Negative or non-finite values are refused; FLT_MAX never breaks. The write queues while a
  // step runs.
  void setBreakForce(Flt force, Flt torque);
  void getBreakForce(Flt &force, Flt &torque) const;
  UShort getConstraintFlags() const { return flags_; }
  void setConstraintFlag(KIT_CONSTRAINT_FLAG flag, Bool on);
  void release();

  void *userData = nullptr;

 protected:
  friend struct KitRegistry;
  friend class KitScene;
  friend class KitRigidActor;
  KitJoint(KIT_JOINT_TYPE type, KitRigidActor *actor0, const KitFrame &frame0, KitRigidActor *actor1,
           const KitFrame &frame1);
  virtual ~KitJoint();
  // The Bullet constraint anew from the values, in the world when both actors are in the scene.
  void rebuild();
  void drop();  // out of the world, constraint deleted
  virtual void *make(void *body0, void *body1, const void *frame0, const void *frame1) = 0;
  virtual void beforeStep(Flt) {}

  KIT_JOINT_TYPE type_;
  KitRigidActor *actors_[2];
  KitFrame frames_[2];
  Flt break_force_, break_torque_;
  UShort flags_ = 0;
  Bool broken_in_step_ = false;  // found by the step, reported when it is fetched
  void *bt_ = nullptr;           // btTypedConstraint
  void *feedback_ = nullptr;     // btJointFeedback
  KitScene *scene_ = nullptr;    // whose world holds the constraint
  Int slot_ = -1;
};

class KitFixedJoint : public KitJoint {
 private:
  friend struct KitRegistry;
  using KitJoint::KitJoint;
  void *make(void *body0, void *body1, const void *frame0, const void *frame1) override;
};

enum KIT_REVOLUTE_FLAG : UShort {
  KIT_REVOLUTE_LIMIT_ENABLED = 1,
  KIT_REVOLUTE_DRIVE_ENABLED = 2,
  KIT_REVOLUTE_DRIVE_FREESPIN = 4,
};

class KitRevoluteJoint : public KitJoint {
 public:
  // Refused unless valid.
  void setLimit(const KitJointAngularLimitPair &limit);
  const KitJointAngularLimitPair &getLimit() const { return limit_; }
  UShort getRevoluteJointFlags() const { return revolute_flags_; }
  void setRevoluteJointFlag(KIT_REVOLUTE_FLAG flag, Bool on);
  void setRevoluteJointFlags(UShort flags);
  void setDriveVelocity(Flt velocity);
  Flt getDriveVelocity() const { return drive_velocity_; }
  // The drive's impulse in a step is this times the step's length.
  void setDriveForceLimit(Flt limit);
  Flt getDriveForceLimit() const { return drive_force_limit_; }
  void setDriveGearRatio(Flt ratio);
  Flt getDriveGearRatio() const { return drive_gear_ratio_; }

 private:
  friend struct KitRegistry;
  using KitJoint::KitJoint;
  void *make(void *body0, void *body1, const void *frame0, const void *frame1) override;
  void beforeStep(Flt elapsed) override;
  KitJointAngularLimitPair limit_{-3.14159265f / 2, 3.14159265f / 2};
  UShort revolute_flags_ = 0;
  Flt drive_velocity_ = 0, drive_force_limit_ = 3.402823466e38f, drive_gear_ratio_ = 1;
};

enum KIT_PRISMATIC_FLAG : UShort { KIT_PRISMATIC_LIMIT_ENABLED = 2 };

class KitPrismaticJoint : public KitJoint {
 public:
  void setLimit(const KitJointLinearLimitPair &limit);
  const KitJointLinearLimitPair &getLimit() const { return limit_; }
  UShort getPrismaticJointFlags() const { return prismatic_flags_; }
  void setPrismaticJointFlag(KIT_PRISMATIC_FLAG flag, Bool on);

 private:
  friend struct KitRegistry;
  using KitJoint::KitJoint;
  void *make(void *body0, void *body1, const void *frame0, const void *frame1) override;
  KitJointLinearLimitPair limit_;
  UShort prismatic_flags_ = 0;
};

enum KIT_DISTANCE_FLAG : UShort {
  KIT_DISTANCE_MAX_ENABLED = 2,
  KIT_DISTANCE_MIN_ENABLED = 4,
  KIT_DISTANCE_SPRING_ENABLED = 8,
};

// Keeps the distance between the two frames' origins within its range; with the spring the
// range is held softly.
class KitDistanceJoint : public KitJoint {
 public:
  void setMinDistance(Flt distance);
  Flt getMinDistance() const { return min_; }
  void setMaxDistance(Flt distance);
  Flt getMaxDistance() const { return max_; }
  void setStiffness(Flt stiffness);
  Flt getStiffness() const { return stiffness_; }
  void setDamping(Flt damping);
  Flt getDamping() const { return damping_; }
  UShort getDistanceJointFlags() const { return distance_flags_; }
  void setDistanceJointFlag(KIT_DISTANCE_FLAG flag, Bool on);
  void setDistanceJointFlags(UShort flags);

 private:
  friend struct KitRegistry;
  using KitJoint::KitJoint;
  void *make(void *body0, void *body1, const void *frame0, const void *frame1) override;
  Flt min_ = 0, max_ = 0, stiffness_ = 0, damping_ = 0;
  UShort distance_flags_ = KIT_DISTANCE_MAX_ENABLED;
};

enum KIT_D6_AXIS : Byte { KIT_D6_X, KIT_D6_Y, KIT_D6_Z, KIT_D6_TWIST, KIT_D6_SWING1, KIT_D6_SWING2, KIT_D6_AXES };
enum KIT_D6_MOTION : Byte { KIT_D6_LOCKED, KIT_D6_LIMITED, KIT_D6_FREE };

// Each axis locked, limited or free: the linear ones along x, y and z, the twist about x, the
// swings about y and z. Every axis starts locked.
class KitD6Joint : public KitJoint {
 public:
  void setMotion(KIT_D6_AXIS axis, KIT_D6_MOTION motion);
  KIT_D6_MOTION getMotion(KIT_D6_AXIS axis) const { return motion_[axis < KIT_D6_AXES ? axis : 0]; }
  // The limit of the limited linear axes: each within +-extent.
  void setLinearLimit(Flt extent);
  Flt getLinearLimit() const { return linear_limit_; }
  void setTwistLimit(const KitJointAngularLimitPair &limit);
  const KitJointAngularLimitPair &getTwistLimit() const { return twist_limit_; }
  void setSwingLimit(const KitJointLimitCone &limit);
  const KitJointLimitCone &getSwingLimit() const { return swing_limit_; }

 private:
  friend struct KitRegistry;
  using KitJoint::KitJoint;
  void *make(void *body0, void *body1, const void *frame0, const void *frame1) override;
  KIT_D6_MOTION motion_[KIT_D6_AXES] = {};
  Flt linear_limit_ = 3.402823466e38f;
  KitJointAngularLimitPair twist_limit_{-3.14159265f / 2, 3.14159265f / 2};
  KitJointLimitCone swing_limit_{3.14159265f / 2, 3.14159265f / 2};
};

// Null, with an error, for a missing first actor, two actors that are not rigid dynamic bodies,
// the same actor twice, or a frame that is not finite or has no axes.
KitFixedJoint *KitFixedJointCreate(KitPhysics &physics, KitRigidActor *actor0, const KitFrame &frame0,
                                   KitRigidActor *actor1, const KitFrame &frame1);
KitRevoluteJoint *KitRevoluteJointCreate(KitPhysics &physics, KitRigidActor *actor0, const KitFrame &frame0,
                                         KitRigidActor *actor1, const KitFrame &frame1);
KitPrismaticJoint *KitPrismaticJointCreate(KitPhysics &physics, KitRigidActor *actor0, const KitFrame &frame0,
                                           KitRigidActor *actor1, const KitFrame &frame1);
KitDistanceJoint *KitDistanceJointCreate(KitPhysics &physics, KitRigidActor *actor0, const KitFrame &frame0,
                                         KitRigidActor *actor1, const KitFrame &frame1);
KitD6Joint *KitD6JointCreate(KitPhysics &physics, KitRigidActor *actor0, const KitFrame &frame0,
                             KitRigidActor *actor1, const KitFrame &frame1);

// Contacts and events --------------------------------------------------------------------------

// What the pair filter sees of each object.
enum KIT_FILTER_OBJECT : UInt {
  KIT_FILTER_OBJECT_RIGID_STATIC = 0,
  KIT_FILTER_OBJECT_RIGID_DYNAMIC = 1,
  KIT_FILTER_OBJECT_KINEMATIC = 8,
  KIT_FILTER_OBJECT_TRIGGER = 16,
};
inline Bool KitFilterObjectIsTrigger(UInt attributes) { return (attributes & KIT_FILTER_OBJECT_TRIGGER) != 0; }

// The pair filter's verdict.
enum KIT_FILTER_FLAG : UShort {
  KIT_FILTER_DEFAULT = 0,
  KIT_FILTER_KILL = 1,
  KIT_FILTER_SUPPRESS = 2,
};

// What a kept pair does.
enum KIT_PAIR_FLAG : UShort {
  KIT_PAIR_SOLVE_CONTACT = 1 << 0,
  KIT_PAIR_MODIFY_CONTACTS = 1 << 1,
  KIT_PAIR_NOTIFY_TOUCH_FOUND = 1 << 2,
  KIT_PAIR_NOTIFY_TOUCH_PERSISTS = 1 << 3,
  KIT_PAIR_NOTIFY_TOUCH_LOST = 1 << 4,
  KIT_PAIR_NOTIFY_CONTACT_POINTS = 1 << 9,
  KIT_PAIR_DETECT_DISCRETE_CONTACT = 1 << 10,
  KIT_PAIR_DETECT_CCD_CONTACT = 1 << 11,
  KIT_PAIR_CONTACT_DEFAULT = KIT_PAIR_SOLVE_CONTACT | KIT_PAIR_DETECT_DISCRETE_CONTACT,
  KIT_PAIR_TRIGGER_DEFAULT =
      KIT_PAIR_NOTIFY_TOUCH_FOUND | KIT_PAIR_NOTIFY_TOUCH_LOST | KIT_PAIR_DETECT_DISCRETE_CONTACT,
};

// Decides for two objects whose bounds met whether they make a pair, and what it does. It runs
// wherever the scene finds new pairs; it must only read what it is given and fixed tables.
using KitFilterShader = UShort (*)(UInt attributes0, const KitFilterData &data0, UInt attributes1,
                                   const KitFilterData &data1, UShort &pair_flags);

struct KitContactPoint {
  KitVec position;
  Flt separation = 0;
  KitVec normal;  // from the second shape toward the first
  UInt internalFaceIndex0 = 0;
  KitVec impulse;  // zero when the pair carries no impulses
  UInt internalFaceIndex1 = 0;
};

enum KIT_CONTACT_PAIR_FLAG : UShort {
  KIT_CONTACT_REMOVED_SHAPE_0 = 1,
  KIT_CONTACT_REMOVED_SHAPE_1 = 2,
  KIT_CONTACT_HAS_IMPULSES = 1 << 3,
};

struct KitContactPair {
  KitShape *shapes[2] = {};
  UShort flags = 0;   // KIT_CONTACT_PAIR_FLAG
  UShort events = 0;  // the KIT_PAIR_NOTIFY_TOUCH_* that happened
  Int contactCount = 0;

  // Copies up to `size` points; returns how many.
  Int extractContacts(KitContactPoint *buffer, Int size) const;

 private:
  friend class KitScene;
  const KitContactPoint *points_ = nullptr;
};

enum KIT_CONTACT_HEADER_FLAG : UShort {
  KIT_CONTACT_REMOVED_ACTOR_0 = 1,
  KIT_CONTACT_REMOVED_ACTOR_1 = 2,
};

struct KitContactPairHeader {
  KitRigidActor *actors[2] = {};
  UShort flags = 0;  // KIT_CONTACT_HEADER_FLAG
};


struct KitTriggerPair {
  KitShape *triggerShape = nullptr;
  KitRigidActor *triggerActor = nullptr;
  KitShape *otherShape = nullptr;
  KitRigidActor *otherActor = nullptr;
  UShort status = 0;  // KIT_PAIR_NOTIFY_TOUCH_FOUND or _LOST
};

class KitJoint;
// A joint that broke in the step.
struct KitConstraintInfo {
  KitJoint *joint = nullptr;
  void *externalReference = nullptr;  // the joint's user data
  UInt type = 0;                      // its KIT_JOINT_TYPE
};

// Called from inside fetchResults, on the fetching thread.
class KitSimulationEventCallback {
 public:
  virtual void onConstraintBreak(KitConstraintInfo *constraints, UInt count) = 0;
  virtual void onWake(KitRigidActor **actors, UInt count) = 0;
  virtual void onSleep(KitRigidActor **actors, UInt count) = 0;
  virtual void onContact(const KitContactPairHeader &header, const KitContactPair *pairs, UInt count) = 0;
  virtual void onTrigger(KitTriggerPair *pairs, UInt count) = 0;
  virtual void onAdvance(const KitRigidActor *const *actors, const KitTransform *poses, UInt count) = 0;

 protected:
  ~KitSimulationEventCallback() = default;
};

// Scene queries ------------------------------------------------------------------------------
//
// A query sees the shapes with the scene-query flag whose query filter data shares a bit with the
// query's in some word (a query whose four words are 0 sees every shape), on static actors,
// moving actors or both as its flags say. Made while a step runs, a query waits for the step, applies the writes
// queued meanwhile and sees both;
// queries run one at a time, and writes made from a query's callbacks apply when it ends.

enum KIT_QUERY_FLAG : UShort {
  KIT_QUERY_STATIC = 1,       // static actors
  KIT_QUERY_DYNAMIC = 2,      // dynamic and kinematic bodies
  KIT_QUERY_PREFILTER = 4,    // the filter callback's preFilter decides before a shape is tested
  KIT_QUERY_POSTFILTER = 8,   // its postFilter decides for each hit
  KIT_QUERY_ANY_HIT = 16,     // the first hit ends the query
  KIT_QUERY_NO_BLOCK = 32,    // every hit counts as touching
};

struct KitQueryFilterData {
  KitFilterData data;
  UShort flags = KIT_QUERY_STATIC | KIT_QUERY_DYNAMIC;
};

// What a hit is for the query: touching hits are listed, the closest blocking hit ends the search
// beyond it.
enum KIT_QUERY_HIT_TYPE : Byte { KIT_HIT_NONE = 0, KIT_HIT_TOUCH = 1, KIT_HIT_BLOCK = 2 };

enum KIT_HIT_FLAG : UShort {
  KIT_HIT_POSITION = 1,
  KIT_HIT_NORMAL = 2,
  KIT_HIT_DISTANCE = 4,
  KIT_HIT_ASSUME_NO_INITIAL_OVERLAP = 16,
  KIT_HIT_MESH_MULTIPLE = 32,  // every triangle of a mesh, not only the nearest
  KIT_HIT_PRECISE_SWEEP = 256,
  KIT_HIT_FACE_INDEX = 1024,
  KIT_HIT_DEFAULT = KIT_HIT_POSITION | KIT_HIT_NORMAL | KIT_HIT_DISTANCE | KIT_HIT_FACE_INDEX,
};

constexpr UInt KitNoFace = 0xFFFFFFFF;

struct KitQueryHit {
  KitRigidActor *actor = nullptr;
  KitShape *shape = nullptr;
  // A triangle mesh's triangle (its index in the mesh as cooked), a convex mesh's polygon;
  // KitNoFace for the other geometries.
  UInt faceIndex = KitNoFace;
};
struct KitLocationHit : KitQueryHit {
  UShort flags = 0;  // the KIT_HIT_* fields that are set
  KitVec position;
  // Against the ray or the motion; a ray's hit on a triangle mesh has the triangle's own normal
  // (turned toward the ray's start).
  KitVec normal;
  Flt distance = 0;
};
using KitRaycastHit = KitLocationHit;
using KitSweepHit = KitLocationHit;
using KitOverlapHit = KitQueryHit;

// Where a query puts its hits: the blocking one, and touching ones up to the buffer's room
// (those beyond are dropped). Touching hits of rays and sweeps lie no farther than the block.
template <typename Hit> struct KitHitBuffer {
  Hit block;
  Bool hasBlock = false;
  Hit *touches = nullptr;
  UInt maxTouches = 0, nbTouches = 0;

  KitHitBuffer() = default;
  KitHitBuffer(Hit *buffer, UInt size) : touches(buffer), maxTouches(size) {}
  Bool hasAnyHits() const { return hasBlock || nbTouches > 0; }
};

// Chooses what the query does with a shape before testing it, and with each hit after.
class KitQueryFilterCallback {
 public:
  virtual KIT_QUERY_HIT_TYPE preFilter(const KitFilterData &data, const KitShape *shape, const KitRigidActor *actor,
                                       UShort &hit_flags) = 0;
  virtual KIT_QUERY_HIT_TYPE postFilter(const KitFilterData &data, const KitQueryHit &hit) = 0;
  virtual ~KitQueryFilterCallback() = default;
};

// The scene --------------------------------------------------------------------------------

enum KIT_SCENE_FLAG : UInt {
  KIT_SCENE_ENABLE_ACTIVE_ACTORS = 1 << 0,
  KIT_SCENE_ENABLE_CCD = 1 << 1,
  KIT_SCENE_ENABLE_PCM = 1 << 9,
};

enum KIT_PRUNING : Byte { KIT_PRUNING_STATIC_AABB_TREE, KIT_PRUNING_DYNAMIC_AABB_TREE };

struct KitSceneDesc {
  explicit KitSceneDesc(const KitTolerancesScale &scale);
  // The kit's defaults for that scale.
  void setToDefault(const KitTolerancesScale &scale);
  Bool isValid() const;

  KitVec gravity;
  KitSimulationEventCallback *simulationEventCallback = nullptr;
  KitFilterShader filterShader = nullptr;
  KitCpuDispatcher *cpuDispatcher = nullptr;
  UInt flags = KIT_SCENE_ENABLE_PCM;
  Flt bounceThresholdVelocity = 2;
  Flt frictionOffsetThreshold = 0.04f;
  Flt ccdMaxSeparation = 0.04f;
  UInt solverBatchSize = 128;
  UInt maxNbContactDataBlocks = 65536;
  UInt contactReportStreamBufferSize = 8192;
  UInt ccdMaxPasses = 1;
  Flt wakeCounterResetValue = 0.4f;
  KIT_PRUNING staticStructure = KIT_PRUNING_DYNAMIC_AABB_TREE;
  KIT_PRUNING dynamicStructure = KIT_PRUNING_DYNAMIC_AABB_TREE;
  UInt dynamicTreeRebuildRateHint = 100;
  KitTolerancesScale tolerancesScale;
};

class KitScene {
 public:
  void setGravity(const KitVec &gravity);
  KitVec getGravity() const { return gravity_; }
  UInt getFlags() const { return desc_flags_; }
  KitCpuDispatcher *getCpuDispatcher() const { return dispatcher_; }

  // An actor belongs to at most one scene.
  Bool addActor(KitRigidActor &actor);
  void removeActor(KitRigidActor &actor);
  Int getNbActors() const { return actors_count_; }
  // The actor's pairs go through the pair filter again.
  void resetFiltering(KitRigidActor &actor);

  // Starts one step of `elapsed` seconds on the dispatcher and returns; false (and an error
  // report) while a step's results are not fetched.
  Bool simulate(Flt elapsed);
  // Whether the started step is done; with `block`, waits until it is. False with no step.
  Bool checkResults(Bool block = false);
  // Applies the writes queued during the step, delivers its contact and trigger reports and
  // returns true; false when no step was started, or when it is not done and `block` is off.
  Bool fetchResults(Bool block = false);
  // Steps fetched since the scene was made.
  UInt getTimestamp() const { return timestamp_; }
  // Seconds the steps took where they ran.
  Dbl getStepSeconds() const;

  // Queries (see above); true when any hit was kept. A ray goes from `origin` along the unit
  // direction `unitDir` for `distance`, a sweep moves the convex geometry (sphere, capsule, box
  // or convex mesh) from `pose` likewise, an overlap tests it where `pose` puts it.
  Bool raycast(const KitVec &origin, const KitVec &unitDir, Flt distance, KitHitBuffer<KitRaycastHit> &hits,
               UShort hit_flags = KIT_HIT_DEFAULT, const KitQueryFilterData &filter = KitQueryFilterData(),
               KitQueryFilterCallback *callback = nullptr) const;
  Bool sweep(const KitGeometry &geometry, const KitTransform &pose, const KitVec &unitDir, Flt distance,
             KitHitBuffer<KitSweepHit> &hits, UShort hit_flags = KIT_HIT_DEFAULT,
             const KitQueryFilterData &filter = KitQueryFilterData(), KitQueryFilterCallback *callback = nullptr) const;
  Bool overlap(const KitGeometry &geometry, const KitTransform &pose, KitHitBuffer<KitOverlapHit> &hits,
               const KitQueryFilterData &filter = KitQueryFilterData(),
               KitQueryFilterCallback *callback = nullptr) const;
  // The closest hit of a ray on shapes whose query word 0 shares a bit with `mask`.
  Bool raycast(const KitVec &origin, const KitVec &unitDir, Flt distance, KitRaycastHit &hit,
               UInt mask = 0xFFFFFFFF) const;

  void release();

 private:
  friend class KitPhysics;
  friend class KitRigidActor;
  friend class KitRigidDynamic;
  friend struct KitRegistry;
  struct Bullet;
  explicit KitScene(const KitSceneDesc &desc);
  ~KitScene();
  void snapshot();
  void runTask();          // the step, on the thread that takes the task
  void runStep(Flt elapsed);
  void gatherReports();    // on the stepping thread
  void deliverReports();   // on the fetching thread
  void finishStep();       // after the step is done: applies the queued writes
  void forgetTouches(KitRigidActor &actor);
  // Reports of the fetch under way stop naming what was removed.
  void forgetReported(const KitRigidActor *actor, const KitShape *shape);

  Bullet *bt_;
  KitSimulationEventCallback *events_;
  KitFilterShader shader_;
  KitCpuDispatcher *dispatcher_;
  UInt desc_flags_;
  KitVec gravity_;
  Int actors_count_ = 0;
  UInt timestamp_ = 0;
  Flt planned_ = 0;
  Bool pending_ = false;    // started and not fetched
  Bool stepping_ = false;   // started and not done as far as writes and reads go
  Int slot_ = -1;  // in the list of live scenes
};

// Physics and cooking ----------------------------------------------------------------------------

class KitPhysics {
 public:
  KitScene *createScene(const KitSceneDesc &desc);
  KitMaterial *createMaterial(Flt static_friction, Flt dynamic_friction, Flt restitution);
  KitRigidStatic *createRigidStatic(const KitTransform &pose);
  KitRigidDynamic *createRigidDynamic(const KitTransform &pose);
  // From cooked bytes; null (and an error report) for bytes of another kind, version or damage.
  KitConvexMesh *createConvexMesh(KitInputStream &stream);
  KitTriangleMesh *createTriangleMesh(KitInputStream &stream);
  // Meshes alive.
  UInt getNbConvexMeshes() const;
  UInt getNbTriangleMeshes() const;
  // Joints alive.
  UInt getNbJoints() const;
  const KitTolerancesScale &getTolerancesScale() const { return scale_; }
  KitFoundation &getFoundation() const { return *foundation_; }
  void release();

 private:
  friend KitPhysics *KitCreatePhysics(UInt, KitFoundation &, const KitTolerancesScale &, Bool);
  KitPhysics(KitFoundation &foundation, const KitTolerancesScale &scale) : foundation_(&foundation), scale_(scale) {}
  KitFoundation *foundation_;
  KitTolerancesScale scale_;
};
// One physics object per foundation: null for another version or a second one.
KitPhysics *KitCreatePhysics(UInt version, KitFoundation &foundation, const KitTolerancesScale &scale,
                             Bool track_allocations);
// Articulations and height fields need nothing registered here; kept for the kit's order.
void KitRegisterArticulations(KitPhysics &physics);
void KitRegisterHeightFields(KitPhysics &physics);

enum KIT_CONVEX_COOKING : Byte { KIT_CONVEX_QUICKHULL, KIT_CONVEX_INFLATION_INCREMENTAL_HULL };
enum KIT_MESH_PREPROCESS : UInt {
  KIT_MESH_WELD_VERTICES = 1,
  KIT_MESH_DISABLE_CLEAN_MESH = 2,
  KIT_MESH_DISABLE_ACTIVE_EDGES_PRECOMPUTE = 4,
  KIT_MESH_FORCE_32BIT_INDICES = 8,
};
enum KIT_MESH_COOKING_HINT : Byte { KIT_HINT_SIM_PERFORMANCE, KIT_HINT_COOKING_PERFORMANCE };

struct KitCookingParams {
  explicit KitCookingParams(const KitTolerancesScale &scale) : scale(scale) {}
  KitTolerancesScale scale;
  Flt skinWidth = 0.025f;
  Flt areaTestEpsilon = 0.06f * 0.05f * 0.05f;
  Flt planeTolerance = 0.0007f;
  KIT_CONVEX_COOKING convexMeshCookingType = KIT_CONVEX_QUICKHULL;
  UInt meshPreprocessParams = 0;
  Flt meshWeldTolerance = 0;
  Flt meshSizePerformanceTradeoff = 0.55f;
  KIT_MESH_COOKING_HINT meshCookingHint = KIT_HINT_SIM_PERFORMANCE;
  UInt gaussMapLimit = 32;
  Bool suppressTriangleMeshRemapTable = false;
  Bool buildTriangleAdjacencies = false;
  Bool buildGPUData = false;
};

class KitCooking {
 public:
  const KitCookingParams &getParams() const { return params_; }
  void setParams(const KitCookingParams &params) { params_ = params; }
  // Writes a convex mesh: with the hull flag the hull of the points (at most the vertex limit),
  // else the given polygons when every point lies behind every plane within the plane
  // tolerance. False, with nothing written, when it cannot. Safe on any thread.
  Bool cookConvexMesh(const KitConvexMeshDesc &desc, KitOutputStream &stream) const;
  // Writes a triangle mesh with the description's index width, and the remap table unless the
  // parameters suppress it. False, with nothing written, for a bad description.
  Bool cookTriangleMesh(const KitTriangleMeshDesc &desc, KitOutputStream &stream) const;
  void release();

 private:
  friend KitCooking *KitCreateCooking(UInt, KitFoundation &, const KitCookingParams &);
  explicit KitCooking(const KitCookingParams &params) : params_(params) {}
  KitCookingParams params_;
};
KitCooking *KitCreateCooking(UInt version, KitFoundation &foundation, const KitCookingParams &params);

// Byte streams that cooking writes and mesh creation reads.
class KitOutputStream {
 public:
  virtual UInt write(const void *src, UInt count) = 0;

 protected:
  ~KitOutputStream() = default;
};
class KitInputStream {
 public:
  virtual UInt read(void *dest, UInt count) = 0;

 protected:
  ~KitInputStream() = default;
};
}  // namespace Ko::Platform
