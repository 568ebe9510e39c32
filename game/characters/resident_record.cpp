/*
 * Writes and reads a resident as a versioned binary record closed by an end tag, and reads the
 * residents list of old maps, made of the same records. Saving writes the newest layout; loading
 * takes the fields in the same order and lets the stored version decide which are read, skipped or
 * left as they were. Failures travel up as false, through the stream's own state where a read ran
 * short. The list is gathered in a temporary map, so the scenario changes only after its last
 * record has been read.
 */
#include "game/ai/record_io.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char ResidentTag[] = u"Resident";
// Goes up with every change of layout, with a matching version test in load; load reads no fields
// of a record above it.
constexpr Int Version = 22;
// Key, name, the id's count byte and the hidden flag.
constexpr Int LeastDish = LeastText + LeastText + 1 + 1;
constexpr Int LeastRequirement = 4 + LeastText;

// Saves written before the stats, repertoire and hostess carried their fields hold each as the
// version -1, which their readers take as a record of defaults.
Bool CountOk(File &f, Long count, Int least) {
  if (CountFits(f, count, least)) return true;
  // Failing the stream as well makes whoever goes on reading from it see the failure, not only the
  // direct caller.
  f.ok = false;
  LogWarning(String(u"Loading failed at data: ") + ResidentTag);
  return false;
}

// An image that is not set is stored as the zero id, so the field is present in every record.
void PutImage(File &f, const CacheRef<Image> &image) { f.putUID(image.is() ? image.id() : UID()); }

Bool LoadDishes(File &f, Memc<FavouriteDish> &dishes) {
  UInt count = 0;
  f.getUInt(count);
  if (!CountOk(f, Long(count), LeastDish)) return false;
  dishes.setNum(Int(count));
  for (Int i = 0; i < dishes.count(); ++i) {
    FavouriteDish &d = dishes[i];
    f.getStr(d.key);
    f.getStr(d.name);
    SetStoredImage(d.image, f.getUID());
    Get(f, d.hidden);
  }
  return f.ok;
}

Bool LoadBarks(File &f, Memc<String> &barks) {
  Int count = 0;
  Get(f, count);
  if (!CountOk(f, count, LeastText)) return false;
  barks.clear();
  for (Int i = 0; i < count; ++i) f.getStr(barks.New());
  // Stored from the last to the first: back in their order, so a save of a load is the same.
  barks.reverse();
  return f.ok;
}

Bool LoadRequirements(File &f, Memc<Requirement> &requirements) {
  UInt count = 0;
  f.getUInt(count);
  if (!CountOk(f, Long(count), LeastRequirement)) return false;
  // Emptied before it is sized, so no requirement held before the load lends its values to a
  // stored one.
  requirements.clear();
  requirements.setNum(Int(count));
  for (Int i = 0; i < requirements.count(); ++i)
    if (!requirements[i].load(f)) return false;
  return f.ok;
}
}  // namespace

Bool Resident::save(File &f) const {
  Put(f, Version);
  f.putStr(name);
  f.putStr(desc);
  Put(f, isMale);
  Put(f, reservedFlag);
  PutImage(f, portrait);
  f.putUInt(UInt(favouriteDishes.count()));
  for (Int i = 0; i < favouriteDishes.count(); ++i) {
    const FavouriteDish &d = favouriteDishes[i];
    f.putStr(d.key);
    f.putStr(d.name);
    PutImage(f, d.image);
    Put(f, d.hidden);
  }
  f.putStr(special);
  Put(f, visiting);
  Put(f, visits);
  Put(f, reservedValue);
  Put(f, watched);
  f.putStr(socialGroup);
  f.putStr(homePlace);
  Put(f, customModel);
  Put(f, reservedId1);
  Put(f, reservedId2);
  Put(f, tenant);
  Put(f, patron);
  Put(f, lastVisitEnd);
  Put(f, returnUntil);
  Put(f, reservedCount);
  Put(f, appearance);
  Put(f, appearanceVariant);
  Put(f, appearanceExtra);
  Put(f, reservedFlag2);
  // A copy is written because save is const and the stored key must be the resident's present one.
  FavoriteFood food = stats;
  food.owner = nullptr;
  food.ownerKey = key;
  if (!food.save(f) || !bardRepertoire.save(f) || !hostess.save(f)) return false;
  Put(f, Int(barks.count()));
  // LoadBarks undoes this order: barks A, B, C are written C, B, A and reversed after reading.
  for (Int i = barks.count() - 1; i >= 0; --i) f.putStr(barks[i]);
  f.putUInt(UInt(requirements.count()));
  // A requirement that cannot be written fails the whole record rather than shortening it.
  for (Int i = 0; i < requirements.count(); ++i)
    if (!requirements[i].save(f)) return false;
  Put(f, tenantSince);
  Put(f, tenantPeriod);
  f.putStr(welcome);
  f.putStr(goodbye);
  Put(f, locked);
  f.putStr(ResidentTag);
  return f.ok;
}

Bool Resident::load(File &f) {
  Int v = -1;
  Get(f, v);
  // An unreadable or unknown version reads no fields, and the end tag check alone gives the
  // result.
  if (!f.ok || v < 0 || v > Version) return ReadEndTag(f, ResidentTag);
  f.getStr(name);
  // Versions 0 to 4 hold four bytes in place of the description; skipping them keeps the stream in
  // step.
  if (v >= 5)
    f.getStr(desc);
  else
    f.getRaw(nullptr, 4);
  Get(f, isMale);
  Get(f, reservedFlag);
  SetStoredImage(portrait, f.getUID());
  if (!LoadDishes(f, favouriteDishes)) return false;
  if (v >= 3) f.getStr(special);
  Get(f, visiting);
  Get(f, visits);
  Get(f, reservedValue);
  Get(f, watched);
  f.getStr(socialGroup);
  if (v >= 1)
    f.getStr(homePlace);
  else
    f.getRaw(nullptr, 4);
  if (v >= 4) Get(f, customModel);
  if (v >= 7) {
    Get(f, reservedId1);
    Get(f, reservedId2);
  }
  if (v >= 9) Get(f, tenant);
  if (v >= 6) {
    Get(f, patron);
    Get(f, lastVisitEnd);
    Get(f, returnUntil);
    Get(f, reservedCount);
  }
  // The tests follow the order of the bytes, not of the versions: version 22 put these fields in
  // the middle of the record.
  if (v >= 22) {
    Get(f, appearance);
    Get(f, appearanceVariant);
    Get(f, appearanceExtra);
  }
  if (v >= 10) Get(f, reservedFlag2);
  if (v >= 8) {
    // Read before the database has set the key, the stored key is taken as it stands.
    stats.owner = key.is() ? this : nullptr;
    const Bool read = stats.load(f);
    // Cleared before the result is tested, so a failed read leaves no pointer to this resident
    // behind.
    stats.owner = nullptr;
    stats.ownerKey = key.is() ? key : stats.ownerKey;
    if (!read) return false;
  }
  // Version 13 thus skips an id, one byte and 24 more bytes; version 14 an id, one byte, a song
  // list and a second id.
  if (v >= 11 && v <= 14) f.getRaw(nullptr, sizeof(UID));
  if (v >= 12 && v <= 14) f.getRaw(nullptr, 1);
  if (v == 13) f.getRaw(nullptr, 2 * 12);
  if (v == 14) {
    // Songs the old records carried beside the resident; read and dropped.
    Memx<BardSong> songs;
    if (!BardRepertoire::loadSongs(songs, f)) return false;
    f.getRaw(nullptr, sizeof(UID));
  }
  if (v >= 15 && !bardRepertoire.load(f)) return false;
  if (v >= 17 && !hostess.load(f)) return false;
  if (v >= 16 && !LoadBarks(f, barks)) return false;
  if (v >= 18 && !LoadRequirements(f, requirements)) return false;
  if (v >= 19) {
    Get(f, tenantSince);
    Get(f, tenantPeriod);
  }
  if (v >= 20) {
    f.getStr(welcome);
    f.getStr(goodbye);
  }
  if (v >= 21) Get(f, locked);
  return ReadEndTag(f, ResidentTag);
}

Bool readResidentList(File &f, Bool intoGame) {
  Int count = 0;
  Get(f, count);
  // A key and a record take at least a byte each.
  if (!CountOk(f, count, LeastText + 4)) return false;
  ContentMap<Resident> read;
  for (Int i = 0; i < count; ++i) {
    const String key = f.getStr();
    if (!f.ok) {
      LogWarning(String(u"Loading failed at data: ") + ResidentTag);
      return false;
    }
    // A key listed twice is loaded into the same entry, so the later record overwrites the fields
    // it carries.
    Resident *r = read.getOrCreate(key);
    // Set before load, which decides by it whether the stats get an owner and which key they keep.
    r->key = key;
    if (!r->load(f)) return false;
  }
  // A resident the scenario already holds under a listed key is overwritten; the others stay.
  if (intoGame)
    for (Int i = 0; i < read.count(); ++i) *scenario.residents.getOrCreate(read.key(i)) = read[i];
  return true;
}
