#pragma once
// The staff windows made from the game's archive (the worker card, the worker list, hiring,
// firing and promotion), with the game's worker list emptied before and after and the tavern's
// gold, gossip and shift permission given back afterwards.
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
class StaffWindows : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    Workers.clear();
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
    Workers.clear();
    jobApplicants.clear();
    scenario.professions.clear();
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
    Worker &w = Workers.New();
    Ko::UID id;
    w.setId(id.makeNew());
    w.name_ = name;
    w.professionKey = profession;
    return w;
  }
  // The worker taken out of the list as the world tick removes it: the windows are told, then
  // the worker goes.
  static void remove(Worker &w) {
    const Ko::Int i = Workers.validIndex(&w);
    if (i < 0) return;
    Workers.remove(i, true);
    forgetWorkerInWindows(&w);
  }

 private:
  WorkerHooks workerHooks_;
  SleepActionHooks sleepHooks_;
  PersuasionHooks persuasionHooks_;
  JobMarketHooks marketHooks_;
  Ko::Int gold_ = 0, gossip_ = 0;
  Ko::Byte shifts_ = 0;
};
}  // namespace StaffTest
