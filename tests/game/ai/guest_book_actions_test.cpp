// A guest takes a book from a shelf into its inventory and hand, and trains at a dummy, which
// raises its resident's first stat and postpones a tenant's fun.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/ai/need.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/objects/object_groups.h"
#include "game/tavern/storage.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"
#include "support/prop_meshes.h"

namespace {
using namespace Ko;
using Ko::Test::FixtureTavern;
using Ko::Test::PropMeshes;

// The kind makes the item a book, and the key only tells which one it is.
Item Book(const char16_t *key) {
  Item book;
  book.kind = ITEM_BOOK;
  book.key = key;
  return book;
}

// The tests start an action on a guest and then call perform, finish or cancel directly, so no
// guest walks. The shelf or dummy is found through its object group, the hand is checked by the
// mesh it shows, and the resident "trainee" carries the stat that training changes.
class GuestPastimes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two props the hand can tell apart.
    ASSERT_NE(props_.of(AssetIds::Object::prop_book), nullptr);
    ASSERT_NE(props_.of(AssetIds::Object::prop_trainingWeapon), nullptr);
    ASSERT_NE(props_.of(AssetIds::Object::prop_book), props_.of(AssetIds::Object::prop_trainingWeapon));
    gameClock.frameTime = FixtureTavern::FrameSeconds;
    Resident &r = *scenario.residents.getOrCreate(String(u"trainee"));
    r.key = u"trainee";
  }
  // The resident lives in the global scenario, and the raised stat would otherwise reach later
  // tests.
  void TearDown() override {
    scenario.residents.removeKey(String(u"trainee"));
    gameClock.frameTime = 0;
  }
  // The fixture builds no paths, so the object is marked reachable by hand. The capacity of 1
  // means that a single guest occupies it, which the test of the refused second guest relies on.
  GameObject &Usable(const Vec &at, const char16_t *group) {
    GameObject &o = tavern.object(at, {group});
    o.capacity = 1;
    o.condition = 100;
    o.reachable = 1;
    return o;
  }

  Ko::Test::PlaceholderAssets assets_;
  // Declared before the tavern, so it is destroyed after it and the meshes outlast the characters
  // that may hold them.
  PropMeshes props_{AssetIds::Object::prop_book, AssetIds::Object::prop_trainingWeapon};
  FixtureTavern tavern;
};

// A shelf without a book part lets the search begin and end well but yields no book and leaves the
// hand empty. A part that exists but is empty refuses the start.
TEST_F(GuestPastimes, ABookComesFromTheShelfIntoTheInventoryAndTheHand) {
  struct Case {
    const char *name;
    Bool part;
    Int books;
    Bool begins;
    Int taken;
  } cases[] = {
      {"no book part counts as stocked", false, 0, true, 0},
      {"empty book part", true, 0, false, 0},
      {"one book", true, 1, true, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    GameObject &shelf = Usable(Vec(8, 0, 4), u"bookshelf");
    if (c.part) {
      Storage &books = shelf.storagePart(STORAGE_STOCK);
      for (Int i = 0; i < c.books; ++i) books.items.New() = Book(u"lore");
    }
    Guest &g = tavern.guest(Vec(4, 0, 4));
    Bool started = false;
    Action &a = Ko::Test::StartAction(g, u"guestSearchForBook", started);
    EXPECT_EQ(started, c.begins);
    if (c.begins) {
      EXPECT_EQ(a.target.get(), &shelf);
      ASSERT_TRUE(a.prototype->perform(a));
      EXPECT_FLOAT_EQ(a.waitTimer, 10);
      EXPECT_TRUE(a.prototype->finish(a));
      ASSERT_EQ(g.inventory.count(), c.taken);
      if (c.taken) {
        EXPECT_EQ(g.inventory[0].kind, ITEM_BOOK);
        EXPECT_EQ(std::string(String8(g.inventory[0].key)()), "lore");
        EXPECT_EQ(shelf.storages.find(STORAGE_STOCK)->items.count(), 0);
        EXPECT_EQ(PropMeshes::inHand(g), props_.of(AssetIds::Object::prop_book));
      } else {
        EXPECT_EQ(PropMeshes::inHand(g), nullptr);
      }
    } else {
      EXPECT_TRUE(a.finished);
    }
    // Earlier shelves stay in the tavern but can no longer be found by group. Without this the
    // second case would start, because the first shelf still counts as stocked.
    ObjectGroups::clear();
  }
  // Without any shelf there is nothing to search.
  Guest &g = tavern.guest(Vec(4, 0, 4));
  Bool started = true;
  Ko::Test::StartAction(g, u"guestSearchForBook", started);
  EXPECT_FALSE(started);
}

// The cancel comes after the finish, when the book is already the guest's own. Only the mesh in
// the hand is taken away, and the inventory keeps its one book.
TEST_F(GuestPastimes, ACancelledSearchEmptiesTheHandAndKeepsATakenBook) {
  GameObject &shelf = Usable(Vec(8, 0, 4), u"bookshelf");
  shelf.storagePart(STORAGE_STOCK).items.New() = Book(u"lore");
  Guest &g = tavern.guest(Vec(4, 0, 4));
  // A value other than 1, so that the last check shows the cancel setting the group back.
  g.controller.actor.group(10);
  Bool started = false;
  Action &a = Ko::Test::StartAction(g, u"guestSearchForBook", started);
  ASSERT_TRUE(started);
  ASSERT_TRUE(a.prototype->perform(a));
  ASSERT_TRUE(a.prototype->finish(a));
  ASSERT_EQ(PropMeshes::inHand(g), props_.of(AssetIds::Object::prop_book));
  a.prototype->cancel(a);
  EXPECT_EQ(PropMeshes::inHand(g), nullptr);
  EXPECT_EQ(g.inventory.count(), 1);
  EXPECT_EQ(g.controller.actor.group(), 1);
}

TEST_F(GuestPastimes, AShelfEmptiedOnTheWayIsRetriedThenGivenUp) {
  GameObject &shelf = Usable(Vec(8, 0, 4), u"bookshelf");
  Storage &books = shelf.storagePart(STORAGE_STOCK);
  books.items.New() = Book(u"lore");
  Guest &g = tavern.guest(Vec(4, 0, 4));
  Bool started = false;
  Action &a = Ko::Test::StartAction(g, u"guestSearchForBook", started);
  ASSERT_TRUE(started);
  // The book goes after the start has accepted the shelf, as if another guest had been quicker.
  books.items.clear();
  // Marks the guest as arrived, so that the updates try to perform instead of walking. Within
  // three of them the action must give up without ever having performed.
  a.arrived = 1;
  for (Int i = 0; i < 3; ++i) a.update();
  EXPECT_FALSE(a.performed);
  EXPECT_TRUE(a.finished);
  EXPECT_EQ(g.inventory.count(), 0);
}

// The stat grows by 1 divided by itself: 1 becomes 1 + 1 = 2, and the second training makes it 2 +
// 0.5 = 2.5, so each training brings less. The weight of the fun need rises only for a guest with
// a rented room; with -1 it stays at 10.
TEST_F(GuestPastimes, TrainingRaisesTheFirstStatByItsInverseAndPostponesATenantsFun) {
  struct Case {
    Int rentedRoom;
  } cases[] = {{5}, {-1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rentedRoom);
    Resident &r = *scenario.residents.find(String(u"trainee"));
    // The resident is shared by both cases, and the first one leaves the stat at 2.5.
    r.stats.stat1 = 1.0f;
    GameObject &dummy = Usable(Vec(8, 0, 4), u"dummies");
    Guest &g = tavern.guest(Vec(4, 0, 4));
    g.resident = &r;
    g.residentKey = u"trainee";
    g.rentedRoom = c.rentedRoom;
    Need &fun = g.requirements.needs.New();
    fun.key = u"Fun";
    fun.weight = 10;
    for (const Flt after : {2.0f, 2.5f}) {
      Bool started = false;
      Action &a = Ko::Test::StartAction(g, u"train", started);
      ASSERT_TRUE(started);
      EXPECT_EQ(a.target.get(), &dummy);
      EXPECT_FLOAT_EQ(a.reach, 0.8f);
      // The dummy is taken at the start, before the guest gets there, so that nobody else can
      // choose it during the walk. The finish has to give it back, or the second training would
      // find no free dummy.
      EXPECT_EQ(g.usedObject.get(), &dummy);
      EXPECT_EQ(dummy.users.count(), 1);
      ASSERT_TRUE(a.prototype->perform(a));
      EXPECT_GE(a.waitTimer, 35);
      EXPECT_LE(a.waitTimer, 60);
      EXPECT_EQ(PropMeshes::inHand(g), props_.of(AssetIds::Object::prop_trainingWeapon));
      EXPECT_TRUE(a.prototype->finish(a));
      EXPECT_FLOAT_EQ(r.stats.stat1, after);
      EXPECT_EQ(PropMeshes::inHand(g), nullptr);
      EXPECT_EQ(dummy.users.count(), 0);
      EXPECT_FALSE(g.usedObject.get());
      g.ai.actions.clear();
    }
    // Two trainings of 15 to 25 each for a tenant.
    EXPECT_GE(fun.weight, c.rentedRoom > 0 ? 40 : 10);
    EXPECT_LE(fun.weight, c.rentedRoom > 0 ? 60 : 10);
    ObjectGroups::clear();
  }
  // A stat of 0 has no inverse to grow by and stays as it is.
  Resident &r = *scenario.residents.find(String(u"trainee"));
  r.stats.stat1 = 0;
  Usable(Vec(8, 0, 4), u"dummies");
  Guest &g = tavern.guest(Vec(4, 0, 4));
  g.resident = &r;
  g.residentKey = u"trainee";
  Bool started = false;
  Action &a = Ko::Test::StartAction(g, u"train", started);
  ASSERT_TRUE(started);
  // Finished without a perform, since the growth of the stat happens in the finish alone.
  EXPECT_TRUE(a.prototype->finish(a));
  EXPECT_EQ(r.stats.stat1, 0.0f);
}

// The second guest is turned away although the first has not moved yet, because the start alone
// fills the single place. The refused action must leave no trace: the dummy keeps one user and the
// second guest holds no object.
TEST_F(GuestPastimes, WithoutAFreeDummyTrainingFails) {
  GameObject &dummy = Usable(Vec(8, 0, 4), u"dummies");
  Guest &first = tavern.guest(Vec(4, 0, 4));
  Guest &second = tavern.guest(Vec(4, 0, 6));
  Bool started = false;
  Ko::Test::StartAction(first, u"train", started);
  ASSERT_TRUE(started);
  Action &refused = Ko::Test::StartAction(second, u"train", started);
  EXPECT_FALSE(started);
  EXPECT_TRUE(refused.finished);
  EXPECT_EQ(dummy.users.count(), 1);  // the first keeps its dummy
  EXPECT_FALSE(second.usedObject.get());
}
}  // namespace
