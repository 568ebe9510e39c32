// Scripts bringing guests, residents, special guests and animals into the tavern.
#include <gtest/gtest.h>

#include "character_functions_support.h"
#include "game/characters/animal.h"
#include "game/characters/portal.h"
#include "game/characters/social_group.h"
#include "game/content/special_guests.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/guest_bodies.h"

namespace {
using namespace CharacterScriptTest;
using ScriptTest::Results;

// Spawns guests and animals through scripts and checks who arrived, by which entrance, and whom
// the call left selected. Guests need an open portal, so each guest test sets up its own, and new
// arrivals are found at the end of the global Guests list. The social groups and body models
// prepared in SetUp supply what a spawned guest is made from, and a loader hook does the same for
// the animals.
class ScriptSpawns : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    installSocialGroupHooks();
    createSocialGroups();
    bodies.scenarioModels();
  }
  // The animals go before the base teardown drops the tavern, which provides the physics world for
  // their bodies.
  void TearDown() override {
    scenario.socialGroups.clear();
    Animals.clear();
    Fixture::TearDown();
  }
  static void Run(const char *source) {
    Script s;
    s.key = u"spawns";
    s.source = source;
    EXPECT_TRUE(s.run()) << source;
  }
  // Null both when nothing is selected and when the selected thing is not a Character.
  static Character *Current() { return dynamic_cast<Character *>(scriptList.currentCharacter.get()); }

  Ko::Test::PlaceholderAssets assets;
  Ko::Test::GuestBodies bodies;
};

TEST_F(ScriptSpawns, AGuestOfAGroupComesThroughARandomEntranceWhenTheNameIsUnknown) {
  Portal &left = tavern->portal(Vec(3, 0, 4), true);
  left.name_ = u"Left";
  // Repeated because the gold is random, from 20 to 100. The entrance is certain, as Left is the
  // only portal. The guests of earlier rounds stay, so the count is taken anew each time.
  for (int round = 0; round < 20; ++round) {
    const Int before = Guests.count();
    Run("SpawnGuest('Distressed', 'nowhere')");
    ASSERT_EQ(Guests.count(), before + 1);
    ::Guest &g = Guests[Guests.count() - 1];
    EXPECT_EQ(Current(), &g);
    EXPECT_EQ(g.entrance.get(), static_cast<TulObject *>(&left));
    EXPECT_GE(g.gold, 20);
    EXPECT_LE(g.gold, 100);
    EXPECT_EQ(g.validResident()->socialGroup, u"Distressed");
  }
  // An unknown group brings nobody and clears the selection.
  Run("SpawnGuest('no such group')");
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(ScriptSpawns, AResidentAlreadyPresentIsSelectedElseSpawnedAndTheResultIsTrueEvenWhenNobodyCame) {
  tavern->portal(Vec(3, 0, 4), true);
  Select(nullptr);
  // False means the resident was already there. Of the twin's two guests this selects the first,
  // whereas SetGuest takes the last.
  EXPECT_EQ(Results("SpawnResident('twin')"), (Strings{"b:false"}));
  EXPECT_EQ(Current(), first);

  Resident &visitor = AddResident(u"aunt", u"Ama", u"Distressed");
  EXPECT_EQ(Results("SpawnResident('aunt')"), (Strings{"b:true"}));
  ::Guest *aunt = asGuest(Current());
  ASSERT_NE(aunt, nullptr);
  EXPECT_EQ(aunt->validResident(), &visitor);
  // The guest is removed and the visiting mark reset, so that the same resident can be spawned a
  // second time.
  Guests.removeElement(aunt);
  visitor.visiting = 0;
  EXPECT_EQ(Results("SpawnResident('aunt')"), (Strings{"b:true"}));
  EXPECT_NE(Current(), nullptr);

  EXPECT_EQ(Results("SpawnResident('nobody')"), (Strings{"b:true"}));
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(ScriptSpawns, SpecialGuestsComeOnlyThroughAnOpenEntranceAndAreCountedByKind) {
  buildSpecialGuests();
  // Called again because SetUp's call ran before the special guests were built.
  bodies.scenarioModels();
  tavern->portal(Vec(3, 0, 4), false);
  const Int before = Guests.count();
  Select(cook);
  // The only portal is closed, so nobody comes and the cook stays selected.
  Run("SpawnBard() SpawnVedeta() SpawnAdventurer() SpawnSpecial('bard')");
  EXPECT_EQ(Guests.count(), before);
  EXPECT_EQ(Current(), cook);

  tavern->portal(Vec(5, 0, 4), true);
  Run("SpawnBard()");
  ASSERT_EQ(Guests.count(), before + 1);
  // SpawnBard leaves the selection alone, while SpawnSpecial below selects the guest it brings.
  EXPECT_EQ(Current(), cook);
  ::Guest &bard = Guests[Guests.count() - 1];
  EXPECT_EQ(bard.validResident()->special, u"bard");
  Run("SpawnSpecial('bard')");
  ASSERT_EQ(Guests.count(), before + 2);
  ::Guest &tenantBard = Guests[Guests.count() - 1];
  EXPECT_EQ(Current(), &tenantBard);
  tenantBard.rentedRoom = room->id;

  // Passing false counts every bard, here 2. Without it only guests renting a room count, which is
  // the one given a room above.
  EXPECT_EQ(Results("SpecialGuestNumber('bard', false)"), (Strings{"i:2"}));
  EXPECT_EQ(Results("SpecialGuestNumber('BARD')"), (Strings{"i:1"}));
  EXPECT_EQ(Results("SpecialGuestNumber('lady')"), (Strings{"i:1"}));  // the fixture's tenant
  EXPECT_EQ(Results("SpecialGuestNumber()"), (Strings{"i:0"}));
}

// Every animal drawn with the rat's body.
Bool AnimalObject(Object &object, const String &name, void *) {
  Bool animal = false;
  // Object names arrive as the text form of their id, so the ids are compared as text. Any other
  // object is declined by returning false.
  for (const UID &id : {AssetIds::Object::animal_chicken, AssetIds::Object::animal_rat, AssetIds::Object::animal_horse,
                        AssetIds::Object::animal_griffon})
    if (name == id.toText()) animal = true;
  if (!animal) return false;
  object.del();
  object.mesh.set(AssetIds::Mesh::animal_ratBody, nullptr);
  return true;
}

TEST_F(ScriptSpawns, AnimalsStandAtThreeNumbersElseInASpawnArea) {
  // The hook has to be in place before the first animal asks for its Object.
  Objects.setLoadUser(AnimalObject, nullptr);
  tavern->door(CellKey(12, 0, 12), CellKey(14, 0, 12));
  // Two numbers do not make a position, so the chicken is put in a spawn area. The bounds checked
  // below, 10 to 12 on both axes, are those of the fixture's room.
  Run("SpawnChicken(1, 2)");
  ASSERT_EQ(Animals.count(), 1);
  const Vec at = Animals[0].pos();
  EXPECT_GE(at.x, 10);
  EXPECT_LE(at.x, 12);
  EXPECT_GE(at.z, 10);
  EXPECT_LE(at.z, 12);
  Run("SpawnRat(7, 0, 9) SpawnHorse(1, 0, 1) SpawnGriffon(2, 0, 2)");
  ASSERT_EQ(Animals.count(), 4);
  // Three numbers are used exactly as x, y and z. Animals are listed in the order of the calls, so
  // index 1 is the rat and 3 the griffon.
  EXPECT_EQ(Animals[1].pos(), Vec(7, 0, 9));
  EXPECT_EQ(Animals[3].pos(), Vec(2, 0, 2));
}
}  // namespace
