// The developer's tool windows: the template saver, the cheats, the props to place and the
// character test window, and the order list with its waiting dishes.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/number_text.h"
#include "engine/math/random.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/math/matrix.h"
#include "game/characters/animation_catalogue.h"
#include "game/characters/character.h"
#include "game/characters/guest.h"
#include "game/characters/inventory.h"
#include "game/characters/portal.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_helpers.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/save_list.h"
#include "game/base/game_hooks.h"
#include "game/base/story_hooks.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/objects/dev_switches.h"
#include "game/objects/static_part.h"
#include "game/tavern/prepared_dishes.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;

namespace {
// The slider runs 0 to 1 over the values 0 to 20.
constexpr Flt SliderScale = 20.0f;

template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }

// frame is the name of the window whose title button closes it: empty for the props and the
// character test, "bg" for the order list.
void BindClose(GuiObjs &w, const Char *frame) {
  Window &root = w.get<Window>(frame, GO_WINDOW);
  root.buttons[2].func(closeWindowCallback, &w);
  root.buttons[2].show();
}
}  // namespace

// ------------------------------------------------------------------------------------------
// The template saver.

void GUI_DevTavern::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::DevTavern);
  }
  // This window closes by a button of its own, so BindClose() is not used.
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"yes", GO_BUTTON).func([](void *w) { Self<GUI_DevTavern>(w).onSave(); }, this);
  get(u"name", GO_TEXTLINE);
  get(u"author", GO_TEXTLINE);
  get(u"desc", GO_TEXTBOX);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_DevTavern::onSave() {
  String name = get<TextLine>(u"name", GO_TEXTLINE).text;
  // Cuts the tail so that exactly MaxNameLength characters remain. Were the limit 10, a name of 13
  // would lose 3 characters from index 10 on.
  if (name.length() > MaxNameLength) name.removeRange(MaxNameLength, name.length() - MaxNameLength);
  // The saver keeps the file inside "Taverns/" and refuses a name that cleans to nothing.
  saveTavernTemplate(name, get<TextLine>(u"author", GO_TEXTLINE).text, get<TextBox>(u"desc", GO_TEXTBOX).text);
  // The window closes whether or not a template was written, as the saver's result is not looked
  // at.
  hide();
}

// ------------------------------------------------------------------------------------------
// The cheats.

#define CHEAT(op) [](void *w) { Self<GUI_DevCheats>(w).op(); }

// One slider serves several cheats, and mode says which value it drives: 1 is the fame, 5 the
// light range. At 0, 2 and 3 moving it changes nothing.
void GUI_DevCheats::create() {
  mode = 0;
  loadFile(AssetIds::Gui::DevCheats);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"goldAdd", GO_BUTTON).func(CHEAT(onGoldAdd), this);
  get<Button>(u"fame", GO_BUTTON).func(CHEAT(onFame), this);
  get<Button>(u"l", GO_BUTTON).func(CHEAT(onLight), this);
  get<Slider>(u"s", GO_SLIDER).func(CHEAT(onSlider), this);
  get(u"t", GO_TEXT);
  get<Button>(u"creatRes", GO_BUTTON).func(CHEAT(onCreateResources), this);
  get<Button>(u"unlockRecipe", GO_BUTTON).func(CHEAT(onUnlockRecipe), this);
  get<Button>(u"remove", GO_BUTTON).func(CHEAT(onRemove), this);
  get<Button>(u"moveC", GO_BUTTON).func(CHEAT(onMoveCamera), this);
  get<Button>(u"bard", GO_BUTTON).func(CHEAT(onBard), this);
  get<Button>(u"add", GO_BUTTON).func(CHEAT(onAdd), this);
  get<Button>(u"saveCam", GO_BUTTON).func(CHEAT(onSaveCamera), this);
  get<Button>(u"loadCam", GO_BUTTON).func(CHEAT(onLoadCamera), this);
  hide();
}
#undef CHEAT

void GUI_DevCheats::onGoldAdd() {
  tavernState.gold += 1000;
  gameGui.hide(GameWindowId::GUI_DevResources);
}

void GUI_DevCheats::onFame() {
  // The mode is set before the slider is moved, so the slider already belongs to the fame. A fame
  // of 5 puts it at 5 / 20 = 0.25.
  mode = 1;
  get<Text>(u"t", GO_TEXT).set(String(u"Fame: ") + tavernState.fame);
  get<Slider>(u"s", GO_SLIDER).set(tavernState.fame / SliderScale, QUIET);
  gameGui.hide(GameWindowId::GUI_DevResources);
}

void GUI_DevCheats::onLight() {
  // Takes the slider over for the light range, with the same scaling as for the fame.
  mode = 5;
  get<Text>(u"t", GO_TEXT).set(String(u"Light: ") + objectLightRange);
  get<Slider>(u"s", GO_SLIDER).set(objectLightRange / SliderScale, QUIET);
  gameGui.hide(GameWindowId::GUI_DevResources);
}

void GUI_DevCheats::onSlider() {
  // Undoes the division made when the slider was set: a position of 0.5 means the value 10.
  const Flt value = get<Slider>(u"s", GO_SLIDER).value * SliderScale;
  if (mode == 1) {
    tavernState.fame = value;
    get<Text>(u"t", GO_TEXT).set(String(u"Fame: ") + tavernState.fame);
  } else if (mode == 5) {
    objectLightRange = value;
    get<Text>(u"t", GO_TEXT).set(String(u"Light: ") + value);
  }
}

void GUI_DevCheats::onCreateResources() {
  if (gameWindow(GameWindowId::GUI_DevResources).created) {
    guiDevResources.show();
    guiDevResources.refresh();
  }
  // Set even when the resource window was never created, so from here on the slider no longer
  // changes fame or light.
  mode = 2;
}

// Collects the recipe keys not yet known and learns one of them at random.
void GUI_DevCheats::onUnlockRecipe() {
  const Memx<String> &known = tavernState.knownRecipes.known;
  Memc<String> unknown;
  for (Int i = 0; i < scenario.recipes.count(); ++i) {
    const String &key = scenario.recipes.key(i);
    Bool isKnown = false;
    // The loop stops at the first match, so a known recipe costs no further comparisons.
    for (Int k = 0; k < known.count() && !isKnown; ++k) isKnown = Equal(known[k], key);
    if (!isKnown) unknown.add(key);
  }
  // With every recipe known there is nothing to pick from, and the draw below needs at least one
  // entry.
  if (!unknown.count()) return;
  tavernState.knownRecipes.learn(unknown[Int(Random(UInt(unknown.count())))]);
}

// Each press flips the global switch, so a second press brings back the former state.
void GUI_DevCheats::onRemove() { unrestrictedRemoval = !unrestrictedRemoval; }

void GUI_DevCheats::onMoveCamera() { setMode(ModeId::SetScene); }

// The entrance is drawn anew for each of the two guests, so they may arrive through different
// ones.
void GUI_DevCheats::onBard() {
  // A world without an open entrance gets nobody.
  for (const Char *kind : {u"bard", u"lady"})
    if (Portal *portal = randomSpawnPortal()) spawnSpecialGuest(portal, String(kind));
}

void GUI_DevCheats::onAdd() {
  // The mode changes even if the props window does not exist; only showing the window depends on
  // that.
  setMode(ModeId::SetScene);
  if (gameWindow(GameWindowId::GUI_DevProps).created) {
    guiDevProps.show();
    guiDevProps.rebind();
  }
  mode = 3;
}

// There is a single slot, so each save replaces the view saved before.
void GUI_DevCheats::onSaveCamera() { savedCameraView = Cam; }

void GUI_DevCheats::onLoadCamera() { Cam = savedCameraView; }

// ------------------------------------------------------------------------------------------
// The props.

void GUI_DevProps::create() {
  // Needed because the props are appended below: without it, a second create() would list each one
  // twice.
  release();
  loadFile(AssetIds::Gui::DevProps);
  BindClose(*this, u"");
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  const ListColumn column(MEMBER_STRING, offsetof(Prop, name), sizeof(String), -2,
                          langTexts.get(String(u"listbasic.altname"_tk), false));
  list.create().setColumns(&column, 1, false);
  list.elmHeight(0.1f);
  list.textSize(0.04f);
  get(u"ii", GO_REGION).add(list);
  get<Button>(u"add", GO_BUTTON).func([](void *w) { Self<GUI_DevProps>(w).onAdd(); }, this);
  namespace O = AssetIds::Object;
  // A prop added here appears in the list without further code. "none" carries an empty id, which
  // onAdd() fails to resolve.
  const struct {
    const Char *name;
    UID object;
  } entries[] = {
      {u"none", UID()},
      {u"basket with bread", O::devProp_basketWithBread},
      {u"tray", O::prop_tray},
      {u"tray with soup", O::devProp_trayWithSoup},
      {u"axe", O::prop_axe},
      {u"pan", O::prop_pan},
      {u"broom", O::prop_broom},
      {u"hammer", O::prop_hammer},
      {u"log", O::prop_log},
      {u"money bag open", O::devProp_moneyBagOpen},
      {u"money bag", O::devProp_moneyBag},
      {u"tankard", O::devProp_tankard},
      {u"mug with beer", O::devProp_mugWithBeer},
      {u"candles", O::devProp_candles},
      {u"ladle", O::devProp_ladle},
      {u"apple", O::devProp_apple},
  };
  for (const auto &e : entries) props.add(Prop{String(e.name), e.object});
  rebind();
  hide();
}

void GUI_DevProps::rebind() { list.setData(props, MemPtr<Bool>(), true); }

void GUI_DevProps::onAdd() {
  const Prop *row = list.visToData(list.cursor);
  // The row is tested first because with nothing selected there is no object id to read.
  CacheRef<Object> asset;
  // "none" has no object: nothing is added.
  if (!row || !acquireOptional(asset, row->object)) return;
  SpecialItem &item = SpecialItems.New();
  item.create(*asset);
  // Not every object yields an actor, so it is checked before its group is set.
  if (item.actor.is()) item.actor.group(2);
  // The new prop becomes the one the mouse moves; the one before it stays where it was left.
  placing = &item;
}

// Moves the last added prop by the mouse: Ctrl changes its height, Alt turns it.
void GUI_DevProps::updatePlacement() {
  // The placed prop may have gone with the scene: only one still in the list moves.
  Bool present = false;
  // Only addresses are compared here, so a pointer to a prop that is gone is never followed. A
  // null placing matches no item and takes the same way out.
  for (Int i = 0; i < SpecialItems.count() && !present; ++i) present = &SpecialItems[i] == placing;
  if (!present) {
    placing = nullptr;
    return;
  }
  const Vec2 d = Mouse.delta;
  // The two keys are tested separately, so holding both lifts and turns in one step. The matrix
  // below is read after the lift and so keeps the new height.
  if (Keyboard.ctrl) {
    const Vec p = placing->pos();
    placing->pos(Vec(p.x, p.y + d.y, p.z));
  }
  if (Keyboard.alt) {
    Matrix m = placing->matrix();
    Matrix3 turn;
    // Moving the mouse up or down turns the prop about x, moving it sideways about y.
    turn.setRotateXY(-d.y, d.x);
    // Only the orientation is multiplied, and the position is put back unchanged, so the prop
    // turns on the spot and does not swing round the world's origin.
    Matrix3 orientation = m;
    orientation.mul(turn);
    placing->matrix(Matrix(orientation, m.pos));
  }
}

void GUI_DevProps::release() {
  list.clear();
  props.freeAll();
  // The props already added stay in SpecialItems; the window just forgets which one it was moving.
  placing = nullptr;
}

// ------------------------------------------------------------------------------------------
// The character test window.

namespace {
// The three lists of this window share the row type, so one column setup fits them all.
void NameColumn(List<GUI_DevVariables::Row> &list) {
  const ListColumn column(MEMBER_STRING, offsetof(GUI_DevVariables::Row, name), sizeof(String), -2, String(u"Name"));
  list.create().setColumns(&column, 1, false);
}
}  // namespace

void GUI_DevVariables::create() {
  release();
  loadFile(AssetIds::Gui::DevVariables);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  BindClose(*this, u"");
  NameColumn(animationList);
  NameColumn(hand1List);
  NameColumn(hand2List);
  get(u"a1", GO_REGION).add(animationList);
  get(u"h1", GO_REGION).add(hand1List);
  get(u"h2", GO_REGION).add(hand2List);
  // List and slider share a handler because a pose needs both: whichever changes, the other's
  // current value is read along with it.
  animationList.func([](void *w) { Self<GUI_DevVariables>(w).onAnimation(); }, this);
  get<Slider>(u"a1", GO_SLIDER).func([](void *w) { Self<GUI_DevVariables>(w).onAnimation(); }, this);
  get<TextLine>(u"var", GO_TEXTLINE).func([](void *w) { Self<GUI_DevVariables>(w).onVariation(); }, this);
  hand1List.func([](void *w) { Self<GUI_DevVariables>(w).onHandSelect(); }, this);
  hand2List.func([](void *w) { Self<GUI_DevVariables>(w).onHandSelect(); }, this);
  get(u"freeze", GO_BUTTON);
  fillLists();
  hide();
}

// Both hand lists are bound to the same props array, so the catalogue is copied once. Rows run
// from the last catalogue entry to the first.
void GUI_DevVariables::fillLists() {
  animations.clear();
  props.clear();
  for (Int i = AnimationCatalogue.count() - 1; i >= 0; --i)
    animations.add(Row{AnimationCatalogue[i].name, AnimationCatalogue[i].animationId});
  for (Int i = PropCatalogue.count() - 1; i >= 0; --i) props.add(Row{PropCatalogue[i].name, PropCatalogue[i].model});
  animationList.setData(animations);
  hand1List.setData(props);
  hand2List.setData(props);
}

void GUI_DevVariables::onAnimation() {
  Character *c = target.get();
  if (!c) return;
  const Row *row = animationList.visToData(animationList.cursor);
  // With no animation selected an empty id is passed, together with the slider's position.
  GUI_CharacterPose::pose(*c, row ? row->id : UID(), get<Slider>(u"a1", GO_SLIDER).value);
}

void GUI_DevVariables::onHandSelect() {
  Character *c = target.get();
  if (!c) return;
  const Row *first = hand1List.visToData(hand1List.cursor);
  const Row *second = hand2List.visToData(hand2List.cursor);
  // Either list changing sets both hands again, each from its own list. A hand whose list has no
  // selection gets an empty id.
  c->holdInHand(first ? first->id : UID(), 1, -1);
  c->holdInHand(second ? second->id : UID(), 2, -1);
}

void GUI_DevVariables::onVariation() {
  // Without a target the typed number is dropped; it is not kept for the next character.
  if (Character *c = target.get()) c->meshVariation = ParseInt(get<TextLine>(u"var", GO_TEXTLINE).text());
}

void GUI_DevVariables::release() {
  // All three lists are cleared before the rows are freed, since two of them were bound to the
  // same props.
  animationList.clear();
  hand1List.clear();
  hand2List.clear();
  animations.freeAll();
  props.freeAll();
}

void GUI_DevVariables::openOn(ChrBase &character) {
  if (!gameWindow(GameWindowId::GUI_DevVariables).created) return;
  // The hook hands over the base type. A character that is not a Character cannot be the target,
  // and the window stays as it was.
  Character *c = dynamic_cast<Character *>(&character);
  if (!c) return;
  // The target is set before the window shows, so the handlers act on the picked character from
  // the start.
  guiDevVariables.target.set(c);
  guiDevVariables.show();
  guiDevVariables.fillLists();
}

// ------------------------------------------------------------------------------------------
// The order list.

void GUI_DevOrders::create() {
  list.clear();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::DevOrders);
  }
  BindClose(*this, u"bg");
  // The columns are read by position within ListElm: the image first, then the text of the order.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.08f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.32f, String(u"Order")),
  };
  list.create().setColumns(columns, 2, false);
  list.elmHeight(0.08f);
  get(u"", GO_REGION).add(list);
  get(u"total", GO_TEXT);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  rows.clear();
  list.setData(rows);
  hide();
}

void GUI_DevOrders::update() {
  // The number is read from the prepared dishes on each update, so nothing has to tell the window
  // when a dish comes or goes.
  const Int waiting = preparedDishes.entries.count();
  get<Text>(u"total", GO_TEXT).set(String(waiting));
}

void GUI_DevOrders::release() {
  list.clear();
  rows.freeAll();
}

// ------------------------------------------------------------------------------------------
// Their openers.

namespace {
// The scene mode's click on a character opens whatever it opened before, then this window.
void (*PriorScenePick)(ChrBase &character) = nullptr;
void ScenePick(ChrBase &character) {
  // The earlier handler runs first and may be null, as nothing need have been installed before
  // this one.
  if (PriorScenePick) PriorScenePick(character);
  GUI_DevVariables::openOn(character);
}
}  // namespace

void showDevTemplateWindow() {
  // Like the script opener below, this does nothing while its window has not been created.
  if (gameWindow(GameWindowId::GUI_DevTavern).created) guiDevTavern.show();
}

void showDevScriptWindow() {
  if (gameWindow(GameWindowId::GUI_DevScript).created) guiDevScript.open();
}

void installDevWindowHooks() {
  StoryHooks &st = storyHooks;
  // Installing twice must not store ScenePick as its own predecessor, or the next click would call
  // it without end. The old handler is saved before it is replaced, so the chain stays whole.
  if (st.openPose != ScenePick) {
    PriorScenePick = st.openPose;
    st.openPose = ScenePick;
  }
}
