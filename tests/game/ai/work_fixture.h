#pragma once
// A small tavern for the work tests: devices and stores at points of the test's choosing, a
// worker with duties, and the goods' storage rules filled from the stores' own lists.

#include "game/ai/need.h"
#include "game/ai/work_hooks.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "tests/game/ai/ai_fixture.h"
#include "tests/support/resource_item.h"

namespace AITest {

using Ko::Test::ResourceItem;

class WorkFixture : public AIFixture {
 protected:
  void SetUp() override {
    AIFixture::SetUp();
    savedWork_ = workHooks;
    savedTavern_ = tavernHooks;
    workHooks = WorkHooks();
    tavernHooks = TavernHooks();
    // The stores of the tavern: every object with a general store.
    workHooks.resourceInStorages = [](const String &key, Int limit) {
      for (Int i = 0; i < GameObjects.count(); ++i) {
        const Storage *s = GameObjects[i].storages.find(STORAGE_STOCK);
        if (!s || !(s->priority < limit)) continue;
        for (Int k = 0; k < s->items.count(); ++k)
          if (s->items[k].contents.count() && Equal(s->items[k].contents[0].key, key)) return true;
      }
      return false;
    };
    workHooks.bestStorageFor = [](const String &key, Int amount, const Vec &from) -> GameObject * {
      GameObject *best = nullptr;
      Flt bestValue = 0;
      for (Int i = 0; i < GameObjects.count(); ++i) {
        GameObject &o = GameObjects[i];
        const Storage *s = o.storages.find(STORAGE_STOCK);
        if (!s || !o.isReady() || o.var(String(u"onFire")).asBool() || !o.reachable) continue;
        Bool takes = false;
        for (Int k = 0; k < s->accepted.count(); ++k) takes |= Equal(s->accepted[k], key);
        if (!takes || s->items.count() >= s->maxStacks || amount > s->stackLimit) continue;
        const Flt value = 15.0f * Flt(s->priority) - 0.6f * Dist(o.pos(), from);
        if (!best || value > bestValue) best = &o, bestValue = value;
      }
      return best;
    };
    workHooks.putItem = [](const Item &item, Memx<Item> &list) -> Item * {
      for (Int i = 0; i < list.count(); ++i)
        if (list[i].contents.count() && item.contents.count() && Equal(list[i].contents[0].key, item.contents[0].key)) {
          list[i].value += item.value;
          return &list[i];
        }
      return &(list.New() = item);
    };
    workHooks.setResource = [](Item &item, const String &key, Int amount, Int quality) {
      item.kind = ITEM_RESOURCE;
      item.key = key;
      item.value = amount;
      ResourcesPack &pack = item.contents.count() ? item.contents[0] : item.contents.New();
      pack.key = key;
      pack.amount = amount;
      pack.quality = quality;
    };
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
    workHooks = savedWork_;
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

 private:
  WorkHooks savedWork_;
  TavernHooks savedTavern_;
};
}  // namespace AITest
