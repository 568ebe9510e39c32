// The archive's pictures, films and text style behind the screens around a game.
#include "content/asset_ids.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/io/pak_set.h"
#include "engine/sound/music.h"
#include "engine/sound/sound.h"
#include "game/base/end_states.h"
#include "game/base/intro_states.h"
#include "game/frame/menu_states.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
// The reference lives in a function static, so it is made on first use and outlasts any one
// screen; shutIntroMedia has to clear it by hand.
CacheRef<Image> &Splash() {
  static CacheRef<Image> image;
  return image;
}
CacheRef<Image> &EndPicture() {
  static CacheRef<Image> image;
  return image;
}
// A film's sound is its own file's sound track.
Sound &FilmSound() {
  static Sound sound;
  return sound;
}

// An invalid id drops the held picture, which is how the intro lets go of its last splash.
void Keep(CacheRef<Image> &ref, const UID &id) {
  if (id.valid())
    ref.set(id);
  else
    ref.clear();
}

// The content does not write films yet; one the archive lacks stays empty, so its screen shows
// nothing instead of ending the program.
UID Film(const UID &id) { return Paks.find(id) ? id : UID(); }
}  // namespace

// Fills in only what is still empty, so hooks set beforehand are kept and the function can be
// called again. The ids go in groups: a valid splash1 means that none of the other splash pictures
// or intro films are touched.
void installIntroMedia() {
  IntroMedia &m = introMedia;
  if (!m.splash1.valid()) {
    m.splash1 = AssetIds::Image::Splash1;
    m.splash2 = AssetIds::Image::Splash2;
    m.splash3 = AssetIds::Image::Splash3;
    m.splash3Polish = AssetIds::Image::Splash3Polish;
    m.splash3German = AssetIds::Image::Splash3German;
    m.introFilm = Film(AssetIds::Video::Intro);
    m.campaignFilm = Film(AssetIds::Video::Campaign);
  }
  if (!m.setSplash) m.setSplash = [](const UID &id) { Keep(Splash(), id); };
  if (!m.drawSplash)
    m.drawSplash = [](Flt alpha) {
      // The cast drops the fraction and relies on an alpha between 0 and 255, the range
      // splashAlpha clamps to.
      if (Splash()) Splash()->drawFullscreen(Color(255, 255, 255, Byte(alpha)), Color(0, 0, 0, 0), 1, -1);
    };
  if (!m.startFilmSound)
    m.startFilmSound = [](const UID &id) {
      // Film returns an empty id for a film the archive lacks, and then no sound is started.
      if (id.valid()) FilmSound().create(id).play();
    };
  if (!m.stopFilmSound) m.stopFilmSound = [] { FilmSound().close(); };

  MenuScreens &s = menuScreens;
  if (!s.picture.valid()) {
    // The background film is looked up in the archive first, while the pictures' ids are taken as
    // they are.
    s.background = Film(AssetIds::Video::Menu);
    s.picture = AssetIds::Image::Menu;
    s.campaignPicture = AssetIds::Image::Campaign;
    s.campaignPicturePolish = AssetIds::Image::CampaignPolish;
    s.campaignPictureGerman = AssetIds::Image::CampaignGerman;
    s.subtitleStyle = AssetIds::TextStyle::film_subtitle;
  }

  if (!modeCutscene.overlayId.valid()) modeCutscene.overlayId = AssetIds::Image::CutsceneOverlay;

  EndScreens &e = endScreens;
  if (!e.endPicture.valid()) {
    e.endPicture = AssetIds::Image::EndGame;
    e.creditsFilm = Film(AssetIds::Video::Credits);
  }
  // These hooks act on the same sound object that startFilmSound opens, so one film's sound can be
  // held at a time.
  if (!e.setFilmVolume) e.setFilmVolume = [](Flt volume) { FilmSound().volume(volume); };
  if (!e.filmSoundTime) e.filmSoundTime = [] { return FilmSound().time(); };
  if (!e.filmSoundLength) e.filmSoundLength = [] { return FilmSound().length(); };
  if (!e.stopMusic) e.stopMusic = [] { Music.stop(); };
  if (!e.hideSaveLoad) e.hideSaveLoad = [] { gameGui.hide(GameWindowId::GUI_SaveLoad); };
  if (!e.setEndPicture) e.setEndPicture = [](const UID &id) { Keep(EndPicture(), id); };
  if (!e.drawEndPicture)
    e.drawEndPicture = [] {
      if (EndPicture()) EndPicture()->drawFullscreen(1, -1);
    };
}

// Releases the pictures and the sound, then returns the tables to their defaults. That also drops
// the hooks and any member set elsewhere, such as introMedia.menu, so the next installIntroMedia
// starts from empty tables.
void shutIntroMedia() {
  Splash().clear();
  EndPicture().clear();
  FilmSound().close();
  // Filled from an archive that goes with the shut-down.
  introMedia = IntroMedia();
  menuScreens = MenuScreens();
  endScreens = EndScreens();
  modeCutscene.overlayId = UID();
}
