// What the frame, the modes, the challenges and the scripts reach of the side menu, the guest
// windows, the report pages, the journal and the orders.
#include "game/ai/actions/guest_visit_actions.h"
#include "game/characters/guest.h"
#include "game/characters/guest_menu.h"
#include "game/base/game_clock.h"
#include "game/base/game_hooks.h"
#include "game/base/mode.h"
#include "game/gui/game_gui.h"
#include "game/gui/interaction_ring.h"
#include "game/world/quests/challenge_hooks.h"

using namespace Ko;
using W = GameWindowId;

namespace {
Bool Created(W id) { return gameWindow(id).created != 0; }
Bool RootShows(GuiObjs &window, const Char *root) {
  GuiObj *o = window.find(root, GO_WINDOW);
  return o && o->visible;
}
}  // namespace

void showGuestCardFor(Character &character) {
  Guest *guest = asGuest(&character);
  if (guest && Created(W::GUI_Guest)) guiGuest.showFor(*guest);
}

Character *guestCardCharacter() { return guiGuest.isOpen() ? guiGuest.guest.get() : nullptr; }

// A card showing a character that leaves play lets go of it and fades out; closed, it is no
// longer updated, so the fade runs to its end.
void closeCardOf(Character &character) {
  if (guiGuest.guest.pointer() == &character) {
    guiGuest.guest = TulRef<Guest>();
    guiGuest.open_ = 0;
    guiGuest.fadeOut();
  }
  if (guiWorker.worker && static_cast<Character *>(guiWorker.worker) == &character) {
    guiWorker.worker = nullptr;
    guiWorker.open_ = 0;
    guiWorker.fadeOut();
  }
}

void sideMenuBackToPlay() {
  if (Created(W::GUI_SideMenu)) guiSideMenu.backToPlay();
}

void drawSideMenuClock() {
  if (Created(W::GUI_SideMenu) && RootShows(guiSideMenu, u"bg")) guiSideMenu.drawClock();
}

void toggleSideMenuMode(Int mode) {
  if (!Created(W::GUI_SideMenu)) return;
  if (mode == ModeId::Map) guiSideMenu.onMap();
  else if (mode == ModeId::Decorate) guiSideMenu.onMode(ModeId::Decorate, u"decorate");
  else if (mode == ModeId::Build) guiSideMenu.onMode(ModeId::Build, u"build");
}

void toggleOrdersWindow() {
  if (!Created(W::GUI_Orders)) return;
  if (RootShows(guiOrders, u"bg")) guiOrders.hide();
  else guiOrders.open();
}

void installGuestWindowHooks() {
  ChallengeHooks &c = challengeHooks;
  Fill(c.raiseRewardMark, [] { guiSideMenu.star = 1; });
  Fill(c.refreshWindow, [] {
    if (Created(W::GUI_JournalQuests)) guiJournalQuests.refreshList();
  });


  // The guest's own menu entries.
  GuestMenuHooks &menu = guestMenuHooks;
  Fill(menu.openCard, [](Guest &guest) {
    if (Created(W::GUI_Guest)) guiGuest.showFor(guest);
  });
  Fill(menu.openQuests, [](Guest &guest) {
    if (!Created(W::GUI_QuestAdventurer)) return;
    GUI_QuestAdventurer &w = guiQuestAdventurer;
    w.setQuest(nullptr);
    w.setAdventurerFromGuest(&guest);
    w.refreshLists();
    w.open();
  });
  // The ring opens again where it was, now with the guest's sub-menu.
  Fill(menu.reopenMenu, [](Guest &guest) { interactionRing.open(&guest, interactionRing.centre); });
  // A leaving guest shown on the card is let go of; the card fades out.
  Fill(visitHooks.forgetShownGuest, [](Guest &guest) {
    if (guiGuest.guest.pointer() != &guest) return;
    guiGuest.guest = TulRef<Guest>();
    guiGuest.open_ = 0;
    guiGuest.moodList.clear();
    guiGuest.impressionList.clear();
    guiGuest.fadeOut();
  });
}
