// A place's interaction menu on the world map and what each of its entries does.
#include "content/asset_ids.h"
#include "game/characters/character.h"
#include "game/characters/worker_hooks.h"
#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/text_keys.h"
#include "game/script/scripted_event.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "game/world/map/location_menu.h"
#include "game/base/quest_adventurer.h"

using namespace Ko;

namespace {
// Builds the menu from the state of the place and carries out the chosen entry. menu() tests
// flags, goods, quest and attached events afresh on each call and gives each entry an action
// number, with a text parameter where the action needs one. onMenuChoice switches on that number
// and passes the place, quest or parameter to a function in locationMenuHooks, or to workerHooks
// for a conversation. Hooks may be unset, so each is tested before its call.
void Add(Memc<CentextMenuElem> &menu, Int action, const UID &icon, const Char *label) {
  menu.New().set(action, CacheRef<Image>(icon), langTexts.get(String(label), false), Varible(Int(0)));
}

Bool HasSickWorker() {
  for (Int i = 0; i < Workers.count(); ++i)
    if (Workers[i].sicknesses.count() >= 1) return true;
  return false;
}

Bool AdvertNames(const String &key) {
  for (Int i = tavernState.adverts.count() - 1; i >= 0; --i)
    if (Equal(tavernState.adverts[i].locationKey, key, true)) return true;
  return false;
}
}  // namespace

Memc<CentextMenuElem> Location::menu() {
  // A flag no running advert answers for is stale; one that another place's advert leaves set
  // would let a second advert be bought here.
  if (advertRunning && !AdvertNames(key)) advertRunning = 0;

  Memc<CentextMenuElem> m;
  Add(m, LocationAbout, AssetIds::Image::locationMenu_about, u"basic.about"_tk);
  // Trade and trade road exclude each other: a place with linked places sells nothing until its
  // road is open, while one without them trades at once.
  if (merchandise.count() && shop && (!linkedLocations.count() || tradeRoadOpen))
    Add(m, LocationTrade, AssetIds::Image::locationMenu_trade, u"basic.trade"_tk);
  if (linkedLocations.count() && !tradeRoadOpen)
    Add(m, LocationTradeRoad, AssetIds::Image::locationMenu_tradeRoad, u"basic.tradeRoad"_tk);
  // This entry and the furniture one share a label; the action number alone tells onMenuChoice
  // which errand is meant.
  if (recipe.is() && !recipeLocked)
    Add(m, LocationLearnRecipe, AssetIds::Image::locationMenu_learnRecipe, u"basic.sendWorker"_tk);
  if (furniture.is() && !furnitureLocked)
    Add(m, LocationLearnFurniture, AssetIds::Image::locationMenu_learnFurniture, u"basic.sendWorker"_tk);
  if ((Equal(kind, u"city", true) || Equal(kind, u"town", true)) && HasSickWorker())
    Add(m, LocationPhysician, AssetIds::Image::locationMenu_physician, u"basic.sendWorkerPhysician"_tk);
  if (!advertRunning && criers.count() && town)
    Add(m, LocationAdvert, AssetIds::Image::locationMenu_advert, u"basic.addAdvert"_tk);
  if (questId.valid()) Add(m, LocationQuest, AssetIds::Image::locationMenu_quest, u"basic.quest"_tk);
  // Events attached here send a worker on their errand; a reference whose event is gone, or whose
  // definition left the catalogue, offers nothing.
  for (Int i = events.count() - 1; i >= 0; --i) {
    // Has to come before the next line, which reads the key through the event pointer.
    if (!EventManager::live(events[i])) continue;
    const EventDef *def = scenario.events.find(events[i].event->key);
    if (!def) continue;
    // An event without a known icon is still offered, with an empty picture.
    const ImageGet *picture = def->swIcon.is() ? scenario.icons.find(def->swIcon) : nullptr;
    // The definition's key travels as the parameter, and onMenuChoice hands it to sendOnMission to
    // tell several events at one place apart.
    m.New().set(LocationMission, picture ? picture->image() : CacheRef<Image>(),
                langTexts.get(String(u"basic.sendWorker"_tk), false), Varible(String(def->key)));
  }
  if (const LocationKind *k = locationKinds.find(kind))
    for (Int i = k->extraMenu.count() - 1; i >= 0; --i) m.New().copy(k->extraMenu[i]);
  return m;
}

void Location::onMenuChoice(CentextMenuElem choice) {
  const LocationMenuHooks &h = locationMenuHooks;
  switch (choice.action) {
    case LocationAbout:
      if (h.showAbout) h.showAbout(*this);
      break;
    case LocationAdvert:
      if (h.openAdvert) h.openAdvert(*this);
      break;
    case LocationTrade:
      if (h.openTrade) h.openTrade(*this);
      if (h.emptyShoppingList) h.emptyShoppingList();
      break;
    case LocationTradeRoad:
      // menu() offers the road even while it is locked, so the refusal is given here, as an alert.
      if (tradeRoadLocked) {
        if (h.alert) h.alert(langTexts.get(String(u"gui.tradeRoadBlocked"_tk), false));
      } else if (h.openTradeRoad) {
        h.openTradeRoad(*this);
      }
      break;
    case LocationLoan:
      if (h.openLoan) h.openLoan(*this);
      break;
    case LocationLearnRecipe:
      // menu() only checks that the key isn't empty, so a key without a recipe in the catalogue is
      // stopped here; furniture is handled likewise.
      if (scenario.recipes.find(recipe) && h.sendForRecipe) h.sendForRecipe(*this);
      break;
    case LocationLearnFurniture:
      if (scenario.findFurniture(furniture) && h.sendForFurniture) h.sendForFurniture(*this);
      break;
    case LocationPhysician:
      if (h.sendToPhysician) h.sendToPhysician(*this);
      break;
    case LocationMission:
      if (h.sendOnMission) h.sendOnMission(*this, choice.param.toText());
      break;
    case LocationConversation:
      // The mode changes only when the conversation reports that it started, so an unset hook or a
      // refusal leaves the player on the present screen.
      if (workerHooks.startConversation && workerHooks.startConversation(choice.param.toText()))
        setMode(ModeId::Conversation);
      break;
    case LocationQuest:
      // An assigned quest opens in the log, one not yet taken as an offer.
      if (QuestAdventurer *quest = tavernState.findQuest(questId)) {
        if (quest->assigned) {
          if (h.openQuestLog) h.openQuestLog(*quest);
        } else if (h.openQuestOffer) {
          h.openQuestOffer(*quest);
        }
      } else {
        // The id no longer names a quest. Clearing it takes the entry out of the next menu and the
        // quest marker off the map; a hidden place then stops being drawn.
        questId.zero();
      }
      break;
    default:
      break;
  }
}
