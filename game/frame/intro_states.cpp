/*
 * Leads from the start-up through three splash screens and the intro film to the menu, each a
 * state whose update sets the next one. The states share one clock, one video and the hooks in
 * introMedia; each init restarts the clock, so times count from the start of a screen. The timing
 * rules are kept in functions that take time and input as arguments, apart from the states that
 * read the devices. The campaign film's subtitles and the state that starts a game again are here
 * too.
 */
#include "game/base/intro_states.h"

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/exit.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/video/video.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/settings.h"
#include "game/base/states.h"

using namespace Ko;

IntroMedia introMedia;
SplashClock introClock;

Video &introVideo() {
  static Video video;
  return video;
}

// Opacity from 0 to 255 at t seconds, changing by 100 a second. The first splash stays at 0 for
// 1.5 seconds, reaches 250 at 4 and has fallen to 55 when its 6 seconds end. The second starts
// after half a second and turns at 3.
Flt splashAlpha(Int splash, Flt t) {
  Flt a;
  switch (splash) {
    case 1: a = t < 4 ? 100 * t - 150 : 255 - 100 * (t - 4); break;
    case 2: a = t < 3 ? 100 * t - 50 : 255 - 100 * (t - 3); break;
    // The fall is counted from 5, not 3, so the clamp holds the picture at 255 for two seconds: at
    // t = 4 the formula gives 355.
    default: a = t < 3 ? 100 * t - 50 : 255 - 100 * (t - 5); break;
  }
  // The formulas leave the range at both ends, for instance -150 at the start of the first splash,
  // and the drawing hook narrows the result to a byte.
  return a < 0 ? 0 : a > 255 ? 255 : a;
}

Int splashDuration(Int splash) { return splash == 1 ? 6 : splash == 2 ? 5 : 7; }

void SplashClock::start(Int splash) {
  t = 0;
  duration = splashDuration(splash);
  skip = false;
  inputSeen = false;
}

// Tells whether the splash should end. Input in the first second never ends a splash: the first
// two forget it, while the third remembers it, so a key at 0.4 seconds takes effect once t passes
// 1. The third also waits out that second when a video has ended.
Bool SplashClock::step(Int splash, Flt dt, Bool input, Bool videoEnded) {
  t += dt;
  if (videoEnded || t > duration) skip = true;
  if (splash == 3) {
    if (input) inputSeen = true;
    return t > 1 && (skip || inputSeen);
  }
  return skip || (t > 1 && input);
}

Bool introFilmLeaves(Flt t, Bool input, Bool videoEnded) { return input || t > 35 || videoEnded; }

namespace {
// Start times in seconds, in rising order; subtitleAt depends on that order once campaignSubtitles
// has reversed it.
const Flt SubtitleStarts[28] = {4.7f,  6.3f,  13.4f, 18.8f,  24.6f,  32,     34,     38.4f, 43.7f, 47.2f,
                                54,    57,    60.9f, 67.2f,  70.7f,  78.84f, 82.33f, 92.33f, 93.5f, 104.2f,
                                109.9f, 114.6f, 119.5f, 126.5f, 131.5f, 137, 142.2f, 152.2f};
}  // namespace

Memc<FilmSubtitle> campaignSubtitles(const String &language) {
  const Char *prefix = Equal(language, u"polish") ? u"MoviePL_1_" : u"MovieAng_1_";
  Memc<FilmSubtitle> lines;
  // Latest first, so the first line that has started is the one to show.
  for (Int i = 27; i >= 0; i--) {
    FilmSubtitle &line = lines.New();
    line.key = String(prefix) + String(i + 1);
    line.start = SubtitleStarts[i];
  }
  return lines;
}

// A line stays until the next one starts: at 7 seconds the result is the line of 6.3. The
// comparison is strict, so at exactly 4.7 there is still none and the result is null. The pointer
// goes into the list passed in, which must outlive it.
const FilmSubtitle *subtitleAt(const Memc<FilmSubtitle> &latestFirst, Flt s) {
  for (const FilmSubtitle &line : latestFirst)
    if (line.start < s) return &line;
  return nullptr;
}

Bool frameInput() {
  if (Mouse.bp(MOUSE_LEFT) || Mouse.bp(MOUSE_RIGHT)) return true;
  // The counter is an Int because a Byte would wrap after 255 and the loop would not end.
  for (Int key = 1; key < 256; key++)
    if (Keyboard.bp(Byte(key))) return true;
  return false;
}

void createFilm(Video &video, const UID &id, Bool loop) {
  if (!video.create(id, loop)) Exit("Can't create video");
}

namespace {
// The splashes count real time from their init: the smoothed step drops slow frames as spikes,
// and the first raw step would hold the start-up's own time.
Dbl realClock = 0;
void StartRealClock() { realClock = Time.now(); }
// Returns the time since the last call and moves the mark, so it may be called once a frame; a
// second call would get almost nothing and shorten the frame for the clock.
Flt FrameTime() {
  const Dbl now = Time.now();
  const Flt dt = Flt(now - realClock);
  realClock = now;
  return dt;
}

void ClearBlack() { D.clear(Color(0, 0, 0, 255)); }

void DrawSplash() {
  ClearBlack();
  Int splash = CurrentState == &SplashState1 ? 1 : CurrentState == &SplashState2 ? 2 : 3;
  // The intro film fades its picture in and out as the second splash does.
  if (CurrentState == &IntroVideoState) splash = 2;
  if (introMedia.drawSplash) introMedia.drawSplash(splashAlpha(splash, introClock.t));
  if (introVideo().kind != VIDEO_NONE && VideoScreenRect) introVideo().drawFs(1);
}

void SetSplash(const UID &id) {
  if (introMedia.setSplash) introMedia.setSplash(id);
}

// Without an open video this is false and the splash ends by clock or input. It is evaluated
// before step adds the frame's time, so a video is updated to the previous frame's time.
Bool VideoEnded() { return introVideo().kind != VIDEO_NONE && !introVideo().update(introClock.t); }

// Sets no picture, unlike the other two; showFirstSplash has to supply it.
Bool Splash1Init() {
  StartRealClock();
  introClock.start(1);
  return true;
}
Bool Splash2Init() {
  SetSplash(introMedia.splash2);
  StartRealClock();
  introClock.start(2);
  return true;
}
Bool Splash3Init() {
  const String &language = userSettings.languageName;
  SetSplash(Equal(language, u"polish")   ? introMedia.splash3Polish
            : Equal(language, u"german") ? introMedia.splash3German
                                         : introMedia.splash3);
  StartRealClock();
  introClock.start(3);
  return true;
}

Bool Splash1Update() {
  createStartUpWindows();
  if (introClock.step(1, FrameTime(), frameInput(), VideoEnded())) SplashState2.set(0.55f);
  return true;
}
Bool Splash2Update() {
  if (introClock.step(2, FrameTime(), frameInput(), VideoEnded())) SplashState3.set(0.55f);
  return true;
}
Bool Splash3Update() {
  if (introClock.step(3, FrameTime(), frameInput(), VideoEnded())) IntroVideoState.set(0.55f);
  return true;
}

// Each splash replaces the picture at its init; the film's state keeps the third one and lets
// it go.
void SplashShut() {
  if (introMedia.stopFilmSound) introMedia.stopFilmSound();
  introVideo().del();
}
void IntroShut() {
  SplashShut();
  SetSplash(UID());
}

Bool IntroVideoInit() {
  createFilm(introVideo(), introMedia.introFilm, false);
  StartRealClock();
  introClock.start(2);
  // Must follow start, which has just set the 5 seconds of the second splash.
  introClock.duration = 35;
  if (introMedia.startFilmSound) introMedia.startFilmSound(introMedia.introFilm);
  return true;
}

Bool IntroVideoUpdate() {
  // Time is added directly instead of through step, so input can end the film from its first
  // frame, without the splashes' one-second wait.
  introClock.t += FrameTime();
  Bool ended = introVideo().kind != VIDEO_NONE && !introVideo().update(introClock.t);
  // A state given in introMedia.menu takes the place of the usual menu.
  if (introFilmLeaves(introClock.t, frameInput(), ended)) (introMedia.menu ? *introMedia.menu : MenuState).set(0.55f);
  return true;
}

Bool RestartInit() {
  if (introMedia.resetSaveLoadPending) introMedia.resetSaveLoadPending();
  return true;
}
void RestartDraw() { D.clear(Color(58, 34, 10, 255)); }
// The first update already moves on to the game state, whose init begins a new load.
Bool RestartUpdate() {
  GameState::state.set();
  return true;
}
}  // namespace

State SplashState1(Splash1Update, DrawSplash, Splash1Init, SplashShut);
State SplashState2(Splash2Update, DrawSplash, Splash2Init, SplashShut);
State SplashState3(Splash3Update, DrawSplash, Splash3Init, SplashShut);
State IntroVideoState(IntroVideoUpdate, DrawSplash, IntroVideoInit, IntroShut);
State RestartState(RestartUpdate, RestartDraw, RestartInit);

void showFirstSplash() { SetSplash(introMedia.splash1); }
void startIntro() { SplashState1.set(0.25f); }
