/*
 * Builds, swings, draws, locks and stores a door leaf that physics turns about its hinge. createAt
 * or load sets up the actor and joint; then update runs a small state machine in which openRequest
 * says where the leaf should go and swing whether it is still on the way. To move, the actor is
 * made dynamic and given an angular velocity; to rest, restAt makes it kinematic and puts it
 * exactly in place. Locking passes from the menu to the frame wall, the path obstacle and a path
 * rebuild.
 */
#include "game/objects/door.h"

#include <cmath>

#include "content/asset_ids.h"
#include "engine/core/hook_list.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/mesh_draw.h"
#include "engine/graphics/renderer/frustum.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "engine/physics/phys_body.h"
#include "engine/sound/sound_record.h"
#include "game/characters/guest.h"
#include "game/characters/character.h"
#include "game/base/data_path.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/path_manager.h"
#include "game/base/text_keys.h"
#include "game/base/world_objects.h"
#include "game/objects/floor_tile.h"
#include "game/base/part_assets.h"
#include "game/objects/static_part.h"
#include "game/objects/wall.h"
#include "game/base/game_log.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
constexpr Flt NearHinge = 1.0f;
constexpr Flt OpenSpeed = 3, CloseSpeed = 1;  // radians per second
constexpr Int ActionLock = 10, ActionUnlock = 11;
constexpr Int LockedFrame = 2, OpenFrame = 1;  // the frame wall's mesh variations

const UID *const OpenSounds[] = {&AssetIds::Sound::door_open1, &AssetIds::Sound::door_open2,
                                 &AssetIds::Sound::door_open3, &AssetIds::Sound::door_open4,
                                 &AssetIds::Sound::door_open5, &AssetIds::Sound::door_open6,
                                 &AssetIds::Sound::door_open7, &AssetIds::Sound::door_open8};

Bool Finite(const Flt *v, Int n) {
  for (Int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}
}  // namespace

// Counts up first: with lastDoorId at 7 it stores and returns 8.
Int nextDoorId() { return ++lastDoorId; }

void removeDoor(Int id) {
  Doors.removeKey(id);
  for (Int r = 0; r < Rooms.count(); ++r) {
    Memc<Int> &doors = Rooms[r].doors;
    // From the back, so that a removal moves only entries already checked.
    for (Int i = doors.count() - 1; i >= 0; --i)
      if (doors[i] == id) doors.remove(i, true);
  }
}

// The joint goes before the actor it holds, and the actor before the body it was created from.
Door::~Door() {
  obstacle.del();
  joint.del();
  actor.del();
  mesh.clear();
  physBody.clear();
}

void Door::create(const Object &object) {
  Matrix m = object.matrixFinal();
  createAt(object, m);
}

void Door::createAt(const Object &object, const Matrix &at) {
  scale = object.scale();
  if (scale <= 0) scale = 1;
  if (mesh.get() != object.mesh.get()) mesh.set(object.mesh.get());
  if (physBody.get() != object.physBody.get()) physBody.set(object.physBody.get());
  variation = object.meshVariationIndex();
  closedMatrix = at;
  closedMatrix.normalize();
  joint.del();
  actor.del();
  width = 0;
  hinge = closedMatrix.pos;
  // The cast below is valid only if the cache behind the reference is PhysBodies. Without a body
  // there is no actor: width stays 0, the hinge is the given position, and update and both draw
  // methods return early.
  if (physBody.is() && PhysBodyServices.bodies == &PhysBodies) {
    const PhysBody &body = *static_cast<const PhysBody *>(physBody.get());
    actor.create(body, 1, Vec(scale), false);
    actor.matrix(closedMatrix).obj(this).group(9).kinematic(true);
    Box box;
    if (PhysBodyServices.box && PhysBodyServices.box(body, Matrix(1.0f), box)) width = (box.max.x - box.min.x) * scale;
    // The actor already stands at the given matrix; only now does closedMatrix move along its x
    // axis to the hinge. A body 1 wide at scale 1.2 gives width 1.2, the length restAt subtracts
    // again to find the leaf's origin.
    closedMatrix.pos += closedMatrix.x * width;
    hinge = closedMatrix.pos;
    joint.createHinge(actor, nullptr, hinge, closedMatrix.y, -Pi, Pi, false);
  }
  if (!TulObject::id().valid()) setId(UID().makeNew());
  updatePathObstacle();
}

// Measured from where the leaf's origin lies around the hinge, not from its rotation. Shut, the
// origin lies at -x from the hinge, an angle of Pi, and Pi - Pi gives 0.
Flt Door::currentAngle() const {
  Vec v = actor.pos() - hinge;
  return AngleNormalize(Pi - AngleInPlane(v, closedMatrix.x, closedMatrix.z));
}

// Rotation alone would turn the leaf about its own origin, so the position is worked out again
// from the hinge, which stays fixed.
void Door::restAt(Flt angle) {
  Matrix m = closedMatrix;
  if (angle) m.rotateY(angle);
  m.pos = hinge - m.x * width;
  actor.kinematic(true).matrix(m);
}

// openRequest stays set until update finds nobody near, so calls in between neither repeat the
// sound nor restart the swing.
void Door::open() {
  if (openRequest) return;
  SoundPlay(*OpenSounds[Random(8u)], pos(), 1, 1, 0, 1);
  openRequest = 1;
  swing = 2;
  if (actor.is()) actor.kinematic(false);
}

Bool Door::update() {
  if (!actor.is()) return true;
  actor.collision(false);
  // A finished path rebuild swaps the searched world: the locked leaf follows it there.
  if (locked && obstacle.world && obstacle.world != &pathManager.activeWorld()) updatePathObstacle();
  Bool near = false;
  if (!locked) {
    for (Int i = Workers.count() - 1; !near && i >= 0; --i) near = Dist(Workers[i].pos(), hinge) < NearHinge;
    for (Int i = Guests.count() - 1; !near && i >= 0; --i) near = Dist(Guests[i].pos(), hinge) < NearHinge;
    if (near) open();
  }
  // near also stays false for a locked door, so locking an open one makes it swing shut here.
  if (!near && openRequest) {
    openRequest = 0;
    swing = 2;
    actor.kinematic(false);
  }
  if (swing != 2) return true;
  Flt c = currentAngle();
  // The angle expected after this frame; testing it instead of c stops the leaf before it is
  // carried past its limit.
  Flt d = c + gameClock.frameTime * actor.angVel().y;
  if (openRequest) {
    if (d <= -maxAngle || d >= maxAngle) {
      swing = 1;
      restAt(d <= -maxAngle ? -maxAngle : maxAngle);
    } else {
      // Keeps opening to the side the leaf already leans to; at exactly 0 it takes the negative
      // side. Reaching the default maxAngle of about 1.57 at this speed takes about half a second.
      actor.angVel(closedMatrix.y * (OpenSpeed * (c > 0 ? 1 : -1)));
    }
  } else if (Sign(lastAngle) == Sign(d)) {
    // Turns back against the current angle until the expected angle changes sign. With lastAngle
    // 0.03, c 0.01, a speed of -1 and a frame of 0.02, d is -0.01: the signs differ and the leaf
    // is set shut.
    actor.angVel(closedMatrix.y * (CloseSpeed * (c < 0 ? 1 : -1)));
  } else {
    swing = 0;
    restAt(0);
  }
  lastAngle = c;
  return true;
}

UInt Door::drawPrepare() {
  Mesh *m = MeshOf(mesh);
  if (!m || !actor.is() || level > tavernState.viewedStorey) return 0;
  SetHighlight(0);
  Matrix at = actor.matrix();
  at.Matrix3::scale(scale);
  if (!ViewFrustum(m->extent, at)) return 0;
  SetVariation(variation);
  m->draw(at, actor.vel(), actor.angVel());
  // The variation is a shared drawing setting; left set, it would carry over to meshes drawn
  // later.
  SetVariation(0);
  return 0;
}

void Door::drawShadow() {
  Mesh *m = MeshOf(mesh);
  if (!m || !actor.is() || level > tavernState.viewedStorey) return;
  Matrix at = actor.matrix();
  at.Matrix3::scale(scale);
  if (!ViewFrustum(m->extent, at)) return;
  SetVariation(variation);
  m->drawShadow(at);
  SetVariation(0);
}

void Door::deactivate() {
  if (actor.is()) actor.kinematic(true);
}

void Door::activate() {
  Obj::activate();
  if (actor.is() && swing != 2) actor.kinematic(true);
}

Memc<CentextMenuElem> Door::menu() {
  Memc<CentextMenuElem> menu;
  if (locked)
    menu.New().set(ActionUnlock, CacheRef<Image>(AssetIds::Image::building_menuUnlock),
                   langTexts.get(String(u"basic.unlock"_tk), false), Varible(0));
  else
    menu.New().set(ActionLock, CacheRef<Image>(AssetIds::Image::building_menuLock),
                   langTexts.get(String(u"basic.lock"_tk), false), Varible(0));
  return menu;
}

void Door::onMenuAction(Int action) {
  if (action != ActionLock && action != ActionUnlock) return;
  locked = action == ActionLock;
  if (Wall *wall = Walls.find(cell)) wall->variation = locked ? LockedFrame : OpenFrame;
  updatePathObstacle();
  pathManager.areaPathsDirty = 1;
  pathManager.rebuildInBackground();
}

void Door::updatePathObstacle() {
  Mesh *m = MeshOf(mesh);
  // Locked but without a mesh or an actor, neither branch runs and the obstacle stays as it was.
  if (locked && m && actor.is()) {
    Matrix at = actor.matrix();
    at.Matrix3::scale(scale);
    obstacle.set(Shape(OBox(Box(m->extent), at)), pathManager.activeWorld());
  } else if (!locked) {
    obstacle.del();
  }
  // Walking workers look for their ways again.
  for (Int i = Workers.count() - 1; i >= 0; --i) Workers[i].moveState = MOVE_IDLE;
}

namespace {
const Char *NameOrEmpty(const LinkedRef &ref) {
  const Char *n = ref.is() ? ref.name() : nullptr;
  return n ? n : u"";
}

// A valid id is stored as such, otherwise the name, empty for an empty reference. Something is
// written in each case, so the fields after it keep their place.
void PutLinked(File &f, const LinkedRef &ref) {
  UID id = ref.id();
  if (id.valid()) f.putUID(id);
  else f.putNameCompact(NameOrEmpty(ref));
}
}  // namespace

// Order and sizes must match load, as the fields carry no marks. locked, outer and orientation go
// out one byte each, and load takes them back in one read of 3.
Bool Door::save(File &f) {
  if (!Obj::save(f)) return false;
  f.putUInt(1);
  PutLinked(f, mesh);
  f.put(&id, 4);
  f.put(&level, 4);
  f.put(&locked, 1);
  f.put(&outer, 1);
  f.put(&orientation, 1);
  Int c[3] = {cell.x, cell.y, cell.z};
  f.put(c, 12);
  f.put(&hinge, 12);
  f.put(&scale, 4);
  f.put(&openRequest, 1);
  f.put(&swing, 1);
  f.put(&lastAngle, 4);
  f.put(&width, 4);
  f.put(&closedMatrix, 48);
  PutLinked(f, mesh);
  PutLinked(f, physBody);
  const Mesh *m = MeshOf(mesh);
  UInt variation_id = m ? m->variationID(variation) : 0;
  f.put(&variation_id, 4);
  if (physBody.is()) {
    actor.save(f);
    joint.save(f);
  }
  return f.ok;
}

// The door's own fields are read into locals and checked first, so a cut or refused record leaves
// them alone. A later failure, in an asset or the actor, returns false with the fields already
// replaced.
Bool Door::load(File &f) {
  if (!Obj::load(f)) return false;
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 1) {
    LogWarning(String(u"Door record of an unknown version: ") + Int(version));
    return false;
  }
  if (version == 1) f.getNameCompact();  // the mesh again below, by which the door takes it
  Int stored_id = 0, stored_level = 0, c[3] = {};
  Byte flags[3] = {};
  Flt h[3], stored_scale = 1, angle = 0, stored_width = 0;
  Byte request = 0, stored_swing = 0;
  Matrix closed;
  f.get(&stored_id, 4);
  f.get(&stored_level, 4);
  f.get(flags, 3);
  f.get(c, 12);
  f.get(h, 12);
  f.get(&stored_scale, 4);
  f.get(&request, 1);
  f.get(&stored_swing, 1);
  f.get(&angle, 4);
  f.get(&stored_width, 4);
  f.get(&closed, 48);
  String mesh_name = f.getNameCompact(), body_name = f.getNameCompact();
  UInt variation_id = 0;
  f.get(&variation_id, 4);
  if (!f.ok) {
    LogWarning(u"Door record cut short");
    return false;
  }
  if (!Finite(h, 3) || !Finite(&closed.x.x, 12) || !std::isfinite(angle) || !std::isfinite(stored_width) ||
      !(stored_scale > 0) || !PlacementUsable(Vec(stored_scale), closed)) {
    LogWarning(u"Door placement refused");
    return false;
  }
  id = stored_id;
  level = stored_level;
  locked = flags[0] != 0;
  outer = flags[1];
  orientation = flags[2];
  cell = CellKey(c[0], c[1], c[2]);
  hinge = Vec(h[0], h[1], h[2]);
  scale = stored_scale;
  openRequest = request;
  swing = stored_swing <= 2 ? stored_swing : 0;
  lastAngle = angle;
  width = stored_width;
  closedMatrix = closed;
  joint.del();
  actor.del();
  if (!AcquireStoredMesh(mesh_name, mesh) || !AcquireStoredBody(body_name, physBody)) return false;
  const Mesh *m = MeshOf(mesh);
  variation = m ? m->variationFind(variation_id) : 0;
  if (physBody.is()) {
    if (PhysBodyServices.bodies != &PhysBodies) return false;
    // The actor is created from the body before its stored state is read over it; the joint comes
    // last because it needs the finished actor.
    actor.create(*static_cast<const PhysBody *>(physBody.get()), 1, Vec(scale), false);
    if (!actor.is() || !actor.load(f)) {
      LogWarning(u"Door actor record refused");
      actor.del();
      return false;
    }
    actor.obj(this).group(9);
    joint.load(f, actor);
  }
  updatePathObstacle();
  return f.ok;
}

void installDoorHooks() {
  SaveIdMapRow &r = worldObjectRows.doors;
  if (!r.filled()) {
    r.count = [] { return Doors.count(); };
    r.keyAt = [](Int i) { return Doors.key(i); };
    r.save = [](Int i, File &f) { return Doors[i].save(f); };
    r.clear = [] { Doors.freeAll(); };
    r.load = [](Int key, File &f) {
      Door *door = Doors.getOrCreate(key);
      return door && door->load(f);
    };
    // The row speaks of the next id, lastDoorId of the last one used: 7 is reported as 8, and 8
    // read back sets 7.
    r.nextId = [] { return lastDoorId + 1; };
    r.setNextId = [](Int next) { lastDoorId = next - 1; };
    // From the third term on these are the sizes load reads from the id to the variation id, and
    // the sum is 121. A field added to the record must be counted here.
    r.leastBytes = 17 + 1 + 4 + 4 + 3 + 12 + 12 + 4 + 2 + 8 + 48 + 2 + 4;
  }
}

// Without a tile the last known room is kept; a tile whose room is not in Rooms counts as outside.
Int Door::sideRoom(const CellKey &side, Int kept) const {
  const FloorTile *tile = FloorTiles.find(side);
  if (!tile) return kept;
  return Rooms.find(tile->room) ? tile->room : -1;
}

void Door::refreshRooms() {
  CellKey a = orientation ? cell.offset(0, 0, 1) : cell.offset(1, 0, 0);
  CellKey b = orientation ? cell.offset(0, 0, -1) : cell.offset(-1, 0, 0);
  roomA = sideRoom(a, roomA);
  roomB = sideRoom(b, roomB);
}

Bool Door::isOuter() {
  refreshRooms();
  outer = roomA == -1 || roomB == -1;
  return outer;
}

Int Door::roomId() const {
  // The cast lets this const query refresh roomA, roomB and outer first. With rooms 4 and -1 the
  // answer is 4; with -1 on both sides it is -1.
  Door &self = const_cast<Door &>(*this);
  if (!self.isOuter()) return -1;
  return roomA != -1 ? roomA : roomB;
}
