// The object window: the main panel with the object's texts, resources, users, durability and
// traits; the storage panel with its two item lists; the cooking panel with the recipes the
// object prepares and the cook tasks it posts; and the garden panel.
#include <algorithm>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/objects/display_lookups.h"
#include "game/objects/game_object.h"
#include "game/tavern/crops.h"
#include "game/tavern/recipe.h"
#include "game/tavern/tavern_state.h"

// The list columns read fields of the items and rows in place.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;
using W = GameWindowId;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
// Named(u"ic", 3) gives "ic3". Callers take the characters with () inside the same expression,
// because the temporary string ends with it.
String Named(const Char *prefix, Int n) { return String(prefix) + n; }

// The panels a tab switch shows or hides. Gamble has no tab, so any valid switch hides it.
const Char *const ObjectPanels[] = {u"main", u"storage", u"cook", u"garden", u"gamble"};
struct ObjectTab {
  Int number;
  const Char *panel;
};
// The number is also the suffix of the tab's button and icon, b2 and ic2 for cooking. 3 and 5 have
// no entry, so showTab ignores them apart from the buttons' state.
const ObjectTab ObjectTabs[] = {{0, u"main"}, {1, u"storage"}, {2, u"cook"}, {4, u"garden"}};

void Show(GuiObj &o, Bool on) {
  if (on) o.show();
  else o.hide();
}

// The key of the resource the slot group takes; empty for none.
String AcceptedKey(const Storage &s) { return s.accepted.count() ? s.accepted[0] : String(); }

// A variable read as a number; a missing one reads 0 and is not made.
Flt NumberVar(const GameObject &o, const Char *name) {
  const Varible *v = o.vars.find(String(name));
  return v ? v->asFloat() : 0;
}

// Every tile a square of the row's height, whatever the icon's pixel size: an icon of 256 pixels
// at 1/2560 fills it, a smaller one is fitted inside instead of shrinking its tile under the
// amount drawn at its corner.
const Flt TileSize = 0.1f;

// The tiles of a list flow in rows, each a square of TileSize, the cursor on the whole tile.
template <typename L> void TileFlow(L &list) {
  list.setLayoutFlag(LIST_FLOW);
  list.elmHeight(TileSize);
  list.imageSize(Vec2(TileSize, TileSize), 0, Rect(0, 0, 0, 0));
  list.cursorMode = 2;
}

void ItemList(ListItems &list, GuiObjs &window, const Char *region) {
  // The list finds the icon by its byte offset in Item and reads it as an image reference, so a
  // change to that field's type must be made here too.
  const ListColumn column(MEMBER_IMAGE_REF, offsetof(Item, icon), sizeof(CacheRef<Image>), TileSize, String());
  list.create().setColumns(&column, 1, true);
  window.get(region, GO_REGION).add(list);
  TileFlow(list);
  list.flags = LIST_TYPE_TO_FIND;
  list.textSize(0.05f);
  list.style = CacheRef<TextStyle>(AssetIds::TextStyle::objectWindow_items);
}
}  // namespace

void ListItems::draw(const GuiContext &ctx) {
  // The base draws the icons first, so the badges and numbers below land on top of them.
  List<Item>::draw(ctx);
  if (!visible || !ctx.visible) return;
  Int first = 0, last = -1;
  // Only the rows on screen are visited, which keeps the cost independent of how many items the
  // storage holds.
  if (!visibleRange(first, last, &ctx)) return;
  for (Int v = first; v <= last; ++v) {
    const Item *item = visToData(v);
    if (!item) continue;
    const Rect r = elementScreenRect(v, &ctx);
    const Flt x = r.min.x, y = r.max.y;
    CacheRef<Image> badge = item->qualityIcon();
    // The badge takes a quarter of the tile each way from its top left corner, 0.025 on a tile of
    // 0.1. The item's value goes to the opposite corner.
    if (badge) badge->draw(Rect(x, y - 0.25f * r.h(), x + 0.25f * columnWidth(0), y));
    if (style) style->drawText(r.max.x, r.min.y, (String() + item->value)());
  }
}

// Create, texts, layout --------------------------------------------------------------------------

void GUI_Object::create() {
  // The item lists and the recipe list are members that outlast the loaded controls, so a second
  // create must first empty them and drop the old object.
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Object);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  for (const ObjectTab &t : ObjectTabs) {
    Button &b = get<Button>(Named(u"b", t.number)(), GO_BUTTON);
    b.mode = BUTTON_TOGGLE;
    // The tab number travels inside the callback's pointer argument, so nothing is allocated. The
    // cast through intptr_t on both sides brings back the same number.
    b.func([](void *tab) { guiObject.showTab(Int(reinterpret_cast<intptr_t>(tab))); },
           reinterpret_cast<void *>(intptr_t(t.number)));
  }
  get<Button>(u"storage", GO_BUTTON).func([](void *) {
    if (GameObject *o = guiObject.shown()) GUI_StorageList::openFor(*o);
  });
  tabImage = AssetIds::Image::objectWindow_tab;
  markedTabImage = AssetIds::Image::objectWindow_tab_marked;
  for (Int i = 0; i <= 5; ++i) get<GuiImage>(Named(u"ic", i)(), GO_IMAGE).image = CacheRef<Image>(tabImage);
  // The main tab starts marked; showTab moves the mark later.
  get<GuiImage>(u"ic0", GO_IMAGE).image = CacheRef<Image>(markedTabImage);
  ItemList(res, *this, u"res");
  ItemList(take, *this, u"take");
  {
    // Same scheme as ItemList, but the icon is read from the rows that fillCookList builds.
    const ListColumn column(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), TileSize,
                            String(u"Icon"));
    list.create().setColumns(&column, 1, true);
    get(u"rec", GO_REGION).add(list);
    TileFlow(list);
    list.func([](void *) { guiObject.onRecipeSelected(); });
  }
  get<Button>(u"prepRecipe", GO_BUTTON).func([](void *) { guiObject.prepare(); });
  get<Slider>(u"a", GO_SLIDER).func([](void *) {
    Slider &a = guiObject.get<Slider>(u"a", GO_SLIDER);
    // The amount is worked out from the current batchMax at the time the slider moves.
    guiObject.batchAmount = amountOf(guiObject.batchMax, a.value);
    guiObject.get<Text>(u"amount", GO_TEXT).set(String() + guiObject.batchAmount);
  });
  // The full width is read once, before refresh ever resizes the mask. Read later, it would be the
  // already shortened bar, and each refresh would shrink it further.
  durabilityWidth = get(u"durabilityBarMask", GO_WINDOW).rect_.w();
  for (const Char *name : {u"name", u"desc", u"req2", u"reqAlt2", u"storage", u"recName", u"max", u"q", u"gName",
                           u"timeLeft"})
    get(name, GO_TEXT);
  for (const Char *name : {u"icon", u"style", u"req", u"reqAlt", u"recIcon", u"gWater", u"gQuality", u"soil", u"gIco"})
    get(name, GO_IMAGE);
  for (Int i = 1; i <= 6; ++i) get(Named(u"t", i)(), GO_IMAGE);
  for (Int i = 1; i <= 5; ++i) get(Named(u"us", i)(), GO_IMAGE);
  for (Int i = 1; i <= 4; ++i) {
    get(Named(u"e", i)(), GO_TEXT);
    get(Named(u"i", i)(), GO_IMAGE);
  }
  for (const Char *panel : {u"header", u"main", u"storage", u"cook", u"bed", u"gamble", u"garden"}) get(panel, GO_WINDOW);
  get(u"optional", GO_CHECKBOX);
  layout();
  hide();
}

void GUI_Object::setTexts() {
  static const struct {
    const Char *element, *key;
  } texts[] = {
      {u"possibleT", u"gui.ObjPossibleT"_tk},     {u"queueT", u"gui.ObjQueueT"_tk},
      {u"prepT", u"gui.ObjPrepT"_tk},             {u"reqT", u"gui.ObjReq"_tk},
      {u"optional", u"gui.ObjOptional"_tk},       {u"platT", u"gui.ObjPlatT"_tk},
      {u"timeLeft", u"gui.ObjTimeLeft"_tk},       {u"sqT", u"gui.ObjSqT"_tk},
      {u"waterT", u"gui.ObjWaterT"_tk},           {u"condT", u"gui.ObjCondT"_tk},
      {u"duraT", u"gui.ObjDuraT"_tk},             {u"pioriT", u"gui.ObjPioriT"_tk},
      {u"rentT", u"gui.ObjRentT"_tk},             {u"objQuaT", u"gui.ObjObjQuaT"_tk},
      {u"roomQuaT", u"gui.ObjRoomQuaT"_tk},       {u"setPriceT", u"gui.ObjRoomQuaT"_tk},
      {u"weekIncomeT", u"gui.ObjWeekIncomeT"_tk}, {u"totalIncomeT", u"gui.ObjTotalIncomeT"_tk},
      {u"feeT", u"gui.ObjFeeT"_tk},               {u"pressT", u"gui.ObjPressT"_tk},
      {u"setGambleT", u"gui.ObjSetGambleT"_tk},   {u"incomeT", u"gui.ObjIncomeT"_tk},
      {u"forTakeT", u"gui.ObjforTakeT"_tk},       {u"storage", u"gui.ObjStorage"_tk},
      {u"storageSetT", u"gui.ObjStorageSetT"_tk}, {u"userT", u"gui.ObjuserT"_tk},
  };
  // Runs over the table by element name, so a new caption needs only a new pair of element and
  // key.
  for (const auto &t : texts) get<Text>(t.element, GO_TEXT).code(Lang(t.key));
  get(u"infoQueueD", GO_BUTTON).setTooltip(Lang(u"gui.ObjStorageSetT"_tk));
  get(u"infoPrepD", GO_BUTTON).setTooltip(Lang(u"gui.ObjInfoPrepD"_tk));
}

void GUI_Object::layout() {
  GuiObj *bg = find(u"bg", GO_WINDOW);
  if (!bg) return;
  // Every position is an offset from the background's top left corner, so the parts follow
  // wherever the background goes. update calls this again each time for that reason.
  const Flt L = bg->rect_.min.x, T = bg->rect_.max.y;
  auto at = [this](const Char *name, Byte kind, Flt x, Flt y) {
    // An element that is not in the window is passed over.
    if (GuiObj *o = find(name, kind)) o->moveLeftTopTo(Vec2(x, y));
  };
  at(u"header", GO_WINDOW, L, T - 0.08f);
  for (const Char *panel : {u"main", u"storage", u"cook", u"bed", u"gamble", u"garden"})
    at(panel, GO_WINDOW, L, T - 0.37f);
  at(u"ic0", GO_IMAGE, L + 0.84f, T - 0.476f);
  at(u"ic1", GO_IMAGE, L + 0.84f, T - 0.626f);
  // Icons 2 to 5 share the third slot, as do buttons 2 to 4 below; refresh decides which of them
  // is shown.
  for (const Char *name : {u"ic2", u"ic3", u"ic4", u"ic5"}) at(name, GO_IMAGE, L + 0.84f, T - 0.776f);
  at(u"b0", GO_BUTTON, L + 0.87f, T - 0.571f);
  at(u"b1", GO_BUTTON, L + 0.87f, T - 0.721f);
  for (const Char *name : {u"b2", u"b3", u"b4"}) at(name, GO_BUTTON, L + 0.87f, T - 0.871f);
  at(u"b5", GO_BUTTON, L + 0.87f, T - 0.87f);
  at(u"close", GO_WINDOW, L + 0.72f, T);
  keepOverFrame(*this, {u"header", u"close", u"main", u"storage", u"cook", u"bed", u"gamble", u"garden"});
}

// The one way the other methods reach the object, so each of them must accept null.
GameObject *GUI_Object::shown() {
  if (GameObject *o = object.get()) return o;
  // Tells a lost object from one never set: an id or pointer left behind means it has gone, so the
  // window closes. With neither, nothing is hidden.
  if (object.storedId().valid() || object.pointer()) {
    // The object shown has gone: nothing of it is read again.
    object.clear();
    hide();
  }
  return nullptr;
}

void GUI_Object::update() {
  // Asking for the object here also closes the window soon after the object disappears, even if
  // nobody presses anything.
  if (shown()) layout();
}

// Opening and tabs ---------------------------------------------------------------------------------

void GUI_Object::open() {
  show();
  gameGui.hide(W::GUI_Worker);
  gameGui.hide(W::GUI_Room);
  gameGui.hide(W::GUI_Guest);
  for (const Char *panel : {u"storage", u"cook", u"bed", u"gamble", u"garden"}) get(panel, GO_WINDOW).hide();
}

void GUI_Object::openOn(GameObject &o) {
  open();
  // The object must be set before refresh, which reads it through shown().
  object.set(&o);
  refresh();
}

void GUI_Object::showTab(Int tab) {
  // Toggle buttons change on their own when pressed, so all are set again to leave exactly the
  // chosen one on. QUIET keeps this from calling back into showTab.
  for (const ObjectTab &t : ObjectTabs) get<Button>(Named(u"b", t.number)(), GO_BUTTON).set(t.number == tab, QUIET);
  if (!shown()) return;
  const ObjectTab *chosen = nullptr;
  for (const ObjectTab &t : ObjectTabs)
    if (t.number == tab) chosen = &t;
  if (!chosen) return;
  for (const Char *panel : ObjectPanels) Show(get(panel, GO_WINDOW), Compare(panel, chosen->panel, true) == 0);
  // Storage and cooking fill only their own lists; the main and garden tabs take their contents
  // from the full refresh.
  switch (tab) {
    case 1: refreshStorage(); break;
    case 2: fillCookList(); break;
    default: refresh(); break;
  }
  // All six icons go back to the plain picture before the chosen one is marked, so the previous
  // tab need not be remembered.
  for (Int i = 0; i <= 5; ++i) get<GuiImage>(Named(u"ic", i)(), GO_IMAGE).image = CacheRef<Image>(tabImage);
  get<GuiImage>(Named(u"ic", tab)(), GO_IMAGE).image = CacheRef<Image>(markedTabImage);
}

// Refresh ----------------------------------------------------------------------------------------------

const Recipe *GUI_Object::selectedRecipe() const {
  // The selection is kept as a key and looked up each time, so no recipe pointer is held between
  // calls. An empty or unknown key gives null.
  return recipeKey.is() ? scenario.recipes.find(recipeKey) : nullptr;
}

// Maps a slider value of 0 to 1 onto 1 to max, rounding down. With max 10, 0 gives 1, 0.5 gives 5
// (from 5.5) and 1 gives 10.
Int GUI_Object::amountOf(Int max, Flt value) { return Int((max - 1) * value + 1); }

void GUI_Object::refresh() {
  GameObject *found = shown();
  if (!found) return;
  GameObject &o = *found;

  // Required and optional resources.
  {
    GuiImage &req = get<GuiImage>(u"req", GO_IMAGE);
    Text &amount = get<Text>(u"req2", GO_TEXT);
    // Cleared before the slot is looked up, so an object without one does not show the values of
    // the object before it.
    req.hide();
    amount.set(String());
    const Storage *s = o.storages.find(STORAGE_SUPPLY);
    // The heading depends on the slot alone; the icon and amount also need a known resource.
    Show(get(u"reqT", GO_TEXT), s != nullptr);
    if (s)
      if (const BaseResources *r = scenario.resources.find(AcceptedKey(*s))) {
        req.image = r->icon;
        req.show();
        amount.set(String() + s->totalCount());
      }
  }
  {
    GuiImage &alt = get<GuiImage>(u"reqAlt", GO_IMAGE);
    Text &amount = get<Text>(u"reqAlt2", GO_TEXT), &label = get<Text>(u"optional", GO_TEXT);
    GuiObj &box = get(u"optional", GO_CHECKBOX);
    alt.hide();
    box.hide();
    amount.set(String());
    label.set(String());
    // Works like the required slot, with the checkbox shown only when the resource is known.
    if (const Storage *s = o.storages.find(STORAGE_SECOND_SUPPLY)) {
      label.code(Lang(u"gui.ObjOptional"_tk));
      if (const BaseResources *r = scenario.resources.find(AcceptedKey(*s))) {
        alt.image = r->icon;
        alt.show();
        amount.set(String() + s->totalCount());
        box.show();
      }
    }
  }

  // Cooking: the selected recipe's ingredients and stocks, then the queue.
  for (Int k = 1; k <= 4; ++k) {
    get<GuiImage>(Named(u"i", k)(), GO_IMAGE).image.clear();
    get(Named(u"e", k)(), GO_TEXT).hide();
  }
  get<Text>(u"recName", GO_TEXT).set(String());
  get<GuiImage>(u"recIcon", GO_IMAGE).image.clear();
  if (const Recipe *recipe = selectedRecipe()) {
    get<Text>(u"recName", GO_TEXT).set(recipe->displayName());
    get<GuiImage>(u"recIcon", GO_IMAGE).image = recipe->icon;
    // Starts at the cap of 10 and falls to the smallest stock among the ingredients: stocks of 7,
    // 3 and 20 give 3, and a missing ingredient gives 0, which disables the button below.
    batchMax = 10;
    for (Int k = recipe->ingredients.count(); k >= 1; --k) {
      const String &key = recipe->ingredients[k - 1];
      const BaseResources *r = scenario.resources.find(key);
      if (!r) continue;
      const Int stock = warehouseAmount(key);
      batchMax = std::min(batchMax, stock);
      // The window has four ingredient places. Later ingredients are not drawn, but their stock
      // has already lowered batchMax above.
      if (k > 4) continue;
      Text &e = get<Text>(Named(u"e", k)(), GO_TEXT);
      e.set(String() + stock);
      e.show();
      get<GuiImage>(Named(u"i", k)(), GO_IMAGE).image = r->icon;
    }
    get<Text>(u"max", GO_TEXT).set(String() + batchMax);
    get(u"a", GO_SLIDER).enabled(batchMax > 0);
    get(u"prepRecipe", GO_BUTTON).enabled(batchMax > 0);
  }
  Int queued = 0;
  for (Int i = 0; i < taskManager.tasks.count(); ++i) {
    const Task &t = taskManager.tasks[i];
    // Counts cook tasks on this object that name a recipe, which is what prepare posts.
    if (t.prototype && Equal(t.prototype->key, u"cook") && t.object.get() == &o && t.extra.name.is()) ++queued;
  }
  get<Text>(u"q", GO_TEXT).set(String() + queued);

  // Users: a stale entry leaves the object's list.
  for (Int i = 1; i <= 5; ++i) {
    GuiImage &u = get<GuiImage>(Named(u"us", i)(), GO_IMAGE);
    u.image.clear();
    u.setTooltip(String());
  }
  // Goes from the last entry down, so removing one does not shift those still to be visited. Only
  // the first five users have a place.
  for (Int k = std::min(o.users.count(), Int(5)) - 1; k >= 0; --k) {
    Character *user = o.users[k].get();
    if (!user) {
      o.users.remove(k, true);
      continue;
    }
    GuiImage &u = get<GuiImage>(Named(u"us", k + 1)(), GO_IMAGE);
    u.image = user->icon;
    u.setTooltip(user->name());
  }

  get<GuiImage>(u"icon", GO_IMAGE).image = o.icon;
  String name, desc;
  // Resources have their texts under another prefix. For other objects a name missing from the
  // language falls back to the object's own; the description has no fallback.
  if (o.inGroup(u"resources")) {
    name = langTexts.get(String(u"resources.") + o.key, false);
    desc = langTexts.get(String(u"resources.") + o.key + u"Desc", false);
  } else {
    name = langTexts.get(String(u"object.") + o.key, false);
    if (!name.is()) name = o.name();
    desc = langTexts.get(String(u"object.") + o.key + u"Desc", false);
  }
  get<Text>(u"name", GO_TEXT).set(name);
  get<Text>(u"desc", GO_TEXT).set(desc);

  // A window keeps a least size, so an empty bar is a hidden one.
  GuiObj &mask = get(u"durabilityBarMask", GO_WINDOW);
  // The bar is a share of the full width: 50 percent of a width of 0.4 gives 0.2.
  const Flt width = o.conditionPercent() * 0.01f * durabilityWidth;
  Show(mask, width > 0);
  if (width > 0) mask.size(width, mask.rect_.h());
  get<GuiImage>(u"style", GO_IMAGE).image = styleIcon(o.style);

  // Traits: the ones with a level to show, up to six.
  for (Int i = 1; i <= 6; ++i) {
    GuiImage &t = get<GuiImage>(Named(u"t", i)(), GO_IMAGE);
    t.image.clear();
    t.setTooltip(String());
  }
  // The place advances only when a trait is shown, so levels 2, 0, 1 fill places 1 and 2 without a
  // gap.
  Int next = 1;
  for (Int i = 0; i < o.traits.count() && next <= 6; ++i) {
    const ObjectTrait &trait = o.traits[i];
    if (!trait.level) continue;
    GuiImage &t = get<GuiImage>(Named(u"t", next++)(), GO_IMAGE);
    t.image = trait.icon;
    t.setTooltip(trait.levelText());
  }

  refreshStorage();

  // The garden bed or trellis.
  if (o.inGroup(u"gardens") || o.inGroup(u"trellis")) {
    static const struct {
      const Char *image, *var;
    } levels[] = {{u"gWater", u"water"}, {u"gQuality", u"quality"}, {u"soil", u"fertilize"}};
    // A variable the object lacks reads as 0, so a fresh bed still gets its three pictures.
    for (const auto &l : levels) {
      const Flt v = NumberVar(o, l.var);
      GuiImage &picture = get<GuiImage>(l.image, GO_IMAGE);
      picture.image = levelIconOfValue(v);
      picture.setTooltip(String(v));
    }
    get<Text>(u"gName", GO_TEXT).set(String());
    get<GuiImage>(u"gIco", GO_IMAGE).image.clear();
    get<Text>(u"timeLeft", GO_TEXT).set(String());
    const Varible *crop = o.vars.find(String(u"crop"));
    // The name and icon fields were cleared above, so a bed without a crop, or with an unknown
    // one, stays blank.
    const Crop *c = crop ? findCrop(crop->toText()) : nullptr;
    // The crop's key is also the key of the resource whose icon is shown.
    if (const BaseResources *r = c ? scenario.resources.find(c->key) : nullptr) {
      get<Text>(u"gName", GO_TEXT).set(c->key);
      get<GuiImage>(u"gIco", GO_IMAGE).image = r->icon;
      const Varible *planted = o.vars.find(String(u"planted"));
      // The remaining time appears only while planted is 1, cut down to a whole number.
      if (planted && planted->asInt() == 1)
        get<Text>(u"timeLeft", GO_TEXT).set(String(u"Ready In : ") + Int(NumberVar(o, u"update")));
    }
  }

  // The tabs the object offers; the main tab always stays.
  get(u"a", GO_SLIDER).hide();
  get(u"amount", GO_TEXT).hide();
  // Every tab but the main one is hidden first and then offered again, so tabs of the object shown
  // before do not linger.
  for (Int i = 1; i <= 5; ++i) {
    get(Named(u"ic", i)(), GO_IMAGE).hide();
    get(Named(u"b", i)(), GO_BUTTON).hide();
  }
  auto offer = [this](Int tab) {
    get(Named(u"ic", tab)(), GO_IMAGE).show();
    get(Named(u"b", tab)(), GO_BUTTON).show();
  };
  if (o.storages.find(STORAGE_STOCK) || o.storages.find(STORAGE_OUTPUT)) offer(1);
  if (o.inGroup(u"kitchenware")) offer(2);
  if (o.inGroup(u"gardens") || o.inGroup(u"trellis")) offer(4);
}

void GUI_Object::refreshStorage() {
  // The lists read the storage's items in place, so they are emptied before anything else; if the
  // object has gone they keep nothing of it.
  res.clearData();
  take.clearData();
  GameObject *o = shown();
  if (!o) return;
  Text &caption = get<Text>(u"storage", GO_TEXT);
  if (Storage *s = o->storages.find(STORAGE_STOCK)) {
    // Four stacks of up to ten items read as "Storage: 4x10".
    caption.set(String(u"Storage: ") + s->maxStacks + u"x" + s->stackLimit);
    res.setData(s->items);
  } else {
    caption.set(String(u"Storage: Not avalible"));
  }
  if (Storage *s = o->storages.find(STORAGE_OUTPUT)) take.setData(s->items);
}

// Cooking ------------------------------------------------------------------------------------------------

void GUI_Object::fillCookList() {
  rows.clear();
  GameObject *o = shown();
  if (!o) return;
  const Memx<String> &known = tavernState.knownRecipes.known;
  const Bool counters = o->inGroup(u"Counters");
  // Runs backward, so the recipe last in the known list comes first. Keys the scenario does not
  // have are skipped.
  for (Int i = known.count() - 1; i >= 0; --i) {
    const Recipe *recipe = scenario.recipes.find(known[i]);
    if (!recipe) continue;
    // Counters take the recipes of kind 2 whatever their equipment; any other object takes those
    // whose equipment names a group it belongs to.
    if (counters ? recipe->kind != 2 : !o->inGroup(recipe->equipment)) continue;
    rows.New().set(String(u"test"), recipe->icon, recipe->key);
  }
  // Handed over after the last row is added, because the list reads the rows in place and adding
  // more could move them.
  list.setData(rows);
}

void GUI_Object::onRecipeSelected() {
  // The cursor counts visible tiles, so it is mapped to the row behind it; null means no tile is
  // selected.
  const ListElm *row = list.visToData(list.cursor);
  if (!row) {
    recipeKey.clear();
    return;
  }
  // The row carries only the recipe's key, and the recipe is looked up again from it.
  const Recipe *recipe = scenario.recipes.find(row->key);
  recipeKey = recipe ? recipe->key : String();
  refresh();
}

void GUI_Object::prepare() {
  GameObject *o = shown();
  const Recipe *recipe = selectedRecipe();
  // Nothing is posted without an object and a recipe, or when the task class is not found below.
  if (!o || !recipe) return;
  const TaskBase *kind = findTaskClass("Task_Cook");
  if (!kind) return;
  // The task is already in the manager when post returns, so its recipe, object and kind are
  // filled in at once.
  Task &task = taskManager.post(*kind);
  task.extra.name = recipe->key;
  task.object.set(o);
  // The same rule gives the cook tasks of guests' orders their kind.
  task.kind = recipe->tier == 1 ? 18 : 11;
  // Brings the queue count up to date with the task just posted.
  refresh();
}

void GUI_Object::release() {
  res.clear();
  take.clear();
  // The style references go as well; the item lists' draw checks for a missing style before
  // writing the values.
  res.style.clear();
  take.style.clear();
  list.clear();
  // The recipe list is cleared first because it reads these rows in place; freeing them earlier
  // would leave it pointing at released memory.
  rows.freeAll();
  // With the reference cleared, shown() returns null without hiding the window.
  object.clear();
}
