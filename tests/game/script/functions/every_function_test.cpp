// Every built script function, called on an empty game with no argument and with one argument
// of each Lua type, neither raises a Lua error nor logs a failure.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/asset_ids.h"
#include "engine/app/state.h"
#include "engine/world/object.h"
#include "event_test_support.h"
#include "game/characters/animal.h"
#include "game/characters/character.h"
#include "game/characters/job_market.h"
#include "game/frame/starters.h"
#include "game/script/script_functions.h"
#include "game/tavern/tavern_state.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
class ScriptEveryFunction : public EventTest::Fixture {
 protected:
  void SetUp() override {
    EventTest::Fixture::SetUp();
    tavern_ = std::make_unique<Ko::Test::FixtureTavern>();
    // The animals' Objects, empty in the placeholder archive, get a body to be made from; the
    // tavern gives their bodies a physics world.
    const Ko::UID ids[] = {AssetIds::Object::animal_chicken, AssetIds::Object::animal_griffon,
                           AssetIds::Object::animal_horse, AssetIds::Object::animal_rat};
    for (int i = 0; i < 4; ++i) {
      animals_[i] = ids[i];
      animals_[i]->mesh.set(AssetIds::Mesh::animal_ratBody, nullptr);
    }
    workers_ = Workers.count();
    applicants_ = jobApplicants.count();
  }
  void TearDown() override {
    // What the spawns and hires brought in goes again, the last first; the tavern takes the
    // guests with it.
    scriptList.currentCharacter.clear();
    Animals.clear();
    while (Workers.count() > workers_) Workers.removeElement(&Workers[Workers.count() - 1], true);
    while (jobApplicants.count() > applicants_)
      jobApplicants.removeElement(&jobApplicants[jobApplicants.count() - 1], true);
    tavern_.reset();
    for (Ko::CacheRef<Ko::Object> &a : animals_) a.clear();
    // The flow functions choose the next state and start; the test program goes on with its own.
    Ko::PendingState = pending_;
    chosenStarter = starter_;
    nextActScenarioId = nextAct_;
    baseContentMerged = false;
    // The calls set the tavern's limits and factors to whatever their arguments read as (the
    // gold limit to 0 among them): a loaded game's reset gives them back.
    tavernState.resetState();
    EventTest::Fixture::TearDown();
  }
  Ko::State *pending_ = Ko::PendingState;
  Initializer *starter_ = chosenStarter;
  Ko::UID nextAct_ = nextActScenarioId;

  Ko::Test::PlaceholderAssets assets_;
  ScriptTest::LogCapture log_;
  std::unique_ptr<Ko::Test::FixtureTavern> tavern_;
  Ko::CacheRef<Ko::Object> animals_[4];
  Ko::Int workers_ = 0, applicants_ = 0;
};

TEST_F(ScriptEveryFunction, AnyArgumentIsAnsweredWithoutAnError) {
  static const char *const arguments[] = {"", "nil", "3.5", "'x'", "{}", "true"};
  for (Ko::Int i = 0; i < ScriptFunctionCount; ++i) {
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
