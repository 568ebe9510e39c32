#pragma once
// What the minigame modes drive of the games themselves (their states, controllers and
// windows); an empty hook is skipped.
#include "engine/core/types.h"
#include "engine/math/matrix.h"

struct DartsHooks {
  // The aim controller: its amplitude within a limit, its frame and its amplitude now.
  void (*setAim)(Ko::Flt amplitude, Ko::Flt limit) = nullptr;
  void (*updateAim)() = nullptr;
  Ko::Flt (*aimAmplitude)() = nullptr;
  // The sway controller: its value, its speed and its three values back to 0.
  Ko::Flt (*swayValue)() = nullptr;
  Ko::Flt (*swaySpeed)() = nullptr;
  void (*resetSway)() = nullptr;
  // The board the game is played on, made at the world board's matrix (collision group 11),
  // with the dart asset kept; and taken out of the world. The thrown darts emptied.
  void (*createGameBoard)(const Ko::Matrix &at) = nullptr;
  void (*removeGameBoard)() = nullptr;
  void (*clearThrownDarts)() = nullptr;
  // The game in its first state; the current state's slots. The board and the thrown darts
  // draw themselves in drawPrepare, draw and drawShadow before the state does.
  void (*start)() = nullptr;
  void (*update)() = nullptr;
  void (*leave)() = nullptr;
  void (*drawPrepare)() = nullptr;
  void (*drawBlend)() = nullptr;
  void (*drawOutline)() = nullptr;
  void (*draw)() = nullptr;
  void (*drawGui)() = nullptr;
  void (*drawShadow)() = nullptr;
  void (*hideWindow)() = nullptr;  // GUI_Darts
};
inline DartsHooks dartsHooks;
