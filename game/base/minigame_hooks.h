#pragma once
// What the minigame modes drive of the games themselves (their states, controllers and
// windows); an empty hook is skipped.
#include "engine/core/hook_list.h"
#include "engine/core/types.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"

class GameObject;
struct WannabeWorker;

// A state of a minigame's own machine (the wheel's and the cards' states derive from it).
class MinigameState {
 public:
  virtual ~MinigameState() = default;
  virtual void enter() {}
  virtual void update() {}
  virtual void drawGui() {}
  // A card button (flag 1) or the window's other control (flag -1).
  virtual void card(Ko::Int /*index*/, Ko::Int /*flag*/) {}
};

struct PersuasionHooks {
  // A game window faded in or out (by its class name).
  void (*fadeWindow)(const Ko::Char *name, Ko::Bool in) = nullptr;
  // The wheel window opened; the game's window and its second window closed.
  void (*openWheel)() = nullptr;
  void (*closeWheel)() = nullptr;
  void (*closeCards)() = nullptr;
  // The worker list refreshed and shown; the side menu's mode buttons and "wrks" set off
  // without running their actions.
  void (*showWorkerList)() = nullptr;
  void (*sideMenuButtonsOff)() = nullptr;
  // The wheel's pictures taken from the archive (each replaced one released), its Ready state,
  // and the meter's value now.
  void (*loadWheelPictures)() = nullptr;
  MinigameState *(*wheelReady)() = nullptr;
  Ko::Int (*meterValue)() = nullptr;
  // The band picture over the wheel's hub, in that square.
  void (*drawBandPicture)(Ko::Int picture, const Ko::Rect &square) = nullptr;
  // The job seeker's offer after the card game: opened again with the persuasion spent, or
  // showing the term that changed and by how much (nothing without the offer window).
  void (*reopenOffer)(Ko::Bool markUsed) = nullptr;
  void (*showPersuasionResult)(Ko::Int term, Ko::Int change) = nullptr;
  // A new card game for the candidate, before the switch to the cards mode.
  void (*startCards)(WannabeWorker &candidate) = nullptr;
  // The wheel game's own data for a new game on the candidate's first known trait.
  void (*startWheel)(WannabeWorker &candidate) = nullptr;
};
KO_HOOKS(PersuasionHooks, fadeWindow, openWheel, closeWheel, closeCards, showWorkerList, sideMenuButtonsOff,
         loadWheelPictures, wheelReady, meterValue, drawBandPicture, reopenOffer, showPersuasionResult, startCards,
         startWheel)
inline PersuasionHooks persuasionHooks;
