// The goods' records from arbitrary bytes: the first byte picks the record (a resource, a pack,
// an item in either form, a storage, a storage preset, a recipe, its extra record, the
// statistics, an upgrade, the known recipes, the fire controller, the bank, an advert, a town
// crier, a legacy gossip), the rest is read, written and
// read again; what the record writes after reading must read back to the same bytes, and nothing
// read holds more entries than the bytes could.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file.h"
#include "fuzz_check.h"
#include "fuzz_seeds.h"
#include "record_round_trip.h"
#include "game/content/lore.h"
#include "game/tavern/bank.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/recipe.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_fire.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/upgrade.h"

namespace {
const char Target[] = "tavern_records";
// The first input byte is taken modulo this, so it has to match the switch in
// LLVMFuzzerTestOneInput, where default stands for 15: a byte of 35 gives 35 % 16 = 3, the item's
// bare data. Raising it without adding a case would send the new values to default.
constexpr int Records = 16;

// Load and save come in as callables because one type may have two stored forms, as Item has with
// save and saveData. No cycle count is passed from here, so a record that settles only after two
// cycles has to call Ko::Fuzz::RoundTrip itself.
template <typename T, typename Load, typename Save> void RoundTrip(Ko::File &input, Load load, Save save) {
  Ko::Fuzz::RoundTrip(Target, input, Ko::Fuzz::Fresh<T>, load, save);
}
template <typename T> void RoundTrip(Ko::File &input) {
  RoundTrip<T>(input, [](T &t, Ko::File &in) { return t.load(in); }, [](T &t, Ko::File &out) { return t.save(out); });
}

// The caller hands in its own __LINE__; expanded inside this function it would give the same line
// for every failed check.
void Check(bool condition, int line) { Ko::Fuzz::CheckAt(condition, Target, line); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  Ko::Fuzz::IconsAsSmallImages();
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    using Ko::Fuzz::Prefixed;
    using Ko::Fuzz::Record;
    BaseResources resource;
    resource.key = u"flour";
    resource.setup(5, 35, Ko::CacheRef<Ko::Image>(), Ko::UID(1, 2, 3, 4));
    resource.addGroup(Ko::String(u"food"));
    resource.uRec = u"bread";
    ResourcesPack pack;
    pack.key = u"fish";
    pack.groups.add(Ko::String(u"seafood"));
    pack.amount = 4;
    pack.quality = 3;
    Item item;
    item.kind = ITEM_RESOURCE;
    item.key = u"fish";
    item.value = 4;
    item.contents.New() = pack;
    item.dirtyKind = u"dirtyPlates";
    Item tool;
    tool.kind = ITEM_TOOL;
    tool.key = u"hammer";
    Storage storage;
    storage.accepted.add(Ko::String(u"fish"));
    storage.allowed.add(Ko::String(u"fish"));
    // This reference into the storage stays in use until seed 5 is written from it, so the
    // template list must not change between here and there.
    StorageTemplate &preset = storage.templates.New();
    preset.name = u"All";
    preset.resources.add(Ko::String(u"fish"));
    storage.templateIndex = 0;
    storage.items.New() = item;
    Recipe recipe;
    recipe.key = u"stew";
    recipe.kind = 1;
    recipe.tags.getOrCreate(Ko::String(u"spicy"))->set(Ko::Int(1));
    recipe.ingredients.add(Ko::String(u"fish"));
    recipe.ingredients.add(Ko::String(u"flour"));
    recipe.sets.add(Ko::String(u"simple"));
    Statistics stats;
    stats.prices.getOrCreate(Ko::String(u"fish"))->add(4);
    stats.income.getOrCreate(1)->add(20);
    stats.costs.getOrCreate(4)->add(7);
    stats.guestVisits.add(3);
    stats.happyByGroup.getOrCreate(Ko::String(u"nobles"))->add(1);
    Upgrade upgrade;
    upgrade.cell = Ko::VecI2(2, -4);
    upgrade.hidden = 0;
    upgrade.desc = u"Guests wait longer.";
    upgrade.script = u"GuestPatience(GuestPatience()+0.75)";
    upgrade.icon = Ko::UID(1, 2, 3, 4);
    upgrade.texts.New() = u"first";
    upgrade.texts.New() = u"second";
    KnownRecipes known;
    known.known.New() = u"stew";
    known.known.New() = u"Lager";
    TavernFireController fire;
    fire.active = 1;
    fire.noWater = 1;
    fire.startTime = 12.5f;
    fire.lastWaterCheck = 1;
    Bank bank;
    bank.loans.New().init(1100, Ko::String(u"bank1"));
    bank.loans.New().init(22000, Ko::String(u"bank2"));
    Advert advert;
    advert.locationKey = u"mill";
    advert.guestsLeft = 3;
    advert.crier.crierName = u"Bram";
    // Two different needs, because a list of one looks the same when reversed: Eating, Smoke turns
    // into Smoke, Eating after one write and is back in order after two.
    advert.crier.wantedNeeds.add(Ko::String(u"Eating"));
    advert.crier.wantedNeeds.add(Ko::String(u"Smoke"));
    advert.crier.targetGroups.add(Ko::String(u"farmers"));
    // Each number in front of a record must be the case that reads it in LLVMFuzzerTestOneInput.
    // Item has two seeds under 2, a resource with contents and a tool without, and one under 3 for
    // its other form.
    Ko::Fuzz::Seeds seeds{
        Prefixed(0, Record([&](Ko::File &f) { resource.save(f); })),
        Prefixed(1, Record([&](Ko::File &f) { pack.save(f); })),
        Prefixed(2, Record([&](Ko::File &f) { item.save(f); })),
        Prefixed(2, Record([&](Ko::File &f) { tool.save(f); })),
        Prefixed(3, Record([&](Ko::File &f) { item.saveData(f); })),
        Prefixed(4, Record([&](Ko::File &f) { storage.save(f); })),
        Prefixed(5, Record([&](Ko::File &f) { preset.save(f); })),
        Prefixed(6, Record([&](Ko::File &f) { recipe.save(f); })),
        Prefixed(7, Record([&](Ko::File &f) { recipe.extra.save(f); })),
        Prefixed(8, Record([&](Ko::File &f) { stats.save(f); })),
        Prefixed(9, Record([&](Ko::File &f) { upgrade.save(f); })),
        Prefixed(10, Record([&](Ko::File &f) { known.save(f); })),
        Prefixed(11, Record([&](Ko::File &f) { fire.save(f); })),
        Prefixed(12, Record([&](Ko::File &f) { bank.save(f); })),
        Prefixed(13, Record([&](Ko::File &f) { advert.save(f); })),
        Prefixed(14, Record([&](Ko::File &f) { advert.crier.save(f); })),
        Prefixed(15, Record([](Ko::File &f) {
                   // This record is only loaded by the test, so its seed is laid out by hand: two
                   // four-byte integers with a string between them, a one-byte flag, then two
                   // strings. The order and widths are the layout itself, so a changed line here
                   // shifts everything after it.
                   const Ko::Int version = 0, number = 5;
                   f.put(&version, 4);
                   f.putStr(u"gossip.old");
                   f.put(&number, 4);
                   const Ko::Byte flag = 1;
                   f.put(&flag, 1);
                   f.putStr(u"said");
                   f.putStr(u"gossip");
                 })),
    };
    return seeds;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // Without a first byte there is no record to choose, and size - 1 would wrap round.
  if (!size) return 0;
  // The byte that picks the record is left out, so the bounds below measure only what the reader
  // could consume. A one-byte input gives 0, and then a single entry in a bounded list fails its
  // check.
  const Ko::Int bytes = Ko::Int(size - 1);
  Ko::File f(data + 1, bytes);
  switch (data[0] % Records) {
    case 0: RoundTrip<BaseResources>(f); break;
    case 1: RoundTrip<ResourcesPack>(f); break;
    case 2: {
      // The probe reads through its own File over the same bytes, since loading from f would move
      // its position and leave RoundTrip to start midway. The result of load is ignored on purpose
      // of the bound: a load that fails partway must keep its lists within it too.
      Item probe;
      Ko::File in(data + 1, bytes);
      probe.load(in);
      // Each pack is charged 32 bytes, so a record of 70 bytes may hold two packs (64) but not
      // three (96).
      Check(probe.contents.count() * 32 <= bytes, __LINE__);
      RoundTrip<Item>(f);
      break;
    }
    // The same type as case 2, but through loadData and saveData, whose bytes are a form of their
    // own.
    case 3:
      RoundTrip<Item>(f, [](Item &i, Ko::File &in) { return i.loadData(in); },
                      [](Item &i, Ko::File &out) { return i.saveData(out); });
      break;
    case 4: {
      Storage probe;
      Ko::File in(data + 1, bytes);
      probe.load(in);
      // The two lists share the same bytes, so their counts are added before comparing, at one
      // byte or more for each name.
      Check(probe.accepted.count() + probe.allowed.count() <= bytes, __LINE__);
      // Templates and items are bounded one by one at four bytes an entry: 40 bytes allow up to
      // ten of each.
      Check(probe.templates.count() * 4 <= bytes && probe.items.count() * 4 <= bytes, __LINE__);
      RoundTrip<Storage>(f);
      break;
    }
    case 5: RoundTrip<StorageTemplate>(f); break;
    case 6: {
      Recipe probe;
      Ko::File in(data + 1, bytes);
      probe.load(in);
      Check(probe.ingredients.count() + probe.sets.count() + probe.tags.count() <= bytes, __LINE__);
      RoundTrip<Recipe>(f);
      break;
    }
    case 7: RoundTrip<RecipeExtra>(f); break;
    case 8: {
      Statistics probe;
      Ko::File in(data + 1, bytes);
      probe.load(in);
      // An entry of either map is charged six bytes, so 20 bytes allow three prices, as 18 fits
      // and 24 does not.
      Check(probe.prices.count() * 6 <= bytes && probe.income.count() * 6 <= bytes, __LINE__);
      RoundTrip<Statistics>(f);
      break;
    }
    case 9: RoundTrip<Upgrade>(f); break;
    case 10: {
      KnownRecipes probe;
      Ko::File in(data + 1, bytes);
      probe.load(in);
      Check(probe.known.count() <= bytes, __LINE__);
      RoundTrip<KnownRecipes>(f);
      break;
    }
    case 11: RoundTrip<TavernFireController>(f); break;
    case 12: {
      Bank probe;
      Ko::File in(data + 1, bytes);
      probe.load(in);
      // A loan is charged 18 bytes, so the two loans of the seed need a record of at least 36.
      Check(probe.loans.count() * 18 <= bytes, __LINE__);
      RoundTrip<Bank>(f);
      break;
    }
    // The needs reverse at every write: the record settles after two cycles.
    case 13:
      Ko::Fuzz::RoundTrip(
          Target, f, Ko::Fuzz::Fresh<Advert>, [](Advert &a, Ko::File &in) { return a.load(in); },
          [](Advert &a, Ko::File &out) { return a.save(out); }, 2);
      break;
    case 14: {
      TownCrier probe;
      Ko::File in(data + 1, bytes);
      probe.load(in);
      Check(probe.wantedNeeds.count() + probe.targetGroups.count() <= bytes, __LINE__);
      // The needs that reverse belong to the crier inside the advert, so a crier stored alone also
      // takes two cycles to settle.
      Ko::Fuzz::RoundTrip(
          Target, f, Ko::Fuzz::Fresh<TownCrier>, [](TownCrier &c, Ko::File &in) { return c.load(in); },
          [](TownCrier &c, Ko::File &out) { return c.save(out); }, 2);
      break;
    }
    // Only the value 15 gets here. The record is read and dropped with no write to compare, so
    // either result of load is accepted.
    default: {
      LegacyGossipRecord record;
      record.load(f);
      break;
    }
  }
  return 0;
}
