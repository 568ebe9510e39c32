// Choosing the current script character: by resident key or worker name, at random among
// guests, tenants and workers, and as the running scripted event's target.
#include <gtest/gtest.h>

#include <set>

#include "character_functions_support.h"

namespace {
using namespace CharacterScriptTest;
using ScriptTest::Results;

// Calls the selecting functions and reads the result through ScriptCharacter. The rule on a miss
// differs between them: SetGuest, SetWorker and EditWorker clear the selection, while the random
// pickers keep the previous one. The last two tests connect this with scripted events, first how
// an event picks its target and then how a script takes that target as its character.
class ScriptSelect : public Fixture {};

TEST_F(ScriptSelect, AKeySelectsTheLastGuestOfItsResidentAndAMissOneClears) {
  // Two guests share the resident twin, and the later one is chosen. A call without a key counts
  // as a miss.
  EXPECT_EQ(Results("SetGuest('TWIN')"), (Strings{"b:true"}));
  EXPECT_EQ(ScriptCharacter(), second);
  EXPECT_EQ(Results("SetGuest()"), (Strings{"b:false"}));
  EXPECT_EQ(ScriptCharacter(), nullptr);
  EXPECT_EQ(Results("SetWorker('oda')"), (Strings{"b:true"}));
  EXPECT_EQ(ScriptCharacter(), guard);
  EXPECT_EQ(Results("EditWorker('nobody')"), (Strings{"b:false"}));
  EXPECT_EQ(ScriptCharacter(), nullptr);
}

TEST_F(ScriptSelect, AGuestWithoutAResidentIsLoggedAndPassedOver) {
  // The capture must exist before the call, whose one log line it counts.
  ScriptTest::LogCapture log;
  tavern->guest(Vec(3, 0, 3));  // last in the list, no resident
  EXPECT_EQ(Results("SetGuest('twin')"), (Strings{"b:true"}));
  EXPECT_EQ(ScriptCharacter(), second);
  EXPECT_EQ(log.count("WARRINING: NULL POINTER ERROR"), 1);
}

TEST_F(ScriptSelect, RandomPicksStayWithinTheirFilterAndKeepTheSelectionWhenNoneMatches) {
  Select(cook);
  Results("setRandomGuest('nobody')");
  EXPECT_EQ(ScriptCharacter(), cook);
  EXPECT_EQ(Results("setRandomTenant('LADY')"), (Strings{"b:true"}));
  EXPECT_EQ(ScriptCharacter(), tenant);
  // The filter reads the guest's own kind: the resident's special is still lady, but the tenant no
  // longer matches.
  tenant->kind = u"bard";
  EXPECT_EQ(Results("setRandomTenant('lady')"), (Strings{"b:false"}));
  EXPECT_EQ(ScriptCharacter(), tenant);
  EXPECT_EQ(Results("getRandomWorker('none')"), (Strings{"s:"}));
  EXPECT_EQ(ScriptCharacter(), tenant);

  std::set<ChrBase *> guests, workers;
  // Sixty draws let both members of each pair turn up. With even chances, all sixty falling on the
  // same one has odds of 2 in 2^60. The tenant belongs to nobles, so the folk filter must keep her
  // out.
  for (int i = 0; i < 60; ++i) {
    Results("setRandomGuest('folk')");
    guests.insert(ScriptCharacter());
    EXPECT_EQ(Results("getRandomWorker('Cook1')"), (Strings{"s:Bram"}));
    EXPECT_EQ(ScriptCharacter(), cook);
    Results("getRandomWorker()");
    workers.insert(ScriptCharacter());
  }
  EXPECT_EQ(guests, (std::set<ChrBase *>{first, second}));
  EXPECT_EQ(workers, (std::set<ChrBase *>{cook, guard}));
}

TEST_F(ScriptSelect, TheEventsPickTheirGuestsAndWorkersByTheDefinitionsFilter) {
  struct Case {
    Int kind;
    const Char *filter;
    TulObject *target;
  } cases[] = {
      {EVENT_TARGET_GUEST, u"nobles", tenant},
      {EVENT_TARGET_GUEST, u"clergy", nullptr},
      {EVENT_TARGET_WORKER, u"guard1", guard},
  };
  for (const Case &c : cases) {
    // Each case needs an empty event list, so that the single definition made next is the only one
    // that can be picked.
    Clear();
    EventDef &def = Def(u"a");
    def.target = c.kind;
    def.extra = c.filter;
    // Makes the manager pick on the next update, so a step of 0.01 hours is enough to create the
    // occurrence.
    eventManager.nextPickIn = 0;
    Step(0.01f);
    ASSERT_EQ(scriptedEvents.count(), 1);
    Step(1.5f);  // past the first condition check
    ASSERT_EQ(scriptedEvents[0].waitingForCondition, 0);
    // With no clergy in the tavern the occurrence still passes its condition check, but its target
    // stays null.
    EXPECT_EQ(scriptedEvents[0].target.get(), c.target) << String8(c.filter)();
    if (TulObject *target = scriptedEvents[0].target.get()) {  // the mark goes with the test's events
      target->events.clear();
      target->hasEvent = 0;
    }
  }
}

TEST_F(ScriptSelect, TheRelatedCharacterIsTheRunningEventsTarget) {
  EventTest::Spot furniture;
  Def(u"a");
  Select(cook);
  Results("SetRelatedChr()");  // no event runs
  EXPECT_EQ(ScriptCharacter(), cook);

  eventManager.addToCharacter(u"a", tenant);
  ASSERT_EQ(scriptedEvents.count(), 1);
  // Selecting the cook again ensures that the tenant found below comes from SetRelatedChr.
  Select(cook);
  eventManager.setRunning(&scriptedEvents[0]);
  Results("SetRelatedChr()");
  EXPECT_EQ(ScriptCharacter(), tenant);

  // A target that is not a character clears the selection, whereas having no running event leaves
  // it alone.
  scriptedEvents[0].setTarget(&furniture);
  Results("SetRelatedChr()");
  EXPECT_EQ(ScriptCharacter(), nullptr);

  Select(cook);
  // Emptying the list while the occurrence is running has the same effect as no event: the cook
  // stays selected.
  scriptedEvents.clear();  // the occurrence is dropped
  Results("SetRelatedChr()");
  EXPECT_EQ(ScriptCharacter(), cook);
}
}  // namespace
