#pragma once
// The play screen's windows as the game's archive holds them, on the menu windows' desktop,
// with the hooks the game wires for them; the hooks, the modes, the clock and the tavern's
// numbers come back as they were.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/timer.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/content/scenario.h"
#include "game/frame/world_modes.h"
#include "game/tavern/tavern_state.h"
#include "menu_fixture.h"

namespace PlayScreenTest {
class PlayScreen : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    game_ = gameStateHooks;
    steps_ = initSteps;
    clock_ = gameClock;
    gold_ = tavernState.gold;
    fame_ = tavernState.fame;
    gossip_[0] = tavernState.gossipEconomic;
    gossip_[1] = tavernState.gossipPolitical;
    gossip_[2] = tavernState.gossipAdventure;
    storeys_[0] = tavernState.viewedStorey;
    storeys_[1] = tavernState.maxStorey;
    open_ = tavernState.tavernOpen;
    walls_ = tavernState.wallsVisible;
    gameStateHooks = GameStateHooks();
    installPlayScreenHooks();
  }
  void TearDown() override {
    currentMode = nullptr;
    Ko::Time.setSpeed(1);
    gameStateHooks = game_;
    initSteps = steps_;
    gameClock = clock_;
    tavernState.gold = gold_;
    tavernState.fame = fame_;
    tavernState.gossipEconomic = gossip_[0];
    tavernState.gossipPolitical = gossip_[1];
    tavernState.gossipAdventure = gossip_[2];
    tavernState.viewedStorey = storeys_[0];
    tavernState.maxStorey = storeys_[1];
    tavernState.tavernOpen = open_;
    tavernState.wallsVisible = walls_;
    // The map screen took its background from the placeholders, which go with the test.
    scenario.localMap.background.clear();
    MenuWindows::TearDown();
  }
  // The mode as current, with its id, without its enter.
  static void inMode(Mode &mode, Ko::Int id) {
    currentMode = &mode;
    mode.modeId = id;
  }

 private:
  GameStateHooks game_;
  InitSteps steps_;
  GameClock clock_;
  Ko::Int gold_ = 0, gossip_[3] = {}, storeys_[2] = {};
  Ko::Flt fame_ = 0;
  Ko::Byte open_ = 0, walls_ = 0;
};
}  // namespace PlayScreenTest
