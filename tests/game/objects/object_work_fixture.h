#pragma once
// Furniture at work: the real task board, the world's effects, a seeded random source and a set
// clock; rooms can lie over the floor cells where their stains fall.
#include <string>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/math/random.h"
#include "game/ai/task_manager.h"
#include "game/base/notifications.h"
#include "game/objects/stain.h"
#include "game/objects/tul_particles.h"
#include "game/tavern/crops.h"
#include "furniture_fixture.h"

namespace FurnitureTest {

struct SpawnedStain {
  Int room, kind;
  Flt size;
};

class Working : public Furniture {
 protected:
  void SetUp() override {
    Furniture::SetUp();
    Random.seed(UID(11, 22, 33, 44));
    tavernState.resetState();
    if (!taskRegistry.count()) buildTaskRegistry();
    notificationLog.clear();
    buildCropCatalogue();
    // The manifest's materials as default ones, as the images and Objects stand in.
    Materials.setLoadUser(
        [](Material &m, const String &name, void *) {
          m = Material();
          return Ko::Test::PlaceholderAssets::Find("Material", name) != nullptr;
        },
        nullptr);
  }
  void TearDown() override {
    // Tasks refer to their objects, so they go first.
    taskManager.clear();
    effectList.clear();
    notificationLog.clear();
    GameObjects.clear();
    cropCatalogue.freeAll();
    tavernState.resetState();
    Materials.lock();
    Materials.freeAll();
    Materials.unlock();
    Materials.setLoadUser([](Material &m, const String &name, void *) { return m.load(name); }, nullptr);
    Furniture::TearDown();
  }

  // The keys of the object's attached tasks, in order.
  static std::vector<std::string> TaskKeys(const GameObject &g) {
    std::vector<std::string> keys;
    for (Int i = 0; i < g.tasks.count(); ++i)
      if (g.tasks[i] && g.tasks[i]->prototype) keys.push_back(Text(g.tasks[i]->prototype->key));
    return keys;
  }
  static Item &Put(GameObject &g, Int part, const char16_t *key, Int amount = 1) {
    Item &item = g.storagePart(part).items.New();
    item.key = key;
    item.value = amount;
    return item;
  }
  static Int Amount(const Storage &s) {
    Int n = 0;
    for (Int i = 0; i < s.items.count(); ++i) n += s.items[i].value;
    return n;
  }
  // A room of the id over nothing in particular.
  static Room &MakeRoom(Int id) {
    Room &r = *Rooms.getOrCreate(id);
    r.id = id;
    return r;
  }
  // A room of the id whose floor tile is the cell of the point, where its stains can lie.
  static Room &MakeRoomAt(Int id, const Vec &at) {
    Room &r = MakeRoom(id);
    const CellKey cell = CellKey::fromPosition(at);
    FloorTiles(cell)->room = id;
    r.cells.add(cell);
    return r;
  }
  // The stains lying in the room, taken out of it.
  static std::vector<SpawnedStain> TakeStains(Room &room) {
    std::vector<SpawnedStain> taken;
    for (const auto &s : room.ownedStains) taken.push_back({s->room, s->kind, s->size});
    room.stains.clear();
    room.ownedStains.clear();
    return taken;
  }
  // Whether the room holds a live stain-cleaning task.
  static Bool HasCleaningTask(const Room &room) {
    for (const TaskRef &ref : room.tasks)
      if (const Task *t = ref.get(); t && !t->finished && t->prototype && Equal(t->prototype->key, u"cleanStains"))
        return true;
    return false;
  }
  // One frame of the clock that lasts the game hours.
  static void Frame(Flt hours) {
    gameClock.frameHours = hours;
    gameClock.totalHours += hours;
    gameClock.timeUnits = gameClock.totalHours / gameClock.rate;
  }

  // The notifications posted since the set-up, as text/kind.
  static std::vector<std::string> Notes() {
    std::vector<std::string> notes;
    for (Int i = 0; i < notificationLog.entries.count(); ++i)
      notes.push_back(Text(notificationLog.entries[i].text) + "/" + std::to_string(notificationLog.entries[i].kind));
    return notes;
  }
};
}  // namespace FurnitureTest
