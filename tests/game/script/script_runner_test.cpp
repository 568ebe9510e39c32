// Compiling, running from the chunk or the source, syntax checks, globals and conditions.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "script_test_support.h"

namespace {
using ScriptTest::L;

Script Make(const char *key, const char *source) {
  Script s;
  s.key = Ko::String(key);
  s.source = source;
  return s;
}

TEST(ScriptRunnerCompile, EmptySourceIsNeverCompiledOrRun) {
  Script s = Make("empty", "");
  scriptRunner.compile(s);
  EXPECT_EQ(s.chunk(), nullptr);
  EXPECT_FALSE(s.compiled);
  EXPECT_FALSE(s.run());
}

TEST(ScriptRunnerCompile, ChunkIsStrippedBytecodeAndRuns) {
  Script s = Make("ok", "compiledValue = 41 + 1");
  s.name = u"Answer";
  scriptRunner.compile(s);
  ASSERT_TRUE(s.compiled);
  ASSERT_GT(s.chunkSize(), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(s.chunk()), 5), "\x1bLuaS");
  const Ko::Byte *first = s.chunk();
  EXPECT_TRUE(scriptRunner.runCompiled(s));
  EXPECT_EQ(scriptRunner.getGlobalInt("compiledValue"), 42);
  // A run from a valid chunk does not compile again.
  EXPECT_TRUE(s.run());
  EXPECT_EQ(s.chunk(), first);
  // recompile = 1 makes every run compile first.
  s.recompile = 1;
  s.source = "compiledValue = 7";
  EXPECT_TRUE(s.run());
  EXPECT_EQ(scriptRunner.getGlobalInt("compiledValue"), 7);
}

TEST(ScriptRunnerCompile, RunCompiledWithoutChunkDoesNothing) {
  ScriptTest::LogCapture log;
  Script s = Make("nochunk", "noChunkRan = 1");
  ScriptTest::SetNil("noChunkRan");
  EXPECT_FALSE(scriptRunner.runCompiled(s));
  EXPECT_EQ(ScriptTest::TypeOf("noChunkRan"), LUA_TNIL);
  EXPECT_EQ(log.text().find("Script failed"), std::string::npos);
}

TEST(ScriptRunnerErrors, SyntaxErrorFailsSilentlyAndKeepsTheOldError) {
  ScriptTest::LogCapture log;
  Script s = Make("broken", "x = = 1");
  s.error = "earlier";
  EXPECT_FALSE(s.run());
  EXPECT_EQ(std::string(s.error()), "earlier");
  EXPECT_EQ(log.lines("Script failed: broken").size(), 0u);

  EXPECT_FALSE(scriptRunner.checkSyntax(s));
  EXPECT_NE(std::string(s.error()).find("unexpected symbol"), std::string::npos) << s.error();
  s.source = "x = 1";
  EXPECT_TRUE(scriptRunner.checkSyntax(s));
  EXPECT_EQ(s.error.length(), 0);
}

TEST(ScriptRunnerErrors, RuntimeFailureRunsOnceAndIsLoggedOnce) {
  ScriptTest::LogCapture log;
  ScriptTest::SetNil("sideEffects");
  // Adds one, then calls something that does not exist.
  Script s = Make("reward", "sideEffects = (sideEffects or 0) + 1 missingFunction()");
  EXPECT_FALSE(s.run());
  EXPECT_EQ(scriptRunner.getGlobalInt("sideEffects"), 1);
  EXPECT_EQ(log.lines("Script failed: reward: ").size(), 1u);
  EXPECT_NE(std::string(s.error()).find("attempt to call a nil value"), std::string::npos) << s.error();
  EXPECT_FALSE(s.compiled);

  // The next run compiles afresh and again runs once.
  EXPECT_FALSE(s.run());
  EXPECT_EQ(scriptRunner.getGlobalInt("sideEffects"), 2);
  EXPECT_EQ(log.lines("Script failed: reward: ").size(), 2u);

  // From source the same holds; a later success clears the error.
  EXPECT_FALSE(scriptRunner.runSource(s));
  EXPECT_EQ(scriptRunner.getGlobalInt("sideEffects"), 3);
  s.source = "sideEffects = 0";
  EXPECT_TRUE(s.run());
  EXPECT_EQ(s.error.length(), 0);
}

TEST(ScriptRunnerErrors, StateStaysUsableAndBalanced) {
  int top = lua_gettop(L());
  Script bad = Make("bad", "local t = nil; t.x = 1");
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(bad.run());
  Script good = Make("good", "afterErrors = 3");
  EXPECT_TRUE(good.run());
  EXPECT_EQ(scriptRunner.getGlobalInt("afterErrors"), 3);
  EXPECT_EQ(lua_gettop(L()), top);
}

// Scripts that never end stop at the instruction budget, however they try to go on.
TEST(ScriptRunnerErrors, EndlessScriptsStopWithALoggedErrorAndTheStateRunsTheNext) {
  ScriptTest::LogCapture log;
  struct Case {
    const char *key, *source, *message;
  } cases[] = {
      {"endless", "while true do end", "instructions"},
      {"tailcalls", "local function f() return f() end f()", "instructions"},
      {"recursion", "local function f(n) return 1 + f(n + 1) end f(1)", "stack overflow"},
      {"inside condition", "local n = 0 repeat n = n + 1 until n < 0", "instructions"},
  };
  int top = lua_gettop(L());
  for (const Case &c : cases) {
    Script s = Make(c.key, c.source);
    EXPECT_FALSE(s.run()) << c.key;
    EXPECT_NE(std::string(s.error()).find(c.message), std::string::npos) << c.key << ": " << s.error();
    EXPECT_EQ(log.lines(std::string("Script failed: ") + c.key + ": ").size(), 1u) << c.key;
    Script next = Make("next", "afterEndless = 7");
    EXPECT_TRUE(next.run()) << c.key;
    EXPECT_EQ(scriptRunner.getGlobalInt("afterEndless"), 7);
    ScriptTest::SetNil("afterEndless");
  }
  EXPECT_FALSE(scriptRunner.testCondition("(function() while true do end end)()", u"cond"));
  EXPECT_EQ(log.lines("Script failed: cond: ").size(), 1u);
  EXPECT_EQ(lua_gettop(L()), top);
}

// A long script that ends well inside the budget is not cut short.
TEST(ScriptRunnerErrors, LongButFiniteScriptsFinish) {
  Script s = Make("long", "local n = 0 for i = 1, 2000000 do n = n + 1 end longCount = n");
  EXPECT_TRUE(s.run()) << s.error();
  EXPECT_EQ(scriptRunner.getGlobalInt("longCount"), 2000000);
}

// The shut-down closes the state; a later use (another test, a late caller) gets a fresh one.
TEST(ScriptRunnerState, CloseDropsWhatScriptsLeftAndTheNextUseOpensAFreshState) {
  Script s = Make("kept", "kept = 5");
  ASSERT_TRUE(s.run());
  ASSERT_TRUE(s.compiled);
  EXPECT_EQ(scriptRunner.getGlobalInt("kept"), 5);
  scriptRunner.close();
  EXPECT_EQ(scriptRunner.getGlobalInt("kept"), 0);
  ASSERT_NE(L(), nullptr);
  EXPECT_EQ(ScriptTest::TypeOf("EditWorker"), LUA_TFUNCTION);  // the script functions again
  EXPECT_TRUE(s.run());  // the chunk is the record's own bytes
  EXPECT_EQ(scriptRunner.getGlobalInt("kept"), 5);
  ScriptTest::SetNil("kept");
}

TEST(ScriptRunnerGlobals, IntegerReads) {
  struct Case {
    const char *source;
    int expected;
  } cases[] = {
      {"g = true", 0}, {"g = 2.0", 2}, {"g = 2.5", 0}, {"g = nil", 0},
      {"g = '3'", 3},  {"g = -4", -4}, {"g = {}", 0},  {"g = 4294967298", 2},  // low 32 bits
  };
  for (const Case &c : cases) {
    Script s = Make("g", c.source);
    ASSERT_TRUE(s.run()) << c.source;
    EXPECT_EQ(scriptRunner.getGlobalInt("g"), c.expected) << c.source;
  }
}

TEST(ScriptRunnerGlobals, TakeTruncatesAndLeavesZero) {
  Script s = Make("take", "taken = 2.7");
  ASSERT_TRUE(s.run());
  EXPECT_EQ(scriptRunner.takeGlobalInt("taken"), 2);
  EXPECT_EQ(ScriptTest::TypeOf("taken"), LUA_TNUMBER);
  EXPECT_EQ(scriptRunner.getGlobalInt("taken"), 0);

  ScriptTest::SetNil("neverSet");
  EXPECT_EQ(scriptRunner.takeGlobalInt("neverSet"), 0);
  EXPECT_EQ(ScriptTest::TypeOf("neverSet"), LUA_TNUMBER);

  struct Case {
    const char *source;
    int expected;
  } cases[] = {{"taken = -2.7", -2},
               {"taken = 1e300", 2147483647},
               {"taken = -1e300", -2147483647 - 1},
               {"taken = 0/0", 0},
               {"taken = '5.9'", 5}};
  for (const Case &c : cases) {
    Script t = Make("take", c.source);
    ASSERT_TRUE(t.run()) << c.source;
    EXPECT_EQ(scriptRunner.takeGlobalInt("taken"), c.expected) << c.source;
  }
}

TEST(ScriptRunnerGlobals, TextReads) {
  ScriptTest::SetNil("eventText1");
  EXPECT_EQ(scriptRunner.getGlobalText("eventText1").length(), 0);
  Script s = Make("text", "eventText1 = 12 eventText2 = 'Gold \\233' eventText3 = true");
  ASSERT_TRUE(s.run());
  EXPECT_TRUE(scriptRunner.getGlobalText("eventText1") == u"12");
  // ANSI bytes widen through the code page.
  EXPECT_TRUE(scriptRunner.getGlobalText("eventText2") == u"Gold \u00e9");
  EXPECT_EQ(scriptRunner.getGlobalText("eventText3").length(), 0);
}

TEST(ScriptRunnerGlobals, ManyReadsLeaveTheStackAsItWas) {
  int top = lua_gettop(L());
  for (int i = 0; i < 1000; ++i) {
    scriptRunner.getGlobalInt("g");
    scriptRunner.getGlobalText("g");
    scriptRunner.takeGlobalInt("extraLine");
  }
  EXPECT_EQ(lua_gettop(L()), top);
}

TEST(ScriptRunnerConditions, ResultIsResetBeforeEveryCondition) {
  ScriptTest::LogCapture log;
  EXPECT_TRUE(scriptRunner.testCondition("1 + 1 == 2"));
  EXPECT_EQ(scriptRunner.getGlobalInt("result"), 1);
  // Fails at run time after the previous condition left result = 1.
  EXPECT_FALSE(scriptRunner.testCondition("missingCondition() > 0", u"quest.cond"));
  EXPECT_EQ(log.lines("Script failed: quest.cond: ").size(), 1u);
  EXPECT_EQ(scriptRunner.getGlobalInt("result"), 0);

  // Another script leaves result = 1; a condition that does not compile is not met.
  Script other = Make("other", "result = 1");
  ASSERT_TRUE(other.run());
  EXPECT_FALSE(scriptRunner.testCondition("))"));
  EXPECT_FALSE(scriptRunner.testCondition("1 > 2"));
  EXPECT_TRUE(scriptRunner.testCondition("Lock ~= nil"));
  // The temporary record is gone, and so is the context's pointer to it.
  EXPECT_EQ(scriptList.currentScript, nullptr);
}
}  // namespace
