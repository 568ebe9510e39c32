#pragma once
// A small stock of goods: a resource catalogue (flour, fish, water, wine, a locked spice), stores
// in the group "storages" at points of the test's choosing, straight walking paths, the
// warehouse's counts the test sets, and the content's images.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../script/script_test_support.h"
#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/objects/object_hooks.h"
#include "game/tavern/base_resources.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/path_floor_world.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace GoodsTest {
using namespace Ko;
using Ko::Test::Text;
using Bytes = std::vector<Byte>;

// What a writer put into a memory file.
template <typename W> Bytes Written(W write) {
  File f;
  f.writeMem();
  write(f);
  Bytes out(size_t(f.size()));
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Int(out.size()));
  return out;
}

inline std::map<std::string, Int> &Stock() {
  static std::map<std::string, Int> stock;
  return stock;
}

class Goods : public ::testing::Test {
 protected:
  void SetUp() override {
    savedObjects_ = objectHooks;
    savedNotes_ = notificationHooks;
    Resource(u"flour", 5, {u"food"});
    Resource(u"fish", 4, {u"food", u"seafood"});
    Resource(u"water", 1, {u"liquids"});
    Resource(u"wine", 20, {u"alcohols", u"liquids"});
    Resource(u"saffron", 30, {u"spices"}).lock = 1;
    // Open ground round the stores, so a path runs straight to each one standing on it.
    ASSERT_TRUE(paths_.lay({{-4, -6, 36, 6}}));
    notificationHooks.warehouseAmount = [](const String &key) {
      auto it = Stock().find(Text(key));
      return it == Stock().end() ? Int(0) : it->second;
    };
    Stock().clear();
    notificationLog.clear();
  }
  void TearDown() override {
    GameObjects.clear();
    ObjectGroups::clear();
    scenario.resources.clear();
    scenario.recipes.clear();
    statistics.clear();
    tavernState.menuPositions.clear();
    tavernState.roomServices.clear();
    notificationLog.clear();
    objectHooks = savedObjects_;
    notificationHooks = savedNotes_;
    Stock().clear();
  }
  static BaseResources &Resource(const Char *key, Flt price, std::initializer_list<const Char *> groups) {
    BaseResources &r = *scenario.resources.getOrCreate(String(key));
    r.key = key;
    r.setup(price, 10, CacheRef<Image>(), UID());
    for (const Char *g : groups) r.addGroup(String(g));
    return r;
  }
  // A store at the point in the group "storages", its main part taking the resources.
  static GameObject &Store(const Vec &at, Int priority, std::initializer_list<const Char *> accepts,
                           Int maxStacks = 1, Int stackLimit = 10) {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.actionPoints.New().position = at;
    o.groups.add(String(u"storages"));
    Storage &s = o.storagePart(STORAGE_STOCK);
    s.priority = priority;
    s.maxStacks = maxStacks;
    s.stackLimit = stackLimit;
    for (const Char *key : accepts) s.accepted.add(String(key));
    ObjectGroups::add(o);
    return o;
  }
  static Item &Stack(Storage &s, const Char *key, Int amount) {
    Item &item = s.items.New();
    EXPECT_TRUE(item.setResource(String(key), amount, 2));
    return item;
  }

  Ko::Test::PlaceholderAssets assets_;
  ScriptTest::LogCapture log_;
  Ko::Test::PathFloorWorld paths_;

 private:
  ObjectHooks savedObjects_;
  NotificationHooks savedNotes_;
};
}  // namespace GoodsTest
