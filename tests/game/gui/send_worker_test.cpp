// Sending a worker from the send-worker list to the map: the trip goes under what the worker has
// queued, with the place and the errand, and nothing happens without a chosen worker.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/gui.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/portal.h"
#include "game/content/scenario.h"
#include "game/gui/game_gui.h"
#include "game/world/location.h"
#include "support/fixture_tavern.h"
#include "support/placeholder_assets.h"

namespace {
using namespace Ko;

class SendWorkerErrand : public ::testing::Test {
 protected:
  void SetUp() override {
    GuiRegisterClasses();
    place_ = &scenario.localMap.locations.New();
    place_->key = u"mill";
    tavern_.portal(Vec(14, 0, 10), true);
    tavern_.buildPaths();
    worker_ = &tavern_.worker(Vec(10, 0, 10));
    Action &queued = worker_->ai.pushAction();
    queued.setup(*findActionClass("Action_Vanish"), *worker_);
    queued_ = &queued;
    guiSendWorker.list.setData(tavern_.workers);
    guiSendWorker.target = place_;
    guiSendWorker.errand = u"learnRecipe";
  }
  void TearDown() override {
    guiWorker.worker = nullptr;  // the send picked the fixture's worker, which goes with it
    guiSendWorker.list.clear();
    guiSendWorker.target = nullptr;
    guiSendWorker.errand.free();
    scenario.localMap.locations.clear();
  }

  Ko::Test::PlaceholderAssets assets_;
  Ko::Test::FixtureTavern tavern_;
  Location *place_ = nullptr;
  Worker *worker_ = nullptr;
  Action *queued_ = nullptr;
};

TEST_F(SendWorkerErrand, WithoutAChosenWorkerNothingChanges) {
  guiSendWorker.list.cursor = -1;
  GUI_SendWorker::send(&guiSendWorker);
  ASSERT_EQ(worker_->ai.actions.count(), 1);
  EXPECT_EQ(&worker_->ai.actions[0], queued_);
}

TEST_F(SendWorkerErrand, TheTripGoesUnderTheQueuedActionsWithPlaceAndErrand) {
  guiSendWorker.list.cursor = 0;
  GUI_SendWorker::send(&guiSendWorker);
  ASSERT_EQ(worker_->ai.actions.count(), 2);
  const Action &trip = worker_->ai.actions[0];
  EXPECT_EQ(std::string(String8(trip.key)()), "goToMap");
  // The place and errand are there before the start, whose begin sends the walk to an entrance.
  EXPECT_NE(dynamic_cast<Portal *>(trip.target.get()), nullptr);
  EXPECT_EQ(trip.extra.other.get(), place_);
  EXPECT_EQ(std::string(String8(trip.extra.text)()), "learnRecipe");
  // The current action is still on top.
  EXPECT_EQ(&worker_->ai.actions[1], queued_);
}
}  // namespace
