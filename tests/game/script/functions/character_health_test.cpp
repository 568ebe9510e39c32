// Needs, moods, traits, the hand, sicknesses and positive statuses from scripts, and the
// undressing of the character clicked last.
#include <gtest/gtest.h>

#include <set>

#include "character_functions_support.h"
#include "engine/math/random.h"
#include "game/ai/need.h"
#include "game/characters/inventory.h"
#include "game/characters/status_catalogue.h"
#include "game/characters/trait.h"
#include "game/base/modes.h"
#include "game/tavern/tavern_records.h"
#include "support/utf8_text.h"

namespace {
using namespace CharacterScriptTest;
using ScriptTest::Results;

using Ko::Test::Text;

// Runs script calls against the fixture's tavern and reads the outcome straight from the character
// objects, the gold and the cost statistics. Functions that act on one character need Select first
// and answer false or do nothing for the wrong kind, while infections and positive effects reach
// the tavern's people whoever is selected. ChrUndress follows modePlay.pickedCharacter instead.
// The catalogues, statistics and gold are globals, so SetUp gives them known contents and TearDown
// undoes what a test changed in them.
class ScriptHealth : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    buildWorkerTraitCatalogue();
    buildNeedCatalogue();
    // With these two catalogues empty, names such as 'x' and 'song' have no definition, which the
    // sickness and status tests count on.
    sicknessCatalogue.clear();
    positiveStatusCatalogue.clear();
    statistics.clear();
    tavernState.gold = 1000;
  }
  // The picked character is let go before the base teardown destroys the tavern that owns it. The
  // trait catalogue is built anew because one test rewrites the profession of its definitions.
  void TearDown() override {
    modePlay.pickedCharacter.clear();
    sicknessCatalogue.clear();
    positiveStatusCatalogue.clear();
    statistics.clear();
    tavernState.gold = 0;
    buildWorkerTraitCatalogue();
    Fixture::TearDown();
  }
  // Counts entries instead of stopping at the first, so a key held twice shows as 2. The
  // comparison is exact in letter case, unlike the script functions.
  static int Held(const Character &c, const char *key) {
    int n = 0;
    for (Int i = 0; i < c.traits.count(); ++i) n += Text(c.traits[i].key) == key;
    return n;
  }
};

TEST_F(ScriptHealth, TraitsAddRemoveAndTestIgnoringLetterCase) {
  struct Case {
    ChrBase *who;
    const char *call;
    Strings results;
  } cases[] = {
      {first, "ChrAddTrait('smoker')", {"b:false"}},  // guests hold no worker traits
      {first, "ChrHaveTrait('smoker')", {"b:false"}},
      {cook, "ChrAddTrait('smoker')", {"b:true"}},
      {cook, "ChrAddRandomTrait('smoker')", {"b:true"}},  // a second entry of the key
      {cook, "ChrHaveTrait('SMOKER')", {"b:true"}},
      {cook, "ChrAddTrait('nosuch')", {"b:false"}},
      {cook, "ChrRemoveTrait('Smoker')", {"b:true"}},
      {cook, "ChrHaveTrait('smoker')", {"b:true"}},
      {cook, "ChrRemoveRandomTrait()", {"b:true"}},
      {cook, "ChrRemoveRandomTrait()", {"b:false"}},  // none left
      {cook, "ChrHaveTrait('smoker')", {"b:false"}},
  };
  // The rows share the characters' state, so their order matters. The cook reaches two smoker
  // entries, ChrRemoveTrait takes one of them, the key is therefore still found, and the random
  // removal takes the other.
  for (const Case &c : cases) {
    Select(c.who);
    EXPECT_EQ(Results(c.call), c.results) << c.call;
  }
  Select(guard);
  // Six entries are the limit, and repeats of one key count towards it. The seventh is refused
  // whether it is named or drawn.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Results("ChrAddTrait('gossiper')"), (Strings{"b:true"}));
  EXPECT_EQ(Results("ChrAddTrait('smoker')"), (Strings{"b:false"}));
  EXPECT_EQ(Results("ChrAddRandomTrait()"), (Strings{"b:false"}));
  EXPECT_EQ(guard->traits.count(), 6);
}

TEST_F(ScriptHealth, ARandomTraitIsNeverOneTheWorkerHasOrIsExcludedFrom) {
  Select(cook);
  for (UInt seed = 1; seed <= 1000; ++seed) {
    // Each pass must start from smart alone. Without the clear, the second pass would hold smart
    // twice and fail the count below.
    cook->traits.clear();
    Results("ChrAddTrait('smart')");
    // Seeding from the pass number makes each draw repeatable, and the seed printed on failure
    // names the draw to replay.
    Random.seed(UID(seed, 7, 11, 13));
    ASSERT_EQ(Results("ChrAddRandomTrait()"), (Strings{"b:true"}));
    ASSERT_EQ(Held(*cook, "dull"), 0) << seed;
    ASSERT_EQ(Held(*cook, "smart"), 1) << seed;
  }
  // The exclusion between smart and dull binds only the random draw: adding dull by name succeeds
  // although the cook still holds smart.
  EXPECT_EQ(Results("ChrAddTrait('dull')"), (Strings{"b:true"}));
  EXPECT_EQ(Held(*cook, "dull"), 1);

  // Every definition held or ruled out: nothing to draw.
  cook->traits.clear();
  std::set<std::string> keys;
  for (Int i = 0; i < WorkerTraitCatalogue.count(); ++i) keys.insert(Text(WorkerTraitCatalogue[i].key));
  // The cook's profession is cook1, so tying each definition to bard1 rules all of them out. The
  // cook holds no trait here, so the refusal cannot come from the limit of six.
  for (Int i = 0; i < WorkerTraitCatalogue.count(); ++i) WorkerTraitCatalogue[i].profession = u"bard1";
  EXPECT_EQ(Results("ChrAddRandomTrait()"), (Strings{"b:false"}));
  EXPECT_EQ(cook->traits.count(), 0);
  // At least three different keys are needed for the thousand draws above to have had a real
  // choice.
  EXPECT_GT(keys.size(), 2u);
}

TEST_F(ScriptHealth, NeedsAndMoodsNeedAKnownKeyAndThreeArguments) {
  Select(first);
  // An unknown key and a missing one are both ignored without a script error.
  Run("ChrAddNeed('none') ChrAddNeed()");
  EXPECT_EQ(first->needs.count(), 0);
  Run("ChrAddNeed('Eat')");
  ASSERT_EQ(first->needs.count(), 1);
  EXPECT_EQ(Text(first->needs[0].key), "Eat");
  EXPECT_NE(first->needs[0].base, nullptr);
  Run("ChrAddMood('happy', 5)");
  EXPECT_EQ(first->moods.count(), 0);
  // Two arguments add nothing, three do. The value is cut to a whole number, 5.7 to 5, and a third
  // argument of 0 sets the permanent flag.
  Run("ChrAddMood('happy', 5.7, 0)");
  ASSERT_EQ(first->moods.count(), 1);
  EXPECT_EQ(first->moods[0].value, 5);
  EXPECT_EQ(first->moods[0].permanent, 1);
  Run("ChrClearNeeds() ChrClearMood()");
  EXPECT_EQ(first->needs.count(), 0);
  EXPECT_EQ(first->moods.count(), 0);
}

TEST_F(ScriptHealth, AnItemGoesIntoTheFirstHand) {
  createPropCatalogue();
  ASSERT_GT(PropCatalogue.count(), 0);
  // The first catalogue entry will do, whichever prop it is, so the test does not depend on a
  // particular key.
  const String key = PropCatalogue.key(0);
  // The prop's placeholder object is empty: it is given a mesh to show.
  CacheRef<Object> prop(PropCatalogue[0].model);
  prop->mesh.set(AssetIds::Mesh::guest_mug, nullptr);
  Select(cook);
  Run("ChrAddItem('no such prop')");
  EXPECT_FALSE(cook->rightHand.model.is());
  Run((std::string("ChrAddItem('") + Text(key) + "')").c_str());
  EXPECT_EQ(cook->rightHand.model.get(), prop->mesh.get());
  EXPECT_FALSE(cook->leftHand.model.is());
  // Given without a visibility bit, the whole mesh shows.
  EXPECT_FALSE(cook->rightHandMask.used);
  cook->rightHand.model.clear();
  prop->mesh.clear();
}

TEST_F(ScriptHealth, InfectionsHealingAndThePhysician) {
  // Three calls leave two entries on each worker, because the second 'x' finds the sickness
  // already there. Guests are not infected.
  Run("Infect('x') Infect('X2') Infect('x')");
  for (::Worker *w : {cook, guard}) {
    ASSERT_EQ(w->sicknesses.count(), 2);
    EXPECT_EQ(Text(w->sicknesses[0].key), "x");
    EXPECT_EQ(w->sicknesses[0].pool.count(), 0);  // an empty sickness of that name
  }
  EXPECT_EQ(first->sicknesses.count(), 0);
  Run("AddMaxCure()");
  EXPECT_EQ(cook->sicknesses[1].cure, 1.0f);

  Select(cook);
  // Healing touches the selected worker only, so the guard keeps both sicknesses.
  Run("Heal()");
  EXPECT_EQ(cook->sicknesses.count(), 0);
  EXPECT_EQ(guard->sicknesses.count(), 2);
  Run("goToPhysician()");  // healthy: it still costs
  // The visit costs 150: 1000 - 150 = 850, and the same 150 is booked in the statistics under cost
  // 8.
  EXPECT_EQ(tavernState.gold, 850);
  ASSERT_NE(statistics.costs.find(8), nullptr);
  EXPECT_EQ(statistics.costs.find(8)->today(), 150);
  // With a guest selected neither call does anything, so the gold stays at 850.
  Select(first);
  Run("goToPhysician() Heal()");
  EXPECT_EQ(tavernState.gold, 850);

  // A guest is still selected, yet the cook falls ill, since infections ignore the selection. The
  // cook was healed above, so the two entries are the hangover and the one from Infect without a
  // name.
  Run("InfectWithHangover() Infect()");
  EXPECT_EQ(Text(cook->sicknesses[0].key), "Hangover");
  EXPECT_EQ(cook->sicknesses.count(), 2);
}

TEST_F(ScriptHealth, PositiveEffectsReachWorkersAndGuests) {
  Run("AddPositiveEffect()");  // an empty catalogue draws nothing
  EXPECT_EQ(cook->positiveStatuses.count(), 0);
  // The first call gives the status to everyone, and the second finds it already held, so the
  // count stays at 1.
  Run("AddPositiveEffect('song') AddPositiveEffect('song')");
  for (Character *c : {static_cast<Character *>(cook), static_cast<Character *>(guard), static_cast<Character *>(first),
                       static_cast<Character *>(tenant)}) {
    ASSERT_EQ(c->positiveStatuses.count(), 1);
    EXPECT_EQ(Text(c->positiveStatuses[0].key), "song");
  }
  Run("AddPositiveEffect()");  // drawn from the one entry there is now
  EXPECT_EQ(second->positiveStatuses.count(), 1);
}

TEST_F(ScriptHealth, UndressingActsOnTheCharacterClickedLast) {
  EXPECT_EQ(Results("ChrUndress()"), (Strings{"s:"}));
  modePlay.pickedCharacter.set(tenant);
  Select(first);  // the script character does not count
  EXPECT_EQ(Results("ChrUndress()"), (Strings{"s:"}));
  // The same call leaves different marks: the tenant, whose kind is lady, gets a body draw mask of
  // 8, while the plain guest below gets the undressed flag. The returned text is empty in both
  // cases, as it is with nobody picked.
  EXPECT_EQ(tenant->bodyDrawMask, 8);
  EXPECT_EQ(first->undressed, 0);
  modePlay.pickedCharacter.set(second);
  Run("ChrUndress()");
  EXPECT_EQ(second->undressed, 1);
}
}  // namespace
