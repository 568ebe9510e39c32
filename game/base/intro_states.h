#pragma once
// The screens around a game: the three splash pictures, the intro film, the campaign's film with
// its subtitles, and the transit state that runs a game's shut and init again. The pictures and
// films they show come through IntroMedia, which the content layer fills.
#include "engine/app/state.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

namespace Ko {
class Video;
}

// The alpha of splash picture 1, 2 or 3 at t seconds into it, within 0..255.
Ko::Flt splashAlpha(Ko::Int splash, Ko::Flt t);
// How long a splash lasts at most, in seconds.
Ko::Int splashDuration(Ko::Int splash);

// A splash state's timer: when it leaves, from the frame time, this frame's input and whether
// its film (if any) has ended.
struct SplashClock {
  Ko::Flt t = 0;
  Ko::Int duration = 0;
  Ko::Bool skip = false;
  Ko::Bool inputSeen = false;  // the third splash keeps an early input for when a second has passed

  void start(Ko::Int splash);
  // True when the state should leave now.
  Ko::Bool step(Ko::Int splash, Ko::Flt dt, Ko::Bool input, Ko::Bool videoEnded);
};

// The intro film: it leaves on input, after 35 s, or when the film has ended.
Ko::Bool introFilmLeaves(Ko::Flt t, Ko::Bool input, Ko::Bool videoEnded);

struct FilmSubtitle {
  Ko::String key;  // a language-text key without its final point
  Ko::Flt start = 0;
};
// The campaign film's lines for the options' language ("", "polish" or "german"), latest first.
Ko::Memc<FilmSubtitle> campaignSubtitles(const Ko::String &language);
// The line showing at s seconds: the latest whose start lies before s; null before the first.
const FilmSubtitle *subtitleAt(const Ko::Memc<FilmSubtitle> &latestFirst, Ko::Flt s);

// A key pushed, or the first or second mouse button pushed, this frame.
Ko::Bool frameInput();
// Opens the film; one that cannot be opened ends the program with "Can't create video".
void createFilm(Ko::Video &video, const Ko::UID &id, Ko::Bool loop);

// What the intro states show, filled by the content layer; an empty id shows nothing.
struct IntroMedia {
  Ko::UID splash1, splash2, splash3, splash3Polish, splash3German;
  Ko::UID introFilm, campaignFilm;
  // The splash picture: acquired (an empty id releases it) and drawn tinted with the alpha.
  void (*setSplash)(const Ko::UID &id) = nullptr;
  void (*drawSplash)(Ko::Flt alpha) = nullptr;
  // The film's sound by the film's id: started, and stopped.
  void (*startFilmSound)(const Ko::UID &id) = nullptr;
  void (*stopFilmSound)() = nullptr;
  // The save/load window's pending flag cleared before a restart.
  void (*resetSaveLoadPending)() = nullptr;
  // The state after the intro; empty: MenuState.
  Ko::State *menu = nullptr;
};
extern IntroMedia introMedia;

// The shared state timer and the film the intro states play.
extern SplashClock introClock;
Ko::Video &introVideo();

extern Ko::State SplashState1, SplashState2, SplashState3, IntroVideoState, RestartState;

// The start's two steps: the first splash picture, then the first splash state with a fade.
void showFirstSplash();
void startIntro();

// Fills IntroMedia, the menu's and the end screens' pictures, films and film sound from the
// archive, leaving filled entries; and empties them again at the shut-down.
void installIntroMedia();
void shutIntroMedia();
