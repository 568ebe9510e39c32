// Every built script function, called on an empty game with no argument and with one argument
// of each Lua type, neither raises a Lua error nor logs a failure.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/state.h"
#include "event_test_support.h"
#include "game/frame/starters.h"
#include "game/script/script_functions.h"
#include "support/placeholder_assets.h"

namespace {
class ScriptEveryFunction : public EventTest::Fixture {
 protected:
  // The flow functions choose the next state and start; the test program goes on with its own.
  void TearDown() override {
    Ko::PendingState = pending_;
    chosenStarter = starter_;
    nextActScenarioId = nextAct_;
    baseContentMerged = false;
    EventTest::Fixture::TearDown();
  }
  Ko::State *pending_ = Ko::PendingState;
  Initializer *starter_ = chosenStarter;
  Ko::UID nextAct_ = nextActScenarioId;
  Ko::Test::PlaceholderAssets assets_;
  ScriptTest::LogCapture log_;
};

TEST_F(ScriptEveryFunction, AnyArgumentIsAnsweredWithoutAnError) {
  static const char *const arguments[] = {"", "nil", "3.5", "'x'", "{}", "true"};
  for (Ko::Int i = 0; i < ScriptFunctionCount; ++i) {
    if (ScriptFunctionPending(ScriptFunctions[i].func)) continue;
    const std::string name = ScriptFunctions[i].name;
    // Bringing characters in needs their meshes, which the empty game does not hold.
    if (name.rfind("Spawn", 0) == 0 || name.rfind("Create", 0) == 0 && name != "CreateMarker") continue;
    for (const char *argument : arguments) {
      std::string call = std::string(ScriptFunctions[i].name) + "(" + argument + ")";
      Script s;
      s.key = u"every";
      s.source = call.c_str();
      EXPECT_TRUE(s.run()) << call << ": " << s.error();
    }
  }
  EXPECT_EQ(log_.text().find("Script failed: "), std::string::npos) << log_.text();
}
}  // namespace
