// The decorate mode's furniture shop.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"
#include "engine/world/object.h"
#include "game/content/scenario.h"
#include "game/base/game_helpers.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/objects/game_object.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/objects/display_lookups.h"

using namespace Ko;

namespace {
String Lang(const String &key) { return langTexts.get(key, false); }
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The category buttons with their category value and tooltip.
const struct {
  // The category value is the bit number that filter() tests, and it drifts from the button's
  // name: "b5" carries category 4 and "b6" carries 5. Category 6 stands for no bit; filter() skips
  // the category test for it.
  const Char *button;
  Int category;
  const Char *tooltip;
} Categories[] = {{u"b1", 1, u"gui.roomCat1"_tk}, {u"b2", 2, u"gui.roomCat2"_tk}, {u"b3", 3, u"gui.roomCat3"_tk},
                  {u"b5", 4, u"gui.roomCat5"_tk}, {u"b6", 5, u"gui.roomCat6"_tk}, {u"ba", 6, u"gui.showAll"_tk}};
// The groups with an action icon, in the order whose last match shows.
const Char *const ActionGroups[] = {u"kitchentables", u"stoves", u"ovens", u"cauldrons", u"counters", u"grill"};

// The cast is unchecked, so a callback that uses this must be registered with a GUI_Decorate
// pointer as its argument.
GUI_Decorate &Self(void *window) { return *static_cast<GUI_Decorate *>(window); }

// The button only mirrors modeDecorate.sellMode. Code that changes the mode has to call this as
// well, or the button shows the old state.
void ShowRemove(GUI_Decorate &w, Bool on) { w.get<Button>(u"remove", GO_BUTTON).set(on, QUIET); }

// For 3 this gives "tt3". The layout is asked for the numbers 1 to 6 in create() and update()
// alike.
String TraitImageName(Int n) { return String(u"tt") + String(n); }
}  // namespace

// The base class draws the icons first, so the prices end up on top of them.
void ListShopObject::draw(const GuiContext &ctx) {
  List<ObjectBase>::draw(ctx);
  if (!visible || !ctx.visible) return;
  Int first = 0, last = -1;
  // Both ends of the range are included, hence the <= in the loop below.
  if (!visibleRange(first, last, &ctx)) return;
  CacheRef<TextStyle> style;
  acquireOptional(style, AssetIds::TextStyle::decorate_price);
  // The style is copied so that the alignment change stays out of the cached one shared with other
  // users. Without the asset a default style is drawn.
  TextStyle drawn = style.is() ? *style : TextStyle();
  drawn.align = Vec2(-1, 1);  // ends at the right edge, above the bottom
  for (Int v = first; v <= last; ++v) {
    const ObjectBase *entry = visToData(v);
    if (!entry) continue;
    const Rect r = elementScreenRect(v, &ctx);
    drawn.drawText(r.max.x, r.min.y, String(entry->price)());
  }
}

void GUI_Decorate::create() {
  shopList.clear();
  {
    // The inner scope ends this object right after the load, so whatever it sets up covers
    // loadFile and none of the code below.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Decorate);
  }
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  for (const Char *name : {u"title", u"costT", u"traitsT", u"sellT", u"name", u"price", u"desc"}) get(name, GO_TEXT);
  for (const Char *name : {u"style", u"action"}) get(name, GO_IMAGE);
  for (Int n = 1; n <= 6; ++n) get(TraitImageName(n)(), GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);

  // The list reads the icon straight out of each ObjectBase through this offset, so offset, size
  // and member kind must all describe the same field.
  const ListColumn column(MEMBER_IMAGE_REF, offsetof(ObjectBase, icon), sizeof(CacheRef<Image>), 0.7f, String(u"icon"));
  shopList.create().setColumns(&column, 1, true);
  get(u"", GO_REGION).add(shopList);

  get<TextLine>(u"search", GO_TEXTLINE).func(onSearch, this);
  for (const auto &c : Categories) {
    Button &b = get<Button>(c.button, GO_BUTTON);
    b.mode = BUTTON_TOGGLE;
    // The callback receives only the window pointer, so each category has its own lambda with the
    // number written in. The pointer goes unused because onCategory works on guiDecorate. A
    // category added to the table without a case here would act as 6, show all.
    switch (c.category) {
      case 1: b.func([](void *) { onCategory(1); }, this); break;
      case 2: b.func([](void *) { onCategory(2); }, this); break;
      case 3: b.func([](void *) { onCategory(3); }, this); break;
      case 4: b.func([](void *) { onCategory(4); }, this); break;
      case 5: b.func([](void *) { onCategory(5); }, this); break;
      default: b.func([](void *) { onCategory(6); }, this); break;
    }
  }
  Button &remove = get<Button>(u"remove", GO_BUTTON);
  remove.func(onRemove, this);
  remove.mode = BUTTON_TOGGLE;
  get<Button>(u"close", GO_BUTTON).func(onClose, this);

  shopList.setLayoutFlag(LIST_FLOW);
  shopList.imageSize(Vec2(), 1.0f / 1800, Rect(0, 0, 0, 0));
  shopList.cursorMode = 2;
  hide();
}

// create() sets none of these texts, so a label or tooltip added to the layout needs its line here
// too.
void GUI_Decorate::setTexts() {
  get<Text>(u"title", GO_TEXT).code(Lang(u"gui.DecTitle"_tk));
  get<Text>(u"costT", GO_TEXT).code(Lang(u"gui.DecCostT"_tk));
  get<Text>(u"traitsT", GO_TEXT).code(Lang(u"gui.DecTraitsT"_tk));
  get<Text>(u"sellT", GO_TEXT).code(Lang(u"gui.DecSellT"_tk));
  get(u"remove", GO_BUTTON).setTooltip(Lang(u"gui.remove"_tk));
  for (const auto &c : Categories) get(c.button, GO_BUTTON).setTooltip(Lang(c.tooltip));
}

// Builds one flag for each furniture entry, in the same order, so shown[i] always speaks for
// entries[i] when the list gets both.
void GUI_Decorate::filter() {
  Memc<ObjectBase> &entries = scenario.furniture;
  shown.clear();
  for (Int i = 0; i < entries.count(); ++i) {
    const ObjectBase &e = entries[i];
    Bool show = !e.locked;
    // The search runs over the translated name, not the key. An empty search lets each unlocked
    // entry through to the category test.
    if (show && search.is()) show = TextContains(Lang(String(u"object.") + e.key)(), search(), false);
    // The shift binds tighter than the &. With valueA 10 (binary 1010), category 1 gives 10 >> 1 =
    // 5, whose lowest bit is 1, so the entry shows; category 2 gives 2, whose lowest bit is 0, so
    // it is hidden.
    if (show && category != 6) show = (e.valueA >> category & 1) != 0;
    shown.add(show);
  }
}

void GUI_Decorate::refresh() {
  filter();
  shopList.setData(scenario.furniture, shown);
}

// The last search and category stay in force when the shop opens again. The flags are rebuilt
// because entries may have been locked or unlocked meanwhile.
void GUI_Decorate::open() {
  show();
  filter();
  shopList.setData(scenario.furniture, shown);
  ShowRemove(*this, modeDecorate.sellMode);
}

void GUI_Decorate::releaseButtons() {
  for (const auto &c : Categories) get<Button>(c.button, GO_BUTTON).set(false, QUIET);
  ShowRemove(*this, modeDecorate.sellMode);
}

void GUI_Decorate::onSearch(void *window) {
  GUI_Decorate &w = Self(window);
  w.search = w.get<TextLine>(u"search", GO_TEXTLINE).text;
  w.refresh();
}

void GUI_Decorate::onCategory(Int value) {
  GUI_Decorate &w = guiDecorate;
  w.category = value;
  w.refresh();
  // All category buttons are released first and then the chosen one is pressed, which makes the
  // toggles act as a group with one choice. A click on the button already pressed therefore leaves
  // it pressed.
  w.releaseButtons();
  for (const auto &c : Categories)
    if (c.category == value) w.get<Button>(c.button, GO_BUTTON).set(true, QUIET);
}

void GUI_Decorate::onRemove(void *window) {
  GUI_Decorate &w = Self(window);
  // The mode's flag is flipped, not read from the button; cursor and button are then set from that
  // flag so the three agree.
  modeDecorate.sellMode = !modeDecorate.sellMode;
  setCursor(modeDecorate.sellMode ? 1 : 0);
  w.refresh();
  ShowRemove(w, modeDecorate.sellMode);
}

void GUI_Decorate::onClose(void *window) {
  GUI_Decorate &w = Self(window);
  w.hide();
  ShowRemove(w, modeDecorate.sellMode);
}

// The three texts are emptied on each run and filled again only when the list cursor is on an
// entry.
void GUI_Decorate::update() {
  Text &name = get<Text>(u"name", GO_TEXT), &price = get<Text>(u"price", GO_TEXT), &desc = get<Text>(u"desc", GO_TEXT);
  name.set(String());
  price.set(String());
  desc.set(String());
  Mode_decorate &mode = modeDecorate;
  if (const ObjectBase *entry = shopList.visToData(shopList.cursor)) {
    name.set(Lang(String(u"object.") + entry->key));
    price.set(String(entry->price));
    desc.set(Lang(String(u"object.") + entry->key + u"Desc"));
    // The order of the tests matters: hold() runs only for a left press while the shop list is the
    // lit control. If it returns false, the icons and traits of the last pick stay.
    if (Mouse.bp(MOUSE_LEFT) && GUI.litObject == &shopList && mode.hold(*entry)) {
      mode.placing = true;
      // Picking a piece ends sell mode, so the cursor and the remove button are put back along
      // with it.
      mode.sellMode = false;
      setCursor(0);
      ShowRemove(*this, false);
      GuiImage &style = get<GuiImage>(u"style", GO_IMAGE);
      style.image = styleIcon(entry->style);
      style.setTooltip(String());
      GuiImage &action = get<GuiImage>(u"action", GO_IMAGE);
      // Cleared first so that a piece in none of the groups shows no icon. For a piece in both
      // "stoves" and "grill" the later "grill" wins.
      action.image.clear();
      for (const Char *group : ActionGroups)
        if (entry->hasGroup(String(group))) action.image = cookingStationIcon(String(group));
      // All six slots are emptied, or a piece with two traits would keep four icons of the piece
      // picked before.
      for (Int n = 6; n >= 1; --n) {
        GuiImage &t = get<GuiImage>(TraitImageName(n)(), GO_IMAGE);
        t.image.clear();
        t.setTooltip(String());
      }
      // next counts slots while i counts traits, so a trait of level 0 leaves no gap: levels 2, 0,
      // 1 fill "tt1" and "tt2". Traits past the sixth slot are dropped.
      Int next = 1;
      for (Int i = 0; i < entry->objectTraits.count() && next <= 6; ++i) {
        const ObjectTrait &trait = entry->objectTraits[i];
        if (!trait.level) continue;
        GuiImage &t = get<GuiImage>(TraitImageName(next++)(), GO_IMAGE);
        t.image = trait.icon;
        t.setTooltip(trait.levelText());
      }
    }
  } else {
    // With no entry under the list cursor, placing stops and the template object is moved down to
    // y = -100.
    mode.placing = false;
    mode.templateObject().pos(Vec(0, -100, 0));
  }
  followCloseWindow(*this, u"close", 0.77f);
}

void GUI_Decorate::release() {
  // The list was given the shown flags, so it is cleared before they are freed.
  shopList.clear();
  shown.freeAll();
  // A search typed in the shop is held till here; the shut-down counts every block still held.
  search.free();
}
