/*
 * Places stored in an object's own space are turned into world positions through the owner's actor
 * matrix, and a seat uses them to pick its nearest table spot. Records carry no field lengths, so
 * a load has to read the same fields in the same order as its save wrote them. A loaded seat knows
 * its user by id alone until relinkUser joins the two sides. Particle slots reach the renderer
 * through hooks that may be unset, and each hook is tested before its call.
 */
#include "game/objects/slots.h"

#include "engine/core/log.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/io/file.h"
#include "game/characters/character.h"
#include "game/base/data_path.h"
#include "game/objects/game_object.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
// The world position of a point of the owner's own space.
Vec OnOwner(const Vec &local, const GameObject &owner) {
  // The 3x3 part turns and scales the point, then the translation is added: (1, 0, 0) on an
  // unturned, unscaled owner at (10, 0, 4) gives (11, 0, 4). The result is right only until the
  // owner moves.
  Matrix m = owner.actor.matrix();
  return local * static_cast<const Matrix3 &>(m) + m.pos;
}
}  // namespace

Int Slot::roomId() const { return owner ? static_cast<const TulObject *>(owner)->roomId() : -1; }

Bool Slot::save(File &f) const { return f.put(&position, 12); }

Bool Slot::load(File &f) { return f.get(&position, 12); }

// Table spots ---------------------------------------------------------------------------------

Bool SlotTable::save(File &f) const {
  f.put(&position, 12);
  return f.put(&taken, 1);
}

Bool SlotTable::load(File &f) {
  f.get(&position, 12);
  return f.get(&taken, 1);
}

// Passing the same owner again is how linkToTable renews worldPos. Null clears the owner and
// leaves worldPos at its last value.
void SlotTable::setOwner(GameObject *object) {
  owner = object;
  if (owner) worldPos = OnOwner(position, *owner);
}

// Item slots ----------------------------------------------------------------------------------

Bool SlotItem::save(File &f) const {
  const Char *name = shownMesh.name();
  // A slot without a mesh still writes an empty name, so the fields after it keep their place.
  f.putStr(name ? name : u"");
  f.put(&slotValue, 4);
  return f.put(&position, 12);
}

Bool SlotItem::load(File &f) {
  String name = f.getStr();
  // Cleared before the name is judged, so each failing path below leaves no mesh instead of the
  // previous one.
  shownMesh.clear();
  if (name.is() && f.ok) {
    _Cache *meshes = MeshAssetServices.meshes;
    if (!InsideDataFolder(name)) {
      WriteLogLine(String(u"Slot mesh name refused: ") + name);
    } else if (void *mesh = meshes ? meshes->acquire(name(), nullptr, true) : nullptr) {
      shownMesh.set(mesh);
      // The reference from acquire is given back only once shownMesh has the mesh, so the mesh has
      // a holder throughout.
      meshes->releaseRef(mesh);
    } else {
      WriteLogLine(String(u"Slot mesh not found: ") + name);
    }
  }
  f.get(&slotValue, 4);
  return f.get(&position, 12);
}

// Seats ---------------------------------------------------------------------------------------

Vec SlotSeat::pos() const {
  if (!owner) return Vec();
  worldPos = OnOwner(position, *owner);
  return worldPos;
}

void SlotSeat::linkToTable() {
  // Cleared first, so that the early returns leave no spot of a former table. seatKind changes
  // only for a table in one of the two groups; in both, the game table wins because it is tested
  // last.
  tableSpot = nullptr;
  GameObject *table = owner ? owner->table : nullptr;
  if (!table) return;
  if (table->inGroup(u"tables")) seatKind = SEAT_AT_TABLE;
  if (table->inGroup(u"gameTables")) seatKind = SEAT_AT_GAME_TABLE;
  Int spots = table->tableSpots.count();
  if (!spots) return;
  // Both from where the chair and the table stand now: a chair just placed has not been asked
  // for its position yet, and a moved table's places moved with it.
  const Vec at = pos();
  for (Int i = 0; i < spots; ++i) table->tableSpots[i].setOwner(table);
  // From the last spot to the first, a spot only when strictly nearer: ties keep the later one.
  Int best = spots - 1;
  Flt bestDist = 999;
  for (Int i = spots - 1; i >= 0; --i) {
    Flt d = Dist(table->tableSpots[i].worldPos, at);
    if (d < bestDist) {
      bestDist = d;
      best = i;
    }
  }
  // Points into the table's own list, so the seat must be linked again when that list moves or
  // drops its elements.
  tableSpot = &table->tableSpots[best];
}

// The link is made on both sides or not at all. A null character or one with another id frees the
// seat; on a match, taken stays as loaded.
void SlotSeat::relinkUser(Character *character) {
  if (character && character->id() == user.storedId()) {
    user.relink(character);
    character->relinkSlot(*this);
  } else {
    user.relink(nullptr);
    taken = 0;
  }
}

Bool SlotSeat::save(File &f) const {
  Int version = 2;
  f.put(&version, 4);
  f.put(&position, 12);
  f.put(&taken, 1);
  UID user_id = user.storedId(), own = id();
  f.put(&user_id, 16);
  f.put(&own, 16);
  return f.put(&placement, 48);
}

Bool SlotSeat::load(File &f) {
  Int version = -1;
  f.get(&version, 4);
  if (version < 0 || version > 2) {
    // Nothing of an unknown seat can be read: what follows would be taken for it.
    LogWarning(String(u"Seat record of an unknown version: ") + version);
    return false;
  }
  f.get(&position, 12);
  f.get(&taken, 1);
  UID user_id;
  f.get(&user_id, 16);
  user.setId(user_id);
  // The oldest seats stored no id of their own.
  UID own;
  // For version 0 the default id is set below, replacing the one the seat had.
  if (version >= 1) f.get(&own, 16);
  setId(own);
  if (version >= 2) {
    Matrix m;
    // Taken over only after a full read; older records leave placement as it was.
    if (f.get(&m, 48)) placement = m;
  }
  return f.ok;
}

Bool SlotSeat::loadOld(File &f) {
  f.get(&position, 12);
  return f.get(&taken, 1);
}

// Particle slots ------------------------------------------------------------------------------

SlotParticle::SlotParticle(const SlotParticle &src) { *this = src; }

// live is not copied, since two slots with one pointer would both delete it in stop. Without the
// self test, assigning a slot to itself would end its own emitter.
SlotParticle &SlotParticle::operator=(const SlotParticle &src) {
  if (this == &src) return *this;
  stop();
  autoStart = src.autoStart;
  timed = src.timed;
  timeLeft = src.timeLeft;
  emitter = src.emitter;
  image = src.image;
  paletteImage = src.paletteImage;
  return *this;
}

SlotParticle::~SlotParticle() { stop(); }

void SlotParticle::start() {
  const WorldRenderLink &r = WorldRenderServices;
  if (live && r.deleteParticles) r.deleteParticles(live);
  live = r.createParticles ? r.createParticles(emitter) : nullptr;
  started = 1;
}

void SlotParticle::stop() {
  if (live && WorldRenderServices.deleteParticles) WorldRenderServices.deleteParticles(live);
  live = nullptr;
  started = 0;
}

// Both are set: the stored settings for a later start or save, the live emitter for the effect
// now.
void SlotParticle::setEmitting(Bool on) {
  emitter.reborn = on;
  if (live) live->reborn = on;
}

void SlotParticle::advance(const Matrix &m, Flt dt) {
  emitter.matrix = m;
  if (live && WorldRenderServices.updateParticles) WorldRenderServices.updateParticles(*live, emitter, dt);
}

Flt SlotParticle::emission() const { return live ? live->opacity : 1.0f; }

void SlotParticle::draw() const {
  if (live && WorldRenderServices.drawParticles) WorldRenderServices.drawParticles(*live, emitter, 1);
}

Bool SlotParticle::save(File &f) const {
  return WorldRenderServices.saveParticles ? WorldRenderServices.saveParticles(emitter, f) : f.ok;
}

Bool SlotParticle::load(File &f) {
  if (!WorldRenderServices.loadParticles) return f.ok;
  if (!WorldRenderServices.loadParticles(emitter, f)) return false;
  // After a successful load the two references take over the images the emitter names; a failed
  // one leaves them alone.
  image.adopt(const_cast<void *>(emitter.image));
  paletteImage.adopt(const_cast<void *>(emitter.paletteImage));
  return true;
}
