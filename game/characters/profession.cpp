/*
 * Keeps the built-in professions as a table, fills the running scenario's catalogue from it, and
 * saves and loads single records and the whole catalogue. A load works on a copy that replaces the
 * original only when everything has been read. Accessories and barks are written from last to
 * first and turned round again on loading, so both sides have to change together. The title is not
 * stored but looked up by the key, which must therefore be set before a record is loaded.
 */
#include "game/characters/profession.h"

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "game/ai/record_io.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/objects/object_traits.h"
#include "game/base/part_assets.h"
#include "game/base/game_log.h"

using namespace Ko;
using namespace AIRecord;

namespace {
const Char Tag[] = u"Profession";
namespace O = AssetIds::Object;
namespace I = AssetIds::Image;

// One built-in profession.
struct Row {
  const Char *key, *title, *group;
  Int wage;
  Flt hireWeight;
  Int tier, minLevel;
  const Char *nextKey;
  const Char *bark;  // the barks are this with 1, 2 and 3 appended
  Int parts, layer;
  Bool ownHead;
  UID outfit, icon, model;
  Int accessories;  // 0 none, 1 the four of the work clothes, 2 the four of the servants
};

// nextKey links the steps of a career: laborer1 leads to laborer2 and that to laborer3, whose
// empty nextKey ends the chain. Each must repeat the key of another row exactly. The croupiers'
// group is spelled "crupier", and that text goes into saved records.
const Row Rows[] = {
    {u"innkeeper", u"Innkeeper", u"innkeeper", 40, 1, 1, 1, u"", nullptr, 64, 1, true, O::profession_outfit_innkeeper, UID(), O::profession_model, 0},
    {u"laborer1", u"Drudge", u"laborer", 15, 100, 1, 1, u"laborer2", u"Drudge", 304, 4, true, O::profession_outfit_laborer1, I::profession_laborer, O::profession_model, 1},
    {u"laborer2", u"Workman", u"laborer", 80, 10, 2, 10, u"laborer3", u"Workman", 304, 4, true, O::profession_outfit_laborer2, I::profession_laborer, O::profession_model, 0},
    {u"laborer3", u"Foreman", u"laborer", 220, 1, 3, 20, u"", u"Foreman", 304, 1, true, O::profession_outfit_laborer3, I::profession_laborer, O::profession_model, 0},
    {u"waiter1", u"Servant", u"servant", 25, 100, 1, 1, u"waiter2", u"Servant", 64, 4, false, O::profession_outfit_waiter1, I::profession_waiter, O::profession_waiterModel, 2},
    {u"waiter2", u"Maide", u"servant", 95, 10, 2, 10, u"waiter3", u"Maide", 160, 4, false, O::profession_outfit_waiter2, I::profession_waiter, O::profession_waiterModel, 0},
    {u"waiter3", u"Housekeeper", u"servant", 235, 1, 3, 20, u"", u"Housekeeper", 160, 4, false, O::profession_outfit_waiter3, I::profession_waiter, O::profession_waiterModel, 0},
    {u"cook1", u"Kitchenhand", u"cook", 40, 75, 1, 1, u"cook2", u"Kitchenhand", 432, 4, false, O::profession_outfit_cook1, I::profession_cook, O::profession_model, 1},
    {u"cook2", u"Cook", u"cook", 200, 7, 2, 10, u"cook3", u"Cook", 32, 4, true, O::profession_outfit_cook2, I::profession_cook, O::profession_model, 0},
    {u"cook3", u"Chef", u"cook", 350, 1, 3, 20, u"", u"Chef", 32, 1, true, O::profession_outfit_cook3, I::profession_cook, O::profession_model, 0},
    {u"guard1", u"Thug", u"guard", 35, 80, 1, 1, u"guard2", u"Thug", 160, 4, true, O::profession_outfit_guard1, I::profession_guard, O::profession_guardModel, 0},
    {u"guard2", u"Bouncer", u"guard", 140, 8, 2, 10, u"guard3", u"Bouncer", 32, 4, true, O::profession_outfit_guard2, I::profession_guard, O::profession_guardModel, 0},
    {u"guard3", u"Veteran", u"guard", 290, 1, 3, 20, u"", u"Veteran", 32, 1, true, O::profession_outfit_guard3, I::profession_guard, O::profession_guardModel, 0},
    {u"croupier1", u"Tinhorn", u"crupier", 40, 60, 1, 1, u"croupier2", u"Tinhorn", 32, 4, true, O::profession_outfit_croupier1, I::profession_croupier, O::profession_model, 0},
    {u"croupier2", u"Crook", u"crupier", 180, 6, 2, 10, u"croupier3", u"Crook", 32, 4, true, O::profession_outfit_croupier2, I::profession_croupier, O::profession_model, 0},
    {u"croupier3", u"Swindler", u"crupier", 260, 1, 3, 20, u"", u"Swindler", 32, 1, true, O::profession_outfit_croupier3, I::profession_croupier, O::profession_model, 0},
};
const UID WorkAccessories[] = {O::profession_accessory_work1, O::profession_accessory_work2,
                               O::profession_accessory_work3, O::profession_accessory_work4};
const UID ServantAccessories[] = {O::profession_accessory_servant1, O::profession_accessory_servant2,
                                  O::profession_accessory_servant3, O::profession_accessory_servant4};

// A record of an unknown version: the version and an empty tag; a list entry adds its key.
constexpr Int LeastRecord = 4 + LeastText;
constexpr Int LeastEntry = LeastText + LeastRecord;

// An int32 count of elements at least leastSize bytes each; false, logged, when the bytes left
// cannot hold them.
Bool GetCount(File &f, Int &count, Int leastSize) {
  Get(f, count);
  // Checked before a caller loops or makes elements by the count, so a damaged count of 2000000000
  // ends here.
  if (CountFits(f, count, leastSize)) return true;
  // Marks the stream as failed too, so that callers who test only f.ok also stop.
  f.ok = false;
  LogWarning(String(u"Loading failed at data: ") + Tag);
  return false;
}
}  // namespace

// A record made on demand thus starts with the common worker model and not with an invalid one.
Profession::Profession() : model(O::profession_model) {}

// Depends on the key alone: "cook1" asks for "profession.cook1", and the answer replaces the
// title, a built-in one included.
String Profession::localizeTitle() {
  title = langTexts.get(String(u"profession.") + key, false);
  return title;
}

Bool Profession::save(File &f) const {
  const Int version = 5;
  // Copied into a Byte, the type load reads the flag back as.
  const Byte lock = locked;
  Put(f, version);
  f.putStr(group);
  Put(f, lock);
  Put(f, minLevel);
  Put(f, tier);
  f.putUID(icon.id());
  Put(f, reserved1);
  f.putStr(nextKey);
  Put(f, wage);
  Put(f, reserved2);
  Put(f, model);
  Put(f, accessories.count());
  for (Int i = accessories.count() - 1; i >= 0; --i) Put(f, accessories[i]);
  if (!SaveOutfits(f, outfits)) return false;
  Put(f, barks.count());
  for (Int i = barks.count() - 1; i >= 0; --i) f.putStr(barks[i]);
  f.putStr(Tag);
  return f.ok;
}

Bool Profession::load(File &f) {
  // Starting from a copy lets whatever the stored version lacks keep its present value, as do key
  // and hireWeight, which no version holds.
  Profession read(*this);
  Int version = -1;
  Get(f, version);
  if (f.ok && version >= 1 && version <= 5) {
    f.getStr(read.group);
    // Version 1 holds nothing but the group. Later additions sit in the middle of the record, the
    // tier from version 3 and the icon from 5, so the tests must stay in the order of the file.
    if (version >= 2) {
      Byte lock = 0;
      Get(f, lock);
      read.locked = lock != 0;
      Get(f, read.minLevel);
      if (version >= 3) Get(f, read.tier);
      if (version >= 5) SetStoredImage(read.icon, f.getUID());
      Get(f, read.reserved1);
      f.getStr(read.nextKey);
      Get(f, read.wage);
      Get(f, read.reserved2);
      Get(f, read.model);
      Int count = 0;
      // On any early return the half-filled copy is dropped and this record stays untouched.
      if (!GetCount(f, count, sizeof(UID))) return false;
      read.accessories.clear();
      for (Int i = 0; i < count; ++i) Get(f, read.accessories.New());
      // Stored from the last to the first: back in their order, so a save of a load is the same.
      read.accessories.reverse();
      if (!LoadOutfits(f, read.outfits)) return false;
      // Older records end after the outfits; their barks stay those the record already had.
      if (version >= 4) {
        if (!GetCount(f, count, LeastText)) return false;
        read.barks.clear();
        for (Int i = 0; i < count && f.ok; ++i) f.getStr(read.barks.New());
        read.barks.reverse();
      }
      if (read.tier <= 0) read.tier = 1;
      // Works because the copy brought the key along.
      read.localizeTitle();
    }
  }
  // The tag is checked before the copy is taken over, so a record read out of step is dropped
  // whole.
  if (!ReadEndTag(f, Tag)) return false;
  *this = read;
  return true;
}

Profession *findProfession(const String &key) { return scenario.professions.find(key); }

Profession &professionOf(const String &key) {
  Profession &p = *scenario.professions.getOrCreate(key);
  // The record's own key is filled in here because the title lookup uses it, not the key of the
  // map.
  if (!p.key.is()) p.key = key;
  return p;
}

void createProfessions() {
  // Must come first: professionOf would otherwise return the existing records, and the barks,
  // outfits and accessories below would be appended to those already there.
  scenario.professions.clear();
  for (const Row &row : Rows) {
    Profession &p = professionOf(row.key);
    p.title = row.title;
    p.group = row.group;
    p.wage = row.wage;
    p.hireWeight = row.hireWeight;
    p.tier = row.tier;
    p.minLevel = row.minLevel;
    p.nextKey = row.nextKey;
    p.model = row.model;
    // The innkeeper's row has no icon, so his record keeps the empty default.
    if (row.icon.valid()) p.icon = row.icon;
    // The row of cook1 gives "Kitchenhand1" to "Kitchenhand3"; the innkeeper, whose bark is null,
    // gets "Vedade3" to "Vedade7".
    if (row.bark)
      for (Int i = 1; i <= 3; ++i) p.barks.New() = String(row.bark) + i;
    else
      for (Int i = 3; i <= 7; ++i) p.barks.New() = String(u"Vedade") + i;
    p.outfits.New().set(row.outfit, row.parts, row.layer, row.ownHead, 10);
    if (row.accessories == 1) for (const UID &id : WorkAccessories) p.accessories.New() = id;
    if (row.accessories == 2) for (const UID &id : ServantAccessories) p.accessories.New() = id;
  }
  // The table has no column for the lock, so it is set apart.
  professionOf(u"innkeeper").locked = true;
}

Bool saveProfessionList(File &f) {
  const Int count = scenario.professions.count();
  Put(f, count);
  for (Int i = 0; i < count; ++i) {
    // Written in front of the record because Profession::save leaves the key out.
    f.putStr(scenario.professions.key(i));
    if (!scenario.professions[i].save(f)) return false;
  }
  return f.ok;
}

Bool loadProfessionList(File &f) {
  // Read aside: a damaged list leaves the catalogue as it was.
  ContentMap<Profession> read;
  Int count = 0;
  if (!GetCount(f, count, LeastEntry)) return false;
  for (Int i = 0; i < count; ++i) {
    const String key = f.getStr();
    if (!f.ok) return false;
    // A key that comes twice leads to the same record, where the fields of the later entry replace
    // those of the earlier.
    Profession &p = *read.getOrCreate(key);
    // Set before the load, which builds the title from it.
    if (!p.key.is()) p.key = key;
    if (!p.load(f)) return false;
  }
  if (!f.ok) return false;
  // Reached only when each record has loaded; professions missing from the file are gone
  // afterwards.
  scenario.professions = read;
  return true;
}
