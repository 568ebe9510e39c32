// Staging the current character from scripts: walking to a new point, actions now, checked and
// later, the run and stay flags, animations under the state's level, the hooker's murder, removal
// from play and the deaths.
#include <gtest/gtest.h>

#include "character_functions_support.h"
#include "game/ai/action.h"
#include "game/ai/delayed_actions.h"
#include "game/ai/virtual_target.h"
#include "game/characters/animation_catalogue.h"
#include "game/characters/character_state.h"
#include "support/utf8_text.h"

namespace {
using namespace CharacterScriptTest;
using ScriptTest::Results;

using Ko::Test::Text;

// Stages characters from scripts and checks the actions, flags and links left on them. Select sets
// the character that the Chr functions act on; Run, Results and Count then execute a snippet for
// its effects, its returned values or their number. Most checks read the character's ai.actions,
// where the newest action is last, while delayed ones go to a global controller first. The murder
// functions do not use the selection: they take names, the open guest card or all guests.
class ScriptActions : public Fixture {
 protected:
  // The delayed actions are global, so they are emptied on both sides of a test. The animation
  // catalogue is built once and then shared by the tests that follow.
  void SetUp() override {
    Fixture::SetUp();
    delayedActionController.clear();
    if (!AnimationCatalogue.count()) buildAnimationCatalogue();
  }
  void TearDown() override {
    delayedActionController.clear();
    Fixture::TearDown();
  }
  // Gives an empty key when there is no action, so a comparison fails cleanly instead of reading
  // the last entry of an empty list.
  static std::string TopKey(Character &c) { return c.ai.actions.count() ? Text(c.ai.actions.last().prototype->key) : ""; }
};

TEST_F(ScriptActions, AMoveNeedsThreeNumbersAndWalksToANewTargetKeyedByItsId) {
  Select(first);
  // With two numbers nothing may be left behind, neither an action nor an unused target.
  EXPECT_EQ(Count("ChrMoveTo(1, 2)"), 0);
  EXPECT_EQ(virtualTargets.count(), 0);
  EXPECT_EQ(first->ai.actions.count(), 0);

  Run("ChrMoveTo(1, 2, 3)");
  ASSERT_EQ(first->ai.actions.count(), 1);
  Action &move = first->ai.actions.last();
  EXPECT_EQ(TopKey(*first), "moveTo");
  ASSERT_EQ(virtualTargets.count(), 1);
  // The cast gives null if the action's target is of another kind, which the next check catches
  // before it is used.
  VirtualTarget *target = dynamic_cast<VirtualTarget *>(move.target.get());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target, &virtualTargets[0]);
  EXPECT_EQ(target->position, Vec(1, 2, 3));
  EXPECT_EQ(Text(target->name), Text(move.extra.text));
  // The action's text is also the target's key, so the target can be found again by that text.
  EXPECT_EQ(virtualTargets.find(move.extra.text), target);
}

TEST_F(ScriptActions, AnAddedActionReturnsItsStartAndACheckedOneIsFailedAtOnce) {
  Select(first);
  // An unknown action key answers false and adds no record.
  EXPECT_EQ(Results("ChrAddAction('none')"), (Strings{"b:false"}));
  EXPECT_EQ(first->ai.actions.count(), 0);

  EXPECT_EQ(Results("ChrAddAction('Vanish', 'door')"), (Strings{"b:true"}));
  ASSERT_EQ(first->ai.actions.count(), 1);
  EXPECT_EQ(Text(first->ai.actions.last().extra.text), "door");

  // The lower-case key still finds Vanish. The answer is that of the start; the action is then
  // finished straight away but stays in the list, which therefore grows to two.
  EXPECT_EQ(Results("ChrCheckAction('vanish')"), (Strings{"b:true"}));
  ASSERT_EQ(first->ai.actions.count(), 2);
  EXPECT_EQ(first->ai.actions.last().finished, 1);

  // An unconscious owner: the start fails and the record stays as the failed start left it,
  // failed once.
  second->awake = 0;
  Select(second);
  EXPECT_EQ(Results("ChrAddAction('Vanish')"), (Strings{"b:false"}));
  EXPECT_EQ(Results("ChrCheckAction('Vanish')"), (Strings{"b:false"}));
  // Both failed starts keep their record, one from each call.
  ASSERT_EQ(second->ai.actions.count(), 2);
  EXPECT_EQ(second->ai.actions.last().finished, 1);
  int failures = 0;
  // Adds one for each log line that begins with the prefix. Two calls give two lines, so the
  // checked call does not log its failure a second time.
  for (Int i = 0; i < second->log.count(); ++i) failures += Text(second->log[i]).rfind("Action failed:", 0) == 0;
  EXPECT_EQ(failures, 2);

  Select(nullptr);
  EXPECT_EQ(Results("ChrAddAction('Vanish')"), (Strings{"b:false"}));
}

TEST_F(ScriptActions, ADelayedActionIsScheduledAndStillFalse) {
  // The answer is false for a scheduled action and for an unknown key alike, so the number of
  // entries is what tells them apart.
  Select(cook);
  EXPECT_EQ(Results("ChrAddActionDelayed(2, 'Vanish', 'door')"), (Strings{"b:false"}));
  ASSERT_EQ(delayedActionController.entries.count(), 1);
  const DelayedAction &entry = delayedActionController.entries[0];
  EXPECT_EQ(entry.character.get(), cook);
  EXPECT_EQ(entry.delay, 2);
  EXPECT_EQ(entry.stopFirst, 1);
  // The extra argument 'door' is not carried into the entry, unlike with ChrAddAction.
  EXPECT_FALSE(entry.text.is());
  EXPECT_EQ(cook->ai.actions.count(), 0);
  EXPECT_EQ(Results("ChrAddActionDelayed(2, 'none')"), (Strings{"b:false"}));
  EXPECT_EQ(delayedActionController.entries.count(), 1);
}

TEST_F(ScriptActions, FlagsAnswerForTheirOwnKindOfCharacter) {
  // The rows run in order on the same characters, so a call without an argument reads what an
  // earlier row stored. A number such as 1 counts as true. The cook's second row shows that the
  // flag handed back was not kept.
  struct Case {
    ChrBase *who;
    const char *call;
    Strings results;
  } cases[] = {
      {nullptr, "ChrRun()", {}},
      {nullptr, "ChrRun(true)", {}},
      {first, "ChrRun()", {"b:false"}},
      {first, "ChrRun(1)", {"b:true"}},
      {first, "ChrRun()", {"b:true"}},
      {cook, "ChrForceStay(true)", {"b:true"}},  // a worker: the argument back
      {cook, "ChrForceStay()", {"b:false"}},
      {second, "ChrForceStay(true)", {"b:true"}},
      {second, "ChrForceStay()", {"b:true"}},
  };
  for (const Case &c : cases) {
    Select(c.who);
    EXPECT_EQ(Results(c.call), c.results) << c.call;
  }
  EXPECT_EQ(first->running, 1);
  // The flag that ChrForceStay sets on a guest is tenancyLocked; the first guest, who was not
  // asked, keeps 0.
  EXPECT_EQ(second->tenancyLocked, 1);
  EXPECT_EQ(first->tenancyLocked, 0);
  Select(nullptr);
  EXPECT_EQ(Count("ChrRun()"), 0);
}

TEST_F(ScriptActions, AnAnimationPlaysOnlyBelowStateLevelThree) {
  class Level : public CharacterStateBase {
   public:
    explicit Level(Int level) : CharacterStateBase(u"level") { priority = level; }
  } two(2), three(3);
  const AnimationEntry *yelling = findAnimation(String(u"yelling"));
  ASSERT_NE(yelling, nullptr);
  Select(first);
  first->ai.state.current = &three;
  Run("PlayAnim('yelling')");
  EXPECT_EQ(first->ai.actions.count(), 0);
  first->ai.state.current = &two;
  // An unknown name and a number add nothing, so the single action comes from ChrPlayAnim, which
  // does the same as PlayAnim.
  Run("PlayAnim('nothing') PlayAnim(5) ChrPlayAnim('yelling')");
  ASSERT_EQ(first->ai.actions.count(), 1);
  EXPECT_EQ(TopKey(*first), "playAnimation");
  EXPECT_EQ(first->ai.actions.last().extra.id, yelling->animationId);
  // The two states are locals of this test, so the character must let go of them before they end.
  first->ai.state.current = nullptr;

  Run("ChrScriptAction('after', 'yelling') ChrScriptAction(7, 'nothing')");
  // Unlike PlayAnim, this adds an action even for bad arguments, with the text or the animation id
  // left unset.
  ASSERT_EQ(first->ai.actions.count(), 3);
  EXPECT_EQ(TopKey(*first), "playScript");
  EXPECT_EQ(Text(first->ai.actions[1].extra.text), "after");
  EXPECT_EQ(first->ai.actions[1].extra.id, yelling->animationId);
  EXPECT_FALSE(first->ai.actions[2].extra.text.is());
  EXPECT_FALSE(first->ai.actions[2].extra.id.valid());

  Run("ChrVanish(3)");
  EXPECT_EQ(TopKey(*first), "Vanish");
  EXPECT_EQ(first->ai.actions.last().waitTimer, 3);
  Run("ChrClearActions() ChrTeleportTo(5, 0, 7) ChrSetDefaultState('sleeping') ChrCustomAI()");
  EXPECT_EQ(first->ai.actions.count(), 0);
  EXPECT_EQ(static_cast<const TulObject *>(first)->pos(), Vec(5, 0, 7));
  EXPECT_EQ(Text(first->defaultState), "sleeping");
  // Setting the default state switches the current state key as well.
  EXPECT_EQ(Text(first->ai.state.currentKey), "sleeping");
  EXPECT_EQ(first->ai.customAI, 1);
}

TEST_F(ScriptActions, TheHookerMurdersInARoomWithScreenAndBed) {
  EXPECT_EQ(Count("hookerMurder('Ida')"), 0);
  EXPECT_EQ(Count("hookerMurder('Ida', 'Nobody')"), 0);
  // The victim's name comes back even when no murder is started, so the result does not tell
  // whether it happened; the action list does.
  EXPECT_EQ(Results("hookerMurder('Ida', 'Tam')"), (Strings{"s:Tam"}));
  EXPECT_EQ(tenant->ai.actions.count(), 0);  // no screen and bed
  tavern->object(Vec(10, 0, 10), {u"changingScreens"});
  tavern->object(Vec(12, 0, 12), {u"vedetaBeds"});
  EXPECT_EQ(Results("hookerMurder('Ida', 'Tam')"), (Strings{"s:Tam"}));
  ASSERT_EQ(tenant->ai.actions.count(), 1);
  EXPECT_EQ(TopKey(*tenant), "hookerMurder");
  // Both guests answer to Tam, so the name alone does not settle which of them is meant.
  EXPECT_EQ(tenant->ai.actions.last().target.get(), second);  // the last guest of the name
}

TEST_F(ScriptActions, ARemovedTenantGivesUpTheRoomAndLeaves) {
  // The guest card open on the tenant, the worker card on the cook.
  guiGuest.guest.set(tenant);
  guiGuest.open_ = 1;
  guiWorker.worker = cook;
  guiWorker.open_ = 1;
  Resident &lady = *tenant->resident;
  lady.visiting = 1;
  // Kept because removal gives the guest a new id.
  const UID id = tenant->id();
  Select(tenant);
  // The added action gives the removal something to clear.
  Run("ChrAddAction('Vanish') ChrRemove()");
  EXPECT_EQ(guiGuest.guest.pointer(), nullptr);
  EXPECT_EQ(guiGuest.open_, 0);
  EXPECT_EQ(guiWorker.worker, cook);  // the other card keeps its character
  EXPECT_EQ(guiWorker.open_, 1);
  // The character is marked for removal and not yet deleted, so its fields can still be read
  // below.
  EXPECT_EQ(tenant->removalPending, 1);
  EXPECT_EQ(tenant->ai.customAI, 1);
  EXPECT_EQ(tenant->ai.actions.count(), 0);
  EXPECT_EQ(tenant->rentedRoom, -1);
  EXPECT_EQ(Text(tenant->defaultState), "wonderGuest");
  // The rental is held on both sides, by the guest's rentedRoom and the room's renter, and both
  // must be undone.
  EXPECT_FALSE(room->renter.valid());
  EXPECT_EQ(lady.visiting, 0);      // the visit is booked
  EXPECT_NE(tenant->id(), id);      // and the guest is another
  // The selection is dropped too, so later script calls do not act on the removed character. That
  // is why the cook has to be selected next.
  EXPECT_EQ(ScriptCharacter(), nullptr);

  Select(cook);
  Run("ChrRemove()");
  EXPECT_EQ(cook->removalPending, 1);
  EXPECT_EQ(guiWorker.worker, nullptr);
  EXPECT_EQ(guiWorker.open_, 0);
}

TEST_F(ScriptActions, MurderKillsTheGuestOfTheOpenCardAndMurderAllEveryGuest) {
  // Without an open guest card there is no victim and nothing happens.
  Run("Murder()");
  for (::Guest *g : {first, second, tenant}) EXPECT_EQ(g->ai.actions.count(), 0);
  guiGuest.guest.set(second);  // the card open on the second guest
  guiGuest.open_ = 1;
  Run("Murder()");
  EXPECT_EQ(TopKey(*second), "dying");
  EXPECT_EQ(first->ai.actions.count(), 0);
  Run("MurderAll()");
  // The second guest is already dying from the call before and must still be so on top; the cook,
  // a worker, is spared.
  for (::Guest *g : {first, second, tenant}) EXPECT_EQ(TopKey(*g), "dying");
  EXPECT_EQ(cook->ai.actions.count(), 0);
}
}  // namespace
