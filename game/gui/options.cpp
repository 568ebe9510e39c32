/*
 * Ties the options window's controls to the game settings through tables: a row names a slider,
 * check box or button pair and says which setting it reads and writes. A control's callback stores
 * the new value and then runs the row's apply step if it has one, while refresh goes the other way
 * and puts the stored values back into the controls. create has to run first, since it loads the
 * controls, binds the callbacks and builds the resolution list. setTexts rebuilds the translated
 * name lists and ends in refresh, so a language change redraws the window. Hiding the window
 * writes the settings file.
 */
#include <algorithm>

#include "content/asset_ids.h"
#include "engine/app/application.h"
#include "engine/app/display_link.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/base/lang_texts.h"
#include "game/base/settings.h"
#include "game/base/shortcuts.h"
#include "game/base/states.h"
#include "game/base/text_keys.h"
#include "game/gui/game_gui.h"

using namespace Ko;

namespace {
String Lang(const String &key) { return langTexts.get(key, false); }
// The cast is valid only for a pointer that was registered as a GUI_Options, which is why create
// passes this with the callbacks that use it.
GUI_Options &Self(void *window) { return *static_cast<GUI_Options *>(window); }

// The value one step on, wrapping within 0..count - 1.
Int Step(Int value, Int count, Int by) {
  // An empty list gives 0. With a count of 4, value 3 stepped by 1 wraps to 0 and value 0 stepped
  // by -1 wraps to 3; a stored value too large for the list, such as 9, also comes back to 0 in
  // either direction.
  if (count <= 0) return 0;
  value += by;
  if (value >= count) return 0;
  if (value < 0) return count - 1;
  return value;
}

// Until a display exists and has a width, the size comes from DisplayServices, so callers get a
// size to compare or apply even then.
VecI2 DisplaySize() { return D.created() && D.size.x > 0 ? D.size : DisplayServices.resolution; }

// A name of a list at an index the list may lack (a level read from the file).
void SetName(GUI_Options &w, const Char *text, const Memc<String> &names, Int index) {
  // The unsigned comparison covers both ends at once: an index of -1 turns into a huge number and
  // fails it like one past the end. The label then keeps its former text.
  if (names.count() && UInt(index) < UInt(names.count())) w.get<Text>(text, GO_TEXT).set(names[index]);
}

// store turns the slider's position into a setting and shown turns the setting back into a
// position. The two must be inverses, or a refresh would move the slider and, through its
// callback, the setting.
struct SliderBinding {
  const Char *name;
  void (*store)(Flt s);
  Flt (*shown)();
};
// Row order matters: refresh handles rows 0 to 2 apart from the volumes that follow, and
// SliderCallbacks is indexed by the same row number.
const SliderBinding Sliders[] = {
    {u"viewR",
     [](Flt s) {
       // The range runs from 75 to 375. A position of 0.5 stores 225, and the function below
       // brings it back: (225 - 75) / 300 = 0.5.
       userSettings.viewRange = 75 + 300 * s;
       gameOptions.viewRange.apply(userSettings.viewRange);
     },
     [] { return (userSettings.viewRange - 75) * 0.0033333334f; }},
    {u"icon_size", [](Flt s) { userSettings.iconSize = 0.05f + 0.2f * s; },
     [] { return (userSettings.iconSize - 0.05f) * 5; }},
    {u"screen_speed", [](Flt s) { userSettings.screenSpeed = 0.5f + 1.5f * s; },
     [] { return (userSettings.screenSpeed - 0.5f) * 0.66667f; }},
    {u"g_mus", [](Flt s) { gameOptions.volumeMusic.apply(s); }, [] { return gameOptions.volumeMusic.current(); }},
    {u"g_amb", [](Flt s) { gameOptions.volumeAmbient.apply(s); }, [] { return gameOptions.volumeAmbient.current(); }},
    {u"g_sfx", [](Flt s) { gameOptions.volumeSounds.apply(s); }, [] { return gameOptions.volumeSounds.current(); }},
    {u"g_gen", [](Flt s) { gameOptions.volumeGlobal.apply(s); }, [] { return gameOptions.volumeGlobal.current(); }},
};
// A callback receives only the window pointer, so the table row is fixed as a template argument
// and each row gets a function of its own.
template <Int I> void SliderChanged(void *window) {
  Sliders[I].store(Self(window).get<Slider>(Sliders[I].name, GO_SLIDER).value);
}
// create loops over the size of Sliders and reads this array at the same index, so a new slider
// row needs a new entry here too; without it the loop would read past the end.
const GuiCallback SliderCallbacks[] = {SliderChanged<0>, SliderChanged<1>, SliderChanged<2>, SliderChanged<3>,
                                       SliderChanged<4>, SliderChanged<5>, SliderChanged<6>};

// then is optional and runs after the setting has been stored, so it may overwrite what the box
// wrote.
struct BoxBinding {
  const Char *name;
  Bool *setting;
  void (*then)(Bool on);
};
// Positions count here: create binds rows 0 to 2 before the texts are set and the others later,
// and refresh copies rows 0 to 5 straight from their settings but leaves out the last one, whose
// meaning is reversed.
const BoxBinding Boxes[] = {
    {u"censorship", &userSettings.censorship, nullptr},
    {u"snap", &userSettings.snapToGrid, nullptr},
    {u"VedadeSkin", &userSettings.vedadeSkin, nullptr},
    {u"outline", &userSettings.outlineEnabled, [](Bool) { applyOutline(); }},
    {u"voice", &userSettings.voiceNotifications, nullptr},
    {u"VsyncBtn", &userSettings.verticalSync,
     [](Bool on) {
       // setVsync is called only on a created display; before that just the field is set.
       if (D.created()) D.setVsync(on);
       else D.vsync = on;
     }},
    // The box reads "windowed".
    {u"win", &userSettings.fullScreenChoice,
     [](Bool windowed) {
       // BoxChanged has already stored the box's raw value in this setting, so it is replaced by
       // its opposite here. A ticked box first leaves true, then false, and the mode call must
       // come after that to get the corrected value.
       userSettings.fullScreenChoice = !windowed;
       VecI2 size = DisplaySize();
       DisplayServices.mode(size.x, size.y, userSettings.fullScreenChoice);
     }},
};
template <Int I> void BoxChanged(void *window) {
  const BoxBinding &b = Boxes[I];
  Bool on = Self(window).get<CheckBox>(b.name, GO_CHECKBOX).on != 0;
  *b.setting = on;
  if (b.then) b.then(on);
}
const GuiCallback BoxCallbacks[] = {BoxChanged<0>, BoxChanged<1>, BoxChanged<2>, BoxChanged<3>,
                                    BoxChanged<4>, BoxChanged<5>, BoxChanged<6>};

// count is a function because the number of resolutions is known only at run time, unlike the
// fixed counts of the other rows. A null apply means that stepping changes the stored value and
// nothing else.
struct Selector {
  const Char *next, *previous;
  Int *value;
  Int (*count)(GUI_Options &w);
  void (*apply)(GUI_Options &w);
};
const Selector Selectors[] = {
    {u"shd_n", u"shd_p", &userSettings.shadowQuality, [](GUI_Options &) { return Int(5); },
     [](GUI_Options &) { applyShadows(); }},
    {u"aa_n", u"aa_p", &userSettings.antialiasQuality, [](GUI_Options &) { return Int(5); },
     [](GUI_Options &) { applyAntialiasing(); }},
    {u"tex_n", u"tex_p", &userSettings.textureQuality, [](GUI_Options &) { return Int(4); },
     [](GUI_Options &) { applyTextures(); }},
    {u"light_n", u"light_p", &userSettings.lightsQuality, [](GUI_Options &) { return Int(5); },
     [](GUI_Options &) { applyLights(); }},
    {u"set_n", u"set_p", &userSettings.preset, [](GUI_Options &) { return Int(4); },
     [](GUI_Options &w) { w.applyPreset(); }},
    {u"res_n", u"res_p", &userSettings.resolutionIndex, [](GUI_Options &w) { return w.resolutions.count(); }, nullptr},
    {u"lang_n", u"lang_p", &userSettings.languageId, [](GUI_Options &) { return Int(3); },
     [](GUI_Options &w) {
       // The switch comes before setTexts, which looks up the window's strings again; in the
       // reverse order they would be looked up ahead of the change.
       w.applyLanguage();
       w.setTexts();
     }},
};
// Steps the setting, applies it and then refreshes the whole window rather than one label, so
// other settings that the apply step changes, as a preset may, show as well.
template <Int I, Int By> void Stepped(void *window) {
  GUI_Options &w = Self(window);
  const Selector &s = Selectors[I];
  *s.value = Step(*s.value, s.count(w), By);
  if (s.apply) s.apply(w);
  w.refresh();
}
struct SelectorCallbacks {
  GuiCallback next, previous;
};
// Entry i must belong to row i of Selectors, since create binds both arrays with one index and the
// first template argument picks the row.
const SelectorCallbacks SelectorFuncs[] = {
    {Stepped<0, 1>, Stepped<0, -1>}, {Stepped<1, 1>, Stepped<1, -1>}, {Stepped<2, 1>, Stepped<2, -1>},
    {Stepped<3, 1>, Stepped<3, -1>}, {Stepped<4, 1>, Stepped<4, -1>}, {Stepped<5, 1>, Stepped<5, -1>},
    {Stepped<6, 1>, Stepped<6, -1>},
};

void OpenSaveLoad(Int saveMode) {
  guiSaveLoad.activate();
  // The mode is set before open, so the window already has it when it opens: 1 from the save
  // button, 0 from the load button.
  guiSaveLoad.saveMode = saveMode;
  guiSaveLoad.open();
}
}  // namespace

void GUI_Options::create() {
  // A list still in the controls of an earlier load leaves them first.
  shortcutList.clear();
  loadFile(AssetIds::Gui::Options);

  const ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 1.0f, String(u"Shortcut Desc")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text2), sizeof(String), 0.45f, String(u"Shortcut Keys")),
  };
  shortcutList.create().setColumns(columns, 2, true);
  shortcutList.setColorMember(offsetof(ListElm, colour));
  get(u"shtc", GO_REGION).add(shortcutList);

  for (Int i = 0; i < 3; ++i) get<CheckBox>(Boxes[i].name, GO_CHECKBOX).func(BoxCallbacks[i], this);
  // This already ends in a refresh, so the sliders take their positions from the settings before
  // their callbacks are bound below.
  setTexts();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  for (Int i = 0; i < Int(std::size(Sliders)); ++i)
    get<Slider>(Sliders[i].name, GO_SLIDER).func(SliderCallbacks[i], this, true);
  for (Int i = 3; i < Int(std::size(Boxes)); ++i) get<CheckBox>(Boxes[i].name, GO_CHECKBOX).func(BoxCallbacks[i], this);
  for (Int i = 0; i < Int(std::size(Selectors)); ++i) {
    get<Button>(Selectors[i].next, GO_BUTTON).func(SelectorFuncs[i].next, this);
    get<Button>(Selectors[i].previous, GO_BUTTON).func(SelectorFuncs[i].previous, this);
  }
  get<Button>(u"conRes", GO_BUTTON).func(
      [](void *window) {
        GUI_Options &w = Self(window);
        // The resolution arrows only move the index; the display mode changes here. The list is
        // built if it is still empty, and the count is tested again because the filter may leave
        // nothing, in which case the clamp would have no valid range.
        if (!w.resolutions.count()) w.buildResolutions();
        if (w.resolutions.count()) {
          // The stored index may not fit the present list: with 8 entries, 12 becomes 7 and -1
          // becomes 0.
          const VecI2 &r = w.resolutions[std::clamp(userSettings.resolutionIndex, 0, w.resolutions.count() - 1)];
          DisplayServices.mode(r.x, r.y, DisplayServices.isFullScreen());
        }
        w.refresh();
      },
      this);
  get<Button>(u"close", GO_BUTTON).func([](void *w) { Self(w).hide(); }, this);
  get<Button>(u"save", GO_BUTTON).func([](void *) { OpenSaveLoad(1); }, this);
  get<Button>(u"load", GO_BUTTON).func([](void *) { OpenSaveLoad(0); }, this);
  get<Button>(u"menu", GO_BUTTON).func(
      [](void *w) {
        Self(w).GuiObjs::hide();
        writeSettings(SettingsFileName);
        MenuState.set(1.0f);
      },
      this);
  get<Button>(u"exit", GO_BUTTON).func([](void *) { MainApp.close(); }, this);
  get<Button>(u"default", GO_BUTTON).func(
      [](void *w) {
        shortcuts.reset();
        Self(w).fillShortcuts();
      },
      this);
  get<Button>(u"set", GO_BUTTON).func(
      [](void *window) {
        GUI_Options &w = Self(window);
        if (const ListElm *row = w.shortcutList.visToData(w.shortcutList.cursor)) shortcuts.waiting = row->key;
      },
      this);
  for (const Char *name : {u"S", u"options"}) get(name, GO_WINDOW);
  get(u"test", GO_TEXT);

  get(u"default", GO_BUTTON).hide();
  get(u"set", GO_BUTTON).hide();
  get(u"VedadeSkin", GO_CHECKBOX).show();
  get(u"VedadeSkin", GO_TEXT).show();

  buildResolutions();
  // The index refers to the filtered list built just above, so it is worked out anew from the
  // current size. It stays 0 when no entry matches, and the first of several equal entries wins.
  userSettings.resolutionIndex = 0;
  VecI2 size = DisplaySize();
  for (Int i = 0; i < resolutions.count(); ++i)
    if (resolutions[i] == size) {
      userSettings.resolutionIndex = i;
      break;
    }
  refresh();
  GuiObjs::hide();
  writeSettings(SettingsFileName);
}

void GUI_Options::setTexts() {
  Tabs &tabs = get<Tabs>(u"", GO_TABS);
  // Each tab's key is built from its index, so tab 0 reads options.tab0 and a further tab needs a
  // further numbered text.
  for (Int i = tabs.count() - 1; i >= 0; --i) tabs[i].setText(Lang(String(u"options.tab") + String(i)));

  static const struct {
    const Char *name, *key;
  } labels[] = {
      {u"l_lang", u"options.language"_tk},
      {u"l_talk", u"options.talkSize"_tk},
      {u"iconSizeT", u"gui.OptionsiconSizeT"_tk},
      {u"screenSpeedT", u"gui.OptionsscreenSpeedT"_tk},
      {u"snapT", u"gui.OptionssnapT"_tk},
      {u"censorshipT", u"gui.OptionscensorshipT"_tk},
      {u"resT", u"gui.OptionsresT"_tk},
      {u"windT", u"gui.OptionswindT"_tk},
      {u"setT", u"gui.OptionssetT"_tk},
      {u"shadT", u"gui.OptionsshadT"_tk},
      {u"aaT", u"gui.OptionsaaT"_tk},
      {u"texT", u"gui.OptionstexT"_tk},
      {u"lighT", u"gui.OptionslighT"_tk},
      {u"outlineT", u"gui.OptionsoutlineT"_tk},
      {u"viewT", u"gui.OptionsviewT"_tk},
      {u"generalT", u"gui.OptionsgeneralT"_tk},
      {u"sfxT", u"gui.OptionssfxT"_tk},
      {u"musicT", u"gui.OptionsmusicT"_tk},
      {u"ambientT", u"gui.OptionsambientT"_tk},
      {u"VoiceT", u"gui.VoiceT"_tk},
      {u"VedadeSkin", u"gui.vedadeSkin"_tk},
  };
  for (const auto &l : labels) get<Text>(l.name, GO_TEXT).set(Lang(String(l.key)));
  static const struct {
    const Char *name, *key;
  } buttons[] = {{u"save", u"options.save"_tk}, {u"load", u"options.load"_tk}, {u"menu", u"options.menu"_tk}, {u"exit", u"options.exit"_tk}};
  for (const auto &b : buttons) get<Button>(b.name, GO_BUTTON).setText(Lang(String(b.key)));

  // Each list needs as many names as the count in its Selectors row, five for shadows and four for
  // textures, for example; a step beyond the names would leave the old label standing.
  auto fill = [](Memc<String> &names, std::initializer_list<const Char *> keys, Bool translate) {
    names.clear();
    for (const Char *key : keys) names.add(translate ? Lang(String(key)) : String(key));
  };
  fill(shadowNames, {u"options.none"_tk, u"options.low"_tk, u"options.medium"_tk, u"options.high"_tk, u"options.ultra"_tk}, true);
  fill(textureNames, {u"options.low"_tk, u"options.medium"_tk, u"options.high"_tk, u"options.ultra"_tk}, true);
  fill(antialiasNames, {u"options.none"_tk, u"options.low"_tk, u"options.medium"_tk, u"options.high"_tk, u"options.ultra"_tk}, true);
  fill(lightsNames, {u"options.low"_tk, u"options.medium"_tk, u"options.high"_tk, u"options.ultra"_tk, u"options.unlimited"_tk}, true);
  // Language names stay untranslated, so they read the same whichever language is active.
  fill(languageNames, {u"English", u"Polish", u"German"}, false);
  fill(presetNames, {u"options.low"_tk, u"options.medium"_tk, u"options.high"_tk, u"options.ultra"_tk}, true);
  refresh();
}

void GUI_Options::refresh() {
  const UserSettings &s = userSettings;
  // Through the slider's own setter: a value past its end shows at the end, and the setting
  // changes only when the slider's value does.
  auto slider = [&](Int i) { get<Slider>(Sliders[i].name, GO_SLIDER).set(Sliders[i].shown()); };
  for (Int i = 0; i < 3; ++i) slider(i);
  // The index is checked against the list because setTexts calls this from create before the
  // resolutions are built there; the label is then left alone.
  if (resolutions.count() && UInt(s.resolutionIndex) < UInt(resolutions.count())) {
    const VecI2 &r = resolutions[s.resolutionIndex];
    get<Text>(u"res", GO_TEXT).set(String(r.x) + u", " + String(r.y));
  }
  SetName(*this, u"set", presetNames, s.preset);
  SetName(*this, u"shd", shadowNames, s.shadowQuality);
  SetName(*this, u"lights", lightsNames, s.lightsQuality);
  SetName(*this, u"tex", textureNames, s.textureQuality);
  SetName(*this, u"lang", languageNames, s.languageId);
  SetName(*this, u"aa", antialiasNames, s.antialiasQuality);
  for (Int i = 3; i < Int(std::size(Sliders)); ++i) slider(i);

  // Taken from the display itself and not from fullScreenChoice, so the box shows the mode that is
  // really in effect.
  get<CheckBox>(u"win", GO_CHECKBOX).set(!DisplayServices.isFullScreen(), QUIET);
  get(u"VedadeSkin", GO_CHECKBOX).show();
  get(u"VedadeSkin", GO_TEXT).show();
  // Stops short of the "win" row: its setting means full screen while its box means windowed, so a
  // plain copy would show the opposite.
  for (Int i = 0; i < 6; ++i) get<CheckBox>(Boxes[i].name, GO_CHECKBOX).set(*Boxes[i].setting, QUIET);
  // The language changes only from the main menu.
  for (const Char *name : {u"lang_n", u"lang_p"}) get(name, GO_BUTTON).disabled(inGame == 1);
  fillShortcuts();
}

void GUI_Options::open() {
  show();
  guiSaveLoad.hide();
  get(u"S", GO_WINDOW).hide();
  refresh();
}

void closeOptionsWindow() {
  // hide also writes the settings, so a window that was never created is left alone and causes no
  // write.
  if (gameWindow(GameWindowId::GUI_Options).created) guiOptions.hide();
}

void GUI_Options::hide() {
  // The base call is qualified because the bare name would call this method again without end.
  GuiObjs::hide();
  writeSettings(SettingsFileName);
}

void GUI_Options::showPendingShortcut() { get<Text>(u"test", GO_TEXT).set(shortcuts.waiting); }

void GUI_Options::buildResolutions() {
  resolutions.clear();
  // Wide modes only: 16:9 and 16:10 stay, 4:3 and 3:2 do not.
  for (Int i = 0; i < D.resolutionCount; ++i) {
    const VecI2 &m = D.resolutions[i];
    // The height is tested before it divides, and the conversion to Flt keeps the fraction: 1280
    // by 800 gives 1.6 and stays, while 1440 by 960 gives exactly 1.5 and is dropped.
    if (m.x > 640 && m.y > 0 && Flt(m.x) / Flt(m.y) > 1.5f) resolutions.add(m);
  }
}

void GUI_Options::fillShortcuts() {
  shortcutRows.clear();
  // These fixed rows come from the texts alone, a pair of keys for each number: gui.controls1@Desc
  // for the description and gui.controls1 for the keys. A new row needs both texts and a higher
  // limit.
  for (Int a = 1; a <= 21; ++a) {
    ListElm &row = shortcutRows.New();
    String key = String(u"gui.controls") + String(a);
    row.text = Lang(key + u"@Desc");
    row.text2 = Lang(key);
    row.key = u"key";
  }
  for (Int i = shortcuts.map.count() - 1; i >= 0; --i) {
    Shortcut &s = shortcuts.map[i];
    ListElm &row = shortcutRows.New();
    shortcuts.describe(&s, row.text);
    row.text = Lang(String(u"shortcut.") + s.name);
    row.text2 = s.keyText;
    // The "set" button hands this name to shortcuts.waiting, so it must be the shortcut's own name
    // and not the translated text.
    row.key = s.name;
  }
  shortcutList.setData(shortcutRows);
}

void GUI_Options::applyLanguage() {
  Int language = userSettings.languageId;
  // The label is optional here, and a missing one or an index outside the names skips only the
  // text; the language is still applied below.
  if (Text *lang = find<Text>(u"lang", GO_TEXT))
    if (UInt(language) < UInt(languageNames.count())) lang->set(languageNames[language]);
  ::applyLanguage(language);
}

// The leading :: picks the free function, since inside the class the bare name means this method,
// which takes no argument.
void GUI_Options::applyPreset() { ::applyPreset(userSettings.preset); }
