/*
 * Checks the group names that objects and catalogue entries carry, and what is chosen by them:
 * standing tasks, registry entries, the nearest object and random catalogue keys. Names are
 * compared whole and without regard to case. The searches look in ObjectGroups, so a test adds its
 * objects there before it searches. Searches by path also need the floor laid by straightPaths(),
 * while those by distance work without a path manager. Catalogue records are written field by
 * field in EntryRecord() and then read by ObjectBase::load().
 */
#include <set>
#include <vector>

#include "content/asset_ids.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "furniture_fixture.h"
#include "support/file_bytes.h"
#include "support/path_floor_world.h"
#include "tests/game/characters/test_character.h"

namespace FurnitureTest {
namespace {

class Groups : public Furniture {
 protected:
  // Open ground from x = -2 to 10: paths run straight over it, and none leads to a point off it.
  void straightPaths() { ASSERT_TRUE(paths_.lay({{-2, -2, 10, 2}})); }
  // Kept as a member so that the floor is still there while the test that laid it runs its
  // searches.
  Ko::Test::PathFloorWorld paths_;
};

TEST_F(Groups, StandingTasksFollowTheTableOrder) {
  useTaskBoard();
  GameObject &g = place(u"ovens, tables", Vec());
  g.registerTasks();
  // Tasks are not merged by key: with these two groups "clean" appears twice, each time as a task
  // of its own.
  EXPECT_EQ(taskKeys(g), (std::vector<std::string>{"clean", "resources", "addFuel", "clean"}));
  ASSERT_EQ(g.tasks.count(), 4);
  EXPECT_EQ(taskManager.tasks.count(), 4);
  for (Int i = 0; i < g.tasks.count(); ++i) {
    EXPECT_EQ(g.tasks[i]->object.get(), &g);
    // The object and the manager hold the same task, not two copies: looking up its uid gives the
    // same pointer.
    EXPECT_EQ(taskManager.find(g.tasks[i]->uid), g.tasks[i]) << i;
    // The oven's resources task takes the table's kind 7; the others keep their kind's own.
    if (Text(g.tasks[i]->prototype->key) == "resources") EXPECT_EQ(g.tasks[i]->kind, 7) << i;
    else EXPECT_EQ(g.tasks[i]->kind, g.tasks[i]->prototype->kind) << i;
  }

  const struct {
    const char16_t *groups;
    std::vector<std::string> tasks;
  } cases[] = {
      {u"woodSheds", {"storage"}},  // the sheds' own name
      {u"woodShads", {"storage"}},
      {u"fireplaces, Larders", {"addFuel", "addFuel"}},
      {u"chickencoops", {"animalCare", "resources", "addFuel"}},
      {u"dishwashers", {"addFuel", "resources", "washDishes"}},
      {u"gameTables, woodHolders, decor", {}},
  };
  // Covers names in mixed case, the same task wanted by two groups, and groups that want none.
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(String(c.groups)));
    GameObject &o = place(c.groups, Vec());
    o.registerTasks();
    EXPECT_EQ(taskKeys(o), c.tasks);
  }
}

TEST_F(Groups, TheRegistryKeepsOneEntryPerObjectId) {
  GameObject &a = place(u"beds, Lights", Vec());
  GameObject &b = place(u"beds", Vec(3, 0, 0));
  ObjectGroups::add(a);
  ObjectGroups::add(a);
  ObjectGroups::add(b);
  EXPECT_EQ(ObjectGroups::count(String(u"BEDS")), 2);
  EXPECT_EQ(ObjectGroups::count(String(u"lights")), 1);
  EXPECT_EQ(ObjectGroups::count(String(u"tables")), 0);
  EXPECT_EQ(ObjectGroups::random(String(u"tables")), nullptr);
  EXPECT_EQ(ObjectGroups::random(String(u"lights")), &a);
  // Re-created with a new id, the same object joins again.
  a.setId(UID().makeNew());
  // The entry under the old id is still there, so this one object now counts twice.
  ObjectGroups::add(a);
  EXPECT_EQ(ObjectGroups::count(String(u"lights")), 2);
  // Drops every entry of the object, under the old id as well as the new one, and leaves the other
  // bed alone.
  ObjectGroups::removeObject(a);
  EXPECT_EQ(ObjectGroups::count(String(u"lights")), 0);
  EXPECT_EQ(ObjectGroups::count(String(u"beds")), 1);

  // Placing an object joins it.
  place(u"lights", Vec(6, 0, 0)).registerGroupRoles();
  EXPECT_EQ(ObjectGroups::count(String(u"lights")), 1);
  ObjectGroups::clear();
  EXPECT_EQ(ObjectGroups::count(String(u"beds")), 0);
}

TEST_F(Groups, NearestByPathAndByDistance) {
  // A failed ASSERT inside the helper only returns from the helper; this wrapper makes it end the
  // test too.
  ASSERT_NO_FATAL_FAILURE(straightPaths());
  GameObject &here = place(u"benches", Vec(0, 0, 0));
  GameObject &near = place(u"benches", Vec(3, 0, 0));
  GameObject &far = place(u"benches", Vec(8, 0, 0));
  // The floor ends at x = 10, so no path leads to 60. Only a search by distance can find this one.
  GameObject &unreachable = place(u"benches", Vec(60, 0, 0));
  for (GameObject *g : {&here, &near, &far, &unreachable}) ObjectGroups::add(*g);
  const String benches(u"benches");
  const Vec start;

  EXPECT_EQ(findNearestObjectByPath(start, benches), &here);
  // The three flags ask for an object with a free place, an unbroken one and one not on fire, in
  // that order. The last argument limits the length.
  EXPECT_EQ(findNearestUsableObject(start, benches, false, nullptr, false, false, 0), &here);
  // Low enough to count as broken, so with the unbroken flag set the search goes on to the bench
  // at 3.
  here.condition = 0.5f;
  EXPECT_EQ(findNearestUsableObject(start, benches, false, nullptr, true, false, -1), &near);
  // A limit of 0 takes only what lies at length 0; -1 takes any length.
  EXPECT_EQ(findNearestUsableObject(start, benches, false, nullptr, true, false, 0), nullptr);
  EXPECT_EQ(findNearestUsableObject(start, benches, false, nullptr, true, false, 5), &near);
  near.var(String(u"onFire")).set(true);
  EXPECT_EQ(findNearestUsableObject(start, benches, false, nullptr, true, true, -1), &far);
  near.var(String(u"onFire")).set(false);
  TestCharacter sitter;
  sitter.setId(UID(3, 3, 3, 3));
  near.users.New().set(&sitter);  // full
  EXPECT_EQ(findNearestUsableObject(start, benches, true, nullptr, true, false, -1), &far);
  // Without the free-place flag a full bench is still a valid answer.
  EXPECT_EQ(findNearestUsableObject(start, benches, false, nullptr, true, false, -1), &near);
  near.users.clear();

  // By distance 0 means any distance; a negative one none. No path is asked for: there are none.
  pathManager.del();
  EXPECT_EQ(findNearestUsableObject(start, benches, false, nullptr, false, false, -1), nullptr);
  // The bench at 60 lies 10 away from 70: found with no limit, but out of reach with a limit of 5.
  EXPECT_EQ(findNearestObjectByDistance(Vec(70, 0, 0), benches, false, nullptr, false, false, 0), &unreachable);
  EXPECT_EQ(findNearestObjectByDistance(Vec(70, 0, 0), benches, false, nullptr, false, false, 5), nullptr);
  EXPECT_EQ(findNearestObjectByDistance(start, benches, false, nullptr, false, false, -1), nullptr);
  // The first bench is still broken, so the one at 3 is the nearest that passes both flags.
  EXPECT_EQ(findNearestObjectByDistance(start, benches, false, nullptr, true, true, 0), &near);
  // Its burning test leaves every object it looked at with an "onFire" that reads false.
  EXPECT_NE(far.vars.find(String(u"onFire")), nullptr);
  EXPECT_FALSE(far.varBool(u"onFire"));
  // A removed object is found no more.
  ObjectGroups::removeObject(near);
  EXPECT_EQ(findNearestObjectByDistance(start, benches, false, nullptr, true, false, 0), &far);
}

// A catalogue entry's record as the writer of a version lays it out.
std::vector<Byte> EntryRecord(Int version, const UID &icon, Int traitCount = 2) {
  // The order of the writes is the format. Version 1 adds valueA, 2 the style and 3 the traits;
  // the scripts and the time are written for version 4 alone. A reader that skips or adds a field
  // is out of step for the rest of the record.
  File f;
  f.writeMem();
  f.put(&version, 4);
  f.putStr(u"oakTable");
  f.putStr(u"object.oakTable");
  f.putUID(icon);
  if (version >= 2) f.putStr(u"Nobles");
  const Int price = 250;
  f.put(&price, 4);
  f.putStr(u"tables, decor");
  const Byte locked = 1;
  f.put(&locked, 1);
  const UID object = AssetIds::Object::building_pillar;
  f.put(&object, 16);
  const Int valueA = 6;
  if (version >= 1) f.put(&valueA, 4);
  if (version == 4) {
    // The scripts lie in the order remove, update, create, so reading them in another order would
    // swap their texts.
    f.putStr(u"remove()");
    f.putStr(u"update()");
    f.putStr(u"create()");
    const Flt sTime = 2.5f;
    f.put(&sTime, 4);
  }
  if (version >= 3) {
    // Written as given, while two traits always follow. A caller can thus declare more traits than
    // the record holds.
    f.put(&traitCount, 4);
    for (const char16_t *name : {u"comfy", u"fancy"}) {
      f.putStr(name);
      ObjectTrait t;
      t.name = name;
      t.level = 2;
      t.kind = 7;
      t.savedText = u"x";
      t.save(f);
    }
  }
  // The closing tag comes after all the fields, and load() fails when it does not match.
  f.putStr(u"ObjectBase");
  return Ko::Test::FileBytes(f);
}

TEST_F(Groups, CatalogueRecordsOfEveryVersion) {
  for (Int version = 0; version <= 4; ++version) {
    SCOPED_TRACE(version);
    std::vector<Byte> bytes = EntryRecord(version, AssetIds::Image::object_table);
    File f(bytes.data(), Int(bytes.size()));
    ObjectBase e;
    ASSERT_TRUE(e.load(f));
    // Nothing may be left over: reading too little would pass the field checks but stop short of
    // the end.
    EXPECT_TRUE(f.end());
    EXPECT_EQ(Text(e.key), "oakTable");
    EXPECT_EQ(e.icon.id(), AssetIds::Image::object_table);
    EXPECT_EQ(e.price, 250);
    EXPECT_EQ(e.locked, 1);
    EXPECT_EQ(e.objectId, AssetIds::Object::building_pillar);
    // Fields that a version lacks must read as defaults: 0 here, an empty style or script, and -1
    // for the time.
    EXPECT_EQ(e.valueA, version >= 1 ? 6 : 0);
    EXPECT_EQ(Text(e.style), version >= 2 ? "Nobles" : "");
    EXPECT_EQ(Text(e.scriptCreate), version == 4 ? "create()" : "");
    EXPECT_EQ(Text(e.scriptRemove), version == 4 ? "remove()" : "");
    EXPECT_EQ(e.sTime, version == 4 ? 2.5f : -1.0f);
    EXPECT_EQ(e.objectTraits.count(), version >= 3 ? 2 : 0);
    EXPECT_TRUE(e.hasGroup(String(u"decor")));
  }
  // The current record writes back its own bytes.
  const std::vector<Byte> current = EntryRecord(4, AssetIds::Image::object_table);
  File f(current.data(), Int(current.size()));
  ObjectBase e;
  ASSERT_TRUE(e.load(f));
  File out;
  out.writeMem();
  ASSERT_TRUE(e.save(out));
  // Comparing whole records catches a change in the order, size or spelling of any field, which
  // the field checks above could miss.
  EXPECT_EQ(Ko::Test::FileBytes(out), current);
  // Loading traits again replaces them.
  e.addTrait(u"speed", 1);
  // A second reader over the same bytes, because the first one has already reached its end.
  File again(current.data(), Int(current.size()));
  ASSERT_TRUE(e.load(again));
  EXPECT_EQ(e.objectTraits.find(String(u"speed")), nullptr);
  EXPECT_EQ(Text(e.objectTraits.find(String(u"fancy"))->name), "fancy");
}

TEST_F(Groups, DamagedCatalogueRecordsFail) {
  std::vector<Byte> bytes = EntryRecord(4, UID());
  // The record ends with its tag, so this change spoils the tag alone and every field before it
  // still reads correctly.
  bytes[bytes.size() - 1] = 'X';
  File f(bytes.data(), Int(bytes.size()));
  ObjectBase e;
  EXPECT_FALSE(e.load(f));
  EXPECT_EQ(Text(e.key), "oakTable");  // what was read stays
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: ObjectBase"), 1);

  // A version no reader knows goes straight to the tag.
  File unknown;
  unknown.writeMem();
  const Int version = 9;
  unknown.put(&version, 4);
  // Written in lower case: the tag is matched without regard to case.
  unknown.putStr(u"objectbase");
  // The same file is written and then read, so it has to go back to the start first.
  unknown.pos(0);
  EXPECT_TRUE(ObjectBase().load(unknown));

  // A cut record and a trait count beyond the bytes fail.
  std::vector<Byte> cut = EntryRecord(3, UID());
  cut.resize(cut.size() / 2);
  File half(cut.data(), Int(cut.size()));
  EXPECT_FALSE(ObjectBase().load(half));
  // Declares 2147483647 traits with two present. The load has to fail, and the trait added
  // beforehand is gone as well, because the old list is dropped even then.
  std::vector<Byte> huge = EntryRecord(3, UID(), 0x7FFFFFFF);
  File many(huge.data(), Int(huge.size()));
  ObjectBase m;
  m.addTrait(u"speed", 1);
  EXPECT_FALSE(m.load(many));
  EXPECT_EQ(m.objectTraits.count(), 0);
}

TEST_F(Groups, EntriesByGroupStyleAndLock) {
  ObjectBase e;
  // Spaces around a name are ignored. In the next case "stovesX" must not match "stoves", so the
  // start of a name is not enough.
  e.groups = u" ovens, Stoves ";
  EXPECT_TRUE(e.hasGroup(String(u"stoves")));
  EXPECT_TRUE(e.hasGroup(String(u"OVENS")));
  e.groups = u"stovesX";
  EXPECT_FALSE(e.hasGroup(String(u"stoves")));
  e.addExtraKey(u"meat").addExtraKey(u"fish");
  EXPECT_EQ(Texts(e.extraKeys), (std::vector<std::string>{"meat", "fish"}));

  // fillListRow() accepts this local type, so a row needs no common base, just members with these
  // names.
  struct Row {
    CacheRef<Image> image;
    String text, key;
  } row;
  e.key = u"desk";
  e.name = u"object.desk";
  e.icon.set(AssetIds::Image::object_desk);
  EXPECT_TRUE(ObjectBase::fillListRow(row, &e));
  EXPECT_EQ(row.image.get(), e.icon.get());
  EXPECT_EQ(Text(row.text), "object.desk");
  EXPECT_EQ(Text(row.key), "desk");
  // A null entry is allowed and reported as false. The cast gives the bare null the pointer type
  // the call needs.
  EXPECT_FALSE(ObjectBase::fillListRow(row, static_cast<const ObjectBase *>(nullptr)));

  // The picks draw only locked entries, and those of a style or group only outside "plot".
  const struct {
    const char16_t *key, *groups, *style;
    // Entry b is in "plot", so only the unrestricted pick may return it. Entry d is not locked and
    // must never come up, and e has another style.
    Byte locked;
  } entries[] = {{u"a", u"tables", u"Nobles", 1}, {u"b", u"tables, plot", u"nobles", 1},
                 {u"c", u"beds", u"NOBLES", 1},   {u"d", u"tables", u"Nobles", 0},
                 {u"e", u"beds", u"Outlaws", 1}};
  for (const auto &r : entries) {
    ObjectBase &x = scenario.furniture.New();
    x.key = r.key;
    x.groups = r.groups;
    x.style = r.style;
    x.locked = r.locked;
  }
  // A fixed seed gives the same draws on every run. With at most four candidates, 400 draws are
  // plenty to see each of them.
  Random.seed(UID(1, 2, 3, 4));
  std::set<std::string> any, nobles, tables;
  for (Int i = 0; i < 400; ++i) {
    any.insert(Text(randomLockedObjectKey()));
    nobles.insert(Text(randomLockedObjectKeyOfStyle(String(u"nobles"))));
    tables.insert(Text(randomLockedObjectKeyInGroup(String(u"Tables"))));
  }
  EXPECT_EQ(any, (std::set<std::string>{"a", "b", "c", "e"}));
  EXPECT_EQ(nobles, (std::set<std::string>{"a", "c"}));
  EXPECT_EQ(tables, (std::set<std::string>{"a"}));
  // With no entry in the group the pick returns an empty key.
  EXPECT_EQ(Text(randomLockedObjectKeyInGroup(String(u"wells"))), "");
}
}  // namespace
}  // namespace FurnitureTest
