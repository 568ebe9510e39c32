// The recipes, resources and shop objects editors: each edits the scenario's catalogue in place
// through a working copy written back after every change.
#include "game/editor/economy_editors.h"

#include <cmath>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/editor/editor_lists.h"
#include "game/editor/image_picker.h"
#include "game/base/lang_texts.h"
#include "game/objects/object_traits.h"
#include "game/script/script_records.h"

using namespace Ko;

GUI_EditorRecipes guiEditorRecipes;
GUI_EditorResources guiEditorResources;
GUI_EditorObjects guiEditorObjects;

namespace {
// Controls hand their callbacks an untyped pointer. The cast is unchecked, so T has to be the very
// class whose this was given to func along with the callback.
template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }

using namespace EditorLists;

// "Info", "Icon" and "Name" over a row's second image, icon and text, header hidden.
void IconColumns(List<ListElm> &list, Flt imageWidth) {
  // The columns read their value from each row by byte offset, so lists set up here must be fed
  // ListElm rows.
  Columns(list, {ImageColumn(offsetof(ListElm, image2), imageWidth, u"Info"),
                 ImageColumn(offsetof(ListElm, image), imageWidth, u"Icon"),
                 TextColumn(offsetof(ListElm, text), 0.4f, u"Name")},
          true);
}


// A window's close button shown and made to hide that window.
void CloseHides(GuiObjs &objs, const Char *window) {
  Window &w = objs.get<Window>(window, GO_WINDOW);
  // The callback gets the inner window itself, not the editor, which is why it casts to Window and
  // not through Self.
  w.buttons[2].func([](void *win) { static_cast<Window *>(win)->hide(); }, &w);
  w.buttons[2].show();
}

// A callback receives one pointer and no index, so the index is fixed as a template argument,
// giving each preset button a function of its own.
template <Int I> void Rarity(void *w) { Self<GUI_EditorRecipes>(w).onRarity(I); }

// A resource's groups as its form shows them.
String Joined(const Memc<String> &parts) {
  // Two groups "meat" and "dry" become "meat , dry". The resource form's apply splits at the
  // commas and trims each part, which gives the same two groups back. No parts give an empty
  // string.
  String joined;
  for (Int i = 0; i < parts.count(); ++i) {
    if (i) joined += u" , ";
    joined += parts[i];
  }
  return joined;
}
}  // namespace

// ------------------------------------------------------------------------------------------
// Recipes.

void GUI_EditorRecipes::create() {
  // The layout is loaded before anything else because the lookups below search for their controls
  // in it.
  Load(*this, AssetIds::Gui::EditorRecipes);
  IconColumns(recipeList, 0.05f);
  get(u"", GO_REGION).add(recipeList);
  recipeList.func([](void *w) { Self<GUI_EditorRecipes>(w).onSelect(); }, this);
  IconColumns(ingredientList, 0.05f);
  ingredientList.cursorMode = 2;
  get(u"ingredients", GO_REGION).add(ingredientList);
  IconColumns(chooserList, 0.05f);
  get(u"lr", GO_REGION).add(chooserList);
  chooserList.func([](void *w) { Self<GUI_EditorRecipes>(w).onChooser(); }, this);
  CloseHides(*this, u"lr");
  get(u"ai", GO_TEXTLINE);
  get(u"nKey", GO_TEXTLINE);
  get(u"icon", GO_IMAGE);
  get(u"name", GO_TEXTLINE);
  get(u"key", GO_TEXTLINE);
  get(u"price", GO_TEXT);
  get(u"new_R", GO_WINDOW);
  // A control is found by name and kind together, so one name can serve twice: the "effect" line
  // holds the script's key while the "effect" box holds its code, and the "price" line holds the
  // stored price while the "price" text shows the computed one.
  for (const Char *name : {u"name", u"key", u"equip", u"time", u"price", u"sgLiked", u"effect"})
    get<TextLine>(name, GO_TEXTLINE).func([](void *w) { Self<GUI_EditorRecipes>(w).onField(); }, this);
  get<Slider>(u"rare", GO_SLIDER).func([](void *w) { Self<GUI_EditorRecipes>(w).onField(); }, this);
  static const Char *const Presets[] = {u"r1", u"r2", u"r3", u"r4", u"r5"};
  static const GuiCallback PresetCalls[] = {Rarity<0>, Rarity<1>, Rarity<2>, Rarity<3>, Rarity<4>};
  // Button r1 gets index 0 and r5 index 4, the positions in the value table of onRarity.
  for (Int i = 0; i < 5; ++i) get<Button>(Presets[i], GO_BUTTON).func(PresetCalls[i], this);
  // The flags go into the copy alone: that part of the form needs no refresh.
  for (const Char *name : {u"lock", u"illegal"})
    get<CheckBox>(name, GO_CHECKBOX).func([](void *w) { Self<GUI_EditorRecipes>(w).apply(); }, this);
  for (const Char *name : {u"effect", u"desc"})
    get<TextBox>(name, GO_TEXTBOX).func([](void *w) { Self<GUI_EditorRecipes>(w).onField(); }, this);
  get<Button>(u"setp", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onSetPrice(); }, this);
  get<Button>(u"cdp", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onPriceAll(); }, this);
  // Adding an ingredient takes two steps: this button opens the chooser window, and the one below
  // takes over the key entered there.
  get<Button>(u"addI", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onOpenChooser(); }, this);
  get<Button>(u"addIC", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onAddIngredient(); }, this);
  get<Button>(u"removeI", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onRemoveIngredient(); }, this);
  get<Button>(u"new_R", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onNew(); }, this);
  get<Button>(u"add_R", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onAdd(); }, this);
  get<Button>(u"remove_R", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onRemove(); }, this);
  get<Button>(u"default_R", GO_BUTTON).func([](void *w) { Self<GUI_EditorRecipes>(w).onDefault(); }, this);
  get(u"lr", GO_WINDOW).hide();
  get(u"new_r", GO_WINDOW).hide();
  fillRecipes();
  hide();
}

void GUI_EditorRecipes::open() {
  get(u"", GO_WINDOW).show();
  // The rows are built anew at each opening, so the list shows the catalogue as it is now.
  fillRecipes();
}

void GUI_EditorRecipes::commit() { commitWorkingCopy(scenario.recipes, copy); }

void GUI_EditorRecipes::refresh() {
  // The copy is stored before the form is filled from it. Handlers such as onRarity and onSetPrice
  // rely on this: they change the copy and call refresh, with no commit of their own.
  commit();
  get<GuiImage>(u"icon", GO_IMAGE).image = copy.icon;
  get<TextLine>(u"name", GO_TEXTLINE).set(copy.displayName(), QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(copy.key, QUIET);
  get<TextLine>(u"equip", GO_TEXTLINE).set(copy.equipment, QUIET);
  // Rarity runs on a scale a hundred times the slider's, so 30 is shown as 0.3.
  get<Slider>(u"rare", GO_SLIDER).set(copy.rarity * 0.01f, QUIET);
  get<TextLine>(u"time", GO_TEXTLINE).set(Real(copy.time, 3), QUIET);
  get<CheckBox>(u"lock", GO_CHECKBOX).set(copy.locked != 0, QUIET);
  get<CheckBox>(u"illegal", GO_CHECKBOX).set(copy.illegal != 0, QUIET);
  get<TextLine>(u"sgLiked", GO_TEXTLINE).set(copy.likedBy);
  // The description is kept in the language texts and not in the recipe. For the key "soup" it is
  // the entry "recipe.soupDesc", so it has to move along when the key changes.
  const String descKey = String(u"recipe.") + copy.key + u"Desc";
  get<TextBox>(u"desc", GO_TEXTBOX).set(langTexts.get(descKey, false), QUIET);
  // The calculated price, shown beside the stored one in the next line so that the two can be
  // compared. onSetPrice copies the first into the second.
  get<Text>(u"price", GO_TEXT).set(FormatInt(copy.computePrice()));
  get<TextLine>(u"price", GO_TEXTLINE).set(Real(copy.price, 3));
  get<TextLine>(u"effect", GO_TEXTLINE).set(copy.effect);
  // A key that names no script shows no code: the form's apply would give the last script's
  // code to a new one of that key.
  if (const Script *script = scenario.scripts.find(copy.effect))
    get<TextBox>(u"effect", GO_TEXTBOX).set(String(script->source));
  else
    get<TextBox>(u"effect", GO_TEXTBOX).set(String(), QUIET);
  fillIngredients();
}

void GUI_EditorRecipes::fillRecipes() {
  recipeRows.clear();
  // Rows are added from the last recipe to the first.
  for (Int i = scenario.recipes.count() - 1; i >= 0; --i) {
    const Recipe &recipe = scenario.recipes[i];
    ListElm &row = recipeRows.New();
    RecipeListRow::set(row, &recipe);
    // The second image is decided here for locked and unlocked recipes alike, whatever the call
    // above left in it.
    if (recipe.locked) row.image2 = AssetIds::Image::recipe_lock;
    else row.image2.clear();
  }
  recipeList.setData(recipeRows);
}

void GUI_EditorRecipes::fillIngredients() {
  ingredientRows.clear();
  // The rows follow the order of the copy's ingredients, and an ingredient listed twice gets two
  // rows.
  for (const String &key : copy.ingredients) {
    ListElm &row = ingredientRows.New();
    if (const BaseResources *resource = scenario.resources.find(key)) {
      BaseResources::toListElm(row, resource);
    } else {
      // An ingredient that names no known resource stays visible under its bare key with a mark.
      // The row's key is filled in as well, because onRemoveIngredient finds the entry by it.
      row.text = key;
      row.key = key;
      row.image2 = AssetIds::Image::editor_missingMark;
    }
  }
  ingredientList.setData(ingredientRows);
}

void GUI_EditorRecipes::apply() {
  // The form is only read while the copy's key is in the catalogue. If that recipe has been
  // removed, what the form still shows belongs to nothing, and storing it would leave texts or a
  // script behind for a missing recipe.
  if (!scenario.recipes.find(copy.key)) return;
  // Built before the rename, which changes copy.key; afterwards the old description could no
  // longer be found.
  const String oldDesc = String(u"recipe.") + copy.key + u"Desc";
  if (renameWorkingCopy(scenario.recipes, copy, get<TextLine>(u"key", GO_TEXTLINE).text)) {
    const String newDesc = String(u"recipe.") + copy.key + u"Desc";
    if (const LangEntry *t = langTexts.map.find(oldDesc)) {
      // Copied out first, because t points at the entry that the next line removes.
      const String text = t->text;
      langTexts.map.removeKey(oldDesc);
      langTexts.set(newDesc, text, false);
    }
    fillRecipes();
  }
  const String &name = get<TextLine>(u"name", GO_TEXTLINE).text;
  // The name shown can come from elsewhere than customName. Comparing with what the form displayed
  // keeps an untouched field from turning that name into a custom one.
  if (formChanged(copy.displayName(), name)) copy.customName = name;
  copy.equipment = get<TextLine>(u"equip", GO_TEXTLINE).text;
  const String &time = get<TextLine>(u"time", GO_TEXTLINE).text;
  // The text may carry fewer digits than the stored number, so it is parsed only when it differs
  // from what refresh would show. Otherwise each pass through the form could round the value.
  if (formChanged(Real(copy.time, 3), time)) copy.time = ParseFloat(time());
  const String &price = get<TextLine>(u"price", GO_TEXTLINE).text;
  // A typed price is read as a whole number, so a fraction entered here is not kept.
  if (formChanged(Real(copy.price, 3), price)) copy.price = Flt(ParseInt(price()));
  // The slider shows a hundredth of the rarity: only a moved one changes it.
  const Flt rare = get<Slider>(u"rare", GO_SLIDER).value;
  // The tolerance absorbs float rounding between the two scales. A rarity of 30 shows as 0.3 and
  // stays 30 while the slider rests there; moved to 0.45 it becomes about 45.
  if (std::fabs(rare - copy.rarity * 0.01f) > 1e-5f) copy.rarity = rare * 100;
  copy.locked = get<CheckBox>(u"lock", GO_CHECKBOX).on ? 1 : 0;
  copy.illegal = get<CheckBox>(u"illegal", GO_CHECKBOX).on ? 1 : 0;
  copy.likedBy = get<TextLine>(u"sgLiked", GO_TEXTLINE).text;
  copy.effect = get<TextLine>(u"effect", GO_TEXTLINE).text;
  // The effect's code is its script's: a key that names none gets one for typed code.
  const String &code = get<TextBox>(u"effect", GO_TEXTBOX).text;
  Script *script = copy.effect.is() ? scenario.scripts.find(copy.effect) : nullptr;
  // A script is created only when there is both a key and some code, so entering a new key alone
  // leaves no empty script behind.
  if (!script && copy.effect.is() && code.is()) script = &createRecord(scenario.scripts, copy.effect);
  if (script && formChanged(String(script->source), code)) {
    script->source = String8(code);
    // The source has just changed, so any earlier compilation no longer matches it.
    script->compiled = false;
  }
  const String descKey = String(u"recipe.") + copy.key + u"Desc";
  const String &desc = get<TextBox>(u"desc", GO_TEXTBOX).text;
  if (formChanged(langTexts.get(descKey, false), desc)) {
    // An emptied description removes its entry instead of storing an empty text.
    if (desc.is()) langTexts.set(descKey, desc, false);
    else langTexts.map.removeKey(descKey);
  }
  // Comes last so that the catalogue receives all the fields read above in one go.
  commit();
}

void GUI_EditorRecipes::onSelect() {
  // What the form holds reaches the recipe first.
  apply();
  selectWorkingCopy(Selected(recipeList), scenario.recipes, copy);
  // The form has to show the newly selected recipe before the next apply, which would otherwise
  // write the previous recipe's fields into it.
  refresh();
}

void GUI_EditorRecipes::onField() {
  // Reading the form and filling it again also shows what was really taken over: a number appears
  // as it was parsed, and a key that was not accepted gives way to the copy's own.
  apply();
  refresh();
}

void GUI_EditorRecipes::onRarity(Int index) {
  // Preset 2, for example, sets a rarity of 30, which refresh shows as 0.3 on the slider.
  static const Flt Values[5] = {1, 10, 30, 60, 100};
  if (index < 0 || index >= 5) return;
  // Must come before the new rarity is set: apply reads the slider and would put the old value
  // back. It also saves the other fields before refresh overwrites them.
  apply();
  copy.rarity = Values[index];
  refresh();
}

void GUI_EditorRecipes::onSetPrice() {
  apply();
  // Calculated after apply, so the price rests on the recipe as the form now describes it, edited
  // fields included.
  copy.price = Flt(copy.computePrice());
  refresh();
}

void GUI_EditorRecipes::onPriceAll() {
  apply();
  for (Int i = scenario.recipes.count() - 1; i >= 0; --i) scenario.recipes[i].price = Flt(scenario.recipes[i].computePrice());
  fillRecipes();
}

void GUI_EditorRecipes::onOpenChooser() {
  openEditorDialog(get(u"lr", GO_WINDOW));
  get<TextLine>(u"ai", GO_TEXTLINE).clearText(QUIET);
  // The offer is gathered from the resources at each opening, so resources added since the last
  // time appear.
  chooserRows.clear();
  for (Int i = 0; i < scenario.resources.count(); ++i) BaseResources::toListElm(chooserRows.New(), &scenario.resources[i]);
  chooserList.setData(chooserRows);
  refresh();
}

void GUI_EditorRecipes::onChooser() {
  // Choosing a row only copies its key into the line. onAddIngredient reads that line and not the
  // list, so a key typed by hand works too.
  if (const ListElm *row = Selected(chooserList)) get<TextLine>(u"ai", GO_TEXTLINE).set(row->key);
  refresh();
}

void GUI_EditorRecipes::onAddIngredient() {
  apply();
  // The key is not checked against the resources; an unknown one is kept and fillIngredients marks
  // it.
  copy.ingredients.add(get<TextLine>(u"ai", GO_TEXTLINE).text);
  get(u"lr", GO_WINDOW).hide();
  fillIngredients();
}

void GUI_EditorRecipes::onRemoveIngredient() {
  apply();
  const ListElm *row = Selected(ingredientList);
  if (row) {
    const String key = row->key;
    // Searches from the end and stops at the first match, so one entry goes even when the key
    // occurs more than once: egg, flour, egg becomes egg, flour.
    for (Int i = copy.ingredients.count() - 1; i >= 0; --i)
      if (Equal(copy.ingredients[i], key)) {
        copy.ingredients.remove(i, true);
        break;
      }
  }
  fillIngredients();
}

void GUI_EditorRecipes::onNew() { openEditorDialog(get(u"new_r", GO_WINDOW)); }

void GUI_EditorRecipes::onAdd() {
  String key = get<TextLine>(u"nKey", GO_TEXTLINE).text;
  // A taken key gets a new random one too, so that no recipe is touched.
  if (scenario.recipes.find(key)) key.clear();
  // The new recipe is not loaded into the copy. The form goes on editing the recipe it had until
  // the new one is selected in the list.
  createRecord(scenario.recipes, newRecordKey(key));
  get(u"new_r", GO_WINDOW).hide();
  refresh();
  fillRecipes();
}

void GUI_EditorRecipes::onRemove() {
  // The selected row decides which recipe goes, not the copy. If the copy held the same key, apply
  // finds no such recipe afterwards and leaves the form unread.
  if (const ListElm *row = Selected(recipeList)) scenario.recipes.removeKey(String(row->key));
  fillRecipes();
}

void GUI_EditorRecipes::onDefault() {
  // The catalogue is emptied before the build, so recipes added by hand do not survive and edits
  // to built-in ones are lost.
  scenario.recipes.clear();
  buildDishCatalogue(scenario);
}

// ------------------------------------------------------------------------------------------
// Resources.

void GUI_EditorResources::create() {
  Load(*this, AssetIds::Gui::EditorResources);
  CloseHides(*this, u"nr");
  Columns(list,
          {ImageColumn(offsetof(ListElm, image2), 0.08f, u"Info"), ImageColumn(offsetof(ListElm, image), 0.08f, u"Icon"),
           TextColumn(offsetof(ListElm, text), 0.4f, u"Name")},
          true);
  list.flags |= 0x80;
  get(u"", GO_REGION).add(list);
  list.func([](void *w) { Self<GUI_EditorResources>(w).onSelect(); }, this);
  fillResources();
  // This list shows Recipe objects directly instead of ListElm rows: the icon is read by its
  // offset and the name through a function that casts the row to Recipe. Its data must therefore
  // be an array of Recipe, which is what usingRecipes holds.
  const ListColumn recipeColumns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Recipe, icon), sizeof(CacheRef<Image>), 0.2f, String(u"Icon")),
      ListColumn().create([](const void *r) { return static_cast<const Recipe *>(r)->displayName(); }, 0.45f,
                          String(u"Name")),
  };
  recipeList.create().setColumns(recipeColumns, 2, false);
  recipeList.elmHeight(0.08f);
  recipeList.textSize(0.05f, 0);
  recipeList.imageSize(Vec2(), 1.0f / 1280, Rect(0, 0, 0, 0));
  get(u"recipes", GO_REGION).add(recipeList);
  // One pixel column for each chart point, drawn in system memory. The device texture starts out
  // empty and is created by drawChart once there is a device.
  chart.mustCreate(PriceChartPoints, PriceChartPoints, 1, R8G8B8A8, IMAGE_SOFT, 1);
  chart.clear();
  chartTexture.del();
  get<Button>(u"new", GO_BUTTON).func([](void *w) { openEditorDialog(Self<GUI_EditorResources>(w).get(u"nr", GO_WINDOW)); }, this);
  get<Button>(u"addR", GO_BUTTON).func([](void *w) { Self<GUI_EditorResources>(w).onAdd(); }, this);
  get<Button>(u"remove", GO_BUTTON).func([](void *w) { Self<GUI_EditorResources>(w).onRemove(); }, this);
  get<Button>(u"addD", GO_BUTTON).func([](void *w) { Self<GUI_EditorResources>(w).onDefault(); }, this);
  get(u"icon", GO_IMAGE);
  get(u"chart", GO_IMAGE);
  get(u"test", GO_TEXT);
  get(u"recNum", GO_TEXT);
  get(u"nr", GO_TEXTLINE);
  get<Button>(u"changeImg", GO_BUTTON).func([](void *w) { Self<GUI_EditorResources>(w).onChangeImage(); }, this);
  for (const Char *name : {u"name", u"key", u"uRec", u"fresh", u"price"})
    get<TextLine>(name, GO_TEXTLINE).func([](void *w) { Self<GUI_EditorResources>(w).onField(); }, this);
  get<CheckBox>(u"lock", GO_CHECKBOX).func([](void *w) { Self<GUI_EditorResources>(w).onField(); }, this);
  get<TextBox>(u"groups", GO_TEXTBOX).func([](void *w) { Self<GUI_EditorResources>(w).onField(); }, this);
  get<Button>(u"smooth", GO_BUTTON).func([](void *w) { Self<GUI_EditorResources>(w).onSmooth(); }, this);
  get<Button>(u"median", GO_BUTTON).func([](void *w) { Self<GUI_EditorResources>(w).onLevel(); }, this);
  get<Button>(u"clear", GO_BUTTON).func([](void *w) { Self<GUI_EditorResources>(w).onClear(); }, this);
  get(u"nr", GO_WINDOW).hide();
  copy.setup(1, -1, CacheRef<Image>(), UID());
  hide();
}

void GUI_EditorResources::open() {
  get(u"", GO_WINDOW).show();
  fillResources();
}

void GUI_EditorResources::commit() { commitWorkingCopy(scenario.resources, copy); }

void GUI_EditorResources::fillResources() {
  rows.clear();
  for (Int i = 0; i < scenario.resources.count(); ++i) BaseResources::toListElm(rows.New(), &scenario.resources[i]);
  list.setData(rows);
}

void GUI_EditorResources::refresh() {
  commit();
  get<GuiImage>(u"icon", GO_IMAGE).image = copy.icon;
  // A resource's name is looked up by its key and is not a field of the copy; apply writes a
  // changed one to the language texts.
  get<TextLine>(u"name", GO_TEXTLINE).set(resourceDisplayName(copy.key), QUIET);
  get<TextLine>(u"key", GO_TEXTLINE).set(copy.key, QUIET);
  get<TextLine>(u"uRec", GO_TEXTLINE).set(copy.uRec, QUIET);
  get<TextLine>(u"fresh", GO_TEXTLINE).set(FormatInt(copy.fresh), QUIET);
  get<TextLine>(u"price", GO_TEXTLINE).set(Real(copy.price, 1), QUIET);
  get<CheckBox>(u"lock", GO_CHECKBOX).set(copy.lock != 0, QUIET);
  // Drawn before the image is assigned, because the first drawing may create the texture that
  // shownChart then prefers.
  drawChart();
  get<GuiImage>(u"chart", GO_IMAGE).image.set(&shownChart());
  // Collected again at each refresh, so the list and its count follow the current key and the
  // current recipes. The entries are copies, and the list never touches the catalogue.
  usingRecipes.clear();
  for (Int i = 0; i < scenario.recipes.count(); ++i)
    if (scenario.recipes[i].usesIngredient(copy.key)) usingRecipes.New() = scenario.recipes[i];
  recipeList.setData(usingRecipes);
  get<Text>(u"recNum", GO_TEXT).set(String(u"Used in ") + usingRecipes.count() + u" recipes.");
  get<TextBox>(u"groups", GO_TEXTBOX).set(Joined(copy.groups));
}

void GUI_EditorResources::drawChart() {
  // The loops below index the full number of points, so a chart of another length is not drawn and
  // the previous picture stays. The length is tested first, so the image is not left locked on
  // that way out.
  if (copy.chart.count() != PriceChartPoints || !chart.lock(LOCK_WRITE)) return;
  const Calendar &calendar = scenario.calendar;
  const Int days = calendar.yearLength;
  const Color factor(255, 255, 255, 128), odd(255, 0, 0, 255), even(255, 128, 0, 255), line(0, 128, 255, 255);
  for (Int x = 0; x < PriceChartPoints; ++x) {
    // Spreads the year over the columns: with 365 days and 100 points, column 50 falls on day 182.
    // The product is taken in Long so that it cannot overflow Int. Column 0 would give day 0, and
    // the next line raises it to 1, the first day of the year.
    Int day = Int(Long(x) * days / PriceChartPoints);
    if (day < 1) day = 1;
    GameDate date;
    date.fromDayOfYear(day, calendar);
    // Odd and even months get different colors, which makes the month borders visible behind the
    // curve.
    const Color &month = (date.month & 1) ? odd : even;
    // Row 50 is the line for the factor 1. Otherwise a row above the curve's value, counted from
    // the top, takes the factor color and the rest shows the month: a value of 1.5 reaches 75, so
    // rows 0 to 74 are filled except for the line at 50.
    for (Int y = 0; y < PriceChartPoints; ++y)
      chart.color(x, y, y == 50 ? line : (copy.chart[x] * 50 > Flt(y) ? factor : month));
  }
  chart.unlock();
  // The device copy takes the pixels again after every unlock.
  if (!Display::device) return;
  // Created at the first drawing with a device and reused afterwards. If creation fails, the
  // function ends here and shownChart keeps giving the image in system memory.
  if (!chartTexture.is() && !chartTexture.createTry(PriceChartPoints, PriceChartPoints, 1, R8G8B8A8, IMAGE_2D, 1, false))
    return;
  chartTexture.setMipData(chart.softData(), Int(chart.levelPitch(0)), 0, 0);
}

Image &GUI_EditorResources::shownChart() { return chartTexture.is() ? chartTexture : chart; }

void GUI_EditorResources::update() {
  // Works only while the mouse button is held and the copy has a full chart, because the stroke
  // below writes to points by index.
  if (!Mouse.b(1) || copy.chart.count() != PriceChartPoints) return;
  GuiImage &image = get<GuiImage>(u"chart", GO_IMAGE);
  // A hidden chart is not painted: the drag belongs to whatever lies under the mouse.
  if (GUI.litObject != &image || !image.visibleOnScreen()) return;
  const Rect s = image.screenRect(), r = image.rect_;
  const Vec2 m = Mouse.position;
  // Besides a pointer outside the chart, this turns away a rect without width or height, by which
  // the next lines divide.
  if (m.x < s.min.x || m.x > s.max.x || m.y < s.min.y || m.y > s.max.y || r.w() <= 0 || r.h() <= 0) return;
  // A quarter of the way across gives point 25. The right edge itself gives 100, one past the last
  // point, which the clamp in the loop brings back.
  const Int index = Int((m.x - s.min.x) * 100 / r.w());
  // Values grow downwards, from 0 at the top edge through 1 in the middle to 2 at the bottom,
  // matching the rows painted by drawChart.
  const Flt value = (m.y - s.max.y) * -2 / r.h();
  const Flt dx = Mouse.delta.x;
  // A quick stroke covers several points in one update. With a width of 0.5 and a movement of
  // 0.0625 this gives 7 points; at index 40, moving right, the loop sets points 34 to 40 to the
  // same value. A mouse at rest sets one.
  const Int count = Int(std::fabs(dx * 50 / r.w()) + 1);
  const Int sign = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
  for (Int k = count - 1; k >= 0; --k) {
    Int at = index - k * sign;
    // The points trailing behind the pointer can fall outside the chart near its edges, so each
    // index is limited to the valid range.
    at = at < 0 ? 0 : (at > PriceChartPoints - 1 ? PriceChartPoints - 1 : at);
    copy.chart[at] = value;
  }
  get<Text>(u"test", GO_TEXT).set(FormatInt(index) + u" : " + Real(value, 3));
  drawChart();
  // Assigned again because drawChart may just have created the texture; until then the image
  // pointed at the one in system memory.
  image.image.set(&shownChart());
}

void GUI_EditorResources::onSelect() {
  // Stores the form into the old copy before the selection replaces it.
  apply();
  if (selectWorkingCopy(Selected(list), scenario.resources, copy) && copy.chart.count() != PriceChartPoints) {
    // The tools and the drawing take 100 points: a record never set up gets a neutral chart.
    copy.chart.clear();
    // A factor of 1 at each point means an unchanged price all through the year.
    for (Int i = 0; i < PriceChartPoints; ++i) copy.chart.add(1.0f);
  }
  refresh();
}

void GUI_EditorResources::onAdd() {
  TextLine &line = get<TextLine>(u"nr", GO_TEXTLINE);
  if (line.text.is()) {
    // The record is copied and the copy is set up; refresh then commits it, which is how the
    // values reach the catalogue. An empty key creates nothing.
    copy = createRecord(scenario.resources, line.text);
    copy.setup(1, 1, CacheRef<Image>(), UID());
    // The form shows the copy it now edits: an apply of the old form would write the resource
    // left over it.
    refresh();
  }
  fillResources();
  get(u"nr", GO_WINDOW).hide();
}

void GUI_EditorResources::onRemove() {
  if (const ListElm *row = Selected(list)) scenario.resources.removeKey(String(row->key));
  fillResources();
}

void GUI_EditorResources::onDefault() {
  buildResources(scenario);
  fillResources();
}

void GUI_EditorResources::onChangeImage() {
  // The edits in the form are stored before the picker takes over.
  apply();
  imagePicker.pickImage(copy.icon, this);
}

void GUI_EditorResources::apply() {
  // As with the recipes, the form is ignored once the copy's resource has left the catalogue.
  if (!scenario.resources.find(copy.key)) return;
  // Taken before the rename, while copy.key is still the one the name is stored under.
  const String oldName = String(u"resources.") + copy.key;
  if (renameWorkingCopy(scenario.resources, copy, get<TextLine>(u"key", GO_TEXTLINE).text)) {
    if (const LangEntry *t = langTexts.map.find(oldName)) {
      // A copy, since removing the old entry would take the text t points at with it.
      const String text = t->text;
      langTexts.map.removeKey(oldName);
      langTexts.set(String(u"resources.") + copy.key, text, false);
    }
    fillResources();
  }
  const String &name = get<TextLine>(u"name", GO_TEXTLINE).text;
  // The name is written to the language texts under the resource's key, such as "resources.salt"
  // for the key "salt", and only when it differs from the one displayed.
  if (formChanged(resourceDisplayName(copy.key), name)) langTexts.set(String(u"resources.") + copy.key, name, false);
  const String &uRec = get<TextLine>(u"uRec", GO_TEXTLINE).text;
  if (formChanged(copy.uRec, uRec)) copy.uRec = Real(ParseFloat(uRec()), 3);
  const String &fresh = get<TextLine>(u"fresh", GO_TEXTLINE).text;
  if (formChanged(FormatInt(copy.fresh), fresh)) copy.fresh = ParseInt(fresh());
  const String &price = get<TextLine>(u"price", GO_TEXTLINE).text;
  if (formChanged(Real(copy.price, 1), price)) copy.price = ParseFloat(price());
  copy.lock = get<CheckBox>(u"lock", GO_CHECKBOX).on ? 1 : 0;
  const String &groups = get<TextBox>(u"groups", GO_TEXTBOX).text;
  if (formChanged(Joined(copy.groups), groups)) {
    copy.groups.clear();
    String part;
    // Runs one step past the last character so that the final part is added without a comma after
    // it. The end is tested first, which keeps groups[i] within the text. "meat , dry" gives
    // "meat" and "dry", the spaces being trimmed.
    for (Int i = 0; i <= groups.length(); ++i) {
      if (i == groups.length() || groups[i] == u',') {
        copy.groups.add(part.trim());
        part.clear();
      } else {
        part.pushChar(groups[i]);
      }
    }
  }
  commit();
}

void GUI_EditorResources::onField() {
  apply();
  refresh();
}

void GUI_EditorResources::onSmooth() {
  apply();
  if (copy.chart.count() != PriceChartPoints) return;
  // The results go into a separate array: written in place, each point would be averaged with a
  // left neighbour that had already been smoothed.
  Flt next[PriceChartPoints];
  // Each point becomes the average of itself and its two neighbours, so 1, 1, 4 gives about 2 in
  // the middle. The chart is treated as a ring in which the last point adjoins the first, so the
  // turn of the year is smoothed too. Adding the length before the modulo keeps the left index
  // from going negative at point 0.
  for (Int i = 0; i < PriceChartPoints; ++i)
    next[i] = (copy.chart[(i + PriceChartPoints - 1) % PriceChartPoints] + copy.chart[i] +
               copy.chart[(i + 1) % PriceChartPoints]) *
              0.333333f;
  for (Int i = 0; i < PriceChartPoints; ++i) copy.chart[i] = next[i];
  drawChart();
}

void GUI_EditorResources::onLevel() {
  apply();
  Flt sum = 0;
  for (Flt v : copy.chart) sum += v;
  // Moves the whole curve so that its mean becomes 1 and its shape stays. A sum of 120 is a mean
  // of 1.2, so each point drops by 0.2. The factor 0.01 assumes a chart of 100 points.
  const Flt shift = 1 - sum * 0.01f;
  for (Flt &v : copy.chart) v += shift;
  drawChart();
}

void GUI_EditorResources::onClear() {
  apply();
  // Flattens the values but keeps the number of points, which the drawing and the mouse strokes
  // depend on.
  for (Flt &v : copy.chart) v = 1.0f;
  drawChart();
}

// ------------------------------------------------------------------------------------------
// Shop objects.

void GUI_EditorObjects::create() {
  Load(*this, AssetIds::Gui::EditorObjects);
  Columns(objectList,
          {ImageColumn(offsetof(ListElm, image), 0.05f, u"Icon"), TextColumn(offsetof(ListElm, text), 0.4f, u"Name")},
          true);
  get(u"o", GO_REGION).add(objectList);
  objectList.func([](void *w) { Self<GUI_EditorObjects>(w).onSelect(); }, this);
  // The level column shows text2, which fillTraits fills with the trait's level as a number.
  Columns(traitList,
          {ImageColumn(offsetof(ListElm, image), 0.05f, u"Icon"), TextColumn(offsetof(ListElm, key), 0.45f, u"Key"),
           TextColumn(offsetof(ListElm, text2), 0.05f, u"Lvl")},
          true);
  get(u"objectTraits", GO_REGION).add(traitList);
  for (const Char *name : {u"nameT", u"valueT"}) get(name, GO_TEXTLINE);
  get(u"icon", GO_IMAGE);
  // These fields only store the form and do not fill it again, unlike the other two editors'
  // fields.
  for (const Char *name : {u"key", u"name", u"price", u"style", u"sTime"})
    get<TextLine>(name, GO_TEXTLINE).func([](void *w) { Self<GUI_EditorObjects>(w).apply(); }, this);
  get<CheckBox>(u"locked", GO_CHECKBOX).func([](void *w) { Self<GUI_EditorObjects>(w).apply(); }, this);
  for (const Char *name : {u"groups", u"scriptCreate", u"scriptUpdate", u"scriptRemove"})
    get<TextBox>(name, GO_TEXTBOX).func([](void *w) { Self<GUI_EditorObjects>(w).apply(); }, this);
  get<Button>(u"addT", GO_BUTTON).func([](void *w) { Self<GUI_EditorObjects>(w).onAddTrait(); }, this);
  get<Button>(u"confirmT", GO_BUTTON).func([](void *w) { Self<GUI_EditorObjects>(w).onConfirmTrait(); }, this);
  get<Button>(u"cancelT", GO_BUTTON).func([](void *w) { Self<GUI_EditorObjects>(w).get(u"editTrait", GO_WINDOW).hide(); }, this);
  get<Button>(u"lockAll", GO_BUTTON).func([](void *w) { Self<GUI_EditorObjects>(w).onLockAll(true); }, this);
  get<Button>(u"unlockAll", GO_BUTTON).func([](void *w) { Self<GUI_EditorObjects>(w).onLockAll(false); }, this);
  get<Button>(u"default", GO_BUTTON).func([](void *w) { Self<GUI_EditorObjects>(w).onDefault(); }, this);
  get<Button>(u"update", GO_BUTTON).func([](void *w) { Self<GUI_EditorObjects>(w).onUpdate(); }, this);
  get(u"editTrait", GO_WINDOW).hide();
  fillObjects();
  hide();
}

void GUI_EditorObjects::open() {
  get(u"", GO_WINDOW).show();
  fillObjects();
  fillTraits();
}

void GUI_EditorObjects::commit() {
  // Furniture is searched by each entry's key, and several entries may share one. All matches
  // receive the whole copy, so they are identical afterwards.
  for (Int i = scenario.furniture.count() - 1; i >= 0; --i)
    if (Equal(scenario.furniture[i].key, copy.key)) scenario.furniture[i] = copy;
}

void GUI_EditorObjects::apply() {
  // Collects whether the copy's object is still in the furniture. Without a match, or with an
  // empty key, the form belongs to nothing and is not read.
  Bool stored = false;
  for (const ObjectBase &o : scenario.furniture) stored |= Equal(o.key, copy.key);
  if (!stored || !copy.key.is()) return;
  // A new key renames every definition of the copy's key, unless another object holds it.
  const String &typed = get<TextLine>(u"key", GO_TEXTLINE).text;
  // Also becomes true when the typed key is the object's own, so leaving the key field alone
  // renames nothing.
  Bool taken = false;
  for (const ObjectBase &o : scenario.furniture) taken |= Equal(o.key, typed);
  if (typed.is() && !Equal(typed, copy.key) && !taken) {
    for (ObjectBase &o : scenario.furniture)
      if (Equal(o.key, copy.key)) o.key = typed;
    // The copy has to take the new key together with the entries, since commit below finds them by
    // it.
    copy.key = typed;
    fillObjects();
  }
  copy.name = get<TextLine>(u"name", GO_TEXTLINE).text;
  const String &price = get<TextLine>(u"price", GO_TEXTLINE).text;
  // Parsed only when the text differs from the price on display, so an untouched field leaves the
  // number as it is.
  if (formChanged(FormatInt(copy.price), price)) copy.price = ParseInt(price());
  copy.locked = get<CheckBox>(u"locked", GO_CHECKBOX).on ? 1 : 0;
  copy.groups = get<TextBox>(u"groups", GO_TEXTBOX).text;
  copy.style = get<TextLine>(u"style", GO_TEXTLINE).text;
  const String &sTime = get<TextLine>(u"sTime", GO_TEXTLINE).text;
  if (formChanged(String() + copy.sTime, sTime)) copy.sTime = ParseFloat(sTime());
  copy.scriptCreate = get<TextBox>(u"scriptCreate", GO_TEXTBOX).text;
  copy.scriptUpdate = get<TextBox>(u"scriptUpdate", GO_TEXTBOX).text;
  copy.scriptRemove = get<TextBox>(u"scriptRemove", GO_TEXTBOX).text;
  commit();
}

void GUI_EditorObjects::fillObjects() {
  objectRows.clear();
  // The last definition comes first in the list.
  for (Int i = scenario.furniture.count() - 1; i >= 0; --i) ObjectBase::fillListRow(objectRows.New(), &scenario.furniture[i]);
  objectList.setData(objectRows);
}

void GUI_EditorObjects::fillTraits() {
  traitRows.clear();
  // The trait's map key serves as the row's text and its key alike; the icon comes from the trait
  // itself.
  for (Int i = copy.objectTraits.count() - 1; i >= 0; --i) {
    const ObjectTrait &trait = copy.objectTraits[i];
    ListElm &row = traitRows.New();
    row.set(copy.objectTraits.key(i), trait.icon, copy.objectTraits.key(i));
    row.text2 = FormatInt(trait.level);
  }
  traitList.setData(traitRows);
}

void GUI_EditorObjects::refresh() {
  // Only fills the form and the lists. Unlike the refresh of the other two editors it does not
  // commit, so the copy must be stored beforehand, as onSelect does through apply.
  get<TextLine>(u"key", GO_TEXTLINE).set(copy.key, QUIET);
  get<TextBox>(u"groups", GO_TEXTBOX).set(copy.groups, QUIET);
  get<TextLine>(u"name", GO_TEXTLINE).set(copy.name, QUIET);
  get<GuiImage>(u"icon", GO_IMAGE).image = copy.icon;
  get<TextLine>(u"price", GO_TEXTLINE).set(FormatInt(copy.price), QUIET);
  get<CheckBox>(u"locked", GO_CHECKBOX).set(copy.locked != 0, QUIET);
  get<TextLine>(u"style", GO_TEXTLINE).set(copy.style, QUIET);
  get<TextLine>(u"sTime", GO_TEXTLINE).set(String() + copy.sTime, QUIET);
  get<TextBox>(u"scriptCreate", GO_TEXTBOX).set(copy.scriptCreate, QUIET);
  get<TextBox>(u"scriptUpdate", GO_TEXTBOX).set(copy.scriptUpdate, QUIET);
  get<TextBox>(u"scriptRemove", GO_TEXTBOX).set(copy.scriptRemove, QUIET);
  fillObjects();
  fillTraits();
}

void GUI_EditorObjects::onSelect() {
  // Saves the object edited so far before the copy is overwritten by the selected one.
  apply();
  // The loop does not stop at a match, so when several definitions share the key, the one nearest
  // the start of the furniture ends up in the copy. With no row selected the copy stays.
  if (const ListElm *row = Selected(objectList))
    for (Int i = scenario.furniture.count() - 1; i >= 0; --i)
      if (Equal(scenario.furniture[i].key, row->key)) copy = scenario.furniture[i];
  refresh();
}

void GUI_EditorObjects::onAddTrait() {
  // Stores the form before the trait window opens, because onConfirmTrait later commits the copy
  // without reading the form.
  apply();
  openEditorDialog(get(u"editTrait", GO_WINDOW));
}

void GUI_EditorObjects::onConfirmTrait() {
  constexpr Int MostTraits = 6;
  const String key = get<TextLine>(u"nameT", GO_TEXTLINE).text;
  // Only a trait the catalogue knows has icons to show; the level stays within them.
  if (copy.objectTraits.count() < MostTraits && objectTraitCatalogue.find(key)) {
    // Confirming a trait the object already has changes its level instead of adding a second one.
    ObjectTrait &trait = *copy.objectTraits.getOrCreate(key);
    trait.name = key;
    trait.setLevel(ParseInt(get<TextLine>(u"valueT", GO_TEXTLINE).text()));
  }
  fillTraits();
  get(u"editTrait", GO_WINDOW).hide();
  // A direct commit is enough, as the traits live in the copy and are not among the fields that
  // apply reads.
  commit();
}

void GUI_EditorObjects::onLockAll(Bool locked) {
  for (ObjectBase &o : scenario.furniture) o.locked = locked ? 1 : 0;
  fillObjects();
}

void GUI_EditorObjects::onDefault() {
  buildFurnitureCatalogue(scenario);
  fillObjects();
}

void GUI_EditorObjects::onUpdate() { rebuildKeepingLocks(); }
