/*
 * Follows stains from their placing on a floor cell through fading in, contact with characters and
 * cleaning to their saved records. Placing needs a floor cell that belongs to a room, so the
 * fixture lays room 4 under the points used. The game clock drives both the fading and the pause
 * between a character's reactions, and the tests set it by hand. The record test loads current and
 * old data, then many damaged copies, each of which must fail with one warning.
 */
#include "engine/physics/physics.h"
#include "game/objects/floor_tile.h"
#include "game/objects/stain.h"
#include "object_work_fixture.h"
#include "support/file_bytes.h"
#include "tests/game/characters/test_character.h"

namespace FurnitureTest {
namespace {

// Adds a room to stand on and a counter for reactions. The reaction hook and the remembered
// contacts outlive a single test, so they are reset both before and after each one.
class Stains : public Working {
 protected:
  void SetUp() override {
    Working::SetUp();
    // Room 4 over the cells the stains below fall on, on the ground and the storey above.
    Room &room = MakeRoom(4);
    // Cells are keyed by even coordinates two units apart: x from -2 to 4 and z from -2 to 2 on
    // both storeys, 24 cells in all. Both the tile and the room must know of each other.
    for (Int y : {0, 2})
      for (Int x = -2; x <= 4; x += 2)
        for (Int z = -2; z <= 2; z += 2) {
          FloorTiles(CellKey(x, y, z))->room = 4;
          room.cells.add(CellKey(x, y, z));
        }
    reactions = 0;
    StainReaction = [](Character &, Stain &) { ++reactions; };
    Stain::forgetContacts();
  }
  void TearDown() override {
    StainReaction = nullptr;
    Stain::forgetContacts();
    Working::TearDown();
  }
  // Reports a contact as a pair with the character first and the stain second, the order the
  // handler expects.
  static void Contact(Character &c, Stain &s) {
    ActorInfo who, what;
    who.obj = &c;
    what.obj = &s;
    Stain::onCharacterContact(who, what);
  }

  // Static because the hook's lambda captures nothing and so cannot reach a fixture object.
  inline static Int reactions = 0;
};

TEST_F(Stains, AStainLiesInsideOneFloorCell) {
  const struct {
    Vec at;
    Flt x, y, z;
  } cases[] = {
      {Vec(0, 0, 0), 0, 0.02f, 0},
      {Vec(0.9f, 0, 1.2f), 0, 0.02f, 2},
      {Vec(3.7f, 0, -2.5f), 4, 0.02f, -2},
      {Vec(-0.4f, 2.1f, 0), 0, 2.02f, 0},
  };
  for (const auto &c : cases) {
    Stain s;
    // A stain of size 1 fills its cell and leaves no room to wander, so the decal sits at the
    // centre: 1.2 along z falls into cell 2 and 3.7 along x into cell 4. It is raised 0.02 above
    // the storey's floor.
    ASSERT_EQ(s.create(3, Matrix(c.at), 1), &s);
    EXPECT_EQ(s.size, 1.0f);
    EXPECT_EQ(s.room, 4);
    // The point asked for is kept unchanged; only the decal moves to fit the cell.
    EXPECT_EQ(s.position, c.at);
    EXPECT_FLOAT_EQ(s.decal.matrix.pos.x, c.x) << c.at.x;
    EXPECT_FLOAT_EQ(s.decal.matrix.pos.y, c.y) << c.at.y;
    EXPECT_FLOAT_EQ(s.decal.matrix.pos.z, c.z) << c.at.z;
    EXPECT_EQ(s.actor.group(), StainGroup);
  }
  // Smaller stains wander within the cell.
  for (Int i = 0; i < 50; ++i) {
    Stain s;
    s.create(0, Matrix(Vec(0.5f, 0, 0.5f)), 0.3f);
    EXPECT_GE(s.size, 0.3f);
    // A cell reaches 1 unit from its centre, so a stain of size 0.3 can shift by at most 0.7 along
    // each axis. The small allowance is for float rounding.
    EXPECT_LE(Abs(s.decal.matrix.pos.x) + s.size, 1.0f + 1e-5f);
    EXPECT_LE(Abs(s.decal.matrix.pos.z) + s.size, 1.0f + 1e-5f);
  }
  Stain outside;
  EXPECT_EQ(outside.create(0, Matrix(Vec(200, 0, 0)), 1), nullptr);
  EXPECT_EQ(outside.room, -1);
  EXPECT_FALSE(outside.actor.is());
}

TEST_F(Stains, ItFadesInOverOneTimeUnitAndCleaningHidesIt) {
  gameClock.timeUnits = 10;
  Stain s;
  s.create(1, Matrix(Vec()), 1);
  EXPECT_EQ(s.opacity, 0.0f);
  gameClock.timeUnits = 10.25;
  // Opacity is the time since creation, 10.25 - 10 = 0.25, and stops at 1. The stain counts as
  // shown only once it is fully opaque.
  s.update();
  EXPECT_FLOAT_EQ(s.opacity, 0.25f);
  EXPECT_EQ(s.shown, 0);
  gameClock.timeUnits = 12;
  s.update();
  EXPECT_EQ(s.opacity, 1.0f);
  EXPECT_EQ(s.shown, 1);
  s.clean();
  // The test updates after cleaning, and then expects the negative opacity and the cleaned group.
  s.update();
  EXPECT_EQ(s.opacity, -1.0f);
  EXPECT_EQ(s.actor.group(), CleanedStainGroup);
}

TEST_F(Stains, ACharacterReactsToAShowingStainAtMostOnceInThreeTimeUnits) {
  TestCharacter walker, other;
  walker.setId(UID(1, 0, 0, 0));
  other.setId(UID(2, 0, 0, 0));
  gameClock.timeUnits = 5;
  Stain fading, cleaned;
  fading.create(0, Matrix(Vec()), 1);
  cleaned.create(0, Matrix(Vec()), 1);
  cleaned.clean();
  Contact(walker, fading);  // opacity 0: not yet there
  EXPECT_EQ(reactions, 0);
  gameClock.timeUnits = 5.5;
  fading.update();
  Contact(walker, fading);
  EXPECT_EQ(reactions, 1);
  gameClock.timeUnits = 8.5;  // exactly 3 later: still resting
  Contact(walker, fading);
  EXPECT_EQ(reactions, 1);
  Contact(other, fading);  // another character has its own pause
  EXPECT_EQ(reactions, 2);
  // The pause counts from the last reaction at 5.5, so 3.25 units have passed. The contact ignored
  // at 8.5 did not start it anew.
  gameClock.timeUnits = 8.75;
  Contact(walker, fading);
  EXPECT_EQ(reactions, 3);
  // Far beyond either character's pause, so the pause cannot be what keeps the cleaned stain
  // quiet.
  gameClock.timeUnits = 20;
  Contact(walker, cleaned);
  Contact(other, cleaned);
  EXPECT_EQ(reactions, 3);
  // The order of the pair matters: a stain's actor first is no character's contact.
  ActorInfo who, what;
  who.obj = &fading;
  what.obj = &walker;
  Stain::onCharacterContact(who, what);
  EXPECT_EQ(reactions, 3);
}

TEST_F(Stains, TheMenuHurriesTheRoomsCleaningOnlyWhileTheRoomExists) {
  Stain s;
  s.create(2, Matrix(Vec()), 1);
  const Memc<CentextMenuElem> menu = s.menu();
  ASSERT_EQ(menu.count(), 2);
  EXPECT_EQ(menu[0].action, 3);
  EXPECT_EQ(menu[1].action, 6);
  EXPECT_EQ(menu[1].param.asInt(), 1);
  // The stain stores its room by number, so the room can vanish while the stain and its open menu
  // remain. The choice must cope with finding none.
  Rooms.removeKey(4);
  s.onMenuChoice(menu[1]);  // room 4 gone: nothing happens
  Room &room = MakeRoom(4);
  Task &clean = taskManager.post(**taskRegistry.find(String(u"cleanStains")));
  Task &sweep = taskManager.post(**taskRegistry.find(String(u"sweep")));
  room.tasks.New().set(&clean);
  room.tasks.New().set(&sweep);
  EXPECT_FALSE(clean.urgent);
  s.onMenuChoice(menu[1]);
  EXPECT_TRUE(clean.urgent);
  EXPECT_FALSE(sweep.urgent);  // only the room's stain cleaning
  Rooms.freeAll();
}

TEST_F(Stains, RecordsOfEveryVersionLoadAndDamagedOnesFail) {
  gameClock.timeUnits = 3;
  Stain saved;
  saved.create(4, Matrix(Vec(2.5f, 0, 0)), 0.5f);
  saved.opacity = 0.75f;
  File f;
  f.writeMem();
  ASSERT_TRUE(saved.save(f));
  const std::vector<Byte> good = Ko::Test::FileBytes(f);
  {
    File in;
    in.readMem(good.data(), Int(good.size()));
    Stain back;
    ASSERT_TRUE(back.load(in));
    EXPECT_EQ(back.id(), saved.id());
    EXPECT_EQ(back.room, 4);
    EXPECT_EQ(back.size, saved.size);
    EXPECT_EQ(back.created, 3.0f);
    EXPECT_EQ(back.position, saved.position);
    EXPECT_EQ(back.decal.matrix.pos, saved.decal.matrix.pos);
    EXPECT_EQ(back.opacity, 0.75f);
    EXPECT_TRUE(back.actor.is());
  }
  // Version 0: no id, no creation time; shown at once.
  File old;
  old.writeMem();
  const Int version = 0, room = 4;
  const Flt reserved = 0, size = 0.5f, opacity = 0;
  old.put(&version, 4);
  old.put(&room, 4);
  old.put(&reserved, 4);
  old.put(&size, 4);
  old.put(&saved.position, 12);
  saved.decal.save(old);
  old.put(&opacity, 4);
  old.putStr(u"Room");
  old.pos(0);
  Stain aged;
  // A new stain already has an id. Version 0 stores none, so the load must leave this one in
  // place.
  const UID drawn = aged.id();
  ASSERT_TRUE(aged.load(old));
  EXPECT_EQ(aged.id(), drawn);
  EXPECT_TRUE(drawn.valid());
  // A creation time of 0 lies 3 units before the clock, so the next update makes the old stain
  // fully opaque at once.
  EXPECT_EQ(aged.created, 0.0f);
  aged.update();
  EXPECT_EQ(aged.shown, 1);

  // No size still makes a trigger box the physics takes.
  for (Flt none : {0.0f, -1.0f}) {
    const Flt size = saved.size;
    // The shared stain is changed only while it is being saved and then put back, as the records
    // below are made from it too.
    saved.size = none;
    File w;
    w.writeMem();
    saved.save(w);
    saved.size = size;
    w.pos(0);
    Stain back;
    EXPECT_TRUE(back.load(w));
    EXPECT_TRUE(back.actor.is());
  }

  // A wrong tag and every cut fail with the warning.
  std::vector<std::vector<Byte>> damaged;
  std::vector<Byte> tag = good;
  tag[tag.size() - 1] ^= 1;
  damaged.push_back(tag);
  // Adds every shorter length, from no bytes up to all but the last, so a cut inside any field is
  // tried.
  for (size_t n = 0; n < good.size(); ++n) damaged.emplace_back(good.begin(), good.begin() + Long(n));
  // A place no trigger box can stand, or a vast size: the physics never sees them.
  for (const auto &bad : {std::pair<Flt, Vec>{0.5f, Vec(0, 1e10f, 0)}, {0.5f, Vec(2e4f, 0, 0)}, {5e3f, saved.position}}) {
    const Flt size = saved.size;
    const Vec at = saved.position;
    saved.size = bad.first;
    saved.position = bad.second;
    File w;
    w.writeMem();
    saved.save(w);
    damaged.push_back(Ko::Test::FileBytes(w));
    saved.size = size;
    saved.position = at;
  }
  Int failures = 0;
  for (const std::vector<Byte> &d : damaged) {
    File in;
    in.readMem(d.data(), Int(d.size()));
    Stain back;
    failures += !back.load(in);
  }
  EXPECT_EQ(failures, Int(damaged.size()));
  // Exactly one warning for each failed load; this also shows that the successful loads above
  // logged none.
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Room"), failures);
}

}  // namespace
}  // namespace FurnitureTest
