/*
 * Runs the screens outside play: the credits, the media player, the end picture and the short step
 * into a loaded game. The two film screens share one video object, which follows the clock of its
 * sound, and go back to the menu on input. Most outside work goes through the optional hooks in
 * endScreens and introMedia, so a hook that is not set is skipped.
 */
#include "game/base/end_states.h"

#include "engine/app/mouse.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "engine/video/video.h"
#include "game/base/game_state.h"
#include "game/base/intro_states.h"
#include "game/base/states.h"

using namespace Ko;

EndScreens endScreens;

Vec2 endTitlePosition() { return Vec2(0, 0.5f); }
// Kept 0.35 below the top edge whatever the screen's shape: a half height of 1 gives y 0.65.
Vec2 endTextPosition(const Vec2 &halfSize) { return Vec2(0, halfSize.y - 0.35f); }

Bool filmRestarts(Flt soundTime, Flt soundLength) { return soundLength - soundTime < FilmRestartMargin; }

namespace {
// Two separate packs let an argument convert to the hook's parameter type; with one pack,
// differing types would fail deduction.
template <typename... P, typename... A> void Run(void (*hook)(P...), const A &...a) {
  if (hook) hook(a...);
}

// The credits and the media player share the intro's film and its sound; only the credits loop.
void StartFilm(const UID &id) {
  createFilm(introVideo(), id, false);
  if (introMedia.startFilmSound) introMedia.startFilmSound(id);
  Run(endScreens.setFilmVolume, 0.8f);
}

void StopFilm() {
  introVideo().del();
  if (introMedia.stopFilmSound) introMedia.stopFilmSound();
}

// Without the hook the time stays 0, so the film is held at its start.
Flt SoundTime() { return endScreens.filmSoundTime ? endScreens.filmSoundTime() : 0; }

// Advances the film to its sound; a looping one starts over near the sound's end.
void AdvanceFilm(const UID &id, Bool loop) {
  if (introVideo().kind != VIDEO_NONE) introVideo().update(SoundTime());
  if (loop && endScreens.filmSoundLength && filmRestarts(SoundTime(), endScreens.filmSoundLength())) {
    // The old film and sound are released first, as the new ones take their place.
    StopFilm();
    StartFilm(id);
  }
}

void DrawFilm() {
  D.clear(Color(0, 0, 0, 255));
  if (introVideo().kind != VIDEO_NONE && VideoScreenRect) introVideo().drawFs(1);
  GUI.draw();
}

Bool CreditsInit() {
  // The video object is shared, so a film left from another screen is dropped before this one
  // starts.
  StopFilm();
  StartFilm(endScreens.creditsFilm);
  if (endScreens.stopMusic) endScreens.stopMusic();
  Run(endScreens.showCredits, Bool(true));
  return true;
}
Bool CreditsUpdate() {
  if (endScreens.updateCredits) endScreens.updateCredits();
  GUI.update();
  AdvanceFilm(endScreens.creditsFilm, true);
  // The clean-up is done here because this state has no shut function.
  if (frameInput()) {
    MenuState.set();
    StopFilm();
    Run(endScreens.showCredits, Bool(false));
  }
  return true;
}

Bool MediaInit() {
  StopFilm();
  StartFilm(endScreens.mediaFilm);
  if (endScreens.stopMusic) endScreens.stopMusic();
  return true;
}
Bool MediaUpdate() {
  GUI.update();
  AdvanceFilm(endScreens.mediaFilm, false);
  if (frameInput()) {
    MenuState.set();
    StopFilm();
    if (endScreens.leaveMedia) endScreens.leaveMedia();
  }
  return true;
}

Bool EndGameInit() {
  Run(endScreens.setEndPicture, endScreens.endPicture);
  Run(endScreens.showEndWindow, Bool(true));
  return true;
}
void EndGameDraw() {
  D.clear(Color(0, 0, 0, 255));
  if (endScreens.drawEndPicture) endScreens.drawEndPicture();
  Run(endScreens.drawEndTexts, endTitlePosition(), endTextPosition(D.half));
  GUI.draw();
}
Bool EndGameUpdate() {
  // Tests for a held button, so one already down on entry leaves at once, with a half-second fade.
  if (Mouse.b(MOUSE_LEFT)) MenuState.set(0.5f);
  return true;
}
void EndGameShut() { Run(endScreens.showEndWindow, Bool(false)); }

// A frame with no draw would end the main loop.
void ClearDraw() { D.clear(Color(0, 0, 0, 255)); }

// The save/load window has chosen the save; the game state's init loads it.
Bool LoadTransitUpdate() {
  if (endScreens.hideSaveLoad) endScreens.hideSaveLoad();
  GameState::state.set();
  return true;
}
}  // namespace

State CreditsState(CreditsUpdate, DrawFilm, CreditsInit);
State EndGameState(EndGameUpdate, EndGameDraw, EndGameInit, EndGameShut);
State LoadTransitState(LoadTransitUpdate, ClearDraw);
State MediaState(MediaUpdate, DrawFilm, MediaInit);
