// Scripts that would exhaust the machine: memory past the state's ceiling, creation past the
// caps and loops over many objects each stop with a logged script error within the budget,
// and the next script runs as if nothing happened.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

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
    const char *error;    // in Script::error
    const char *refusal;  // the one refusal logged, or null
  } cases[] = {
      {"doubling", "local s = 'x' while true do s = s .. s end", "memory ceiling", nullptr},
      {"kept table", "kept = {} for i = 1, 1e9 do kept[i] = i end", "memory ceiling", nullptr},
      {"spawn loop", "for i = 1, 100000 do SpawnRat(1, 0, 1) end", "instructions", "Script refused: SpawnRat in spawn loop"},
      {"worker loop", "for i = 1, 100000 do CreateWorker('cook', 1) end", "instructions",
       "Script refused: CreateWorker in worker loop"},
      {"object loop", "local n = 0 for i = 1, 1000000 do n = n + LightsNumber() end", "instructions", nullptr},
      {"marker loop", "for i = 1, 1000000 do CreateMarker('m' .. i) end", "instructions",
       "Script refused: CreateMarker in marker loop"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    ScriptTest::LogCapture log;
    Script s;
    s.key = Ko::String(c.key);
    s.source = c.source;
    EXPECT_FALSE(s.run());
    EXPECT_NE(std::string(s.error()).find(c.error), std::string::npos) << s.error();
    EXPECT_EQ(log.count(std::string("Script failed: ") + c.key), 1);
    if (c.refusal) {
      const std::string text = log.text();
      const size_t at = text.find(c.refusal);
      EXPECT_NE(at, std::string::npos) << text;
      EXPECT_EQ(text.find(c.refusal, at + 1), std::string::npos) << "logged once a run";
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
