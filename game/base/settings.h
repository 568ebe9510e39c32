#pragma once
// The player's settings and "Settings.txt": reading stores each value where the game, the
// display, the mouse and the sound use it and then applies the quality levels; writing collects
// the current values. Also the options window's apply operations and graphics presets.
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
struct TextData;
}

// A value that a subsystem owns once it exists. Until the owner fills `set` and `get`, the value
// is only kept here; afterwards it is passed on and read back from the owner.
template <typename T> struct OwnedSetting {
  T value{};
  void (*set)(T value) = nullptr;
  T (*get)() = nullptr;

  OwnedSetting() = default;
  explicit OwnedSetting(T start) : value(start) {}
  void apply(T v) {
    value = v;
    if (set) set(v);
  }
  T current() const { return get ? get() : value; }
};

// The display, renderer and sound options that the settings and the start-up set, each kept for
// its owner: the quality options go to the display's fields, the volumes to the sound layer. The
// start values are the owners' defaults.
struct GameOptions {
  // Shadows: on or off, map size, detail (0..5) and the three switches of the highest level.
  OwnedSetting<Ko::Byte> shadowMode{1};
  OwnedSetting<Ko::Int> shadowMapSize{1024};
  OwnedSetting<Ko::Byte> shadowDetail{0};
  OwnedSetting<Ko::Bool> shadowFlagA{false}, shadowFlagB{false}, shadowFlagC{false};
  OwnedSetting<Ko::Flt> density{1.0f};         // render scale of the anti-aliasing levels
  OwnedSetting<Ko::Byte> maxLights{0};         // 0 no limit
  OwnedSetting<Ko::Byte> textureQuality{0};    // 0..3
  OwnedSetting<Ko::Byte> textureReduction{0};  // 0..16
  OwnedSetting<Ko::Byte> edgeSoften{0};        // 0..2
  OwnedSetting<Ko::Byte> antiAlias{0};         // 0..2, 1 the "FXAA" filter
  OwnedSetting<Ko::Flt> viewFov{0.7853982f};   // in the default field-of-view mode
  OwnedSetting<Ko::Flt> viewRange{600.0f};     // the renderer's; also the picking rays' length
  OwnedSetting<Ko::Flt> grassRange{50.0f};     // not below 0
  OwnedSetting<Ko::Byte> displayState{0};      // the display-state selector
  OwnedSetting<Ko::Byte> rangedOption{0};      // the display option of range 0..4
  OwnedSetting<Ko::Int> effectOption{0};       // the display's integer effect option
  OwnedSetting<Ko::Byte> shadowSoftening{0};
  OwnedSetting<Ko::Flt> mixOption{1.0f};       // the display's option of range 0..1
  OwnedSetting<Ko::Bool> rendererOption{true};
  OwnedSetting<Ko::Bool> rendererFlag{false};
  OwnedSetting<Ko::Bool> waterFlag{true};
  OwnedSetting<Ko::Flt> guiScale{1.0f};
  OwnedSetting<Ko::Flt> gamma{0.0f};
  // Volumes 0..1, the sound layer's.
  OwnedSetting<Ko::Flt> volumeGlobal{1.0f}, volumeSounds{1.0f}, volumeMusic{1.0f}, volumeAmbient{1.0f};
};
extern GameOptions gameOptions;
// The start values, with the owners that exist filled in.
GameOptions StartGameOptions();

struct UserSettings {
  Ko::Int shadowQuality = 0;     // 0..5 (the options window cycles 0..4)
  Ko::Int antialiasQuality = 0;  // 0..4
  Ko::Int textureQuality = 0;    // 0..3
  Ko::Int lightsQuality = 0;     // 0..4
  Ko::Bool outlineEnabled = true;
  Ko::Bool voiceNotifications = true;
  Ko::Bool snapToGrid = true;
  Ko::Bool censorship = false;
  Ko::Bool vedadeSkin = true;
  Ko::Flt viewRange = 600.0f;
  Ko::String languageName;   // empty: English
  Ko::Int languageId = 0;    // 0 English, 1 "polish", 2 "german"
  Ko::Bool firstRun = true;  // "Virgin"
  Ko::Bool verticalSync = true;
  // "Settings.txt" existed and was read.
  Ko::Bool settingsLoaded = false;

  // Beside them: the options window's full-screen choice and graphics preset (0..3), the size
  // of the icons over world objects and of the labels drawn in the world (screen units), and
  // the camera speed factor.
  Ko::Bool fullScreenChoice = true;
  Ko::Int preset = 0;
  Ko::Flt iconSize = 0.1f;
  Ko::Flt worldLabelSize = 0.05f;
  Ko::Flt screenSpeed = 1.0f;
  // The options window's chosen display mode, applied only when asked.
  Ko::Int resolutionIndex = 0;

  // A settings file that could not be read nor moved aside as "<name>.bad" when it was read;
  // the next write moves it first.
  Ko::String damagedFile;
};
extern UserSettings userSettings;

inline constexpr const Ko::Char *SettingsFileName = u"Settings.txt";

// Reads the file and, when it was read, applies it, sets `settingsLoaded` and applies the
// shadow, texture, anti-aliasing, lights and outline levels. A missing file changes nothing; an
// unreadable one changes nothing either, logs one line and is moved aside as "<name>.bad".
void readSettings(const Ko::String &file);
// Every key present in the data; "Width", "Height" and "Fullscreen" go to the display's mode
// change together, -1 (keep) for an absent one.
void applySettings(const Ko::TextData &data);
// The current values in the file's order, saved as UTF-8 text data.
void writeSettings(const Ko::String &file);
// The language name and the number derived from it (and the application's language for its
// fatal messages).
void setLanguageName(const Ko::String &name);

// The options window's apply operations: each reads its level and sets the display; a level
// outside its table does nothing.
void applyShadows();
void applyTextures();
void applyAntialiasing();
void applyLights();
void applyOutline();
// Presets 0..3 set the shadow, anti-aliasing, texture and lights levels, applying each, then the
// view range (90, 130, 150, 300); any other preset gives the current view range again.
void applyPreset(Ko::Int preset);
// Language 0 English, 1 Polish, 2 German: the language name and that language's text file, then
// every window's texts; another index only re-texts the windows.
void applyLanguage(Ko::Int language);
