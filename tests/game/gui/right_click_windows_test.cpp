// A right click on the world, over the physics stand-in, opens the detail window of what the ray
// through the mouse hits: the object window, the room window, the worker card or the guest card.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/gui.h"
#include "engine/physics/actor.h"
#include "game/ai/task_manager.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/frame/world_modes.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "game/tavern/room_types.h"
#include "staff_fixture.h"
#include "tests/engine/gui/gui_fixtures.h"

namespace {
using namespace Ko;

class RightClick : public StaffTest::StaffWindows {
 protected:
  void SetUp() override {
    StaffWindows::SetUp();
    if (HasFatalFailure()) return;
    if (!taskRegistry.count()) buildTaskRegistry();
    buildServiceCatalogue();
    buildRoomTypeCatalogue();
    create({GameWindowId::GUI_Object, GameWindowId::GUI_Room, GameWindowId::GUI_Guest});
    Physics.create(u"Bin", 1, false);
    ASSERT_TRUE(Physics.created());
    oldScale_ = D.viewScale;
    oldCenter_ = D.viewCenter;
    oldRange_ = D.viewActive.range;
    D.viewScale = Vec2(1, 1);
    D.viewCenter = Vec2();
    D.viewActive.range = 100;
  }
  void TearDown() override {
    actors.clear();
    guiObject.object.clear();
    guiRoom.room = nullptr;
    guiGuest.guest = TulRef<Guest>();
    Guests.clear();
    Rooms.clear();
    GameObjects.clear();
    scenario.residents.clear();
    GUI.litObject = nullptr;
    D.viewScale = oldScale_;
    D.viewCenter = oldCenter_;
    D.viewActive.range = oldRange_;
    StaffWindows::TearDown();
  }

  // A static 1-unit cube at the point, owned by the object, in the group.
  void Place(Game::Obj *owner, Int group, const Vec &centre) {
    Actor &a = actors.emplace_back();
    a.create(Box(centre - Vec(0.5f), centre + Vec(0.5f)), 0);
    a.group(group);
    a.obj(owner);
  }

  std::list<Actor> actors;

 private:
  Vec2 oldScale_, oldCenter_;
  Flt oldRange_ = 0;
};

TEST_F(RightClick, AReleaseSoonAfterItsPushOpensTheWindowOfWhatItHits) {
  GameObject &keg = GameObjects.New();
  keg.name_ = u"Keg";
  Room &room = *Rooms(7);
  room.id = 7;
  room.cells.add(CellKey(0, 0, 0));
  room.setType(0);
  FloorTile tile, roomless;
  tile.room = 7;
  roomless.room = 8;  // no room has that id
  Worker &worker = StaffWindows::worker();
  Resident &ada = *scenario.residents.getOrCreate(String(u"ada"));
  ada.key = u"ada";
  ada.name = u"Ada Reed";
  Guest &guest = Guests.New();
  guest.setId(UID().makeNew());
  guest.bindResident(&ada);
  Place(&keg, GROUP_FURNITURE, Vec(0, 0.5f, 0));
  Place(&tile, GROUP_STOREY_VISIBLE, Vec(10, 0.5f, 0));
  Place(&worker, GROUP_CHARACTER, Vec(20, 0.5f, 0));
  Place(&guest, GROUP_PLACING, Vec(30, 0.5f, 0));  // the right ray hits group 3
  Place(nullptr, GROUP_WALL, Vec(40, 1.5f, 0));    // walls are looked through
  Place(&worker, GROUP_CHARACTER, Vec(40, 0.5f, 0));
  Place(&roomless, GROUP_STOREY_VISIBLE, Vec(50, 0.5f, 0));

  // Which window shows what: the object, the room, the worker, the guest.
  auto opened = [&] {
    std::string out;
    if (guiObject.object.get() == &keg) out += "object ";
    if (guiRoom.room == &room) out += "room ";
    if (guiWorker.worker == &worker) out += "worker ";
    if (guiGuest.guest.get() == &guest) out += "guest ";
    return out;
  };
  const struct {
    Flt x;
    ULong heldMs;
    std::string opened;
  } cases[] = {
      {0, 100, "object "}, {10, 100, "room "},  {20, 100, "worker "}, {30, 100, "guest "},
      {30, 250, ""},       {40, 100, "worker "}, {50, 100, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " after " + std::to_string(c.heldMs));
    guiObject.object.clear();
    guiRoom.room = nullptr;
    guiWorker.worker = nullptr;
    guiGuest.guest = TulRef<Guest>();
    Cam.setFromAt(VecD(c.x, 10, 0), Vec(0, -1, 0));
    Cam.set();
    Mouse.position = Vec2();
    GUI.litObject = nullptr;
    Mouse.push(MOUSE_RIGHT);
    Mouse.clear();
    for (ULong ms = 0; ms < c.heldMs; ms += 10) {  // frames of 10 ms
      Ko::Test::FakeMs += 10;
      Time.update();
    }
    Mouse.release(MOUSE_RIGHT);
    rightClickPick();
    EXPECT_EQ(opened(), c.opened);
    EXPECT_TRUE(Mouse.br(MOUSE_RIGHT));  // nothing is eaten
    Mouse.clear();
  }
}
}  // namespace
