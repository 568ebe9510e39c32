// The stored forms of the AI core: every record written, read and written again to the same
// bytes, older versions written by hand, saved kinds found again, and damaged records refused
// without a partial list.
#include <algorithm>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "tests/game/ai/ai_fixture.h"

namespace AITest {
namespace {
// Writes the raw bytes of the value, so the type at the call sets the width in the file: Byte(1)
// takes one byte, Int(1) four. The casts in the hand-written records below are therefore part of
// the format.
template <typename T> void Put(File &f, const T &v) { f.put(&v, sizeof(T)); }

// What the record writes, read back and written again.
template <typename Record> void ExpectSameBytes(const Record &first, Record &second) {
  // Comparing bytes covers every stored field without naming it, but a field that save leaves out
  // goes unnoticed. That is why the callers also check single fields. A failed ASSERT leaves only
  // this helper, and the calling test goes on.
  File a;
  a.writeMem();
  ASSERT_TRUE(first.save(a));
  // RewoundBytes leaves the file at its start, and the load on the next line relies on that.
  const std::vector<Byte> written = Ko::Test::RewoundBytes(a);
  ASSERT_TRUE(second.load(a));
  File b;
  b.writeMem();
  ASSERT_TRUE(second.save(b));
  EXPECT_EQ(Ko::Test::RewoundBytes(b), written);
}

class Records : public AIFixture {
 protected:
  // A task of a registered kind with every stored field set.
  Task &fullTask(const Char *key) {
    // find returns a pointer to the registry's entry, which itself points to the kind, hence the
    // two stars. The key must be a registered one. The task is posted to the global board, so
    // every call adds one there.
    Task &task = taskManager.post(**taskRegistry.find(String(key)));
    task.finished = 1;
    task.kind = 7;
    task.extra.name = u"flour";
    task.extra.number = 3;
    // Each reference gets an id of its own, so a load that mixes two of them up changes the bytes
    // of the second write.
    task.extra.other.setId(UID(1u, 2u, 3u, 4u));
    task.postedTime = 12.5f;
    task.delay = 0.15f;
    task.object.setId(UID(5u, 6u, 7u, 8u));
    task.roomId = 4;
    task.assignedWorker.setId(UID(9u, 9u, 9u, 9u));
    task.character.setId(UID(3u, 3u, 3u, 3u));
    return task;
  }
};

TEST_F(Records, TheAIReadsBackToTheSameBytes) {
  // The record is read into another worker's AI, so anything still tied to the first worker shows.
  Hand worker, back;
  AI &ai = worker.ai;
  ai.variables.getOrCreate(String(u"mood"))->set(Flt(2.5f));
  ai.variables.getOrCreate(String(u"seen"))->set(true);
  ai.state.switchTo(String(u"working"), false);
  ai.addEvent(tirednessEvent);
  ai.addEvent(lookForCriminalsEvent);
  // An event with a key that has no prototype. It must be kept and written again under its key,
  // not dropped, or the bytes would differ. After loading, its prototype is null.
  ai.events.New().key = u"oldEvent";
  ai.customAI = 1;
  ai.activityValue = 4;
  ai.breakBlockCount = 2;
  ai.pushAction().setup(*findActionClass("Action_Sweep"), worker).waitTimer = 3;
  ai.pushAction().setup(*findActionClass("Action_TakeCureForSickness"), worker).extra.text = u"cure";
  ExpectSameBytes(ai, back.ai);
  ASSERT_EQ(back.ai.actions.count(), 2);
  EXPECT_EQ(back.ai.actions[1].prototype, findActionClass("Action_TakeCureForSickness"));
  // The owner comes from the AI that loads the Action, not from the record: it is `back`, not
  // `worker`.
  EXPECT_EQ(back.ai.actions[0].owner.get(), &back);
  EXPECT_EQ(back.ai.events[1].prototype, &lookForCriminalsEvent);
  EXPECT_EQ(back.ai.events[2].prototype, nullptr);
  EXPECT_EQ(back.ai.breakBlockCount, 2);
  EXPECT_EQ(back.ai.variables.find(String(u"mood"))->asFloat(), 2.5f);
}

TEST_F(Records, TheOlderAIRecordKeepsTheLaterFieldsAsTheyWere) {
  // Version 1: an unused number, no variables, the state holder, one event, one Action, the
  // second copy of the script mark and the count.
  File f;
  f.writeMem();
  Put(f, Int(1));
  // Any number but zero will do: load has to skip it. Taken for the count of variables it would
  // put the rest of the record out of step.
  Put(f, Int(77));
  Put(f, Int(0));
  CharacterState().save(f);
  f.putUInt(1);
  Put(f, Int(0));
  f.putStr(u"guestTime");
  f.putStr(u"AI Events");
  f.putUInt(1);
  // setup needs an owner, but this one leaves no trace in the loaded Action, whose owner is
  // `guest` at the end.
  Guest scratch;
  Action sweep;
  sweep.setup(*findActionClass("Action_Sweep"), scratch);
  sweep.save(f);
  Put(f, Byte(1));
  Put(f, Int(3));
  f.putStr(u"AI");
  f.pos(0);
  Guest guest;
  // Version 1 has no activity value, so the 6 set here must still be there after loading.
  guest.ai.activityValue = 6;
  ASSERT_TRUE(guest.ai.load(f));
  EXPECT_EQ(guest.ai.activityValue, 6.0f);
  EXPECT_EQ(guest.ai.customAI, 1);
  EXPECT_EQ(guest.ai.breakBlockCount, 3);
  ASSERT_EQ(guest.ai.events.count(), 1);
  EXPECT_EQ(guest.ai.events[0].prototype, &guestTimeEvent);
  ASSERT_EQ(guest.ai.actions.count(), 1);
  EXPECT_EQ(guest.ai.actions[0].owner.get(), &guest);
}

TEST_F(Records, SavedActionsComeBackAsTheirOwnKind) {
  // The first rows save an Action set up from a class. The rows with a null class write only a
  // name, without a prototype, as older saves did.
  const struct {
    const char *savedBy;  // the class whose Action is written; null: the name below, as an old save
    const Ko::Char *oldName;
    const char *loadsAs;
  } cases[] = {
      {"Action_TakeCureForSickness", nullptr, "Action_TakeCureForSickness"},
      {"Action_BedRest", nullptr, "Action_BedRest"},
      {"Action_AnimalTakeCare", nullptr, "Action_AnimalTakeCare"},
      {"Action_StealFromGuest", nullptr, "Action_StealFromGuest"},
      {"Action_Upgrade", nullptr, "Action_Upgrade"},
      {"ActionScript", nullptr, "ActionScript"},
      {"Action_Cheers", nullptr, "Action_Cheers"},
      {"ActionGeust_TrainMirror", nullptr, "ActionGeust_TrainMirror"},
      {"ActionGeust_Mirror", nullptr, "ActionGeust_Mirror"},
      {"Action_QuickPutDown", nullptr, "Action_PutDown"},
      // Names older saves wrote: own keys first, then the registry's.
      {nullptr, u"takeRes", "Action_TakeResources"},
      {nullptr, u"putDown", "Action_PutDown"},
      {nullptr, u"", "Action_DoNothing"},
      {nullptr, u"smoke", "ActionGeust_Smoke"},
      {nullptr, u"dying", "Action_Die"},
  };
  Guest owner;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.savedBy ? c.savedBy : Text(c.oldName));
    Action action;
    // setup fills in whatever the kind saves under. The other branch sets the bare key, so load
    // has to work from the old name alone.
    if (c.savedBy) action.setup(*findActionClass(c.savedBy), owner);
    else action.key = c.oldName;
    File f;
    f.writeMem();
    ASSERT_TRUE(action.save(f));
    f.pos(0);
    Action back;
    ASSERT_TRUE(back.load(f));
    // Two rows differ from a plain lookup: the quick put-down comes back as the ordinary one, and
    // "dying" finds Action_Die although the key registry has no entry for it.
    EXPECT_EQ(back.prototype, findActionClass(c.loadsAs));
  }
  // Every kind that saves under its own name finds itself, but the quick put-down.
  for (Int i = 0; i < ActionPrototypeCount; ++i) {
    const ActionBase &proto = actionPrototype(i);
    // compare gives 0 for equal strings, so the negation skips the quick put-down, whose saved
    // Action loads as Action_PutDown.
    if (!std::string(ActionTable[i].className).compare("Action_QuickPutDown")) continue;
    // For each kind to find itself, no two of the kinds checked here may share a saved name. A new
    // kind that reuses one fails in this loop.
    EXPECT_EQ(findSavedAction(proto.savedName), &proto) << ActionTable[i].className;
  }
}

TEST_F(Records, TasksAndTheBoardReadBackToTheSameBytesAndFindTheirKinds) {
  for (const Ko::Char *key : {u"gamling", u"plantCrop", u"script", u"upgrade"}) {
    SCOPED_TRACE(Text(key));
    Task &task = fullTask(key);
    // `back` stands alone and is not on the board. The board therefore holds just the four tasks
    // posted by the loop when it is saved as a whole below.
    Task back;
    ExpectSameBytes(task, back);
    EXPECT_EQ(back.prototype, task.prototype);
    EXPECT_TRUE(back.uid == task.uid);
    EXPECT_EQ(back.roomId, 4);
    EXPECT_TRUE(back.character.storedId() == UID(3u, 3u, 3u, 3u));
  }
  TaskManager read;
  ExpectSameBytes(taskManager, read);
  EXPECT_EQ(read.tasks.count(), 4);
  read.clear();
}

// The reader must still take in the fifth reference although the current form no longer writes it.
// Left unread, its 16 bytes would be taken for the key.
TEST_F(Records, AVersionTwoTaskKeepsItsFifthReferenceAndWritesTheCurrentForm) {
  File f;
  f.writeMem();
  Put(f, Int(2));
  Put(f, UID(1u, 1u, 1u, 1u));
  Put(f, Byte(0));
  Put(f, Byte(1));
  Put(f, Int(2));
  ActionExtra().save(f);
  Put(f, Flt(3));
  Put(f, Flt(0.5f));
  Put(f, UID(2u, 0u, 0u, 0u));  // object
  Put(f, UID());                // assigned
  Put(f, UID());                // preferred
  Put(f, UID(4u, 0u, 0u, 0u));  // character
  Put(f, UID(5u, 0u, 0u, 0u));  // the old fifth reference
  f.putStr(u"addFuel");
  f.putStr(u"Task");
  f.pos(0);
  Task task;
  ASSERT_TRUE(task.load(f));
  EXPECT_TRUE(task.oldReference == UID(5u, 0u, 0u, 0u));
  // Version 2 stores no room, so the field keeps its constructed value.
  EXPECT_EQ(task.roomId, -1);
  EXPECT_EQ(task.blocked, 1);
  EXPECT_EQ(task.prototype, findTaskClass("Task_AddFuel"));
  File again;
  again.writeMem();
  ASSERT_TRUE(task.save(again));
  again.pos(0);
  Int version = 0;
  // The version is the first Int of the record, so reading four bytes is enough to see which form
  // was written.
  again.get(&version, 4);
  EXPECT_EQ(version, 4);
  // 16 bytes go and 4 come, so the new record is 12 bytes shorter than the old one.
  EXPECT_EQ(again.size(), f.size() - 16 + 4);  // no fifth reference, a room instead
}

TEST_F(Records, AnUnknownTaskKindIsReportedAndTheTaskGoesAtTheNextCollection) {
  Task &task = taskManager.post(**taskRegistry.find(String(u"sweep")));
  File f;
  f.writeMem();
  ASSERT_TRUE(taskManager.save(f));
  // The kind's key as a save of a build without it would have written it.
  taskManager.clear();
  f.pos(0);
  std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  const std::string sweep = "sweep";
  // The stored key takes one byte per character, so it can be searched for as plain text. The
  // ASSERT below stops the test if it is not there.
  auto at = std::search(bytes.begin(), bytes.end(), sweep.begin(), sweep.end());
  ASSERT_NE(at, bytes.end());
  // The replacement has the same length, five letters, so the stored length and everything behind
  // the key stay valid.
  const std::string swoop = "swoop";
  std::copy(swoop.begin(), swoop.end(), at);
  File changed(bytes.data(), Int(bytes.size()));
  // A task of an unknown kind does not make the load fail. It stays on the board without a
  // prototype until a worker collects tasks, and that call removes it.
  ASSERT_TRUE(taskManager.load(changed));
  EXPECT_EQ(log_.count("WARRINING: Task failed init:swoop"), 1);
  ASSERT_EQ(taskManager.tasks.count(), 1);
  EXPECT_EQ(taskManager.tasks[0].prototype, nullptr);
  (void)task;
  Hand worker;
  taskManager.collectReady(worker);
  EXPECT_EQ(taskManager.tasks.count(), 0);
}

TEST_F(Records, DelayedActionsAndVirtualTargetsReadBackToTheSameBytes) {
  Guest guest;
  // Delays count from the current time: the entry added with 10 at time 100 is due at 110, as
  // checked below.
  gameClock.timeUnits = 100;
  Spot spot;
  delayedActionController.add(*findActionClass("Action_TakeCureForSickness"), guest, 5, true, &spot, String(u"t"));
  // The second entry has no target and no stop flag, so both forms of an entry pass through the
  // file.
  delayedActionController.add(*findActionClass("Action_Sweep"), guest, 10, false, nullptr, String());
  DelayedActionController back;
  ExpectSameBytes(delayedActionController, back);
  ASSERT_EQ(back.entries.count(), 2);
  EXPECT_EQ(back.entries[0].prototype, findActionClass("Action_TakeCureForSickness"));
  EXPECT_TRUE(back.entries[0].target.storedId() == spot.id());
  EXPECT_EQ(back.entries[0].stopFirst, 1);
  EXPECT_FLOAT_EQ(back.entries[1].due(), 110.0f);
  EXPECT_EQ(back.entries[0].text.length(), 0);  // not stored

  // get makes the target if the name is new, while find only looks and returns null. The checks
  // for absence below must therefore use find.
  VirtualTarget &marker = virtualTargets.get(String(u"marker"));
  marker.position = Vec(1, 2, 3);
  marker.explored = 1;
  VirtualTarget single;
  ExpectSameBytes(marker, single);
  EXPECT_EQ(single.explored, 1);
  EXPECT_FLOAT_EQ(single.position.y, 2.0f);
  // A target added by position alone, without a name from the caller. It is stored as well, which
  // makes two.
  virtualTargets.add(Vec(9, 0, 9));
  File f;
  f.writeMem();
  ASSERT_TRUE(virtualTargets.save(f));
  const std::vector<Byte> written = Ko::Test::RewoundBytes(f);
  virtualTargets.clear();
  // Put there after clearing, to show that loading replaces the list and does not add to it:
  // "stale" must be gone afterwards.
  virtualTargets.get(String(u"stale"));
  ASSERT_TRUE(virtualTargets.load(f));
  EXPECT_EQ(virtualTargets.count(), 2);
  EXPECT_EQ(virtualTargets.find(String(u"stale")), nullptr);
  ASSERT_NE(virtualTargets.find(String(u"marker")), nullptr);
  EXPECT_EQ(Text(virtualTargets.find(String(u"marker"))->name), "marker");
  File again;
  again.writeMem();
  // Written from the loaded list, so equal bytes also show that the targets come out in the same
  // order.
  ASSERT_TRUE(virtualTargets.save(again));
  EXPECT_EQ(Ko::Test::RewoundBytes(again), written);
}

TEST_F(Records, AVersionZeroTargetHasItsPositionOnly) {
  File f;
  f.writeMem();
  Put(f, Int(0));
  Put(f, Vec(4, 5, 6));
  f.putStr(u"VirtualTarget");
  f.pos(0);
  VirtualTarget target;
  // Version 0 says nothing about this mark. Set before loading, it shows that load leaves it alone
  // and does not reset it.
  target.explored = 1;
  ASSERT_TRUE(target.load(f));
  EXPECT_EQ(target.explored, 1);
  EXPECT_FLOAT_EQ(target.position.z, 6.0f);
}

// A record whose list count is the largest positive one, with nothing behind it.
template <typename Count> void Huge(File &f, Int version, Count count) {
  f.writeMem();
  Put(f, version);
  if constexpr (sizeof(Count) == 4) Put(f, count);
  else f.putUInt(UInt(count));
  f.pos(0);
}

// The count must be refused on its own, before room is made for that many elements. Each list is
// checked to be empty afterwards.
TEST_F(Records, AHugeCountFailsBeforeAnythingIsMade) {
  const Int most = 0x7FFFFFFF;
  {
    File f;
    Huge(f, 1, most);
    EXPECT_FALSE(taskManager.load(f));
    EXPECT_EQ(taskManager.tasks.count(), 0);
  }
  {
    File f;
    Huge(f, 1, UInt(most));
    EXPECT_FALSE(delayedActionController.load(f));
    EXPECT_EQ(delayedActionController.entries.count(), 0);
  }
  {
    File f;
    f.writeMem();
    // The virtual targets' record starts with the count itself, with no version in front.
    Put(f, most);
    f.pos(0);
    EXPECT_FALSE(virtualTargets.load(f));
    EXPECT_EQ(virtualTargets.count(), 0);
  }
  {
    // The AI's variables, then (with no variables) its Actions.
    Guest guest;
    File f;
    Huge(f, 2, most);
    EXPECT_FALSE(guest.ai.load(f));
    EXPECT_EQ(guest.ai.variables.count(), 0);
    File g;
    g.writeMem();
    Put(g, Int(2));
    // With no variables, the reader gets past the first list and on to the later ones. The state,
    // no events, the script mark and the activity value follow, and only then the huge count of
    // Actions.
    Put(g, Int(0));
    CharacterState().save(g);
    g.putUInt(0);
    Put(g, Byte(0));
    Put(g, Flt(0));
    g.putUInt(UInt(most));
    g.pos(0);
    EXPECT_FALSE(guest.ai.load(g));
    EXPECT_EQ(guest.ai.actions.count(), 0);
  }
  {
    File f;
    f.writeMem();
    // A negative count must fail too. It would pass a check that only compares it with an upper
    // limit.
    Put(f, Int(-5));
    f.pos(0);
    EXPECT_FALSE(virtualTargets.load(f));
  }
}

TEST_F(Records, AWrongTagIsLoggedAndLeavesNoPartialList) {
  // Two tasks on the board already; a record of two more whose second task is damaged.
  Task &kept = fullTask(u"sweep");
  // The record holds a delay of 2. The board's task is set to 5 before loading, so a load that
  // wrote into the existing tasks would show as 2.
  kept.delay = 2;
  fullTask(u"clean");
  File f;
  f.writeMem();
  ASSERT_TRUE(taskManager.save(f));
  std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  // The last task's end tag, just before the board's own.
  const std::string tag = "Task";
  // The last match is wanted: the first task must stay whole, so that the failure comes after one
  // good task has been read.
  auto last = std::find_end(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  ASSERT_NE(last, bytes.end());
  *last = 'M';
  kept.delay = 5;
  File damaged(bytes.data(), Int(bytes.size()));
  EXPECT_FALSE(taskManager.load(damaged));
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: Task"), 1);
  // The failed load leaves the board as it was, with its own two tasks. It neither empties the
  // board nor adds the good task from the record.
  EXPECT_EQ(taskManager.tasks.count(), 2);
  EXPECT_FLOAT_EQ(kept.delay, 5.0f);  // not overwritten by the first, good record

  // A damaged Action empties the AI's list; a damaged entry the delayed actions'.
  Guest guest;
  guest.ai.pushAction().setup(*findActionClass("Action_Sweep"), guest);
  guest.ai.pushAction().setup(*findActionClass("Action_Sweep"), guest);
  File a;
  a.writeMem();
  ASSERT_TRUE(guest.ai.save(a));
  bytes = Ko::Test::RewoundBytes(a);
  const std::string action = "Action";
  last = std::find_end(bytes.begin(), bytes.end(), action.begin(), action.end());
  *last = 'F';
  File damagedAI(bytes.data(), Int(bytes.size()));
  // A new guest has no Actions, so a count of 0 after the failed load means that the first,
  // undamaged one was dropped together with the second.
  Guest back;
  EXPECT_FALSE(back.ai.load(damagedAI));
  EXPECT_EQ(back.ai.actions.count(), 0);
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: Action"), 1);

  delayedActionController.add(*findActionClass("Action_Sweep"), guest, 1, false, nullptr, String());
  File d;
  d.writeMem();
  ASSERT_TRUE(delayedActionController.save(d));
  bytes = Ko::Test::RewoundBytes(d);
  const std::string entry = "delayedAction";
  // The list has one entry, so the first match is that entry's tag.
  auto first = std::search(bytes.begin(), bytes.end(), entry.begin(), entry.end());
  *first = 'x';
  File damagedList(bytes.data(), Int(bytes.size()));
  EXPECT_FALSE(delayedActionController.load(damagedList));
  // The controller still held its entry when the load began. Unlike the board, it ends up empty
  // after a failed load.
  EXPECT_EQ(delayedActionController.entries.count(), 0);
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: delayedAction"), 1);
}

TEST_F(Records, ARecordThatDoesNotFitItsFileNeverReportsSuccess) {
  // Two elements in every list, so that a cut can fall inside the second one after the count.
  Hand worker;
  worker.ai.variables.getOrCreate(String(u"mood"))->set(Flt(1));
  worker.ai.addEvent(tirednessEvent);
  for (int i = 0; i < 2; ++i) worker.ai.pushAction().setup(*findActionClass("Action_Sweep"), worker);
  fullTask(u"sweep");
  fullTask(u"clean");
  delayedActionController.add(*findActionClass("Action_Sweep"), worker, 1, false, nullptr, String());
  delayedActionController.add(*findActionClass("Action_Sweep"), worker, 2, false, nullptr, String());
  virtualTargets.get(String(u"a"));
  virtualTargets.get(String(u"b"));
  const struct {
    const char *record;
    // The captureless lambdas below convert to this plain function pointer. Only the first one
    // needs the AI, and the others save a global list and ignore it.
    Bool (*save)(File &f, AI &ai);
  } cases[] = {
      {"AI", [](File &f, AI &ai) { return ai.save(f); }},
      {"taskManager", [](File &f, AI &) { return taskManager.save(f); }},
      {"delayedActionController", [](File &f, AI &) { return delayedActionController.save(f); }},
      {"virtual targets", [](File &f, AI &) { return virtualTargets.save(f); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.record);
    File whole;
    whole.writeMem();
    ASSERT_TRUE(c.save(whole, worker.ai));
    // The size of the complete record, against which the cuts are made.
    const Long size = whole.size();
    int reportedOk = 0;
    // Every length short of the whole is tried, from 0 up to size - 1, where only the last byte is
    // missing. A save that ignores a single failed write reports success for at least one of them.
    for (Long n = 0; n < size; ++n) {
      File cut;
      // Memory of a fixed size does not grow, so writing past n bytes has to fail.
      cut.writeMemFixed(Int(n));
      // The successes are added up instead of checked one by one, so a faulty save gives one
      // failure with a number and not one for every length.
      reportedOk += c.save(cut, worker.ai);
    }
    EXPECT_EQ(reportedOk, 0);
  }
}
}  // namespace
}  // namespace AITest
