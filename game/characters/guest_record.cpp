// The guest part of a saved guest, after its character record: version 9 written, versions 1 to 9
// read. The entrance and the resident are looked up at once, the order waits for its id to be
// re-linked. Versions 6 to 8 hold a stand-in (a version and the tag) where 9 holds the
// requirements' own record.
#include "game/base/game_log.h"
#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/characters/guest.h"
#include "game/characters/portal.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/save_rows.h"
#include "game/base/part_assets.h"

using namespace Ko;
using AIRecord::Get;
using AIRecord::GetId;
using AIRecord::Put;

namespace {
const Char Tag[] = u"Guest";
const Char TenantTag[] = u"Tenant";
constexpr Int Version = 9;
constexpr Int FirstRequirementsRecord = 9;

// Records before the requirements' own kept only their version and tag.
Bool GetStandIn(File &f, const Char *tag) {
  Int version = 0;
  Get(f, version);
  return ReadEndTag(f, tag);
}

void PutMesh(File &f, const LinkedRef &mesh) { f.putUID(mesh.is() ? mesh.id() : UID()); }
// A mesh the cache cannot give is logged and left out.
void GetMesh(File &f, LinkedRef &mesh) {
  const UID id = f.getUID();
  mesh.clear();
  if (f.ok && id.valid()) AcquireStoredMesh(id.toText(), mesh);
}
}  // namespace

Bool Guest::save(File &f) {
  if (!Character::save(f)) return false;
  Put(f, Version);
  Put(f, entrance.storedId());
  f.putStr(kind);
  Put(f, timeLeft);
  Put(f, mood);
  Put(f, rentedRoom);
  f.putStr(defaultState);
  Put(f, savedInt);
  Put(f, secondKind);
  Put(f, gold);
  // A stale resident's key would bind the guest to whoever holds it now.
  const Resident *r = validResident();
  f.putStr(r ? r->key : String());
  PutMesh(f, clothesMesh);
  Put(f, clothesVariation);
  PutMesh(f, thirdMesh);
  Put(f, thirdVariation);
  Put(f, order.id);
  // A guest without a module writes the module record without fields.
  if (FightingModule *module = r ? fightingModule() : nullptr) {
    if (!module->save(f)) return false;
  } else {
    Put(f, Int(0));
    f.putStr(u"fightingModule");
  }
  Put(f, fromAdvert);
  if (!requirements.save(f)) return false;
  Put(f, tenancyLocked);
  f.putUInt(UInt(tenantEntries.count()));
  for (Int i = 0; i < tenantEntries.count(); ++i)
    if (!tenantEntries[i].save(f)) break;
  f.putStr(Tag);
  return f.ok;
}

Bool Guest::load(File &f) {
  if (!Character::load(f)) return false;
  Int version = 0;
  Get(f, version);
  if (f.ok && version >= 1 && version <= Version) {
    const UID entrance_id = GetId(f);
    TulObject *portal = f.ok && entrance_id.valid() ? findPortal(entrance_id) : nullptr;
    if (portal)
      entrance.set(portal);
    else
      entrance.clear();
    f.getStr(kind);
    Get(f, timeLeft);
    Get(f, mood);
    Get(f, rentedRoom);
    if (version >= 2) f.getStr(defaultState);
    Get(f, savedInt);
    Get(f, secondKind);
    Get(f, gold);
    const String key = f.getStr();
    resident = f.ok && key.is() ? scenario.residents.find(key) : nullptr;
    residentKey = resident ? resident->key : String();
    if (version >= 8 && !validResident()) LogWarning(String(u"Invalid Resident"));
    if (version >= 3) {
      GetMesh(f, clothesMesh);
      Get(f, clothesVariation);
      GetMesh(f, thirdMesh);
      Get(f, thirdVariation);
    }
    order.ptr = nullptr;
    order.id = GetId(f);
    if (version == 4) {
      FightingModule *module = validResident() ? fightingModule() : nullptr;
      if (module) module->initGuest(*this, false);
    } else if (version >= 5) {
      // Without a resident the record is read and dropped.
      FightingModule dropped;
      FightingModule *module = validResident() ? fightingModule() : nullptr;
      if (!(module ? module : &dropped)->load(f, this)) return false;
    }
    if (version >= 4) Get(f, fromAdvert);
    if (version >= 6) {
      if (version >= FirstRequirementsRecord ? !requirements.load(f) : !GetStandIn(f, TenantTag)) return false;
      setRentedRoomTenant();
    } else if (f.ok) {
      setupRequirements();
    }
    if (version >= 7) Get(f, tenancyLocked);
    // A failed entry empties the list; the guest still reads when its end tag follows.
    if (version >= 8) readTenantEntries(tenantEntries, f);
  }
  return ReadEndTag(f, Tag);
}

void installGuestRecords() {
  SaveListRow &row = gameStateRows.guests;
  if (!row.filled()) {
    row.count = [] { return Guests.count(); };
    row.save = [](Int i, File &f) { return Guests[i].save(f); };
    // Guests carry no copy: the list is made anew.
    row.resize = [](Int n) {
      Guests.clear();
      for (Int i = 0; i < n; ++i) Guests.New();
    };
    row.load = [](Int i, File &f) { return Guests[i].load(f); };
    // The body's fixed fields and blend alone take more.
    row.leastBytes = 200;
  }
}
