/*
 * Runs the fixed-step physics simulation and owns the kit objects behind it. Physics::create
 * builds foundation, kit physics, cooking and scene through Physx, then the tables and materials
 * that need them, and hooks step and del into the frame's services. Each frame startSimulation
 * turns elapsed seconds into whole steps, step starts further ones as earlier ones finish, and
 * stopSimulation completes the rest. While steps run, the kit calls back for worker tasks, pair
 * filtering and contacts, which read the collision groups and ignore ids kept in shape filter
 * data. The scene pointer tells whether physics exists, and the write lock guards stepping.
 */
#include "engine/physics/physics.h"

#include <chrono>
#include <cmath>
#include <new>

#include "engine/app/display_link.h"
#include "engine/app/services.h"
#include "engine/core/cpu.h"
#include "engine/core/exit.h"
#include "engine/core/memory.h"
#include "engine/math/orient.h"
#include "engine/math/physics_link.h"
#include "engine/physics/actor.h"
#include "engine/physics/destruct_mesh.h"
#include "engine/physics/phys_body.h"

namespace Ko {

namespace {
// Adds the wall time of its scope to the total: what the calling thread spent in the frame cycle.
class CallTimer {
 public:
  explicit CallTimer(Dbl &total) : total_(total), start_(std::chrono::steady_clock::now()) {}
  ~CallTimer() { total_ += std::chrono::duration<Dbl>(std::chrono::steady_clock::now() - start_).count(); }
  CallTimer(const CallTimer &) = delete;
  CallTimer &operator=(const CallTimer &) = delete;

 private:
  Dbl &total_;
  std::chrono::steady_clock::time_point start_;
};
}  // namespace
using namespace Platform;

namespace {
// About 0.00003 seconds. The time is not dropped: it stays in the accumulator and counts towards a
// later frame.
constexpr Flt kMinAccumulated = 1.0f / 32768;  // below this nothing is simulated
// Tied to the factor 0.0625 in startSimulation, which is 1/16; change both together.
constexpr Int kMaxFrameSteps = 16;
constexpr Int kMaxContacts = 32;
// One bit per ordered pair of ids: 1024 * 1024 / 8 = 131072 bytes.
constexpr Int kIgnoreMatrixBytes = PhysxClass::IgnoreIds * PhysxClass::IgnoreIds / 8;
}  // namespace

// Conversions ---------------------------------------------------------------------------------------

KitVec ToKit(const Vec &v) { return {v.x, v.y, v.z}; }
Vec FromKit(const KitVec &v) { return Vec(v.x, v.y, v.z); }

KitQuat ToKit(const Matrix3 &m) {
  Quaternion q(m);
  // In double: the squares of a damaged matrix's quaternion overflow a float.
  Dbl n = std::sqrt(Dbl(q.x) * q.x + Dbl(q.y) * q.y + Dbl(q.z) * q.z + Dbl(q.w) * q.w);
  // The negated comparison also catches NaN. A zero or non-finite length falls back to the default
  // quaternion, so the divisions below cannot spread NaN into a pose.
  if (!(n > 0) || !std::isfinite(n)) return KitQuat();
  return {Flt(q.x / n), Flt(q.y / n), Flt(q.z / n), Flt(q.w / n)};
}
Matrix3 FromKit(const KitQuat &q) { return Matrix3(Quaternion(q.x, q.y, q.z, q.w)); }

KitTransform ToKit(const Matrix &m) { return {ToKit(static_cast<const Matrix3 &>(m)), ToKit(m.pos)}; }
Matrix FromKit(const KitTransform &t) { return Matrix(FromKit(t.q), FromKit(t.p)); }

// Actor information -----------------------------------------------------------------------------------

void ActorInfo::set(const KitShape *shape) {
  *this = ActorInfo();
  // The fields were reset first, so a null shape or one without an actor leaves no values of an
  // earlier use behind.
  KitRigidActor *kit_actor = shape ? shape->getActor() : nullptr;
  if (!kit_actor) return;
  collision = (shape->getFlags() & KIT_SHAPE_SIMULATION) != 0;
  dynamic = kit_actor->getType() == KIT_RIGID_DYNAMIC &&
            !(static_cast<KitRigidDynamic *>(kit_actor)->getRigidBodyFlags() & KIT_BODY_KINEMATIC);
  // Filter data layout shared with PairFilter: word0 is the collision group, word1 the ignore id,
  // word2 extra pair flags.
  group = shape->getSimulationFilterData().word0;
  user = kit_actor->userData;
  // The owner travels in the actor's name field.
  obj = reinterpret_cast<Game::Obj *>(const_cast<char *>(kit_actor->getName()));
  actor = kit_actor;
}

// Streams ---------------------------------------------------------------------------------------------

OutputStream::~OutputStream() { Free(data); }

// Writes all of count or nothing. The sum is made in 64 bits so that it cannot wrap before the
// limit is tested, and the limit keeps size within an Int. Example: 100 bytes into an empty stream
// need 100 and ask for a capacity of 8292, so the next small writes only copy.
UInt OutputStream::write(const void *src, UInt count) {
  if (!count) return 0;
  ULong needed = ULong(UInt(size)) + count;
  if (needed > 0x7FFFFFFF) return 0;
  if (needed > capacity) {
    ULong grown = needed + 8192;
    if (grown > 0xFFFFFFFF) grown = 0xFFFFFFFF;
    Realloc(data, Long(grown), Long(size));
    capacity = UInt(grown);
  }
  CopyMem(data + size, src, count);
  size = Int(needed);
  return count;
}

// A short read is not an error here; the caller sees it from the returned count. With size 10 and
// pos 8, asking for 4 bytes copies 2 and a further call returns 0. Bytes of dest past the returned
// count stay as they were.
UInt InputStream::read(void *dest, UInt count) {
  UInt left = pos < size ? size - pos : 0;
  UInt n = count < left ? count : left;
  CopyMem(dest, data + pos, n);
  pos += n;
  return n;
}

// Kit callbacks -----------------------------------------------------------------------------------------

void ErrorCallbackClass::reportError(Int code, const char *message, const char *, Int) {
  if (!(code & KIT_ERROR_ABORT)) return;
  String text(u"Physx(");
  text += code;
  text += u"): ";
  text += message ? message : "";
  Exit(text);
}

namespace {
// Runs on a pool thread for a task queued by submitTask. The release comes last because the task
// must not be touched after it.
void RunTask(void *data, void *, Int) {
  KitTask &task = *static_cast<KitTask *>(data);
  task.run();
  task.release();
}
}  // namespace

void CpuDispatcherClass::submitTask(KitTask &task) { pool.queue(&task, RunTask); }
UInt CpuDispatcherClass::getWorkerCount() const { return UInt(pool.threads()); }

// Reports one actor pair as a whole: the points of all its shape pairs go into one array, while
// the actor information comes from the first shape of each actor. The callback is also called with
// a count of 0 when no pair carries impulses.
void EventCallbackClass::onContact(const KitContactPairHeader &header, const KitContactPair *pairs, UInt count) {
  PhysContactFunc callback = Physics.contactCallback();
  if (!callback) return;
  if (header.flags & (KIT_CONTACT_REMOVED_ACTOR_0 | KIT_CONTACT_REMOVED_ACTOR_1)) return;
  KitRigidActor *actor_a = header.actors[0], *actor_b = header.actors[1];
  if (!actor_a || !actor_b) return;
  KitShape *shape_a = nullptr, *shape_b = nullptr;
  if (!actor_a->getShapes(&shape_a, 1) || !actor_b->getShapes(&shape_b, 1)) return;
  ActorInfo info_a, info_b;
  info_a.set(shape_a);
  info_b.set(shape_b);

  // These arrays live on the stack, so the callback has to copy any contact it wants to keep.
  PhysContact contacts[kMaxContacts];
  KitContactPoint points[kMaxContacts];
  Int held = 0;
  Flt step_time = Physics.stepTime;
  // Pairs and their points are both walked from last to first, so once 32 contacts are held it is
  // the earliest ones that are left out.
  for (Int p = Int(count) - 1; p >= 0 && held < kMaxContacts; --p) {
    const KitContactPair &pair = pairs[p];
    if (!(pair.flags & KIT_CONTACT_HAS_IMPULSES)) continue;
    Int extracted = pair.extractContacts(points, kMaxContacts);
    for (Int i = extracted - 1; i >= 0 && held < kMaxContacts; --i) {
      PhysContact &c = contacts[held++];
      c.pos = FromKit(points[i].position);
      c.normal = FromKit(points[i].normal);
      c.force = FromKit(points[i].impulse);
      // An impulse of 2 in a step of 1/60 second becomes a force of 120. The test avoids a
      // division by zero when no step length is set.
      if (step_time != 0) c.force /= step_time;
    }
  }
  callback(info_a, info_b, contacts, held);
}

// Gives 16-byte alignment, and null instead of an exception when memory runs out. Memory from here
// must go back through deallocate, whose delete names the same alignment.
void *PhysxClass::AllocatorCallback::allocate(size_t size, const char *, const char *, Int) {
  return ::operator new(size, std::align_val_t(16), std::nothrow);
}
void PhysxClass::AllocatorCallback::deallocate(void *ptr) {
  if (ptr) ::operator delete(ptr, std::align_val_t(16));
}

namespace {
// The scene's pair filter: triggers always meet; otherwise the groups' collision masks, the
// ignore matrix and the contact-report table decide. Runs without locking: the tables are set
// at start-up.
UShort PairFilter(UInt attributes0, const KitFilterData &data0, UInt attributes1, const KitFilterData &data1,
                  UShort &pair_flags) {
  // Triggers are settled before the masks and ignore ids are looked at, so neither can keep a
  // trigger from meeting a shape.
  if (KitFilterObjectIsTrigger(attributes0) || KitFilterObjectIsTrigger(attributes1)) {
    pair_flags = KIT_PAIR_NOTIFY_TOUCH_FOUND | KIT_PAIR_NOTIFY_TOUCH_PERSISTS | KIT_PAIR_NOTIFY_TOUCH_LOST;
    return KIT_FILTER_DEFAULT;
  }
  UInt group0 = data0.word0, group1 = data1.word0;
  Bool known = group0 < 32 && group1 < 32;
  // Only one direction is tested, which is enough because Physics::ignore changes both masks
  // together. Groups of 32 and above have no mask entry: they skip this test and are not reported
  // either.
  if (known && !(Physics.collisionMask[group0] & (1u << group1))) return KIT_FILTER_SUPPRESS;
  // An ignore id of 0 means the actor has none, so the matrix is read only when both sides have
  // one.
  if (data0.word1 && data1.word1 && Physx.ignoreBit(data1.word1, data0.word1)) return KIT_FILTER_SUPPRESS;
  pair_flags = UShort(KIT_PAIR_CONTACT_DEFAULT | data0.word2 | data1.word2);
  if (known && Physics.reportContact(Int(group0), Int(group1)))
    pair_flags |= KIT_PAIR_NOTIFY_TOUCH_FOUND | KIT_PAIR_NOTIFY_TOUCH_PERSISTS | KIT_PAIR_NOTIFY_TOUCH_LOST |
                  KIT_PAIR_NOTIFY_CONTACT_POINTS;
  return KIT_FILTER_DEFAULT;
}
}  // namespace

// The kit objects ---------------------------------------------------------------------------------

Bool PhysxClass::ignoreBit(UInt a, UInt b) const {
  if (!ignoreMatrix || a >= UInt(IgnoreIds) || b >= UInt(IgnoreIds)) return false;
  // Each run of 1024 bytes holds eight values of b, with a choosing the byte and b % 8 the bit.
  // For a = 5 and b = 10 that is byte 1 * 1024 + 5 = 1029, bit 2. Bits (a, b) and (b, a) are
  // different ones, so a pair holds in either order only when both are set.
  return (ignoreMatrix[(b / 8) * IgnoreIds + a] >> (b % 8)) & 1;
}

// Each stage runs only when the one before gave its object, so any failure ends with a null scene,
// and the single test at the end cleans up for all of them.
Bool PhysxClass::create(const String &) {
  const KitTolerancesScale scale;  // length 1, mass 1000, speed 10
  foundation = KitCreateFoundation(KitFoundationVersion, allocator, ErrorCallback);
  if (foundation) physics = KitCreatePhysics(KitPhysicsVersion, *foundation, scale, false);
  if (physics) {
    KitCookingParams params(scale);
    params.skinWidth = 0.025f * scale.length;
    params.areaTestEpsilon = 0.06f * scale.length * scale.length;
    params.planeTolerance = 0.0007f;
    params.convexMeshCookingType = KIT_CONVEX_QUICKHULL;
    params.meshPreprocessParams = 0;
    params.meshWeldTolerance = 0;
    params.meshSizePerformanceTradeoff = 0.55f;
    params.meshCookingHint = KIT_HINT_SIM_PERFORMANCE;
    params.gaussMapLimit = 32;
    params.buildTriangleAdjacencies = false;
    params.buildGPUData = false;
    params.suppressTriangleMeshRemapTable = true;
    // Both cookings share every parameter but the remap table, which has to be switched between
    // the two calls.
    cooking[0] = KitCreateCooking(KitPhysicsVersion, *foundation, params);
    params.suppressTriangleMeshRemapTable = false;
    cooking[1] = KitCreateCooking(KitPhysicsVersion, *foundation, params);
  }
  if (cooking[0] && cooking[1]) {
    KitRegisterArticulations(*physics);
    KitRegisterHeightFields(*physics);

    KitSceneDesc desc(scale);
    // The scene starts weightless; Physics::create sets the real gravity once this has succeeded.
    desc.gravity = KitVec();
    desc.simulationEventCallback = &EventCallback;
    desc.filterShader = PairFilter;
    desc.cpuDispatcher = &CpuDispatcher;
    desc.flags |= KIT_SCENE_ENABLE_CCD;

    CpuDispatcher.pool.finishQueue();
    // Leaves one core to the thread that drives the frame: 8 cores give 7 workers, a single core
    // gives none.
    Int workers = CPU.cores() - 1;
    CpuDispatcher.pool.create(false, workers > 0 ? workers : 0, 0, u"Ko.PhysX #");

    if (desc.isValid()) scene = physics->createScene(desc);
  }
  if (scene) {
    // Zeroed, so no pair of ids is ignored at first.
    ignoreMatrix = static_cast<Byte *>(AllocZero(kIgnoreMatrixBytes));
    ignoreIds = IdPool();
    ignoreIds.take();  // id 0 means no id
    // Moves on only after full success. A kit material stamped with an earlier number is thereby
    // known to belong to a kit physics object that is gone.
    ++generation;
  }
  if (!scene) {
    del();
    return false;
  }
  return true;
}

// Releases in the reverse order of creation, since each object was made from those released after
// it. Every pointer is tested, so this also clears up after a create that stopped halfway.
void PhysxClass::del() {
  if (scene) {
    scene->release();
    scene = nullptr;
  }
  // The scene that handed it work is gone: its threads go too.
  CpuDispatcher.pool.finishQueue();
  CpuDispatcher.pool.stop();
  for (Int i = 1; i >= 0; --i)
    if (cooking[i]) {
      cooking[i]->release();
      cooking[i] = nullptr;
    }
  if (physics) {
    physics->release();
    physics = nullptr;
  }
  if (foundation) {
    foundation->release();
    foundation = nullptr;
  }
  Free(ignoreMatrix);
  ignoreIds = IdPool();
}

// Physics ---------------------------------------------------------------------------------------------

class Physics &Physics::create(const String &folder, Byte ctrl_stand_mode, Bool) {
  if (created()) return *this;
  lock.enterWrite();
  ctrlStandMode = ctrl_stand_mode;
  precision_ = frequency = 60;
  step_ = 1.0f / 60;
  groundGroups = 0;
  // Bit 30 is split off: group 30 alone is in pushGroups, and every other group is in slopeGroups.
  slopeGroups = ~(1u << 30);
  pushGroups = 1u << 30;
  // A unit normal with y = 0.65 leans about 49 degrees from straight up.
  minGroundNormalY = 0.65f;

  Bool ok = Physx.create(folder);
  if (ok) {
    skin = 0.005f;
    gravity = Vec(0, -9.8f, 0);
    Physx.scene->setGravity(ToKit(gravity));
    // Every group starts out colliding with every group, itself included, and no contacts are
    // reported until reportContact asks for them.
    for (UInt &mask : collisionMask) mask = 0xFFFFFFFF;
    for (auto &row : report_contact_)
      for (Bool &on : row) on = false;

    // Materials can be set up only now: reset needs the kit physics to make the kit material, and
    // the mode setters do nothing without one. Each chain therefore starts with reset.
    defaultMaterial.reset().bounciness(0.3f).frictionStatic(1.2f).frictionDynamic(1.0f);
    ctrlMoveMaterial.reset().bounciness(0).bouncinessMode(PHYS_MTRL_MULTIPLY);
    // With multiply in force, a friction of 0 gives 0 whatever the other material has.
    if (ctrlStandMode == 1) ctrlMoveMaterial.frictionStatic(0).frictionDynamic(0).frictionMode(PHYS_MTRL_MULTIPLY);
    else ctrlMoveMaterial.frictionStatic(2.5f).frictionDynamic(2.5f);
    ctrlStandMaterial.reset()
        .bounciness(0)
        .bouncinessMode(PHYS_MTRL_MULTIPLY)
        .frictionMode(PHYS_MTRL_MAXIMUM)
        .frictionStatic(12)
        .frictionDynamic(12);
    // The default material stands in for actors given none, so physics without it counts as
    // failed.
    ok = defaultMaterial.kit() != nullptr;
  }
  // del enters the write lock that this thread already holds, so the lock has to allow its owner
  // to enter again.
  if (!ok) del();
  lock.leaveWrite();
  if (!ok)
    Exit(u"Can't initialize physics.\nPlease make sure you have PhysX DLL files in the path specified in "
         u"'Physics.create' method.");

  LinkPhysBodies();
  // The frame advances physics and releases it at shut-down.
  PhysicsServices.step = [] { Ko::Physics.step(); };
  PhysicsServices.del = [] { Ko::Physics.del(); };
  // An automatic step rate follows the refresh rate whenever the display reads it.
  DisplayServices.refreshRateRead = [] {
    if (Ko::Physics.precision() == 0) Ko::Physics.precision(0);
  };
  return *this;
}

void Physics::del() {
  Bool locked = alive_;
  if (locked) lock.enterWrite();
  // A running step has to be fetched while the scene still exists, so this comes before Physx.del.
  if (simulating) stopSimulation();
  DisplayServices.refreshRateRead = nullptr;
  Physx.del();
  // The kit released every material with its physics object.
  defaultMaterial.kit_ = nullptr;
  ctrlMoveMaterial.kit_ = nullptr;
  ctrlStandMaterial.kit_ = nullptr;
  gravity = Vec();
  pendingSteps = 0;
  // The next world starts with no time of this one left to simulate.
  accumulator = 0;
  if (locked) lock.leaveWrite();
  // Outside the physics lock: a body loading on another thread holds its cache's lock while it
  // takes the physics lock. What the caches free belongs to the kit that went and is let go.
  CacheFree("PhysBody");
  PhysMtrls.freeAll();
}

// Keeps the masks symmetric, which PairFilter relies on. ignore(3, 5) clears bit 5 in entry 3 and
// bit 3 in entry 5; with on false both are set again. The casts to UInt turn negative groups into
// huge values, so one comparison rejects both ends.
class Physics &Physics::ignore(Int a, Int b, Bool on) {
  if (!created() || UInt(a) >= 32 || UInt(b) >= 32) return *this;
  if (on) {
    collisionMask[a] &= ~(1u << b);
    collisionMask[b] &= ~(1u << a);
  } else {
    collisionMask[a] |= 1u << b;
    collisionMask[b] |= 1u << a;
  }
  return *this;
}

class Physics &Physics::reportContact(Int a, Int b, Bool on) {
  if (!created() || UInt(a) >= 32 || UInt(b) >= 32) return *this;
  // Stored both ways because PairFilter looks a pair up in whichever order the kit hands it over.
  report_contact_[a][b] = on;
  report_contact_[b][a] = on;
  return *this;
}

class Physics &Physics::precision(Int steps_per_second) {
  if (!created()) return *this;
  // precision_ keeps the request, 0 meaning automatic, while frequency holds the rate in force. A
  // frame already running is not disturbed, because it works from its own copy in stepTime.
  precision_ = steps_per_second > 0 ? steps_per_second : 0;
  Int wanted = precision_;
  if (!wanted) {
    Int rate = DisplayServices.refreshRate;
    wanted = rate > 0 ? rate : 60;
  }
  if (wanted != frequency) {
    frequency = wanted;
    step_ = 1.0f / Flt(frequency);
  }
  return *this;
}

// Sets simulating even when the time is too short for a step, so each start needs its
// stopSimulation; until then further starts are ignored.
void Physics::startSimulation(Flt frame_seconds) {
  if (simulating || !created()) return;
  CallTimer timer(cycleSeconds);
  simulating = true;
  stepping = false;
  frameTime = 0;
  stepTime = 0;
  // A broken frame time (NaN, infinite) adds nothing rather than poisoning every later frame.
  if (frame_seconds > 0 && std::isfinite(frame_seconds)) accumulator += frame_seconds;
  if (!(accumulator > kMinAccumulated)) return;

  lock.enterWrite();
  // Example at 60 steps per second: 0.04 seconds make 2.4, so 2 steps run, frameTime is 0.0333 and
  // about 0.0067 seconds wait in the accumulator for the next frame.
  Flt whole = accumulator / step_;
  // The limit is applied before the conversion because a huge quotient would not fit an Int.
  // Anything above 16 becomes 17, which selects the backlog branch; exactly 16 still runs as
  // normal steps.
  Int n = whole > kMaxFrameSteps ? kMaxFrameSteps + 1 : Int(whole);
  if (n > kMaxFrameSteps) {
    // A long backlog is simulated in 16 longer steps, none of it carried over.
    n = kMaxFrameSteps;
    // Half a second at 60 steps per second would be 30 steps; it becomes 16 steps of 0.03125
    // seconds.
    stepTime = accumulator * 0.0625f;
    frameTime = accumulator;
    accumulator = 0;
  } else if (n > 0) {
    stepTime = step_;
    frameTime = Flt(n) * step_;
    accumulator -= frameTime;
    // Rounding can make n * step_ slightly larger than the accumulated time.
    if (accumulator < 0) accumulator = 0;
  }
  if (n > 0 && Physx.scene) {
    stepping = true;
    started_ = !wholeFrames;
    // Counts steps not yet handed to the kit. Three steps leave 2 when the first starts here, or
    // all 3 when wholeFrames holds them back for finishFrame.
    pendingSteps = started_ ? n - 1 : n;
    if (started_) {
      Physx.scene->simulate(stepTime);
      ++stepsBegun;
    }
  }
  lock.leaveWrite();
}

// Starts at most one step per call and never waits for the kit: if the running step is unfinished,
// a later call or finishFrame takes over. Frames run under wholeFrames leave started_ false and
// are not advanced here.
void Physics::step() {
  // Another thread may start or finish a frame meanwhile; the count is read again under the lock.
  if (!started_ || pendingSteps.load(std::memory_order_relaxed) <= 0) return;
  CallTimer timer(cycleSeconds);
  lock.enterWrite();
  if (pendingSteps > 0 && Physx.scene && Physx.scene->checkResults(false)) {
    // Results must be fetched before the next simulate, since the scene runs one step at a time.
    Physx.scene->fetchResults(true);
    curStepTime = updatedTimePrev;
    Physx.scene->simulate(stepTime);
    ++stepsBegun;
    --pendingSteps;
  }
  lock.leaveWrite();
}

void Physics::finishFrame() {
  if (!Physx.scene) {
    pendingSteps = 0;
    return;
  }
  // No step is in flight here, so each pending one is started and waited for in turn.
  if (!started_) {
    for (; pendingSteps > 0; --pendingSteps) {
      Physx.scene->simulate(stepTime);
      ++stepsBegun;
      Physx.scene->fetchResults(true);
      curStepTime = updatedTimePrev;
    }
    return;
  }
  // One step is already in flight, so each round collects it and starts the next. With 2 pending
  // the order is fetch, simulate, fetch, simulate, and the fetch after the loop collects the third
  // step. With none pending only that last fetch runs.
  for (; pendingSteps > 0; --pendingSteps) {
    Physx.scene->fetchResults(true);
    curStepTime = updatedTimePrev;
    Physx.scene->simulate(stepTime);
    ++stepsBegun;
  }
  Physx.scene->fetchResults(true);
  curStepTime = updatedTimePrev;
}

// Blocks until every planned step is done. A frame that started none skips the kit and the lock,
// and ends with updated false and updatedTime 0.
void Physics::stopSimulation() {
  if (!simulating) return;
  CallTimer timer(cycleSeconds);
  if (stepping) {
    lock.enterWrite();
    finishFrame();
    lock.leaveWrite();
  }
  // Has to come before updatedTime is overwritten, or the previous frame's time would be lost.
  updatedTimePrev = updatedTime;
  updated = stepping;
  updatedTime = frameTime;
  curStepTime = frameTime;
  simulating = false;
}

// Reads the ignore ids from the first shape of each actor, so an actor without shapes is ignored
// by nobody but itself. The ids go to ignoreBit in the same swapped order as in PairFilter, so
// both look at the same bit when the kit passes the actors in this order.
Bool Physics::ignored(const KitRigidActor *a, const KitRigidActor *b) const {
  if (!a || !b) return false;
  if (a == b) return true;
  KitShape *shape_a = nullptr, *shape_b = nullptr;
  if (!a->getShapes(&shape_a, 1) || !b->getShapes(&shape_b, 1)) return false;
  UInt id_a = shape_a->getSimulationFilterData().word1, id_b = shape_b->getSimulationFilterData().word1;
  return id_a && id_b && Physx.ignoreBit(id_b, id_a);
}

// Construction order: the kit holder first and the physics object last, so that at exit the
// physics object goes first and its materials still find the kit holder.
ErrorCallbackClass ErrorCallback;
CpuDispatcherClass CpuDispatcher;
EventCallbackClass EventCallback;
PhysxClass Physx;
// Bodies go before the meshes they hold and the materials they name.
SyncLock PhysMeshLock;
Memx<PhysMesh> PhysMeshes(32);
// The cache calls this loader with the material to fill and its name; the result tells whether
// loading worked.
Cache<PhysMtrl> PhysMtrls("Physics Material", 64, [](PhysMtrl &material, const String &name) {
  return material.load(name);
});
template <> Cache<PhysMtrl> &CacheOf<PhysMtrl>() { return PhysMtrls; }
Cache<PhysBody> PhysBodies("PhysBody", 64, [](PhysBody &body, const String &name) { return body.load(name); });
template <> Cache<PhysBody> &CacheOf<PhysBody>() { return PhysBodies; }
// Destructible pieces hold physical meshes too.
Cache<DestructMesh> DestructMeshes("Destruct Mesh", 16, [](DestructMesh &mesh, const String &name) {
  return mesh.load(name);
});
template <> Cache<DestructMesh> &CacheOf<DestructMesh>() { return DestructMeshes; }
// Fills the tables through which other code reaches bodies without this file's types. Running it
// again on a later create stores the same entries.
void LinkPhysBodies() {
  PhysBodyServices.bodies = &PhysBodies;
  PhysBodyServices.box = [](const PhysBody &body, const Matrix &matrix, Box &box) { return body.boxUnder(matrix, box); };
  LinkPhysParts();
}

// Needs no physics object, only the parts passed in. Each entry that looks into a mesh copes with
// a part that has none.
void LinkPhysParts() {
  using Platform::KitConvexMesh;
  using Platform::KitTriangleMesh;
  PhysPartLink &l = PhysPartServices;
  l.type = [](const PhysPart &p) { return p.type; };
  l.shape = [](const PhysPart &p) { return &p.shape; };
  l.hasMesh = [](const PhysPart &p) { return p.mesh != nullptr; };
  l.base = [](const PhysPart &p) -> const MeshBase * { return p.mesh ? p.mesh->base : nullptr; };
  // On false the record is left untouched. On success it holds pointers into the kit's mesh, not
  // copies, so they are good only while that mesh lives.
  l.hull = [](const PhysPart &p, PhysHullData &out) {
    const KitConvexMesh *m = p.mesh ? p.mesh->convex() : nullptr;
    if (!m) return false;
    out.vtxs = Int(m->getNbVertices());
    out.pos = &m->getVertices()->x;
    out.indices = m->getIndexBuffer();
    out.polygons = Int(m->getNbPolygons());
    out.hull = m;
    // The mesh travels as an untyped pointer in out.hull and is cast back here, so callers can
    // walk polygons without kit types. Polygon i uses vtxs entries of the index buffer, starting
    // at base.
    out.polygon = [](const void *hull, Int i, Int &vtxs, Int &base) {
      Platform::KitHullPolygon poly;
      if (!static_cast<const KitConvexMesh *>(hull)->getPolygonData(UInt(i), poly)) return false;
      vtxs = poly.nbVerts;
      base = poly.indexBase;
      return true;
    };
    return true;
  };
  l.triangles = [](const PhysPart &p, PhysTrianglesData &out) {
    const KitTriangleMesh *m = p.mesh ? p.mesh->triangles() : nullptr;
    if (!m) return false;
    out.vtxs = Int(m->getNbVertices());
    out.pos = &m->getVertices()->x;
    out.tris = Int(m->getNbTriangles());
    out.indices = m->getTriangles();
    // The index pointer does not tell its element size, so a reader must check this flag before
    // stepping through the three indices of each triangle.
    out.index16 = (m->getTriangleMeshFlags() & Platform::KIT_TRIANGLE_MESH_16_BIT_INDICES) != 0;
    return true;
  };
}
class Physics Physics;
}  // namespace Ko
