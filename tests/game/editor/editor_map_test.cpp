// The world-map editor's tool window made from the game's archive, driven through its elements,
// and the map files it loads and saves, in a current folder of their own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../gui/menu_fixture.h"
#include "../script/script_test_support.h"
#include "map_item_windows.h"
#include "engine/graphics/color.h"
#include "engine/gui/controls/text_line.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "game/content/scenario.h"
#include "game/editor/editor_map.h"
#include "game/editor/editor_windows.h"
#include "game/gui/game_windows.h"
#include "game/editor/editor_state.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"
#include "game/frame/starters.h"
#include "game/world/local_map.h"
#include "game/world/map/map_screen.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// A file that cannot be opened gives an empty string, so a comparison with expected text fails
// instead of stopping the test. Binary mode keeps the bytes exact.
std::string FileBytes(const char *name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Old content is truncated, and the stream closes on return, so the file is complete before the
// next load opens it.
void WriteBytes(const char *name, const std::string &bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}
// The map as its save writes it.
std::string MapBytes(const LocalMap &map) {
  // The save goes into a file in memory, so maps can be compared byte by byte without touching the
  // folder. The position is moved back to 0 after the save, because reading would otherwise start
  // behind the bytes just written.
  File f;
  f.writeMem();
  map.save(f);
  std::string out(size_t(f.size()), '\0');
  f.pos(0);
  if (!out.empty()) f.get(out.data(), Long(out.size()));
  return out;
}

// Name and description are derived from the key, so "mill" gets "Name mill" and "About mill", the
// texts that the load and translation tests look for. The returned reference is the record inside
// the map, not a copy.
Location &Place(LocalMap &map, const Char *key, Vec2 at, Byte town = 0) {
  Location &l = map.locations.New();
  l.key = key;
  l.nameText = String(u"Name ") + key;
  l.descText = String(u"About ") + key;
  l.mapPos = at;
  l.town = town;
  return l;
}
// The road is found or made by its key and the points are appended, so a second call with the same
// key would lengthen the road. Resampling comes after the last point is in.
MapPath &Road(LocalMap &map, const Char *key, std::initializer_list<Vec2> points) {
  MapPath &road = *map.paths.getOrCreate(String(key));
  road.name = key;
  for (const Vec2 &p : points) road.points.add(p);
  road.resample();
  return road;
}
// The resource is only a key text here. Tests that need the resource itself, such as the zone
// filter's, add it to the scenario first.
Zone &AddZone(LocalMap &map, const Char *resource, Vec2 at) {
  Zone &z = map.zones.New();
  z.resource = resource;
  z.position = at;
  z.radius = 0.5f;
  return z;
}
// Three places (one a town, the home), two roads, a marker and zones of two resources.
void FillSample(LocalMap &map) {
  // The order and the counts matter to the tests: place 2 is the mill, and three places, two
  // roads, one marker and three zones are expected after a load.
  map.name = u"Marsh";
  // The home is named by its key before that place exists, so relink has to come last, once
  // everything has been added.
  map.homeKey = u"inn";
  Place(map, u"inn", Vec2(0, 0));
  // The ford is the only town, which lets the town switch be told apart from one that changes
  // every place.
  Place(map, u"ford", Vec2(1, 0), 1);
  Place(map, u"mill", Vec2(0, 1));
  Road(map, u"r1", {Vec2(0, 0), Vec2(1, 0)});
  Road(map, u"r2", {Vec2(0, 0), Vec2(0, 1)});
  map.markers.New().place(Vec2(0.5f, 0.5f), String(u"Here"));
  AddZone(map, u"fish", Vec2(1, 0));
  AddZone(map, u"fish", Vec2(1, 0.2f));
  AddZone(map, u"wood", Vec2(0, 1));
  map.relink();
}

// Runs each test on the global tool window, the global map mode and the scenario's map. Because
// these outlive a test, SetUp records the mode's settings and empties the map, and TearDown puts
// the settings back and removes what tests added. Tests set an element's value, call the window's
// handler or press its button, then read the mode or the map.
class EditorMapWindow : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so it has to be checked here
    // before the globals are touched.
    if (HasFatalFailure()) return;
    saved_ = Saved{m.tool, m.kind, m.locationTemplate, m.showA, m.showB, m.preview, m.questFilter};
    resourceKey_ = editorState.resourceKey;
    scenario.localMap.del();
  }
  void TearDown() override {
    m.tool = saved_.tool;
    m.kind = saved_.kind;
    m.locationTemplate = saved_.locationTemplate;
    m.showA = saved_.showA;
    m.showB = saved_.showB;
    m.preview = saved_.preview;
    m.questFilter = saved_.questFilter;
    // The mode keeps plain pointers to places and roads of the map. They are dropped before the
    // map's records are deleted below.
    m.clearItems();
    m.route.clear();
    m.linkRoutes.clear();
    editorState.resourceKey = resourceKey_;
    scenario.localMap.del();
    // These are the keys that single tests add to shared catalogues. The removal runs after every
    // test of the fixture, including those that added none.
    for (const Char *k : {u"fish", u"wood"}) scenario.resources.removeKey(String(k));
    for (const Char *k : {u"aaKind", u"zzKind"}) locationKinds.removeKey(String(k));
    // The window's rows were built from the catalogues that have just lost the test keys, so they
    // go too.
    guiEditorMap.kindRows.clear();
    guiEditorMap.resourceRows.clear();
    MenuWindows::TearDown();
  }
  // The element type is part of the lookup, since names repeat: "sel" is both a tool button and
  // the zone filter's check box.
  Button &button(const Char *name) { return w.get<Button>(name, GO_BUTTON); }
  // Gives the pressed tools in this fixed order, whatever the order of the presses. Two tools left
  // on would show as a vector of two names.
  std::vector<std::string> pressedTools() {
    std::vector<std::string> out;
    for (const Char *name : {u"new", u"move", u"sel", u"del", u"div"})
      if (button(name).on) out.push_back(Text8(String(name)));
    return out;
  }
  // Only moves the cursor, which counts visible rows; the caller runs the window's handler itself.
  // Without a row of that key the cursor becomes -1 and nothing is reported.
  static void choose(List<ListElm> &list, const Char *key) {
    for (Int v = 0; v < list.visCount; ++v)
      if (list.visToData(v)->key == String(key)) {
        list.cursor = v;
        return;
      }
    list.cursor = -1;
  }

  // If SetUp returns early, TearDown still runs and restores from these initial values, so they
  // have to be usable settings.
  struct Saved {
    Int tool = 0, kind = 1;
    String locationTemplate;
    Byte showA = 0, showB = 0, preview = 0, questFilter = 1;
  } saved_;
  String resourceKey_;
  GUI_EditorMap &w = guiEditorMap;
  Mode_EditorMap &m = modeEditorMap;
};

TEST_F(EditorMapWindow, EachToolButtonLeavesOnlyItselfPressed) {
  w.create();
  // The tool numbers do not follow the order of the buttons: "div" is 5, "sel" is 1 and "move" is
  // 3.
  call(w, u"div");
  EXPECT_EQ(m.tool, 5);
  call(w, u"sel");
  EXPECT_EQ(m.tool, 1);
  EXPECT_EQ(pressedTools(), std::vector<std::string>{"sel"});
  // Two presses in a row without a check between them: the second has to release the button that
  // the first pressed.
  call(w, u"new");
  call(w, u"move");
  EXPECT_EQ(m.tool, 3);
  EXPECT_EQ(pressedTools(), std::vector<std::string>{"move"});
}

TEST_F(EditorMapWindow, TabsGiveTheLayerAndForgetTheItems) {
  FillSample(scenario.localMap);
  w.create();
  Tabs &tabs = w.get<Tabs>(u"", GO_TABS);
  // The layer is not simply the tab plus one: tab 3 gives layer 5. Tab 4 and -1, no tab at all,
  // both give layer 0.
  const struct {
    Int tab, layer;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 0}, {-1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tab);
    // The pointers are set again in each pass, because the previous onTab cleared them and the
    // null checks would otherwise prove nothing.
    m.selectedLocation = m.hoveredLocation = &scenario.localMap.locations[0];
    m.openRoad = m.hoveredRoad = &scenario.localMap.paths[0];
    // The selection is written straight into the field, so the test calls the handler itself.
    tabs.selected = c.tab;
    w.onTab();
    EXPECT_EQ(m.kind, c.layer);
    EXPECT_EQ(m.selectedLocation, nullptr);
    EXPECT_EQ(m.hoveredLocation, nullptr);
    EXPECT_EQ(m.openRoad, nullptr);
    EXPECT_EQ(m.hoveredRoad, nullptr);
  }
}

TEST_F(EditorMapWindow, OverlaysClearEachOtherAndPreviewShowsOnItsButton) {
  w.create();
  call(w, u"sf");
  EXPECT_EQ(m.showB, 1);
  // Pressing the other overlay switches the first one off. Pressing it a second time switches it
  // off as well and does not bring the first one back.
  call(w, u"sr");
  EXPECT_EQ(m.showA, 1);
  EXPECT_EQ(m.showB, 0);
  call(w, u"sr");
  EXPECT_EQ(m.showA, 0);
  EXPECT_EQ(m.showB, 0);
  // Two presses: the first turns the preview on, the second off, and the button's pressed state
  // has to follow the mode both times.
  for (Byte expected : {1, 0}) {
    call(w, u"preview");
    EXPECT_EQ(m.preview, expected);
    EXPECT_EQ(button(u"preview").on, expected);
  }
}

TEST_F(EditorMapWindow, KindListOffersTheCatalogueAndSelectsOnlyKindsItHolds) {
  // The kinds must be in the catalogue before create, since the rows are read straight after it.
  // The record's own key is written in addition to the key it is filed under.
  for (const Char *k : {u"aaKind", u"zzKind"}) {
    LocationKind &kind = *locationKinds.getOrCreate(String(k));
    kind.key = k;
    kind.defaultName = String(u"The ") + k;
  }
  w.create();
  Int aa = -1, zz = -1;
  for (Int v = 0; v < w.kindList.visCount; ++v) {
    const ListElm &row = *w.kindList.visToData(v);
    if (row.key == u"aaKind") {
      aa = v;
      EXPECT_EQ(Text8(row.text), "The aaKind");
      EXPECT_EQ(Text8(row.text2), "aaKind");
    }
    if (row.key == u"zzKind") zz = v;
  }
  // Fatal, because the order check and the choice below make sense only when the rows exist.
  ASSERT_GE(aa, 0);
  EXPECT_LT(zz, aa) << "last key first";
  choose(w.kindList, u"zzKind");
  w.onKind();
  EXPECT_EQ(Text8(m.locationTemplate), "zzKind");
  // The row is still in the list and under the cursor, but its kind has left the catalogue. The
  // handler has to look the kind up again and empty the template instead of keeping the stale key.
  locationKinds.removeKey(String(u"zzKind"));
  w.onKind();
  EXPECT_FALSE(m.locationTemplate.is());
}

TEST_F(EditorMapWindow, BulkSwitchesChangeOnlyTheirFields) {
  w.create();
  // On a map without places or roads the switches have nothing to change, so the saved bytes must
  // stay the same.
  const std::string empty = MapBytes(scenario.localMap);
  call(w, u"rndOff");
  call(w, u"hideAll");
  EXPECT_EQ(MapBytes(scenario.localMap), empty);

  LocalMap &map = scenario.localMap;
  FillSample(map);
  // Both locks start at 0, so a lock that is 1 after "iCity" was set by that switch.
  for (Int i = 0; i < map.locations.count(); ++i) map.locations[i].recipeLocked = map.locations[i].furnitureLocked = 0;
  call(w, u"rndOn");
  for (Int i = 0; i < map.locations.count(); ++i) {
    EXPECT_EQ(map.locations[i].randomRecipe, 1);
    EXPECT_EQ(map.locations[i].randomFurniture, 1);
  }
  call(w, u"rndOff");
  // The sum is 0 only when both flags are 0.
  for (Int i = 0; i < map.locations.count(); ++i) EXPECT_EQ(map.locations[i].randomRecipe + map.locations[i].randomFurniture, 0);
  call(w, u"iCity");
  for (Int i = 0; i < map.locations.count(); ++i) {
    const Location &l = map.locations[i];
    // The lock has to equal the town flag: 1 for the ford, 0 for the inn and the mill.
    EXPECT_EQ(l.recipeLocked, l.town) << Text8(l.key);
    EXPECT_EQ(l.furnitureLocked, l.town) << Text8(l.key);
  }
  call(w, u"hideAll");
  // Places and roads store this in opposite senses: a hidden place has visible at 0, a hidden road
  // has hidden at 1.
  for (Int i = 0; i < map.locations.count(); ++i) EXPECT_EQ(map.locations[i].visible, 0);
  for (Int i = 0; i < map.paths.count(); ++i) EXPECT_EQ(map.paths[i].hidden, 1);
}

TEST_F(EditorMapWindow, TheZoneFilterShowsOnlyTheChosenResourcesZones) {
  // Without these entries the resource list would have no fish row to choose. They go in before
  // create, as the kinds do.
  for (const Char *k : {u"fish", u"wood"}) scenario.resources.getOrCreate(String(k))->key = k;
  FillSample(scenario.localMap);
  w.create();
  // Lists the zones the mode would show, in map order, with a star on those it reports as
  // belonging to the chosen resource. The flag starts false for each zone, so a star cannot carry
  // over from the one before.
  auto shown = [&] {
    std::vector<std::string> out;
    for (Int i = 0; i < scenario.localMap.zones.count(); ++i) {
      Bool chosen = false;
      if (m.zoneShown(scenario.localMap.zones[i], chosen))
        out.push_back(Text8(scenario.localMap.zones[i].resource) + (chosen ? "*" : ""));
    }
    return out;
  };
  CheckBox &filter = w.get<CheckBox>(u"sel", GO_CHECKBOX);
  EXPECT_TRUE(filter.on);
  w.onZoneFilter();
  choose(w.resourceList, u"none");
  w.onResource();
  // With the filter on and no zone of the sample using the chosen key, nothing is shown.
  EXPECT_EQ(shown(), std::vector<std::string>{});
  choose(w.resourceList, u"fish");
  w.onResource();
  EXPECT_EQ(shown(), (std::vector<std::string>{"fish*", "fish*"}));
  // QUIET changes the box without running its callback, so the handler is called by hand on the
  // next line.
  filter.set(false, QUIET);
  w.onZoneFilter();
  // With the filter off the wood zone appears too, but the stars stay with the chosen fish.
  EXPECT_EQ(shown(), (std::vector<std::string>{"fish*", "fish*", "wood"}));
}

// Five backups with their generation's name in them.
void WriteBackups() {
  // Newest first: the file without a number gets "generation 1" and the one numbered 5 gets
  // "generation 5".
  const char *names[] = {"textes_backup.lang", "textes_backup2.lang", "textes_backup3.lang", "textes_backup4.lang",
                         "textes_backup5.lang"};
  for (int i = 0; i < 5; ++i) WriteBytes(names[i], "generation " + std::to_string(i + 1));
}

TEST_F(EditorMapWindow, TranslationWritesEveryPlaceAndRollsTheBackupsOnce) {
  LocalMap &map = scenario.localMap;
  FillSample(map);
  // The ford has a language name before the button is pressed, so the test can see that an
  // existing name is kept while a missing one is added.
  langTexts.map(String(u"location.ford"))->text = u"Ford Town";
  WriteBackups();
  w.create();
  call(w, u"translation");
  // A place without a language name gets an empty one.
  ASSERT_TRUE(langTexts.has(String(u"location.inn")));
  EXPECT_EQ(Text8(langTexts.get(String(u"location.inn"), false)), "");
  EXPECT_EQ(Text8(langTexts.get(String(u"location.ford"), false)), "Ford Town");
  // Descriptions are filed under the place's key with "Desc" appended and take the text from the
  // map.
  for (const char *key : {"inn", "ford", "mill"})
    EXPECT_EQ(Text8(langTexts.get(String(u"location.") + String(key) + u"Desc", false)), std::string("About ") + key);
  // Each backup has moved down by one and the fifth generation is gone. Rolling once per place
  // would have moved "generation 1" three steps, into the fourth file.
  EXPECT_EQ(FileBytes("textes_backup2.lang"), "generation 1");
  EXPECT_EQ(FileBytes("textes_backup3.lang"), "generation 2");
  EXPECT_EQ(FileBytes("textes_backup5.lang"), "generation 4");
  // The newest backup already holds the mill's description, so it is written after the places have
  // been entered into the texts.
  const std::string first = FileBytes("textes_backup.lang");
  EXPECT_NE(first.find("millDesc"), std::string::npos);
  EXPECT_NE(first.find("Ford Town"), std::string::npos);
}

TEST_F(EditorMapWindow, ABackgroundIdWithoutAnImageKeepsTheOldOne) {
  ScriptTest::LogCapture log;
  LocalMap &map = scenario.localMap;
  w.create();
  TextLine &id = w.get<TextLine>(u"bgUpdate", GO_TEXTLINE);
  TextLine &size = w.get<TextLine>(u"bgSize", GO_TEXTLINE);
  // Both lines are filled quietly, so nothing is applied until the button is pressed.
  id.set(AssetIds::Image::MapBackground.toText(), QUIET);
  size.set(String(u"2"), QUIET);
  call(w, u"bgUpdate");
  ASSERT_TRUE(map.background.is());
  EXPECT_EQ(map.backgroundId, AssetIds::Image::MapBackground);
  EXPECT_FLOAT_EQ(map.size.y, 2.0f);
  // The address is kept to show that a failed change leaves the very same image in place, not one
  // loaded again.
  const Image *old = map.background.get();

  // A random id stands for an image that does not exist. A new size is typed with it, and since
  // the change is refused as a whole, the size stays 2 and does not become 3.
  UID missing;
  missing.randomize();
  id.set(missing.toText(), QUIET);
  size.set(String(u"3"), QUIET);
  EXPECT_FALSE(w.applyBackground());
  EXPECT_EQ(map.background.get(), old);
  EXPECT_EQ(map.backgroundId, AssetIds::Image::MapBackground);
  EXPECT_FLOAT_EQ(map.size.y, 2.0f);
  EXPECT_TRUE(id.desc.is()) << "the line is marked";
  EXPECT_TRUE(button(u"bgUpdate").image.is());
  EXPECT_NE(log.text().find("No background image"), std::string::npos);

  // An unreadable id is the zero id: no background, the size as it was, the mark gone.
  id.set(String(u"not an id"), QUIET);
  EXPECT_TRUE(w.applyBackground());
  EXPECT_FALSE(map.background.is());
  EXPECT_FALSE(map.backgroundId.valid());
  EXPECT_FLOAT_EQ(map.size.y, 2.0f);
  EXPECT_FALSE(id.desc.is());
}

// The same fixture under a second name, which groups the file tests into a suite that can be run
// separately.
class EditorMapFiles : public EditorMapWindow {};

TEST_F(EditorMapFiles, SaveGoesThroughTheTemporaryFileAndLoadGivesTheSameMap) {
  FillSample(scenario.localMap);
  ASSERT_TRUE(saveMapFile(String(u"world.map")));
  const std::string saved = FileBytes("world.map");
  // The file holds exactly what the map's save writes, with nothing added before or after it.
  EXPECT_EQ(saved, MapBytes(scenario.localMap));
  EXPECT_FALSE(FExistSystem(String(u"world.map@new")));
  // The map is emptied first, so everything checked below must have come from the file.
  scenario.localMap.del();
  ASSERT_TRUE(loadMapFile(String(u"world.map")));
  LocalMap &map = scenario.localMap;
  // Fatal, since the next line indexes place 2.
  ASSERT_EQ(map.locations.count(), 3);
  EXPECT_EQ(Text8(map.locations[2].descText), "About mill");
  // The home is a pointer that the load has to link again to the place named by the home key.
  EXPECT_EQ(map.home, map.findLocation(String(u"inn")));
  ASSERT_EQ(map.paths.count(), 2);
  EXPECT_EQ(map.markers.count(), 1);
  EXPECT_EQ(map.zones.count(), 3);
  // A stored road reads back in its direction, so the loaded map saves the same bytes.
  MapPath &r1 = *map.paths.find(String(u"r1"));
  EXPECT_EQ(r1.points.first(), Vec2(0, 0));
  EXPECT_EQ(r1.points.last(), Vec2(1, 0));
  ASSERT_TRUE(saveMapFile(String(u"again.map")));
  EXPECT_EQ(FileBytes("again.map"), saved);
}

TEST_F(EditorMapFiles, AFailedSaveKeepsTheOldFileAndLogs) {
  ScriptTest::LogCapture log;
  // The old content is not a map. It only has to be recognisable after each failed save.
  WriteBytes("world.map", "old bytes");
  FillSample(scenario.localMap);
  const struct {
    // One case for each stage of a save: creating the file, writing it, flushing it and replacing
    // the old one. Only the write case gives a byte count; the others pass -1.
    FILE_FAULT fault;
    Long bytes;
  } cases[] = {{FILE_FAULT_CREATE, -1}, {FILE_FAULT_WRITE, 10}, {FILE_FAULT_FLUSH, -1}, {FILE_FAULT_REPLACE, -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(int(c.fault));
    FailNextFileOp(c.fault, 1, c.bytes);
    EXPECT_FALSE(saveMapFile(String(u"world.map")));
    // The fault is disarmed after each pass, so one that was never reached cannot hit a later file
    // operation.
    FailNextFileOp(FILE_FAULT_NONE);
    EXPECT_EQ(FileBytes("world.map"), "old bytes");
    // The temporary file must not be left behind either, whichever stage failed.
    EXPECT_FALSE(FExistSystem(String(u"world.map@new")));
  }
  EXPECT_NE(log.text().find("could not be written"), std::string::npos);
}

TEST_F(EditorMapFiles, AMapFileCutAtEveryByteLeavesTheMapAsItWas) {
  ScriptTest::LogCapture log;
  LocalMap &map = scenario.localMap;
  FillSample(map);
  ASSERT_TRUE(saveMapFile(String(u"full.map")));
  const std::string full = FileBytes("full.map");
  // A different map replaces the one that was saved, so any part taken over from a cut file would
  // change its bytes.
  map.del();
  map.name = u"Other";
  Location &kept = Place(map, u"keep", Vec2(2, 2));
  Road(map, u"only", {Vec2(2, 2), Vec2(3, 3)});
  map.relink();
  const std::string before = MapBytes(map);
  // Starts with an empty file and ends one byte short of the whole. The full length is left out
  // because that file would load.
  for (size_t cut = 0; cut < full.size(); ++cut) {
    WriteBytes("cut.map", full.substr(0, cut));
    ASSERT_FALSE(loadMapFile(String(u"cut.map"))) << cut;
    ASSERT_EQ(MapBytes(map), before) << cut;
  }
  // The place was not even moved: pointers to the map's records survive a failed load.
  EXPECT_EQ(&map.locations[0], &kept);
  const std::string text = log.text();
  size_t reports = 0;
  for (size_t at = text.find("the map is as it was"); at != std::string::npos; at = text.find("the map is as it was", at + 1))
    ++reports;
  // Each failed load reports once, so a file of N bytes gives N reports.
  EXPECT_EQ(reports, full.size());
}

TEST_F(EditorMapFiles, AWholeLoadForgetsTheEditorsItemsAndEmptiesItsWindows) {
  LocalMap &map = scenario.localMap;
  FillSample(map);
  // One more zone, with nothing set but its position, goes into the file beside the three of the
  // sample.
  map.zones.New().position = Vec2(0.25f, 0.25f);
  ASSERT_TRUE(saveMapFile(String(u"full.map")));
  Location *first = &map.locations[0];
  m.selectedLocation = first;
  m.openRoad = &map.paths[0];
  m.kind = 4;
  // The item windows open on the map's records.
  InitSRGB();  // the colour pickers' conversions
  GuiEditor *windows[] = {&guiEditorMapLocation, &guiEditorMapMarker, &guiEditorMapPath, &guiEditorMapZone};
  guiEditorMapLocation.create();
  guiEditorMapMarker.create();
  guiEditorMapPath.create();
  guiEditorMapZone.create();
  showLocationEditor(first);
  showMarkerEditor(&map.markers[0]);
  showPathEditor(&map.paths[0]);
  showZoneEditor(&map.zones[0]);
  // The windows must be open before the load, otherwise finding them closed afterwards would mean
  // nothing.
  for (GuiEditor *w : windows) ASSERT_TRUE(visible(*w, u""));
  // The flag is global, so it is set only around the load and restored straight after it, before
  // any check can end the test.
  const Byte wasInEditor = inEditor;
  inEditor = 1;
  // The change is made after the save. Reading "inn" again at the end shows that the file's value
  // replaced it.
  map.locations[0].key = u"renamed";
  const Bool loaded = loadMapFile(String(u"full.map"));
  inEditor = wasInEditor;
  // The results are collected first and checked only after the windows are released and deleted,
  // so a failed check cannot leave them to the next test.
  const bool closed = !visible(guiEditorMapLocation, u"") && !visible(guiEditorMapMarker, u"") &&
                      !visible(guiEditorMapPath, u"") && !visible(guiEditorMapZone, u"");
  const bool forgotten = !guiEditorMapLocation.location && !guiEditorMapMarker.item && !guiEditorMapPath.item &&
                         !guiEditorMapZone.item;
  ReleaseMapItemWindows();
  for (GuiEditor *w : windows) w->del();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(forgotten);
  EXPECT_EQ(m.selectedLocation, nullptr);
  EXPECT_EQ(m.openRoad, nullptr);
  // The load also sets the layer, from 4 to 3.
  EXPECT_EQ(m.kind, 3);
  // The places keep their addresses and take the file's values.
  EXPECT_EQ(&map.locations[0], first);
  EXPECT_EQ(Text8(first->key), "inn");
}

TEST_F(EditorMapWindow, TheWindowShowsByNameAndTheMapsItemsDraw) {
  // The draw hooks and the file dialog are global. They are saved and then blanked, so whatever is
  // found in them later was bound by installEditorMap.
  const LocationDrawHooks drawHooks = locationDrawHooks;
  const EditorFileDialog dialog = editorState.fileDialogs[MapFileDialog];
  locationDrawHooks = LocationDrawHooks();
  editorState.fileDialogs[MapFileDialog] = EditorFileDialog();
  installEditorMap();
  w.create();
  showWindowByName(u"GUI_EditorMap");
  const bool shown = visible(w, u"");
  hideWindowByName(u"GUI_EditorMap");
  const bool hidden = !visible(w, u"");
  // A name the editor's table lacks reaches the game's window of that name.
  create({GameWindowId::GUI_SaveLoad});
  // Hidden first, so that being visible afterwards is the work of showWindowByName.
  guiSaveLoad.hide();
  showWindowByName(u"GUI_SaveLoad");
  const bool gameShown = visible(guiSaveLoad, u"");
  hideWindowByName(u"GUI_SaveLoad");
  const bool gameHidden = !visible(guiSaveLoad, u"");

  LocationKind &kind = *locationKinds.getOrCreate(String(u"aaKind"));
  kind.key = u"aaKind";
  kind.town = 1;
  kind.iconScale = 1.5f;
  Location &place = scenario.localMap.locations.New();
  // The place takes the town flag and the icon scale from its kind and the position from the
  // argument.
  fillLocationFromKind(place, String(u"aaKind"), Vec2(0.25f, 0.5f));
  EXPECT_EQ(place.town, 1);
  EXPECT_FLOAT_EQ(place.iconScale, 1.5f);
  EXPECT_EQ(place.mapPos, Vec2(0.25f, 0.5f));
  // A place that is only hovered already counts as selected for drawing, and stops counting as
  // soon as the pointer is cleared.
  m.hoveredLocation = &place;
  ASSERT_NE(locationDrawHooks.selectedInEditor, nullptr);
  EXPECT_TRUE(locationDrawHooks.selectedInEditor(place));
  m.hoveredLocation = nullptr;
  EXPECT_FALSE(locationDrawHooks.selectedInEditor(place));
  // Read before the saved dialog is put back two lines further down.
  const bool filesBound = editorState.fileDialogs[MapFileDialog].onLoad && editorState.fileDialogs[MapFileDialog].onSave;

  locationDrawHooks = drawHooks;
  editorState.fileDialogs[MapFileDialog] = dialog;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(gameShown);
  EXPECT_TRUE(gameHidden);
  EXPECT_TRUE(filesBound);
}
}  // namespace
