// The modes that look at the running tavern, over the physics stand-in: what the ray through the
// mouse finds, the clicks on the world, the quick save, and possession.
#include "game/frame/world_modes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/skeleton.h"
#include "engine/gui/gui.h"
#include "engine/io/filesystem.h"
#include "engine/physics/actor.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/base/game_helpers.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/base/notifications.h"
#include "game/base/story_hooks.h"
#include "game/gui/game_windows.h"
#include "game/objects/static_part.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/objects/object_hooks.h"
#include "game/objects/wall.h"
#include "game/gui/interaction_ring.h"
#include "play_fixture.h"
#include "support/path_floor_world.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;

// The guests of these tests: the game's guests that record their barks and are left alone by
// the world tick.
class TestGuest : public Guest {
 public:
  // Whether its event had run yet tells the order of the bark and the event.
  void bark() override { Call(hasEvent ? "guest.bark" : "guest.bark after its event"); }
  Ko::Bool update() override { return true; }
};
class TestWorker : public Worker {
 public:
  void bark() override { Call(interactionRing.target.pointer() == this ? "worker.bark" : "worker.bark before the ring"); }
};

using Ko::Test::Text;

class WorldPick : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    Physics.create(u"Bin", 1, false);
    ASSERT_TRUE(Physics.created());
    oldScale_ = D.viewScale;
    oldCenter_ = D.viewCenter;
    D.viewScale = Vec2(1, 1);
    D.viewCenter = Vec2();
    D.viewActive.range = 100;
    GUI.litObject = GUI.wheelObject = nullptr;
    resident.name = u"Ada Reed";
    resident.key = u"ada";
    guest.bindResident(&resident);
    guest.name_ = u"guest";
    worker.name_ = u"worker";
    worker.key = u"worker-7";
  }
  void TearDown() override {
    actors.clear();
    GameObjects.clear();
    objectHooks = ObjectHooks();
    interactionRing.close();
    interactionRing.target.clear();
    notificationLog.clear();
    modePlay.mouseOver = MouseOver();
    modePossesion.mouseOver = MouseOver();
    modePossesion.possessed.clear();
    modeChoose.mouseOver = MouseOver();
    GUI.litObject = GUI.wheelObject = nullptr;
    D.viewScale = oldScale_;
    D.viewCenter = oldCenter_;
    PlayTest::PlayFixture::TearDown();
  }

  // A static 1-unit cube (or slab) at the point, owned by the object, in the group.
  Actor &Place(Game::Obj *owner, Int group, const Vec &centre, const Vec &half = Vec(0.5f)) {
    Actor &a = actors.emplace_back();
    a.create(Box(centre - half, centre + half), 0);
    a.group(group);
    a.obj(owner);
    return a;
  }
  // The terrain: a wide slab whose top is y = 0.
  void Terrain() { Place(nullptr, GROUP_STATIC, Vec(0, -0.5f, 0), Vec(100, 0.5f, 100)); }
  // The camera 10 above the point, looking straight down, the mouse at the screen's centre.
  static void LookDownAt(Flt x, Flt z) {
    Cam.setFromAt(VecD(x, 10, z), Vec(0, -1, 0));
    Cam.set();
    Mouse.position = Vec2();
  }
  static void LookUp() {
    Cam.setFromAt(VecD(0, 10, 0), Vec(0, 1, 0));
    Cam.set();
  }

  std::list<Actor> actors;
  Resident resident;
  TestGuest guest;
  TestWorker worker;

 private:
  Vec2 oldScale_, oldCenter_;
};

TEST_F(WorldPick, HoverNamesWhatTheRayFindsAndKeepsItsValuesOverTheSky) {
  GameObject &object = GameObjects.New();
  object.name_ = u"Barrel";
  Wall wall;
  wall.placement.pos = Vec(10, 0, 0);
  FloorTile tile;
  tile.placement.pos = Vec(20, 0, 0);
  TestGuest orphan;  // bound to no resident
  Place(&object, GROUP_FURNITURE, Vec(0, 0.5f, 0));
  Place(&wall, GROUP_WALL, Vec(10, 0.5f, 0));
  Place(&tile, GROUP_STOREY_VISIBLE, Vec(20, 0.5f, 0));
  Place(&worker, GROUP_CHARACTER, Vec(30, 0.5f, 0));
  Place(&guest, GROUP_CHARACTER, Vec(40, 0.5f, 0));
  Place(&orphan, GROUP_CHARACTER, Vec(50, 0.5f, 0));
  // Pieces being placed and the storeys above the viewed one are looked through.
  for (Int g : {3, 6, 12}) Place(&object, g, Vec(60 + g, 0.5f, 0));
  Terrain();

  const std::string wallKey = Text(Vec(10, 0, 0).asText()), tileKey = Text(Vec(20, 0, 0).asText());
  const struct {
    Flt x, z;
    std::string type, key;
  } cases[] = {
      {0, 0, "object", "Barrel"},
      {10, 0, "wall", wallKey},
      {20, 0, "floor", tileKey},
      {30, 0, "worker", "worker-7"},
      {40, 0, "guest", "Ada Reed"},
      {50, 0, "guest", "Ada Reed"},  // no resident: the key stays
      {-32, 5, "terrain", ""},        // the bounds' minimum belongs to the tavern
      {5, -32, "terrain", ""},
      {32, 5, "outside", ""},         // the maximum does not
      {5, 32, "outside", ""},
      {63, 0, "outside", ""},  // not "object": the pieces are looked through
      {66, 0, "outside", ""},
      {72, 0, "outside", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
    LookDownAt(c.x, c.z);
    modePlay.pickUnderMouse();
    EXPECT_EQ(Text(modePlay.mouseOver.mouseOverType), c.type);
    EXPECT_EQ(Text(modePlay.mouseOver.mouseOverKey), c.key);
  }
  EXPECT_NE(FrameTest::ReadFile(path("log.txt")).find("WARRINING: NULL POINTER ERROR"), std::string::npos);

  // Empty sky keeps all three values.
  LookDownAt(40, 0);
  modePlay.pickUnderMouse();
  Vec hitPoint = modePlay.mouseWorldPos;
  EXPECT_NEAR(hitPoint.y, 1.0f, 1e-4f);
  LookUp();
  modePlay.pickUnderMouse();
  EXPECT_EQ(Text(modePlay.mouseOver.mouseOverType), "guest");
  EXPECT_EQ(Text(modePlay.mouseOver.mouseOverKey), "Ada Reed");
  EXPECT_EQ(modePlay.mouseWorldPos, hitPoint);
}

TEST_F(WorldPick, TheRayRunsThroughTheMouseAndNoFartherThanTheViewRange) {
  Place(&worker, GROUP_CHARACTER, Vec(5, 0.5f, 0));
  // The screen's x along the world's, a unit of screen sideways per unit ahead.
  Cam.setFromAt(VecD(0, 10, 0), Vec(0, -1, 0), Vec(0, 0, 1));
  Cam.set();
  Mouse.position = Vec2(0.3f, 0);
  modePossesion.update();
  EXPECT_EQ(Text(modePossesion.mouseOver.mouseOverType), "");
  Mouse.position = Vec2(5.0f / 9.0f, 0);
  modePossesion.update();
  EXPECT_EQ(Text(modePossesion.mouseOver.mouseOverType), "worker");
  modePossesion.mouseOver = MouseOver();
  D.viewActive.range = 5;
  modePossesion.update();
  EXPECT_EQ(Text(modePossesion.mouseOver.mouseOverType), "");
}

TEST_F(WorldPick, WorkersAreNamedByTheirKeysAndGuestsByTheResidentTheyWereBoundTo) {
  worker.key = u"w-ada";
  Place(&worker, GROUP_CHARACTER, Vec(20, 0.5f, 0));
  LookDownAt(20, 0);
  modePlay.pickUnderMouse();
  EXPECT_EQ(Text(modePlay.mouseOver.mouseOverType), "worker");
  EXPECT_EQ(Text(modePlay.mouseOver.mouseOverKey), "w-ada");
  Resident bound, other;
  bound.key = u"ada";
  bound.name = u"Ada Reed";
  Guest visitor, stale;
  visitor.bindResident(&bound);
  stale.bindResident(&other);
  other.key = u"someone else";  // the record was reused
  Place(&visitor, GROUP_CHARACTER, Vec(0, 0.5f, 0));
  Place(&stale, GROUP_CHARACTER, Vec(10, 0.5f, 0));
  LookDownAt(0, 0);
  modePlay.pickUnderMouse();
  EXPECT_EQ(Text(modePlay.mouseOver.mouseOverType), "guest");
  EXPECT_EQ(Text(modePlay.mouseOver.mouseOverKey), "Ada Reed");
  LookDownAt(10, 0);
  modePlay.pickUnderMouse();
  EXPECT_EQ(Text(modePlay.mouseOver.mouseOverKey), "Ada Reed");
  actors.clear();
}

TEST_F(WorldPick, PossessionKeepsTheTerrainsKeyAndTheChooserSetsOnlyTheKindOfParts) {
  Wall wall;
  wall.placement.pos = Vec(10, 0, 0);
  FloorTile tile;
  tile.placement.pos = Vec(20, 0, 0);
  Place(&wall, GROUP_WALL, Vec(10, 0.5f, 0));
  Place(&tile, GROUP_STOREY_VISIBLE, Vec(20, 0.5f, 0));
  Place(&worker, GROUP_CHARACTER, Vec(30, 0.5f, 0));
  Terrain();
  const std::string wallKey = Text(Vec(10, 0, 0).asText());
  const struct {
    Mode *mode;
    MouseOver *record;
    Flt x;
    std::string type, key;
  } cases[] = {
      {&modePossesion, &modePossesion.mouseOver, 30, "worker", "worker-7"},
      {&modePossesion, &modePossesion.mouseOver, 0, "terrain", "worker-7"},
      {&modePossesion, &modePossesion.mouseOver, 10, "wall", wallKey},
      {&modeChoose, &modeChoose.mouseOver, 30, "worker", "worker-7"},
      {&modeChoose, &modeChoose.mouseOver, 10, "wall", "worker-7"},
      {&modeChoose, &modeChoose.mouseOver, 20, "floor", "worker-7"},
      {&modeChoose, &modeChoose.mouseOver, 40, "outside", "worker-7"},
  };
  gameCamera.update();  // the chooser's camera step keeps the camera it finds
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    LookDownAt(c.x, 0);
    if (c.mode == &modeChoose) {
      Cam.set();  // its update runs the game camera, which the test holds still
      hoverPick(*c.record, HoverRule::Choose, nullptr);
    } else {
      c.mode->update();
    }
    EXPECT_EQ(Text(c.record->mouseOverType), c.type);
    EXPECT_EQ(Text(c.record->mouseOverKey), c.key);
  }
}

TEST_F(WorldPick, ALeftPushOpensTheRingAndBarksOrStartsTheEventButNotOverAWindow) {
  GameObject &keg = GameObjects.New();
  keg.name_ = u"Keg";
  keg.events.New();  // a reference without the mark: the ring all the same
  GameObject &altar = GameObjects.New();
  altar.name_ = u"Altar";
  altar.events.New();  // an event that is gone: starting it drops the reference and the mark
  altar.hasEvent = 1;
  Place(&worker, GROUP_CHARACTER, Vec(0, 0.5f, 0));
  Place(&keg, GROUP_FURNITURE, Vec(10, 0.5f, 0));
  Place(&altar, GROUP_FURNITURE, Vec(20, 0.5f, 0));
  Place(&guest, GROUP_PLACING, Vec(30, 0.5f, 0));  // the left ray passes through group 3
  Terrain();
  GuiObj window;
  const struct {
    Flt x;
    GuiObj *underMouse;
    TulObject *ringOn;
    std::vector<std::string> calls;
    bool eaten;
  } cases[] = {
      {0, nullptr, &worker, {"worker.bark"}, true},
      {0, &window, nullptr, {}, false},
      {10, nullptr, &keg, {}, true},
      {20, nullptr, nullptr, {}, true},
      {30, nullptr, nullptr, {}, false},  // the terrain is no selectable object
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    LookDownAt(c.x, 0);
    GUI.litObject = c.underMouse;
    calls.clear();
    interactionRing.target.clear();
    Mouse.push(MOUSE_LEFT);
    modePlay.pickUnderMouse();
    EXPECT_EQ(interactionRing.target.pointer(), c.ringOn);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(!Mouse.bp(MOUSE_LEFT), c.eaten);
    Mouse.release(MOUSE_LEFT);
    Mouse.clear();
  }
  EXPECT_EQ(keg.events.count(), 1);
  EXPECT_EQ(altar.events.count(), 0);
  EXPECT_EQ(altar.hasEvent, 0);
  // A guest with an event barks before its event; possession makes nobody bark.
  actors.clear();
  Place(&guest, GROUP_CHARACTER, Vec(0, 0.5f, 0));
  LookDownAt(0, 0);
  GUI.litObject = nullptr;
  for (Bool bark : {true, false}) {
    SCOPED_TRACE(bark);
    guest.events.New();
    guest.hasEvent = 1;
    calls.clear();
    interactionRing.target.clear();
    Mouse.push(MOUSE_LEFT);
    if (bark) modePlay.pickUnderMouse();
    else EXPECT_TRUE(leftClickPick(false));
    EXPECT_EQ(calls, bark ? std::vector<std::string>{"guest.bark"} : std::vector<std::string>{});
    EXPECT_EQ(guest.hasEvent, 0);
    EXPECT_EQ(interactionRing.target.pointer(), nullptr);
    Mouse.release(MOUSE_LEFT);
    Mouse.clear();
  }
}

TEST_F(WorldPick, StagingALeftReleaseDropsTheHeldCharacterAndPicksOrDropsAPropOnItsOwn) {
  static SpecialItem *prop;
  SpecialItem mug;
  prop = &mug;
  Place(&worker, GROUP_CHARACTER, Vec(20, 0.5f, 0));
  Place(&mug, GROUP_FURNITURE, Vec(50, 0.5f, 0));
  Mode_SetScene &m = modeSetScene;
  m.heldCharacter = nullptr;
  m.heldProp = nullptr;
  auto release = [&](Flt x) {
    LookDownAt(x, 0);
    Mouse.push(MOUSE_LEFT);
    Mouse.clear();
    Mouse.release(MOUSE_LEFT);
    m.scenePick();
    Mouse.clear();
  };
  release(20);
  EXPECT_EQ(m.heldCharacter, &worker);
  EXPECT_EQ(m.heldProp, nullptr);
  release(50);  // the same release drops the character and takes the mug
  EXPECT_EQ(m.heldCharacter, nullptr);
  EXPECT_EQ(m.heldProp, prop);
  release(20);
  EXPECT_EQ(m.heldCharacter, &worker);
  EXPECT_EQ(m.heldProp, nullptr);
  m.heldCharacter = nullptr;
}

TEST_F(WorldPick, StagingARightReleaseOnAWorkerOrGuestOpensThePoseWindowAfterAnyHold) {
  storyHooks.openPose = [](ChrBase &c) { Call("pose " + Text(static_cast<Character &>(c).name())); };
  Place(&worker, GROUP_CHARACTER, Vec(20, 0.5f, 0));
  Place(&guest, GROUP_CHARACTER, Vec(30, 0.5f, 0));
  Terrain();
  PlayTest::TestClock clock(100);
  const struct {
    Flt x;
    int heldFrames;
    std::vector<std::string> calls;
  } cases[] = {{20, 5, {"pose worker"}}, {30, 200, {"pose guest"}}, {60, 5, {}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x));
    LookDownAt(c.x, 0);
    calls.clear();
    Mouse.push(MOUSE_RIGHT);
    Mouse.clear();
    clock.frames(c.heldFrames);
    Mouse.release(MOUSE_RIGHT);
    modeSetScene.scenePick();
    EXPECT_EQ(calls, c.calls);
    Mouse.clear();
  }
  storyHooks = StoryHooks();
}

TEST_F(WorldPick, StagingDeleteTakesThePoseWindowsGuestOrWorkerOutOfPlay) {
  Guest visitor;
  const struct {
    ChrBase *posed;
    Bool guestLeaves, workerLeaves;
  } cases[] = {{nullptr, false, false}, {&visitor, true, false}, {&worker, false, true}};
  for (const auto &c : cases) {
    visitor.removalPending = worker.removalPending = 0;
    guiCharacterPose.character.set(c.posed);
    Keyboard.push(46, -1);  // Delete
    Keyboard.update();
    modeSetScene.scenePick();
    PlayTest::ReleaseAll();
    EXPECT_EQ(visitor.removalPending != 0, c.guestLeaves);
    EXPECT_EQ(worker.removalPending != 0, c.workerLeaves);
  }
  // Without the key nothing is marked.
  visitor.removalPending = 0;
  guiCharacterPose.character.set(&visitor);
  modeSetScene.scenePick();
  EXPECT_EQ(visitor.removalPending, 0);
  guiCharacterPose.character.clear();
}

TEST_F(WorldPick, EnteringPlayTwiceSearchesPathsOnlyForObjectsNotYetReachable) {
  for (const char16_t *name : {u"near", u"far", u"known"}) {
    GameObject &o = GameObjects.New();
    o.name_ = name;
    o.reachable = name[0] != u'k' ? 0 : 1;
    o.actor.create(Box(Vec(-0.5f), Vec(0.5f)), 0);
    o.actor.pos(Vec(name[0] == u'n' ? 2.0f : 9.0f, 0, 0));
  }
  // Ground from the tavern's origin past the near one, and an island under the far one: the far
  // one's path ends short of it.
  Ko::Test::PathFloorWorld paths({{-2, -2, 4, 2}, {7, -2, 11, 2}});
  ASSERT_TRUE(paths.built());
  Int searches = pathManager.pathSearchCount;
  setMode(1);
  EXPECT_EQ(pathManager.pathSearchCount - searches, 2);
  EXPECT_EQ(GameObjects[0].reachable, 1);
  EXPECT_EQ(GameObjects[1].reachable, 0);
  // Ground joined up to the far one: the second entry searches for it alone, and reaches it.
  ASSERT_TRUE(paths.lay({{-2, -2, 11, 2}}));
  searches = pathManager.pathSearchCount;
  setMode(1);
  EXPECT_EQ(pathManager.pathSearchCount - searches, 1);
  EXPECT_EQ(GameObjects[1].reachable, 1);
}

TEST_F(WorldPick, F5SavesFirstAndPostsTheNoticeOnlyForAWrittenSave) {
  createGameFolders();
  langTexts.map(String(u"basic.quickSave"))->text = String(u"Game saved");
  setMode(1);
  gameClock.speed = 0;  // stopped
  GuiObj window;
  GUI.litObject = &window;  // a window open

  PlayTest::Push({116});
  modePlay.update();
  PlayTest::EndFrame();
  PlayTest::ReleaseAll();
  EXPECT_TRUE(std::filesystem::exists(path("Save/quicksave.sav")));
  ASSERT_EQ(notificationLog.entries.count(), 1);
  EXPECT_EQ(Text(notificationLog.entries[0].text), "Game saved");
  EXPECT_EQ(notificationLog.entries[0].kind, 1);
  EXPECT_TRUE(notificationLog.entries[0].icon.is());

  FailNextFileOp(FILE_FAULT_WRITE, 100);
  PlayTest::Push({116});
  modePlay.update();
  PlayTest::EndFrame();
  PlayTest::ReleaseAll();
  FailNextFileOp(FILE_FAULT_NONE);
  EXPECT_EQ(notificationLog.entries.count(), 1);
}

// A character whose skeleton has a "Head" slot, in the guest list the world tick walks.
class Possession : public WorldPick {
 protected:
  void SetUp() override {
    WorldPick::SetUp();
    skeleton.setBoneNum(1);
    std::strcpy(skeleton.bones[0].name, "Root");
    skeleton.setSlotNum(1);
    std::strcpy(skeleton.slots[0].name, "Head");
    skeleton.slots[0].bone = skeleton.slots[0].bone2 = 0;
  }
  void TearDown() override {
    modePossesion.possessed.clear();
    Guests.clear();
    WorldPick::TearDown();
  }
  ::Guest &NewGuest() {
    ::Guest &g = Guests.New();
    static_cast<TulObject &>(g).setId(UID().randomize());
    g.skeleton.create(&skeleton, 1, Matrix(Matrix3(1), Vec()));
    return g;
  }
  Skeleton skeleton;
};

TEST_F(Possession, WithoutACharacterTheCameraStaysAndWithOneItLooksFromTheHead) {
  Cam.setFromAt(VecD(1, 2, 3), Vec(0, 0, 1));
  Cam.set();
  MatrixM before = ActiveCam.matrix;
  setMode(20);
  modePossesion.update();
  EXPECT_EQ(currentModeId(), 20);
  EXPECT_EQ(ActiveCam.matrix, before);

  ::Guest &g = NewGuest();
  g.skeleton.root.matrix = Matrix(Matrix3(1), Vec(4, 0, 4));  // facing +z
  g.skeleton.slotsWorld[0] = OrientP(Orient(Vec(1, 0, 0), Vec(0, 1, 0)), Vec(4, 1.7f, 4));
  modePossesion.possessed.set(&g);
  modePossesion.update();
  EXPECT_EQ(currentModeId(), 20);
  EXPECT_EQ(ActiveCam.matrix.pos, VecD(4, 1.7f, 4));
  Vec z = ActiveCam.matrix.z;
  EXPECT_NEAR(z.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(z.z, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(ActiveCam.dist, std::sqrt(0.5f), 1e-5f);  // the mean's length
  EXPECT_NEAR(ActiveCam.matrix.y.y, 1.0f, 1e-5f);
}

TEST_F(Possession, WhenTheWorldTickRemovesThePossessedGuestTheNextFrameIsPlay) {
  gameClock.speed = 1;
  ::Guest &other = NewGuest();
  ::Guest &g = NewGuest();
  modePossesion.possessed.set(&g);
  setMode(20);
  g.removalPending = 1;
  modePossesion.update();  // the tick takes the guest out of the list
  ASSERT_EQ(Guests.count(), 1);
  EXPECT_EQ(&Guests[0], &other);
  EXPECT_EQ(currentModeId(), 20);
  modePossesion.update();
  EXPECT_EQ(currentModeId(), 1);
  EXPECT_FALSE(modePossesion.possessed.pointer());
}

TEST_F(WorldPick, TheMap3dLeaveRestoresTheStoreyItsEnterSaved) {
  tavernState.viewedStorey = 2;
  modeMap3d.enter();
  EXPECT_EQ(tavernState.viewedStorey, 4);
  EXPECT_EQ(modeMap3d.id(), 2);
  tavernState.viewedStorey = 1;
  modeMap3d.leave();
  EXPECT_EQ(tavernState.viewedStorey, 2);
}
}  // namespace
