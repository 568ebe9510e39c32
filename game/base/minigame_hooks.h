#pragma once
// The minigames' own states, and what the offer window starts of the card game; an empty hook
// is skipped.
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

// Filled by game/presentation (persuasion_cards.cpp): the offer window of game/gui starts the
// card game, which lies above it.
struct PersuasionHooks {
  // A new card game for the candidate, before the switch to the cards mode.
  void (*startCards)(WannabeWorker &candidate) = nullptr;
};
KO_HOOKS(PersuasionHooks, startCards)
inline PersuasionHooks persuasionHooks;
