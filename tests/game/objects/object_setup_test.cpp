/*
 * Checks what setting up a furniture object from its template yields: slots read from the named
 * points of a mesh, and storages, variables and switches that follow from its group names. Most
 * tests get an object from setUp with a group string. Those needing their own template fill one,
 * then run create and setupFromTemplate on it. Results are read from the object's public lists,
 * and storage parts are looked up by kind. Lists of names are compared in order, so a change in
 * the order of the rows or of the catalogue shows up here.
 */
#include <map>

#include "content/asset_ids.h"
#include "engine/math/random.h"
#include "furniture_fixture.h"

namespace FurnitureTest {
namespace {

class Setup : public Furniture {
 protected:
  // A small resource catalogue of its own: two drinks among them.
  void resources() {
    // The order of the keys matters: lists drawn from the catalogue follow it, forwards for the
    // barrel and backwards for the shelf.
    for (const char16_t *key : {u"water", u"mead", u"ice", u"eggs", u"ale", u"firewood"}) {
      BaseResources &r = *scenario.resources.getOrCreate(String(key));
      r.key = key;
    }
    scenario.resources.find(String(u"mead"))->addGroup(u"alcohols");
    scenario.resources.find(String(u"ale"))->addGroup(u"alcohols");
  }
  // A missing part is reported as a failure, yet the test goes on. An ASSERT cannot be used in a
  // function that returns a value, so an empty storage is handed back instead of following a null
  // pointer.
  static const Storage &Part(const GameObject &g, Int key) {
    const Storage *s = g.storages.find(key);
    EXPECT_NE(s, nullptr) << key;
    static const Storage none;
    return s ? *s : none;
  }
  static Flt Var(GameObject &g, const char16_t *name) { return g.var(String(name)).asFloat(); }
};

TEST_F(Setup, SlotsComeFromTheSkeletonsPoints) {
  // The names mix upper and lower case and some have a space before the number. Those placed at
  // Vec() are expected to make no slot: "Res9", "Seat4" and "Particles 8" follow the last numbers
  // that do, and "Table3" lacks the space of "Table 3". A slot made from one of them would show in
  // the counts below.
  PointMesh &m = mesh({{"Light 0", Vec(0, 2, 0)},
                       {"LIGHT 1", Vec(0, 2, 1)},
                       {"Action1", Vec(1, 0, 0)},
                       {"guest", Vec(0, 0, 1)},
                       {"guest2", Vec(0, 0, 2)},
                       {"Animal", Vec(-1, 0, 0)},
                       {"Res0", Vec(0, 1, 0)},
                       {"Res8", Vec(0, 1, 0.5f)},
                       {"Res9", Vec()},
                       {"Table 3", Vec(0, 1, 0.3f)},
                       {"Table3", Vec()},
                       {"Seat0", Vec(0, 0.5f, 0.6f)},
                       {"Seat3", Vec(0, 0.5f, -0.6f)},
                       {"Seat4", Vec()},
                       {"Particles 2", Vec(0, 1.5f, 0)},
                       {"Particles 7", Vec(0, 1.5f, 0.2f)},
                       {"Particles 8", Vec()}});
  Object o;
  // The object stands at x = 4, away from the origin, so that local and world positions cannot be
  // mistaken for each other.
  fill(o, &bigBody, Matrix(Vec(4, 0, 0)), {{u"groups", u"decor"}});
  o.mesh.set(&m.mesh);
  ObjParam particles;
  particles.setID(AssetIds::Object::building_floorFinishEffect);
  particles.name = u"particles";
  o.addParam(particles);
  GameObject &g = GameObjects.New();
  g.create(o);
  g.setupFromTemplate(o);

  EXPECT_EQ(g.lights.count(), 2);
  EXPECT_EQ(g.lights[1].position, Vec(0, 2, 1));
  ASSERT_EQ(g.actionPoints.count(), 1);
  EXPECT_EQ(g.actionPoints[0].position, Vec(1, 0, 0));
  EXPECT_EQ(g.guestPoints.count(), 2);
  EXPECT_EQ(g.animalPoints.count(), 1);
  ASSERT_EQ(g.items.count(), 2);
  EXPECT_EQ(g.items[1].position, Vec(0, 1, 0.5f));
  ASSERT_EQ(g.tableSpots.count(), 1);
  EXPECT_EQ(g.tableSpots[0].owner, &g);
  // Table spots hold world coordinates: the local (0, 1, 0.3) plus the object's (4, 0, 0). Items
  // and seats keep local ones.
  EXPECT_EQ(g.tableSpots[0].worldPos, Vec(4, 1, 0.3f));
  ASSERT_EQ(g.seats.count(), 2);
  const SlotSeat &seat = g.seats[1];
  EXPECT_EQ(seat.owner, &g);
  EXPECT_EQ(seat.position, Vec(0, 0.5f, -0.6f));
  // The seat lies at z = -0.6 and looks along +z, back towards the middle of the object.
  EXPECT_EQ(seat.direction, Vec(0, 0, 1));
  EXPECT_EQ(seat.placementMatrix().pos, Vec(0, 0.5f, -0.6f));
  EXPECT_EQ(seat.placementMatrix().x, Vec(1, 0, 0));
  EXPECT_TRUE(seat.id().valid());
  EXPECT_NE(seat.id(), g.seats[0].id());

  // The particle slots: the effect at a quarter of the object's size, its source a third of
  // its own size around the point.
  ASSERT_EQ(g.particleSlots.count(), 2);
  const ParticleSettings &e = g.particleSlots[1].emitter;
  EXPECT_EQ(e.source.center(), Vec(0, 1.5f, 0.2f));
  EXPECT_FLOAT_EQ(e.source.ball.r, 0.5f * 0.35f);
  // The expected radius is 0.048 * 0.26 = 0.01248, and the source ball above comes to 0.5 * 0.35 =
  // 0.175.
  EXPECT_FLOAT_EQ(e.radius, 0.048f * 0.26f);

  // A second set-up makes the lists again, but only adds particle slots.
  g.setupFromTemplate(o);
  EXPECT_EQ(g.seats.count(), 2);
  EXPECT_EQ(g.items.count(), 2);
  EXPECT_EQ(g.particleSlots.count(), 4);

  // A template without "particles" makes none, and "particleSize" replaces the third.
  GameObject &plain = setUp(u"decor", &m);
  EXPECT_EQ(plain.particleSlots.count(), 0);
  EXPECT_EQ(plain.seats.count(), 2);
  Object sized;
  fill(sized, &bigBody, Matrix(Vec()), {});
  sized.mesh.set(&m.mesh);
  sized.addParam(particles);
  ObjParam size;
  size.setFloat(2);
  size.name = u"particleSize";
  sized.addParam(size);
  GameObject &big = GameObjects.New();
  big.create(sized);
  big.setupFromTemplate(sized);
  ASSERT_EQ(big.particleSlots.count(), 2);
  // The factor 2 takes the place of 0.35, so the ball is 0.5 * 2 = 1.
  EXPECT_FLOAT_EQ(big.particleSlots[0].emitter.source.ball.r, 1.0f);
}

TEST_F(Setup, WithoutASkeletonThereAreNoSlotsButEveryGroupRow) {
  // The points have names that would make slots, but the last argument leaves out the skeleton, so
  // they are not read.
  PointMesh &bare = mesh({{"Seat0", Vec()}, {"Light 0", Vec()}}, 1, {}, false);
  GameObject &g = setUp(u"tables, beds, lights, cantSell", &bare);
  // Counts are not negative, so a sum of 0 proves all four lists empty at once.
  EXPECT_EQ(g.seats.count() + g.lights.count() + g.items.count() + g.particleSlots.count(), 0);
  EXPECT_EQ(Var(g, u"updateFuel"), 24);
  EXPECT_EQ(Var(g, u"dirtness"), 10);
  EXPECT_EQ(Var(g, u"quality"), 10);
  EXPECT_EQ(Var(g, u"fee"), 30);
  EXPECT_EQ(Part(g, STORAGE_OUTPUT).partKind, STORAGE_OUTPUT);
  EXPECT_EQ(g.switchedOn, 1);
  EXPECT_EQ(g.canSell, 0);
  // Beds are drawn as beds by the look that ends the set-up.
  EXPECT_EQ(g.partsMask, 1 | 8);

  // The contrast case: with "decor" alone nothing is stored or switched on, so the values above
  // come from the groups and not from defaults.
  GameObject &none = setUp(u"decor");
  EXPECT_EQ(none.storages.count(), 0);
  EXPECT_EQ(none.switchedOn, 0);
}

// The order of names in the group string has no say: "counters, woodholders" still lists firewood
// first. Allowed and accepted are separate lists and may hold the same names in a different order,
// as the counters do.
TEST_F(Setup, RowsApplyInTableOrderTheLaterLimitsWinning) {
  const struct {
    const char16_t *groups;
    Int limit, stacks, priority;
    std::vector<std::string> allowed, accepted;
  } cases[] = {
      {u"counters", 20, 4, 2, {"plates", "dirtyPlates", "mugs", "dirtyMugs"}, {"plates", "mugs", "dirtyPlates", "dirtyMugs"}},
      // The wood holders' row comes first: the counters' limits win, their lists follow.
      {u"counters, woodholders",
       20,
       4,
       2,
       {"firewood", "plates", "dirtyPlates", "mugs", "dirtyMugs"},
       {"firewood", "plates", "mugs", "dirtyPlates", "dirtyMugs"}},
      {u"multipleCrates, chopingStands", 20, 6, 2, {"wood"}, {"wood"}},
      {u"woodSheds", 100, 9, 2, {"firewood", "wood"}, {"firewood", "wood"}},
      {u"waters", 200, 1, 1, {"water"}, {"water"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(String(c.groups)));
    // A new object for each case keeps one case's lists out of the next.
    GameObject &g = setUp(c.groups);
    const Storage &s = Part(g, STORAGE_STOCK);
    EXPECT_EQ(s.partKind, STORAGE_STOCK);
    EXPECT_EQ(s.stackLimit, c.limit);
    EXPECT_EQ(s.maxStacks, c.stacks);
    EXPECT_EQ(s.priority, c.priority);
    EXPECT_EQ(Texts(s.allowed), c.allowed);
    EXPECT_EQ(Texts(s.accepted), c.accepted);
  }

  // Water stands ready in a well: one pack of 200 of ordinary quality.
  GameObject &well = setUp(u"waters");
  const Storage &water = Part(well, STORAGE_STOCK);
  ASSERT_EQ(water.items.count(), 1);
  EXPECT_EQ(Text(water.items[0].key), "water");
  // The pack's value equals the amount in its contents and the stack limit of the "waters" row.
  EXPECT_EQ(water.items[0].value, 200);
  ASSERT_EQ(water.items[0].contents.count(), 1);
  EXPECT_EQ(water.items[0].contents[0].amount, 200);
  EXPECT_EQ(water.items[0].contents[0].quality, 2);
  EXPECT_EQ(Var(well, u"update"), 6);
  EXPECT_EQ(well.switchedOn, 1);

  // A dish washer's supplies: water and, second, soap.
  GameObject &washer = setUp(u"dishWashers");
  EXPECT_EQ(Texts(Part(washer, STORAGE_SUPPLY).accepted), std::vector<std::string>{"water"});
  EXPECT_EQ(Texts(Part(washer, STORAGE_SECOND_SUPPLY).allowed), std::vector<std::string>{"soap"});
  EXPECT_EQ(Part(washer, STORAGE_STOCK).maxStacks, 2);
}

TEST_F(Setup, StoragesStartOnTheirPresets) {
  // The catalogue has to be filled before setUp, because the set-up gathers the drinks from it.
  resources();
  GameObject &barrel = setUp(u"barrels");
  const Storage &b = Part(barrel, STORAGE_STOCK);
  EXPECT_EQ(b.stackLimit, 60);
  // The last two come from the catalogue's "alcohols" group, in catalogue order; the five before
  // them are the barrel's own.
  EXPECT_EQ(Texts(b.allowed), (std::vector<std::string>{"water", "flour", "cereals", "beans", "fish", "mead", "ale"}));
  ASSERT_EQ(b.templates.count(), 5);
  EXPECT_EQ(b.templateIndex, 1);
  EXPECT_EQ(Text(b.templates[1].name), "Drinks");
  // The accepted list is that of the starting preset, "Drinks". Wine is in it though the allowed
  // list above lacks it, so do not rely on accepted being a part of allowed.
  EXPECT_EQ(Texts(b.accepted), (std::vector<std::string>{"wine", "mead", "ale"}));
  EXPECT_EQ(Texts(b.templates[0].resources), Texts(b.allowed));
  for (const StorageTemplate &t : b.templates) EXPECT_TRUE(t.icon.is()) << Text(t.name);

  GameObject &larder = setUp(u"larders");
  const Storage &l = Part(larder, STORAGE_STOCK);
  EXPECT_EQ(l.templateIndex, 0);
  EXPECT_EQ(Texts(l.accepted), Texts(l.allowed));
  EXPECT_EQ(Texts(Part(larder, STORAGE_SUPPLY).accepted), std::vector<std::string>{"ice"});

  GameObject &dugout = setUp(u"dugouts");
  const Storage &d = Part(dugout, STORAGE_STOCK);
  ASSERT_EQ(d.templates.count(), 2);
  EXPECT_EQ(d.templateIndex, 0);
  EXPECT_EQ(d.allowed.count(), 47);
  EXPECT_EQ(Text(d.allowed[d.allowed.count() - 1]), "ice");
  // The first preset leaves out just the ice, 47 - 1 = 46, and the second holds nothing else.
  EXPECT_EQ(d.accepted.count(), 46);
  for (const String &key : d.accepted) EXPECT_NE(Text(key), "ice");
  EXPECT_EQ(Texts(d.templates[1].resources), std::vector<std::string>{"ice"});

  // The shelf takes the catalogue from its last entry to its first, less the drinks, water, ice,
  // wood and meats, each struck out at its last occurrence only: the wood holders' firewood stays.
  GameObject &shelf = setUp(u"storageShelfs, woodholders");
  const Storage &s = Part(shelf, STORAGE_STOCK);
  EXPECT_EQ(s.maxStacks, 9);
  EXPECT_EQ(s.stackLimit, 20);
  // Traced: the wood holders' firewood, then the catalogue backwards, gives firewood, firewood,
  // ale, eggs, ice, mead, water. Striking the last occurrence of each unwanted name leaves the
  // first firewood and the eggs.
  EXPECT_EQ(Texts(s.allowed), (std::vector<std::string>{"firewood", "eggs"}));
  ASSERT_EQ(s.templates.count(), 3);
  EXPECT_EQ(s.templateIndex, 0);
  EXPECT_EQ(Texts(s.accepted), Texts(s.allowed));
  EXPECT_EQ(Texts(s.templates[2].resources), (std::vector<std::string>{"garlic", "onion"}));
}

TEST_F(Setup, BookshelvesHoldThreeToFiveBooks) {
  // A fixed seed makes the counts below the same on each run.
  Random.seed(UID(11, 22, 33, 44));
  Object o;
  fill(o, nullptr, Matrix(Vec()), {{u"groups", u"bookshelf"}});
  GameObject &g = GameObjects.New();
  g.create(o);
  std::map<Int, Int> counts;
  const Int runs = 9000;
  for (Int i = 0; i < runs; ++i) {
    // Without storages left from the round before, the count is that of a single set-up.
    g.storages.clear();
    g.setupFromTemplate(o);
    ++counts[Part(g, STORAGE_STOCK).items.count()];
  }
  // This has to come before the lookups below, since operator[] on a map would add a missing
  // count.
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_NEAR(counts[3], runs / 3, 200);
  // The shares are not equal: 3000, 4000 and 2000 of 9000. They fit a fourth book at a chance of
  // 2/3 and then a fifth at 1/3, as 2/3 * 2/3 = 4/9 and 2/3 * 1/3 = 2/9. The margin of 200 is over
  // four standard deviations, which are below 48.
  EXPECT_NEAR(counts[4], runs * 4 / 9, 200);
  EXPECT_NEAR(counts[5], runs * 2 / 9, 200);

  const Storage &s = Part(g, STORAGE_STOCK);
  EXPECT_EQ(s.stackLimit, 3);
  EXPECT_EQ(Texts(s.allowed), std::vector<std::string>{"book"});
  for (Int i = 0; i < s.items.count(); ++i) {
    const Item &book = s.items[i];
    EXPECT_EQ(Text(book.name), "Book " + std::to_string(i));
    EXPECT_EQ(Text(book.key), "book");
    EXPECT_EQ(book.kind, ITEM_BOOK);
    EXPECT_EQ(book.value, 1);
    EXPECT_EQ(book.icon.id(), AssetIds::Image::item_book);
  }
}

TEST_F(Setup, ChairsAreClickableButBlockNothing) {
  GameObject &chair = setUp(u"chairs");
  ASSERT_TRUE(chair.actor.is());
  // Collision and ray are separate switches: rays must still hit the chair for a click to find it,
  // while bodies pass through.
  EXPECT_FALSE(chair.actor.collision());
  EXPECT_TRUE(chair.actor.ray());
  EXPECT_TRUE(chair.actor.kinematic());
}
}  // namespace
}  // namespace FurnitureTest
