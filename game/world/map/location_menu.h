#pragma once
// What a place's interaction menu opens: the windows of game/gui, which lies above the world map,
// so the menu cannot call them. The gui's location-menu install fills them (the message box from
// the alert's own install). An empty hook is a window not there; its entry then does nothing.
#include "engine/core/hook_list.h"
#include "engine/core/string.h"

class Location;
struct QuestAdventurer;

// The action ids a place's menu entries carry.
enum LocationAction : int {
  LocationAbout = 3,
  LocationAdvert = 44,
  LocationTrade = 75,
  LocationTradeRoad = 76,
  LocationLoan = 77,
  LocationLearnRecipe = 79,
  LocationPhysician = 80,
  LocationMission = 81,
  LocationLearnFurniture = 82,
  LocationConversation = 86,
  LocationQuest = 87,
};

struct LocationMenuHooks {
  void (*showAbout)(Location &place) = nullptr;
  // The place made current, the advert window opened.
  void (*openAdvert)(Location &place) = nullptr;
  // The trade window and the shopping list opened, the place made the trading partner and the
  // trade window refreshed for it.
  void (*openTrade)(Location &place) = nullptr;
  void (*emptyShoppingList)() = nullptr;
  // The trade-road window shown and opened for the place.
  void (*openTradeRoad)(Location &place) = nullptr;
  void (*openLoan)(Location &place) = nullptr;
  // The send-worker window opened for the place's recipe or furniture; the physician window.
  void (*sendForRecipe)(Location &place) = nullptr;
  void (*sendForFurniture)(Location &place) = nullptr;
  void (*sendToPhysician)(Location &place) = nullptr;
  // The send-worker window opened for the errand of the event definition of the key.
  void (*sendOnMission)(Location &place, const Ko::String &eventKey) = nullptr;
  // The quest log with an assigned quest, the adventurer window with one still offered.
  void (*openQuestLog)(QuestAdventurer &quest) = nullptr;
  void (*openQuestOffer)(QuestAdventurer &quest) = nullptr;
  // The message box with the text.
  void (*alert)(const Ko::String &text) = nullptr;
};
KO_HOOKS(LocationMenuHooks, showAbout, openAdvert, openTrade, emptyShoppingList, openTradeRoad, openLoan,
         sendForRecipe, sendForFurniture, sendToPhysician, sendOnMission, openQuestLog, openQuestOffer, alert)
inline LocationMenuHooks locationMenuHooks;
