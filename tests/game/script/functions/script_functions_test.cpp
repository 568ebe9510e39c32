// The argument and result rules the script functions share, on small functions registered for
// the test.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/math/random.h"

#include "game/script/script_functions.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "game/script/script_test_support.h"

namespace {
using ScriptTest::L;

namespace ScriptArgs {
// Reads a global of the script state as a number and pops it again, so the Lua stack stays level.
// A missing or non-numeric global reads as 0.
Ko::Dbl Global(const char *name) {
  lua_getglobal(L(), name);
  Ko::Dbl v = lua_tonumber(L(), -1);
  lua_pop(L(), 1);
  return v;
}
}  // namespace ScriptArgs

// What the probe function read from its arguments.
struct Read {
  // There is a single shared record, overwritten by each Probe call, so the expectations have to
  // follow the run they belong to.
  int count;
  std::string text1;
  double number1;
  int int1;
  long long luaInt1;
  bool flag1, boolean1;
} read;

// Reads the same first argument through every accessor. The numeric defaults are -1 so that a
// missing argument can be told from one that is present but unreadable, which gives 0.
int Probe(lua_State *L) {
  read.count = ScriptArgCount(L);
  read.text1 = ScriptArgText8(L, 1)();
  read.number1 = ScriptArgNumber(L, 1, -1);
  read.int1 = ScriptArgInt(L, 1, -1);
  read.luaInt1 = ScriptArgLuaInt(L, 1, -1);
  read.flag1 = ScriptArgFlag(L, 1, false);
  read.boolean1 = ScriptArgBoolean(L, 1, false);
  return 0;
}

// Registers its functions as globals of the Lua state that all script tests share. TearDown sets
// the names to nil again, so a function registered here has to be listed there too.
class ScriptFunctionRules : public ::testing::Test {
 protected:
  void SetUp() override {
    lua_register(L(), "Probe", Probe);
    lua_register(L(), "Echo", ScriptReturnLast);
    lua_register(L(), "Many", [](lua_State *L) -> int {
      int n = ScriptArgInt(L, 1);
      // Lua guarantees a C function only a small number of free stack slots, so the room has to be
      // secured before the loop pushes n values. If that fails, the function returns no results
      // and raises no error.
      if (!ScriptRoom(L, n)) return 0;
      for (int i = 1; i <= n; ++i) lua_pushinteger(L, i);
      return n;
    });
    lua_register(L(), "Where", [](lua_State *L) -> int { return ScriptReturnPos(L, 1.5f, -2, 3); });
    lua_register(L(), "Name", [](lua_State *L) -> int { return ScriptReturnText(L, u"Zo\u00eb \u0141"); });
  }
  void TearDown() override {
    for (const char *name : {"Probe", "Echo", "Many", "Where", "Name"}) ScriptTest::SetNil(name);
  }
  // A failed ASSERT leaves only this helper, and the calling test goes on with whatever the last
  // successful Probe stored.
  void run(const char *source) {
    Script s;
    s.key = u"rules";
    s.source = source;
    ASSERT_TRUE(s.run()) << source << ": " << s.error();
  }
};

TEST_F(ScriptFunctionRules, ArgumentsReadByKind) {
  run("Probe(12)");
  EXPECT_EQ(read.text1, "12");
  EXPECT_EQ(read.int1, 12);
  run("Probe(true)");
  EXPECT_EQ(read.text1, "");
  EXPECT_EQ(read.number1, 0);
  EXPECT_TRUE(read.flag1 && read.boolean1);
  // The two integer reads differ on a fraction: Lua's own conversion refuses 2.5 and gives 0,
  // while ScriptArgInt cuts it to 2. The cut goes towards zero, so -2.9 further down gives -2 and
  // not -3.
  run("Probe(2.5)");
  EXPECT_EQ(read.luaInt1, 0);
  EXPECT_EQ(read.int1, 2);
  EXPECT_EQ(read.number1, 2.5);
  run("Probe('3')");
  EXPECT_EQ(read.number1, 3);
  EXPECT_EQ(read.luaInt1, 3);
  run("Probe(-2.9)");
  EXPECT_EQ(read.int1, -2);
  // A flag follows Lua's truth, where 0 is true. A boolean argument must be a real boolean, so 0
  // gives the default, false.
  run("Probe(0)");
  EXPECT_TRUE(read.flag1);
  EXPECT_FALSE(read.boolean1);
  // A number too large for an int is held at the largest int and does not wrap.
  run("Probe(1e300)");
  EXPECT_EQ(read.int1, 2147483647);
  run("Probe({})");
  EXPECT_EQ(read.text1, "");
  EXPECT_EQ(read.number1, 0);
  // Missing arguments give the defaults; extra ones are ignored.
  run("Probe()");
  EXPECT_EQ(read.count, 0);
  EXPECT_EQ(read.number1, -1);
  EXPECT_EQ(read.int1, -1);
  EXPECT_EQ(read.luaInt1, -1);
  // An explicit nil still counts as an argument, so the count is 3, but as a flag it reads false.
  run("Probe(nil, 2, 3)");
  EXPECT_EQ(read.count, 3);
  EXPECT_FALSE(read.flag1);
}

// Lua's string conversion changes a number in place on the stack. ScriptArgText must leave the
// original alone, or the value echoed afterwards would be a string; hence the check on its type.
TEST_F(ScriptFunctionRules, ReadingTextLeavesANumberArgumentANumber) {
  lua_register(L(), "TextThenEcho", [](lua_State *L) -> int {
    ScriptArgText(L, 1);
    return ScriptReturnLast(L);
  });
  run("echoed = TextThenEcho(7) echoedIsNumber = (echoed + 1 == 8)");
  EXPECT_EQ(ScriptTest::TypeOf("echoed"), LUA_TNUMBER);
  ScriptTest::SetNil("TextThenEcho");
}

TEST_F(ScriptFunctionRules, YieldingTheLastArgumentPushesIt) {
  // Without arguments Echo returns itself, since the function is then the last thing on its stack.
  // The leading nil in the third call does not matter, as only the last argument counts.
  run("e1 = Echo(1, 2, 'last') e2 = Echo() e2IsEcho = (e2 == Echo) e3 = Echo(nil, 4)");
  EXPECT_TRUE(scriptRunner.getGlobalText("e1") == u"last");
  EXPECT_EQ(ScriptTest::TypeOf("e2"), LUA_TFUNCTION);
  EXPECT_EQ(ScriptTest::TypeOf("e2IsEcho"), LUA_TBOOLEAN);
  EXPECT_TRUE(scriptRunner.testCondition("e2IsEcho"));
  EXPECT_EQ(scriptRunner.getGlobalInt("e3"), 4);
}

TEST_F(ScriptFunctionRules, ManyResultsMakeRoomFirst) {
  // The height is noted first and compared at the end, to show that neither the large result nor
  // the refused one leaves values on the shared stack.
  int top = lua_gettop(L());
  run("local t = {Many(5000)} manyCount = #t manyLast = t[5000]");
  EXPECT_EQ(scriptRunner.getGlobalInt("manyCount"), 5000);
  EXPECT_EQ(scriptRunner.getGlobalInt("manyLast"), 5000);
  // Beyond what Lua can hold, nothing is pushed and the script goes on.
  run("local t = {Many(2000000)} manyCount = #t");
  EXPECT_EQ(scriptRunner.getGlobalInt("manyCount"), 0);
  EXPECT_EQ(lua_gettop(L()), top);
}

TEST_F(ScriptFunctionRules, PositionsAndTexts) {
  run("px, py, pz = Where() name = Name()");
  EXPECT_EQ(scriptRunner.getGlobalText("px"), Ko::String(u"1.5"));
  EXPECT_EQ(scriptRunner.getGlobalInt("py"), -2);
  EXPECT_EQ(scriptRunner.getGlobalInt("pz"), 3);
  // Narrowed to ANSI: characters without a form there become '?'.
  EXPECT_TRUE(scriptRunner.getGlobalText("name") == u"Zo\u00eb ?");
}

using ScriptTest::Results;

TEST(ScriptMathFunctions, ResultsAndEdgeCases) {
  // Max and Min cut their result towards zero, so 7.9 gives 7. round takes halves away from zero,
  // so -2.5 gives -3. What does not fit 32 bits, such as 3e9 or NaN, becomes the smallest int. A
  // random function called with three arguments gives 0. Split keeps empty parts, so 'a..b' gives
  // three and an empty text gives one.
  struct Case {
    const char *call;
    std::vector<std::string> results;
  } cases[] = {
      {"Abs(-2.5)", {"f:2.5"}},
      {"Abs(1, 2)", {"f:0"}},
      {"Abs()", {"f:0"}},
      {"Max(3, 7.9, -2)", {"f:7"}},
      {"Min(3, 7.9, -2)", {"f:-2"}},
      {"Max(4.6)", {"f:4"}},
      {"Min(-4.6, '-9')", {"f:-9"}},
      {"Max()", {}},
      {"round(2.5)", {"i:3"}},
      {"round(-2.5)", {"i:-3"}},
      {"round(-0.4)", {"i:0"}},
      {"round()", {"i:0"}},
      {"floor(-1.5)", {"i:-2"}},
      {"ceil(-1.5)", {"i:-1"}},
      {"ceil(1.0)", {"i:1"}},
      {"floor(2)", {"i:2"}},
      {"floor(3e9)", {"i:-2147483648"}},
      {"ceil(0/0)", {"i:-2147483648"}},
      {"floor()", {"i:0"}},
      {"RandomNumber(0)", {"f:0"}},
      {"RandomNumber(5, 5)", {"f:5"}},
      {"RandomNumber(1, 2, 3)", {"f:0"}},
      {"Random(1, 2, 3)", {"f:0"}},
      {"Random()", {"f:0"}},
      {"Split('quest.step')", {"s:quest", "s:step"}},
      {"Split('a..b', 9)", {"s:a", "s:", "s:b"}},
      {"Split('')", {"s:"}},
      {"Split('.')", {"s:", "s:"}},
      {"Split()", {}},
  };
  for (const Case &c : cases) EXPECT_EQ(Results(c.call), c.results) << c.call;
}

// Scripted draws take their steps from the game's one generator.
TEST(ScriptMathFunctions, RandomDrawsShareTheGameGenerator) {
  Ko::Byte seed[16] = {7, 1, 2, 3};
  Ko::Random.seed(seed);
  // This copy, taken right after seeding, replays the draws the script is about to make on the
  // real generator. Seeding after the copy would leave the two out of step.
  Ko::RandomGenerator expected = Ko::Random;
  Script s;
  s.key = u"draws";
  s.source = "d1 = RandomNumber(10) d2 = RandomNumber(-3, 3) d3 = Random(2) d4 = Random(3, 5)";
  ASSERT_TRUE(s.run()) << s.error();
  // The argument types pick the same draws as the script functions: an unsigned bound for one
  // number, an int range for two, floats for Random. The order has to match d1 to d4, as each draw
  // moves the generator on.
  EXPECT_EQ(ScriptArgs::Global("d1"), Ko::Dbl(expected(Ko::UInt(10))));
  EXPECT_EQ(ScriptArgs::Global("d2"), Ko::Dbl(expected(-3, 3)));
  EXPECT_EQ(ScriptArgs::Global("d3"), Ko::Dbl(expected.randomFloat(2.0f)));
  EXPECT_EQ(ScriptArgs::Global("d4"), Ko::Dbl(expected.randomFloat(3.0f, 5.0f)));
  // Equal state at the end shows that the script made exactly these draws and no extra one.
  EXPECT_EQ(Ko::Random.s0, expected.s0);
  EXPECT_EQ(Ko::Random.s1, expected.s1);
}

TEST(ScriptSkillWords, DifficultyFromText) {
  // Case does not matter, but the whole text must match, so "d4 " with its trailing space is not
  // d4. Whatever is not recognised gives 10, the same as d3.
  struct Case {
    const char16_t *text;
    int difficulty;
  } cases[] = {{u"d1", 3}, {u"D2", 6}, {u"d3", 10}, {u"D4", 14}, {u"d5", 17},
               {u"d6", 10}, {u"", 10}, {u"d4 ", 10}, {u"hard", 10}};
  for (const Case &c : cases) EXPECT_EQ(skillDifficultyFromText(c.text), c.difficulty) << std::string(Ko::String8(Ko::String(c.text))());
}
}  // namespace
