// Scripted events: the periodic pick, an occurrence's way from its condition to its target and
// its conversation, and the records the manager and the definitions are stored in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/io/file.h"
#include "engine/math/random.h"
#include "event_test_support.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/content/list_elm.h"
#include "game/content/list_elm.h"
#include "game/world/location.h"
#include "game/world/quests/quest_hooks.h"
#include "support/file_bytes.h"
#include "support/fixture_tavern.h"

namespace {
using namespace Ko;
using EventTest::clearDevLog;
using EventTest::devLog;
using EventTest::Spot;

// Follows an occurrence through its life: a definition in scenario.events becomes an entry of
// scriptedEvents, by the periodic pick or by a direct add, Step lets game hours pass until it
// attaches to its target, and runFirst on that target starts the conversation. A finished
// occurrence is flagged first and leaves the list at the next Step, so its fields are checked in
// between. The lists, the mode and the script globals are shared by the tests, which is why loops
// over cases begin with Clear. The later tests load records, saved or written by hand, from
// in-memory files that have to be rewound before reading.
class Events : public EventTest::Fixture {};

TEST_F(Events, ThePickTakesUnlockedDefinitionsUpToTheirFameAndAlwaysDrawsTheNextPick) {
  struct Case {
    // Despite its name minFame works as an upper bound: with 30 a tavern of fame 30 gets the event
    // and one of fame 30.5 does not.
    Flt fame, minFame;
    Byte lock;
    int picked;
  } cases[] = {
      {30, 30, 0, 1},    // the bound itself still counts
      {30.5f, 30, 0, 0},
      {0, 0, 0, 1},      // the default bound: fame 0 only
      {0.1f, 0, 0, 0},
      {10, 30, 1, 0},    // locked
  };
  for (const Case &c : cases) {
    Clear();
    EventDef &def = Def(u"a");
    def.minFame = c.minFame;
    def.lock = c.lock;
    def.ignoreWait = 5;
    tavernState.effectiveFame = c.fame;
    // Shorter than the coming step of 0.1, so the pick falls inside it. The 0.05 left over is
    // taken off the new wait: a draw of 16 leaves 15.95, a draw of 36 leaves 35.95.
    eventManager.nextPickIn = 0.05f;
    Step(0.1f);
    ASSERT_EQ(scriptedEvents.count(), c.picked) << c.fame << " " << c.minFame;
    // The next pick counts from where the last ran out, 0.05 into the step.
    EXPECT_GE(eventManager.nextPickIn, 16 - 0.05f - 1e-4f);
    EXPECT_LE(eventManager.nextPickIn, 36 - 0.05f + 1e-4f);
    if (c.picked) {
      const ScriptedEvent &e = scriptedEvents[0];
      EXPECT_EQ(e.key, String(u"a"));
      EXPECT_EQ(e.canBeIgnored, 1);  // whatever the definition says
      // Still the definition's full wait: the step that made the occurrence takes nothing off it.
      EXPECT_EQ(e.waitLeft, 5);
      EXPECT_EQ(e.waitingForCondition, 1);
      EXPECT_TRUE(e.id.valid());
      ASSERT_FALSE(devLog().empty());
      EXPECT_EQ(devLog().back(), std::make_pair(std::string("New Event Initialized Try : Event a"), 2));
    }
  }
}

TEST_F(Events, AResetDrawsAWholeNumberOfHoursFrom24To36) {
  Def(u"a");
  // Gives the reset something to remove; without it the empty list checked at the end would prove
  // nothing.
  eventManager.addToObject(u"a", nullptr);
  bool low = false, high = false;
  // There are 13 whole values from 24 to 36. If they are drawn evenly, 400 draws miss one of the
  // ends far less than once in a billion runs.
  for (int i = 0; i < 400; ++i) {
    eventManager.reset();
    Flt h = eventManager.nextPickIn;
    ASSERT_EQ(h, std::trunc(h));
    ASSERT_GE(h, 24);
    ASSERT_LE(h, 36);
    low |= h == 24;
    high |= h == 36;
  }
  EXPECT_TRUE(low && high);
  EXPECT_EQ(scriptedEvents.count(), 0);
  EXPECT_EQ(eventManager.running(), nullptr);
}

TEST_F(Events, AnEmptyConditionIsMetJustPastOneGameHourAndTheTargetIsMarked) {
  // Two present guests; only the second is of the definition's group.
  Ko::Test::FixtureTavern tavern;
  Resident &folk = *scenario.residents.getOrCreate(u"folk1");
  folk.socialGroup = u"folk";
  Resident &noble = *scenario.residents.getOrCreate(u"noble1");
  noble.socialGroup = u"noble";
  tavern.guest(Vec(2, 0, 2)).bindResident(&folk);
  Guest &guest = tavern.guest(Vec(4, 0, 2));
  guest.bindResident(&noble);
  guest.name_ = u"Hilda";
  EventDef &def = Def(u"a");
  def.target = EVENT_TARGET_GUEST;
  // For a guest target, extra names the social group the guest's resident must belong to.
  def.extra = u"noble";
  eventManager.nextPickIn = 0;
  Step(0.01f);
  ASSERT_EQ(scriptedEvents.count(), 1);
  ScriptedEvent &e = scriptedEvents[0];
  // Drops the line logged by the pick, so that the later comparison sees the lines of the met
  // condition alone.
  clearDevLog();
  // 0.5 and 0.49 make 0.99 hours, too few for the condition to be looked at; 0.02 more makes 1.01.
  Step(0.5f);
  Step(0.49f);
  EXPECT_EQ(e.waitingForCondition, 1);
  EXPECT_TRUE(devLog().empty());
  Step(0.02f);  // just past one gathered hour
  EXPECT_EQ(e.waitingForCondition, 0);
  EXPECT_EQ(devLog(), (std::vector<std::pair<std::string, int>>{{"Event Initialize Succes", 2}, {"Target: Hilda", 2}}));
  EXPECT_EQ(e.attached, 1);
  EXPECT_EQ(guest.hasEvent, 1);
  ASSERT_EQ(guest.events.count(), 1);
  // The guest keeps a plain pointer into scriptedEvents with the id beside it.
  EXPECT_EQ(guest.events[0].event, &e);
  EXPECT_EQ(guest.events[0].id, e.id);
  // The guest's entry points at the occurrence, so it is taken away before Clear runs.
  guest.events.clear();
  guest.hasEvent = 0;
  Clear();
  scenario.residents.clear();
}

TEST_F(Events, AConditionIsMetOnlyWhenItRunsAndSetsTheResult) {
  struct Case {
    const char *condition;
    bool met;
  } cases[] = {
      {"1 == 1", true}, {"1 == 2", false}, {"noSuchFunction()", false}, {"1 +", false}, {"Var('flag') == 1", true},
  };
  for (const Case &c : cases) {
    Clear();
    scenario.variables.mapGetOrAdd(u"flag")->set(Flt(1));
    Def(u"a").condition = c.condition;
    eventManager.nextPickIn = 0;
    Step(0.01f);
    ASSERT_EQ(scriptedEvents.count(), 1);
    // A value another script left must not count for a condition that fails.
    scriptRunner.setGlobalNumber("result", 1);
    // Well past the one hour an occurrence waits before its condition is looked at.
    Step(1.5f);
    // A condition that does not compile, as '1 +', and one that fails while running both leave the
    // occurrence in the list and waiting, just like one that is false.
    EXPECT_EQ(scriptedEvents[0].waitingForCondition, c.met ? 0 : 1) << c.condition;
  }
}

TEST_F(Events, AClickPlaysTheConversationInTheWindowTheDefinitionAsks) {
  for (Byte showP : {0, 1}) {
    Clear();
    Spot spot;
    Conversation &talk = Conv(u"talk");
    Def(u"a").showP = showP;
    eventManager.addToObject(u"a", &spot);
    // An occurrence added to an object attaches within a tenth of an hour, without the full hour a
    // picked one waits.
    Step(0.1f);
    ASSERT_EQ(spot.hasEvent, 1);
    ScriptedEvent *e = &scriptedEvents[0];
    ASSERT_TRUE(EventManager::runFirst(spot));
    EXPECT_EQ(modeConversation.conversation, &talk);
    // showP asks for the ordinary conversation window, so the event flag is the reverse of it.
    EXPECT_EQ(modeConversation.eventConversation, showP ? 0 : 1);
    EXPECT_EQ(currentModeId(), 10);
    EXPECT_EQ(spot.hasEvent, 0);
    EXPECT_EQ(spot.events.count(), 0);
    // The click has detached the occurrence from its target, yet it stays the running one until
    // the next Step removes it.
    EXPECT_EQ(eventManager.running(), e);
    Step(0.1f);
    EXPECT_EQ(scriptedEvents.count(), 0);
    EXPECT_EQ(eventManager.running(), nullptr);
    // The freed slot taken by a new occurrence is still not the running one.
    eventManager.add(u"a");
    // The same address as before, which gives the next check its point: a running() that had
    // merely kept the pointer would now name the wrong occurrence.
    EXPECT_EQ(&scriptedEvents[0], e);
    EXPECT_EQ(eventManager.running(), nullptr);
  }
}

TEST_F(Events, AWorkerReachingAPlaceWithoutAScriptPlaysThePlacesFirstEvent) {
  installScriptEventHooks();
  Location place;
  Conversation &talk = Conv(u"talk");
  Def(u"a");
  eventManager.addToObject(u"a", &place);
  Step(0.1f);
  ASSERT_EQ(place.hasEvent, 1);
  EventManager::runFirst(place);
  EXPECT_EQ(modeConversation.conversation, &talk);
  EXPECT_EQ(currentModeId(), 10);
  EXPECT_EQ(place.events.count(), 0);
  // A place without events starts nothing.
  setMode(1);
  modeConversation.conversation = nullptr;
  EventManager::runFirst(place);
  EXPECT_EQ(currentModeId(), 1);
  // The hooks are global; back to their defaults, they do not reach later tests.
  questHooks = QuestHooks();
}

TEST_F(Events, AnIgnorableOccurrenceRunsItsIgnoreChunkWhenItsWaitRunsOut) {
  Spot spot;
  EventDef &def = Def(u"a");
  def.canBeignored = 1;
  def.ignoreWait = 2;
  // A counter instead of a flag, so that a chunk run twice would show as 2.
  def.ignore = u"ignored = (ignored or 0) + 1";
  EventDef &placed = Def(u"b");
  placed.canBeignored = 1;  // never ignored when added to an object
  placed.ignoreWait = 2;
  ScriptTest::SetNil("ignored");
  // A character's occurrence without a character behaves as one on an object with a target.
  eventManager.addToCharacter(u"a", nullptr);
  // The target is given by hand, since there was no character to take it from.
  scriptedEvents[0].setTarget(&spot);
  eventManager.addToObject(u"b", &spot);
  Step(0.5f);  // both attach
  ASSERT_EQ(spot.events.count(), 2);
  // The wait counts from the attaching: 2.4 hours have passed in all, but 1.9 of the 2 are used up
  // and 0.1 is left. The next 0.2 runs it out.
  Step(1.9f);
  EXPECT_EQ(ScriptTest::TypeOf("ignored"), LUA_TNIL);
  Step(0.2f);
  EXPECT_EQ(scriptRunner.getGlobalInt("ignored"), 1);
  EXPECT_EQ(scriptedEvents[0].finished, 1);
  EXPECT_EQ(spot.hasEvent, 0);  // cleared although the other one stays attached
  ASSERT_EQ(spot.events.count(), 1);
  EXPECT_EQ(spot.events[0].event->key, String(u"b"));
  // Removes the finished occurrence and takes the other one far past its own wait of 2, which must
  // change nothing for it.
  Step(5);
  EXPECT_EQ(scriptedEvents.count(), 1);
  EXPECT_EQ(scriptedEvents[0].key, String(u"b"));
  EXPECT_EQ(scriptRunner.getGlobalInt("ignored"), 1);
}

TEST_F(Events, AForcedOccurrenceStartsAtItsFirstTick) {
  Conversation &talk = Conv(u"talk");
  EventDef &def = Def(u"a");
  def.force = 1;
  // Never met, so a start can come from force alone.
  def.condition = u"false";
  Spot spot;
  eventManager.addToObject(u"a", &spot);
  // A tick of no length is enough: a forced occurrence waits neither for hours nor for its
  // condition.
  Step(0);
  EXPECT_EQ(currentModeId(), 10);
  EXPECT_EQ(modeConversation.conversation, &talk);
  EXPECT_EQ(scriptedEvents[0].finished, 1);
  // Over at once: its target is not marked for a click that would start nothing.
  EXPECT_EQ(spot.hasEvent, 0);
  EXPECT_EQ(spot.events.count(), 0);
  Step(0);
  EXPECT_EQ(scriptedEvents.count(), 0);
}

TEST_F(Events, AMissingDefinitionOrConversationEndsTheOccurrenceWithAWarningAndKeepsTheMode) {
  for (bool dropDefinition : {true, false}) {
    Clear();
    ScriptTest::LogCapture log;
    Spot spot;
    // Two ways to fail: in the first case the conversation exists but the definition is removed
    // once attached, in the second the definition stays and names a conversation that does not
    // exist.
    Def(u"a", dropDefinition ? u"talk" : u"missing");
    Conv(u"talk");
    eventManager.addToObject(u"a", &spot);
    Step(0.1f);
    if (dropDefinition) scenario.events.removeKey(u"a");
    // The return value is left open; what must not happen is a true result together with
    // conversation mode.
    EXPECT_FALSE(EventManager::runFirst(spot) && currentModeId() == 10);
    EXPECT_EQ(currentModeId(), 0);
    EXPECT_EQ(modeConversation.conversation, nullptr);
    EXPECT_EQ(log.count("WARRINING: Event error: a"), 1);
    EXPECT_EQ(spot.hasEvent, 0);
    EXPECT_EQ(scriptedEvents[0].finished, 1);
  }
}

TEST_F(Events, AnOccurrenceWhoseDefinitionLeftTheCatalogueIsDropped) {
  Spot spot;
  Def(u"a");
  eventManager.addToObject(u"a", &spot);
  Step(0.1f);
  ASSERT_EQ(spot.hasEvent, 1);
  scenario.events.removeKey(u"a");
  // No click is needed: the tick itself finds the definition gone, takes the occurrence off its
  // target and removes it in the same step.
  Step(0.1f);
  EXPECT_EQ(scriptedEvents.count(), 0);
  EXPECT_EQ(spot.hasEvent, 0);
  EXPECT_EQ(spot.events.count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Records

void PutStr(File &f, const char *text) { f.putStr(String(text)); }
// Writes the raw bytes of the value, so the argument's type decides the layout: 4.5f takes four
// bytes where 4.5 would take eight. Hence the Int and Byte casts in the calls.
template <typename T> void Put(File &f, T v) { f.put(&v, sizeof(T)); }

TEST_F(Events, TheManagerRecordRoundTripsByteForByte) {
  Spot spot;
  Def(u"a").ignore = u"x = 1";
  Def(u"b");
  eventManager.addToObject(u"a", &spot);
  eventManager.add(u"b");
  // These differ from what add gave the second occurrence, so a field left out of the record would
  // come back changed.
  scriptedEvents[1].waitLeft = 3.25f;
  scriptedEvents[1].canBeIgnored = 1;
  eventManager.nextPickIn = 12.5f;
  File f;
  f.writeMem();
  ASSERT_TRUE(eventManager.save(f));
  std::vector<Byte> first = Ko::Test::RewoundBytes(f);
  // Copied now, because the reset removes the occurrences they belong to.
  const UID ids[2] = {scriptedEvents[0].id, scriptedEvents[1].id};
  eventManager.reset();
  ASSERT_TRUE(eventManager.load(f));
  ASSERT_EQ(scriptedEvents.count(), 2);
  EXPECT_EQ(scriptedEvents[0].id, ids[0]);
  EXPECT_EQ(scriptedEvents[1].id, ids[1]);
  EXPECT_EQ(scriptedEvents[0].target.get(), nullptr);  // nothing to relink without the world
  // The record holds the target's id and no more; the id is kept after loading, so that the target
  // can be linked later.
  EXPECT_EQ(scriptedEvents[0].target.storedId(), spot.id());
  EXPECT_EQ(scriptedEvents[0].ignoreScript, String(u"x = 1"));
  EXPECT_EQ(scriptedEvents[1].waitLeft, 3.25f);
  EXPECT_EQ(eventManager.nextPickIn, 12.5f);
  File again;
  again.writeMem();
  ASSERT_TRUE(eventManager.save(again));
  EXPECT_EQ(Ko::Test::FileBytes(again), first);
}

// One "Event" record as an older or the current writer left it.
void PutOccurrence(File &f, Int version, const char *key, const UID &target, const UID &id, const char *tag = "Event") {
  Put(f, version);
  f.put(&target, 16);
  // Version 1 stored no id of the occurrence's own, so everything after the target lies 16 bytes
  // earlier there.
  if (version >= 2) f.put(&id, 16);
  PutStr(f, key);
  for (Byte flag : {Byte(0), Byte(1), Byte(0), Byte(1)}) Put(f, flag);
  Put(f, 4.5f);
  if (version == 3) PutStr(f, "stored()");
  PutStr(f, tag);
}

TEST_F(Events, OccurrenceRecordsByVersion) {
  Def(u"a").ignore = u"fromDefinition()";
  struct Case {
    Int version;
    const char *key;
    const char *ignoreScript;
    Byte finished;
  } cases[] = {
      {1, "a", "", 0},                    // no ignore script stored or taken
      {2, "a", "fromDefinition()", 0},
      {3, "a", "fromDefinition()", 0},    // the stored one gives way to the definition's
      {3, "gone", "stored()", 1},         // no definition: finished, the stored script kept
  };
  for (const Case &c : cases) {
    UID target, id;
    target.makeNew();
    id.makeNew();
    File f;
    f.writeMem();
    PutOccurrence(f, c.version, c.key, target, id);
    f.pos(0);
    ScriptedEvent e;
    // A new occurrence makes an id for itself. A version 1 record has none to replace it, so this
    // one must survive the load.
    const UID made = e.id;
    // A missing definition is no loading error: the record reads well and the occurrence merely
    // comes out finished.
    ASSERT_TRUE(e.load(f)) << c.version;
    EXPECT_EQ(e.ignoreScript, String(c.ignoreScript)) << c.version << c.key;
    EXPECT_EQ(e.finished, c.finished) << c.version << c.key;
    EXPECT_EQ(e.attached, 1);
    EXPECT_EQ(e.waitLeft, 4.5f);
    EXPECT_EQ(e.target.storedId(), target);
    EXPECT_EQ(e.id, c.version >= 2 ? id : made);
  }
}

TEST_F(Events, AWrongOccurrenceTagEmptiesTheList) {
  Def(u"a");
  UID target, id;
  File f;
  f.writeMem();
  // The manager's own fields come first: its version, the hours to the next pick and the number of
  // occurrences.
  Put(f, Int(1));
  Put(f, 10.0f);
  f.putUInt(2);
  PutOccurrence(f, 3, "a", target, id.makeNew());
  // The record before this one is good, and it still must not stay in the list.
  PutOccurrence(f, 3, "a", target, id.makeNew(), "Evnt");
  PutStr(f, "EventManager");
  f.pos(0);
  ScriptTest::LogCapture log;
  EXPECT_FALSE(eventManager.load(f));
  EXPECT_EQ(scriptedEvents.count(), 0);
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Event"), 1);
}

TEST_F(Events, AnOccurrenceCountTheFileCannotHoldFailsBeforeAnythingIsMade) {
  File f;
  f.writeMem();
  Put(f, Int(1));
  Put(f, 10.0f);
  f.putUInt(0x80000000u);
  PutStr(f, "EventManager");
  f.pos(0);
  EXPECT_FALSE(eventManager.load(f));
  EXPECT_EQ(scriptedEvents.count(), 0);
  // Beyond the count, no slot may have been set aside for the claimed occurrences.
  EXPECT_EQ(scriptedEvents.slotCount(), 0);
}

TEST(EventDefinitions, RecordsRoundTripAndOlderVersionsKeepTheirDefaults) {
  EventDef def;
  def.key = u"k";
  def.name = u"Name";
  def.condition = u"Fame() > 3";
  def.c_key = u"talk";
  def.extraEfect = u"e()";
  def.ignore = u"i()";
  def.canBeignored = 1;
  def.ignoreWait = 3;
  def.minFame = 7.5f;
  def.target = EVENT_TARGET_WORKER;
  def.extra = u"cook";
  def.specific = u"s";
  def.showP = 1;
  def.lock = 1;
  def.force = 1;
  def.weight = 30;
  // Negative on purpose: the sign has to survive the record.
  def.rest = -4;
  def.swName = u"n";
  def.swDesc = u"d";
  def.swIcon = u"icon";
  def.cmdIcon = u"cmd";
  File f;
  f.writeMem();
  ASSERT_TRUE(def.save(f));
  f.pos(0);
  EventDef back;
  ASSERT_TRUE(back.load(f));
  for (auto field : {&EventDef::key, &EventDef::condition, &EventDef::name, &EventDef::c_key, &EventDef::extraEfect, &EventDef::ignore,
                     &EventDef::extra, &EventDef::specific, &EventDef::swName, &EventDef::swDesc, &EventDef::swIcon,
                     &EventDef::cmdIcon})
    EXPECT_EQ(back.*field, def.*field);
  EXPECT_EQ(back.canBeignored, 1);
  EXPECT_EQ(back.ignoreWait, 3);
  EXPECT_EQ(back.minFame, 7.5f);
  EXPECT_EQ(back.target, EVENT_TARGET_WORKER);
  EXPECT_EQ(back.showP, 1);
  EXPECT_EQ(back.lock, 1);
  EXPECT_EQ(back.force, 1);
  EXPECT_EQ(back.weight, 30);
  EXPECT_EQ(back.rest, -4);

  // Version 5 carries two blocks where the icons went: they are skipped, the icons stay empty.
  File v5;
  v5.writeMem();
  Put(v5, Int(5));
  for (const char *s : {"k", "Name"}) PutStr(v5, s);
  Put(v5, 60.0f);
  PutStr(v5, "talk");
  Put(v5, Byte(0));
  Put(v5, Int(1));
  PutStr(v5, "extra");
  PutStr(v5, "specific");
  Put(v5, 9.0f);
  Put(v5, 2.9f);  // rest, truncated
  Put(v5, Byte(0));
  PutStr(v5, "e()");
  PutStr(v5, "i()");
  Put(v5, Byte(1));
  PutStr(v5, "title");
  PutStr(v5, "desc");
  Byte blocks[32];
  // Bytes 1 to 32, none of them zero, so that any of them read into a later field would leave a
  // mark.
  for (int i = 0; i < 32; ++i) blocks[i] = Byte(i + 1);
  v5.put(blocks, 32);
  // The closing tag matches only if exactly the 32 bytes before it were skipped.
  PutStr(v5, "event");
  v5.pos(0);
  EventDef old;
  ASSERT_TRUE(old.load(v5));
  EXPECT_EQ(old.swName, String(u"title"));
  EXPECT_EQ(old.swDesc, String(u"desc"));
  EXPECT_FALSE(old.swIcon.is());
  EXPECT_FALSE(old.cmdIcon.is());
  // Version 5 stored a float here; 2.9 loses its fraction and is not rounded to 3.
  EXPECT_EQ(old.rest, 2);
  EXPECT_EQ(old.minFame, 0);        // not in version 5
  EXPECT_EQ(old.canBeignored, 0);
  EXPECT_EQ(old.showP, 1);
}

TEST(EventDefinitions, ARecordCutShortFailsAndLeavesTheOthersAsTheyWere) {
  EventDef a, b;
  a.key = u"a";
  b.key = u"b";
  b.ignore = u"a long enough chunk to cut in the middle";
  File f;
  f.writeMem();
  ASSERT_TRUE(a.save(f));
  ASSERT_TRUE(b.save(f));
  std::vector<Byte> bytes = Ko::Test::FileBytes(f);
  // Takes 30 bytes off the end of the second record, its closing tag among them; the first record
  // stays whole.
  bytes.resize(bytes.size() - 30);
  File g(bytes.data(), Int(bytes.size()));
  ScriptTest::LogCapture log;
  EventDef first, second;
  second.name = u"untouched by the first";
  EXPECT_TRUE(first.load(g));
  EXPECT_EQ(first.key, String(u"a"));
  // Reading goes on where the first record ended, so a first load that read too much or too little
  // would show here as well.
  EXPECT_FALSE(second.load(g));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: event"), 1);
}

TEST_F(Events, AnEditorRowShowsThePadlockOnlyWhileLocked) {
  EventDef def;
  def.key = u"k";
  def.name = u"Name";
  ListElm row;
  EXPECT_FALSE(EventDef::fillListRow(row, nullptr));
  def.lock = 1;
  ASSERT_TRUE(EventDef::fillListRow(row, &def));
  EXPECT_EQ(row.text, String(u"Name"));
  EXPECT_EQ(row.key, String(u"k"));
  EXPECT_TRUE(row.image.is());
  def.lock = 0;
  // The row still carries the padlock from the call before, so filling it for an unlocked
  // definition has to clear the image, not just leave it alone.
  ASSERT_TRUE(EventDef::fillListRow(row, &def));
  EXPECT_FALSE(row.image.is());
}
}  // namespace
