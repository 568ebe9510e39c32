// Rooms: quality, styles and dirt from what stands in them, their types and services with the
// tavern's service positions, and the "Room" record of every version.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../script/script_test_support.h"
#include "engine/io/file.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/stain.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/base/world_objects.h"
#include "game/objects/object_hooks.h"
#include "support/placeholder_assets.h"

using namespace Ko;

namespace {
// Checks what a room works out from its cells, objects, doors and stains, how its type and service
// switches add and remove the tavern's service positions, and how its record is read in old,
// current and damaged forms. The helpers fill the shared lists of rooms and objects, which are
// tied together only by room id, and the tests then ask the room. The catalogues are built before
// each test because types and services take their names from them, and the shared lists are
// emptied afterwards so that no room or position leaks into the next test.
class Rooms_ : public ::testing::Test {
 protected:
  // The service positions take their icons from the content.
  Ko::Test::PlaceholderAssets assets_;
  void SetUp() override {
    buildServiceCatalogue();
    buildRoomTypeCatalogue();
    tavernState.roomServices.clear();
  }
  void TearDown() override {
    GameObjects.clear();
    Rooms.clear();
    FloorTiles.clear();
    Doors.clear();
    tavernState.roomServices.clear();
    taskManager.clear();
  }
  // Cells lie two apart along x, so three cells have x = 0, 2 and 4. The first one is at the
  // origin, where several tests put a floor tile. Tests hold several rooms at once, so Rooms must
  // keep its elements in place as it grows.
  Room &room(Int id, Int cells) {
    Room &r = *Rooms(id);
    r.id = id;
    for (Int i = 0; i < cells; ++i) r.cells.add(CellKey(2 * i, 0, 0));
    return r;
  }
  // The object belongs to the room through the id alone; the room itself need not exist, which the
  // style test uses for an object of room 5.
  GameObject &object(Int room_id, Flt value, const char *group = nullptr, const char *style = nullptr) {
    GameObject &o = GameObjects.New();
    o.room = room_id;
    o.value = value;
    if (group) o.groups.add(String(group));
    if (style) {
      o.style = String(style);
      o.styleNumber = 1;
    }
    return o;
  }
  // Kind 2 is a sleep position and kind 5 a bath position, the same numbers that makeRoomService
  // takes.
  static Int positions(Int room_id, Int kind) {
    Int n = 0;
    for (Int i = 0; i < tavernState.roomServices.count(); ++i)
      if (tavernState.roomServices[i].roomId == room_id && tavernState.roomServices[i].kind == kind) ++n;
    return n;
  }
};

TEST_F(Rooms_, QualityFollowsSizeFurnitureAndASingleBed) {
  EXPECT_EQ(room(2, 3).computeQuality(), 0.0f);  // the size term alone is negative
  Room &hall = room(3, 5);
  object(3, 20);
  EXPECT_NEAR(hall.computeQuality(), 14.0f, 1e-4f);  // 4 + 20 / 2

  Room &bedroom = room(4, 5);
  // The type key is matched without regard to case. The single bed is worth 10 on top of the 14
  // that the hall gets for the same size and furniture value.
  bedroom.typeKey = u"SLEEPROOM";
  object(4, 20, "beds");
  EXPECT_NEAR(bedroom.computeQuality(), 24.0f, 1e-4f);
  // The second bed has no value, so the furniture sum stays at 20 and the fall from 24 to 14 is
  // the lost bonus alone.
  object(4, 0, "beds");
  EXPECT_NEAR(bedroom.computeQuality(), 14.0f, 1e-4f);
  object(3, 1e9f);
  EXPECT_EQ(hall.computeQuality(), 100.0f);
}

TEST_F(Rooms_, ARoomIsRentableFromFourCellsWithABed) {
  // No room gets a type here, so size and bed decide by themselves: three cells with a bed fail,
  // four with a bed pass and four with a table fail.
  Room &small = room(5, 3), &big = room(6, 4), &bare = room(7, 4);
  object(5, 10, "beds");
  object(6, 10, "beds");
  object(7, 10, "tables");
  EXPECT_FALSE(small.isRentable());
  EXPECT_TRUE(big.isRentable());
  EXPECT_FALSE(bare.isRentable());
}

TEST_F(Rooms_, AStyleLeadsFromFourObjects) {
  Room &r = room(2, 4);
  // Each object adds 10 to its style, as the list at the end shows. Three make 30, short of the 35
  // passed to styleName, so the room is still Plain; the fourth lifts it to 40. That one is
  // spelled in lower case and still counts as Rustic.
  for (int i = 0; i < 3; ++i) object(2, 0, nullptr, "Rustic");
  object(2, 0, nullptr, "Noble");
  object(5, 0, nullptr, "Rustic");  // another room's
  EXPECT_EQ(r.styleName(35), String(u"Plain"));
  object(2, 0, nullptr, "rustic");
  EXPECT_EQ(r.styleName(35), String(u"Rustic"));
  auto list = r.styles();
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list[0].first, 10.0f);
  EXPECT_EQ(list[1].first, 40.0f);
}

TEST_F(Rooms_, DirtStaysInRangeAndShowsOverTheTileThreshold) {
  Room &bare = room(3, 1);  // no tile: a clean tile would take a fresh look
  bare.addDirt(-200);
  EXPECT_EQ(bare.dirt, 0.0f);
  Room &r = room(2, 1);
  FloorTile &tile = *FloorTiles(CellKey(0, 0, 0));
  tile.dirtThreshold = 0.2f;
  r.dirt = 0;
  r.addDirt(50);
  // The tile takes the room's dirt as a fraction of 100, so 50 becomes 0.5, which is over the
  // threshold of 0.2.
  EXPECT_NEAR(tile.dirt, 0.5f, 1e-5f);
  r.addDirt(500);
  EXPECT_EQ(r.dirt, 100.0f);
  EXPECT_EQ(tile.dirt, 1.0f);
}

TEST_F(Rooms_, ALiveCleaningTaskStopsASecondOne) {
  // The registry is not cleared after a test, so it is built only when no earlier test has done
  // so.
  if (!taskRegistry.count()) buildTaskRegistry();
  Room &r = room(2, 1);
  r.spawnStains(1, Matrix(), 3, 0, 0.7f, 2);
  r.spawnStains(1, Matrix(), 3, 0, 0.7f, 2);
  ASSERT_EQ(taskManager.tasks.count(), 1);
  ASSERT_EQ(r.tasks.count(), 1);
  // The pointer is kept while a second task is added and is compared by address below, so the
  // manager must not move its tasks.
  Task *first = r.tasks[0].get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(String(first->prototype->key), String(u"cleanStains"));
  EXPECT_EQ(first->roomId, 2);
  // Once it is done, the next stains bring a new one.
  first->finished = 1;
  r.spawnStains(1, Matrix(), 3, 0, 0.7f, 2);
  ASSERT_EQ(taskManager.tasks.count(), 2);
  // The finished task stays in the manager beside the new one. Telling them apart by address keeps
  // the check independent of their order.
  for (Int i = 0; i < taskManager.tasks.count(); ++i) {
    const Task &t = taskManager.tasks[i];
    EXPECT_EQ(String(t.prototype->key), String(u"cleanStains"));
    EXPECT_EQ(t.roomId, 2);
    EXPECT_EQ(t.finished, &t == first ? 1 : 0);
  }
}

// A cleaned stain leaves its room at the world tick's step; a reference to it stops resolving.
TEST_F(Rooms_, TheStainsStepDropsTheCleanedStainsOnly) {
  Room &r = room(2, 1);
  for (Int i = 0; i < 3; ++i) {
    auto stain = std::make_shared<Stain>();
    stain->setId(UID().randomize());
    // The room keeps two lists: ownedStains holds the shared pointers and stains the references to
    // them. The step has to shrink both, or a reference without a stain would be left behind.
    r.ownedStains.push_back(stain);
    r.stains.New().stain.set(stain.get());
  }
  TulRef<TulObject> held(r.ownedStains[1].get());
  r.ownedStains[1]->clean();
  updateRoomStains();
  ASSERT_EQ(r.stains.count(), 2);
  EXPECT_EQ(r.ownedStains.size(), 2u);
  for (Int i = 0; i < r.stains.count(); ++i) EXPECT_NE(r.stains[i].stain.get(), nullptr);
  EXPECT_EQ(held.get(), nullptr);
  // A second step with nothing newly cleaned must change nothing.
  updateRoomStains();
  EXPECT_EQ(r.stains.count(), 2);
  freeCleanedStains();
}

TEST_F(Rooms_, AClosedRoomWithADoorIsNeverASpawnArea) {
  Room &r = room(2, 1);
  FloorTiles(CellKey(0, 0, 0))->room = 2;
  Door &d = *Doors(1);
  d.id = 1;
  d.roomA = 2;
  d.roomB = -1;
  r.access = ROOM_CLOSED;
  // The door is still there; it is the closed access that makes hasDoor answer false and keeps the
  // room out even for ROOM_ANY.
  EXPECT_FALSE(r.hasDoor());
  EXPECT_EQ(findSpawnArea(ROOM_ANY), nullptr);
  r.access = ROOM_TENANT;
  EXPECT_TRUE(r.hasDoor());
  EXPECT_EQ(findSpawnArea(ROOM_ANY), &r);
  EXPECT_EQ(findSpawnArea(ROOM_TENANT), &r);
  EXPECT_EQ(findSpawnArea(ROOM_EVERYBODY), nullptr);
}

TEST_F(Rooms_, ABedroomOffersSleepAndBathAtItsPrice) {
  Room &r = room(2, 4);
  r.setType(5);
  EXPECT_EQ(r.typeKey, String(u"sleepRoom"));
  EXPECT_EQ(r.access, ROOM_TENANT);
  ASSERT_EQ(r.services.count(), RoomServiceCount);
  EXPECT_TRUE(r.services[ServiceSleep].enabled && r.services[ServiceBath].enabled);
  EXPECT_EQ(r.services[ServiceSleep].name, serviceCatalogue.find(String(u"sleep"))->name);
  EXPECT_EQ(positions(2, 2), 1);
  EXPECT_EQ(positions(2, 5), 1);
  for (Int i = 0; i < tavernState.roomServices.count(); ++i) EXPECT_EQ(tavernState.roomServices[i].price, 15);

  r.services[ServiceSleep].toggle(r);
  EXPECT_EQ(positions(2, 2), 0);
  EXPECT_EQ(positions(2, 5), 1);
  EXPECT_EQ(r.services[ServiceSleep].tint, ServiceTintOff);

  // Sleep was switched off just before, so setting the type switches it on again, while the bath
  // position that is still there must not be doubled.
  r.setType(5);  // set again: still one of each
  EXPECT_EQ(positions(2, 2), 1);
  EXPECT_EQ(positions(2, 5), 1);
}

TEST_F(Rooms_, FoodInASimpleRoomChangesOnlyItsEntry) {
  Room &r = room(2, 4);
  r.setType(0);
  // The copy is taken before the toggle, so the loop can show that no other entry was touched.
  Memc<RoomService> before = r.services;
  r.services[0].toggle(r);
  EXPECT_EQ(r.services[0].enabled, 1);
  EXPECT_EQ(r.services[0].tint, ServiceTintOn);
  for (Int i = 1; i < RoomServiceCount; ++i) {
    EXPECT_EQ(r.services[i].enabled, before[i].enabled);
    EXPECT_EQ(r.services[i].tint, before[i].tint);
  }
  // Unlike sleep and bath, food in this room makes no service position.
  EXPECT_EQ(tavernState.roomServices.count(), 0);
}

// Record bytes ----------------------------------------------------------------------------------

struct Bytes {
  File f;
  Bytes() { f.writeMem(); }
  Bytes &i32(Int v) {
    f.put(&v, 4);
    return *this;
  }
  Bytes &f32(Flt v) {
    f.put(&v, 4);
    return *this;
  }
  Bytes &byte(Byte v) {
    f.put(&v, 1);
    return *this;
  }
  Bytes &var(UInt v) {
    f.putUInt(v);
    return *this;
  }
  Bytes &str(const Char *s) {
    f.putStr(s);
    return *this;
  }
  // Goes back to the start so that load reads from the first byte; call it after the last value is
  // written. The file belongs to this object, which has to live until the load is over.
  File &done() {
    f.pos(0);
    return f;
  }
};

// A record up to and with the cells: one service entry, one door and two cells.
Bytes &Head(Bytes &b, Int version, Int type = 0) {
  b.i32(version).str(u"Hall");
  // A field is written only from the version that brought it in. An older record lacks those bytes
  // altogether, so a load that skipped a version check would read every later field from the wrong
  // place.
  if (version >= 9) b.byte(1);
  b.i32(7).str(u"").i32(ROOM_STAFF).i32(type);
  if (version >= 6) b.i32(30);
  b.var(1).i32(0).byte(1).i32(Int(ServiceTintOn));
  if (version >= 2) b.var(0);
  if (version >= 3) b.i32(1);
  b.i32(1).i32(42);
  b.i32(2).i32(0).i32(0).i32(0).i32(2).i32(0).i32(4);
  return b;
}

TEST_F(Rooms_, VersionZeroKeepsTheCreationValues) {
  Bytes b;
  Head(b, 0).str(u"Room");
  Room r;
  ASSERT_TRUE(r.load(b.done()));
  // The stored name Hall is dropped here, because the record has no mark that the player chose it.
  EXPECT_EQ(r.name, roomType(0).name);  // a room the player did not name takes its type's
  EXPECT_EQ(r.id, 7);
  EXPECT_EQ(r.access, ROOM_STAFF);  // the stored access over the type's
  EXPECT_EQ(r.patrolPriority, 2);
  EXPECT_EQ(r.dirt, 50.0f);
  EXPECT_EQ(r.servicePrice, 15);
  EXPECT_EQ(r.fee, 25);
  EXPECT_EQ(r.safety, 50.0f);
  EXPECT_EQ(r.customName, 0);
  EXPECT_EQ(r.tasks.count(), 0);
  ASSERT_EQ(r.services.count(), 1);
  EXPECT_EQ(r.services[0].name, serviceCatalogue.find(String(u"food"))->name);
  ASSERT_EQ(r.cells.count(), 2);
  EXPECT_EQ(r.cells[0].z, 4);  // stored last first
  // The centre is the mean of the cells: z is 0 and 4, so 2.
  EXPECT_NEAR(r.centre.z, 2.0f, 1e-5f);
}

TEST_F(Rooms_, LaterVersionsReadTheirFields) {
  const struct {
    Int version;
    Byte busyStored;
    Byte busyLoaded;
  } cases[] = {{8, 1, 1}, {9, 1, 0}, {10, 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.version);
    Bytes b;
    Head(b, c.version).var(0).f32(12);
    if (c.version >= 10) b.f32(70);
    b.i32(40).byte(c.busyStored).str(u"Room");
    Room r;
    ASSERT_TRUE(r.load(b.done()));
    EXPECT_EQ(r.servicePrice, 30);
    EXPECT_EQ(r.patrolPriority, 1);
    EXPECT_EQ(r.dirt, 12.0f);
    EXPECT_EQ(r.fee, 40);
    EXPECT_EQ(r.serviceBusy, c.busyLoaded);
    EXPECT_EQ(r.customName, c.version >= 9 ? 1 : 0);
    EXPECT_EQ(r.safety, c.version >= 10 ? 70.0f : 50.0f);
  }
}

TEST_F(Rooms_, TwoRoundTripsKeepDoorAndCellOrderAndTheSwitches) {
  Room &r = room(2, 3);
  r.setType(5);
  r.doors.add(4);
  r.doors.add(9);
  // Type 5 gives ROOM_TENANT, so a load that let the type win over the stored access would show
  // here.
  r.access = ROOM_OWNER;
  r.services[ServiceSleep].toggle(r);
  r.fee = 60;
  for (int trip = 0; trip < 2; ++trip) {
    File f;
    f.writeMem();
    ASSERT_TRUE(r.save(f));
    f.pos(0);
    // The positions are emptied after saving, so the ones counted at the end come from the load
    // and not from setType.
    tavernState.roomServices.clear();
    Room back;
    ASSERT_TRUE(back.load(f));
    r = back;
  }
  ASSERT_EQ(r.doors.count(), 2);
  EXPECT_EQ(r.doors[0], 4);
  EXPECT_EQ(r.doors[1], 9);
  EXPECT_EQ(r.cells[2].x, 4);
  EXPECT_EQ(r.access, ROOM_OWNER);
  EXPECT_EQ(r.fee, 60);
  EXPECT_EQ(r.services[ServiceSleep].enabled, 0);
  EXPECT_EQ(positions(2, 2), 0);  // the switched-off sleep stays off
  EXPECT_EQ(positions(2, 5), 1);
}

TEST_F(Rooms_, DamagedRecordsFailLogged) {
  ScriptTest::LogCapture log;
  {
    Bytes b;
    // 11 is above the highest version the other tests load, and the record is refused.
    b.i32(11).str(u"Room");
    Room r;
    EXPECT_FALSE(r.load(b.done()));
  }
  {
    Bytes b;  // cut right after the cells
    Head(b, 10);
    Room r;
    EXPECT_FALSE(r.load(b.done()));
  }
  {
    // The count has to be held against what is left in the file before room is made for the cells.
    Bytes b;  // a cell count of 2^31 - 1 with nothing behind it
    b.i32(0).str(u"Hall").i32(7).str(u"").i32(0).i32(0).var(0).i32(0).i32(0x7fffffff);
    Room r;
    EXPECT_FALSE(r.load(b.done()));
    EXPECT_EQ(r.cells.count(), 0);
  }
  {
    Bytes b;  // a service count past the file
    // 0x80000000 turns negative as a signed 32-bit number, so a plain signed comparison would let
    // it through.
    b.i32(0).str(u"Hall").i32(7).str(u"").i32(0).i32(0).var(0x80000000u);
    Room r;
    EXPECT_FALSE(r.load(b.done()));
    EXPECT_EQ(r.services.count(), 0);
  }
  // One line for each of the four records; the text must match the logged message letter by
  // letter, its spelling included.
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Room"), 4);
}

TEST_F(Rooms_, AnEntryOfAnUnknownIndexHasNoNameNorIcon) {
  Bytes b;
  b.i32(99).byte(1).i32(Int(ServiceTintOn));
  RoomService entry;
  // The entry first takes the name and icon of service 0, so the load has to clear them and not
  // just leave them unset.
  entry.init(0);
  ASSERT_TRUE(entry.load(b.done()));
  EXPECT_EQ(entry.index, 99);
  EXPECT_FALSE(entry.name.is());
  EXPECT_EQ(entry.icon.get(), nullptr);
}
}  // namespace

TEST_F(Rooms_, TheWorldBlockKeepsTheCounterAndTheRoomsAndShowsTheirDirtAfterLoading) {
  const WorldObjectRows savedRows = worldObjectRows;
  const ObjectHooks savedHooks = objectHooks;
  // With the rows emptied first, the block holds what the room hooks install. The saved rows and
  // hooks go back at the end, as other tests share them.
  worldObjectRows = WorldObjectRows();
  installRoomHooks();
  Room &hall = room(2, 1);
  hall.dirt = 50;
  FloorTile &tile = *FloorTiles(CellKey(0, 0, 0));
  tile.room = 2;
  tile.dirtThreshold = 0.2f;
  room(7, 2).setType(5);
  // 9 differs from both room ids and from the 1 set before loading, so the value can only come
  // from the file.
  roomCounter = 9;
  File f;
  f.writeMem();
  ASSERT_TRUE(saveWorldObjects(f));
  Rooms.clear();
  roomCounter = 1;
  // The tile itself is not reloaded; its dirt is wiped so that the 0.5 below must come from the
  // loaded hall, 50 out of 100.
  tile.dirt = 0;
  f.pos(0);
  ASSERT_TRUE(loadWorldObjects(f));
  EXPECT_EQ(roomCounter, 9);
  ASSERT_EQ(Rooms.count(), 2);
  ASSERT_TRUE(Rooms.find(2) && Rooms.find(7));
  EXPECT_EQ(Rooms.find(7)->id, 7);
  EXPECT_EQ(Rooms.find(7)->typeKey, String(u"sleepRoom"));
  EXPECT_NEAR(tile.dirt, 0.5f, 1e-5f);
  worldObjectRows = savedRows;
  objectHooks = savedHooks;
}
