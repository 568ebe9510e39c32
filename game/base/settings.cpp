/*
 * Connects the stored user settings to the display, mouse and sound layers, and reads and writes
 * them as a text file of named nodes. Plain values live in userSettings, while gameOptions holds
 * setter and getter hooks into the layers that own the rest. Reading first copies the file into
 * userSettings, then calls the apply functions, which turn stored quality levels into display
 * values, so a level must be stored before its apply function runs. Writing collects from both
 * places under the same keys that reading looks up, so a key has to be changed on both sides.
 */
#include "game/base/settings.h"

#include <algorithm>
#include <cmath>

#include "content/asset_ids.h"
#include "engine/app/display_link.h"
#include "engine/app/mouse.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/program.h"
#include "engine/graphics/display.h"
#include "engine/io/filesystem.h"
#include "engine/io/text_data.h"
#include "engine/sound/sound_record.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"

using namespace Ko;

GameOptions StartGameOptions() {
  GameOptions options;
  // The quality options belong to the display, which the renderer reads while drawing.
  options.shadowMode.set = [](Byte v) { D.setShadowMode(v); };
  options.shadowMode.get = [] { return D.shadowMode; };
  options.shadowMapSize.set = [](Int v) { D.setShadowMapSize(v); };
  options.shadowMapSize.get = [] { return D.shadowMapSize; };
  options.shadowDetail.set = [](Byte v) { D.setShadowSoft(v); };
  options.shadowDetail.get = [] { return D.shadowSoft; };
  options.shadowFlagA.set = [](Bool v) { D.setShadowJitter(v); };
  options.shadowFlagA.get = [] { return D.shadowJitter; };
  options.shadowFlagB.set = [](Bool v) { D.setShadowExtraA(v); };
  options.shadowFlagB.get = [] { return D.shadowExtraA; };
  options.shadowFlagC.set = [](Bool v) { D.setShadowExtraB(v); };
  options.shadowFlagC.get = [] { return D.shadowExtraB; };
  // density and viewRange get a setter but no getter. The density follows from antialiasQuality,
  // and the view range is kept in userSettings, where writeSettings picks it up.
  options.density.set = [](Flt v) { D.setDensity(v); };
  options.maxLights.set = [](Byte v) { D.maxLights = v; };
  options.maxLights.get = [] { return D.maxLights; };
  options.textureQuality.set = [](Byte v) { D.setBumpMode(v); };
  options.textureQuality.get = [] { return D.bumpMode; };
  options.textureReduction.set = [](Byte v) { D.setTextureMinLod(v); };
  options.textureReduction.get = [] { return D.textureMinLod; };
  options.edgeSoften.set = [](Byte v) { D.setEdgeSoften(v); };
  options.edgeSoften.get = [] { return D.edgeSoften; };
  options.grassRange.set = [](Flt v) { D.setGrassRange(v); };
  options.grassRange.get = [] { return D.grassRange; };
  options.gamma.set = [](Flt v) { D.setGamma(v); };
  options.gamma.get = [] { return D.gamma; };
  options.guiScale.set = [](Flt v) { D.setGuiScale(v); };
  options.guiScale.get = [] { return D.guiScale; };
  options.viewRange.set = [](Flt v) { D.viewRange(v); };
  // The volumes belong to the sound layer.
  options.volumeGlobal.set = [](Flt v) { SoundVolume.global(v); };
  options.volumeGlobal.get = [] { return SoundVolume.global(); };
  options.volumeSounds.set = [](Flt v) { SoundVolume.fx(v); };
  options.volumeSounds.get = [] { return SoundVolume.group(SOUND_GROUP_FX); };
  options.volumeMusic.set = [](Flt v) { SoundVolume.music(v); };
  options.volumeMusic.get = [] { return SoundVolume.group(SOUND_GROUP_MUSIC); };
  options.volumeAmbient.set = [](Flt v) { SoundVolume.ambient(v); };
  options.volumeAmbient.get = [] { return SoundVolume.group(SOUND_GROUP_AMBIENT); };
  return options;
}
// Built during static initialisation. The hooks are only stored here, and none of them runs until
// an option is applied or read.
GameOptions gameOptions = StartGameOptions();
UserSettings userSettings;

namespace {
// Limits a volume from the file to 0..1, so "1.7" becomes 1 and "-0.2" becomes 0.
Flt Volume(const TextNode &node) { return std::clamp(ParseFloat(node.value()), 0.0f, 1.0f); }
Bool Flag(const TextNode &node) { return ParseBool(node.value()); }

String Decimal(Dbl value) {
  char buffer[NumberTextBuffer];
  return String(FormatReal(value, buffer, 3));
}
// Appends at the end of the list, so the nodes stand in the order of the calls.
void Put(Memc<TextNode> &nodes, const Char *name, const String &value) { nodes.New() = TextNode(name, value); }
void PutInt(Memc<TextNode> &nodes, const Char *name, Int value) { Put(nodes, name, String(value)); }
void PutFlag(Memc<TextNode> &nodes, const Char *name, Bool value) { Put(nodes, name, value ? u"1" : u"0"); }
void PutDecimal(Memc<TextNode> &nodes, const Char *name, Dbl value) { Put(nodes, name, Decimal(value)); }

// The display's size and mode as they are now.
VecI2 DisplaySize() { return D.created() && D.size.x > 0 && D.size.y > 0 ? D.size : DisplayServices.resolution; }
}  // namespace

// Keeps the name as given, but any name other than the two compared here gets id 0. For example
// "german" gives id 2 and the number 7. No texts are loaded here; applyLanguage does that.
void setLanguageName(const String &name) {
  UserSettings &s = userSettings;
  s.languageName = name;
  s.languageId = 0;
  if (Equal(name, u"polish")) s.languageId = 1;
  if (Equal(name, u"german")) s.languageId = 2;
  // The fatal messages choose their language by the Windows language number.
  static const Byte numbers[] = {9, 21, 7};
  // The id indexes the table, so a new language needs an entry at the same position here and in
  // both tables of applyLanguage.
  ProgramServices.language = numbers[s.languageId];
}

// A key absent from the data leaves its setting as it was. The quality levels and the outline flag
// are merely stored, without a range check, and take effect through the apply functions; volumes,
// GUI values, mouse speed, grass range and view range go to their owners at once.
void applySettings(const TextData &data) {
  UserSettings &s = userSettings;
  GameOptions &o = gameOptions;
  auto value = [&](const Char *key) { return data.findNode(key); };

  const TextNode *w = value(u"Width"), *h = value(u"Height"), *f = value(u"Fullscreen");
  // -1 stands for a missing key, which the call below treats as "keep what the display has".
  Int width = w ? ParseInt(w->value()) : -1, height = h ? ParseInt(h->value()) : -1;
  Int full = f ? ParseInt(f->value()) : -1;
  VecI2 size = DisplaySize();
  // Width and height are replaced separately: with a Width of 1280, no Height and a display of
  // 1920 x 1080, the mode asked for is 1280 x 1080. For Fullscreen a negative number keeps the
  // current mode, 0 means windowed and any other number full screen.
  DisplayServices.mode(width > 0 ? width : size.x, height > 0 ? height : size.y,
                       full < 0 ? DisplayServices.isFullScreen() : full != 0);

  if (const TextNode *n = value(u"Shadow")) s.shadowQuality = ParseInt(n->value());
  if (const TextNode *n = value(u"Antialiasing")) s.antialiasQuality = ParseInt(n->value());
  if (const TextNode *n = value(u"Textures")) s.textureQuality = ParseInt(n->value());
  if (const TextNode *n = value(u"Lights")) s.lightsQuality = ParseInt(n->value());
  if (const TextNode *n = value(u"Outline")) s.outlineEnabled = Flag(*n);
  if (const TextNode *n = value(u"Voice Notifications")) s.voiceNotifications = ParseInt(n->value()) != 0;
  if (const TextNode *n = value(u"Snap To Grid")) s.snapToGrid = Flag(*n);
  if (const TextNode *n = value(u"Censorship")) s.censorship = Flag(*n);
  if (const TextNode *n = value(u"Vedade")) s.vedadeSkin = Flag(*n);
  if (const TextNode *sound = value(u"Sound Volume")) {
    if (const TextNode *n = sound->findNode(u"Global")) o.volumeGlobal.apply(Volume(*n));
    if (const TextNode *n = sound->findNode(u"Sounds")) o.volumeSounds.apply(Volume(*n));
    if (const TextNode *n = sound->findNode(u"Music")) o.volumeMusic.apply(Volume(*n));
    if (const TextNode *n = sound->findNode(u"Ambient")) o.volumeAmbient.apply(Volume(*n));
  }
  if (const TextNode *gui = value(u"GUI")) {
    // A scale of 0 or less would put the whole screen at one point: such a value is not used.
    if (const TextNode *n = gui->findNode(u"Scale"))
      if (const Flt scale = ParseFloat(n->value()); std::isfinite(scale) && scale > 0) o.guiScale.apply(scale);
    if (const TextNode *n = gui->findNode(u"Gamma"))
      if (const Flt gamma = ParseFloat(n->value()); std::isfinite(gamma)) o.gamma.apply(gamma);
  }
  if (const TextNode *n = value(u"Mouse Speed")) Mouse.speed(ParseFloat(n->value()));
  // A negative range is raised to 0.
  if (const TextNode *n = value(u"Grass Range")) o.grassRange.apply(std::max(ParseFloat(n->value()), 0.0f));
  if (const TextNode *n = value(u"ViewRange")) {
    // Stored as well as applied, because the option cannot be asked for its value when the
    // settings are written.
    s.viewRange = ParseFloat(n->value());
    o.viewRange.apply(s.viewRange);
  }
  if (const TextNode *n = value(u"Language")) setLanguageName(n->value);
  if (const TextNode *n = value(u"Virgin")) s.firstRun = Flag(*n);
  if (const TextNode *n = value(u"Vsync")) s.verticalSync = Flag(*n);
}

// A file that does not exist is no error: nothing is logged, the start values stay and
// settingsLoaded is not set.
void readSettings(const String &file) {
  TextData data;
  if (!data.load(file)) {
    // What a damaged file held is not used: the values keep their start values, and the file
    // goes aside now, before anything writes the settings again.
    if (FExistSystem(file)) {
      const String bad = file + u".bad";
      if (FReplace(file, bad)) {
        WriteLogLine(String(u"The settings file \"") + file + u"\" can't be read; it is kept as \"" + bad + u"\"");
      } else {
        WriteLogLine(String(u"The settings file \"") + file + u"\" can't be read, nor kept as \"" + bad +
                     u"\"; it will be moved before the next write");
        // Remembered so that writeSettings can try the move once more before it saves to this
        // path.
        userSettings.damagedFile = file;
      }
    }
    return;
  }
  applySettings(data);
  userSettings.settingsLoaded = true;
  // From here the stored levels reach the display, including start values for keys the file
  // lacked.
  applyShadows();
  applyTextures();
  applyAntialiasing();
  applyLights();
  applyOutline();
}

void writeSettings(const String &file) {
  UserSettings &s = userSettings;
  GameOptions &o = gameOptions;
  // Applies just to the path that failed to move earlier; writing to another path leaves the mark
  // in place.
  if (s.damagedFile.is() && Equal(s.damagedFile, file)) {
    if (FExistSystem(file) && !FReplace(file, file + u".bad"))
      WriteLogLine(String(u"The settings file \"") + file + u"\" can't be kept as \"" + file + u".bad\"");
    // Cleared whether or not the move worked, so it is retried once and the write below goes ahead
    // either way.
    s.damagedFile.clear();
  }
  TextData data;
  Memc<TextNode> &n = data.nodes;
  VecI2 size = DisplaySize();
  PutInt(n, u"Width", size.x);
  PutInt(n, u"Height", size.y);
  PutFlag(n, u"Fullscreen", DisplayServices.isFullScreen());
  PutInt(n, u"Shadow", s.shadowQuality);
  PutInt(n, u"Antialiasing", s.antialiasQuality);
  PutInt(n, u"Textures", s.textureQuality);
  PutInt(n, u"Lights", s.lightsQuality);
  PutFlag(n, u"Outline", s.outlineEnabled);
  PutFlag(n, u"Voice Notifications", s.voiceNotifications);
  PutFlag(n, u"Snap To Grid", s.snapToGrid);
  PutFlag(n, u"Censorship", s.censorship);
  PutFlag(n, u"Vedade", s.vedadeSkin);
  // The group's children are added before the list n grows again, so the reference is not relied
  // on after a later New.
  TextNode &sound = n.New();
  sound.name = u"Sound Volume";
  PutDecimal(sound.nodes, u"Global", o.volumeGlobal.current());
  PutDecimal(sound.nodes, u"Sounds", o.volumeSounds.current());
  PutDecimal(sound.nodes, u"Music", o.volumeMusic.current());
  PutDecimal(sound.nodes, u"Ambient", o.volumeAmbient.current());
  TextNode &gui = n.New();
  gui.name = u"GUI";
  PutDecimal(gui.nodes, u"Scale", o.guiScale.current());
  PutDecimal(gui.nodes, u"Gamma", o.gamma.current());
  PutDecimal(n, u"Mouse Speed", Mouse.speed());
  PutDecimal(n, u"Grass Range", o.grassRange.current());
  PutDecimal(n, u"ViewRange", s.viewRange);
  Put(n, u"Language", s.languageName);
  PutFlag(n, u"Virgin", s.firstRun);
  PutFlag(n, u"Vsync", s.verticalSync);
  data.save(file, ENCODING_UTF8);
}

// Level 3, for example, gives mode 1, a map size of 1024 and no soft detail; level 4 gives 2048
// with it. A level outside 0..5 changes nothing.
void applyShadows() {
  GameOptions &o = gameOptions;
  Int level = userSettings.shadowQuality;
  if (level < 0 || level > 5) return;
  static const Int map_sizes[] = {0, 256, 512, 1024, 2048, 4096};
  o.shadowMode.apply(level > 0 ? 1 : 0);
  // Skipped at level 0, so the table's 0 is never set as a map size and the previous size stays.
  if (level > 0) o.shadowMapSize.apply(map_sizes[level]);
  o.shadowDetail.apply(level >= 4 ? 1 : 0);
  o.shadowFlagA.apply(level == 5);
  // The highest level's two switches are only ever turned on.
  if (level == 5) {
    o.shadowFlagB.apply(true);
    o.shadowFlagC.apply(true);
  }
}

void applyTextures() {
  Int level = userSettings.textureQuality;
  if (level < 0 || level > 3) return;
  gameOptions.textureQuality.apply(Byte(level));
  // The reduction is 1 at the lowest level and 0 at the others.
  gameOptions.textureReduction.apply(level == 0 ? 1 : 0);
}

void applyAntialiasing() {
  Int level = userSettings.antialiasQuality;
  if (level < 0 || level > 4) return;
  // Antialiasing is set through the render density, in steps of a quarter: level 0 gives 1.0,
  // level 2 gives 1.5 and level 4 gives 2.0.
  gameOptions.density.apply(1.0f + 0.25f * Flt(level));
}

void applyLights() {
  static const Byte limits[] = {4, 8, 12, 20, 0};
  Int level = userSettings.lightsQuality;
  if (level < 0 || level > 4) return;
  // The setter is skipped when the limit is already in force.
  if (gameOptions.maxLights.current() != limits[level]) gameOptions.maxLights.apply(limits[level]);
}

void applyOutline() { gameOptions.edgeSoften.apply(userSettings.outlineEnabled ? 2 : 0); }

// Preset 2, for example, stores shadow level 3, antialiasing 0, textures 2, lights 2 and a view
// range of 150. The outline is not part of a preset. writeSettings saves the resulting levels, not
// the preset number.
void applyPreset(Int preset) {
  static const struct {
    Int shadow, antialias, textures, lights;
    Flt viewRange;
  } presets[] = {{1, 0, 0, 0, 90}, {2, 0, 1, 1, 130}, {3, 0, 2, 2, 150}, {4, 1, 3, 3, 300}};
  UserSettings &s = userSettings;
  s.preset = preset;
  if (preset >= 0 && preset <= 3) {
    const auto &p = presets[preset];
    // Each level is stored before its apply function is called, since that function takes no
    // argument and reads userSettings.
    s.shadowQuality = p.shadow;
    applyShadows();
    s.antialiasQuality = p.antialias;
    applyAntialiasing();
    s.textureQuality = p.textures;
    applyTextures();
    s.lightsQuality = p.lights;
    applyLights();
    s.viewRange = p.viewRange;
  }
  // Also runs for a preset outside 0..3, which keeps the individual levels and applies the stored
  // view range again.
  gameOptions.viewRange.apply(s.viewRange);
}

void applyLanguage(Int language) {
  static const Char *const names[] = {u"", u"polish", u"german"};
  static const UID files[] = {AssetIds::Language::English, AssetIds::Language::Polish, AssetIds::Language::German};
  if (language >= 0 && language <= 2) {
    setLanguageName(names[language]);
    langTexts.load(files[language]);
  }
  // Runs after the load so that the hook finds the new texts, and also when the number was out of
  // range; an unfilled hook is skipped.
  if (frameHooks.setTexts) frameHooks.setTexts();
}
