#pragma once
// The engine state that runs while a game is played or edited: its init starts the game's load,
// its update drives one frame (scripts, keys, the current mode, the world, sound, the GUI,
// shortcuts, the store), its draw renders the world with a stage callback that hands every
// render stage to the game's objects and the current mode, then the overlays, the screen
// colour effects, the GUI and the paused banner; its shut ends the game.
#include "engine/app/state.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/math/vec.h"

// Flags of the game frame.
inline Ko::Byte pathRebuildPending = 0;  // the next frame past the loading starts a path rebuild
inline Ko::Byte hideGui = 0;             // Ctrl+2: no overlays, mode draws, GUI or banner
inline Ko::Byte inEditor = 0;            // the content editor runs; Esc changes no mode
inline Ko::Byte guiHiddenByScript = 0;   // HideGUI and ShowGUI: the camera's pitch is free

// A text the script function DrawText shows for a while.
struct ScreenText {
  Ko::Vec2 pos;
  Ko::String text;
  Ko::Flt seconds = 0;

  void set(const Ko::String &shown, const Ko::Vec2 &at, Ko::Flt time) {
    text = shown;
    pos = at;
    seconds = time;
  }
};
inline Ko::Memc<ScreenText> screenTexts;

namespace GameState {
Ko::Bool init();
Ko::Bool update();
void draw();
void shut();
// The renderer's callback: the world's own draw of the stage, then the game's objects and the
// current mode.
void renderStage();

// The colour effects' frame: the sepia strength toward its target, then each effect drawn.
void stepScreenEffects();
void drawScreenEffects();
// "basic.gamePaused" shows while the clock stands and in build and decorate mode, unless the
// GUI is hidden.
Ko::Bool pausedBannerShown();

extern Ko::State state;
}  // namespace GameState
