#pragma once
// The room, menu and small tavern windows made from the game's archive, over rooms, furniture,
// recipes and resources of the test's own; the stock count answers from a table the test fills.
// The catalogues, the tavern's menu and known recipes and the hooks come back as they were.
#include <map>
#include <string>

#include "engine/core/uid.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text_line.h"
#include "game/content/scenario.h"
#include "game/base/notifications.h"
#include "game/base/world_objects.h"
#include "game/objects/floor_tile.h"
#include "game/objects/game_object.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "game/tavern/upgrade_manager.h"
#include "menu_fixture.h"

namespace RoomTest {
inline std::map<std::string, Ko::Int> Stock;

class RoomWindows : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    buildServiceCatalogue();
    buildRoomTypeCatalogue();
    Stock.clear();
    warehouse_ = notificationHooks.warehouseAmount;
    notificationHooks.warehouseAmount = [](const Ko::String &key) {
      auto it = Stock.find(MenuTest::Text8(key));
      return it == Stock.end() ? Ko::Int(0) : it->second;
    };
    innMenu_ = tavernHooks.refreshInnMenu;
    tavernHooks.refreshInnMenu = [] { ++innMenuRefreshes; };
    innMenuRefreshes = 0;
    margin_ = tavernState.bonusFoodMargin;
    earned_ = tavernState.upgradePointsEarned;
    spent_ = tavernState.upgradePointsSpent;
    showAll_ = upgradeManager.showAll;
  }
  void TearDown() override {
    guiRoom.room = nullptr;
    MenuWindows::TearDown();
    Rooms.clear();
    GameObjects.clear();
    tavernState.roomServices.clear();
    tavernState.menuPositions.clear();
    tavernState.knownRecipes.reset();
    scenario.recipes.clear();
    scenario.resources.clear();
    scenario.socialGroups.clear();
    notificationHooks.warehouseAmount = warehouse_;
    tavernHooks.refreshInnMenu = innMenu_;
    tavernState.bonusFoodMargin = margin_;
    tavernState.upgradePointsEarned = earned_;
    tavernState.upgradePointsSpent = spent_;
    upgradeManager.showAll = showAll_;
    Stock.clear();
  }

  // A room of the id over `cells` floor cells, of the type.
  static Room &room(Ko::Int id, Ko::Int cells, Ko::Int type = 0) {
    Room &r = *Rooms(id);
    r.id = id;
    for (Ko::Int i = 0; i < cells; ++i) r.cells.add(CellKey(2 * i, 0, 0));
    r.setType(type);
    return r;
  }
  static Recipe &recipe(const Ko::Char *key, const Ko::Char *name, Ko::Int kind = 1, Ko::Flt price = 10) {
    Recipe &r = *scenario.recipes(Ko::String(key));
    r.key = key;
    r.customName = name;
    r.kind = kind;
    r.price = price;
    return r;
  }
  static BaseResources &resource(const Ko::Char *key) {
    BaseResources &r = *scenario.resources(Ko::String(key));
    r.key = key;
    return r;
  }
  static Ko::Int typeIndex(const Ko::Char *key) {
    for (Ko::Int i = 0; i < guiRoom.types.count(); ++i)
      if (Ko::Equal(guiRoom.types[i].key, key)) return i;
    return -1;
  }

  static inline Ko::Int innMenuRefreshes = 0;

 private:
  Ko::Int (*warehouse_)(const Ko::String &) = nullptr;
  void (*innMenu_)() = nullptr;
  Ko::Flt margin_ = 0;
  Ko::Int earned_ = 0, spent_ = 0;
  Ko::Byte showAll_ = 1;
};
}  // namespace RoomTest
