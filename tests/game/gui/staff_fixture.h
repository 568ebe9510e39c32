#pragma once
// The staff windows made from the game's archive (the worker card, the worker list, hiring,
// firing and promotion), with workers of the test's own standing in the game's workers list and
// the tavern's gold, gossip and shift permission given back afterwards.
#include <deque>
#include <memory>

#include "engine/core/uid.h"
#include "game/characters/character.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/characters/job_market.h"
#include "game/characters/worker_hooks.h"
#include "game/base/minigame_hooks.h"
#include "game/frame/world_modes.h"
#include "game/characters/profession.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/gui/window_shape.h"
#include "game/tavern/tavern_state.h"
#include "menu_fixture.h"

namespace StaffTest {
inline std::deque<std::unique_ptr<Worker>> Listed;

class StaffWindows : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    savedWorkers_ = gameStateHooks.workers;
    gameStateHooks.workers.count = [] { return Ko::Int(Listed.size()); };
    gameStateHooks.workers.at = [](Ko::Int i) -> Ko::Game::Obj * {
      return i >= 0 && size_t(i) < Listed.size() ? Listed[size_t(i)].get() : nullptr;
    };
    // The hooks installStaffWindowHooks fills come back as they were.
    workerHooks_ = workerHooks;
    sleepHooks_ = sleepActionHooks;
    persuasionHooks_ = persuasionHooks;
    marketHooks_ = jobMarketHooks;
    gold_ = tavernState.gold;
    gossip_ = tavernState.gossipPolitical;
    shifts_ = tavernState.shiftsUnlocked;
    create({GameWindowId::GUI_Worker, GameWindowId::GUI_WorkerList, GameWindowId::GUI_WorkerHire,
            GameWindowId::GUI_FireWorker, GameWindowId::GUI_LevelUp});
  }
  void TearDown() override {
    guiWorker.worker = nullptr;
    guiWorker.shiftSlot = 1;
    guiWorker.healthMode = 1;
    guiFireWorker.worker.clear();
    guiLevelUp.worker.clear();
    MenuWindows::TearDown();
    Listed.clear();
    jobApplicants.clear();
    scenario.professions.clear();
    gameStateHooks.workers = savedWorkers_;
    workerHooks = workerHooks_;
    sleepActionHooks = sleepHooks_;
    persuasionHooks = persuasionHooks_;
    jobMarketHooks = marketHooks_;
    tavernState.gold = gold_;
    tavernState.gossipPolitical = gossip_;
    tavernState.shiftsUnlocked = shifts_;
  }

  // A worker of the game's list with its own id, of the profession.
  static Worker &worker(const char16_t *profession = u"laborer1", const char16_t *name = u"Ada") {
    Listed.push_back(std::make_unique<Worker>());
    Worker &w = *Listed.back();
    Ko::UID id;
    w.setId(id.makeNew());
    w.name_ = name;
    w.professionKey = profession;
    return w;
  }
  // The worker taken out of the list as the world tick removes it: the windows are told, then
  // the worker goes.
  static void remove(Worker &w) {
    for (auto it = Listed.begin(); it != Listed.end(); ++it)
      if (it->get() == &w) {
        std::unique_ptr<Worker> gone = std::move(*it);
        Listed.erase(it);
        forgetWorkerInWindows(gone.get());
        return;
      }
  }

 private:
  ObjList savedWorkers_;
  WorkerHooks workerHooks_;
  SleepActionHooks sleepHooks_;
  PersuasionHooks persuasionHooks_;
  JobMarketHooks marketHooks_;
  Ko::Int gold_ = 0, gossip_ = 0;
  Ko::Byte shifts_ = 0;
};
}  // namespace StaffTest
