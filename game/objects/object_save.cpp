// The save record of a placed object: version 20 written, versions 3 to 20 read, each through the
// reader of its version, then what the record does not hold is rebuilt.
#include <cmath>

#include "engine/graphics/mesh.h"
#include "engine/io/file.h"
#include "engine/physics/phys_body.h"
#include "game/base/data_path.h"
#include "game/base/world_objects.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/tavern_state.h"
#include "game/base/part_assets.h"
#include "game/objects/static_part.h"
#include "game/base/game_log.h"

using namespace Ko;

namespace {
const Char ObjectTag[] = u"object";
const Char TraitTag[] = u"ObjectTrait";
// save writes only this layout. Raising the number also means raising the upper bound in ReaderOf
// and reading the new fields behind a matching test in readFields.
constexpr Int ObjectVersion = 20;
constexpr Flt StageRaise = 0.11f;

// The reader of each stored version: versions sharing a reader store the same fields.
Int ReaderOf(Int version) {
  // Zero marks a version that cannot be read. Later tests compare this result and not the stored
  // number: a version 13 record is read as 11, so everything behind r >= 14 is skipped.
  switch (version) {
    case 9: return 8;
    case 12: return 10;
    case 13: return 11;
    default: return version >= 3 && version <= 20 ? version : 0;
  }
}

// A count the bytes left can hold at the least size per element; otherwise the read fails.
Bool CountFits(File &f, Long count, Long least) {
  // The check comes before any element is made, so a damaged count cannot ask for a huge list.
  // With 5000 bytes left, 1000 elements of at least 12 bytes would need 12000, and the read fails.
  if (count >= 0 && count * least <= f.left()) return true;
  LogWarning(String(u"Object record count past its end: ") + Long(count));
  f.ok = false;
  return false;
}

// The count is zeroed on failure, so callers never loop over a refused number.
Bool GetCount(File &f, Long least, Int &n) {
  UInt c = 0;
  f.getUInt(c);
  n = 0;
  if (!f.ok || !CountFits(f, c, least)) return false;
  n = Int(c);
  return true;
}

// Storages, variables and traits are written with a plain four-byte count instead of the putUInt
// form, so they need this reader. A negative count is refused by CountFits.
Bool GetCount32(File &f, Long least, Int &n) {
  Int c = 0;
  f.get(&c, 4);
  n = 0;
  if (!f.ok || !CountFits(f, c, least)) return false;
  n = c;
  return true;
}

template <typename List> void PutSlots(File &f, const List &list) {
  f.putUInt(UInt(list.count()));
  for (Int i = 0; i < list.count(); ++i) list[i].save(f);
}

// The list read anew; one that fails (a bad count or element, or a read error) is emptied.
template <typename List, typename Read> void GetSlots(File &f, List &list, Long least, Read read) {
  list.clear();
  Int n = 0;
  if (!GetCount(f, least, n)) return;
  for (Int i = 0; i < n; ++i)
    if (!read(list.New(), f) || !f.ok) {
      list.clear();
      return;
    }
}

// A stand-in for the trait's own record: the version and the end tag.
void PutStandIn(File &f, const Char *tag) {
  Int version = 1;
  f.put(&version, 4);
  f.putStr(tag);
}
// The version is read only to move past it; the end tag decides the result.
Bool GetStandIn(File &f, const Char *tag) {
  Int version = 0;
  f.get(&version, 4);
  return ReadEndTag(f, tag);
}

void PutLinkedId(File &f, const LinkedRef &ref) { f.putUID(ref.id()); }

// The asset of a stored id: absent for the zero id, logged and absent when missing.
Bool GetLinked(File &f, LinkedRef &ref, Bool body) {
  UID id = f.getUID();
  if (!f.ok) return false;
  String name = id.valid() ? id.toText() : String();
  return body ? AcquireStoredBody(name, ref) : AcquireStoredMesh(name, ref);
}

Bool Finite(Flt v) { return std::isfinite(v); }
}  // namespace

// The fields carry no names, so their order and sizes are the format. readFields has to take them
// in exactly this order, and a field moved here without a new version makes existing records
// unreadable.
Bool GameObject::save(File &f) {
  Int version = ObjectVersion;
  f.put(&version, 4);
  f.put(TulObject::id().b, 16);
  f.putStr(name_);
  f.put(&scale, 4);
  f.put(&room, 4);
  PutLinkedId(f, mesh);
  // A body is stored by its id; one named otherwise cannot be found again, and neither its
  // actor record then.
  const Bool body = physBody.id().valid();
  PutLinkedId(f, physBody);
  const Mesh *m = MeshOf(mesh);
  // The variation is stored by its id and looked up again on loading, so it does not depend on its
  // position in the mesh's list. Zero stands for the default look.
  UInt variation_id = m && meshVariation > 0 ? m->variationID(meshVariation) : 0;
  f.put(&variation_id, 4);
  if (body) actor.save(f);
  const Char *icon_name = icon.is() ? icon.name() : nullptr;
  f.putStr(icon_name ? icon_name : u"");
  f.put(&bought, 1);
  f.put(&purchaseDay, 4);
  Int price_paid = Int(purchasePrice);
  f.put(&price_paid, 4);
  PutSlots(f, seats);
  PutSlots(f, lights);
  PutSlots(f, items);
  PutSlots(f, actionPoints);
  PutSlots(f, guestPoints);
  PutSlots(f, tableSpots);
  f.put(&onObj, 1);
  f.put(&flatTop, 1);
  f.put(&wallOnly, 1);
  f.putStr(key);
  f.put(&floor, 4);
  f.put(&obstacle, 1);
  f.put(&fixedInPlace, 1);
  f.put(&canSell, 1);
  f.put(&noShadow, 1);
  f.put(&accessLevel, 4);
  f.putStr(socialGroup);
  f.putUInt(UInt(productionInfos.count()));
  for (Int i = 0; i < productionInfos.count(); ++i) productionInfos[i].save(f);
  f.putUInt(UInt(groups.count()));
  for (Int i = 0; i < groups.count() && f.ok; ++i) f.putStr(groups[i]);
  f.put(&switchedOn, 1);
  Int n = storages.count();
  f.put(&n, 4);
  // The storages go out last to first. Each is preceded by its key, by which the reader finds its
  // place.
  for (Int i = n - 1; i >= 0; --i) {
    Int part = storages.key(i);
    f.put(&part, 4);
    storages[i].save(f);
  }
  n = vars.count();
  f.put(&n, 4);
  for (Int i = 0; i < n; ++i) {
    f.putStr(vars.key(i));
    vars[i].save(f);
  }
  PutSlots(f, particleSlots);
  sound.save(f);
  n = traits.count();
  f.put(&n, 4);
  for (Int i = 0; i < n; ++i) {
    f.putStr(traits.key(i));
    PutStandIn(f, TraitTag);
  }
  // Written only for this group. The groups therefore have to be stored earlier, because the
  // reader asks inGroup to know whether this record follows.
  if (inGroup(u"destructible")) destructible.save(f);
  burning.save(f);
  const Flt factors[7] = {maxCondition, condition, speedFactor, cleaningFactor, fancyBonus, fuelDays, comfortFactor};
  f.put(factors, sizeof(factors));
  f.put(animationId.b, 16);
  f.putUInt(UInt(users.count()));
  // Users are stored as ids alone, 16 bytes each, which is the least size the reader checks the
  // count against.
  for (Int i = 0; i < users.count(); ++i) f.put(users[i].storedId().b, 16);
  f.put(&colour, 16);
  Flt kind = Flt(destructionKind);
  f.put(&animPlaying, 1);
  f.put(&kind, 4);
  f.put(&animTime, 4);
  f.put(&animEnd, 4);
  f.put(&animLoop, 1);
  f.put(&loopStart, 4);
  f.put(&loopEnd, 4);
  f.put(&animRange, 1);
  f.put(&animStarted, 4);
  f.put(&animLimit, 4);
  f.put(&partsMask, 4);
  f.putStr(ObjectTag);
  return f.ok;
}

// An unreadable version skips the fields, and the result then rests on the end tag.
Bool GameObject::load(File &f) {
  Int version = 0;
  f.get(&version, 4);
  const Int r = f.ok ? ReaderOf(version) : 0;
  if (r && !readFields(f, r)) return false;
  if (!ReadEndTag(f, ObjectTag)) return false;
  return true;
}

// Reads the fields common to all versions and, behind tests on r, those added later. A plain field
// that an old record lacks keeps the value the object already has. False stops the load before
// afterRead.
Bool GameObject::readFields(File &f, Int r) {
  UID own;
  f.get(own.b, 16);
  setId(own);
  f.getStr(name_);
  f.get(&scale, 4);
  f.get(&room, 4);
  // A body cannot stand at a scale no tavern object has.
  if (!f.ok || !PlacementUsable(Vec(scale), Matrix(1.0f))) {
    LogWarning(u"Object record of an unusable scale");
    scale = 1;
    return false;
  }
  if (!GetLinked(f, mesh, false) || !GetLinked(f, physBody, true)) {
    LogWarning(u"Object record names an asset that does not load");
    return false;
  }
  UInt variation_id = 0;
  f.get(&variation_id, 4);
  const Mesh *m = MeshOf(mesh);
  meshVariation = m && variation_id ? m->variationFind(variation_id) : 0;
  // The old actor goes first, so a record without a body leaves the object without one.
  actor.del();
  if (physBody.is()) {
    // The cast below holds only while the body service is the PhysBodies cache itself, hence the
    // comparison.
    if (PhysBodyServices.bodies != &PhysBodies) return false;
    actor.create(*static_cast<const PhysBody *>(physBody.get()), 1, Vec(scale), false);
    if (!actor.is() || !actor.load(f)) {
      LogWarning(u"Object actor record refused");
      actor.del();
      return false;
    }
    actor.obj(this).group(2);
  }
  String icon_name = f.getStr();
  icon.clear();
  if (icon_name.is()) {
    // A name that leads outside the data folder is not opened. A missing icon is only logged, and
    // the rest of the record is still read.
    Image *image = InsideDataFolder(icon_name) ? Images.acquire(icon_name()) : nullptr;
    if (image) {
      icon.set(image);
      Images.releaseRef(image);
    } else {
      LogWarning(String(u"Object icon not found: ") + icon_name);
    }
  }
  if (r >= 4) {
    Int price_paid = 0;
    f.get(&bought, 1);
    f.get(&purchaseDay, 4);
    f.get(&price_paid, 4);
    purchasePrice = Flt(price_paid);
  }
  // Seats of records 7 to 9 carry no version of their own.
  if (r >= 7 && r <= 8)
    GetSlots(f, seats, 13, [](SlotSeat &s, File &in) { return s.loadOld(in); });
  else
    GetSlots(f, seats, 4, [](SlotSeat &s, File &in) { return s.load(in); });
  GetSlots(f, lights, 12, [](SlotLight &s, File &in) { return s.load(in); });
  GetSlots(f, items, 17, [](SlotItem &s, File &in) { return s.load(in); });
  GetSlots(f, actionPoints, 12, [](SlotAction &s, File &in) { return s.load(in); });
  GetSlots(f, guestPoints, 12, [](SlotGuest &s, File &in) { return s.load(in); });
  GetSlots(f, tableSpots, 13, [](SlotTable &s, File &in) { return s.load(in); });
  // These points are not in the record, so they are emptied rather than left from before.
  animalPoints.clear();
  f.get(&onObj, 1);
  f.get(&flatTop, 1);
  if (r >= 6) f.get(&wallOnly, 1);
  f.getStr(key);
  f.get(&floor, 4);
  f.get(&obstacle, 1);
  if (r >= 7) {
    f.get(&fixedInPlace, 1);
    f.get(&canSell, 1);
  }
  if (r >= 5) f.get(&noShadow, 1);
  if (r >= 16) {
    f.get(&accessLevel, 4);
    f.getStr(socialGroup);
    GetSlots(f, productionInfos, 5, [](ProductionInfo &p, File &in) { return p.load(in); });
  }
  groups.clear();
  Int n = 0;
  if (GetCount(f, 1, n))
    for (Int i = 0; i < n && f.ok; ++i) groups.add(f.getStr());
  if (!f.ok) groups.clear();
  f.get(&switchedOn, 1);
  storages.clear();
  // Each entry takes at least nine bytes: four for the key and five for the storage.
  if (GetCount32(f, 4 + 5, n))
    for (Int i = 0; i < n && f.ok; ++i) {
      Int part = 0;
      f.get(&part, 4);
      if (!f.ok) break;
      if (!storagePart(part).load(f)) break;
    }
  vars.clear();
  if (GetCount32(f, 1 + 4, n))
    for (Int i = 0; i < n && f.ok; ++i) {
      String name = f.getStr();
      if (!f.ok || !var(name).load(f)) break;
    }
  GetSlots(f, particleSlots, 1, [](SlotParticle &s, File &in) { return s.load(in); });
  sound.load(f);
  if (r >= 8) {
    traits.clear();
    if (GetCount32(f, 1 + 5, n))
      for (Int i = 0; i < n && f.ok; ++i) {
        String name = f.getStr();
        if (!f.ok) break;
        traits.getOrCreate(name);
        GetStandIn(f, TraitTag);
      }
  }
  if (r >= 11 && inGroup(u"destructible")) destructible.load(f, *this);
  if (r >= 14) burning.load(f);
  if (r >= 8) {
    // The array starts from the present values, so a record older than version 18, which holds six
    // floats, leaves comfortFactor as it was.
    Flt v[7] = {maxCondition, condition, speedFactor, cleaningFactor, fancyBonus, fuelDays, comfortFactor};
    f.get(v, 6 * 4);
    if (r >= 18) f.get(&v[6], 4);
    maxCondition = v[0], condition = v[1], speedFactor = v[2], cleaningFactor = v[3], fancyBonus = v[4];
    fuelDays = v[5], comfortFactor = v[6];
  }
  if (r >= 15) f.get(animationId.b, 16);
  if (r >= 17) {
    users.clear();
    if (GetCount(f, 16, n))
      for (Int i = 0; i < n && f.ok; ++i) {
        UID id;
        if (f.get(id.b, 16)) users.New().setId(id);
      }
  }
  if (r >= 19) f.get(&colour, 16);
  // The stored end is held apart because afterRead first derives animEnd from the animation's
  // duration; the stored value replaces it only for version 20.
  Flt stored_anim_end = animEnd;
  if (r >= 20) {
    Flt kind = 0;
    f.get(&animPlaying, 1);
    f.get(&kind, 4);
    f.get(&animTime, 4);
    f.get(&stored_anim_end, 4);
    f.get(&animLoop, 1);
    f.get(&loopStart, 4);
    f.get(&loopEnd, 4);
    f.get(&animRange, 1);
    f.get(&animStarted, 4);
    f.get(&animLimit, 4);
    f.get(&partsMask, 4);
    // Converting a float outside the range of Int is undefined, so a value that is not finite or
    // reaches 1e9 becomes 0.
    destructionKind = Finite(kind) && std::fabs(kind) < 1e9f ? Int(kind) : 0;
  }
  // The object enters the group registry and takes its new look only once the whole record has
  // been read.
  if (!f.ok) return false;

  afterRead(r, stored_anim_end);
  return true;
}

// Rebuilds what the record does not hold. It relies on the groups, id, variables and actor being
// read already, and r keeps older records to the steps that suit them.
void GameObject::afterRead(Int r, Flt storedAnimEnd) {
  // Owners are addresses and cannot be stored, so seats and table spots are pointed back at this
  // object.
  for (Int i = 0; i < seats.count(); ++i) seats[i].owner = this;
  for (Int i = 0; i < tableSpots.count(); ++i) tableSpots[i].setOwner(this);
  // The stage position lies 0.11 above the platform's actor: an actor at height 2 gives 2.11.
  if (r >= 7 && inGroup(u"platforms")) tavernState.stagePosition = actor.pos() + Vec(0, StageRaise, 0);
  if (r >= 8 && inGroup(u"removable")) fixedInPlace = 1;
  if (switchedOn) sound.play();
  if (r <= 9) registerTasks();
  // Registration needs the groups and the id, because the registry files the object under each
  // group and checks its id for duplicates.
  ObjectGroups::add(*this);
  updateLook();
  if (r >= 15) {
    const Mesh *drawn = MeshOf(mesh);
    Matrix placed = actor.is() ? actor.matrix() : Matrix(1.0f);
    // The scale is passed to the skeleton as an argument of its own, so the matrix is normalised
    // first.
    placed.normalize();
    skeleton.create(drawn ? drawn->skeleton : nullptr, scale, placed);
    animation = skeleton.skeleton && animationId.valid() ? skeleton.findSkelAnim(animationId) : nullptr;
    // Without an animation or a duration function, animEnd keeps its value.
    animEnd = animation && SkelAnimDuration ? SkelAnimDuration(*animation) : animEnd;
    if (r >= 20) animEnd = storedAnimEnd;
  }
  if (r >= 8) deactivate();
  if (r >= 17 && !obstacle && actor.is()) actor.collision(false);
  // Podium users are dropped only after reading, since their ids still take up bytes in the
  // record.
  if (r >= 20 && inGroup(u"podiums")) users.clear();
}

void installFurnitureRecords() {
  SaveListRow &r = worldObjectRows.furniture;
  // A second call changes nothing once the row is filled.
  if (r.filled()) return;
  r.count = [] { return GameObjects.count(); };
  r.save = [](Int i, File &f) { return i >= 0 && i < GameObjects.count() && GameObjects[i].save(f); };
  // All objects are made, empty, before the first load, because load reaches them by index and
  // refuses one outside the list.
  r.resize = [](Int n) {
    GameObjects.clear();
    for (Int i = 0; i < n; ++i) GameObjects.New();
  };
  r.load = [](Int i, File &f) { return i >= 0 && i < GameObjects.count() && GameObjects[i].load(f); };
  // Version, id, the shortest name, scale, room, two empty ids, variation, icon, the slot
  // counts and so on: no record is shorter.
  r.leastBytes = 4 + 16 + 1 + 4 + 4 + 1 + 1 + 4 + 1 + 6 + 8;
}
