// Animals: wandering about themselves and their home, the chickens' roost at night, the raiders
// caught at their target, the bees' flights, and the horse a script spawns.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/math/random.h"
#include "engine/physics/actor.h"
#include "game/ai/task_manager.h"
#include "game/characters/animal.h"
#include "game/characters/guest.h"
#include "game/base/mode.h"
#include "game/objects/game_object.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/support/path_floor_world.h"

namespace {
using namespace Ko;

// The path searches since the count was last taken.
Int searchBase = 0;
Int Asked() { return pathManager.pathSearchCount - searchBase; }

class AnimalKinds : public ChrTest::BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    Random.seed(UID(3, 1, 4, 1));
    buildTaskRegistry();
    taskManager.clear();
    // Open ground round the animals and their homes: every search finds its path.
    ASSERT_TRUE(paths_.lay({{-8, -8, 28, 8}}));
    searchBase = pathManager.pathSearchCount;
  }
  void TearDown() override {
    // The tasks first: they point at the objects.
    taskManager.clear();
    Animals.clear();
    GameObjects.clear();
    BodyTest::TearDown();
  }
  // An object standing at the point, optionally with an animal point one unit to its +x.
  GameObject &Placed(const Vec &at, bool animalPoint = false) {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.actor.create(Ball(0.2f, Vec()), 0, nullptr, true);
    o.actor.pos(at);
    if (animalPoint) o.animalPoints.New().position = Vec(1, 0, 0);
    return o;
  }
  Animal &Made(const AnimalBase &kind, const Vec &at = Vec()) {
    Animal &a = make<Animal>(Matrix(at));
    a.setKind(kind);
    return a;
  }
  static Flt Flat(const Vec &a, const Vec &b) { return Dist(Vec2(a.x, a.z), Vec2(b.x, b.z)); }
  Ko::Test::PathFloorWorld paths_;
};

TEST_F(AnimalKinds, AChickenRoostsFromMidnightToSixAndOtherwiseOnlyWanders) {
  GameObject &coop = Placed(Vec(20, 0, 0), true);
  Animal &hen = Made(ChickenKind);
  hen.home.set(&coop);
  EXPECT_EQ(hen.animalValue, 200);
  EXPECT_FLOAT_EQ(hen.baseSpeed, 0.6f);

  hen.wanderTimer = 5;
  gameClock.hourOfDay = 3;
  EXPECT_TRUE(ChickenKind.update(hen));
  EXPECT_EQ(hen.moveState, MOVE_FOLLOWING);
  EXPECT_LT(Dist(hen.moveTarget, Vec(21, 0, 0)), 1e-4f);  // the coop's animal point

  hen.stopMove();
  searchBase = pathManager.pathSearchCount;
  gameClock.hourOfDay = 7;
  ChickenKind.update(hen);
  EXPECT_EQ(Asked(), 0);

  // Once the countdown runs out it walks near itself or near the coop.
  for (int i = 0; i < 40; ++i) {
    hen.wanderTimer = 0;
    ChickenKind.update(hen);
    ASSERT_EQ(Asked(), i + 1);
    EXPECT_TRUE(Flat(hen.moveTarget, hen.pos()) <= 3.0f * std::sqrt(2.0f) + 1e-3f ||
                Flat(hen.moveTarget, Vec(21, 0, 0)) <= 3.0f * std::sqrt(2.0f) + 1e-3f);
    EXPECT_GE(hen.wanderTimer, 3);
    EXPECT_LE(hen.wanderTimer, 10);
  }
  EXPECT_GT(hen.age, 0);
}

TEST_F(AnimalKinds, AnAnimalWhoseHomeIsGoneNeverGoesHomeYetWandersAboutItself) {
  GameObject &coop = Placed(Vec(50, 0, 50), true);
  Animal &hen = Made(ChickenKind, Vec(2, 0, 2));
  hen.home.set(&coop);
  coop.setId(UID().makeNew());  // another object now lives there
  gameClock.hourOfDay = 3;
  hen.wanderTimer = 5;
  ChickenKind.update(hen);
  EXPECT_EQ(Asked(), 0);
  Int walks = 0;
  for (int i = 0; i < 40; ++i) {
    const Int before = Asked();
    hen.wanderTimer = 0;
    ChickenKind.update(hen);
    if (Asked() == before) continue;
    ++walks;
    EXPECT_LE(Flat(hen.moveTarget, hen.pos()), 3.0f * std::sqrt(2.0f) + 1e-3f);
    hen.stopMove();
  }
  EXPECT_GT(walks, 5);
  EXPECT_LT(walks, 40);  // the home half of the draws does nothing

  // Bees without a home stay; with one they fly to its animal point.
  Animal &bees = Made(BeesKind);
  EXPECT_FLOAT_EQ(bees.speed, 3.0f);
  EXPECT_GE(bees.wanderTimer, 1);
  EXPECT_LE(bees.wanderTimer, 2);
  searchBase = pathManager.pathSearchCount;
  bees.wanderTimer = 0;
  EXPECT_TRUE(BeesKind.update(bees));
  EXPECT_EQ(Asked(), 0);
  GameObject &hive = Placed(Vec(-4, 0, 0), true);
  bees.home.set(&hive);
  bees.wanderTimer = 0;
  BeesKind.update(bees);
  EXPECT_LT(Dist(bees.moveTarget, Vec(-3, 0, 0)), 1e-4f);
}

TEST_F(AnimalKinds, ARaiderWithinHalfAUnitOfItsTargetIsCaughtThere) {
  struct Case {
    const AnimalBase *kind;
    Flt distance;
    bool caught;
  };
  for (const Case c : {Case{&HorseKind, 0.49f, true}, Case{&HorseKind, 0.5f, false}, Case{&GriffonKind, 0.49f, true},
                       Case{&GriffonKind, 0.5f, false}}) {
    SCOPED_TRACE(testing::Message() << String8(c.kind->name)() << " " << c.distance);
    taskManager.clear();
    GameObject &trap = Placed(Vec(c.distance, 0, 0));
    Animal &raider = Made(*c.kind);
    raider.wanderTimer = 100;
    raider.raidTarget.set(&trap);
    EXPECT_EQ(c.kind->update(raider), !c.caught);
    const Varible *caught = trap.vars.find(String(u"catch"));
    ASSERT_EQ(caught != nullptr, c.caught);
    ASSERT_EQ(trap.tasks.count(), c.caught ? 1 : 0);
    EXPECT_EQ(taskManager.tasks.count(), c.caught ? 1 : 0);
    if (!c.caught) continue;
    EXPECT_FLOAT_EQ(caught->asFloat(), 1.0f);
    EXPECT_EQ(String8(trap.tasks[0]->prototype->key), String8(u"throwOut"));
    EXPECT_EQ(trap.tasks[0]->object.get(), &trap);
  }
  // A target removed since (its id gone) catches nothing.
  taskManager.clear();
  GameObject &gone = Placed(Vec(0.1f, 0, 0));
  Animal &horse = Made(HorseKind);
  horse.wanderTimer = 100;
  horse.raidTarget.set(&gone);
  gone.setId(UID());
  EXPECT_TRUE(HorseKind.update(horse));
  EXPECT_EQ(gone.vars.find(String(u"catch")), nullptr);
  EXPECT_EQ(taskManager.tasks.count(), 0);
}

TEST_F(AnimalKinds, TheWorldTickRemovesACaughtRaiderAndMovesAKindlessAnimalAsABody) {
  CacheRef<Ko::Object> horseAsset(AssetIds::Object::animal_horse);
  ChrAssets::MakeObject(*horseAsset.get(), &mesh, Matrix(Vec()));
  GameObject &trap = Placed(Vec(0.2f, 0, 0));
  Animal &horse = spawnAnimal(AssetIds::Object::animal_horse, HorseKind, Vec(), false);
  horse.raidTarget.set(&trap);
  horse.wanderTimer = 100;
  Animal &plain = Animals.New();
  plain.create(*horseAsset);
  plain.pos(Vec(5, 0, 5));
  ASSERT_TRUE(plain.moveTo(Vec(9, 0, 5)));
  ASSERT_EQ(Animals.count(), 2);
  for (int i = 0; i < 10; ++i) {
    tick();
    worldTick();
  }
  ASSERT_EQ(Animals.count(), 1);
  EXPECT_EQ(&Animals[0], &plain);
  // The body steered on: past its start point, still on its way.
  EXPECT_EQ(plain.path.count(), 1);
  EXPECT_EQ(plain.moveState, MOVE_FOLLOWING);
}

TEST_F(AnimalKinds, AnAnimalFallenBelowTheGroundIsPutBackAboveIt) {
  CacheRef<Ko::Object> horseAsset(AssetIds::Object::animal_horse);
  ChrAssets::MakeObject(*horseAsset.get(), &mesh, Matrix(Vec()));
  struct Case {
    Flt y, after;
  } cases[] = {{-10.5f, 1.0f}, {-9.5f, -9.5f}, {-5000, 1.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.y);
    Animal &horse = spawnAnimal(AssetIds::Object::animal_horse, HorseKind, Vec(3, c.y, -4), false);
    horse.wanderTimer = 100;
    horse.controller.actor.vel(Vec(0, -80, 0));
    horse.update();
    // The body's own step may move it a little further; the rule is what put it back.
    EXPECT_NEAR(horse.pos().y, c.after, 0.1f);
    EXPECT_FLOAT_EQ(horse.pos().x, 3);
    EXPECT_FLOAT_EQ(horse.pos().z, -4);
    // Put back, it no longer falls at the speed it had.
    if (c.after > 0) EXPECT_GT(horse.controller.actor.vel().y, -1);
  }
}

// Animals made while the physics step runs, as a script's are in the world tick, each on its
// own and many at one spot, stand on the ground for ten seconds and walk on it.
TEST_F(AnimalKinds, AnimalsMadeDuringTheStepStandOnTheGroundAsTheyWander) {
  initPhysics();  // the game's groups: characters pass through each other
  Actor ground;
  ground.create(Shape(Box(Vec(-40, -1, -40), Vec(40, 0, 40))), 0);
  ground.group(GROUP_STATIC);
  struct Kind {
    UID asset;
    const AnimalBase *kind;
  };
  const Kind kinds[] = {{AssetIds::Object::animal_chicken, &ChickenKind},
                        {AssetIds::Object::animal_horse, &HorseKind},
                        {AssetIds::Object::animal_griffon, &GriffonKind}};
  std::vector<CacheRef<Ko::Object>> assets;
  for (const Kind &k : kinds) {
    assets.emplace_back(k.asset);
    ChrAssets::MakeObject(*assets.back().get(), &mesh, Matrix(Vec()));
  }
  const auto frame = [&] {
    tick();
    Physics.stopSimulation();
    Physics.startSimulation(ChrTest::kFrame);
  };
  frame();
  for (Int i = 0; i < 3; ++i) spawnAnimal(kinds[i].asset, *kinds[i].kind, Vec(Flt(4 * i), 0, 2), false);
  for (Int i = 0; i < 40; ++i) spawnAnimal(kinds[0].asset, ChickenKind, Vec(10, 0, -2), false);
  // The three walk three units along x first.
  Vec from[3];
  for (Int i = 0; i < 3; ++i) {
    from[i] = Animals[i].pos();
    Animals[i].wanderTimer = 20;
    ASSERT_TRUE(Animals[i].moveTo(from[i] + Vec(3, 0, 0)));
  }
  for (Int f = 0; f < 600; ++f) {
    for (Int i = 0; i < Animals.count(); ++i) ASSERT_TRUE(Animals[i].update());
    frame();
  }
  Physics.stopSimulation();
  for (Int i = 0; i < Animals.count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Animals[i].pos().y, 0, 0.05f);
    EXPECT_NEAR(Animals[i].controller.actor.pos().y, 0, 0.05f);
  }
  for (Int i = 0; i < 3; ++i) EXPECT_LT(Flat(Animals[i].pos(), from[i] + Vec(3, 0, 0)), 0.5f) << i;
}

TEST_F(AnimalKinds, ASpawnedHorseStandsAtWholeCoordinatesWithinFifteenOfTheCentre) {
  CacheRef<Ko::Object> horseAsset(AssetIds::Object::animal_horse);
  ChrAssets::MakeObject(*horseAsset.get(), &mesh, Matrix(Vec()));
  std::set<Int> variations, xs;
  for (int i = 0; i < 300; ++i) {
    Animal &horse = Guest::spawnHorse();
    const Vec at = horse.pos();
    EXPECT_EQ(at.x, std::round(at.x));
    EXPECT_EQ(at.z, std::round(at.z));
    EXPECT_LE(std::fabs(at.x), 15);
    EXPECT_LE(std::fabs(at.z), 15);
    EXPECT_NEAR(at.y, 0.1f, 1e-4f);
    EXPECT_EQ(horse.kind, &HorseKind);
    EXPECT_FLOAT_EQ(horse.baseSpeed, 1.0f);
    variations.insert(horse.meshVariation);
    xs.insert(Int(at.x));
  }
  EXPECT_EQ(variations, (std::set<Int>{0, 1, 2}));
  EXPECT_TRUE(xs.count(-15) && xs.count(15));
  EXPECT_EQ(Animals.count(), 300);
}
}  // namespace
