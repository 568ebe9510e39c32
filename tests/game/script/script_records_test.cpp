// Script records: the stored form, the per-frame list built from the catalogue, and the
// script context.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "engine/io/file.h"
#include "game/content/scenario.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "script_test_support.h"
#include "tests/support/file_bytes.h"
#include "tests/game/characters/test_character.h"

namespace {
using Ko::Test::FileBytes;
using Bytes = std::vector<unsigned char>;

// Appends little-endian values and engine strings, for records written by hand.
struct Writer {
  Ko::File f;
  // The file lives in memory and must be opened for writing before the first put.
  Writer() { f.writeMem(); }
  // Like the other appending methods it returns the writer, so a record can be spelled out as one
  // chain in field order.
  Writer &i32(int v) {
    f.put(&v, 4);
    return *this;
  }
  Writer &byte(int v) {
    // Only the low 8 bits are kept.
    unsigned char b = static_cast<unsigned char>(v);
    f.put(&b, 1);
    return *this;
  }
  // Writes the count that the engine puts before a string as well as its characters; raw writes
  // the characters alone.
  Writer &text(const char *s) {
    f.putStr(s);
    return *this;
  }
  // An engine string that may hold any bytes.
  Writer &text8(const std::string &s) {
    Ko::String8 t;
    // The size is passed explicitly because bytecode can hold zero bytes, where a C string would
    // end.
    t.appendRaw(s.data(), Ko::Int(s.size()));
    f.putStr(t);
    return *this;
  }
  Writer &raw(const std::string &s) {
    f.put(s.data(), Ko::Long(s.size()));
    return *this;
  }
  Bytes bytes() {
    return FileBytes(f);
  }
};

// Gives the exact bytes a record stores, so tests can compare them with a record written by hand.
Bytes Save(const Script &s) {
  Ko::File f;
  f.writeMem();
  EXPECT_TRUE(s.save(f));
  return FileBytes(f);
}

struct Loaded {
  bool ok;
  Ko::Long left;  // bytes after the record
};
// Reads one record from the start of the bytes. The remaining count shows whether load consumed
// the record exactly: 0 means that nothing was left over.
Loaded Load(Script &s, const Bytes &bytes) {
  Ko::File f(bytes.data(), Ko::Int(bytes.size()));
  bool ok = s.load(f);
  return {ok, f.left()};
}

// Compiles the source in a Lua state of its own and returns the bytecode without running it, so
// the runner's globals stay untouched. The final 1 given to lua_dump strips the debug information.
std::string DumpedChunk(const char *source) {
  lua_State *L = luaL_newstate();
  std::string bytes;
  EXPECT_EQ(luaL_loadstring(L, source), LUA_OK);
  lua_dump(
      L,
      [](lua_State *, const void *p, size_t n, void *out) {
        // Lua may hand over the chunk in several pieces, so each is appended; returning 0 tells it
        // to go on.
        static_cast<std::string *>(out)->append(static_cast<const char *>(p), n);
        return 0;
      },
      &bytes, 1);
  lua_close(L);
  return bytes;
}

// Counted against whole log lines, so it has to match the logged text to the letter, spelling
// included.
const char kWarning[] = "WARRINING: Loading failed at data: Script";

// A record without source has nothing to compile, so run reports failure.
TEST(ScriptRecord, NewRecordIsLockedAndEmpty) {
  Script s;
  EXPECT_TRUE(s.locked);
  EXPECT_FALSE(s.compiled);
  EXPECT_EQ(s.chunk(), nullptr);
  EXPECT_EQ(s.chunkSize(), 0);
  EXPECT_EQ(s.recompile, 0);
  EXPECT_FALSE(s.run());
}

TEST(ScriptRecord, SaveAndLoadKeepTheFieldsAndCompileAfresh) {
  ScriptTest::LogCapture log;
  Script s;
  s.name = u"Greeting \u0141";  // a 16-bit character in the name
  s.source = "savedValue = 12";
  s.locked = false;
  scriptRunner.compile(s);
  ASSERT_TRUE(s.compiled);
  Bytes bytes = Save(s);

  // version 2, name, source, locked, chunk size, compiled, chunk signature, end tag.
  Writer expect;
  expect.i32(2);
  expect.f.putStr(s.name);
  expect.text("savedValue = 12").byte(0).i32(s.chunkSize()).byte(1);
  // Of the chunk only the first five bytes are stored, as a counted string: the 5 is the count.
  // The size field before it still gives the length of the whole chunk.
  expect.byte(5).raw("\x1bLuaS").text("Script");
  EXPECT_EQ(bytes, expect.bytes());

  Script back;
  Loaded r = Load(back, bytes);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.left, 0);
  EXPECT_TRUE(back.name == s.name);
  EXPECT_TRUE(back.source == s.source);
  EXPECT_FALSE(back.locked);
  EXPECT_TRUE(back.compiled);
  ASSERT_EQ(back.chunkSize(), s.chunkSize());
  // The file held five bytes of the chunk, so a full and equal chunk can only come from compiling
  // the loaded source again.
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(back.chunk()), size_t(back.chunkSize())),
            std::string(reinterpret_cast<const char *>(s.chunk()), size_t(s.chunkSize())));
  EXPECT_TRUE(back.run());
  EXPECT_EQ(scriptRunner.getGlobalInt("savedValue"), 12);
  EXPECT_EQ(log.count(kWarning), 0);
}

TEST(ScriptRecord, EndTagIgnoresCaseAndAWrongOneWarns) {
  ScriptTest::LogCapture log;
  Script s;
  // Version 0 has no chunk fields: the end tag follows the locked byte directly.
  Bytes lower = Writer().i32(0).text("n").text("tagValue = 1").byte(1).text("script").bytes();
  EXPECT_TRUE(Load(s, lower).ok);
  EXPECT_TRUE(s.locked);
  // The record stored no chunk, so this one was compiled during loading.
  EXPECT_TRUE(s.compiled);
  EXPECT_EQ(log.count(kWarning), 0);

  // One letter too many in the tag is enough to make the load fail.
  Bytes wrong = Writer().i32(0).text("n").text("x = 1").byte(0).text("Scripts").bytes();
  EXPECT_FALSE(Load(s, wrong).ok);
  EXPECT_EQ(log.count(kWarning), 1);
  // What was read before the tag stays.
  EXPECT_TRUE(s.source == "x = 1");
  EXPECT_FALSE(s.locked);
}

TEST(ScriptRecord, StoredBytecodeIsNeverRun) {
  ScriptTest::LogCapture log;
  // The stored chunk would set 666 while the sources set 1 and 2, so the global tells which of
  // them ran.
  std::string evil = DumpedChunk("storedMarker = 666");
  ScriptTest::SetNil("storedMarker");

  // Version 1 keeps raw bytecode: it is skipped, exactly chunk-size bytes, and the source runs.
  Bytes v1 = Writer()
                 .i32(1)
                 .text("n")
                 .text("storedMarker = 1")
                 .byte(0)
                 .i32(int(evil.size()))
                 .byte(1)
                 .raw(evil)
                 .text("Script")
                 .bytes();
  Script a;
  Loaded r = Load(a, v1);
  EXPECT_TRUE(r.ok);
  // Had the skip been a byte too long or too short, the end tag would not have been found and the
  // bytes would not come out even.
  EXPECT_EQ(r.left, 0);
  ASSERT_TRUE(a.run());
  EXPECT_EQ(scriptRunner.getGlobalInt("storedMarker"), 1);

  // A version 2 record whose chunk field was replaced on disk by a whole other chunk.
  Script good;
  good.source = "storedMarker = 2";
  scriptRunner.compile(good);
  Bytes saved = Save(good);
  Bytes altered = Writer()
                      .i32(2)
                      .text("")
                      .text("storedMarker = 2")
                      .byte(1)
                      .i32(int(evil.size()))
                      .byte(1)
                      .text8(evil)
                      .text("Script")
                      .bytes();
  // Makes sure that the altered record really differs from what save writes, as otherwise the load
  // below would prove nothing.
  ASSERT_NE(altered, saved);
  Script b;
  EXPECT_TRUE(Load(b, altered).ok);
  ASSERT_TRUE(b.run());
  EXPECT_EQ(scriptRunner.getGlobalInt("storedMarker"), 2);
  // Saved again, the record writes its own chunk's signature.
  EXPECT_EQ(Save(b), Writer()
                         .i32(2)
                         .text("")
                         .text("storedMarker = 2")
                         .byte(1)
                         .i32(b.chunkSize())
                         .byte(1)
                         .byte(5)
                         .raw("\x1bLuaS")
                         .text("Script")
                         .bytes());
}

// Sizes and counts in a record can't be relied on: the first case claims 1 << 30 bytes of chunk
// where only "abc" and the end tag follow. Each case must make load return false and log one
// warning, even when there are no bytes at all.
TEST(ScriptRecord, DamagedRecordsFailWithoutReadingPastTheData) {
  ScriptTest::LogCapture log;
  struct Case {
    const char *what;
    Bytes bytes;
  } cases[] = {
      {"v1 chunk larger than the file",
       Writer().i32(1).text("n").text("x = 1").byte(0).i32(1 << 30).byte(1).raw("abc").text("Script").bytes()},
      {"v1 negative chunk size", Writer().i32(1).text("n").text("x = 1").byte(0).i32(-5).byte(1).text("Script").bytes()},
      {"truncated after the version", Writer().i32(2).bytes()},
      {"source count beyond the file", Writer().i32(0).text("n").byte(0x3F).byte(0x7F).bytes()},
      {"unknown version", Writer().i32(3).text("n").text("x = 1").text("Script").bytes()},
      {"empty", Bytes()},
  };
  for (const Case &c : cases) {
    Script s;
    EXPECT_FALSE(Load(s, c.bytes).ok) << c.what;
  }
  // One warning for each case, so six in all.
  EXPECT_EQ(log.count(kWarning), int(std::size(cases)));
}

TEST(ScriptRecord, AssignCopiesTheChunk) {
  Script s;
  s.key = u"k";
  s.name = u"n";
  s.source = "assignedValue = 5";
  s.locked = false;
  scriptRunner.compile(s);
  Script copy;
  copy = s;
  EXPECT_TRUE(copy.key == u"k");
  EXPECT_TRUE(copy.compiled);
  ASSERT_EQ(copy.chunkSize(), s.chunkSize());
  // The copy owns its chunk in separate memory, which is what lets it outlive changes to the
  // original.
  EXPECT_NE(copy.chunk(), s.chunk());
  s.source.clear();
  scriptRunner.compile(s);  // the original's chunk may change; the copy's must not
  // runCompiled takes the chunk as it is, without going back to the source, so the 5 below comes
  // from the copied bytes.
  EXPECT_TRUE(scriptRunner.runCompiled(copy));
  EXPECT_EQ(scriptRunner.getGlobalInt("assignedValue"), 5);
}

// The catalogue and the per-frame list, emptied around every test.
class ScriptCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    scenario.scripts.clear();
    scriptList.clear();
  }
  void TearDown() override {
    // The list holds plain pointers to the catalogue's records, so it is emptied before they are
    // destroyed.
    scriptList.clear();
    scenario.scripts.clear();
  }
  // Adds to the catalogue only; the per-frame list doesn't show the script until it is rebuilt.
  // The reference belongs to the catalogue and ends with the record.
  Script &add(const char *key, const char *source, bool locked) {
    Script *s = scenario.addScript(Ko::String(key));
    s->source = source;
    s->locked = locked;
    return *s;
  }
  std::vector<std::string> listed() {
    std::vector<std::string> keys;
    for (Script *s : scriptList.scripts) keys.push_back(std::string(Ko::String8(s->key)()));
    return keys;
  }
};

TEST_F(ScriptCatalogue, RebuildListsUnlockedScriptsAndThePassRunsThemDescending) {
  // Globals outlive a single test because the tests share the runner's Lua state, so those that
  // accumulate start from nil.
  ScriptTest::SetNil("order");
  add("b", "order = (order or '') .. 'b'", false);
  add("a", "order = (order or '') .. 'a'", false);
  add("c", "order = (order or '') .. 'c'", true);
  // Keys are found regardless of case.
  EXPECT_TRUE(scenario.scripts.find(u"B")->key == u"b");
  scriptList.rebuild(scenario.scripts);
  // Added as b, a, c, the scripts are listed by key, and the locked c is left out.
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b"}));
  scriptList.runAll();
  // The pass goes from the last entry to the first: b makes the text "b", then a makes it "ba".
  EXPECT_TRUE(scriptRunner.getGlobalText("order") == u"ba");
}

TEST_F(ScriptCatalogue, LockRunsInOneFrameAndIsDroppedByTheNextPass) {
  ScriptTest::SetNil("lockRuns");
  add("once", "lockRuns = (lockRuns or 0) + 1 Lock()", false);
  add("again", "againRuns = (againRuns or 0) + 1 Lock(false)", false);
  add("idle", "", false);
  ScriptTest::SetNil("againRuns");
  scriptList.rebuild(scenario.scripts);
  ASSERT_EQ(listed(), (std::vector<std::string>{"again", "idle", "once"}));

  scriptList.runAll();
  EXPECT_EQ(scriptRunner.getGlobalInt("lockRuns"), 1);
  EXPECT_TRUE(scenario.scripts.find(u"once")->locked);
  // Locking sets the flag at once but leaves the entry in place, so the list doesn't shift under
  // the running pass.
  EXPECT_EQ(listed(), (std::vector<std::string>{"again", "idle", "once"}));

  scriptList.runAll();
  // The second pass drops the locked script without running it, so its count stays at 1 while the
  // other script reaches 2.
  EXPECT_EQ(scriptRunner.getGlobalInt("lockRuns"), 1);
  EXPECT_EQ(scriptRunner.getGlobalInt("againRuns"), 2);
  // The empty script stays without ever running; the locked one is gone.
  EXPECT_EQ(listed(), (std::vector<std::string>{"again", "idle"}));
}

TEST_F(ScriptCatalogue, LockScriptAndUnlockScriptSetTheFlagAndRebuildTheList) {
  add("a", "", false);
  scriptList.rebuild(scenario.scripts);
  add("b", "", false);  // not listed until something rebuilds
  Script run;
  run.key = u"locks";
  run.source = "missing = LockScript('nope') opened = LockScript('B', false) closed = ScriptLock('a') "
               "truthy = LockScript('b', 0)";
  ScriptTest::SetNil("missing");
  ASSERT_TRUE(run.run()) << run.error();
  // An unknown key gives -1; otherwise the result is the flag just set, as 0 or 1.
  EXPECT_EQ(scriptRunner.getGlobalInt("missing"), -1);
  EXPECT_EQ(scriptRunner.getGlobalInt("opened"), 0);
  EXPECT_EQ(scriptRunner.getGlobalInt("closed"), 1);
  EXPECT_EQ(scriptRunner.getGlobalInt("truthy"), 1);  // only nil and false are false
  // The script ends with both records locked: a by ScriptLock, b by the last call, whose argument
  // 0 counts as true in Lua.
  EXPECT_TRUE(listed().empty());
  Script unlock;
  unlock.key = u"unlock";
  unlock.source = "UnlockScript('a') UnlockScript('nope')";
  ASSERT_TRUE(unlock.run());
  EXPECT_EQ(listed(), (std::vector<std::string>{"a"}));
  EXPECT_FALSE(scenario.scripts.find(u"a")->locked);
}

TEST_F(ScriptCatalogue, LockScriptWithAnUnknownKeyLeavesTheListAsItWas) {
  add("a", "", false);
  scriptList.rebuild(scenario.scripts);
  // Unlocked but not yet listed, b would appear after any rebuild, so its absence below shows that
  // the unknown key caused none.
  add("b", "", false);
  Script run;
  run.key = u"locks";
  run.source = "LockScript('nope')";
  ASSERT_TRUE(run.run());
  EXPECT_EQ(listed(), (std::vector<std::string>{"a"}));
}

TEST_F(ScriptCatalogue, ScriptOfOnlyLockIsGoneAfterTheNextPass) {
  add("only", "Lock()", false);
  add("stays", "", false);
  scriptList.rebuild(scenario.scripts);
  ASSERT_EQ(listed(), (std::vector<std::string>{"only", "stays"}));
  scriptList.runAll();
  EXPECT_TRUE(scenario.scripts.find(u"only")->locked);
  scriptList.runAll();
  EXPECT_EQ(listed(), (std::vector<std::string>{"stays"}));
}

TEST_F(ScriptCatalogue, DestroyedRecordsLeaveTheListAndTheContext) {
  add("a", "x = 1", false);
  add("b", "x = 2", false);
  scriptList.rebuild(scenario.scripts);
  scriptList.runAll();
  // The pass runs b first and a last, and the context keeps pointing at the last script after the
  // pass ends.
  EXPECT_EQ(scriptList.currentScript, scenario.scripts.find(u"a"));
  scenario.scripts.removeKey(u"a");
  // Destroying the record clears the context's pointer, which would otherwise dangle.
  EXPECT_EQ(scriptList.currentScript, nullptr);
  EXPECT_EQ(listed(), (std::vector<std::string>{"b"}));
  scriptList.runAll();
  EXPECT_EQ(scriptRunner.getGlobalInt("x"), 2);
}

TEST_F(ScriptCatalogue, ScriptThatEmptiesTheCatalogueDuringThePass) {
  // A stand-in for functions that rebuild the list or reload content while the pass runs.
  lua_register(ScriptTest::L(), "TestClearCatalogue", [](lua_State *) -> int {
    // Frees every record, the running one included, and then empties the list by rebuilding it
    // from nothing, all inside the pass.
    scenario.scripts.freeAll();
    scriptList.rebuild(scenario.scripts);
    return 0;
  });
  ScriptTest::LogCapture log;
  ScriptTest::SetNil("clearedRuns");
  for (const char *key : {"a", "b", "c", "d"}) add(key, "clearedRuns = (clearedRuns or 0) + 1", false);
  // Destroys its own record, then fails: the failure has no record left to go to.
  add("e", "TestClearCatalogue() missingAfterClear()", false);
  scriptList.rebuild(scenario.scripts);
  scriptList.runAll();
  EXPECT_TRUE(listed().empty());
  // Still nil, so the pass ran none of the four scripts whose records had been freed.
  EXPECT_EQ(ScriptTest::TypeOf("clearedRuns"), LUA_TNIL);
  EXPECT_EQ(log.text().find("Script failed"), std::string::npos);
  ScriptTest::SetNil("TestClearCatalogue");
}

TEST_F(ScriptCatalogue, ClearEmptiesListAndContext) {
  TestCharacter guest;
  // References are checked by id, so both objects need one that isn't zero.
  guest.setId(Ko::UID(1, 2, 3, 4));
  Location place;
  place.setId(Ko::UID(5, 6, 7, 8));
  add("a", "x = 1", false);
  scriptList.rebuild(scenario.scripts);
  scriptList.runAll();
  scriptList.currentCharacter.set(&guest);
  scriptList.currentSpot.set(&place);
  scriptList.clear();
  // The list keeps its scripts and their keys in two containers, and both must end up empty.
  EXPECT_TRUE(scriptList.scripts.count() == 0 && scriptList.keys.count() == 0);
  EXPECT_EQ(scriptList.currentScript, nullptr);
  EXPECT_EQ(ScriptCharacter(), nullptr);
  EXPECT_EQ(ScriptSpot(), nullptr);
}

TEST(ScriptContext, ReferencesResolveOnlyWhileTheIdMatches) {
  TestCharacter guest;
  guest.setId(Ko::UID(1, 2, 3, 4));
  scriptList.currentCharacter.set(&guest);
  EXPECT_EQ(ScriptCharacter(), &guest);
  // The same memory now holds another object.
  guest.setId(Ko::UID(9, 9, 9, 9));
  // The pointer still leads to the same object, but the id remembered by set no longer matches, so
  // the reference gives null.
  EXPECT_EQ(ScriptCharacter(), nullptr);

  Location place;
  place.setId(Ko::UID(5, 6, 7, 8));
  scriptList.currentSpot.set(&place);
  EXPECT_EQ(ScriptSpot(), &place);
  place.setId(Ko::UID());
  EXPECT_EQ(ScriptSpot(), nullptr);

  // A null pointer with a zero id is not a reference.
  scriptList.currentCharacter.set(nullptr);
  EXPECT_EQ(ScriptCharacter(), nullptr);
  // The context is global while guest and place are locals, so their pointers are dropped before
  // the test returns.
  scriptList.clear();
}
}  // namespace
