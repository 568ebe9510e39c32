// The world-map editor's property windows: a location, a marker, a road and a resource zone,
// each edited in place in the map that the scenario holds.
#include "game/editor/editor_map_items.h"

#include <algorithm>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "engine/math/random.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/editor/editor_lists.h"
#include "game/editor/editor_windows.h"
#include "game/editor/image_picker.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"

using namespace Ko;
using namespace EditorLists;

// Holds the four property windows that edit a location, a marker, a road or a resource zone
// directly in the scenario's map. Opening a window stores a pointer into the map, and refresh
// copies the record into the controls with QUIET, so filling the form does not run the edit
// callbacks. A user's edit comes back through a callback that gets the window as a void pointer,
// checks that the map still holds the record, and writes to it. The location window writes its
// whole form at once through apply, while the other three mostly write one field per control. The
// marker and road windows also share a colour picker through MapColorWindow. The create methods
// must run before the show functions can open anything.
GUI_EditorMapLocation guiEditorMapLocation;
GUI_EditorMapMarker guiEditorMapMarker;
GUI_EditorMapPath guiEditorMapPath;
GUI_EditorMapZone guiEditorMapZone;

namespace {
// These are values of modeEditorMap.tool, so they must stay equal to the numbers the map editor
// mode uses for the same tools.
constexpr Int LinkTool = 6, SelectTool = 1;

// The pointer must have been registered as exactly this window type, because a cast from void
// cannot check or adjust it.
template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }
LocalMap &WorldMap() { return scenario.localMap; }

// A record the map no longer holds (removed, or its container grown since) is forgotten before
// anything writes through it.
Bool Holds(const Location *l) { return l && WorldMap().locations.validIndex(l) >= 0; }
// The overloads differ by record type, which lets the Live template pick the right container for
// whichever item its window has.
Bool Holds(const Marker *m) { return m && WorldMap().markers.index(m) >= 0; }
Bool Holds(const MapPath *p) { return p && WorldMap().paths.owns(p); }
Bool Holds(const Zone *z) { return z && WorldMap().zones.index(z) >= 0; }
// Handlers that write to the location call this first. A stale pointer is set to null here, so
// later calls stop at the null test. It is separate from Live because this window names its field
// location, not item.
Bool LiveLocation(GUI_EditorMapLocation &w) {
  if (Holds(w.location)) return true;
  w.location = nullptr;
  return false;
}
// Serves the marker, road and zone windows, whose record pointer is called item.
template <typename W> Bool Live(W &w) {
  if (Holds(w.item)) return true;
  w.item = nullptr;
  return false;
}

// The columns read their cells by byte offset inside ListElm, so a list set up here must be given
// ListElm rows.
void IconNameColumns(List<ListElm> &list) {
  Columns(list, {ImageColumn(offsetof(ListElm, image), 0.075f, u"Icon"),
                 TextColumn(offsetof(ListElm, text), 0.3f, u"Name")});
}

Flt SliderValue(GuiObjs &w, const Char *name) { return w.get<Slider>(name, GO_SLIDER).value; }

// The location's flags by their boxes; "hidden" shows the shown flag turned over.
struct LocationFlag {
  const Char *name;
  // A pointer to member, so one loop can read or write any of the flags on whichever location is
  // open.
  Byte Location::*field;
  // True when a checked box means a zero field. With visible = 1 the "hidden" box gets (1 != 0) !=
  // true, which is off; checking it stores 0 in visible.
  Bool inverted;
};
// The table drives the binding in create, the display in refresh and the write in apply, so a new
// flag needs one row here and a check box of that name in the layout.
const LocationFlag LocationFlags[] = {
    {u"hidden", &Location::visible, true},          {u"locked", &Location::locked, false},
    {u"tr", &Location::tradeRoadOpen, false},       {u"shop", &Location::shop, false},
    {u"town", &Location::town, false},              {u"randomRecipeSet", &Location::randomRecipe, false},
    {u"randomObjectSet", &Location::randomFurniture, false},
};

// The key of the icon dictionary's entry that shows the image; empty for none.
String IconKeyOf(const CacheRef<Image> &image) {
  if (!image.is()) return String();
  const UID id = image.id();
  // A linear search by image id. When several entries share one image, the first key is the one
  // shown.
  for (Int i = 0; i < scenario.icons.count(); ++i)
    if (scenario.icons[i].imageId == id) return scenario.icons.key(i);
  return String();
}
// Shown without a callback: opening a record never rewrites it, so a value outside the slider's
// span (a zone dragged wider than 2, a road loaded denser than 100) stays as it is.
void ShowSlider(GuiObjs &w, const Char *name, Flt s) { w.get<Slider>(name, GO_SLIDER).set(s, QUIET); }
}  // namespace

// ------------------------------------------------------------------------------------------
// Location.

void GUI_EditorMapLocation::create() {
  location = nullptr;
  Load(*this, AssetIds::Gui::EditorMapLocation);
  // Controls can be fetched only after Load has built them from the layout.
  Window &main = get<Window>(u"", GO_WINDOW);
  main.buttons[2].func(hideWindowCallback, this);
  main.buttons[2].show();

  // Here the offsets are those of MarketEntry, so this list takes the resources rows and not
  // ListElm rows like the other three.
  Columns(resourceList, {ImageColumn(offsetof(MarketEntry, icon), 0.1f, u"Icon"),
                         TextColumn(offsetof(MarketEntry, text), 0.3f, u"Name"),
                         ListColumn(MEMBER_REAL, offsetof(MarketEntry, total), sizeof(Flt), 0.15f, String(u"Name"))});
  get(u"res", GO_REGION).add(resourceList);
  IconNameColumns(linkList);
  get(u"ll", GO_REGION).add(linkList);
  IconNameColumns(influenceList);
  get(u"influance", GO_REGION).add(influenceList);
  IconNameColumns(chooserList);
  get(u"radd", GO_REGION).add(chooserList);
  chooserList.func([](void *w) { Self<GUI_EditorMapLocation>(w).onChooserRow(); }, this);

  // The lambdas passed in capture nothing, which lets them convert to a plain callback; the window
  // reaches them through the registered pointer instead.
  auto button = [this](const Char *name, GuiCallback call) { get<Button>(name, GO_BUTTON).func(call, this); };
  // These lines share one callback because apply reads the whole form, whichever control was
  // changed.
  for (const Char *name : {u"id", u"name", u"nation", u"iconL", u"rec"})
    get<TextLine>(name, GO_TEXTLINE).func([](void *w) { Self<GUI_EditorMapLocation>(w).apply(); }, this);
  get<TextLine>(u"fur", GO_TEXTLINE).func([](void *w) { Self<GUI_EditorMapLocation>(w).onField(); }, this);
  get(u"radd", GO_TEXTLINE);
  get<TextBox>(u"desc", GO_TEXTBOX).func([](void *w) { Self<GUI_EditorMapLocation>(w).apply(); }, this);
  get(u"icon", GO_IMAGE);
  get(u"rec", GO_IMAGE);
  for (const LocationFlag &f : LocationFlags)
    get<CheckBox>(f.name, GO_CHECKBOX).func([](void *w) { Self<GUI_EditorMapLocation>(w).apply(); }, this);

  button(u"random_name", [](void *w) { Self<GUI_EditorMapLocation>(w).onRandomName(); });
  button(u"yorevale", [](void *w) { Self<GUI_EditorMapLocation>(w).onNation(u"Yorevale"); });
  button(u"sambria", [](void *w) { Self<GUI_EditorMapLocation>(w).onNation(u"Sambria"); });
  button(u"untermarch", [](void *w) { Self<GUI_EditorMapLocation>(w).onNation(u"Untermarch"); });
  button(u"choose", [](void *w) { Self<GUI_EditorMapLocation>(w).onChoose(); });
  // The name "radd" is used for a window, a region, a text line and a button. The GO_ type in the
  // call decides which one is meant.
  button(u"radd", [](void *w) { Self<GUI_EditorMapLocation>(w).onSetRecipe(); });
  button(u"randomR", [](void *w) { Self<GUI_EditorMapLocation>(w).onRandomRecipe(); });
  button(u"gen", [](void *w) { Self<GUI_EditorMapLocation>(w).onRewards(); });
  button(u"sat", [](void *w) { Self<GUI_EditorMapLocation>(w).onHome(); });
  button(u"clearL", [](void *w) { Self<GUI_EditorMapLocation>(w).onClearLinks(); });
  button(u"autoL", [](void *w) { Self<GUI_EditorMapLocation>(w).onAutoLinks(); });
  button(u"addL", [](void *w) { Self<GUI_EditorMapLocation>(w).onLinkTool(); });

  get(u"radd", GO_WINDOW).hide();
  get(u"cmd", GO_WINDOW).hide();
  hide();
}

// A pointer the map does not hold is treated like null: the window is hidden and nothing is kept.
void GUI_EditorMapLocation::open(Location *place) {
  location = Holds(place) ? place : nullptr;
  if (!location) {
    hide();
    return;
  }
  get(u"", GO_WINDOW).show();
  refillInfluence();
  refresh();
}

// Without a location the rows are still cleared and handed to the list, so the previous location's
// rewards do not stay on view.
void GUI_EditorMapLocation::refillInfluence() {
  influenceRows.clear();
  if (location)
    for (const InfluenceReward &r : location->influenceRewards) {
      ListElm &row = influenceRows.New();
      row.text = r.text;
      row.image = r.icon;
      row.number = r.kind;
    }
  influenceList.setData(influenceRows);
}

// Besides filling the controls this rebuilds the location's market, so it changes the record too.
// Text typed but not yet applied is overwritten, which is why onField and onNation call apply
// before it.
void GUI_EditorMapLocation::refresh() {
  if (!LiveLocation(*this)) return;
  Location &l = *location;
  get<TextLine>(u"id", GO_TEXTLINE).set(l.key, QUIET);
  // These copies are the baseline that apply compares the lines with, so they must be taken from
  // the same texts that the controls receive below.
  shownNameText = shownName();
  shownDescText = shownDesc();
  get<TextLine>(u"name", GO_TEXTLINE).set(shownNameText, QUIET);
  get<GuiImage>(u"icon", GO_IMAGE).image = l.icon;
  get<TextLine>(u"iconL", GO_TEXTLINE).set(IconKeyOf(l.icon), QUIET);
  get<TextBox>(u"desc", GO_TEXTBOX).set(shownDescText, QUIET);
  // Every box from the location: left stale, one would show the previous location's flag.
  for (const LocationFlag &f : LocationFlags)
    get<CheckBox>(f.name, GO_CHECKBOX).set((l.*f.field != 0) != f.inverted, QUIET);

  get<TextLine>(u"rec", GO_TEXTLINE).set(l.recipe, QUIET);
  get<TextLine>(u"fur", GO_TEXTLINE).set(l.furniture, QUIET);
  get<TextLine>(u"nation", GO_TEXTLINE).set(l.nation, QUIET);
  get<Button>(u"addL", GO_BUTTON).set(modeEditorMap.tool == LinkTool, QUIET);

  GuiImage &recipeImage = get<GuiImage>(u"rec", GO_IMAGE);
  // A recipe key that the catalogue lacks clears the picture, so the previous location's recipe
  // image does not remain.
  if (const Recipe *r = scenario.recipes.find(l.recipe)) recipeImage.image = r->icon;
  else recipeImage.image.clear();

  // The market is rebuilt before it is copied, so the list shows current totals.
  l.rebuildMarket();
  resources.clear();
  for (Int i = 0; i < l.market.count(); ++i) resources.add(l.market[i]);
  // Sorting the copy leaves the order of the location's own market alone. Largest totals come
  // first and ties keep their market order: totals 2, 5, 2 become 5, 2, 2 with the two 2s in their
  // old order.
  std::stable_sort(resources.begin(), resources.end(),
                   [](const MarketEntry &a, const MarketEntry &b) { return a.total > b.total; });
  resourceList.setData(resources);

  linkRows.clear();
  // Links are listed from last to first, so stored A, B, C appear as C, B, A.
  for (Int i = l.linkedLocations.count() - 1; i >= 0; --i) {
    ListElm &row = linkRows.New();
    row.text = row.key = l.linkedLocations[i];
  }
  linkList.setData(linkRows);
  refillInfluence();
}

// The designer's own texts when written, else the language texts of the key.
String GUI_EditorMapLocation::shownName() const {
  // Needs a location, since the pointer is not tested here; refresh calls this after its own
  // check.
  return location->nameText.is() ? location->nameText : langTexts.get(String(u"location.") + location->key, false);
}
String GUI_EditorMapLocation::shownDesc() const {
  return location->descText.is() ? location->descText
                                  : langTexts.get(String(u"location.") + location->key + u"Desc", false);
}

// Writes the whole form to the record, so the controls must already show this location. A handler
// that sets a field directly must call this before its change, or the old control text would
// overwrite the new value.
void GUI_EditorMapLocation::apply() {
  if (!LiveLocation(*this)) return;
  Location &l = *location;
  // Only a line the designer changed since the refresh writes his own text.
  const String &name = get<TextLine>(u"name", GO_TEXTLINE).text, &desc = get<TextBox>(u"desc", GO_TEXTBOX).text;
  l.key = get<TextLine>(u"id", GO_TEXTLINE).text;
  // Suppose nameText is empty and the line shows "Port" from the language texts. Clicking a flag
  // box runs this method, but the line still equals the baseline, so nameText stays empty and the
  // name keeps following the language texts.
  if (formChanged(shownNameText, name)) {
    l.nameText = name;
    l.updateName();
    // The baseline moves with the accepted text, so the next apply does not take the same text for
    // a new change.
    shownNameText = name;
  }
  if (formChanged(shownDescText, desc)) {
    l.descText = desc;
    shownDescText = desc;
  }
  // Mirrors the test in refresh: the box state is turned over for an inverted flag and stored as 0
  // or 1.
  for (const LocationFlag &f : LocationFlags)
    l.*f.field = ((get<CheckBox>(f.name, GO_CHECKBOX).on != 0) != f.inverted) ? 1 : 0;
  l.nation = get<TextLine>(u"nation", GO_TEXTLINE).text;
  l.furniture = get<TextLine>(u"fur", GO_TEXTLINE).text;
  l.recipe = get<TextLine>(u"rec", GO_TEXTLINE).text;
  const String &icon = get<TextLine>(u"iconL", GO_TEXTLINE).text;
  // The typed key is compared with the key of the current icon, so an untouched line leaves the
  // icon alone. A key with no entry, such as one half typed, also keeps the old icon and picture.
  if (formChanged(IconKeyOf(l.icon), icon))
    if (const ImageGet *entry = scenario.icons.find(icon)) {
      l.icon = entry->image();
      get<GuiImage>(u"icon", GO_IMAGE).image = l.icon;
    }
}

// The order matters: refresh first would put the record's old values over what was just typed.
void GUI_EditorMapLocation::onField() {
  apply();
  refresh();
}

// The rest of the form is saved first. A random name is given only to a location flagged as a
// shop; for others the call ends after apply.
void GUI_EditorMapLocation::onRandomName() {
  apply();
  if (!LiveLocation(*this) || !location->shop) return;
  pickRandomName(NameDatabase, location->nameText, String(u"town"));
  get<TextLine>(u"name", GO_TEXTLINE).set(location->nameText, QUIET);
}

// apply comes before the assignment because it copies the "nation" line, which still shows the old
// nation, into the record. refresh then puts the new one in the line.
void GUI_EditorMapLocation::onNation(const Char *nation) {
  if (!LiveLocation(*this)) return;
  apply();
  location->nation = nation;
  refresh();
}

// Row 0 is the random entry, so recipe i of the catalogue sits in row i + 1.
void GUI_EditorMapLocation::fillChooser() {
  chooserRows.clear();
  ListElm &random = chooserRows.New();
  random.key = u"random";
  random.text = u"Random";
  random.image.set(AssetIds::Image::random);
  for (Int i = 0; i < scenario.recipes.count(); ++i) RecipeListRow::set(chooserRows.New(), &scenario.recipes[i]);
  chooserList.setData(chooserRows);
}

void GUI_EditorMapLocation::onChoose() {
  openEditorDialog(get(u"radd", GO_WINDOW));
  fillChooser();
}

// Choosing a row only puts its key in the "radd" line. The location's recipe changes when the
// "radd" button runs onSetRecipe, so a key can also be typed by hand.
void GUI_EditorMapLocation::onChooserRow() {
  if (const ListElm *row = Selected(chooserList)) get<TextLine>(u"radd", GO_TEXTLINE).set(row->key, QUIET);
}

// The text is stored as it stands, including the key "random" from the first row. refresh then
// brings the "rec" line into step, so a later apply does not write the old recipe back.
void GUI_EditorMapLocation::onSetRecipe() {
  if (!LiveLocation(*this)) return;
  location->recipe = get<TextLine>(u"radd", GO_TEXTLINE).text;
  refresh();
  get(u"radd", GO_WINDOW).hide();
}

void GUI_EditorMapLocation::onRandomRecipe() {
  // An empty catalogue has no key to draw, so the recipe stays as it is.
  if (!LiveLocation(*this) || !scenario.recipes.count()) return;
  location->recipe = scenario.recipes.key(Int(Random(UInt(scenario.recipes.count()))));
  refresh();
}

void GUI_EditorMapLocation::onRewards() {
  if (!LiveLocation(*this)) return;
  location->buildInfluenceRewards();
  // Only the reward list depends on this change, so the rest of the form is not refilled.
  refillInfluence();
}

void GUI_EditorMapLocation::onHome() {
  if (!LiveLocation(*this)) return;
  WorldMap().homeKey = location->key;
  WorldMap().findHome();
}

void GUI_EditorMapLocation::onClearLinks() {
  if (!LiveLocation(*this)) return;
  location->linkedLocations.clear();
  refresh();
}

// Replaces the links the location had, including those made by hand, with the keys of the places
// it can reach.
void GUI_EditorMapLocation::onAutoLinks() {
  if (!LiveLocation(*this)) return;
  // The graph as the roads stand now: one built before the last road edits would link by them.
  WorldMap().buildRouteGraph();
  Memc<Location *> reached = location->reachableLocations();
  Memc<String> &links = location->linkedLocations;
  links.clear();
  // Added from last to first because refresh also lists links backwards. Reached A, B are stored
  // as B, A and shown as A, B again.
  for (Int i = reached.count() - 1; i >= 0; --i) links.add(reached[i]->key);
  refresh();
}

// Works on the mode's tool and needs no open location. From any other tool it switches to 6, and
// from 6 it goes back to 1, not to the tool used before.
void GUI_EditorMapLocation::onLinkTool() {
  Int &tool = modeEditorMap.tool;
  tool = tool == LinkTool ? SelectTool : LinkTool;
  get<Button>(u"addL", GO_BUTTON).set(tool == LinkTool, QUIET);
}

// ------------------------------------------------------------------------------------------
// The colour picker of the marker and road windows.

void MapColorWindow::makePicker() {
  // The assignment frees a picker made earlier, so calling this again does not leave two.
  picker = std::make_unique<ColorPicker>();
  picker->create(u"Picker");
  // The pointer registered here is a MapColorWindow, so the callback casts back to that type and
  // reaches the marker or road window through the virtual onPicked.
  picker->func([](void *w) { static_cast<MapColorWindow *>(w)->onPicked(); }, this);
  picker->hide();
}

void MapColorWindow::showPicker(const Color &from) {
  // The picker is null before makePicker and after release.
  if (!picker) return;
  // The picker works in linear colour while records hold sRGB, hence the conversion here and its
  // reverse in pickedColor. QUIET keeps opening the picker from counting as a choice.
  picker->setColor(SRGBToLinear(from), QUIET);
  picker->show();
  picker->activate();
}

// The picker must exist: it is used here without a test, and both onPicked methods check it before
// calling.
Color MapColorWindow::pickedColor() {
  const Vec4 &rgba = picker->rgba;
  Color c = ColorFromLinear(rgba.xyz());
  // Only the three colour channels go through the linear conversion. Alpha is not gamma coded, so
  // it is turned into its 32-bit form separately and put in afterwards.
  c.a = Color(Vec4(0, 0, 0, rgba.w)).a;
  return c;
}

void MapColorWindow::showColor(const Color &c) { get<Button>(u"color", GO_BUTTON).color = c; }

// ------------------------------------------------------------------------------------------
// Marker.

void GUI_EditorMapMarker::create() {
  item = nullptr;
  Load(*this, AssetIds::Gui::EditorMapMarker);
  get<TextLine>(u"text", GO_TEXTLINE).func([](void *w) { Self<GUI_EditorMapMarker>(w).onText(); }, this);
  get<Button>(u"color", GO_BUTTON).func([](void *w) { Self<GUI_EditorMapMarker>(w).onColorButton(); }, this);
  get<Slider>(u"size", GO_SLIDER).func([](void *w) { Self<GUI_EditorMapMarker>(w).onSize(); }, this, true);
  get<Slider>(u"show", GO_SLIDER).func([](void *w) { Self<GUI_EditorMapMarker>(w).onShow(); }, this, true);
  get<Slider>(u"show2", GO_SLIDER).func([](void *w) { Self<GUI_EditorMapMarker>(w).onShow2(); }, this, true);
  get<Button>(u"changeImg", GO_BUTTON).func([](void *w) { Self<GUI_EditorMapMarker>(w).onChangeImage(); }, this);
  get<TextLine>(u"image", GO_TEXTLINE).func([](void *w) { Self<GUI_EditorMapMarker>(w).onImageId(); }, this);
  get(u"image", GO_IMAGE);
  makePicker();
  hide();
}

// Also sets the marker's own picture, which is looked up by name in the scenario's icons. The
// image id is shown as text and plays no part in that lookup.
void GUI_EditorMapMarker::refresh() {
  if (!Live(*this)) return;
  Marker &m = *item;
  // The inverse of onSize, mapping sizes 0.1 to 1 onto 0 to 1. A size of 0.55 gives a slider at
  // 0.5, and onSize turns 0.5 back into 0.55. Change both together.
  ShowSlider(*this, u"size", (m.size - 0.1f) * 1.1111112f);
  ShowSlider(*this, u"show", m.showTo * 0.1f);
  ShowSlider(*this, u"show2", m.showFrom * 0.1f);
  get<TextLine>(u"text", GO_TEXTLINE).set(m.text, QUIET);
  showColor(m.color);
  get<TextLine>(u"image", GO_TEXTLINE).set(m.imageId.toUidText(), QUIET);
  GuiImage &image = get<GuiImage>(u"image", GO_IMAGE);
  if (const ImageGet *entry = m.name.is() ? scenario.icons.find(m.name) : nullptr) {
    m.picture = entry->image();
    image.image = m.picture;
  } else {
    // A marker with no name, or a name the icons lack, loses the picture it held, in the record as
    // well as in the window.
    m.picture.clear();
    image.image.clear();
  }
}

void GUI_EditorMapMarker::onText() {
  if (Live(*this)) item->text = get<TextLine>(u"text", GO_TEXTLINE).text;
}

void GUI_EditorMapMarker::onSize() {
  if (Live(*this)) item->size = SliderValue(*this, u"size") * 0.9f + 0.1f;
}

// The slider's 0 to 1 stands for 0 to 10. With showFrom at 5, moving "show" to 0.3 makes showTo 3
// and pulls showFrom down to 3, so the range never turns over.
void GUI_EditorMapMarker::onShow() {
  if (!Live(*this)) return;
  item->showTo = SliderValue(*this, u"show") * 10;
  if (item->showTo < item->showFrom) {
    item->showFrom = item->showTo;
    // Set without a callback, so the two handlers do not call each other.
    ShowSlider(*this, u"show2", item->showFrom * 0.1f);
  }
}

// The mirror of onShow: with showTo at 3, moving "show2" to 0.5 makes showFrom 5 and pushes showTo
// up to 5.
void GUI_EditorMapMarker::onShow2() {
  if (!Live(*this)) return;
  item->showFrom = SliderValue(*this, u"show2") * 10;
  if (item->showFrom > item->showTo) {
    item->showTo = item->showFrom;
    ShowSlider(*this, u"show", item->showTo * 0.1f);
  }
}

void GUI_EditorMapMarker::onImageId() {
  if (!Live(*this)) return;
  UID id;
  // Text that does not parse as an id gives the zero id instead of keeping the old one.
  if (!id.fromUidText(get<TextLine>(u"image", GO_TEXTLINE).text())) id.zero();
  item->imageId = id;
}

void GUI_EditorMapMarker::onChangeImage() {
  // The image picker works on the marker's icon name, the same field refresh uses to find the
  // picture, and not on the image id.
  if (Live(*this)) imagePicker.pickName(item->name, this);
}

void GUI_EditorMapMarker::onColorButton() {
  if (Live(*this)) showPicker(item->color);
}

void GUI_EditorMapMarker::onPicked() {
  // pickedColor uses the picker unchecked, so it is tested here along with the marker.
  if (!Live(*this) || !picker) return;
  item->color = pickedColor();
  showColor(item->color);
}

// ------------------------------------------------------------------------------------------
// Road.

void GUI_EditorMapPath::create() {
  item = nullptr;
  Load(*this, AssetIds::Gui::EditorMapPath);
  get<TextLine>(u"key", GO_TEXTLINE).func([](void *w) { Self<GUI_EditorMapPath>(w).onKey(); }, this);
  get<Slider>(u"density", GO_SLIDER).func([](void *w) { Self<GUI_EditorMapPath>(w).onDensity(); }, this, true);
  get<Slider>(u"size", GO_SLIDER).func([](void *w) { Self<GUI_EditorMapPath>(w).onWidth(); }, this, true);
  get<Button>(u"color", GO_BUTTON).func([](void *w) { Self<GUI_EditorMapPath>(w).onColorButton(); }, this);
  get<CheckBox>(u"hidden", GO_CHECKBOX).func([](void *w) { Self<GUI_EditorMapPath>(w).onHidden(); }, this);
  get<CheckBox>(u"water", GO_CHECKBOX).func([](void *w) { Self<GUI_EditorMapPath>(w).onWater(); }, this);
  get<Button>(u"copy", GO_BUTTON).func([](void *w) { Self<GUI_EditorMapPath>(w).onCopy(); }, this);
  get<Button>(u"paste", GO_BUTTON).func([](void *w) { Self<GUI_EditorMapPath>(w).onPaste(); }, this);
  makePicker();
  hide();
}

void GUI_EditorMapPath::refresh() {
  if (!Live(*this)) return;
  MapPath &road = *item;
  get<TextLine>(u"key", GO_TEXTLINE).set(road.name, QUIET);
  // The inverse of onDensity: densities 20 to 100 map onto 0 to 1, so 60 gives (60 - 20) * 0.0125
  // = 0.5.
  ShowSlider(*this, u"density", (road.density - 20) * 0.0125f);
  // The inverse of onWidth: dot sizes 0.5 to 2 map onto 0 to 1, so 1.25 gives 0.5.
  ShowSlider(*this, u"size", (road.dotSize - 0.5f) * 0.6666667f);
  showColor(road.color);
  get<CheckBox>(u"hidden", GO_CHECKBOX).set(road.hidden, QUIET);
  get<CheckBox>(u"water", GO_CHECKBOX).set(road.water, QUIET);
}

void GUI_EditorMapPath::onKey() {
  if (!Live(*this)) return;
  // The road is renamed when no other one holds the key.
  const String typed = get<TextLine>(u"key", GO_TEXTLINE).text;
  Map<String, MapPath> &paths = WorldMap().paths;
  // A copy of the container's key, taken before the swap changes it.
  const String old = paths.dataKey(item);
  // An empty, unchanged or taken key ends the rename here. The line keeps the typed text until the
  // next refresh.
  if (!typed.is() || Equal(typed, old, false) || paths.find(typed)) return;
  if (!paths.swapKeys(old, typed)) return;
  // The road is looked up again under its new key, so item is right even if the swap moved the
  // record. Its name field is then set to match the key.
  item = paths.find(typed);
  item->name = typed;
}

void GUI_EditorMapPath::onDensity() {
  if (!Live(*this)) return;
  item->density = SliderValue(*this, u"density") * 80 + 20;
  // The road's dots are built from its density and size, so they are made again after either one
  // changes.
  item->resample();
}

void GUI_EditorMapPath::onWidth() {
  if (!Live(*this)) return;
  item->dotSize = SliderValue(*this, u"size") * 1.5f + 0.5f;
  item->resample();
}

void GUI_EditorMapPath::onHidden() {
  if (Live(*this)) item->hidden = get<CheckBox>(u"hidden", GO_CHECKBOX).on;
}

void GUI_EditorMapPath::onWater() {
  if (Live(*this)) item->water = get<CheckBox>(u"water", GO_CHECKBOX).on;
}

// The clipboard is a full copy held by the window, so it stays usable after another road is opened
// or the source road is removed. onPaste takes only some of its fields.
void GUI_EditorMapPath::onCopy() {
  if (!Live(*this)) return;
  clipboard = *item;
  clipboardValid = true;
}

void GUI_EditorMapPath::onPaste() {
  // Until the first copy the clipboard holds a default road, whose values must not be pasted.
  if (!clipboardValid || !Live(*this)) return;
  MapPath &road = *item;
  road.density = clipboard.density;
  road.color = clipboard.color;
  road.dotSize = clipboard.dotSize;
  road.hidden = clipboard.hidden;
  road.minZoom = clipboard.minZoom;
  road.maxZoom = clipboard.maxZoom;
  // The controls show what was pasted; refresh's values need no callbacks, so nothing resamples.
  refresh();
}

void GUI_EditorMapPath::onColorButton() {
  if (Live(*this)) showPicker(item->color);
}

void GUI_EditorMapPath::onPicked() {
  if (!Live(*this) || !picker) return;
  item->color = pickedColor();
  showColor(item->color);
}

// ------------------------------------------------------------------------------------------
// Zone.

void GUI_EditorMapZone::create() {
  item = nullptr;
  Load(*this, AssetIds::Gui::EditorMapZone);
  get<Slider>(u"size", GO_SLIDER).func([](void *w) { Self<GUI_EditorMapZone>(w).onRadius(); }, this, true);
  hide();
}

void GUI_EditorMapZone::refresh() {
  // Half the radius, the inverse of onRadius: a radius of 1 sits at 0.5 and the slider's end at 1
  // means 2.
  if (Live(*this)) ShowSlider(*this, u"size", item->radius * 0.5f);
}

void GUI_EditorMapZone::onRadius() {
  if (Live(*this)) item->radius = SliderValue(*this, u"size") * 2;
}

// ------------------------------------------------------------------------------------------

void showMarkerEditor(Marker *marker) {
  // Before create has run there are no controls to fill, so the call does nothing, as in the other
  // show functions.
  if (guiEditorMapMarker.made()) openMapObjectEditor(guiEditorMapMarker, marker);
}

void showPathEditor(MapPath *road) {
  if (guiEditorMapPath.made()) openMapObjectEditor(guiEditorMapPath, road);
}

void showZoneEditor(Zone *zone) {
  if (guiEditorMapZone.made()) openMapObjectEditor(guiEditorMapZone, zone);
}

void showLocationEditor(Location *place) {
  // Uses the window's own open instead of openMapObjectEditor, because its record field is named
  // location and the pointer is checked against the map before it is stored.
  if (guiEditorMapLocation.made()) guiEditorMapLocation.open(place);
}

// Checks the map first, so the caller gets null and not a stale pointer when the location has been
// removed.
Location *openLocationInEditor() {
  return LiveLocation(guiEditorMapLocation) ? guiEditorMapLocation.location : nullptr;
}

Bool cloudsChecked() {
  // The box lives in the map window; before that window is made there is none to read.
  const EditorWindow *map = findEditorWindow(u"GUI_EditorMap");
  // A window without such a box also ends in null here, which the return below reads as unchecked.
  const CheckBox *clouds = map && map->window ? map->window->find<CheckBox>(u"clouds", GO_CHECKBOX) : nullptr;
  return clouds && clouds->on != 0;
}
