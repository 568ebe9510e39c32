#pragma once
// The one physics object: the kit's scene and everything the wrapper owns of the kit, the
// collision-group tables and the pair filter, the fixed-step simulation that advances between
// the frame's object updates, contact reports and the physics lock.
#include <atomic>

#include "engine/core/shared.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/thread.h"
#include "engine/core/types.h"
#include "engine/math/matrix.h"
#include "engine/math/solids.h"
#include "engine/math/vec.h"
#include "engine/physics/phys_mtrl.h"
#include "engine/platform/physics/physics_bullet.h"

namespace Ko {
namespace Game {
class Obj;
}

// What contact reports and queries tell about one actor, read from one of its shapes.
struct ActorInfo {
  Bool collision = false;  // the shape takes part in collisions
  Bool dynamic = false;    // a dynamic body that is not kinematic
  UInt group = 0;          // collision group
  void *user = nullptr;    // the actor's user value
  Game::Obj *obj = nullptr;  // the world object that owns the actor
  Platform::KitRigidActor *actor = nullptr;

  // Every field zero when no actor is behind the shape.
  void set(const Platform::KitShape *shape);
};

// One ray or sweep hit.
struct PhysHit : ActorInfo {
  Int face = -1;    // the kit's face (a cooking-1 mesh's source triangle); -1 when there is none
  Flt frac = 0;     // dist over the query's length, 0 for a length of 0
  Flt dist = 0;
  Vec faceNormal;   // normal, or a triangle mesh's true triangle normal
  Vec pos, normal;
};

// What overlap queries report, one actor at a time; false stops the reports.
class PhysCutsCallback {
 public:
  virtual Bool hit(ActorInfo &actor_info) = 0;
  virtual ~PhysCutsCallback() = default;
};

// What sweeps report, hit by hit; false stops the reports.
class PhysHitCallback {
 public:
  virtual Bool hit(PhysHit &phys_hit) = 0;
  virtual ~PhysHitCallback() = default;
};

// One reported contact point.
struct PhysContact {
  Vec pos, normal;
  Vec force;  // the contact impulse over the step time (the impulse itself without a step)
};

using PhysContactFunc = void (*)(const ActorInfo &a, const ActorInfo &b, const PhysContact *contacts, Int count);

// Between the engine's matrices (rotation rows and position, no scale) and the kit's poses.
Platform::KitVec ToKit(const Vec &v);
Vec FromKit(const Platform::KitVec &v);
Platform::KitQuat ToKit(const Matrix3 &m);
Matrix3 FromKit(const Platform::KitQuat &q);
Platform::KitTransform ToKit(const Matrix &m);
Matrix FromKit(const Platform::KitTransform &t);

// Byte streams over memory for cooked meshes.
class OutputStream : public Platform::KitOutputStream {
 public:
  OutputStream() = default;
  OutputStream(const OutputStream &) = delete;
  OutputStream &operator=(const OutputStream &) = delete;
  virtual ~OutputStream();
  // Appends, growing the buffer by the shortfall and 8192 more; 0 when the size would pass
  // 2^31 - 1.
  UInt write(const void *src, UInt count) override;

  Int size = 0;
  UInt capacity = 0;
  Byte *data = nullptr;
};

class InputStream : public Platform::KitInputStream {
 public:
  InputStream(const void *data, UInt size) : size(size), data(static_cast<const Byte *>(data)) {}
  virtual ~InputStream() = default;
  // What is left, at most count bytes.
  UInt read(void *dest, UInt count) override;

  UInt pos = 0, size = 0;
  const Byte *data;
};

// The kit's callbacks.
class ErrorCallbackClass : public Platform::KitErrorCallback {
 public:
  // Ends the program for an error the kit cannot go on from; ignores the rest.
  void reportError(Int code, const char *message, const char *file, Int line) override;
};

class CpuDispatcherClass : public Platform::KitCpuDispatcher {
 public:
  void submitTask(Platform::KitTask &task) override;
  UInt getWorkerCount() const override;

  ThreadPool pool;
};

class EventCallbackClass : public Platform::KitSimulationEventCallback {
 public:
  void onConstraintBreak(Platform::KitConstraintInfo *, UInt) override {}
  void onWake(Platform::KitRigidActor **, UInt) override {}
  void onSleep(Platform::KitRigidActor **, UInt) override {}
  // Hands the pair's contact points (at most 32) to the physics' contact callback.
  void onContact(const Platform::KitContactPairHeader &header, const Platform::KitContactPair *pairs,
                 UInt count) override;
  // Triggers only let others pass; nothing hears of them.
  void onTrigger(Platform::KitTriggerPair *, UInt) override {}
  void onAdvance(const Platform::KitRigidActor *const *, const Platform::KitTransform *, UInt) override {}
};

extern ErrorCallbackClass ErrorCallback;
extern CpuDispatcherClass CpuDispatcher;
extern EventCallbackClass EventCallback;

// The kit objects the wrapper owns.
class PhysxClass {
 public:
  class AllocatorCallback : public Platform::KitAllocatorCallback {
   public:
    void *allocate(size_t size, const char *type_name, const char *file, Int line) override;
    void deallocate(void *ptr) override;
  };

  static constexpr Int IgnoreIds = 1024;

  Platform::KitFoundation *foundation = nullptr;
  Platform::KitPhysics *physics = nullptr;
  Platform::KitCooking *cooking[2] = {};  // 0 without the triangle remap table, 1 with it
  Platform::KitScene *scene = nullptr;    // physics exists while this is set
  AllocatorCallback allocator;
  Byte *ignoreMatrix = nullptr;  // IgnoreIds x IgnoreIds bits over actors' ignore ids
  IdPool ignoreIds;
  UInt generation = 0;  // counts the successful creates, so stale kit pointers can be told

  // Everything or nothing: a failure releases what was made.
  Bool create(const String &folder);
  void del();
  // Bit (a, b) of the ignore matrix; false for ids out of range or without a matrix.
  Bool ignoreBit(UInt a, UInt b) const;
};
extern PhysxClass Physx;

class Physics {
 public:
  Physics() { alive_ = true; }
  Physics(const Physics &) = delete;
  Physics &operator=(const Physics &) = delete;
  ~Physics() { alive_ = false; }

  // The controllers' ground rules.
  UInt groundGroups = 0, slopeGroups = 0, pushGroups = 0;
  Flt minGroundNormalY = 0;

  PhysMtrl defaultMaterial;  // for actors given none
  PhysMtrl ctrlMoveMaterial, ctrlStandMaterial;

  Bool simulating = false;  // between startSimulation and stopSimulation
  Bool updated = false;     // the last completed frame ran at least one step
  Bool stepping = false;    // the running frame has started a step
  Int frequency = 0;        // steps per second in force
  // Steps of the running frame not started yet. Written under the lock; atomic so that a step
  // with nothing to start can tell without taking it.
  std::atomic<Int> pendingSteps{0};
  UInt collisionMask[32] = {};  // bit h of entry g: groups g and h collide
  Flt skin = 0;             // contact margin of actors and controllers
  Flt updatedTime = 0;      // simulated seconds of the last completed frame
  Flt frameTime = 0;        // simulated seconds planned for the running frame
  Flt updatedTimePrev = 0;  // simulated seconds of the frame before the last
  Flt accumulator = 0;      // frame time not simulated yet
  Flt stepTime = 0;         // length of each step of the running frame
  Flt curStepTime = 0;      // what actor helpers turn forces into impulses with
  // Steps handed to the kit so far: a record of where bodies stand is stale once it moves on.
  UInt stepsBegun = 0;
  Vec gravity;
  ReadWriteSync lock;
  Byte ctrlStandMode = 0;  // how a standing controller keeps from sliding (0..3)
  // The frame's steps all run when the next world update ends the frame, one after the other,
  // instead of beside the frame's own work: what the game writes and reads between them then
  // meets the same step whatever the machine's speed. The test driver asks for it.
  Bool wholeFrames = false;
  // Wall seconds the thread that drives the frame has spent in start, step and stop, waits for
  // the worker included, since physics was made: what the frame pays for its physics.
  Dbl cycleSeconds = 0;

  // Builds the kit objects and the defaults; a failure ends the program. The folder and the
  // flag are accepted and not used. Nothing happens when physics exists.
  Physics &create(const String &folder = String(), Byte ctrl_stand_mode = 0, Bool flag = false);
  Bool created() const { return Physx.scene != nullptr; }
  // Completes a running frame and releases the kit objects and the physics caches.
  void del();

  // Groups below 32 only: whether a and b pass through each other.
  Physics &ignore(Int a, Int b, Bool on = true);
  // The groups that collide with the group; 0 for a group outside 0..31.
  UInt collisionGroups(Int group) const { return UInt(group) < 32 ? collisionMask[group] : 0; }
  // Whether contacts between groups a and b reach the contact callback.
  Physics &reportContact(Int a, Int b, Bool on);
  Bool reportContact(Int a, Int b) const { return UInt(a) < 32 && UInt(b) < 32 && report_contact_[a][b]; }
  Physics &contactCallback(PhysContactFunc func) {
    contact_callback_ = func;
    return *this;
  }
  PhysContactFunc contactCallback() const { return contact_callback_; }
  // Steps per second; 0 follows the display's refresh rate (60 while it is unknown).
  Physics &precision(Int steps_per_second);
  Int precision() const { return precision_; }
  // 1 / frequency.
  Flt stepLength() const { return step_; }

  // The fixed-step cycle: stop waits for the running frame, start plans the next one from the
  // frame's seconds and starts its first step, and step starts each further step once the one
  // before has finished, without waiting.
  void startSimulation(Flt frame_seconds);
  void step();
  void stopSimulation();

  // Scene queries over the collision groups of the mask, under the lock's read side; nothing
  // happens (false) without physics or with a mask of 0. Overlaps report each actor once.
  void cuts(const Ball &ball, PhysCutsCallback &callback, UInt groups = ~0u);
  void cuts(const OBox &obox, PhysCutsCallback &callback, UInt groups = ~0u);
  // The closest hit along move (its length is the ray's) into the record, or without one
  // whether anything is hit.
  Bool ray(const Vec &start, const Vec &move, PhysHit *phys_hit = nullptr, UInt groups = ~0u);
  // Every hit of the shape moved along move, in the kit's order, per shape and triangle.
  void sweep(const Ball &ball, const Vec &move, PhysHitCallback &callback, UInt groups = ~0u);
  void sweep(const Capsule &capsule, const Vec &move, PhysHitCallback &callback, UInt groups = ~0u);

  // Whether two kit actors keep out of each other's way: the same actor, or a pair set in the
  // ignore matrix.
  Bool ignored(const Platform::KitRigidActor *a, const Platform::KitRigidActor *b) const;

  // The lock can be taken: the object was constructed and is not destroyed yet.
  Bool alive() const { return alive_; }

 private:
  void finishFrame();  // under lock

  Bool started_ = false;  // the running frame's first step was started beside the frame
  Bool report_contact_[32][32] = {};
  Int precision_ = 0;
  Flt step_ = 0;
  PhysContactFunc contact_callback_ = nullptr;
  Bool alive_;
};

// The one physics object. Being also the class's name, the type is spelled `class Physics`
// where one more is needed.
extern class Physics Physics;
}  // namespace Ko
