// The windows a place's menu on the world map opens.
#include "engine/gui/controls/text.h"
#include "game/base/lang_texts.h"
#include "game/base/loading.h"
#include "game/base/text_keys.h"
#include "game/gui/game_gui.h"
#include "game/world/location.h"
#include "game/base/quest_adventurer.h"
#include "game/world/map/location_menu.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/transport.h"
#include "game/world/quests/quest_hooks.h"
#include "game/world/map/map_screen.h"
#include "game/gui/interaction_ring.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/script/event_def.h"

using namespace Ko;
using W = GameWindowId;

namespace {
Bool Created(W id) { return gameWindow(id).created; }

void SendFor(const Char *filter, const Char *errand) {
  guiSendWorker.filter = filter;
  guiSendWorker.errand = errand;
}
}  // namespace

void installLocationMenuHooks() {
  LocationMenuHooks &h = locationMenuHooks;
  Fill(h.showAbout, [](Location &place) {
    if (Created(W::GUI_LocationAbout)) guiLocationAbout.show(&place);
  });
  Fill(h.openAdvert, [](Location &place) {
    if (!Created(W::GUI_Advert)) return;
    guiAdvert.location = &place;
    guiAdvert.open();
  });
  Fill(h.openTrade, [](Location &place) {
    if (!Created(W::GUI_LocationTrade)) return;
    guiLocationTrade.location = &place;
    // Shows the shopping list beside it; the place's goods fill the list.
    guiLocationTrade.open();
    guiLocationTrade.fill();
    guiLocationTrade.refreshDetails();
  });
  Fill(h.emptyShoppingList, [] {
    if (Created(W::GUI_ShoppingList)) guiShoppingList.clear();
  });
  Fill(h.openTradeRoad, [](Location &place) {
    if (!Created(W::GUI_TradeRoad)) return;
    guiTradeRoad.show();
    guiTradeRoad.open(&place);
  });
  Fill(h.openLoan, [](Location &place) {
    if (!Created(W::GUI_Bank)) return;
    guiBank.open(&place);
    guiBank.showPanel();
  });
  Fill(h.sendForRecipe, [](Location &place) {
    if (!Created(W::GUI_SendWorker)) return;
    SendFor(u"cook", u"learnRecipe");
    guiSendWorker.showRecipe(place.recipe);
    guiSendWorker.openFor(&place);
    guiSendWorker.get<Text>(u"desc", GO_TEXT).set(langTexts.get(String(u"basic.SendWorkerRecipe"_tk), false));
  });
  Fill(h.sendForFurniture, [](Location &place) {
    if (!Created(W::GUI_SendWorker)) return;
    SendFor(u"laborer", u"learnFurniture");
    guiSendWorker.openFor(&place);
    guiSendWorker.get<Text>(u"desc", GO_TEXT).set(langTexts.get(String(u"basic.SendWorkerFurniture"_tk), false));
    guiSendWorker.showFurniture(place.furniture);
  });
  Fill(h.sendOnMission, [](Location &place, const String &eventKey) {
    if (!Created(W::GUI_SendWorker)) return;
    GUI_SendWorker &w = guiSendWorker;
    if (const EventDef *def = scenario.events.find(eventKey)) {
      w.filter = def->extra;
      w.errand = def->key;
      const ImageGet *picture = def->swIcon.is() ? scenario.icons.find(def->swIcon) : nullptr;
      GuiImage &icon = w.get<GuiImage>(u"icon", GO_IMAGE);
      if (picture) icon.image = picture->image();
      else icon.image.clear();
      w.get<Text>(u"name", GO_TEXT).set(def->swName);
      w.get<Text>(u"desc", GO_TEXT).set(def->swDesc);
      // An offer shown before would leave its description under the errand's.
      w.get<Text>(u"descT", GO_TEXT).clear();
      for (Int i = 1; i <= 6; ++i) w.get<GuiImage>((String(u"i") + i)(), GO_IMAGE).image.clear();
      w.get<GuiImage>(u"sg", GO_IMAGE).image.clear();
    } else {
      w.filter.clear();
    }
    w.openFor(&place);
  });
  Fill(h.sendToPhysician, [](Location &place) {
    if (!Created(W::GUI_SendToPhysician)) return;
    guiSendToPhysician.actionKey = u"goToPhysician";
    guiSendToPhysician.filter = u"physician";
    guiSendToPhysician.openFor(&place);
  });
  Fill(h.alert, [](const String &text) {
    if (Created(W::GUI_Alert)) guiAlert.show(text, GUI_Alert::CLOSE_ONLY, false);
  });
  // The caravan card follows the caravan under the mouse; the map's draw hides it every frame.
  Fill(questHooks.openTransportWindow, [](Transport &caravan) {
    if (!Created(W::GUI_Transport)) return;
    guiTransport.show();
    guiTransport.open(caravan);
  });
  // A quest read with the tavern state or made by the manager: the list follows, on the main
  // thread when a game is loading.
  Fill(questHooks.refreshQuestList, [] {
    runOnMainThread([] {
      if (Created(W::GUI_QuestList)) guiQuestList.refresh();
    });
  });
  // The quest leaves the list after this: the window lets go of it.
  Fill(questHooks.hideQuestWindow, [](const UID &quest) {
    GUI_QuestAdventurer &w = guiQuestAdventurer;
    if (!Created(W::GUI_QuestAdventurer) || !w.quest || w.quest->id != quest) return;
    w.hide();
    w.quest = nullptr;
  });
  // The map's action ring takes its images with the interaction ring's.
  if (!loadRewardFanImages) loadRewardFanImages = MapActionRing::loadImages;
  Fill(mapHooks.showTradeRoadWindow, [] {
    if (Created(W::GUI_TradeRoad)) guiTradeRoad.show();
  });
  // A place's quest: its report when taken, else the offer.
  LocationMenuHooks &q = locationMenuHooks;
  Fill(q.openQuestLog, [](QuestAdventurer &quest) {
    if (!Created(W::GUI_QuestLog)) return;
    guiQuestLog.setQuest(&quest);
    guiQuestLog.open();
  });
  Fill(q.openQuestOffer, [](QuestAdventurer &quest) {
    if (!Created(W::GUI_QuestAdventurer)) return;
    guiQuestAdventurer.setQuest(&quest);
    guiQuestAdventurer.open();
    // Its details and the lists: the quest chosen, the adventurers present to pick from.
    guiQuestAdventurer.refreshLists();
  });
}
