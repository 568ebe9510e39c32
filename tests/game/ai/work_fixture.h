#pragma once
// A small tavern for the work tests: devices and stores at points of the test's choosing (the
// stores in the "storages" group the goods' searches walk) and a worker with duties.

#include "game/ai/need.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "tests/game/ai/ai_fixture.h"
#include "tests/support/path_floor_world.h"
#include "tests/support/resource_item.h"

namespace AITest {

using Ko::Test::ResourceItem;

class WorkFixture : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    savedTavern_ = tavernHooks;
    tavernHooks = TavernHooks();
    Rooms.clear();
    worker_.level = 1;
    worker_.moodSum = 0;
  }
  void TearDown() override {
    // Tasks look at their objects as they go.
    taskManager.clear();
    ObjectGroups::clear();
    GameObjects.clear();
    Rooms.clear();
    needCatalogue.clear();
    tavernHooks = savedTavern_;
    AIFixture::TearDown();
  }

  // A device at the point, with a fresh id.
  static GameObject &Device(const Vec &at) {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.actionPoints.New().position = at;
    return o;
  }
  // A general store at the point holding the resources.
  static GameObject &Store(const Vec &at, std::initializer_list<const char16_t *> holds, Int priority = 2) {
    GameObject &o = Device(at);
    o.groups.add(String(u"storages"));
    ObjectGroups::add(o);
    Storage &s = o.storagePart(STORAGE_STOCK);
    s.priority = priority;
    s.maxStacks = 8;
    s.stackLimit = 100;
    for (const char16_t *key : holds) {
      s.accepted.add(String(key));
      s.items.New() = ResourceItem(key, 10);
    }
    return o;
  }
  // The worker's duty of the kind number at the priority (replacing one there is).
  void Duty(Int kind, Int priority) {
    for (Int i = 0; i < worker_.duties.count(); ++i)
      if (worker_.duties[i].dutyCode == kind) {
        worker_.duties[i].slots[0] = priority;
        return;
      }
    DutyEntry &d = worker_.duties.New();
    d.dutyCode = kind;
    d.slots[0] = priority;
  }
  Task &Post(const char *kind_class) { return taskManager.post(*findTaskClass(kind_class)); }

  Hand worker_;
  // Open ground round the origin, where the worker and the stores stand, so a fetch finds its way.
  Ko::Test::PathFloorWorld paths_{{-8, -8, 24, 24}};

 private:
  TavernHooks savedTavern_;
};
}  // namespace AITest
