// The idle kinds walk to virtual targets in rooms anyone may enter and leave none behind; the
// scripted kinds pose their owner for one clip and run their script on the owner.
#include <lua.hpp>

#include <gtest/gtest.h>


#include "engine/physics/phys_body.h"
#include "engine/physics/physics.h"
#include "game/content/scenario.h"
#include "game/objects/door.h"
#include "game/objects/floor_tile.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "support/box_body_object.h"
#include "support/fixture_tavern.h"
#include "support/path_floor_world.h"
#include "support/temp_folder.h"
#include "tests/game/ai/work_fixture.h"
#include "tests/game/characters/body_assets.h"

namespace AITest {
namespace {

// Rooms of floor tiles with a door each, paths that reach every point, a chair body, and a
// skeleton whose clips last one second.
class IdleTavern : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    Physics.create(u"Bin", 1, false);
    ASSERT_TRUE(paths_.lay({{-8, -8, 56, 56}}));
    ChrAssets::MakeSkeleton(skeleton);
    worker_.skeleton.create(&skeleton, 1, Matrix(Vec()));
    guest_.skeleton.create(&skeleton, 1, Matrix(Vec()));
  }
  void TearDown() override {
    worker_.skeleton.create(nullptr, 1, Matrix(Vec()));
    guest_.skeleton.create(nullptr, 1, Matrix(Vec()));
    GameObjects.clear();
    FloorTiles.clear();
    Doors.clear();
    scenario.scripts.clear();
    scriptList.currentCharacter.clear();
    scriptRunner.close();
    Physics.del();
    WorkFixture::TearDown();
  }

  // A room of that id and access over the cells (x, z) of storey 0, with a door of its own.
  Room &MakeRoom(Int id, Int access, std::initializer_list<std::pair<Int, Int>> cells) {
    Room &r = *Rooms.getOrCreate(id);
    r.id = id;
    r.access = access;
    for (auto [x, z] : cells) {
      const CellKey cell(x, 0, z);
      r.cells.add(cell);
      FloorTile &tile = *FloorTiles(cell);
      tile.room = id;
      tile.placement.pos = cell.pos();
    }
    Door &d = *Doors(id);
    d.id = id;
    d.cell = CellKey(1000 + 10 * id, 0, 1000);
    d.roomA = id;
    d.roomB = -1;
    return r;
  }
  // A chair-sized box standing on the point.
  GameObject &Chair(const Vec &at) {
    return Ko::Test::PlaceBoxBodyObject(folder_, "chair.phys", Box(Vec(-0.4f, 0, -0.4f), Vec(0.4f, 0.9f, 0.4f)), Matrix(at));
  }
  Action &Start(Character &who, const char16_t *key, Bool &started) {
    return Ko::Test::StartAction(who, key, started);
  }
  // Frames of the action until the AI would drop it, at most limit.
  static Int RunOut(Action &a, Int limit = 20) {
    Int frames = 0;
    while (frames < limit && a.update()) ++frames;
    return frames;
  }

  Ko::Test::TempFolder folder_{"ko_idle_"};
  ChrAssets::Animations animations_;
  Skeleton skeleton;
  Guest guest_;
  Ko::Test::PathFloorWorld paths_;
};

TEST_F(IdleTavern, ARandomMoveGoesOnlyToRoomsEverybodyMayEnterAndLeavesNoTarget) {
  for (Int access : {ROOM_TENANT, ROOM_STAFF, ROOM_OWNER, ROOM_CLOSED}) MakeRoom(2 + access, access, {{4 * access, 10}});
  worker_.at = Vec(0, 0, 10);
  // Only rooms barred to the public: nothing to explore.
  Bool started = true;
  Action &none = Start(worker_, u"randomMove", started);
  EXPECT_FALSE(started);
  EXPECT_TRUE(none.finished);
  EXPECT_EQ(virtualTargets.count(), 0);
  worker_.ai.actions.clear();

  MakeRoom(20, ROOM_EVERYBODY, {{40, 40}});
  for (Int i = 0; i < 25; ++i) {
    Action &a = Start(worker_, u"randomMove", started);
    ASSERT_TRUE(started);
    TulObject *spot = a.target.get();
    ASSERT_NE(dynamic_cast<VirtualTarget *>(spot), nullptr);
    EXPECT_EQ(roomIdAt(spot->pos()), 20);
    EXPECT_EQ(virtualTargets.count(), 1);
    ASSERT_TRUE(a.prototype->perform(a));
    EXPECT_FLOAT_EQ(a.waitTimer, 3);
    a.prototype->finish(a);
    EXPECT_EQ(virtualTargets.count(), 0);
    worker_.ai.actions.clear();
  }
}

TEST_F(IdleTavern, AChairWhereTheMoveWouldEndFailsItWithoutATargetLeft) {
  MakeRoom(2, ROOM_EVERYBODY, {{0, 0}});
  worker_.at = Vec(0, 0, 0);
  Chair(Vec(0, 0, 0));
  Bool started = true;
  Action &a = Start(worker_, u"randomMove", started);
  EXPECT_FALSE(started);
  EXPECT_TRUE(a.finished);
  EXPECT_FALSE(a.target.get());
  EXPECT_EQ(virtualTargets.count(), 0);
  EXPECT_GE(Logged(worker_, "Action failed:Explore Tavern (random move)"), 1);
  // Away from the chair the same room is fine.
  MakeRoom(3, ROOM_EVERYBODY, {{20, 0}});
  Rooms.removeKey(2);
  Action &b = Start(worker_, u"randomMove", started);
  EXPECT_TRUE(started);
  EXPECT_EQ(virtualTargets.count(), 1);
  b.prototype->fail(b);
  EXPECT_EQ(virtualTargets.count(), 0);
}

TEST_F(IdleTavern, OnlyACharacterInARoomWandersAndItWaitsAClipAndATenth) {
  worker_.at = Vec(50, 0, 50);
  Bool started = true;
  Start(worker_, u"wanderAimlessly", started);
  EXPECT_FALSE(started);
  worker_.ai.actions.clear();

  MakeRoom(2, ROOM_STAFF, {{0, 0}, {2, 0}});
  worker_.at = Vec(2, 0, 0);
  Action &a = Start(worker_, u"wanderAimlessly", started);
  ASSERT_TRUE(started);
  ASSERT_NE(dynamic_cast<VirtualTarget *>(a.target.get()), nullptr);
  EXPECT_EQ(roomIdAt(a.target.get()->pos()), 2);
  ASSERT_TRUE(a.prototype->perform(a));
  EXPECT_TRUE(a.animation == AssetIds::Animation::anim_wanderIdle1 || a.animation == AssetIds::Animation::anim_wanderIdle2 ||
              a.animation == AssetIds::Animation::anim_wanderIdle3);
  EXPECT_FLOAT_EQ(a.waitTimer, 1.1f);
  a.prototype->finish(a);
  EXPECT_FALSE(a.animation.valid());
  EXPECT_EQ(virtualTargets.count(), 0);
}

// The characters the recorded script saw as its own.
std::vector<ChrBase *> &Seen() {
  static std::vector<ChrBase *> seen;
  return seen;
}
int Who(lua_State *) {
  Seen().push_back(ScriptCharacter());
  return 0;
}

TEST_F(IdleTavern, APlayedScriptRunsOnceAfterTheClipOnItsOwner) {
  Seen().clear();
  lua_register(scriptRunner.state(), "Who", Who);
  scenario.addScript(String(u"greet"))->source = "Who()";
  Clock(10.0, 0.5f * gameClock.rate);  // half a second a frame
  for (const char16_t *name : {u"greet", u"GREET", u"nobodyWroteThis"}) {
    SCOPED_TRACE(std::string(String8(String(name))()));
    Seen().clear();
    scriptList.currentCharacter.set(&worker_);  // another was the script character
    Action &a = guest_.ai.pushAction();
    a.setup(*findAction(String(u"playScript")), guest_);
    a.extra.text = name;
    a.extra.id = AssetIds::Animation::anim_wanderIdle2;
    ASSERT_TRUE(a.start(true));
    EXPECT_TRUE(a.update());  // the clip starts
    EXPECT_EQ(a.animation, AssetIds::Animation::anim_wanderIdle2);
    EXPECT_FLOAT_EQ(a.fullDuration, 1);
    EXPECT_TRUE(a.update());
    EXPECT_TRUE(Seen().empty()) << "not before the clip has played";
    // The second half second ends the clip in its own frame.
    EXPECT_FALSE(a.update());
    EXPECT_FALSE(a.animation.valid());
    const bool known = name[0] != u'n';
    EXPECT_EQ(Seen(), known ? std::vector<ChrBase *>{&guest_} : std::vector<ChrBase *>{});
    if (known) {
      EXPECT_EQ(ScriptCharacter(), &guest_);
    }
    guest_.ai.actions.clear();
  }
}

TEST_F(IdleTavern, AnAnimationTheSkeletonLacksFailsTheActionAndNothingElse) {
  Seen().clear();
  lua_register(scriptRunner.state(), "Who", Who);
  scenario.addScript(String(u"greet"))->source = "Who()";
  for (const char16_t *key : {u"playAnimation", u"playScript"}) {
    SCOPED_TRACE(std::string(String8(String(key))()));
    Action &a = guest_.ai.pushAction();
    a.setup(*findAction(String(key)), guest_);
    a.extra.text = u"greet";
    a.extra.id = UID(9, 9, 9, 9);
    ASSERT_TRUE(a.start(true));
    EXPECT_TRUE(a.update());
    EXPECT_TRUE(a.finished);
    EXPECT_FALSE(a.update());
    EXPECT_FALSE(a.animation.valid());
    EXPECT_GE(Logged(guest_, "Action failed:"), 1);
    guest_.ai.actions.clear();
  }
  EXPECT_TRUE(Seen().empty());
  EXPECT_NE(log_.text().find("WARRINING: Animation"), std::string::npos);
  // A known clip plays for its length.
  Action &a = guest_.ai.pushAction();
  a.setup(*findAction(String(u"playAnimation")), guest_);
  a.extra.id = AssetIds::Animation::anim_writeAdvert;
  ASSERT_TRUE(a.start(true));
  EXPECT_TRUE(a.update());
  EXPECT_FLOAT_EQ(a.waitTimer, 1);
  EXPECT_EQ(a.animation, AssetIds::Animation::anim_writeAdvert);
}
}  // namespace
}  // namespace AITest
