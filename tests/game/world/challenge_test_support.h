#pragma once
// Helpers of the challenge tests: a script state whose condition functions are stubs that answer
// set values and count their calls, the hooks recorded, and the live table, the script catalogue,
// the progress and the shown challenge emptied around each test.
#include <lua.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../script/script_test_support.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/notifications.h"
#include "game/base/notification_messages.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "game/tavern/tavern_state.h"
#include "game/base/challenge.h"
#include "game/world/quests/challenge_hooks.h"
#include "game/base/challenge_progress.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"
#include "support/voice_lines.h"

namespace ChallengeTest {
using Ko::Test::Text;

// What the stubs answer and what they saw. A value is looked up by the function's name, or by
// name + ":" + its first argument when it has one; anything unset answers 0.
struct Stubs {
  static inline std::map<std::string, double> values;
  static inline std::map<std::string, int> calls;
  static inline std::map<std::string, std::string> sources;  // the last script that called each one
};

inline int Stub(lua_State *L) {
  std::string name = lua_tostring(L, lua_upvalueindex(1));
  ++Stubs::calls[name];
  if (scriptList.currentScript) Stubs::sources[name] = scriptList.currentScript->source();
  if (lua_gettop(L) >= 1 && lua_isstring(L, 1)) name += std::string(":") + lua_tostring(L, 1);
  auto found = Stubs::values.find(name);
  lua_pushnumber(L, found == Stubs::values.end() ? 0 : found->second);
  return 1;
}

// Every function the built-in conditions call, and Ping and Count for the tests' own scripts.
inline const char *const StubNames[] = {"VisitsNumber", "RoomsNumber",   "FurnitureNumber",   "Fame",
                                        "getSimpleStats", "RecipeSells", "WorkersNumber",     "KnowRecipesNumber",
                                        "GuestsNumber",   "ResourcesNumber", "guestsHappy",   "InMenuElems",
                                        "Ping",           "Count"};

struct Recorded {
  static inline Ko::Test::VoiceLines sounds;  // the sound bank's lines asked for
  static inline int marks = 0, refreshes = 0;
};

class Challenges : public ::testing::Test {
 protected:
  Challenges() {
    Stubs::values.clear();
    Stubs::calls.clear();
    Stubs::sources.clear();
    Recorded::sounds.listen();
    Recorded::marks = Recorded::refreshes = 0;
    // A fresh state, so no global of an earlier test is left in it.
    scriptRunner.close();
    lua_State *L = scriptRunner.state();
    for (const char *name : StubNames) {
      lua_pushstring(L, name);
      lua_pushcclosure(L, Stub, 1);
      lua_setglobal(L, name);
    }
    challengeHooks.raiseRewardMark = [] { ++Recorded::marks; };
    challengeHooks.refreshWindow = [] { ++Recorded::refreshes; };
    Clear();
  }
  ~Challenges() override {
    Clear();
    challengeHooks = ChallengeHooks();
    Recorded::sounds.forget();
    scriptRunner.close();
  }

  static void Clear() {
    scenario.challenges.clear();
    scenario.scripts.clear();
    scriptList.clear();
    challengeProgress.reset();
    tavernState.currentChallenge = nullptr;
    tavernState.currentChallengeKey.clear();
    langTexts.map.clear();
    notificationLog.clear();
    // A completion posts to the panel too when it is wired: its rows hold this test's images.
    notificationMessages.removeAll();
  }

  // A challenge of the live table, unlocked unless asked otherwise.
  static Challenge &Add(const char *key, const char *condition = "", Ko::Bool locked = false) {
    Challenge &c = *scenario.challenges.getOrCreate(Ko::String(key));
    c.key = key;
    c.condition = condition;
    c.locked = locked;
    return c;
  }
  static Challenge &Get(const char *key) {
    Challenge *c = scenario.challenges.find(Ko::String(key));
    EXPECT_NE(c, nullptr) << key;
    return *c;
  }
  static Script &AddScript(const char *name, const char *source, Ko::Bool locked = true) {
    Script &s = *scenario.addScript(Ko::String(name));
    s.source = source;
    s.locked = locked;
    return s;
  }
  // One check, as the tick makes it once a second of game time.
  static void Check() { Challenge::tick(challengeProgress, 1.5); }

  ScriptTest::LogCapture log;
  // The completion notice's picture.
  Ko::Test::PlaceholderAssets assets;
};
}  // namespace ChallengeTest
