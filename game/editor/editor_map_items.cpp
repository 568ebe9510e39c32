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
#include "game/frame/editor_state.h"
#include "game/frame/lang_texts.h"
#include "game/frame/modes.h"

using namespace Ko;
using namespace EditorLists;

GUI_EditorMapLocation guiEditorMapLocation;
GUI_EditorMapMarker guiEditorMapMarker;
GUI_EditorMapPath guiEditorMapPath;
GUI_EditorMapZone guiEditorMapZone;

namespace {
constexpr Int LinkTool = 6, SelectTool = 1;

template <typename T> T &Self(void *window) { return *static_cast<T *>(window); }
LocalMap &WorldMap() { return scenario.localMap; }

// A record the map no longer holds (removed, or its container grown since) is forgotten before
// anything writes through it.
Bool Holds(const Location *l) { return l && WorldMap().locations.validIndex(l) >= 0; }
Bool Holds(const Marker *m) { return m && WorldMap().markers.index(m) >= 0; }
Bool Holds(const MapPath *p) { return p && WorldMap().paths.owns(p); }
Bool Holds(const Zone *z) { return z && WorldMap().zones.index(z) >= 0; }
Bool LiveLocation(GUI_EditorMapLocation &w) {
  if (Holds(w.location)) return true;
  w.location = nullptr;
  return false;
}
template <typename W> Bool Live(W &w) {
  if (Holds(w.item)) return true;
  w.item = nullptr;
  return false;
}

void IconNameColumns(List<ListElm> &list) {
  Columns(list, {ImageColumn(offsetof(ListElm, image), 0.075f, u"Icon"),
                 TextColumn(offsetof(ListElm, text), 0.3f, u"Name")});
}

Flt SliderValue(GuiObjs &w, const Char *name) { return w.get<Slider>(name, GO_SLIDER).value; }
// Shown without a callback: opening a record never rewrites it, so a value outside the slider's
// span (a zone dragged wider than 2, a road loaded denser than 100) stays as it is.
void ShowSlider(GuiObjs &w, const Char *name, Flt s) { w.get<Slider>(name, GO_SLIDER).set(s, QUIET); }
}  // namespace

// ------------------------------------------------------------------------------------------
// Location.

void GUI_EditorMapLocation::create() {
  location = nullptr;
  Load(*this, AssetIds::Gui::EditorMapLocation);
  Window &main = get<Window>(u"", GO_WINDOW);
  main.buttons[2].func(hideWindowCallback, this);
  main.buttons[2].show();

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

  auto line = [this](const Char *name, GuiCallback call) { get<TextLine>(name, GO_TEXTLINE).func(call, this); };
  auto button = [this](const Char *name, GuiCallback call) { get<Button>(name, GO_BUTTON).func(call, this); };
  line(u"id", [](void *w) { Self<GUI_EditorMapLocation>(w).onId(); });
  line(u"name", [](void *w) { Self<GUI_EditorMapLocation>(w).onName(); });
  line(u"nation", [](void *w) {
    GUI_EditorMapLocation &s = Self<GUI_EditorMapLocation>(w);
    if (LiveLocation(s)) s.location->nation = s.get<TextLine>(u"nation", GO_TEXTLINE).text;
  });
  line(u"fur", [](void *w) { Self<GUI_EditorMapLocation>(w).onFurniture(); });
  line(u"iconL", [](void *w) { Self<GUI_EditorMapLocation>(w).onIcon(); });
  get(u"rec", GO_TEXTLINE);
  get(u"radd", GO_TEXTLINE);
  get<TextBox>(u"desc", GO_TEXTBOX).func([](void *w) { Self<GUI_EditorMapLocation>(w).onDesc(); }, this);
  get(u"icon", GO_IMAGE);
  get(u"rec", GO_IMAGE);

  // Each box writes its flag; "hidden" is the shown flag turned over.
  struct Flag {
    const Char *name;
    GuiCallback call;
  };
  static const Flag Flags[] = {
      {u"hidden", [](void *w) { auto &s = Self<GUI_EditorMapLocation>(w);
         if (LiveLocation(s)) s.location->visible = !s.get<CheckBox>(u"hidden", GO_CHECKBOX).on; }},
      {u"locked", [](void *w) { auto &s = Self<GUI_EditorMapLocation>(w);
         if (LiveLocation(s)) s.location->locked = s.get<CheckBox>(u"locked", GO_CHECKBOX).on; }},
      {u"tr", [](void *w) { auto &s = Self<GUI_EditorMapLocation>(w);
         if (LiveLocation(s)) s.location->tradeRoadOpen = s.get<CheckBox>(u"tr", GO_CHECKBOX).on; }},
      {u"shop", [](void *w) { auto &s = Self<GUI_EditorMapLocation>(w);
         if (LiveLocation(s)) s.location->shop = s.get<CheckBox>(u"shop", GO_CHECKBOX).on; }},
      {u"town", [](void *w) { auto &s = Self<GUI_EditorMapLocation>(w);
         if (LiveLocation(s)) s.location->town = s.get<CheckBox>(u"town", GO_CHECKBOX).on; }},
      {u"randomRecipeSet", [](void *w) { auto &s = Self<GUI_EditorMapLocation>(w);
         if (LiveLocation(s)) s.location->randomRecipe = s.get<CheckBox>(u"randomRecipeSet", GO_CHECKBOX).on; }},
      {u"randomObjectSet", [](void *w) { auto &s = Self<GUI_EditorMapLocation>(w);
         if (LiveLocation(s)) s.location->randomFurniture = s.get<CheckBox>(u"randomObjectSet", GO_CHECKBOX).on; }},
  };
  for (const Flag &f : Flags) get<CheckBox>(f.name, GO_CHECKBOX).func(f.call, this);

  button(u"random_name", [](void *w) { Self<GUI_EditorMapLocation>(w).onRandomName(); });
  button(u"yorevale", [](void *w) { Self<GUI_EditorMapLocation>(w).onNation(u"Yorevale"); });
  button(u"sambria", [](void *w) { Self<GUI_EditorMapLocation>(w).onNation(u"Sambria"); });
  button(u"untermarch", [](void *w) { Self<GUI_EditorMapLocation>(w).onNation(u"Untermarch"); });
  button(u"choose", [](void *w) { Self<GUI_EditorMapLocation>(w).onChoose(); });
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

void GUI_EditorMapLocation::refresh() {
  if (!LiveLocation(*this)) return;
  Location &l = *location;
  get<TextLine>(u"id", GO_TEXTLINE).set(l.key);
  get<TextLine>(u"name", GO_TEXTLINE).set(langTexts.get(String(u"location.") + l.key, false), QUIET);
  get<GuiImage>(u"icon", GO_IMAGE).image = l.icon;
  get<TextBox>(u"desc", GO_TEXTBOX).set(langTexts.get(String(u"location.") + l.key + u"Desc", false), QUIET);

  get<CheckBox>(u"hidden", GO_CHECKBOX).set(!l.visible, QUIET);
  get<CheckBox>(u"locked", GO_CHECKBOX).set(l.locked, QUIET);
  // Left stale, the box would show the previous location's flag.
  get<CheckBox>(u"tr", GO_CHECKBOX).set(l.tradeRoadOpen, QUIET);
  get<CheckBox>(u"shop", GO_CHECKBOX).set(l.shop, QUIET);
  get<CheckBox>(u"town", GO_CHECKBOX).set(l.town, QUIET);
  get<CheckBox>(u"randomRecipeSet", GO_CHECKBOX).set(l.randomRecipe, QUIET);
  get<CheckBox>(u"randomObjectSet", GO_CHECKBOX).set(l.randomFurniture, QUIET);

  get<TextLine>(u"rec", GO_TEXTLINE).set(l.recipe, QUIET);
  get<TextLine>(u"fur", GO_TEXTLINE).set(l.furniture, QUIET);
  get<TextLine>(u"nation", GO_TEXTLINE).set(l.nation, QUIET);
  get<Button>(u"addL", GO_BUTTON).set(modeEditorMap.tool == LinkTool, QUIET);

  GuiImage &recipeImage = get<GuiImage>(u"rec", GO_IMAGE);
  if (const Recipe *r = scenario.recipes.find(l.recipe)) recipeImage.image = r->icon;
  else recipeImage.image.clear();

  l.rebuildMarket();
  resources.clear();
  for (Int i = 0; i < l.market.count(); ++i) resources.add(l.market[i]);
  std::stable_sort(resources.begin(), resources.end(),
                   [](const MarketEntry &a, const MarketEntry &b) { return a.total > b.total; });
  resourceList.setData(resources);

  linkRows.clear();
  for (Int i = l.linkedLocations.count() - 1; i >= 0; --i) {
    ListElm &row = linkRows.New();
    row.text = row.key = l.linkedLocations[i];
  }
  linkList.setData(linkRows);
  refillInfluence();
}

void GUI_EditorMapLocation::onId() {
  if (LiveLocation(*this)) location->key = get<TextLine>(u"id", GO_TEXTLINE).text;
}

void GUI_EditorMapLocation::onName() {
  if (!LiveLocation(*this)) return;
  location->nameText = get<TextLine>(u"name", GO_TEXTLINE).text;
  location->updateName();
}

void GUI_EditorMapLocation::onRandomName() {
  if (!LiveLocation(*this) || !location->shop) return;
  pickRandomName(NameDatabase, location->nameText, String(u"town"));
  get<TextLine>(u"name", GO_TEXTLINE).set(location->nameText, QUIET);
}

void GUI_EditorMapLocation::onDesc() {
  if (LiveLocation(*this)) location->descText = get<TextBox>(u"desc", GO_TEXTBOX).text;
}

void GUI_EditorMapLocation::onIcon() {
  if (!LiveLocation(*this)) return;
  const ImageGet *entry = scenario.icons.find(get<TextLine>(u"iconL", GO_TEXTLINE).text);
  if (!entry) return;
  location->icon = entry->image();
  get<GuiImage>(u"icon", GO_IMAGE).image = location->icon;
}

void GUI_EditorMapLocation::onNation(const Char *nation) {
  if (!LiveLocation(*this)) return;
  location->nation = nation;
  refresh();
}

void GUI_EditorMapLocation::onFurniture() {
  if (!LiveLocation(*this)) return;
  location->furniture = get<TextLine>(u"fur", GO_TEXTLINE).text;
  refresh();
}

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
  get(u"radd", GO_WINDOW).show();
  fillChooser();
}

void GUI_EditorMapLocation::onChooserRow() {
  if (const ListElm *row = Selected(chooserList)) get<TextLine>(u"radd", GO_TEXTLINE).set(row->key, QUIET);
}

void GUI_EditorMapLocation::onSetRecipe() {
  if (!LiveLocation(*this)) return;
  location->recipe = get<TextLine>(u"radd", GO_TEXTLINE).text;
  refresh();
  get(u"radd", GO_WINDOW).hide();
}

void GUI_EditorMapLocation::onRandomRecipe() {
  if (!LiveLocation(*this) || !scenario.recipes.count()) return;
  location->recipe = scenario.recipes.key(Int(Random(UInt(scenario.recipes.count()))));
  refresh();
}

void GUI_EditorMapLocation::onRewards() {
  if (!LiveLocation(*this)) return;
  location->buildInfluenceRewards();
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

void GUI_EditorMapLocation::onAutoLinks() {
  if (!LiveLocation(*this)) return;
  // The graph as the roads stand now: one built before the last road edits would link by them.
  WorldMap().buildRouteGraph();
  Memc<Location *> reached = location->reachableLocations();
  Memc<String> &links = location->linkedLocations;
  links.clear();
  for (Int i = reached.count() - 1; i >= 0; --i) links.add(reached[i]->key);
  refresh();
}

void GUI_EditorMapLocation::onLinkTool() {
  Int &tool = modeEditorMap.tool;
  tool = tool == LinkTool ? SelectTool : LinkTool;
  get<Button>(u"addL", GO_BUTTON).set(tool == LinkTool, QUIET);
}

// ------------------------------------------------------------------------------------------
// The colour picker of the marker and road windows.

void MapColorWindow::makePicker() {
  picker = std::make_unique<ColorPicker>();
  picker->create(u"Picker");
  picker->func([](void *w) { static_cast<MapColorWindow *>(w)->onPicked(); }, this);
  picker->hide();
}

void MapColorWindow::showPicker(const Color &from) {
  if (!picker) return;
  picker->setColor(SRGBToLinear(from), QUIET);
  picker->show();
  picker->activate();
}

Color MapColorWindow::pickedColor() {
  const Vec4 &rgba = picker->rgba;
  Color c = ColorFromLinear(rgba.xyz());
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
  get(u"image", GO_TEXTLINE);
  get(u"image", GO_IMAGE);
  makePicker();
  hide();
}

void GUI_EditorMapMarker::refresh() {
  if (!Live(*this)) return;
  Marker &m = *item;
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

void GUI_EditorMapMarker::onShow() {
  if (!Live(*this)) return;
  item->showTo = SliderValue(*this, u"show") * 10;
  if (item->showTo < item->showFrom) {
    item->showFrom = item->showTo;
    ShowSlider(*this, u"show2", item->showFrom * 0.1f);
  }
}

void GUI_EditorMapMarker::onShow2() {
  if (!Live(*this)) return;
  item->showFrom = SliderValue(*this, u"show2") * 10;
  if (item->showFrom > item->showTo) {
    item->showTo = item->showFrom;
    ShowSlider(*this, u"show", item->showTo * 0.1f);
  }
}

void GUI_EditorMapMarker::onChangeImage() {
  if (Live(*this)) imagePicker.pickName(item->name, this);
}

void GUI_EditorMapMarker::onColorButton() {
  if (Live(*this)) showPicker(item->color);
}

void GUI_EditorMapMarker::onPicked() {
  if (!Live(*this) || !picker) return;
  item->color = pickedColor();
  showColor(item->color);
}

// ------------------------------------------------------------------------------------------
// Road.

void GUI_EditorMapPath::create() {
  item = nullptr;
  Load(*this, AssetIds::Gui::EditorMapPath);
  get(u"key", GO_TEXTLINE);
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
  ShowSlider(*this, u"density", (road.density - 20) * 0.0125f);
  ShowSlider(*this, u"size", (road.dotSize - 0.5f) * 0.6666667f);
  showColor(road.color);
  get<CheckBox>(u"hidden", GO_CHECKBOX).set(road.hidden, QUIET);
  get<CheckBox>(u"water", GO_CHECKBOX).set(road.water, QUIET);
}

void GUI_EditorMapPath::onDensity() {
  if (!Live(*this)) return;
  item->density = SliderValue(*this, u"density") * 80 + 20;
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

void GUI_EditorMapPath::onCopy() {
  if (!Live(*this)) return;
  clipboard = *item;
  clipboardValid = true;
}

void GUI_EditorMapPath::onPaste() {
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
  if (Live(*this)) ShowSlider(*this, u"size", item->radius * 0.5f);
}

void GUI_EditorMapZone::onRadius() {
  if (Live(*this)) item->radius = SliderValue(*this, u"size") * 2;
}

// ------------------------------------------------------------------------------------------

void installMapItemEditors() {
  EditorHooks &e = editorHooks;
  Fill(e.refreshMarker, [](Marker *m) { openMapObjectEditor(guiEditorMapMarker, m); });
  Fill(e.refreshPath, [](MapPath *road) { openMapObjectEditor(guiEditorMapPath, road); });
  Fill(e.refreshZone, [](Zone *z) { openMapObjectEditor(guiEditorMapZone, z); });
  Fill(e.refreshLocation, [](Location *l) { guiEditorMapLocation.open(l); });
  Fill(e.openLocation, [] { return LiveLocation(guiEditorMapLocation) ? guiEditorMapLocation.location : nullptr; });
  Fill(e.cloudsChecked, [] {
    // The box lives in the map window; before that window is made there is none to read.
    const EditorWindow *map = findEditorWindow(u"GUI_EditorMap");
    const CheckBox *clouds = map && map->window ? map->window->find<CheckBox>(u"clouds", GO_CHECKBOX) : nullptr;
    return clouds && clouds->on != 0;
  });
}
