// Scripts that would exhaust the machine: memory past the state's ceiling, creation past the
// caps and loops over many objects each stop with a logged script error within the budget,
// and the next script runs as if nothing happened.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "character_functions_support.h"
#include "game/ai/virtual_target.h"
#include "game/characters/animal.h"
#include "game/objects/game_object.h"
#include "game/script/lua_state.h"
#include "game/script/script_limits.h"
#include "game/script/script_runner.h"
#include "support/placeholder_assets.h"
#include "content/asset_ids.h"

namespace {
using namespace CharacterScriptTest;

// Every animal drawn with the rat's body.
Bool AnimalObject(Object &object, const String &name, void *) {
  if (name != AssetIds::Object::animal_rat.toText()) return false;
  object.del();
  object.mesh.set(AssetIds::Mesh::animal_ratBody, nullptr);
  return true;
}

class ScriptLimits : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    Objects.setLoadUser(AnimalObject, nullptr);
  }
  void TearDown() override {
    Objects.setLoadUser(nullptr, nullptr);
    Animals.clear();
    Fixture::TearDown();
  }
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(ScriptLimits, RunawayScriptsStopWithAScriptErrorAndTheGameGoesOn) {
  // Objects for the loops to visit.
  for (Int i = 0; i < 2000; ++i) tavern->object(Vec(Flt(i % 40), 0, Flt(i / 40)), {u"lights"});
  const Int objects = GameObjects.count();
  struct Case {
    const char *key, *source;
    const char *reason;   // in Script::error and on the logged line after the key
    const char *refusal;  // the one refusal logged, or null
  } cases[] = {
      {"doubling", "local s = 'x' while true do s = s .. s end", "ran past its memory ceiling of 64 MB", nullptr},
      {"kept table", "kept = {} for i = 1, 1e9 do kept[i] = i end", "ran past its memory ceiling of 64 MB", nullptr},
      {"spawn loop", "for i = 1, 100000 do SpawnRat(1, 0, 1) end", "ran past 100000000 instructions",
       "Script refused: SpawnRat in spawn loop, scripts make no more than 500 characters"},
      {"worker loop", "for i = 1, 100000 do CreateWorker('cook', 1) end", "ran past 100000000 instructions",
       "Script refused: CreateWorker in worker loop, scripts make no more than 500 characters"},
      {"object loop", "local n = 0 for i = 1, 1000000 do n = n + LightsNumber() end", "ran past 100000000 instructions",
       nullptr},
      {"marker loop", "for i = 1, 1000000 do CreateMarker('m' .. i) end", "ran past 100000000 instructions",
       "Script refused: CreateMarker in marker loop, scripts make no more than 10000 objects"},
      {"lua error", "local n = 1 NoSuchFunction(n)", "attempt to call a nil value (field 'NoSuchFunction')", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    ScriptTest::LogCapture log;
    Script s;
    s.key = Ko::String(c.key);
    s.source = c.source;
    EXPECT_FALSE(s.run());
    EXPECT_NE(std::string(s.error()).find(c.reason), std::string::npos) << s.error();
    // One line, with the key and then the reason.
    const std::vector<std::string> failed = log.lines(std::string("Script failed: ") + c.key + ": ");
    ASSERT_EQ(failed.size(), 1u) << log.text();
    EXPECT_NE(failed[0].find(c.reason), std::string::npos) << failed[0];
    if (c.refusal) {
      EXPECT_EQ(log.count(c.refusal), 1) << "logged once a run:\n" << log.text();
    }
    // Bounded: the state within its ceiling, the characters and objects within their caps.
    EXPECT_LE(ScriptStateMemory(ScriptTest::L()), ScriptMemoryCeiling);
    EXPECT_LE(ScriptCharacterCount(), ScriptCharacterLimit);
    EXPECT_LE(virtualTargets.count(), ScriptObjectLimit);
    EXPECT_EQ(GameObjects.count(), objects);
    // The game goes on: the next script runs, and a state that the last one filled with what it
    // kept was made afresh.
    Script next;
    next.key = u"next";
    next.source = "afterLimit = 7";
    EXPECT_TRUE(next.run()) << next.error();
    EXPECT_EQ(scriptRunner.getGlobalInt("afterLimit"), 7);
    EXPECT_EQ(ScriptTest::TypeOf("kept"), LUA_TNIL);
    ScriptTest::SetNil("afterLimit");
  }
  // The caps were reached, not merely approached.
  EXPECT_EQ(ScriptCharacterCount(), ScriptCharacterLimit);
  virtualTargets.clear();
}

// A record that fails many times inside one run, as a script's condition checked in its loop
// would, is logged once for that run and again in the next run; a record without a key is named
// by its name, or by the start of its source.
TEST_F(ScriptLimits, AFailureRepeatedInARunIsLoggedOnceThatRun) {
  static Script *inner = nullptr;
  Script broken;
  broken.source = "local n = 1\nreturn missingTable.x + n";
  inner = &broken;
  lua_register(ScriptTest::L(), "RunBroken", [](lua_State *) {
    inner->run();
    return 0;
  });
  Script outer;
  outer.key = u"outer";
  outer.source = "for i = 1, 50 do RunBroken() end";
  ScriptTest::LogCapture log;
  EXPECT_TRUE(outer.run()) << outer.error();
  const std::string start = "Script failed: \"local n = 1...\": ";
  ASSERT_EQ(log.lines(start).size(), 1u) << log.text();
  EXPECT_NE(log.lines(start)[0].find("attempt to index a nil value (field 'missingTable')"), std::string::npos);
  EXPECT_TRUE(outer.run()) << outer.error();
  EXPECT_EQ(log.lines(start).size(), 2u);
  // Outside a run, each failure has its line; a name stands in for a missing key.
  broken.name = u"tip of the day";
  broken.run();
  broken.run();
  EXPECT_EQ(log.lines("Script failed: tip of the day: ").size(), 2u);
  ScriptTest::SetNil("RunBroken");
}

// Within the budget a game function that creates does so; outside any run nothing is counted.
TEST_F(ScriptLimits, CreationWithinTheBudgetAndTheCapsHappens) {
  Script s;
  s.key = u"few";
  s.source = "for i = 1, 20 do SpawnRat(1, 0, 1) end";
  EXPECT_TRUE(s.run()) << s.error();
  EXPECT_EQ(Animals.count(), 20);
  EXPECT_TRUE(ScriptWork(2 * ScriptInstructionBudget));
  EXPECT_TRUE(ScriptMayCreateCharacter("SpawnRat"));
}
}  // namespace
