/*
 * Edits the scenario's local map in place: the window's buttons and lists either change the map
 * directly or set state in modeEditorMap, which the drawing functions here read for pan, zoom and
 * display switches. The mode holds pointers to places of the map, so code that replaces or clears
 * the map has to call forgetMapEditorItems afterwards. Loading goes through a copy and saving
 * through memory, so a failure while reading or serialising leaves the map or the target file as
 * it was. The install step connects both to the shared map file dialog.
 */
#include "game/editor/editor_map.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text_line.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/scenario.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_lists.h"
#include "game/editor/editor_map_items.h"
#include "game/editor/editor_windows.h"
#include "game/editor/editor_state.h"
#include "game/base/game_helpers.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/tavern/base_resources.h"
#include "game/world/local_map.h"
#include "game/world/map/map_screen.h"

using namespace Ko;

GUI_EditorMap guiEditorMap;

namespace {
using namespace EditorLists;

GUI_EditorMap &Self(void *w) { return *static_cast<GUI_EditorMap *>(w); }
LocalMap &WorldMap() { return scenario.localMap; }

// The order is the tool number less one, and the callbacks in create() follow the same order; a
// change to one needs the same change to the other.
const Char *const ToolButtons[] = {u"sel", u"new", u"move", u"del", u"div"};  // tools 1 to 5
template <Int Tool> void ToolCall(void *w) { Self(w).chooseTool(Tool); }

// The icon and name columns of both lists, with their row height and text size.
void KindColumns(List<ListElm> &list) {
  // The columns read the row through member offsets, so they depend on the types of ListElm's
  // image and text.
  Columns(list, {ImageColumn(offsetof(ListElm, image), 0.12f, u"Icon"), TextColumn(offsetof(ListElm, text), 0.35f, u"Name")});
  list.elmHeight(0.08f);
  list.textSize(0.04f, 0);
}

Vec2 EditorPan() { return Vec2(modeEditorMap.panX, modeEditorMap.panY); }
}  // namespace

void GUI_EditorMap::create() {
  Load(*this, AssetIds::Gui::EditorMap);
  acquireOptional(listStyle, AssetIds::TextStyle::list_rows);
  KindColumns(kindList);
  get(u"l", GO_REGION).add(kindList);
  kindList.func([](void *w) { Self(w).onKind(); }, this);
  KindColumns(resourceList);
  resourceList.cursorMode = 2;
  get(u"z", GO_REGION).add(resourceList);
  resourceList.func([](void *w) { Self(w).onResource(); }, this);

  static const GuiCallback tools[] = {ToolCall<1>, ToolCall<2>, ToolCall<3>, ToolCall<4>, ToolCall<5>};
  for (Int i = 0; i < 5; ++i) get<Button>(ToolButtons[i], GO_BUTTON).func(tools[i], this);
  const struct {
    const Char *name;
    GuiCallback call;
  } buttons[] = {
      {u"rndOn", [](void *) { setRandomSets(true); }},
      {u"rndOff", [](void *) { setRandomSets(false); }},
      {u"iCity", [](void *) { lockTowns(); }},
      {u"hideAll", [](void *) { hideEverything(); }},
      {u"inf", [](void *) { buildInfluenceRewards(); }},
      {u"translation", [](void *) { exportTranslation(); }},
      {u"newMap", [](void *w) { Self(w).newMap(); }},
      {u"load", [](void *w) { Self(w).openLoad(); }},
      {u"save", [](void *w) { Self(w).openSave(); }},
      {u"bgUpdate", [](void *w) { Self(w).applyBackground(); }},
      {u"preview", [](void *w) { Self(w).togglePreview(); }},
      {u"sr", [](void *w) { Self(w).toggleRecipes(); }},
      {u"sf", [](void *w) { Self(w).toggleFurniture(); }},
  };
  // Controls are found by name and type together: "bgUpdate" is both a button and a text line, and
  // "sel" both a tool button and a check box.
  for (const auto &b : buttons) get<Button>(b.name, GO_BUTTON).func(b.call, this);
  get(u"bgUpdate", GO_TEXTLINE);
  get(u"bgSize", GO_TEXTLINE);
  get<CheckBox>(u"sel", GO_CHECKBOX).func([](void *w) { Self(w).onZoneFilter(); }, this);
  get(u"clouds", GO_CHECKBOX);
  Tabs &tabs = get<Tabs>(u"", GO_TABS);
  tabs.func([](void *w) { Self(w).onTab(); }, this);
  tabs.select(0);
  fillLists();
  hide();
}

void GUI_EditorMap::open() {
  show();
  // Lines left empty in a new editor would clear a loaded map's background at the next
  // "bgUpdate".
  const LocalMap &map = WorldMap();
  get<TextLine>(u"bgUpdate", GO_TEXTLINE).set(map.backgroundId.valid() ? map.backgroundId.toText() : String(), QUIET);
  get<TextLine>(u"bgSize", GO_TEXTLINE).set(Real(map.size.y, 3), QUIET);
}

void GUI_EditorMap::fillLists() {
  kindRows.clear();
  // Walks from the last kind to the first, so the newest entries head the list: three kinds give
  // rows 2, 1, 0. The resources below are listed the same way.
  for (Int i = locationKinds.count() - 1; i >= 0; --i) {
    const LocationKind &k = locationKinds[i];
    ListElm &row = kindRows.New();
    row.set(k.defaultName, k.icon, k.key);
    row.text2 = k.key;
  }
  kindList.setData(kindRows);
  resourceRows.clear();
  for (Int i = scenario.resources.count() - 1; i >= 0; --i)
    BaseResources::toListElm(resourceRows.New(), &scenario.resources[i]);
  resourceList.setData(resourceRows);
}

void GUI_EditorMap::chooseTool(Int tool) {
  // The tool must be 1 to 5, as it indexes the names less one: tool 3 lights ToolButtons[2],
  // "move". All five buttons are put out first so that exactly one stays lit.
  modeEditorMap.tool = tool;
  for (const Char *name : ToolButtons) get<Button>(name, GO_BUTTON).set(false, QUIET);
  get<Button>(ToolButtons[tool - 1], GO_BUTTON).set(true, QUIET);
}

void GUI_EditorMap::onTab() {
  // The lists are filled again here, so kinds or resources changed since the last tab switch show
  // up.
  fillLists();
  modeEditorMap.chooseTab(get<Tabs>(u"", GO_TABS).selected);
  // The new layer has nothing selected: the property windows of the old one close with it.
  showMarkerEditor(nullptr);
  showPathEditor(nullptr);
  showLocationEditor(nullptr);
  showZoneEditor(nullptr);
}

void GUI_EditorMap::onKind() {
  const ListElm *row = Selected(kindList);
  // The key is checked against the catalogue because the rows are copies and may be older than it.
  // With no row selected, or a key no longer known, the template becomes empty.
  modeEditorMap.locationTemplate = row && locationKinds.find(row->key) ? row->key : String();
}

void GUI_EditorMap::onResource() {
  const ListElm *row = Selected(resourceList);
  editorState.resourceKey = row ? row->key : String();
}

void GUI_EditorMap::toggleRecipes() {
  Mode_EditorMap &m = modeEditorMap;
  // Recipes and furniture are never shown together: turning either on or off clears the other.
  m.showA = !m.showA;
  m.showB = 0;
}

void GUI_EditorMap::toggleFurniture() {
  Mode_EditorMap &m = modeEditorMap;
  m.showB = !m.showB;
  m.showA = 0;
}

void GUI_EditorMap::togglePreview() {
  modeEditorMap.preview = !modeEditorMap.preview;
  // The button is set from the mode's flag, so the two agree whatever the button showed before.
  get<Button>(u"preview", GO_BUTTON).set(modeEditorMap.preview != 0, QUIET);
}

void GUI_EditorMap::onZoneFilter() { modeEditorMap.questFilter = get<CheckBox>(u"sel", GO_CHECKBOX).on; }

void GUI_EditorMap::setRandomSets(Bool on) {
  Memx<Location> &places = WorldMap().locations;
  for (Int i = places.count() - 1; i >= 0; --i) places[i].randomRecipe = places[i].randomFurniture = on;
}

void GUI_EditorMap::lockTowns() {
  Memx<Location> &places = WorldMap().locations;
  // Only sets locks: places that are not towns keep the locks they have, and nothing here unlocks
  // a town.
  for (Int i = places.count() - 1; i >= 0; --i)
    if (places[i].town) places[i].recipeLocked = places[i].furnitureLocked = 1;
}

void GUI_EditorMap::hideEverything() {
  LocalMap &map = WorldMap();
  // The two flags run opposite ways: a location is hidden by visible = 0, a path by hidden = 1.
  for (Int i = map.locations.count() - 1; i >= 0; --i) map.locations[i].visible = 0;
  for (Int i = map.paths.count() - 1; i >= 0; --i) map.paths[i].hidden = 1;
}

void GUI_EditorMap::buildInfluenceRewards() {
  Memx<Location> &places = WorldMap().locations;
  for (Int i = places.count() - 1; i >= 0; --i) places[i].buildInfluenceRewards();
}

void GUI_EditorMap::exportTranslation() {
  Memx<Location> &places = WorldMap().locations;
  for (Int i = places.count() - 1; i >= 0; --i) {
    const Location &l = places[i];
    // A place with key "inn" gets its name under "location.inn" and its description under
    // "location.innDesc". The name is read back from the texts and stored again, while the
    // description comes from the place itself.
    const String key = String(u"location.") + l.key;
    const String name = langTexts.get(key, false);
    langTexts.set(key, name, false);
    // One roll of the backups for the whole export, taken with the last text: a roll per text
    // would leave every backup holding the same texts.
    langTexts.set(key + u"Desc", l.descText, i == 0);
  }
}

// Returns false, with the map untouched, when the line holds a valid id that no image answers to.
// An empty or unparsable line counts as no id and clears the background. The size is applied in
// both successful cases.
Bool GUI_EditorMap::applyBackground() {
  LocalMap &map = WorldMap();
  TextLine &line = get<TextLine>(u"bgUpdate", GO_TEXTLINE);
  Button &button = get<Button>(u"bgUpdate", GO_BUTTON);
  UID id;
  if (!id.fromText(line.text)) id.zero();
  if (id.valid()) {
    Image *found = Images.acquire(id);
    if (!found) {
      LogWarning(String(u"No background image has the id ") + line.text);
      line.setTooltip(String(u"No image has this id"));
      // The mark and the tooltip stay until a later call succeeds, which clears both.
      button.image = AssetIds::Image::editor_missingMark;
      return false;
    }
    map.background.set(found);  // the new reference is taken before the one acquired goes
    Images.releaseRef(found);
  } else {
    map.background.clear();
  }
  line.setTooltip(String());
  button.image.clear();
  // Stored only once the image is known to exist, so backgroundId and background change together.
  map.backgroundId = id;
  map.setSize(Flt(ParseFloat(get<TextLine>(u"bgSize", GO_TEXTLINE).text())), true);
  return true;
}

void GUI_EditorMap::newMap() {
  // The map is cleared first, then the mode's selections, which could still point at the removed
  // places.
  WorldMap().clear();
  forgetMapEditorItems();
}

void GUI_EditorMap::openLoad() { showEditorFileDialog(MapFileDialog, false); }

void GUI_EditorMap::openSave() {
  Memx<Location> &places = WorldMap().locations;
  // The markets are rebuilt before the dialog opens, so the map in memory changes even if no file
  // is then chosen.
  for (Int i = places.count() - 1; i >= 0; --i) places[i].rebuildMarket();
  showEditorFileDialog(MapFileDialog, true);
}

Bool saveMapFile(const String &path) {
  LocalMap &map = WorldMap();
  // Relinked before writing, so that the saved data reflects the map's current links.
  map.relink();
  File f;
  f.writeMem(65536);
  Bool ok = map.save(f) && f.ok;
  // The map is written to memory first and rewound for the copy. If serialising fails, CopyToSafe
  // is not called and the file at the path is left alone.
  f.pos(0);
  if (ok) ok = CopyToSafe(f, path);
  if (!ok) LogWarning(String(u"The map file could not be written to ") + path);
  return ok;
}

void installEditorMap() {
  EditorFileDialog &files = editorState.fileDialogs[MapFileDialog];
  // A map stored without a ground gets the editor's own, as the mode gives one on entry.
  if (!files.onLoad)
    files.onLoad = [](const String &path) {
      if (loadMapFile(path)) WorldMap().giveBackground(AssetIds::Image::MapBackground);
    };
  if (!files.onSave) files.onSave = [](const String &path) { saveMapFile(path); };

  // The hovered place is lit as the selected one is.
  Fill(locationDrawHooks.selectedInEditor, [](const Location &place) {
    return &place == modeEditorMap.selectedLocation || &place == modeEditorMap.hoveredLocation;
  });
}

void fillLocationFromKind(Location &place, const String &kind, const Vec2 &point) {
  // An unknown kind leaves the place as it was.
  if (const LocationKind *k = locationKinds.find(kind)) place.setFromCatalogue(*k, point);
}

void drawEditorLocation(Location &place, Byte showA, Byte showB) {
  place.drawInEditor(EditorPan(), modeEditorMap.zoom, showA != 0, showB != 0);
}

void drawEditorMarker(Marker &marker, Bool highlighted) {
  marker.drawEditor(EditorPan(), modeEditorMap.zoom, highlighted);
}

void drawLocationKindPicture(const String &kind, const Vec2 &centre, Flt half) {
  const LocationKind *k = locationKinds.find(kind);
  // Half is half the side: centre (0.5, 0.2) with half 0.1 covers 0.4 to 0.6 across and 0.1 to 0.3
  // down. An unknown kind or one without an icon draws nothing.
  if (k && k->icon.is()) k->icon->draw(Rect(centre.x - half, centre.y - half, centre.x + half, centre.y + half));
}

void drawEditorMapPreview() {
  LocalMap &map = WorldMap();
  const Mode_EditorMap &m = modeEditorMap;
  // Only the paths wait for the display to be created. They are drawn first, so locations and then
  // markers lie over them.
  if (D.created())
    for (Int i = map.paths.count() - 1; i >= 0; --i) map.paths[i].draw(EditorPan(), m.zoom);
  for (Int i = map.locations.count() - 1; i >= 0; --i)
    map.locations[i].drawOnMap(EditorPan(), m.zoom, m.showA != 0, m.showB != 0);
  for (Int i = map.markers.count() - 1; i >= 0; --i) map.markers[i].draw(EditorPan(), m.zoom);
}

void forgetMapEditorItems() {
  Mode_EditorMap &m = modeEditorMap;
  m.clearItems();
  if (m.kind == 4) m.kind = 3;
  m.route.clear();
  m.linkRoutes.clear();
  // The property windows exist only in the editor; the next act's starter runs off the main thread.
  if (!inEditor) return;
  // Passing null tells each property window that its item is gone.
  showMarkerEditor(nullptr);
  showPathEditor(nullptr);
  showLocationEditor(nullptr);
  showZoneEditor(nullptr);
}

Bool loadMapFrom(File &f) {
  // Read over a copy, as a load over the map itself reads (fields an old version lacks keep the
  // map's values), so that a damaged file leaves the map whole.
  auto read = std::make_unique<LocalMap>();
  *read = scenario.localMap;
  if (!read->load(f) || !f.ok) return false;
  scenario.localMap = *read;
  // Runs only after the map was replaced, since pointers into the old places no longer hold. After
  // a failed load the selection is still good and is kept.
  forgetMapEditorItems();
  return true;
}

Bool loadMapFile(const String &path) {
  File f;
  // A file that cannot be read at all returns false without a warning here; the warning below is
  // for one that was read but did not load as a map.
  if (!f.read(path)) return false;
  if (loadMapFrom(f)) return true;
  LogWarning(String(u"The map file was not read, the map is as it was: ") + path);
  return false;
}
