#pragma once
// The screens that lead back to the menu or on into a game: the credits film, the end of the
// game, the media player's film and the transit state after a save was chosen. What they show and
// the windows they open come through EndScreens, which the windows and the content layer fill.
#include "engine/app/state.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "engine/math/vec.h"

struct EndScreens {
  Ko::UID creditsFilm, endPicture;
  Ko::UID mediaFilm;  // stored by the media window before it switches
  // The film sound (started through IntroMedia): its volume, how far it has played and its
  // length, in seconds.
  void (*setFilmVolume)(Ko::Flt volume) = nullptr;
  Ko::Flt (*filmSoundTime)() = nullptr;
  Ko::Flt (*filmSoundLength)() = nullptr;
  void (*stopMusic)() = nullptr;
  void (*showCredits)(Ko::Bool show) = nullptr;
  void (*updateCredits)() = nullptr;
  // Showing the end-of-game window also fills it.
  void (*showEndWindow)(Ko::Bool show) = nullptr;
  // The end picture acquired (an empty id releases it), and drawn full screen.
  void (*setEndPicture)(const Ko::UID &id) = nullptr;
  void (*drawEndPicture)() = nullptr;
  void (*drawEndTexts)(const Ko::Vec2 &title, const Ko::Vec2 &end) = nullptr;
  // Closes the options window, hides the menu windows, shows the media window again and hides
  // its player.
  void (*leaveMedia)() = nullptr;
  void (*hideSaveLoad)() = nullptr;
};
extern EndScreens endScreens;

// Where the end screen writes its title and its end text, on a screen of that half size. The end
// text sits at the screen's top, below its edge.
Ko::Vec2 endTitlePosition();
Ko::Vec2 endTextPosition(const Ko::Vec2 &halfSize);

// A looping film restarts when less than this many seconds of its sound remain.
constexpr Ko::Flt FilmRestartMargin = 0.01f;
Ko::Bool filmRestarts(Ko::Flt soundTime, Ko::Flt soundLength);

extern Ko::State CreditsState, EndGameState, LoadTransitState, MediaState;

// The title and subtitle the credits show after a script ended the game.
inline Ko::String creditsTitle, creditsSubtitle;
