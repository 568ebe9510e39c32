// World objects in a streamed world: saved into the areas they walk into and back with their
// ids, constant records made again, objects that may not be saved, update order when one
// object relies on another, records of types the world does not know, and the world's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/engine/world/world_fixture.h"

namespace Ko::Game {
namespace {
using namespace Ko::Test;

class WorldObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    TheWorld.setViewRange(0);  // radius 2: active to D 6, loaded to 15, data to 24
  }
  void TearDown() override { ResetWorld(); }

  static Walker *Find(const UID &id) { return Walkers().map.find(id); }
  static Flt Mid(Int cell) { return Flt(cell) * 32 + 16; }
  // One frame around the centre of the cell (cx, 0).
  static void Frame(Int cx) {
    TheWorld.update(Mid(cx), 16);
    ASSERT_TRUE(QueueEmptied());
  }
};

TEST_F(WorldObjectsTest, AnObjectSavedIntoAnUnloadedAreaComesBackWithItsId) {
  WorldFolder world;
  const UID walker(7, 0, 0, 1), fixture(8, 0, 0, 1);
  Object constant = Placed(kTypeChr, Vec(Mid(1), 0, 16));
  constant.flags |= OBJ_OWN_CONSTANT | OBJ_CONSTANT;
  Chunks area;
  File &c = area.chunk(u"Object", 1);
  PutRecord(c, walker, Placed(kTypeChr, Vec(Mid(1), 0, 20)));
  PutRecord(c, fixture, constant);
  world.area(VecI2(1, 0), area.bytes());
  ASSERT_TRUE(TheWorld.init(world.path()));
  Frame(0);
  ASSERT_NE(Find(walker), nullptr);
  ASSERT_NE(Find(fixture), nullptr);
  EXPECT_EQ(Find(fixture)->constant, 1);
  // New objects link their references once, in the update after they came.
  EXPECT_EQ(Find(walker)->links, 1);
  EXPECT_EQ(TheWorld.newObjects.count(), 0);
  Frame(0);
  EXPECT_EQ(Find(walker)->links, 1);

  // Into an area far out: saved there and gone from the world.
  Find(walker)->at = Vec(Mid(10), 0, 20);
  Frame(0);
  EXPECT_EQ(Find(walker), nullptr);
  EXPECT_GT(TheWorld.area(VecI2(10, 0)).savedObjects.size(), 0);

  // The centre follows: the area comes in with the walker, and the first area goes, with the
  // constant object not saved but made again from its record later.
  Frame(10);
  Walker *back = Find(walker);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->area, &TheWorld.area(VecI2(10, 0)));
  EXPECT_FLOAT_EQ(back->at.z, 20);
  EXPECT_EQ(TheWorld.area(VecI2(10, 0)).savedObjects.size(), 0);
  EXPECT_EQ(Find(fixture), nullptr);
  EXPECT_EQ(StateAt(VecI2(1, 0)), Area::UNLOADED);

  Frame(0);
  EXPECT_EQ(Walkers().count(), 1);  // the constant one again; the walker saved with its area
  EXPECT_NE(Find(fixture), nullptr);
  EXPECT_EQ(StateAt(VecI2(10, 0)), Area::UNLOADED);
  Frame(10);
  EXPECT_NE(Find(walker), nullptr);
  EXPECT_EQ(Find(fixture), nullptr);
}

TEST_F(WorldObjectsTest, AnObjectThatMayNotBeSavedIsGoneWithoutATrace) {
  WorldFolder world;
  ASSERT_TRUE(TheWorld.init(world.path()));
  Frame(0);
  const UID id(9, 0, 0, 1);
  Walker &w = *Walkers().map(id);
  w.at = Vec(Mid(1), 0, 16);
  w.saveable = false;
  w.setArea(TheWorld.area(VecI2(1, 0)));
  w.activate();
  w.at = Vec(Mid(10), 0, 16);
  Frame(0);
  EXPECT_EQ(Walkers().count(), 0);
  EXPECT_EQ(TheWorld.area(VecI2(10, 0)).savedObjects.size(), 0);
  Frame(10);
  EXPECT_EQ(Walkers().count(), 0);
}

TEST_F(WorldObjectsTest, AnObjectRelyingOnAnotherUpdatesAfterItOrNotAtAll) {
  WorldFolder world;
  ASSERT_TRUE(TheWorld.init(world.path()));
  Frame(0);
  Area &a = TheWorld.area(VecI2(0, 0));
  auto make = [&](Int n) -> Walker & {
    Walker &w = *Walkers().map(UID(100 + n, 0, 0, 1));
    w.at = Vec(16, 0, 16);
    w.setArea(a);
    w.activate();
    return w;
  };
  Walker &leader = make(0), &follower = make(1);  // the follower is reached first
  follower.first = &leader;
  Walker::order.clear();
  Frame(0);
  ASSERT_EQ(Walker::order.size(), 2u);
  EXPECT_EQ(Walker::order[0], &leader);
  EXPECT_EQ(Walker::order[1], &follower);

  leader.victim = &follower;
  Walker::order.clear();
  Frame(0);
  ASSERT_EQ(Walker::order.size(), 1u);
  EXPECT_EQ(Walker::order[0], &leader);
  EXPECT_EQ(Walkers().count(), 1);
}

TEST_F(WorldObjectsTest, RecordsOfTypesTheWorldDoesNotKnowMakeNoObject) {
  WorldFolder world;
  Chunks area;
  File &c = area.chunk(u"Object", 1);
  PutRecord(c, UID(1, 1, 1, 1), Placed(kTypeDoor, Vec(16, 0, 16)));  // not registered
  PutRecord(c, UID(2, 2, 2, 2), Placed(kTypeChr, Vec(16, 0, 16)));
  PutRecord(c, UID(3, 3, 3, 3), Placed(UID(77, 0, 0, 1), Vec(16, 0, 16)));  // not in the enum
  world.area(VecI2(0, 0), area.bytes());
  ASSERT_TRUE(TheWorld.init(world.path()));
  Frame(0);
  EXPECT_EQ(Walkers().count(), 1);
  EXPECT_EQ(TheWorld.area(VecI2(0, 0)).objects.count(), 1);

  // Saved objects under a type name, a type id nobody registered, and a damaged record.
  Area &far = TheWorld.area(VecI2(20, 0));
  ChunkWriter writer;
  writer.create(far.savedObjects);
  Walker sample;
  sample.at = Vec(Mid(20), 0, 16);
  const UID sampleId = sample.id;
  writer.beginChunk(StringFromBytes(kTypeChr.b, 16), 1)->putUInt(5);
  writer.endChunk();
  ASSERT_TRUE(sample.save(*writer.beginChunk(StringFromBytes(kTypeDoor.b, 16), 1)));
  writer.endChunk();
  ASSERT_TRUE(sample.save(*writer.beginChunk(u"OBJ_CHR", 2)));  // a version nobody reads
  writer.endChunk();
  ASSERT_TRUE(sample.save(*writer.beginChunk(u"OBJ_CHR", 0)));
  writer.del();
  Frame(20);
  EXPECT_EQ(Walkers().count(), 1);
  EXPECT_NE(Find(sampleId), nullptr);
}

TEST_F(WorldObjectsTest, InModeOneAnAreaComesInForAnObjectWalkingThere) {
  WorldFolder world;
  world.area(VecI2(0, 0), Chunks().bytes());
  TheWorld.setMode(1);
  ASSERT_TRUE(TheWorld.init(world.path()));
  TheWorld.update(0, 0);
  Walker &w = *Walkers().map(UID(5, 0, 0, 1));
  w.at = Vec(16, 0, 16);
  w.setArea(TheWorld.area(VecI2(0, 0)));
  w.activate();
  w.at = Vec(Mid(5), 0, 16);
  TheWorld.update(0, 0);
  ASSERT_EQ(Walkers().count(), 1);
  EXPECT_EQ(w.area, &TheWorld.area(VecI2(5, 0)));
  EXPECT_EQ(StateAt(VecI2(5, 0)), Area::ACTIVE);
  EXPECT_EQ(TheWorld.loadedRect, RectI(0, 0, 5, 0));

  w.saveable = false;
  w.at = Vec(Mid(9), 0, 16);
  TheWorld.update(0, 0);
  EXPECT_EQ(Walkers().count(), 0);
  EXPECT_EQ(StateAt(VecI2(9, 0)), Area::UNLOADED);
}
}  // namespace
}  // namespace Ko::Game

namespace Ko::Game {
namespace {
using namespace Ko::Test;

// The world's end empties it while the containers of its objects live; destroyed afterwards, the
// world reaches none of them (the sanitizer build reports any touch of the freed container).
TEST(WorldShutDown, EmptiesTheWorldWhileItsContainersLive) {
  auto world = std::make_unique<World>();
  {
    ObjMap<Walker> walkers;
    world->setObjType(walkers, kWalkerIndex);
    Area &a = world->area(VecI2(2, 3));
    for (Int i = 0; i < 3; ++i) walkers.map(UID().randomize())->setArea(a);
    ASSERT_EQ(walkers.count(), 3);
    world->del();
    EXPECT_EQ(walkers.count(), 0);
    EXPECT_EQ(world->objTypes.count(), 0);
    EXPECT_EQ(world->grid.find(VecI2(2, 3)), nullptr);
  }
  world.reset();
}
}  // namespace
}  // namespace Ko::Game
