// A character's AI in a frame: its events, its top Action or else its state, and a worker's
// tiredness and break.
#include <vector>

#include "game/characters/character_state.h"
#include "game/characters/guest.h"
#include "tests/game/ai/ai_fixture.h"

namespace AITest {
namespace {
// A state whose updates are counted.
class CountedState : public CharacterStateBase {
 public:
  CountedState() : CharacterStateBase(u"counted") {}
  Bool update(CharacterState &) const override {
    ++updates;
    return true;
  }
  mutable int updates = 0;
};

// A kind that, performing, starts another Action on top of itself and fails.
class Pushing : public Counting {
 public:
  Bool perform(Action &action) const override {
    Character *owner = action.owner.get();
    Action &next = owner->ai.pushAction();
    next.setup(pushed, *owner);
    ++performs;
    return false;
  }
  Counting pushed;
};

using AIFrame = AIFixture;

TEST_F(AIFrame, AnActionThatEndsAfterPushingAnotherTakesTheNewTopWithIt) {
  Guest guest;
  Pushing kind;
  kind.walksToTarget = 0;
  kind.retryLimit = 0;
  Action &first = guest.ai.pushAction();
  first.setup(kind, guest);
  ASSERT_TRUE(first.start(false));
  guest.ai.update();
  // The update failed the first one; what was on top at its end, the pushed one, went.
  ASSERT_EQ(guest.ai.actions.count(), 1);
  EXPECT_EQ(guest.ai.actions[0].prototype, &kind);
  EXPECT_EQ(guest.ai.actions[0].finished, 1);
  guest.ai.update();
  EXPECT_EQ(guest.ai.actions.count(), 0);
}

TEST_F(AIFrame, TheStateRunsWhenNoActionMayUnlessScriptsDriveTheCharacter) {
  const struct {
    const char *name;
    bool withAction;
    bool stateAllowsActions;
    Byte customAI;
    bool scriptedEvent;
    int stateUpdates;
    int actionPerforms;
  } cases[] = {
      {"no actions", false, true, 0, false, 1, 0},
      {"an action", true, true, 0, false, 0, 1},
      {"a state without actions", true, false, 0, false, 1, 0},
      {"custom AI", false, true, 1, false, 0, 0},
      {"scripted events", false, true, 0, true, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Guest guest;
    CountedState state;
    state.allowsActions = c.stateAllowsActions;
    guest.ai.state.current = &state;
    guest.ai.customAI = c.customAI;
    if (c.scriptedEvent) guest.events.New();
    Counting kind;
    kind.walksToTarget = 0;
    kind.performAnswer = false;  // keeps retrying while its timer runs
    if (c.withAction) {
      Action &action = guest.ai.pushAction();
      action.setup(kind, guest);
      action.waitTimer = 100;
      ASSERT_TRUE(action.start(false));
    }
    guest.ai.update();
    EXPECT_EQ(state.updates, c.stateUpdates);
    EXPECT_EQ(kind.performs, c.actionPerforms);
    EXPECT_EQ(guest.ai.actions.count(), c.withAction ? 1 : 0);
  }
}

// An event that notes its key when it runs.
class Noted : public AIEventsBase {
 public:
  explicit Noted(const Char *key) : AIEventsBase(key) {}
  void run(AI &) const override { runs.push_back(Text(key)); }
  static inline std::vector<std::string> runs;
};

TEST_F(AIFrame, EventsRunFromTheLastEntry) {
  const Noted first(u"first"), second(u"second");
  Noted::runs.clear();
  Clock(10.0, 0.5f);
  Hand hand;
  hand.ai.addEvent(first);
  hand.ai.addEvent(second);
  hand.ai.events.New().key = u"noSuchEvent";  // does nothing
  hand.ai.addEvent(tirednessEvent);
  hand.ai.update();
  EXPECT_EQ(Noted::runs, (std::vector<std::string>{"second", "first"}));
  EXPECT_FLOAT_EQ(hand.tiredness, 0.175f);
}

TEST_F(AIFrame, AGuestsTimeRunsOutAndOnlyAWorkerLooksOutForCriminals) {
  using RealGuest = Person<::Guest>;
  // The thief in the guest list, where the look-out searches.
  ::Guest &thief = Guests.New();
  thief.setId(UID().makeNew());
  thief.pos(Vec(0, 0, 3));
  thief.ai.actions.New().crime = true;
  Clock(10.0, 0.5f);

  // A guest facing the thief: its time runs out by the frame, it neither tires nor looks out.
  RealGuest visitor;
  visitor.timeLeft = 2;
  visitor.ai.addEvent(lookForCriminalsEvent);
  visitor.ai.addEvent(tirednessEvent);
  visitor.ai.addEvent(guestTimeEvent);
  visitor.ai.update();
  EXPECT_FLOAT_EQ(visitor.timeLeft, 1.5f);
  EXPECT_EQ(visitor.ai.actions.count(), 0);
  EXPECT_FALSE(thief.spotted);

  // A guard facing it catches it; the guest time is no worker's.
  Hand guard;
  guard.ai.addEvent(guestTimeEvent);
  guard.ai.addEvent(lookForCriminalsEvent);
  guard.ai.update();
  EXPECT_TRUE(thief.spotted);
  ASSERT_GE(guard.ai.actions.count(), 1);
  EXPECT_EQ(Text(guard.ai.actions[0].key), "CriminalCaught");
  EXPECT_EQ(guard.ai.actions[0].target.get(), static_cast<TulObject *>(&thief));
  taskManager.clear();
  Guests.clear();
}

TEST_F(AIFrame, ABreakEndsWhenTheTirednessIsGoneUnlessTheWorkerSleeps) {
  const struct {
    const char *state;
    Byte onBreak;
    Flt tiredness;
    Flt hours;
    Flt after;
    Byte stillOnBreak;
    bool breakStop;
  } cases[] = {
      {"break", 1, 0.1f, 0.1f, 0.0f, 0, true},
      {"sleeping", 1, 0.1f, 0.1f, 0.0f, 1, false},
      {"sleepingGuest", 1, 0.1f, 0.1f, 0.0f, 1, false},
      {"break", 1, 1.0f, 0.1f, 0.75f, 1, false},
      {"working", 0, 24.9f, 1.0f, 25.0f, 0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.state) + " from " + std::to_string(c.tiredness));
    Hand worker;
    worker.defaultState = u"working";
    worker.ai.addEvent(tirednessEvent);
    worker.ai.state.switchTo(String(c.state), false);
    worker.onBreak = c.onBreak;
    worker.tiredness = c.tiredness;
    Clock(10.0, c.hours);
    AIEvents_Tiredness().run(worker.ai);
    EXPECT_NEAR(worker.tiredness, c.after, 1e-5f);
    EXPECT_EQ(worker.onBreak, c.stillOnBreak);
    EXPECT_EQ(worker.chat.queue.count() == 1 && Text(worker.chat.queue[0]) == "breakStop", c.breakStop);
    EXPECT_EQ(Text(worker.ai.state.currentKeyText()), c.breakStop ? "working" : c.state);
  }
}

// The chat, the game or the book a break began ends with it, whether the worker is rested or
// the player calls the break off; what else the worker is at goes on.
TEST_F(AIFrame, TheBreaksPastimeEndsWithTheBreak) {
  const struct {
    const char16_t *key;
    Flt tiredness;
    bool ordered;  // the player's "stop the break" instead of the rest
    bool fails;
  } cases[] = {
      {u"tenantChatWithGuests", 0.1f, false, true}, {u"guestGame", 0.1f, false, true}, {u"tenantRead", 0.1f, false, true},
      {u"tenantChatWithGuests", 1.0f, true, true},
      {u"tenantChatWithGuests", 1.0f, false, false},  // the break goes on
      {u"takeRes", 0.1f, false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(String(c.key)) + " from " + std::to_string(c.tiredness) + (c.ordered ? " ordered" : ""));
    Hand worker;
    worker.defaultState = u"working";
    worker.ai.state.switchTo(String(u"break"), false);
    worker.onBreak = 1;
    worker.tiredness = c.tiredness;
    Counting kind;
    kind.key = kind.savedName = c.key;
    Action &action = worker.ai.pushAction();
    action.setup(kind, worker);
    Clock(10.0, 0.1f);
    if (c.ordered) {
      CentextMenuElem stop;
      stop.action = 35;
      worker.onMenuChoice(stop);
    } else {
      AIEvents_Tiredness().run(worker.ai);
    }
    EXPECT_EQ(kind.fails, c.fails ? 1 : 0);
    EXPECT_EQ(worker.ai.actions[0].finished, c.fails ? 1 : 0);
  }
}

TEST_F(AIFrame, CancellingAllActionsAsksEveryKindAndClearingEmptiesTheStack) {
  Guest guest;
  Counting kind;
  for (int i = 0; i < 3; ++i) guest.ai.pushAction().setup(kind, guest);
  guest.ai.pushAction();  // without a kind: not asked
  guest.ai.cancelAllActions(false);
  EXPECT_EQ(kind.cancels, 3);
  EXPECT_EQ(guest.ai.actions.count(), 4);
  guest.ai.cancelAllActions(true);
  EXPECT_EQ(kind.cancels, 6);
  EXPECT_EQ(guest.ai.actions.count(), 0);
}
}  // namespace
}  // namespace AITest
