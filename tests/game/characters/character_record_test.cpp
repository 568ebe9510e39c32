// The character record after the body's: every version's fields, references kept as ids until
// re-linked, the carried item found again in the inventory, and damaged counts, elements and
// cuts refused without touching what follows.
#include <string>
#include <vector>

#include "game/ai/record_io.h"
#include "game/ai/task_manager.h"
#include "game/objects/game_object.h"
#include "support/file_bytes.h"
#include "tests/game/characters/body_fixture.h"
#include "tests/game/script/script_test_support.h"

namespace ChrTest {
namespace {
using AIRecord::Put;

// The largest count that stays positive as a signed Int too, so the same value serves the unsigned
// counts and the signed factor count. A fixture record could not hold 2147483647 elements even at
// one byte each.
constexpr UInt Huge = 0x7fffffffu;

// The counts an old writer may be made to lie about.
struct Counts {
  // The defaults describe a well-formed record. part() writes a list's elements only when its
  // count still has the default value, so a changed count is followed directly by the next field's
  // bytes.
  UInt needs = 1, moods = 1, inventory = 2, tasks = 1, traits = 1, impressions = 1, events = 1, commands = 1;
  // Signed, unlike the others, because the record stores this count as a plain Int; that is what
  // lets a test write -1.
  Int factors = 1;
};

// Builds character records byte by byte instead of through Character::save, so that old versions
// and damaged ones can be produced too. A record is the body's bytes from body(), then the
// versioned part() and a closing tag; fixture() joins them and Load() reads them back.
class CharacterRecord : public BodyTest {
 protected:
  void TearDown() override {
    // GameObjects is global and outlives the test, so an object added by one test would still be
    // found by its id in the next.
    GameObjects.clear();
    BodyTest::TearDown();
  }

  // The body's record of a made character, which every fixture starts with.
  std::vector<Byte> body(Character &c) {
    File f;
    f.writeMem();
    // The qualified call runs the base class's save even for a Character, so the result stops
    // where the character part begins.
    EXPECT_TRUE(c.ChrBase::save(f));
    return Ko::Test::FileBytes(f);
  }

  // The character part as the writer of that version wrote it, with the given counts; elements
  // past a lying count are not there.
  void part(File &f, Int v, const Counts &n = Counts()) {
    // The statements below are in byte order, which is not version order: the fields of versions 3
    // and 4 sit before the block of version 2. Moving a line changes the format being tested.
    Put(f, v);
    f.putStr(u"rent");
    f.putUInt(n.needs);
    if (n.needs == 1) need.save(f);
    f.putUInt(n.moods);
    if (n.moods == 1) Mood().set(String(u"happy"), 3, 2.5f, CacheRef<Image>()).save(f);
    f.putUInt(n.inventory);
    // Two items of one id: the earlier one is carried.
    if (n.inventory == 2)
      for (Int i = 0; i < 2; ++i) {
        Put(f, Int(1));
        Put(f, itemId);
        f.putStr(u"Item");
      }
    // Written whatever the inventory count is, so with a count of 0 it names an item that is not
    // there.
    Put(f, itemId);
    // Read back as bodyVariant; a record below version 3 leaves that at 1.
    if (v >= 3) Put(f, Int(4));
    AI().save(f);
    f.putStr(u"Mira");
    f.putUID(UID());
    // Read back as bodyDrawMask, which is -1 in records below version 4.
    if (v >= 4) Put(f, Int(6));
    if (v >= 2) {
      f.putStr(u"spare");
      f.putUInt(n.tasks);
      if (n.tasks == 1) Put(f, taskId);
      f.putUInt(n.traits);
      if (n.traits == 1) {
        Trait t;
        t.key = u"smart";
        t.save(f);
      }
      f.putUInt(n.impressions);
      if (n.impressions == 1) {
        Put(f, Int(2));
        f.putStr(u"rats");
        Put(f, Flt(-3));
        // Weight and detail, which the character does not keep.
        Put(f, Flt(0));
        f.putStr(u"");
        Put(f, Byte(1));
        f.putStr(u"Impression");
      }
      f.putUID(UID());
      Put(f, Byte(1));
      // The room. A version 1 record has none and the character keeps -1.
      Put(f, Int(3));
    }
    // From here on the blocks do follow version order. Values that the tests check differ from a
    // fresh character's, so a skipped read shows: drunk level 1.5 against 0, physics group 7
    // against 1, base speed 2.0 against 1.4, male 0 against 1.
    if (v >= 5) {
      for (Flt x : {1.5f, 0.25f}) Put(f, x);
      for (Byte b : {Byte(1), Byte(1), Byte(1)}) Put(f, b);
      Put(f, Flt(0.5f));
      Put(f, Byte(1));
    }
    if (v >= 6) Put(f, Byte(7));
    if (v >= 7) {
      Put(f, Byte(1));
      f.putUInt(n.events);
      if (n.events == 1) Put(f, eventId);
    }
    if (v >= 8) Put(f, objectId);
    if (v >= 9) {
      Put(f, Byte(1));
      Put(f, Vec(1, 2, 3));
    }
    if (v >= 10) {
      Put(f, n.factors);
      if (n.factors == 1) {
        // The name goes in twice, first as the key in the factor map and then inside the factor
        // itself.
        f.putStr(u"tired");
        Flt32{String(u"tired"), 0.8f, false}.save(f);
      }
      Put(f, Flt(2.0f));
    }
    if (v >= 11) Put(f, Byte(0));
    if (v >= 12) Put(f, Byte(1));
    if (v >= 13) Put(f, Byte(1));
    if (v >= 14) {
      f.putUInt(n.commands);
      if (n.commands == 1) {
        // This object only holds the values; its fields are written one at a time below, so the
        // expected layout does not depend on the command's own save.
        CentextMenuElem c;
        c.key = u"script.say";
        c.action = 85;
        c.label = u"Say";
        c.param.set(String(u"print('x')"));
        Put(f, Int(1));
        f.putStr(c.key);
        Put(f, c.action);
        f.putUID(UID());
        f.putStr(c.label);
        c.param.save(f);
        f.putStr(u"Command");
      }
    }
  }

  // Body and part of the version, read into a fresh character.
  std::vector<Byte> fixture(Int v, const Counts &n = Counts(), const Char *tag = u"Character") {
    Character &src = make<Character>();
    // Group 5 goes into the body's record on purpose. Versions below 6 carry no group in the
    // character part, and they must still load as group 1, not 5.
    src.controller.actor.group(5);
    std::vector<Byte> out = body(src);
    File f;
    f.writeMem();
    part(f, v, n);
    f.putStr(tag);
    std::vector<Byte> p = Ko::Test::FileBytes(f);
    out.insert(out.end(), p.begin(), p.end());
    return out;
  }

  // The ids are all different, so a reference read into the wrong field does not match by chance.
  UID itemId = UID(1u, 2u, 3u, 4u), taskId = UID(5u, 6u, 7u, 8u), eventId = UID(9u, 9u, 9u, 9u);
  UID objectId = UID(11u, 12u, 13u, 14u);
  Need need;
};

// The end position is reported for a failed load as well. Comparing it with the size of the bytes
// shows that a successful load consumed the whole record and stopped there.
Bool Load(Character &c, const std::vector<Byte> &bytes, Long *end = nullptr) {
  File f(bytes.data(), Int(bytes.size()));
  const Bool ok = c.load(f);
  if (end) *end = f.pos();
  return ok;
}

TEST_F(CharacterRecord, AVersionOneRecordKeepsTheLaterFieldsAtTheirDefaults) {
  const std::vector<Byte> bytes = fixture(1);
  Character c;
  Long end = 0;
  ASSERT_TRUE(Load(c, bytes, &end));
  EXPECT_EQ(end, Long(bytes.size()));
  EXPECT_EQ(std::string(String8(c.defaultState)()), "rent");
  EXPECT_EQ(c.needs.count(), 1);
  ASSERT_EQ(c.moods.count(), 1);
  EXPECT_EQ(c.moods[0].value, 3);
  ASSERT_EQ(c.inventory.count(), 2);
  // Both items have the id that the record names as carried, so this fixes which one wins: the
  // first in the list.
  EXPECT_EQ(c.carried.get(), &c.inventory[0]);
  EXPECT_EQ(std::string(String8(c.name_)()), "Mira");
  EXPECT_EQ(c.room, -1);
  EXPECT_EQ(c.roomId(), -1);
  EXPECT_EQ(c.bodyDrawMask, -1);
  EXPECT_EQ(c.awake, 1);
  // The body was saved in group 5, and a version 1 record has no group to replace it with.
  EXPECT_EQ(c.controller.actor.group(), 1);
  EXPECT_EQ(c.bodyVariant, 1);
  EXPECT_EQ(c.traits.count(), 0);
  EXPECT_EQ(c.speedFactors.count(), 0);
  EXPECT_EQ(c.chat.owner, &c);
}

TEST_F(CharacterRecord, EachVersionReadsTheFieldsItAdded) {
  struct Case {
    Int version;
    Int drawMask, room, group, bodyVariant, traits, events;
    Flt drunk, baseSpeed;
    Byte male, hidden;
    Int commands;
  };
  // A value that changes from one row to the next marks the version that brought the field in,
  // such as the draw mask going from -1 to 6 at version 4. Versions 8, 9 and 12 have no row, so a
  // field added there needs one of its own.
  const Case cases[] = {
      {2, -1, 3, 1, 1, 1, 0, 0, 1.4f, 1, 0, 0},  {3, -1, 3, 1, 4, 1, 0, 0, 1.4f, 1, 0, 0},
      {4, 6, 3, 1, 4, 1, 0, 0, 1.4f, 1, 0, 0},   {5, 6, 3, 1, 4, 1, 0, 1.5f, 1.4f, 1, 0, 0},
      {6, 6, 3, 7, 4, 1, 0, 1.5f, 1.4f, 1, 0, 0}, {7, 6, 3, 7, 4, 1, 1, 1.5f, 1.4f, 1, 0, 0},
      {10, 6, 3, 7, 4, 1, 1, 1.5f, 2.0f, 1, 0, 0}, {11, 6, 3, 7, 4, 1, 1, 1.5f, 2.0f, 0, 0, 0},
      {13, 6, 3, 7, 4, 1, 1, 1.5f, 2.0f, 0, 1, 0}, {14, 6, 3, 7, 4, 1, 1, 1.5f, 2.0f, 0, 1, 1},
  };
  for (const Case &k : cases) {
    Character c;
    ASSERT_TRUE(Load(c, fixture(k.version))) << k.version;
    EXPECT_EQ(c.bodyDrawMask, k.drawMask) << k.version;
    EXPECT_EQ(c.room, k.room) << k.version;
    EXPECT_EQ(c.controller.actor.group(), k.group) << k.version;
    EXPECT_EQ(c.bodyVariant, k.bodyVariant) << k.version;
    EXPECT_EQ(c.traits.count(), k.traits) << k.version;
    EXPECT_EQ(c.events.count(), k.events) << k.version;
    EXPECT_FLOAT_EQ(c.drunkLevel, k.drunk) << k.version;
    EXPECT_FLOAT_EQ(c.baseSpeed, k.baseSpeed) << k.version;
    EXPECT_EQ(c.male, k.male) << k.version;
    EXPECT_EQ(c.hidden, k.hidden) << k.version;
    EXPECT_EQ(c.commands.count(), k.commands) << k.version;
  }
}

// Loading and linking are separate steps: a load may run before the tasks and objects exist, so it
// stores ids, and linkReferences() looks them up afterwards.
TEST_F(CharacterRecord, VersionFourteenWritesBackTheSameBytesAndLinksItsReferencesLater) {
  Character c;
  ASSERT_TRUE(Load(c, fixture(14)));
  // Nothing is linked by the load itself.
  ASSERT_EQ(c.tasks.count(), 1);
  EXPECT_EQ(c.tasks[0].get(), nullptr);
  EXPECT_EQ(c.tasks[0].id, taskId);
  EXPECT_EQ(c.usedObject.storedId(), objectId);
  EXPECT_EQ(c.usedObject.get(), nullptr);
  ASSERT_EQ(c.commands.count(), 1);
  // The command's script stays a value.
  EXPECT_EQ(c.commands[0].action, 85);
  EXPECT_EQ(std::string(String8(c.commands[0].param.toText())()), "print('x')");
  ASSERT_EQ(c.speedFactors.count(), 1);
  EXPECT_FLOAT_EQ(c.speedFactors[0].value, 0.8f);
  ASSERT_EQ(c.impressions.count(), 1);
  EXPECT_FLOAT_EQ(c.impressions[0].value, -3);
  EXPECT_EQ(c.impressions[0].negative, 1);
  EXPECT_EQ(c.followPoint, Vec(1, 2, 3));

  // The part written again equals the part read.
  File a, b;
  a.writeMem();
  b.writeMem();
  ASSERT_TRUE(c.save(a));
  ASSERT_TRUE(c.ChrBase::save(b));
  const std::vector<Byte> all = Ko::Test::FileBytes(a), bodyBytes = Ko::Test::FileBytes(b);
  // The body's record comes first in a full save, so dropping as many bytes as the body alone
  // takes leaves the character part.
  const std::vector<Byte> written(all.begin() + Long(bodyBytes.size()), all.end());
  File expected;
  expected.writeMem();
  part(expected, 14);
  expected.putStr(u"Character");
  // This also ties save to version 14 and to the order in part(). The impression's weight is not
  // kept by the character, so part() must write the 0 that save puts there.
  EXPECT_EQ(written, Ko::Test::FileBytes(expected));

  // The task manager is global and the fixture's TearDown does not empty it, so the test clears it
  // before and after its own use.
  taskManager.clear();
  Task &task = *taskManager.tasks.getOrCreate(taskId);
  task.uid = taskId;
  GameObject &used = GameObjects.New();
  // The object is looked up by this id, so it has to be set before linkReferences() runs.
  used.setId(objectId);
  c.linkReferences();
  EXPECT_EQ(c.tasks[0].get(), &task);
  EXPECT_EQ(c.usedObject.get(), &used);
  taskManager.clear();
}

TEST_F(CharacterRecord, ACarriedIdMatchingNoItemLeavesNothingCarried) {
  Counts none;
  none.inventory = 0;
  Character c;
  ASSERT_TRUE(Load(c, fixture(1, none)));
  EXPECT_EQ(c.inventory.count(), 0);
  EXPECT_FALSE(c.carried.valid());
}

TEST_F(CharacterRecord, AnUnknownVersionReadsOnlyTheTag) {
  ScriptTest::LogCapture log;
  // Version 15 sees the default state as its tag.
  Character probe;
  const std::vector<Byte> head = body(make<Character>());
  File f;
  f.writeMem();
  // Every version test in part() is a lower bound, so 15 writes the same fields as 14 and only the
  // number itself is unknown to the reader.
  part(f, 15);
  f.putStr(u"Character");
  std::vector<Byte> bytes = head;
  const std::vector<Byte> p = Ko::Test::FileBytes(f);
  bytes.insert(bytes.end(), p.begin(), p.end());
  // The reader goes straight to the closing tag and finds "rent" there, which does not match.
  EXPECT_FALSE(Load(probe, bytes));
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Character"), 1);
  EXPECT_EQ(probe.defaultState.is(), false);

  // Version 0 with the tag right after it reads as a record of nothing.
  File g;
  g.writeMem();
  Put(g, Int(0));
  g.putStr(u"Character");
  std::vector<Byte> zero = head;
  const std::vector<Byte> q = Ko::Test::FileBytes(g);
  zero.insert(zero.end(), q.begin(), q.end());
  Character empty;
  EXPECT_TRUE(Load(empty, zero));
  EXPECT_EQ(empty.bodyDrawMask, -1);
}

TEST_F(CharacterRecord, DamagedRecordsFailLoggedWithNothingAllocatedPastTheBytes) {
  struct Case {
    const char *what;
    void (*change)(Counts &);
    Int (*size)(const Character &);
    // 0 only for the damaged needs list itself. It is the first list in the part, so in the other
    // cases it has been read before the bad count is met.
    Int needsBefore;  // the needs read before the damage stay
  };
  const Case cases[] = {
      {"needs", [](Counts &n) { n.needs = Huge; }, [](const Character &c) { return c.needs.count(); }, 0},
      {"moods", [](Counts &n) { n.moods = Huge; }, [](const Character &c) { return c.moods.count(); }, 1},
      {"inventory", [](Counts &n) { n.inventory = Huge; }, [](const Character &c) { return c.inventory.count(); }, 1},
      {"tasks", [](Counts &n) { n.tasks = Huge; }, [](const Character &c) { return c.tasks.count(); }, 1},
      {"traits", [](Counts &n) { n.traits = Huge; }, [](const Character &c) { return c.traits.count(); }, 1},
      {"impressions", [](Counts &n) { n.impressions = Huge; },
       [](const Character &c) { return c.impressions.count(); }, 1},
      {"events", [](Counts &n) { n.events = Huge; }, [](const Character &c) { return c.events.count(); }, 1},
      {"factors", [](Counts &n) { n.factors = Int(Huge); },
       [](const Character &c) { return c.speedFactors.count(); }, 1},
      {"negative factors", [](Counts &n) { n.factors = -1; },
       [](const Character &c) { return c.speedFactors.count(); }, 1},
      {"commands", [](Counts &n) { n.commands = Huge; }, [](const Character &c) { return c.commands.count(); }, 1},
  };
  for (const Case &k : cases) {
    Counts counts;
    k.change(counts);
    ScriptTest::LogCapture log;
    Character c;
    EXPECT_FALSE(Load(c, fixture(14, counts))) << k.what;
    EXPECT_EQ(log.count("WARRINING: Loading failed at data: Character"), 1) << k.what;
    // The damaged list must end up empty, not sized to the false count.
    EXPECT_EQ(k.size(c), 0) << k.what;
    EXPECT_EQ(c.needs.count(), k.needsBefore) << k.what;
  }

  // Cut anywhere in the part: false, logged, never past the bytes.
  const std::vector<Byte> whole = fixture(14);
  const Long bodySize = Long(body(make<Character>()).size());
  // The cuts fall inside the four-byte version, a little further on, halfway through the character
  // part, and one byte before the end of the closing tag. For the third, a body of 400 bytes in a
  // record of 1000 gives 500 + 200 = 700, the middle of the 600 bytes after the body.
  for (Long cut : {bodySize + 2, bodySize + 30, Long(whole.size()) / 2 + bodySize / 2, Long(whole.size()) - 1}) {
    ScriptTest::LogCapture log;
    Character c;
    std::vector<Byte> part(whole.begin(), whole.begin() + cut);
    EXPECT_FALSE(Load(c, part)) << cut;
    EXPECT_GE(log.count("WARRINING: Loading failed at data: Character"), 1) << cut;
  }
}

TEST_F(CharacterRecord, AFailedElementEmptiesItsListAndTheRecordStillReads) {
  // A trait whose own tag is wrong, at the same length.
  std::vector<Byte> bytes = fixture(14);
  const std::string text(bytes.begin(), bytes.end());
  const size_t at = text.find("Trait");
  ASSERT_NE(at, std::string::npos);
  // Changes the last letter only, giving "Traix". With the length kept, the bytes after it stay in
  // place and the reader finds the impressions where it expects them.
  bytes[at + 4] = 'x';
  ScriptTest::LogCapture log;
  Character c;
  Long end = 0;
  // A bad element is milder than a bad count: its list is emptied, but the load goes on to the end
  // and succeeds.
  ASSERT_TRUE(Load(c, bytes, &end));
  EXPECT_EQ(end, Long(bytes.size()));
  EXPECT_EQ(c.traits.count(), 0);
  EXPECT_EQ(c.impressions.count(), 1);
  EXPECT_EQ(c.commands.count(), 1);
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Trait"), 1);
}
TEST_F(CharacterRecord, ALoadOverALiveBodyRebuildsItsStateFactorsAndKeepsGroupsInRange) {
  // The body's state factors live in the factor map that the record fills anew, here with as
  // many entries as it had.
  Character &c = make<Character>();
  // moveSpeed() puts the state factors into the map, so the load below replaces entries that this
  // body is already using.
  c.moveSpeed();
  Character &walker = make<Character>();
  walker.moveSpeed();
  // Equal counts are the hard case: a rebuild that went only by a change in the number of entries
  // would not notice that the map was refilled.
  ASSERT_EQ(walker.speedFactors.count(), c.speedFactors.count());
  File f;
  f.writeMem();
  ASSERT_TRUE(walker.save(f));
  const std::vector<Byte> saved = Ko::Test::FileBytes(f);
  ASSERT_TRUE(Load(c, saved));
  c.running = 1;
  c.moveSpeed();
  const Flt32 *running = c.speedFactors.find(String(u"runningState"));
  ASSERT_NE(running, nullptr);
  // The factor is looked up by name in the refilled map, so a value written to an entry from
  // before the load would not be seen here. Running gives 1.8.
  EXPECT_FLOAT_EQ(running->value, 1.8f);

  std::vector<Byte> bytes = fixture(14);
  // A stored physics group past the physics' 32 keeps the characters' own.
  const std::string text(bytes.begin(), bytes.end());
  // The length is given because the id's bytes include zeros, at which a plain C string would end.
  const size_t events = text.find(std::string(reinterpret_cast<const char *>(&eventId), 16));
  ASSERT_NE(events, std::string::npos);
  // Group, event flag and the count byte come before the event's id.
  bytes[events - 3] = 200;
  Character far;
  ASSERT_TRUE(Load(far, bytes));
  // Neither the 200 from the character part nor the 5 from the body's record is used, and the bad
  // group does not fail the load.
  EXPECT_EQ(far.controller.actor.group(), 1);
}
}  // namespace
}  // namespace ChrTest
