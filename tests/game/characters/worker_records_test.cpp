// The stored forms of workers and what they carry: the worker part of every version, the
// profession and its catalogue, outfits, traits, duties, moods and the inventory; damaged
// counts refused before anything is allocated.
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "game/ai/record_io.h"
#include "game/characters/inventory.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/game/characters/test_character.h"
#include "support/utf8_text.h"

namespace ChrTest {
namespace {
using AIRecord::Put;

using Ko::Test::Text;

// Saves workers, professions, outfits, traits, duties, moods and inventories to in-memory files,
// reads them back and compares fields or whole byte sequences. The fixture fills the profession
// and trait catalogues and one language text before each test and empties them afterwards, because
// they are globals that the next test would otherwise inherit. One helper gives a worker
// recognisable values, and another writes that same worker in the layout of a chosen older
// version. Those hand-written layouts depend on the exact order and type of each value, so a
// change to either shifts everything read after it.
class WorkerRecords : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    createProfessions();
    buildWorkerTraitCatalogue();
    // The title is looked up while loading: fill sets only the key "guard2", yet the round trip
    // expects "Bouncer".
    langTexts.set(String(u"profession.guard2"), String(u"Bouncer"), false);
  }
  void TearDown() override {
    scenario.professions.clear();
    WorkerTraitCatalogue.clear();
    langTexts.map.clear();
    BodyTest::TearDown();
  }
  // A worker with every stored field off its default.
  void fill(Worker &w) {
    w.key = u"hild";
    w.idleBonus = 30;
    w.salary = 45;
    w.baseWage = 40;
    w.payLevel = 120;
    w.descriptionKey = u"workers.rndDescM17";
    w.salaryDue = 1;
    w.payHour = 9;
    w.professionKey = u"guard2";
    w.professionGroup = u"guard";
    w.level = 12;
    w.experience = 345;
    w.onBreak = 1;
    w.moodSum = -4.5f;
    w.loyalty = 31;
    w.tiredness = 7.25f;
    w.eternal = 1;
    w.focus[0] = 0.5f;
    w.focus[1] = 0.3f;
    w.focus[2] = 0.2f;
    fillGuardDuties(w.duties);
    // Differs from what fillGuardDuties sets, so a load that merely refilled the guard's defaults
    // would be noticed.
    w.duties[2].slots[4] = 0;
    w.sicknessChance = 0.01f;
    w.lookMesh = UID(1u, 2u, 3u, 4u);
    w.lookVariant = 3;
    w.accessoryMesh = UID(5u, 6u, 7u, 8u);
    w.accessoryVariant = 1;
    w.shiftsEnabled = 1;
  }
  // The worker part as the writers of older versions wrote it.
  static void OldPart(File &f, Int v, const Worker &w, const Memx<Trait> *traits = nullptr) {
    Put(f, v);
    f.putStr(w.key);
    Put(f, w.idleBonus);
    // The cast fixes the stored type as Flt, whatever type the member itself has.
    Put(f, Flt(w.salary));
    Put(f, w.baseWage);
    Put(f, w.payLevel);
    if (v >= 10) f.putStr(w.descriptionKey);
    Put(f, w.salaryDue);
    Put(f, w.payHour);
    f.putStr(w.professionKey);
    if (v >= 8) f.putStr(w.professionGroup);
    if (v >= 9) f.putUID(w.professionIcon.id());
    Put(f, w.level);
    Put(f, w.experience);
    Put(f, w.onBreak);
    Put(f, w.moodSum);
    Put(f, w.loyalty);
    Put(f, w.tiredness);
    if (v == 2) {  // names that are read and dropped
      f.putUInt(2);
      f.putStr(u"smart");
      f.putStr(u"brave");
    }
    // Version 3 alone holds full Trait records. Without a list it still needs the count of 0, or
    // the reader would take the next field for a count.
    if (v == 3) {
      const Int count = traits ? traits->count() : 0;
      f.putUInt(UInt(count));
      for (Int i = 0; i < count; ++i) (*traits)[i].save(f);
    }
    // Each later version slips fields in between others. Version 5 runs focus, duties, an empty
    // list, sickness chance; version 6 puts the fighting module before the chance; version 7 puts
    // the eternal flag ahead of focus.
    if (v >= 4) {
      if (v >= 7) Put(f, w.eternal);
      for (const Flt &x : w.focus) Put(f, x);
      SaveDuties(f, w.duties);
      if (v >= 5) f.putUInt(0);
      if (v >= 6) {
        Put(f, Int(0));
        f.putStr(u"FightingModule");
      }
      if (v >= 5) Put(f, w.sicknessChance);
    }
    if (v >= 2) {
      f.putUID(w.lookMesh);
      Put(f, w.lookVariant);
      f.putUID(w.accessoryMesh);
      Put(f, w.accessoryVariant);
      // Sits at the very end of versions 2 to 8, so a reader that forgot it would leave bytes
      // behind and fail the check that nothing is left.
      if (v <= 8) Put(f, Int(77));  // read and dropped
    }
  }
};

// The worker part ---------------------------------------------------------------------------------

TEST_F(WorkerRecords, TheWorkerPartReadsBackToTheSameBytes) {
  TestWorker w, back;
  fill(w);
  File a;
  a.writeMem();
  ASSERT_TRUE(w.saveWorkerPart(a));
  // The load on the next line does no pos(0) of its own, so it relies on RewoundBytes leaving the
  // file at its start.
  const std::vector<Byte> written = Ko::Test::RewoundBytes(a);
  ASSERT_TRUE(back.loadWorkerPart(a));
  File b;
  b.writeMem();
  ASSERT_TRUE(back.saveWorkerPart(b));
  EXPECT_EQ(Ko::Test::RewoundBytes(b), written);
  EXPECT_EQ(Text(back.professionTitle), "Bouncer");
  EXPECT_EQ(back.salary, 45);
  EXPECT_EQ(back.duties.count(), 5);
  EXPECT_EQ(back.duties[2].slots[4], 0);
  // A guard looks out for criminals after the load.
  ASSERT_EQ(back.ai.events.count(), 2);
  EXPECT_EQ(back.ai.events[1].prototype, &lookForCriminalsEvent);
}

TEST_F(WorkerRecords, OlderWorkerPartsKeepWhatTheyLack) {
  TestWorker w;
  fill(w);
  // The thresholds in the checks mirror those in OldPart. Version 6, for instance, gives five
  // duties and look variant 3, but eternal stays 0 and the group and description stay empty.
  for (Int v = 1; v <= 10; ++v) {
    TestWorker back;
    File f;
  f.writeMem();
    OldPart(f, v, w);
    f.pos(0);
    ASSERT_TRUE(back.loadWorkerPart(f)) << v;
    EXPECT_EQ(back.traits.count(), 0) << v;
    EXPECT_EQ(f.left(), 0) << v;
    EXPECT_EQ(back.level, 12) << v;
    EXPECT_FLOAT_EQ(back.tiredness, 7.25f) << v;
    EXPECT_EQ(Text(back.professionGroup), v >= 8 ? "guard" : "") << v;
    EXPECT_EQ(Text(back.descriptionKey), v >= 10 ? "workers.rndDescM17" : "") << v;
    EXPECT_EQ(back.eternal, v >= 7 ? 1 : 0) << v;
    EXPECT_EQ(back.duties.count(), v >= 4 ? 5 : 0) << v;
    EXPECT_EQ(back.lookVariant, v >= 2 ? 3 : 0) << v;
    // The source worker has shifts enabled, but none of these layouts stores the flag, so the
    // default has to remain.
    EXPECT_EQ(back.shiftsEnabled, 0) << v;
  }
}

TEST_F(WorkerRecords, AVersionThreeWorkerBringsItsTraits) {
  TestWorker w, back;
  fill(w);
  ASSERT_TRUE(w.addTrait(String(u"smart")));
  ASSERT_TRUE(w.addTrait(String(u"brave")));
  // Only the second trait is hidden, which shows that the flag is read for each trait separately.
  w.traits[1].hidden = 1;
  File f;
  f.writeMem();
  OldPart(f, 3, w, &w.traits);
  f.pos(0);
  ASSERT_TRUE(back.loadWorkerPart(f));
  ASSERT_EQ(back.traits.count(), 2);
  EXPECT_EQ(Text(back.traits[0].key), "smart");
  EXPECT_EQ(back.traits[1].hidden, 1);
  EXPECT_TRUE(back.hasTrait(String(u"brave")));
}

TEST_F(WorkerRecords, AnUnknownWorkerVersionReadsNothingAndATruncatedPartFails) {
  TestWorker back;
  File f;
  f.writeMem();
  // The file holds nothing but this version number. The load still reports success and the level
  // keeps its default of 1.
  Put(f, Int(12));
  f.pos(0);
  EXPECT_TRUE(back.loadWorkerPart(f));
  EXPECT_EQ(back.level, 1);

  TestWorker w;
  fill(w);
  File full;
  full.writeMem();
  ASSERT_TRUE(w.saveWorkerPart(full));
  std::vector<Byte> bytes = Ko::Test::RewoundBytes(full);
  // Dropping three bytes cuts into the end of the record, so the failure has to be noticed after
  // nearly everything was read.
  bytes.resize(bytes.size() - 3);
  File cut(bytes.data(), Int(bytes.size()));
  TestWorker partial;
  EXPECT_FALSE(partial.loadWorkerPart(cut));
}

// Professions ----------------------------------------------------------------------------------------

TEST_F(WorkerRecords, AProfessionRoundTripKeepsItsListsInOrderAndOldVersionsFillIn) {
  Profession p = *findProfession(String(u"laborer1"));
  ASSERT_EQ(p.accessories.count(), 4);
  File f;
  f.writeMem();
  ASSERT_TRUE(p.save(f));
  f.pos(0);
  Profession back;
  back.key = u"laborer1";
  ASSERT_TRUE(back.load(f));
  ASSERT_EQ(back.accessories.count(), 4);
  // Compared index by index, because a list that came back complete but reordered would pass a
  // check of its count.
  for (Int i = 0; i < 4; ++i) EXPECT_EQ(back.accessories[i], p.accessories[i]);
  ASSERT_EQ(back.barks.count(), 3);
  EXPECT_EQ(Text(back.barks[0]), Text(p.barks[0]));
  EXPECT_EQ(Text(back.barks[2]), Text(p.barks[2]));
  EXPECT_EQ(back.outfits[0].parts, 304);
  EXPECT_EQ(back.icon.id(), p.icon.id());
  EXPECT_FLOAT_EQ(back.hireWeight, 1.0f);  // not stored

  // Version 2: no tier, icon or barks; a tier of 0 stored by version 3 reads 1.
  for (Int v : {2, 3}) {
    File old;
  old.writeMem();
    Put(old, v);
    old.putStr(u"guard");
    Put(old, Byte(1));
    Put(old, Int(10));
    if (v >= 3) Put(old, Int(0));
    Put(old, Int(7));
    old.putStr(u"guard3");
    Put(old, Int(140));
    Put(old, Int(8));
    Put(old, UID(1u, 1u, 1u, 1u));
    Put(old, Int(0));
    old.putUInt(0);
    old.putStr(u"Profession");
    old.pos(0);
    Profession q;
    // A bark placed beforehand tells "not read" apart from "read as empty": the latter would leave
    // a count of 0.
    q.barks.New() = u"kept?";
    ASSERT_TRUE(q.load(old)) << v;
    EXPECT_EQ(q.tier, 1) << v;
    EXPECT_EQ(q.barks.count(), 1) << v;  // version 2 and 3 read no barks
    EXPECT_TRUE(q.locked);
    EXPECT_EQ(q.wage, 140);
    EXPECT_EQ(q.reserved1, 7);
    EXPECT_EQ(q.reserved2, 8);
  }
}

TEST_F(WorkerRecords, DamagedProfessionCountsFailBeforeAnythingChanges) {
  // A copy and not a reference, since the loads below run on the catalogue's own entry and the
  // comparison needs its earlier state.
  const Profession original = *findProfession(String(u"cook1"));
  // The accessory count, then the bark count, claim more than the bytes left.
  for (Int damaged : {0, 1}) {
    File f;
  f.writeMem();
    Put(f, Int(5));
    f.putStr(u"cook");
    Put(f, Byte(0));
    Put(f, Int(1));
    Put(f, Int(1));
    f.putUID(UID());
    Put(f, Int(0));
    f.putStr(u"cook2");
    Put(f, Int(40));
    Put(f, Int(0));
    Put(f, UID(2u, 2u, 2u, 2u));
    // The largest positive Int here and -3 for the barks below: a count has to be refused both
    // when it exceeds the bytes left and when it is negative.
    Put(f, damaged == 0 ? Int(0x7fffffff) : Int(0));
    f.putUInt(0);
    Put(f, damaged == 1 ? Int(-3) : Int(0));
    f.putStr(u"Profession");
    f.pos(0);
    Profession &p = *findProfession(String(u"cook1"));
    EXPECT_FALSE(p.load(f)) << damaged;
    EXPECT_EQ(p.accessories.count(), original.accessories.count());
    EXPECT_EQ(p.barks.count(), original.barks.count());
    // The model id stands before the damaged count in the record, so it was already read when the
    // load failed. It must still not reach the entry, which means load may assign its fields only
    // once the whole record has proved good.
    EXPECT_EQ(p.model, original.model);
  }
  // The catalogue's own list: a damaged record leaves the catalogue as it was.
  File list;
  list.writeMem();
  ASSERT_TRUE(saveProfessionList(list));
  std::vector<Byte> bytes = Ko::Test::RewoundBytes(list);
  // Half the bytes end the list partway. The 16 entries in place must survive, so the new list
  // cannot be read straight over the old one.
  bytes.resize(bytes.size() / 2);
  File cut(bytes.data(), Int(bytes.size()));
  EXPECT_FALSE(loadProfessionList(cut));
  EXPECT_EQ(scenario.professions.count(), 16);
  list.pos(0);
  // Emptied first, so the 16 entries counted below can only come from the file.
  scenario.professions.clear();
  ASSERT_TRUE(loadProfessionList(list));
  EXPECT_EQ(scenario.professions.count(), 16);
  EXPECT_EQ(findProfession(String(u"laborer2"))->minLevel, 10);
}

// Outfits, traits, duties and moods -------------------------------------------------------------------

TEST_F(WorkerRecords, OutfitsDropNameAndWeightAndVersionOneKeepsTheFlag) {
  Outfit o;
  o.set(UID(3u, 3u, 3u, 3u), 160, 4, true, 25);
  o.name = u"apron";
  File f;
  f.writeMem();
  ASSERT_TRUE(o.save(f));
  f.pos(0);
  Outfit back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.parts, 160);
  EXPECT_EQ(back.layer, 4);
  EXPECT_EQ(back.enabled, 1);
  EXPECT_EQ(back.meshId, o.meshId);
  EXPECT_FALSE(back.name.is());
  // The weight was set to 25 and comes back as the default 10, since it is not part of the record.
  EXPECT_FLOAT_EQ(back.weight, 10.0f);

  File old;
  old.writeMem();
  Put(old, Int(1));
  Put(old, Int(64));
  Put(old, Int(2));
  Put(old, UID(4u, 4u, 4u, 4u));
  old.putStr(u"Outfit");
  old.pos(0);
  Outfit one;
  // Set before loading because version 1 has no such field; a load that reset it would give 0.
  one.enabled = 1;
  ASSERT_TRUE(one.load(old));
  EXPECT_EQ(one.enabled, 1);
  EXPECT_EQ(one.parts, 64);

  File wrong;
  wrong.writeMem();
  Put(wrong, Int(2));
  // One letter off the real tag, with no fields before it, is enough to make the load fail.
  wrong.putStr(u"Outfot");
  wrong.pos(0);
  Outfit w;
  EXPECT_FALSE(w.load(wrong));
}

TEST_F(WorkerRecords, TraitsOfAnotherVersionFailAtTheirTag) {
  Trait t = WorkerTraitCatalogue[3].held();
  t.hidden = 1;
  File f;
  f.writeMem();
  ASSERT_TRUE(t.save(f));
  f.pos(0);
  Trait back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(Text(back.key), Text(t.key));
  EXPECT_EQ(back.hidden, 1);

  File two;
  two.writeMem();
  // The closing tag is correct, yet the load fails: the fields of an unknown version are not read,
  // so the tag is expected where "smart" stands.
  Put(two, Int(2));
  two.putStr(u"smart");
  two.putUID(UID());
  Put(two, Byte(0));
  two.putStr(u"Trait");
  two.pos(0);
  Trait other;
  EXPECT_FALSE(other.load(two));
}

TEST_F(WorkerRecords, DutiesReadTwoVersionsAndSkipUnknownOnes) {
  DutyEntry d;
  d.set(u"watch", 2, 12).slots[5] = 0;
  File f;
  f.writeMem();
  ASSERT_TRUE(d.save(f));
  f.pos(0);
  DutyEntry back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(Text(back.name), "watch");
  EXPECT_EQ(back.slotValue(5), 0);
  EXPECT_EQ(back.slotValue(99), 2);  // clamped to the last slot
  EXPECT_EQ(back.dutyCode, 12);

  File three;
  three.writeMem();
  Put(three, Int(3));
  // The tag is spelled this way in the stored data and has to match letter for letter. As it
  // directly follows the unknown version, the entry is skipped with success and stays empty.
  three.putStr(u"Diuty");
  three.pos(0);
  DutyEntry skipped;
  EXPECT_TRUE(skipped.load(three));
  EXPECT_FALSE(skipped.name.is());

  File huge;
  huge.writeMem();
  // The largest 32-bit count, which would turn into -1 if taken as signed. It must be refused
  // before the list is touched, so the five cook duties remain.
  huge.putUInt(0xffffffffu);
  huge.pos(0);
  Memx<DutyEntry> list;
  fillCookDuties(list);
  EXPECT_FALSE(LoadDuties(huge, list));
  EXPECT_EQ(list.count(), 5);
}

TEST_F(WorkerRecords, MoodsKeepTheirKeyAndLastingFlag) {
  Mood m, lasting;
  m.set(String(u"praise"), 5, 12, CacheRef<Image>());
  // A duration of 0 makes the mood lasting, which the permanent flag shows after the load; 12
  // gives one that runs out.
  lasting.set(String(u"tiredness"), -3, 0, CacheRef<Image>());
  File f;
  f.writeMem();
  ASSERT_TRUE(m.save(f));
  ASSERT_TRUE(lasting.save(f));
  f.pos(0);
  Mood a, b;
  ASSERT_TRUE(a.load(f));
  ASSERT_TRUE(b.load(f));
  EXPECT_TRUE(a.hasKey(String(u"Praise")));
  EXPECT_FLOAT_EQ(a.timeLeft, 12.0f);
  EXPECT_EQ(a.permanent, 0);
  EXPECT_TRUE(b.hasKey(String(u"tiredness")));
  EXPECT_EQ(b.permanent, 1);
  // One frame of 100 hours uses up the 12 hours left of the first mood, while the lasting one
  // ignores time.
  gameClock.frameHours = 100;
  EXPECT_TRUE(b.update());  // still there after loading
  EXPECT_FALSE(a.update());
}

// The inventory ------------------------------------------------------------------------------------

TEST_F(WorkerRecords, AnEmptyInventoryIsSeventeenBytesAndFindersTakeTheLaterItem) {
  Inventory inv;
  File f;
  f.writeMem();
  ASSERT_TRUE(inv.save(f));
  // A count of 0 takes one byte and the id of the held item sixteen, so even an empty inventory
  // stores an id.
  EXPECT_EQ(f.size(), 17);
  f.pos(0);
  Inventory back;
  ASSERT_TRUE(back.load(f));
  EXPECT_EQ(back.heldItem.get(), nullptr);
  EXPECT_EQ(back.items.count(), 0);

  const struct {
    Int kind;
    const Char *key;
  } items[] = {{ITEM_DISH, u"stew"}, {ITEM_DRINK, u"stew"}, {ITEM_TOOL, u"axe"}, {ITEM_TOOL, u"axe"}, {ITEM_BOOK, u"b"}, {ITEM_BOOK, u"c"}};
  for (const auto &i : items) {
    Item &it = inv.items.New();
    it.kind = i.kind;
    it.key = i.key;
  }
  for (const Char *res : {u"wood", u"wood"}) {
    Item &it = inv.items.New();
    it.kind = ITEM_RESOURCE;
    it.contents.New().key = res;
  }
  // Index 1 is the drink: findDish accepts drinks as well as dishes, and of two matches the later
  // wins.
  EXPECT_EQ(inv.findDish(String(u"stew")), &inv.items[1]);
  EXPECT_EQ(inv.findTool(String(u"axe")), &inv.items[3]);
  EXPECT_EQ(inv.findBook(), &inv.items[5]);
  // A resource is found by the key of its contents, as the item's own key was left empty.
  EXPECT_EQ(inv.find(String(u"wood")), &inv.items[7]);
  EXPECT_EQ(inv.find(String(u"stone")), nullptr);

  inv.holdItem(&inv.items[3], false);
  inv.holdInHand(UID(1u, 1u, 1u, 1u), 1, 4);
  // The last argument is a bit number, not a mask: 4 gives 1 << 4 = 16.
  EXPECT_EQ(inv.hand1.parts, 16);
  EXPECT_EQ(inv.hand1.shown, 1);
  inv.holdInHand(UID(2u, 1u, 1u, 1u), 1, -1);  // keeps the flag, the mask is bit 31
  EXPECT_EQ(inv.hand1.shown, 1);
  EXPECT_EQ(UInt(inv.hand1.parts), 1u << 31);
  // An empty id clears the hand, its shown flag included.
  inv.holdInHand(UID(), 1, 0);
  EXPECT_EQ(inv.hand1.shown, 0);
  EXPECT_FALSE(inv.hand1.object.valid());
  inv.holdInHand(UID(1u, 1u, 1u, 1u), 3, 0);  // no third hand
  EXPECT_FALSE(inv.hand2.object.valid());
  const Int before = inv.items.count();
  // Releasing takes the item out of the inventory as well as out of the hand, so the eight items
  // become seven.
  inv.releaseHeld();
  EXPECT_EQ(inv.items.count(), before - 1);
  EXPECT_EQ(inv.heldItem.get(), nullptr);
  inv.releaseHeld();  // nothing held: only the hands
  EXPECT_EQ(inv.items.count(), before - 1);
}

TEST_F(WorkerRecords, AnInventoryKeepsItsItemsInOrderAndTheHeldOne) {
  Inventory inv;
  Item &stew = inv.items.New();
  stew.kind = ITEM_DISH;
  stew.key = u"stew";
  stew.dish.recipeKey = u"stew";
  Item &axe = inv.items.New();
  axe.kind = ITEM_TOOL;
  axe.key = u"axe";
  inv.holdItem(&axe, false);
  File f;
  f.writeMem();
  ASSERT_TRUE(inv.save(f));
  f.pos(0);
  Inventory back;
  ASSERT_TRUE(back.load(f));
  ASSERT_EQ(back.items.count(), 2);
  EXPECT_EQ(back.items[0].kind, ITEM_DISH);
  EXPECT_EQ(Text(back.items[0].dish.recipeKey), "stew");
  EXPECT_EQ(back.items[1].id, axe.id);
  // The held item is matched by id among the loaded items, so it points into the new inventory and
  // not at the original axe.
  EXPECT_EQ(back.heldItem.get(), &back.items[1]);
  EXPECT_EQ(f.left(), 0);
}

TEST_F(WorkerRecords, AnInventoryCountPastTheBytesLeftFailsBeforeAllocating) {
  File f;
  f.writeMem();
  // Claims a hundred million items with only one id behind it. The load has to weigh the count
  // against the bytes left before making room, and the item already there stays.
  f.putUInt(100000000u);
  Put(f, UID());
  f.pos(0);
  Inventory inv;
  inv.items.New().key = u"kept";
  EXPECT_FALSE(inv.load(f));
  EXPECT_EQ(inv.items.count(), 1);
}

TEST_F(WorkerRecords, ThePropCatalogueNamesNineProps) {
  createPropCatalogue();
  EXPECT_EQ(PropCatalogue.count(), 9);
  const PropEntry *tray = PropCatalogue.find(String(u"tray"));
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(Text(tray->name), "tray");
  EXPECT_TRUE(tray->model.valid());
  // The fixture's own TearDown does not empty this global catalogue, so the test does it here.
  PropCatalogue.clear();
}
}  // namespace
}  // namespace ChrTest
