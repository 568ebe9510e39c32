/*
 * Checks that a material's values, its kit material and the file cache stay in step. Records built
 * by Phmt are read through Load or from disk, then compared on both sides: the getters of PhysMtrl
 * and the KitMaterial behind kit(). The fixture creates physics for all tests but one, which
 * starts without it because a material then keeps values but has no kit material. Some tests
 * delete physics themselves to see kit pointers turn null and the cache empty. The last one races
 * that shut-down against a thread holding the cache's lock.
 */
#include "engine/physics/phys_mtrl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/io/file.h"
#include "engine/physics/physics.h"
#include "support/temp_folder.h"
#include "tests/engine/physics/phmt_writer.h"
#include "tests/engine/physics/physics_fixture.h"

namespace Ko {
namespace {
using namespace Platform;
using Test::Phmt;

Bool Load(PhysMtrl &m, const std::vector<Byte> &bytes) {
  File f(bytes.data(), Int(bytes.size()));
  return m.load(f);
}

// The state after reset() or a failed load, which differs from a fresh material's -1. The kit side
// is compared only when there is one, so this also serves materials without physics.
void ExpectDefaults(const PhysMtrl &m) {
  EXPECT_EQ(m.bounciness(), 0);
  EXPECT_EQ(m.frictionStatic(), 0);
  EXPECT_EQ(m.frictionDynamic(), 0);
  EXPECT_EQ(m.density(), 1);
  EXPECT_FLOAT_EQ(m.damping(), 0.05f);
  EXPECT_FLOAT_EQ(m.angularDamping(), 0.05f);
  if (KitMaterial *kit = m.kit()) {
    EXPECT_EQ(kit->getRestitution(), 0);
    EXPECT_EQ(kit->getStaticFriction(), 0);
    EXPECT_EQ(kit->getRestitutionCombineMode(), KIT_COMBINE_AVERAGE);
    EXPECT_EQ(kit->getFrictionCombineMode(), KIT_COMBINE_AVERAGE);
  }
}

class PhysMtrlTest : public Test::PhysicsObjectTest {};

TEST_F(PhysMtrlTest, LoadsAndClampsEachValue) {
  Phmt file;
  file.values[0] = 1.5f;   // bounciness
  file.values[1] = -2;     // static friction
  // NaN fails every ordered comparison, so a clamp written with plain comparisons can let it
  // through; here it has to end as 0.
  file.values[2] = NAN;    // dynamic friction
  file.values[3] = -1;     // density
  file.values[4] = NAN;    // damping
  file.values[5] = 0.25f;  // angular damping
  PhysMtrl m;
  ASSERT_TRUE(Load(m, file.bytes()));
  EXPECT_EQ(m.bounciness(), 1);
  EXPECT_EQ(m.frictionStatic(), 0);
  EXPECT_EQ(m.frictionDynamic(), 0);
  EXPECT_EQ(m.density(), 0);
  EXPECT_EQ(m.damping(), 0);
  EXPECT_EQ(m.angularDamping(), 0.25f);
  ASSERT_NE(m.kit(), nullptr);
  // The kit material points back to its owner.
  EXPECT_EQ(m.kit()->userData, &m);
  EXPECT_EQ(m.kit()->getRestitution(), 1);
  EXPECT_EQ(m.kit()->getStaticFriction(), 0);
  // Engine mode 3 is the kit's maximum, engine mode 2 its minimum.
  EXPECT_EQ(m.kit()->getRestitutionCombineMode(), KIT_COMBINE_MAX);
  EXPECT_EQ(m.kit()->getFrictionCombineMode(), KIT_COMBINE_MIN);

  // Loading again into the same material must replace the clamped values from the first record.
  file = Phmt();
  file.extra = 1;  // with the whole extra block
  ASSERT_TRUE(Load(m, file.bytes()));
  EXPECT_EQ(m.bounciness(), 0.5f);
  EXPECT_EQ(m.frictionStatic(), 0.6f);
  EXPECT_EQ(m.frictionDynamic(), 0.4f);
  EXPECT_EQ(m.density(), 2);
  EXPECT_EQ(m.kit()->getDynamicFriction(), 0.4f);
}

TEST_F(PhysMtrlTest, DamagedRecordsFailAndLeaveTheDefaults) {
  struct Case {
    const char *what;
    std::vector<Byte> bytes;
  };
  // Each record is broken in one way only, so a failing case names the check that is missing.
  Phmt magic, version, short_extra, cut;
  magic.magic = "PHMX";
  version.version = 1;
  short_extra.extra = 1;
  short_extra.extraBytes = 0;  // the file ends right after the flag
  std::vector<Byte> cut_bytes = cut.bytes();
  // Past the magic and the version byte, 10 bytes hold two whole floats and half of a third.
  cut_bytes.resize(4 + 1 + 10);  // inside the floats
  const Case cases[] = {
      {"wrong magic", magic.bytes()},
      {"version 1", version.bytes()},
      {"extra block flag without the block", short_extra.bytes()},
      {"cut inside the values", cut_bytes},
      {"empty", {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PhysMtrl m;
    // Without good values loaded first, a failed load that merely kept the old ones would go
    // unnoticed.
    ASSERT_TRUE(Load(m, Phmt().bytes()));  // something to lose
    EXPECT_FALSE(Load(m, c.bytes));
    ExpectDefaults(m);
  }
}

TEST_F(PhysMtrlTest, SettersClampAndSkipUnchangedValues) {
  PhysMtrl m;
  // reset() gives the material its kit material, which the reference below needs.
  m.reset();
  KitMaterial &kit = *m.kit();
  m.bounciness(NAN).frictionStatic(-1).frictionDynamic(NAN);
  EXPECT_EQ(m.bounciness(), 0);
  EXPECT_EQ(m.frictionStatic(), 0);
  EXPECT_EQ(m.frictionDynamic(), 0);
  // Unlike bounciness, which is held to 1, friction may exceed 1.
  m.bounciness(0.7f).frictionStatic(3).frictionDynamic(2);
  EXPECT_EQ(kit.getRestitution(), 0.7f);
  EXPECT_EQ(kit.getStaticFriction(), 3);
  EXPECT_EQ(kit.getDynamicFriction(), 2);

  // An unchanged value does not reach the kit.
  kit.setStaticFriction(9);
  m.frictionStatic(3);
  EXPECT_EQ(kit.getStaticFriction(), 9);

  m.bouncinessMode(PHYS_MTRL_MULTIPLY).frictionMode(PHYS_MTRL_MAXIMUM);
  EXPECT_EQ(kit.getRestitutionCombineMode(), KIT_COMBINE_MULTIPLY);
  EXPECT_EQ(kit.getFrictionCombineMode(), KIT_COMBINE_MAX);
  // Modes outside the known range are ignored, and the ones set before stay.
  m.bouncinessMode(7).frictionMode(-1);
  EXPECT_EQ(kit.getRestitutionCombineMode(), KIT_COMBINE_MULTIPLY);
  EXPECT_EQ(kit.getFrictionCombineMode(), KIT_COMBINE_MAX);
}

TEST_F(PhysMtrlTest, BuiltInMaterials) {
  const PhysMtrl &d = Physics.defaultMaterial, &move = Physics.ctrlMoveMaterial, &stand = Physics.ctrlStandMaterial;
  EXPECT_EQ(d.bounciness(), 0.3f);
  EXPECT_EQ(d.frictionStatic(), 1.2f);
  EXPECT_EQ(d.frictionDynamic(), 1.0f);
  EXPECT_EQ(d.kit()->getRestitutionCombineMode(), KIT_COMBINE_AVERAGE);
  // Stand mode 1: the moving controller slides without friction.
  EXPECT_EQ(move.frictionStatic(), 0);
  EXPECT_EQ(move.kit()->getFrictionCombineMode(), KIT_COMBINE_MULTIPLY);
  EXPECT_EQ(move.kit()->getRestitutionCombineMode(), KIT_COMBINE_MULTIPLY);
  EXPECT_EQ(stand.frictionStatic(), 12);
  EXPECT_EQ(stand.frictionDynamic(), 12);
  EXPECT_EQ(stand.kit()->getFrictionCombineMode(), KIT_COMBINE_MAX);
  for (const PhysMtrl *m : {&d, &move, &stand}) {
    EXPECT_EQ(m->density(), 1);
    EXPECT_EQ(m->kit()->userData, m);
  }

  // Only the kit materials go; the three engine materials remain, so the references above stay
  // valid.
  Physics.del();
  EXPECT_EQ(d.kit(), nullptr);
  EXPECT_EQ(move.kit(), nullptr);
  EXPECT_EQ(stand.kit(), nullptr);
  // With 0 in place of the fixture's 1, the moving controller gets friction 2.5 and averages it.
  Physics.create(u"Bin", 0, false);
  EXPECT_EQ(move.frictionStatic(), 2.5f);
  EXPECT_EQ(move.frictionDynamic(), 2.5f);
  EXPECT_EQ(move.kit()->getFrictionCombineMode(), KIT_COMBINE_AVERAGE);
}

TEST_F(PhysMtrlTest, DelGivesTheKitMaterialBackExceptForTheDefault) {
  KitMaterial *kit = Physics.defaultMaterial.kit();
  // Other materials fall back on the default one, so del() must leave its kit material in place.
  Physics.defaultMaterial.del();
  EXPECT_EQ(Physics.defaultMaterial.kit(), kit);
  EXPECT_EQ(kit->userData, &Physics.defaultMaterial);

  PhysMtrl m;
  m.reset();
  ASSERT_NE(m.kit(), nullptr);
  m.del();
  EXPECT_EQ(m.kit(), nullptr);
  m.del();  // twice is harmless
}

// A plain TEST, because the fixture would create physics first.
TEST(PhysMtrlUncreatedTest, WithoutPhysicsOnlyValuesAreKept) {
  ASSERT_FALSE(Physics.created());
  PhysMtrl m;
  EXPECT_EQ(m.bounciness(), -1);  // fresh: nothing set yet
  EXPECT_EQ(m.density(), -1);
  ASSERT_TRUE(Load(m, Phmt().bytes()));
  EXPECT_EQ(m.kit(), nullptr);
  EXPECT_EQ(m.frictionStatic(), 0.6f);
  m.bouncinessMode(PHYS_MTRL_MAXIMUM);  // no kit material: nothing to set

  Physics.create(u"Bin", 1, false);
  m.reset();
  EXPECT_NE(m.kit(), nullptr);
  ExpectDefaults(m);
  Physics.del();
  EXPECT_EQ(m.kit(), nullptr);  // released with the kit, without a dangling pointer
  m.del();
}

TEST_F(PhysMtrlTest, CacheLoadsByFileNameAndPhysicsDelEmptiesIt) {
  Ko::Test::TempFolder folder;
  std::vector<Byte> bytes = Phmt().bytes();
  {
    // The inner block closes the stream, so the whole record is on disk before the cache reads it.
    std::ofstream out(folder.path("wood.phmt"), std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  }
  PhysMtrl *wood = PhysMtrls.acquire(folder.name("wood.phmt"));
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->bounciness(), 0.5f);
  EXPECT_EQ(wood->density(), 2);
  ASSERT_NE(wood->kit(), nullptr);
  EXPECT_EQ(PhysMtrls.acquire(folder.name("missing.phmt")), nullptr);

  PhysMtrl lone;
  EXPECT_FALSE(lone.load(folder.name("missing.phmt")));
  ExpectDefaults(lone);

  EXPECT_GE(PhysMtrls.count(), 1);
  // The cached material goes with the cache, so `wood` must not be used after this.
  Physics.del();
  EXPECT_EQ(PhysMtrls.count(), 0);
}

// A material load holds the cache's lock while it takes the physics lock for its kit material;
// shutting physics down must take the two the same way round, or both wait for good.
TEST_F(PhysMtrlTest, ShuttingPhysicsDownTakesTheLocksInTheOrderOfALoad) {
  std::atomic<Bool> shutting{false}, got_physics{false};
  // Needs no atomic: the loader writes it before it ends, and it is read only after the join.
  Bool in_time = false;
  std::thread loader([&] {
    PhysMtrls.lock();  // as a load holds it
    while (!shutting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the shut-down is under way
    // The write lock is tried on a thread of its own, so the loader can stop waiting and release
    // the cache's lock even when the writer is stuck.
    std::thread writer([&] {
      Physics.lock.enterWrite();
      got_physics = true;
      Physics.lock.leaveWrite();
    });
    // Waiting for good would be the deadlock; after a while the cache lock goes anyway.
    for (Int i = 0; i < 400 && !got_physics; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Recorded before the cache's lock goes: after that the writer could get through even with the
    // wrong lock order. The loop above waits at most 400 * 5 ms, about 2 s.
    in_time = got_physics;
    PhysMtrls.unlock();
    // The writer uses locals of the test by reference, so it has to end first.
    writer.join();
  });
  // Set just before the shut-down, so that the loader's 50 ms pause gives Physics.del() time to
  // reach its locks.
  shutting = true;
  Physics.del();
  loader.join();
  EXPECT_TRUE(in_time);
  EXPECT_FALSE(Physics.created());
}
}  // namespace
}  // namespace Ko
