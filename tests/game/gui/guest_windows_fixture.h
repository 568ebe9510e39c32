/*
 * Base fixture for tests that need these windows together with people to show in them. SetUp keeps
 * the hook tables and a few tavern values, installs fresh hooks and creates the windows; TearDown
 * drops what the windows refer to, then empties the global lists, then puts the kept values back.
 * A test builds its data with the static helpers: first a resident, then a guest bound to it, and
 * a social group where filtering matters.
 */
#pragma once
// The side menu, the guest windows, the report's first pages, the journal and the orders made
// from the game's archive on the play screen's desktop, with residents, guests, challenges,
// orders and statistics of the test's own; everything the tests fill is emptied again.
#include <gtest/gtest.h>

#include "engine/graphics/renderer/camera.h"
#include "game/ai/need.h"
#include "game/ai/task.h"
#include "game/characters/guest.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/story_hooks.h"
#include "game/gui/game_gui.h"
#include "game/world/quests/challenge_hooks.h"
#include "game/world/quests/quest_hooks.h"
#include "play_screen_fixture.h"

namespace GuestWindowsTest {
using W = GameWindowId;

inline constexpr W Windows[] = {W::GUI_SideMenu,       W::GUI_Guest,          W::GUI_GuestList,
                                W::GUI_NewDayPage1,    W::GUI_NewDayPage2,    W::GUI_JournalQuests,
                                W::GUI_JournalInnkeeper, W::GUI_JournalTaverns, W::GUI_JournalGuide,
                                W::GUI_Orders,         W::GUI_OrdersGroups};

// The people live in global lists, so references returned by the helpers hold until TearDown
// empties those lists.
class GuestWindows : public PlayScreenTest::PlayScreen {
 protected:
  void SetUp() override {
    PlayScreen::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before windows are created.
    if (HasFatalFailure()) return;
    story_ = storyHooks;
    challenge_ = challengeHooks;
    quest_ = questHooks;
    // Starts from empty tables, so no hook of an earlier test stays in place beside the ones
    // installed next.
    storyHooks = StoryHooks();
    challengeHooks = ChallengeHooks();
    installGuestWindowHooks();
    for (W id : Windows) gameGui.create(id);
    gameGui.create(W::GUI_Worker);
    gameGui.create(W::GUI_WorkerList);
    // The windows are created one by one, without createAll, so the manager's own mark is set by
    // hand before the layout pass.
    gameGui.created = 1;
    gameGui.relayout();
    origin_ = tavernState.origin;
    points_[0] = tavernState.upgradePointsEarned;
    points_[1] = tavernState.upgradePointsSpent;
  }
  void TearDown() override {
    // The mode is left first, while the windows and the data they show still exist.
    if (currentMode) currentMode->leave();
    // Windows outlive a test's data. References, selections and the raw upgrade pointer are reset
    // before the lists behind them are emptied.
    guiGuest.guest = TulRef<Guest>();
    guiGuestList.selected = TulRef<Guest>();
    guiSideMenu.star = 0;
    guiSideMenu.locked = 1;
    guiSideMenu.slide = 0;
    guiJournalQuests.selectedKey.clear();
    guiJournalTaverns.selectedUpgrade = nullptr;
    guiOrders.selectedId.zero();
    PlayScreen::TearDown();
    // Guests go before the residents they are bound to.
    Guests.clear();
    orderList.clear();
    scenario.residents.clear();
    scenario.socialGroups.clear();
    scenario.challenges.clear();
    scenario.upgrades.clear();
    needCatalogue.clear();
    innkeeperSkills.skills.clear();
    statistics.clear();
    newDayReport.today.clear();
    newDayReport.report.clear();
    // The challenges are already gone by now, so the pointer is reset with its key and cannot
    // reach the next test.
    tavernState.currentChallenge = nullptr;
    tavernState.currentChallengeKey.clear();
    tavernState.origin = origin_;
    tavernState.upgradePointsEarned = points_[0];
    tavernState.upgradePointsSpent = points_[1];
    storyHooks = story_;
    challengeHooks = challenge_;
    questHooks = quest_;
  }

  // A resident of the scenario, visiting, of the social group.
  static Resident &person(const char16_t *key, const char16_t *group = u"Nobles") {
    // Asking again for the same key gives the same resident and overwrites these fields. The key
    // is kept inside the resident as well as in the map, so a test can make the two disagree.
    Resident &r = *scenario.residents.getOrCreate(Ko::String(key));
    r.key = key;
    r.name = Ko::String(key);
    r.socialGroup = group;
    r.visiting = 1;
    return r;
  }
  // A guest of the list bound to the resident.
  static Guest &visitor(Resident &r) {
    Guest &g = Guests.New();
    // The new id is what references to the guest go by. Tests end a visit by giving the same
    // object another id.
    g.setId(Ko::UID().makeNew());
    g.bindResident(&r);
    return g;
  }
  static SocialGroup &group(const char16_t *key) {
    SocialGroup &s = *scenario.socialGroups.getOrCreate(Ko::String(key));
    s.setKey(Ko::String(key));
    return s;
  }
  static Ko::Bool shows(Ko::GuiObjs &window, const Ko::Char *name, Ko::Byte kind) {
    // False for an object that does not exist as well as for a hidden one. Only the object's own
    // flag is read, not that of its parents.
    Ko::GuiObj *o = window.find(name, kind);
    return o && o->visible;
  }
  static Ko::Bool lit(const Ko::Char *button) { return guiSideMenu.get<Ko::Button>(button, Ko::GO_BUTTON).on != 0; }

 private:
  StoryHooks story_;
  ChallengeHooks challenge_;
  QuestHooks quest_;
  Ko::Vec origin_;
  // Upgrade points as found by SetUp: earned, then spent.
  Ko::Int points_[2] = {};
};
}  // namespace GuestWindowsTest
