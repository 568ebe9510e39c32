/*
 * Runs three screens as State objects, each made of an init, update, draw and shut function: the
 * menu, the campaign's film and its picture. They share one film player, introVideo(), and the
 * menu and the picture screen share one kept picture, so a screen clears what it showed when it
 * shuts. Input on the film, or the film's end, leads to the picture, and input there leads to
 * GameState::state; both go through StartCampaign(). Update functions move the clocks and choose
 * the next state, while draw functions show what update left, such as the current subtitle.
 */
#include "game/frame/menu_states.h"

#include "engine/app/keyboard.h"
#include "engine/app/services.h"
#include "engine/app/display_link.h"
#include "engine/core/timer.h"
#include "engine/graphics/color.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"
#include "engine/sound/music.h"
#include "engine/video/video.h"
#include "game/content/scenario.h"
#include "game/base/end_states.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/settings.h"
#include "game/frame/starters.h"
#include "game/base/states.h"
#include "game/gui/game_gui.h"
#include "game/base/text_keys.h"

using namespace Ko;

MenuScreens menuScreens;
const Char *const VersionText = u"2.0.2";

String campaignSubtitleText(const Memc<FilmSubtitle> &latestFirst, Flt s) {
  const FilmSubtitle *line = subtitleAt(latestFirst, s);
  return line ? langTexts.get(line->key + String(u"."), false) : String();
}

// A language other than Polish or German gets the general picture. The result refers into
// menuScreens, so it follows later changes there.
const UID &campaignPictureFor(const String &language) {
  const MenuScreens &m = menuScreens;
  return Equal(language, u"polish") ? m.campaignPicturePolish
         : Equal(language, u"german") ? m.campaignPictureGerman
                                      : m.campaignPicture;
}

namespace {
constexpr Byte KeyF2 = 113, KeyF10 = 121;

void Run(void (*hook)()) {
  if (hook) hook();
}

void ClearBlack() { D.clear(Color(0, 0, 0, 255)); }

CacheRef<Image> &KeptPicture() {
  static CacheRef<Image> picture;
  return picture;
}
void KeepPicture(const UID &id) {
  if (id.valid())
    KeptPicture().set(id);
  else
    KeptPicture().clear();
}

Bool MenuInit() {
  // Made behind the first splash; a start that skipped it makes them here.
  createStartUpWindows();
  // Looped here, unlike the campaign film, whose end has to be reported to CampaignVideoUpdate().
  createFilm(introVideo(), menuScreens.background, true);
  KeepPicture(menuScreens.picture);
  Run(menuScreens.showMainMenu);
  Music.play(&screenEffects.menuPlaylist);
  return true;
}

void MenuDraw() {
  ClearBlack();
  if (introVideo().kind != VIDEO_NONE && VideoScreenRect) introVideo().draw(VideoScreenRect().moveX(0.4f));
  GUI.draw();
  Flt w = D.half.x, h = D.half.y;
  TextStyle().drawText(w - 0.2f, 0.1f - h, (String(u"ver") + VersionText)());
}

Bool MenuUpdate() {
  if (introVideo().kind != VIDEO_NONE) introVideo().update(Flt(Time.appTime()));
  GUI.update();
  Run(menuScreens.updateMainMenu);
  if (Keyboard.ctrl && Keyboard.bp(KeyF2) && menuScreens.editorStart) {
    scenario.reset();
    DisplayServices.mode(EditorWindowWidth, EditorWindowHeight, false);
    menuScreens.editorStart->set(0.3f);
  }
  if (Keyboard.bp(KeyF10)) Renderer.screenshot(u"Screenshot/", u"png", false);
  return true;
}

void MenuShut() {
  introVideo().del();
  Run(menuScreens.hideMenuWindows);
  // Settings are written whichever way the menu is left.
  writeSettings(SettingsFileName);
  KeptPicture().clear();
}

// The campaign film's timer and its lines in the options' language, latest first.
Flt subtitleClock = 0;
Memc<FilmSubtitle> &FilmLines() {
  static Memc<FilmSubtitle> lines;
  return lines;
}
String &Subtitle() {
  static String text;
  return text;
}

// Either campaign screen, left: the campaign starts.
void StartCampaign(State &next, Flt fade) {
  // Reached from both campaign screens in turn, so the steps here, the hook included, must bear
  // being run twice in one introduction.
  chosenStarter = &initializerCampaign;
  next.set(fade);
  closeOptionsWindow();
  Run(menuScreens.hideCampaignWindows);
}

void DrawAnyKey() {
  TextStyle().drawText(D.half.x - 0.45f, 0.06f - D.half.y, langTexts.get(String(u"gui.anyKeyAlert"_tk), false)());
}

Bool CampaignVideoInit() {
  introClock.t = 0;
  subtitleClock = 0;
  if (introMedia.startFilmSound) introMedia.startFilmSound(introMedia.campaignFilm);
  introVideo().del();
  createFilm(introVideo(), introMedia.campaignFilm, false);
  // Emptied so that a draw before the first update shows no old line.
  Subtitle().free();
  FilmLines() = campaignSubtitles(userSettings.languageName);
  return true;
}

Bool CampaignVideoUpdate() {
  subtitleClock += Flt(Time.step());
  // The film follows the position of its sound where the hook gives one, and the frame timer
  // otherwise; the subtitles keep to the frame timer in both cases.
  Flt soundTime = endScreens.filmSoundTime ? endScreens.filmSoundTime() : subtitleClock;
  // The film's update gives false at its end. With no film loaded, ended stays false and the
  // screen waits for input.
  Bool ended = introVideo().kind != VIDEO_NONE && !introVideo().update(soundTime);
  if (ended || frameInput()) StartCampaign(CampaignPictureState, 0.35f);
  Subtitle() = campaignSubtitleText(FilmLines(), subtitleClock);
  return true;
}

void CampaignVideoDraw() {
  ClearBlack();
  if (introVideo().kind != VIDEO_NONE && VideoScreenRect) introVideo().drawFs(1);
  DrawAnyKey();
  if (Subtitle().is()) {
    TextStyle style;
    // The style is copied out of the cached asset, so setting align below leaves the asset itself
    // unchanged.
    if (menuScreens.subtitleStyle.valid()) style = *CacheRef<TextStyle>(menuScreens.subtitleStyle);
    style.align = Vec2(0, 0);
    style.drawText(0, 0.1f - D.half.y, Subtitle()());
  }
}

void CampaignVideoShut() {
  if (introMedia.stopFilmSound) introMedia.stopFilmSound();
  introVideo().del();
  FilmLines().freeAll();
  Subtitle().free();
}

Bool CampaignPictureInit() {
  KeepPicture(campaignPictureFor(userSettings.languageName));
  introVideo().del();
  return true;
}
void CampaignPictureDraw() {
  ClearBlack();
  if (KeptPicture()) KeptPicture()->drawFullscreen(1, -1);
  DrawAnyKey();
}
Bool CampaignPictureUpdate() {
  if (frameInput()) StartCampaign(GameState::state, 0.35f);
  return true;
}
void CampaignPictureShut() {
  // The film screen stops the sound in its own shut as well, so the hook must bear a call with
  // nothing playing.
  if (introMedia.stopFilmSound) introMedia.stopFilmSound();
  KeptPicture().clear();
}
}  // namespace

State MenuState(MenuUpdate, MenuDraw, MenuInit, MenuShut);
State CampaignVideoState(CampaignVideoUpdate, CampaignVideoDraw, CampaignVideoInit, CampaignVideoShut);
State CampaignPictureState(CampaignPictureUpdate, CampaignPictureDraw, CampaignPictureInit, CampaignPictureShut);
