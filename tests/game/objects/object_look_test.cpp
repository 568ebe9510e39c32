/*
 * Pins down how a placed object reacts to its own state: which parts, mesh variation and goods it
 * shows, who may use it, and what it lets go of when it is removed. A test places an object by its
 * group string, changes variables, storages or users directly, calls one method such as updateLook
 * or canBeUsedBy, and reads the object's fields back. After a state change updateLook has to run
 * before the look is read. Rooms, workers, guests, floor tiles and cached assets sit in global
 * containers, so the tests that fill them also empty them.
 */
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "furniture_fixture.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/tavern/room.h"
#include "game/tavern/tavern_state.h"
#include "support/path_floor_world.h"
#include "tests/game/characters/test_character.h"

namespace FurnitureTest {
namespace {

// Minus one has every bit set, so as a mask it hides no part.
constexpr Int All = -1;
// Bit(3) is 8. Or-ing adds parts, and ~Bit(1) is every part except part 1.
constexpr Int Bit(Int part) { return 1 << part; }

class Look : public Furniture {
 protected:
  // Returns the new item so that a caller can still give it a model. The storage itself comes from
  // storagePart, which makes it on first use: the larder row below calls that alone to get an
  // empty supply.
  static Item &Put(GameObject &g, Int part, const char16_t *key, Int amount = 1) {
    Item &item = g.storagePart(part).items.New();
    item.key = key;
    item.value = amount;
    return item;
  }
};

// Each row places an object of its own, applies one state and compares the whole mask, so a part
// shown by mistake fails just as a missing one does.
TEST_F(Look, PartsFollowTheObjectsState) {
  TestCharacter sleeper;
  // Users are matched by id, as the Services tests show, so the sleeper gets one before a bed
  // takes it in.
  sleeper.setId(UID(1, 2, 3, 4));
  const struct {
    const char16_t *groups;
    // A plain function pointer: the rows' lambdas cannot capture, so the object and the sleeper
    // come in as arguments.
    void (*state)(GameObject &g, Character &user);
    // The complete partsMask expected. A bed at dirtness 5 gives 1 | 8 = 9, parts 0 and 3; at 10.5
    // it gives 1 | 16 = 17, part 4 in place of part 3.
    Int mask;
    // updateLook may write this field as well as read it: no outhouse row sets it, yet it ends as
    // 1 at dirtness 51 and as 0 at exactly 50.
    Byte switchedOn;
  } cases[] = {
      {u"beds", [](GameObject &g, Character &) { g.var(String(u"dirtness")).set(5.0f); }, Bit(0) | Bit(3), 0},
      {u"beds", [](GameObject &g, Character &) { g.var(String(u"dirtness")).set(10.5f); }, Bit(0) | Bit(4), 0},
      // A full bed shows its sleeper whatever its dirt.
      {u"vedetaBeds",
       [](GameObject &g, Character &u) {
         g.var(String(u"dirtness")).set(50.0f);
         g.users.New().set(&u);
       },
       Bit(0) | Bit(6), 0},
      {u"gardens", [](GameObject &, Character &) {}, Bit(0), 0},
      {u"gardens", [](GameObject &g, Character &) { g.var(String(u"fertilize")).set(2.0f); }, Bit(9), 0},
      {u"gardens",
       [](GameObject &g, Character &) {
         // Planted outranks fertilized: the same fertilize value alone shows part 9, and with
         // planted set part 8 replaces it.
         g.var(String(u"fertilize")).set(2.0f);
         g.var(String(u"planted")).set(1.0f);
       },
       Bit(8), 0},
      // The dish washer looks at its water, not at being on.
      {u"dishwashers", [](GameObject &g, Character &) { g.switchedOn = 1; }, ~Bit(1), 1},
      {u"dishwashers", [](GameObject &g, Character &) { Put(g, STORAGE_SUPPLY, u"water"); }, All, 0},
      {u"larders", [](GameObject &g, Character &) { g.storagePart(STORAGE_SUPPLY); }, ~Bit(1), 0},
      {u"fireplaces", [](GameObject &g, Character &) { Put(g, STORAGE_SUPPLY, u"firewood"); }, All, 0},
      {u"fireplaces", [](GameObject &, Character &) {}, All, 0},
      {u"baths", [](GameObject &, Character &) {}, ~Bit(1), 0},
      {u"baths", [](GameObject &g, Character &) { Put(g, STORAGE_BATH_WATER, u"WATER"); }, All, 0},
      {u"ratTraps", [](GameObject &g, Character &) { g.var(String(u"catch")).set(1.0f); }, All, 0},
      {u"ratTraps", [](GameObject &g, Character &) { g.var(String(u"catch")).set(0.5f); }, ~Bit(1), 0},
      {u"brewery", [](GameObject &g, Character &) { g.var(String(u"flames")).set(1.0f); }, ~(Bit(7) | Bit(8)), 0},
      {u"brewery", [](GameObject &, Character &) {}, ~(Bit(4) | Bit(8)), 0},
      {u"outhouse", [](GameObject &g, Character &) { g.var(String(u"dirtness")).set(51.0f); }, 1, 1},
      {u"outhouse", [](GameObject &g, Character &) { g.var(String(u"dirtness")).set(50.0f); }, 1, 0},
  };
  for (const auto &c : cases) {
    GameObject &g = place(c.groups, Vec());
    c.state(g, sleeper);
    g.updateLook();
    // The rows share these two checks, so the group name in the message tells which kind of object
    // failed.
    EXPECT_EQ(g.partsMask, c.mask) << Text(String(c.groups));
    EXPECT_EQ(g.switchedOn, c.switchedOn) << Text(String(c.groups));
  }
}

TEST_F(Look, VariationsAndShownGoods) {
  PointMesh &soil = mesh({}, 1, {5});
  GameObject &garden = setUp(u"gardens", &soil);
  EXPECT_EQ(garden.meshVariation, 0);
  // Its variables are made when it looks.
  EXPECT_NE(garden.vars.find(String(u"water")), nullptr);
  // Water of 11 is enough to move the garden from variation 0 to 1.
  garden.var(String(u"water")).set(11.0f);
  garden.updateLook();
  EXPECT_EQ(garden.meshVariation, 1);

  // A podium shows its performer only while a guest whose resident performs stands on it.
  Resident performer, listener;
  performer.key = u"bard";
  // This field, not the key "bard", is what sets the performer apart from the listener, who leaves
  // it at its default.
  performer.bardAtSlot = 1;
  listener.key = u"listener";
  Guest bard, audience, stranger;
  bard.setId(UID(7, 0, 0, 0));
  audience.setId(UID(9, 0, 0, 0));
  stranger.setId(UID(8, 0, 0, 0));
  bard.resident = &performer;
  bard.residentKey = performer.key;
  audience.resident = &listener;
  audience.residentKey = listener.key;
  PointMesh &stage = mesh({}, 1, {3});
  GameObject &podium = setUp(u"podiums", &stage);
  podium.users.New().set(&bard);
  podium.updateLook();
  EXPECT_EQ(podium.meshVariation, 1);
  // The entry is overwritten rather than added to, so the performer is off the podium and the
  // variation must fall back to 0.
  podium.users[0].set(&audience);
  podium.updateLook();
  EXPECT_EQ(podium.meshVariation, 0);
  // A guest whose resident does not perform is an ordinary case and logs nothing; the guest
  // without a resident below logs one line.
  EXPECT_EQ(log.count("WARRINING: NULL POINTER ERROR"), 0);
  podium.users[0].set(&stranger);  // bound to no resident
  podium.updateLook();
  EXPECT_EQ(podium.meshVariation, 0);
  EXPECT_EQ(log.count("WARRINING: NULL POINTER ERROR"), 1);
  PointMesh &plain = mesh({});
  GameObject &bare = setUp(u"podiums, dressers", &plain);
  // A value that is neither 0 nor 1, so the check shows that updateLook really wrote the field.
  bare.meshVariation = 4;
  bare.users.New().set(&bard);
  bare.updateLook();
  EXPECT_EQ(bare.meshVariation, 0);  // one variation only: the dresser's rule
  // The same performer on the mesh that has a second variation: here the dresser does switch to 1.
  GameObject &dresser = setUp(u"dressers", &stage);
  dresser.users.New().set(&bard);
  dresser.updateLook();
  EXPECT_EQ(dresser.meshVariation, 1);

  // The stock shows on the item slots, as far as both reach; a table shows what was left.
  PointMesh &shelfMesh = mesh({{"Res0", Vec()}, {"Res1", Vec()}, {"Res2", Vec()}});
  GameObject &shelf = setUp(u"decor", &shelfMesh);
  Mesh bottle, plates, mugs;
  Put(shelf, STORAGE_STOCK, u"wine").model.set(&bottle);
  Put(shelf, STORAGE_STOCK, u"ale").model.set(&bottle);
  // Two goods face three slots. The third slot is filled beforehand to prove that updateLook
  // clears a slot the stock no longer reaches.
  shelf.items[2].shownMesh.set(&bottle);
  shelf.updateLook();
  EXPECT_EQ(shelf.items[0].shownMesh.get(), &bottle);
  EXPECT_EQ(shelf.items[1].shownMesh.get(), &bottle);
  EXPECT_EQ(shelf.items[2].shownMesh.get(), nullptr);

  // Static because the loader lambda captures nothing and could not reach the local meshes
  // otherwise.
  static Mesh *models[2];
  models[0] = &plates;
  models[1] = &mugs;
  Objects.setLoadUser(
      [](Object &o, const String &name, void *) {
        o.del();
        if (name == AssetIds::Object::model_dirtyPlates.toText()) o.mesh.set(models[0]);
        if (name == AssetIds::Object::model_dirtyMugs.toText()) o.mesh.set(models[1]);
        o.flags |= OBJ_OWN_MESH;
        return true;
      },
      nullptr);
  GameObject &table = setUp(u"tables", &shelfMesh);
  // The mugs come first and alone, yet appear on slot 1: each kind of dirty dish has its own slot,
  // whatever the order of the items. Slot 0 stays empty until the plates arrive.
  Put(table, STORAGE_OUTPUT, u"dirtyMugs");
  table.updateLook();
  EXPECT_EQ(table.items[0].shownMesh.get(), nullptr);
  EXPECT_EQ(table.items[1].shownMesh.get(), &mugs);
  Put(table, STORAGE_OUTPUT, u"dirtyPlates");
  table.updateLook();
  EXPECT_EQ(table.items[0].shownMesh.get(), &plates);
  // The slots point at meshes that are locals of this test, so they are cleared before those
  // meshes go out of scope.
  for (GameObject *g : {&shelf, &table})
    for (Int i = 0; i < g->items.count(); ++i) g->items[i].shownMesh.clear();
  // The cached assets were given the local meshes by the loader above, so the cache is emptied
  // while the meshes still exist.
  Objects.lock();
  Objects.freeAll();
  Objects.unlock();
}

// Each obstacle is set up alone and then lifted, so a refusal can come from that one cause. A step
// that forgot to lift its obstacle would make the later refusals pass for the wrong reason.
TEST_F(Look, UseNeedsConditionRoomSupplyAndAPath) {
  Guest guest;
  TestCharacter worker;
  worker.setId(UID(6, 0, 0, 0));

  GameObject &g = place(u"decor", Vec());
  EXPECT_TRUE(g.canBeUsedBy(nullptr));
  // The limit itself is still allowed: 75 passes and 75.01 is refused.
  g.var(String(u"dirtness")).set(75.0f);
  EXPECT_TRUE(g.canBeUsedBy(&guest));
  g.var(String(u"dirtness")).set(75.01f);
  EXPECT_FALSE(g.canBeUsedBy(nullptr));
  g.vars.clear();
  g.var(String(u"OnFire")).set(true);
  EXPECT_FALSE(g.canBeUsedBy(nullptr));
  g.vars.clear();
  g.condition = 0;
  EXPECT_FALSE(g.canBeUsedBy(nullptr));
  g.condition = 50;
  // One user fills the object at its initial capacity, even when the question names no character;
  // a capacity of 2 leaves one place free.
  g.users.New().set(&worker);
  EXPECT_FALSE(g.canBeUsedBy(nullptr));
  g.capacity = 2;
  EXPECT_TRUE(g.canBeUsedBy(nullptr));
  // Merely having a supply storage makes supply a condition. While it is empty the object is
  // refused, and one candle is enough to lift that.
  g.storagePart(STORAGE_SUPPLY);
  EXPECT_FALSE(g.canBeUsedBy(nullptr));
  Put(g, STORAGE_SUPPLY, u"candle");
  EXPECT_TRUE(g.canBeUsedBy(nullptr));

  // The room's access: 2 keeps guests out, 3 and 4 everyone; without a character it is not
  // asked.
  const Int outside = g.room;
  // The object is moved into room 7 only for the access checks and put back in its first room
  // before the path checks.
  g.room = 7;
  Room &room = *Rooms(7);
  room.id = 7;
  const struct {
    Int access;
    Bool guest, worker;
  } rooms[] = {{1, true, true}, {2, false, true}, {3, false, false}, {4, false, false}};
  for (const auto &r : rooms) {
    room.access = r.access;
    EXPECT_EQ(g.canBeUsedBy(&guest), r.guest) << r.access;
    EXPECT_EQ(g.canBeUsedBy(&worker), r.worker) << r.access;
    EXPECT_TRUE(g.canBeUsedBy(nullptr)) << r.access;
  }
  Rooms.freeAll();
  g.room = outside;

  // Unknown reachability asks for a path from the tavern's origin to the object, and keeps the
  // answer: with the origin on ground of its own the path ends 2 short, over joined ground it
  // arrives, and once reached the object stays reachable when the ground parts again.
  const Vec origin = tavernState.origin;
  // The origin is global state that other tests share, so it is saved above and restored at the
  // end.
  tavernState.origin = Vec(3, 0, 0);
  const Ko::Test::GroundRect apart[] = {{2, -1, 4, 1}, {-1, -1, 1, 1}};
  Ko::Test::PathFloorWorld paths({apart[0], apart[1]});
  EXPECT_TRUE(paths.built());
  // Zero means not known to be reachable. A failed search leaves it at 0, so the next call
  // searches again; a successful one writes 1.
  g.reachable = 0;
  EXPECT_FALSE(g.canBeUsedBy(nullptr));
  EXPECT_EQ(g.reachable, 0);
  EXPECT_TRUE(paths.lay({{-1, -1, 4, 1}}));
  EXPECT_TRUE(g.canBeUsedBy(nullptr));
  EXPECT_EQ(g.reachable, 1);
  EXPECT_TRUE(paths.lay({apart[0], apart[1]}));
  EXPECT_TRUE(g.canBeUsedBy(nullptr));
  tavernState.origin = origin;
}

class Services : public Furniture {};

TEST_F(Services, UsersSeatsAndSupply) {
  TestCharacter a, b;
  a.setId(UID(1, 0, 0, 0));
  b.setId(UID(2, 0, 0, 0));
  GameObject &g = place(u"decor", Vec());
  g.users.New().set(&a);
  g.users.New().set(&b);
  // The same character is entered twice, so that one removeUser call has to drop both entries.
  g.users.New().set(&a);
  // A character whose id changed is no longer the one the entries name.
  a.setId(UID(9, 0, 0, 0));
  g.removeUser(a);
  EXPECT_EQ(g.users.count(), 3);
  a.setId(UID(1, 0, 0, 0));
  g.removeUser(a);
  ASSERT_EQ(g.users.count(), 1);
  EXPECT_EQ(g.users[0].get(), &b);

  g.seats.New().user.set(&a);
  g.seats.New().user.set(&b);
  // An empty seat, which must not count as a seated user.
  g.seats.New();
  EXPECT_EQ(g.seatedUsers(), 2);
  // The second seat still names the old id, so it no longer finds its character and the count
  // drops from 2 to 1.
  b.setId(UID(3, 0, 0, 0));
  EXPECT_EQ(g.seatedUsers(), 1);

  Storage &supply = g.storagePart(STORAGE_SUPPLY);
  g.consumeSupply(1);  // nothing there
  for (Int amount : {2, 5}) supply.items.New().value = amount;
  // Taking 3 uses up the item of 2 and stops there: the remaining 1 is not taken from the item of
  // 5.
  g.consumeSupply(3);
  ASSERT_EQ(supply.items.count(), 1);
  EXPECT_EQ(supply.items[0].value, 5);
  g.consumeSupply(1);
  EXPECT_EQ(supply.items[0].value, 4);
  // An item that reaches exactly 0 leaves the list instead of staying as an empty entry.
  g.consumeSupply(4);
  EXPECT_EQ(supply.items.count(), 0);

  g.switchOn();
  EXPECT_EQ(g.switchedOn, 1);
  g.switchOff();
  EXPECT_EQ(g.switchedOn, 0);

  // The shown name is looked up under "object." followed by the object's key.
  langTexts.set(String(u"object.desk"), String(u"Writing desk"), false);
  g.key = u"desk";
  EXPECT_EQ(Text(g.displayName()), "Writing desk");
}

TEST_F(Services, RemovingATableOverAFloorTileLeavesNoChairLinked) {
  for (Bool tile : {true, false}) {
    SCOPED_TRACE(tile);
    FloorTiles.freeAll();
    // Asking the container for this cell is what creates the tile.
    if (tile) FloorTiles(CellKey(0, 0, 0));
    GameObject &table = place(u"tables", Vec(0, 0, 0.8f));
    SlotTable &spot = table.tableSpots.New();
    spot.setOwner(&table);
    GameObject &chair = this->chair(Vec());
    ASSERT_EQ(chair.linkSeats(), &table);
    EXPECT_EQ(chair.seats[0].tableSpot, &spot);
    table.onRemoved();
    // With a tile, onRemoved already unlinks both sides. Without one the links outlast it, and
    // destroying the table clears them; a chair would otherwise keep pointers into a deleted
    // object.
    EXPECT_EQ(table.linkedChairs.count(), tile ? 0 : 1);
    EXPECT_EQ(chair.table == nullptr, tile);
    EXPECT_EQ(chair.seats[0].tableSpot == nullptr, tile);
    GameObjects.removeElement(&table);
    EXPECT_EQ(chair.table, nullptr);
    EXPECT_EQ(chair.seats[0].tableSpot, nullptr);
  }

  // One chair or every chair.
  GameObject &table = place(u"tables", Vec(10, 0, 0.8f));
  GameObject &left = chair(Vec(10, 0, 0));
  GameObject &right = chair(Vec(10.3f, 0, 0));
  ASSERT_EQ(left.linkSeats(), &table);
  ASSERT_EQ(right.linkSeats(), &table);
  table.unlinkChairs(&left);
  ASSERT_EQ(table.linkedChairs.count(), 1);
  EXPECT_EQ(left.table, nullptr);
  EXPECT_EQ(right.table, &table);
  table.unlinkChairs(nullptr);
  EXPECT_EQ(table.linkedChairs.count(), 0);
  EXPECT_EQ(right.table, nullptr);
}

// Records which of the actions it drives were asked to break off.
class Aimed : public ActionBase {
 public:
  Ko::Bool interrupt(Action &action) const override {
    asked.push_back(Text(action.key));
    return false;
  }
  Ko::Bool perform(Action &) const override { return true; }
  Ko::Bool finish(Action &) const override { return true; }
  inline static std::vector<std::string> asked;
};

TEST_F(Services, RemovalLetsGoOfGroupsActionsAndTasks) {
  useTaskBoard();
  static Aimed kind;
  Aimed::asked.clear();
  // Two groups that each bring a task, which gives the two tasks counted below.
  GameObject &bed = place(u"beds, baths", Vec());
  GameObject &other = place(u"decor", Vec(5, 0, 0));
  ObjectGroups::add(bed);
  bed.registerTasks();
  ASSERT_EQ(bed.tasks.count(), 2);
  ASSERT_EQ(taskManager.tasks.count(), 2);
  // A worker sleeping there and busy elsewhere after it; a guest bathing there.
  auto queue = [](Character &who, const char16_t *key, TulObject &at) {
    Action &a = who.ai.actions.New();
    a.prototype = &kind;
    a.key = key;
    a.target.set(&at);
  };
  Worker &worker = Workers.New();
  queue(worker, u"worker at the bed", bed);
  queue(worker, u"worker elsewhere", other);
  // A worker with no actions at all, so the pass over the workers also meets an empty queue.
  Worker &idle = Workers.New();
  Guest &guest = Guests.New();
  queue(guest, u"guest at the bed", bed);
  queue(guest, u"guest elsewhere", other);
  (void)idle;
  bed.onRemoved();
  EXPECT_EQ(ObjectGroups::count(String(u"beds")), 0);
  // The actions aimed at it, the workers' first; then every worker's current one plans again.
  EXPECT_EQ(Aimed::asked,
            (std::vector<std::string>{"worker at the bed", "guest at the bed", "worker elsewhere"}));
  // Its tasks finished and left the board.
  EXPECT_EQ(taskManager.tasks.count(), 0);
  EXPECT_EQ(bed.tasks.count(), 0);
  Workers.clear();
  Guests.clear();
}

// hookA turns the body kinematic and takes it out of collisions and ray casts; hookC undoes all
// three and gives it a speed.
TEST_F(Services, TheActorFreezesAndIsThrown) {
  GameObject &g = place(u"decor", Vec());
  g.hookA();
  EXPECT_FALSE(g.actor.collision());
  EXPECT_FALSE(g.actor.ray());
  EXPECT_TRUE(g.actor.kinematic());
  // The speed may differ from call to call, so twenty are sampled. It must lie between 30 and 50,
  // with 0.01 allowed for rounding.
  for (Int i = 0; i < 20; ++i) {
    g.hookC();
    EXPECT_TRUE(g.actor.collision());
    EXPECT_TRUE(g.actor.ray());
    EXPECT_FALSE(g.actor.kinematic());
    const Flt speed = g.actor.vel().length();
    EXPECT_GE(speed, 29.99f);
    EXPECT_LE(speed, 50.01f);
  }
}
}  // namespace
}  // namespace FurnitureTest
