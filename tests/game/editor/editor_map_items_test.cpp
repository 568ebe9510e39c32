// The world map's location, marker, road and zone windows made from the game's archive, driven
// through their controls on records of the scenario's map.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../gui/menu_fixture.h"
#include "map_item_windows.h"
#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/name_database.h"
#include "game/content/scenario.h"
#include "game/editor/editor_map_items.h"
#include "game/editor/editor_state.h"
#include "game/base/lang_texts.h"
#include "game/base/modes.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Gives each test the four map item windows over an empty map. The windows, the scenario, the name
// list and the editor mode are globals that outlive a test, so SetUp and TearDown both clean them;
// otherwise a record, a copied road style or a tool picked in one test would show up in the next.
class MapItemWindows : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so it has to be asked
    // about here before windows are built on a GUI that failed to start.
    if (HasFatalFailure()) return;
    InitSRGB();  // the colour picker's conversions
    // The tool and the name list are kept aside because tests overwrite both: the link button sets
    // the tool, and the random name test empties the list.
    tool_ = modeEditorMap.tool;
    names_ = NameDatabase;
    ClearMap();
    guiEditorMapLocation.create();
    guiEditorMapMarker.create();
    guiEditorMapPath.create();
    guiEditorMapZone.create();
    // The copied road style lives in the window object, not in a record, so it is marked empty on
    // both sides of a test. PasteTakesTheCopiedStyleOnly counts on its first paste finding
    // nothing.
    guiEditorMapPath.clipboardValid = false;
  }
  void TearDown() override {
    // The windows go first, while the records they may still point at exist; only then is the map
    // emptied.
    ReleaseMapItemWindows();
    guiEditorMapPath.clipboardValid = false;
    ClearMap();
    scenario.recipes.clear();
    scenario.resources.clear();
    scenario.icons.clear();
    NameDatabase = names_;
    modeEditorMap.tool = tool_;
    MenuWindows::TearDown();
  }
  // Empties the lists of the scenario's map that the tests fill, along with the home place, which
  // is held both as a pointer and as a key. The pointer can aim at an element of locations, so it
  // is dropped before that list is cleared.
  static void ClearMap() {
    LocalMap &map = scenario.localMap;
    map.home = nullptr;
    map.homeKey.free();
    map.locations.clear();
    map.paths.clear();
    map.markers.clear();
    map.zones.clear();
    map.routes.clear();
  }
  // Returns a reference into the map's own list. Callers hold several of these while adding more
  // places, and compare their addresses with what the windows report.
  static Location &AddLocation(const Char *key, const Vec2 &at = Vec2()) {
    Location &l = scenario.localMap.locations.New();
    l.key = key;
    l.mapPos = at;
    return l;
  }
  // Looks the road up by key, making it if needed, and uses the key as its name too.
  static MapPath &AddRoad(const Char *key, std::initializer_list<Vec2> points) {
    MapPath &road = *scenario.localMap.paths(String(key));
    road.name = key;
    for (const Vec2 &p : points) road.points.add(p);
    // The dots are worked out from the points, so this has to follow the loop; tests that compare
    // dot counts start from this state.
    road.resample();
    return road;
  }
  // A button's callback as a click runs it, then the frame that empties the GUI's queue.
  void press(GuiObjs &w, const Char *name) {
    w.get<Button>(name, GO_BUTTON).call(false);
    frame();
  }
  // Goes through the control rather than the field, so the window's own handler is what writes the
  // record. The frame then runs whatever the handler queued.
  void tick(GuiObjs &w, const Char *name, bool on) {
    w.get<CheckBox>(name, GO_CHECKBOX).set(on);
    frame();
  }
  void type(GuiObjs &w, const Char *name, const Char *text) {
    w.get<TextLine>(name, GO_TEXTLINE).set(String(text));
    frame();
  }
  // Slider positions are fractions from 0 to 1, not field values. Tests set them without running a
  // frame and read the record on the next line, so the write has to happen inside set itself.
  static Slider &slider(GuiObjs &w, const Char *name) { return w.get<Slider>(name, GO_SLIDER); }
  static std::string line(GuiObjs &w, const Char *name) { return Text8(w.get<TextLine>(name, GO_TEXTLINE).text); }
  // Keeps the order of the rows, so comparing the result checks the sorting of a list as well as
  // its content.
  static std::vector<std::string> keys(const Memc<ListElm> &rows) {
    std::vector<std::string> out;
    for (const ListElm &r : rows) out.push_back(Text8(r.key));
    return out;
  }

  // Short names for the global windows; create() in SetUp builds them, and the fixture does not
  // own them.
  GUI_EditorMapLocation &loc = guiEditorMapLocation;
  GUI_EditorMapMarker &marker = guiEditorMapMarker;
  GUI_EditorMapPath &path = guiEditorMapPath;
  GUI_EditorMapZone &zone = guiEditorMapZone;

 private:
  Int tool_ = 0;
  Memc<NameEntry> names_;
};

// Every element the four windows bind is in the archive's files (a missing one ends the
// program); each starts hidden, opens on a record of the map and closes on none; the marker and
// road windows have their own hidden colour picker.
TEST_F(MapItemWindows, AreMadeFromTheArchiveHiddenAndOpenOnTheirRecord) {
  Location &l = AddLocation(u"a");
  Marker &m = scenario.localMap.markers.New();
  MapPath &road = AddRoad(u"r", {Vec2(0, 0), Vec2(1, 0)});
  Zone &z = scenario.localMap.zones.New();
  EXPECT_FALSE(visible(loc, u""));
  EXPECT_FALSE(visible(loc, u"radd"));
  EXPECT_FALSE(visible(loc, u"cmd"));
  EXPECT_FALSE(visible(marker, u""));
  EXPECT_FALSE(visible(path, u""));
  EXPECT_FALSE(visible(zone, u""));
  // The two windows have different types, and a braced list needs a single one, hence the casts to
  // the shared base.
  for (MapColorWindow *w : {static_cast<MapColorWindow *>(&marker), static_cast<MapColorWindow *>(&path)}) {
    // An assertion rather than an expectation, because the next lines go through the pointer.
    ASSERT_TRUE(w->picker);
    EXPECT_FALSE(w->picker->visible);
    EXPECT_EQ(Text8(w->picker->title), "Color Picker - \"Picker\"");
  }

  // The four windows are opened together, which shows that opening one does not close another. The
  // same calls with a null record close them further down.
  showLocationEditor(&l);
  showMarkerEditor(&m);
  showPathEditor(&road);
  showZoneEditor(&z);
  EXPECT_TRUE(visible(loc, u""));
  EXPECT_FALSE(visible(loc, u"radd"));
  EXPECT_TRUE(visible(marker, u""));
  EXPECT_TRUE(visible(path, u""));
  EXPECT_TRUE(visible(zone, u""));
  EXPECT_EQ(openLocationInEditor(), &l);
  EXPECT_EQ(line(path, u"key"), "r");

  showLocationEditor(nullptr);
  showMarkerEditor(nullptr);
  showPathEditor(nullptr);
  showZoneEditor(nullptr);
  EXPECT_FALSE(visible(loc, u""));
  EXPECT_FALSE(visible(marker, u""));
  EXPECT_FALSE(visible(path, u""));
  EXPECT_FALSE(visible(zone, u""));
  EXPECT_EQ(openLocationInEditor(), nullptr);
  // Closing must also let go of the record, not just hide the window, or a later handler could
  // write to a record nobody is looking at.
  EXPECT_EQ(marker.item, nullptr);
  EXPECT_EQ(path.item, nullptr);
  EXPECT_EQ(zone.item, nullptr);
}

// ------------------------------------------------------------------------------------------
// Location.

TEST_F(MapItemWindows, LinkButtonTwiceGoesBackToSelect) {
  Location &l = AddLocation(u"a");
  // Starting from tool 3 tells two behaviours apart: the second press must give 1, the select
  // tool, and not go back to the 3 that was active before.
  modeEditorMap.tool = 3;
  loc.open(&l);
  press(loc, u"addL");
  EXPECT_EQ(modeEditorMap.tool, 6);
  EXPECT_TRUE(loc.get<Button>(u"addL", GO_BUTTON).on);
  press(loc, u"addL");
  EXPECT_EQ(modeEditorMap.tool, 1);
  EXPECT_FALSE(loc.get<Button>(u"addL", GO_BUTTON).on);
}

// Auto links are the places reached over the roads as they stand when pressed; a place off
// every road ends with none, whatever it listed before.
TEST_F(MapItemWindows, AutoLinksFollowTheRoadsOnly) {
  Location &a = AddLocation(u"a", Vec2(0, 0));
  AddLocation(u"b", Vec2(2, 0));
  Location &lone = AddLocation(u"lone", Vec2(-3, 3));
  // An old link is planted so that an empty result proves the press cleared the list, and not
  // merely that it found nothing to add.
  lone.linkedLocations.add(u"a");
  loc.open(&lone);
  press(loc, u"autoL");
  EXPECT_EQ(lone.linkedLocations.count(), 0);
  EXPECT_EQ(loc.linkRows.count(), 0);

  // The road is drawn after the last graph was built: the press sees it all the same.
  scenario.localMap.buildRouteGraph();
  // The road's ends lie exactly on a and b, with a bend between them, while lone at (-3, 3) is far
  // from it. That leaves b as the one place a can reach.
  AddRoad(u"ab", {Vec2(0, 0), Vec2(1, 0.2f), Vec2(2, 0)});
  loc.open(&a);
  press(loc, u"autoL");
  // Stops the test here if the list is empty, since the next line reads element 0.
  ASSERT_EQ(a.linkedLocations.count(), 1);
  EXPECT_EQ(Text8(a.linkedLocations[0]), "b");
  EXPECT_EQ(keys(loc.linkRows), std::vector<std::string>{"b"});

  press(loc, u"clearL");
  EXPECT_EQ(a.linkedLocations.count(), 0);
}

TEST_F(MapItemWindows, ResourcesInReachAreOneRowPerResourceLargestTotalFirst) {
  // Wood is registered first and its zones are added first, so stone in the top row can only come
  // from sorting by total.
  for (const Char *k : {u"wood", u"stone"}) scenario.resources.getOrCreate(String(k));
  Location &l = AddLocation(u"a", Vec2(0, 0));
  auto addZone = [](const Char *resource, const Vec2 &at, Flt radius) {
    Zone &z = scenario.localMap.zones.New();
    z.resource = resource;
    z.position = at;
    z.radius = radius;
  };
  addZone(u"wood", Vec2(0.5f, 0), 1);   // 0.5
  addZone(u"wood", Vec2(0, 0.9f), 1);   // 0.1
  addZone(u"stone", Vec2(0, 0.1f), 1);  // 0.9
  addZone(u"stone", Vec2(5, 5), 1);     // out of reach
  loc.open(&l);
  ASSERT_EQ(loc.resources.count(), 2);
  EXPECT_EQ(Text8(loc.resources[0].resource), "stone");
  EXPECT_EQ(loc.resources[0].count, 1);
  EXPECT_EQ(Text8(loc.resources[1].resource), "wood");
  EXPECT_EQ(loc.resources[1].count, 2);
  EXPECT_NEAR(loc.resources[1].total, 0.6f, 1e-5f);
  EXPECT_EQ(loc.resourceList.visCount, 2);
}

// "name" and "desc" show the language texts of the key; a key typed in "id" is stored at once
// and looked up only by the next refresh.
TEST_F(MapItemWindows, TypedKeyChangesTheShownTextsAtTheNextRefresh) {
  // The texts are found under "location." plus the key, and the description under the same name
  // with "Desc" added.
  langTexts.set(String(u"location.a"), String(u"Alder Cross"), false);
  langTexts.set(String(u"location.aDesc"), String(u"A ford."), false);
  langTexts.set(String(u"location.b"), String(u"Brackwater"), false);
  langTexts.set(String(u"location.bDesc"), String(u"A bog."), false);
  Location &l = AddLocation(u"a");
  loc.open(&l);
  EXPECT_EQ(line(loc, u"name"), "Alder Cross");
  type(loc, u"id", u"b");
  EXPECT_EQ(Text8(l.key), "b");
  EXPECT_EQ(line(loc, u"name"), "Alder Cross");
  EXPECT_EQ(Text8(loc.get<TextBox>(u"desc", GO_TEXTBOX).text), "A ford.");
  // This is the step that looks the texts up again for the new key b; until it runs, the window
  // goes on showing those of a.
  loc.refresh();
  EXPECT_EQ(line(loc, u"name"), "Brackwater");
  EXPECT_EQ(Text8(loc.get<TextBox>(u"desc", GO_TEXTBOX).text), "A bog.");

  // What is typed goes to the place's own texts, not to the language texts.
  type(loc, u"name", u"Bogside");
  EXPECT_EQ(Text8(l.nameText), "Bogside");
  EXPECT_EQ(Text8(langTexts.get(String(u"location.b"), false)), "Brackwater");
}

TEST_F(MapItemWindows, RandomNameOnlyForAShop) {
  NameDatabase.clear();
  // With a single entry in the list the random pick has one possible result, so the test can name
  // it.
  NameDatabase.New().setName(u"Mossgate").tag(u"town");
  Location &l = AddLocation(u"a");
  l.nameText = u"Old";
  // Set by hand so the first press is certain to meet a place that is no shop, whatever a new
  // location starts with.
  l.shop = 0;
  loc.open(&l);
  press(loc, u"random_name");
  EXPECT_EQ(Text8(l.nameText), "Old");
  tick(loc, u"shop", true);
  press(loc, u"random_name");
  EXPECT_EQ(Text8(l.nameText), "Mossgate");
  EXPECT_EQ(line(loc, u"name"), "Mossgate");
}

TEST_F(MapItemWindows, ChooserListsRandomFirstAndSetsTheChosenRecipe) {
  for (const Char *k : {u"bread", u"stew"}) scenario.recipes.getOrCreate(String(k))->key = k;
  Location &l = AddLocation(u"a");
  loc.open(&l);
  press(loc, u"choose");
  EXPECT_TRUE(visible(loc, u"radd"));
  ASSERT_EQ(loc.chooserRows.count(), 3);
  EXPECT_EQ(Text8(loc.chooserRows[0].key), "random");
  EXPECT_EQ(Text8(loc.chooserRows[0].text), "Random");
  EXPECT_TRUE(loc.chooserRows[0].image);
  EXPECT_EQ(keys(loc.chooserRows), (std::vector<std::string>{"random", "bread", "stew"}));

  // Row 0 is "random" and the recipes follow in the order they were made, so index 2 is "stew".
  loc.chooserList.cursor = 2;
  // Stands in for a click on the row: the cursor is set first because the list's handler reads it
  // to learn which row was chosen.
  loc.chooserList.func_(loc.chooserList.funcUser);
  EXPECT_EQ(line(loc, u"radd"), "stew");
  // Choosing a row only fills the text line; the recipe is stored by this button. The button, the
  // line and the panel share the name "radd" and are told apart by their type.
  press(loc, u"radd");
  EXPECT_EQ(Text8(l.recipe), "stew");
  EXPECT_EQ(line(loc, u"rec"), "stew");
  EXPECT_FALSE(visible(loc, u"radd"));
}

// The flags follow the location shown; "tr" included, which would otherwise keep the state of
// the location shown before.
TEST_F(MapItemWindows, CheckBoxesShowAndWriteEachLocationsFlags) {
  Location &a = AddLocation(u"a");
  Location &b = AddLocation(u"b");
  a.tradeRoadOpen = 1;
  b.visible = 0;
  // Going from a to b and back to a makes each box change both ways, so a box left over from the
  // place shown before would be caught.
  for (Location *l : {&a, &b, &a}) {
    loc.open(l);
    EXPECT_EQ(loc.get<CheckBox>(u"tr", GO_CHECKBOX).on, l->tradeRoadOpen);
    EXPECT_EQ(loc.get<CheckBox>(u"hidden", GO_CHECKBOX).on, !l->visible);
  }
  // One check box, the field it writes, and what that field holds once ticked. "hidden" is the
  // inverted one: it writes visible, so ticking it gives 0 where the others give 1.
  struct Case {
    const Char *box;
    std::function<Byte(const Location &)> field;
    Byte whenTicked;
  };
  const Case cases[] = {
      {u"hidden", [](const Location &l) { return l.visible; }, 0},
      {u"locked", [](const Location &l) { return l.locked; }, 1},
      {u"tr", [](const Location &l) { return l.tradeRoadOpen; }, 1},
      {u"shop", [](const Location &l) { return l.shop; }, 1},
      {u"town", [](const Location &l) { return l.town; }, 1},
      {u"randomRecipeSet", [](const Location &l) { return l.randomRecipe; }, 1},
      {u"randomObjectSet", [](const Location &l) { return l.randomFurniture; }, 1},
  };
  // The loop below writes to b while a stays in the map untouched, which the last check relies on.
  loc.open(&b);
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.box));
    tick(loc, c.box, true);
    EXPECT_EQ(c.field(b), c.whenTicked);
    tick(loc, c.box, false);
    EXPECT_EQ(c.field(b), Byte(!c.whenTicked));
  }
  EXPECT_EQ(a.town, 0);  // only the open location is written
}

TEST_F(MapItemWindows, NationHomeAndIconButtons) {
  ImageGet &flag = *scenario.icons.getOrCreate(String(u"flag"));
  flag.imageId = AssetIds::Image::random;
  Location &l = AddLocation(u"a");
  loc.open(&l);
  press(loc, u"sambria");
  EXPECT_EQ(Text8(l.nation), "Sambria");
  EXPECT_EQ(line(loc, u"nation"), "Sambria");
  // The home is stored twice, as the place's key and as a direct pointer, and the button has to
  // set both together.
  press(loc, u"sat");
  EXPECT_EQ(Text8(scenario.localMap.homeKey), "a");
  EXPECT_EQ(scenario.localMap.home, &l);
  // A name with no icon entry leaves the place without an icon; the window does not make an entry
  // for it.
  type(loc, u"iconL", u"nothing");
  EXPECT_FALSE(l.icon);
  type(loc, u"iconL", u"flag");
  EXPECT_TRUE(l.icon);
  // Compares pointers, so the control must show the very image the place holds, not an equal one.
  EXPECT_EQ(loc.get<GuiImage>(u"icon", GO_IMAGE).image.get(), l.icon.get());
}

// ------------------------------------------------------------------------------------------
// Marker, road and zone.

TEST_F(MapItemWindows, MarkerZoomBoundsPushEachOther) {
  // Positions are tenths of the zoom value: "show" is showTo, "show2" is showFrom, and from may
  // not exceed to. Starting at 2 and 5, show2 at 0.8 makes from 8, which pushes to up from 5 to 8.
  // Then show at 0.3 makes to 3 and pulls from down to 3. Last, show2 at 0.1 makes from 1, already
  // below 3, so to stays.
  Marker &m = scenario.localMap.markers.New();
  m.showFrom = 2;
  m.showTo = 5;
  openMapObjectEditor(marker, &m);
  EXPECT_NEAR(slider(marker, u"show").value, 0.5f, 1e-6f);
  slider(marker, u"show2").set(0.8f);
  EXPECT_NEAR(m.showFrom, 8, 1e-5f);
  EXPECT_NEAR(m.showTo, 8, 1e-5f);
  EXPECT_NEAR(slider(marker, u"show").value, 0.8f, 1e-6f);
  slider(marker, u"show").set(0.3f);
  EXPECT_NEAR(m.showTo, 3, 1e-5f);
  EXPECT_NEAR(m.showFrom, 3, 1e-5f);
  EXPECT_NEAR(slider(marker, u"show2").value, 0.3f, 1e-6f);
  // Inside the order neither moves the other.
  slider(marker, u"show2").set(0.1f);
  EXPECT_NEAR(m.showFrom, 1, 1e-5f);
  EXPECT_NEAR(m.showTo, 3, 1e-5f);
}

TEST_F(MapItemWindows, SlidersSpanTheirFieldsRanges) {
  Marker &m = scenario.localMap.markers.New();
  MapPath &road = AddRoad(u"r", {Vec2(0, 0), Vec2(1, 0)});
  Zone &z = scenario.localMap.zones.New();
  openMapObjectEditor(marker, &m);
  openMapObjectEditor(path, &road);
  openMapObjectEditor(zone, &z);
  // The field is read through a function because its value has to be fetched anew after each move
  // of the slider.
  struct Case {
    GuiObjs *window;
    const Char *slider;
    std::function<Flt()> field;
    Flt atZero, atOne;
  };
  const Case cases[] = {
      {&marker, u"size", [&] { return m.size; }, 0.1f, 1.0f},
      {&path, u"density", [&] { return road.density; }, 20, 100},
      {&path, u"size", [&] { return road.dotSize; }, 0.5f, 2.0f},
      {&zone, u"size", [&] { return z.radius; }, 0, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Text8(c.slider));
    // Moves the field off its lower end first, so the check at 0 cannot pass on a value that was
    // there from the start.
    slider(*c.window, c.slider).set(0.5f);
    slider(*c.window, c.slider).set(0);
    EXPECT_NEAR(c.field(), c.atZero, 1e-5f);
    slider(*c.window, c.slider).set(1);
    EXPECT_NEAR(c.field(), c.atOne, 1e-5f);
  }
  // The road's dots follow its density: density x length.
  const Int dense = road.dots.count();
  // The loop left the density at 100; position 0 brings it to 20, so on a road of length 1 the
  // dots drop to about a fifth.
  slider(path, u"density").set(0);
  EXPECT_LT(road.dots.count(), dense);
}

// The style is density, colour, dot size, hidden and the two zoom bounds. Water, name and points
// belong to the road itself and must survive the paste, so the two roads are made to differ in
// them.
TEST_F(MapItemWindows, PasteTakesTheCopiedStyleOnly) {
  MapPath &from = AddRoad(u"from", {Vec2(0, 0), Vec2(1, 0)});
  MapPath &to = AddRoad(u"to", {Vec2(0, 1), Vec2(0, 2), Vec2(0, 3)});
  from.density = 30;
  from.color = Color(1, 2, 3, 4);
  from.dotSize = 0.75f;
  from.hidden = 1;
  from.minZoom = 2;
  from.maxZoom = 50;
  from.water = 1;
  to.water = 0;
  const Int dots = to.dots.count();

  openMapObjectEditor(path, &to);
  press(path, u"paste");  // nothing copied yet
  // 75 is the density a new road starts with, so this shows that the empty paste wrote nothing.
  EXPECT_EQ(to.density, 75);
  EXPECT_EQ(to.hidden, 0);

  openMapObjectEditor(path, &from);
  press(path, u"copy");
  // The window is moved to another road between copy and paste, so the copied style has to outlast
  // a change of record.
  openMapObjectEditor(path, &to);
  press(path, u"paste");
  EXPECT_EQ(to.density, 30);
  EXPECT_EQ(to.color, Color(1, 2, 3, 4));
  EXPECT_EQ(to.dotSize, 0.75f);
  EXPECT_EQ(to.hidden, 1);
  EXPECT_EQ(to.minZoom, 2);
  EXPECT_EQ(to.maxZoom, 50);
  EXPECT_EQ(to.water, 0);
  EXPECT_EQ(Text8(to.name), "to");
  EXPECT_EQ(to.points.count(), 3);
  EXPECT_EQ(to.dots.count(), dots);  // not resampled
  // The controls must follow the paste at once, without the window being opened again.
  EXPECT_TRUE(path.get<CheckBox>(u"hidden", GO_CHECKBOX).on);
  EXPECT_EQ(path.get<Button>(u"color", GO_BUTTON).color, Color(1, 2, 3, 4));
}

// The picture comes from the icon entry the image name names; no such entry, an empty name
// included, leaves the marker without one. The id stays and is shown.
TEST_F(MapItemWindows, MarkerPictureFollowsItsImageName) {
  ImageGet &flag = *scenario.icons.getOrCreate(String(u"flag"));
  flag.imageId = AssetIds::Image::random;
  Marker &m = scenario.localMap.markers.New();
  m.place(Vec2(), String(u"Here"));
  // Placing the marker gave it a picture, so its absence after opening comes from the window
  // looking up the empty image name, not from a marker that never had one.
  ASSERT_TRUE(m.picture);
  openMapObjectEditor(marker, &m);
  EXPECT_FALSE(m.picture);
  EXPECT_FALSE(marker.get<GuiImage>(u"image", GO_IMAGE).image);
  EXPECT_EQ(line(marker, u"image"), Text8(m.imageId.toUidText()));
  EXPECT_EQ(line(marker, u"text"), "Here");

  m.name = u"flag";
  // Here the name is written straight to the record, past the controls, so the window learns of it
  // only through a refresh.
  marker.refresh();
  EXPECT_TRUE(m.picture);
  EXPECT_EQ(marker.get<GuiImage>(u"image", GO_IMAGE).image.get(), m.picture.get());
  m.name = u"gone";
  marker.refresh();
  EXPECT_FALSE(m.picture);

  type(marker, u"text", u"There");
  EXPECT_EQ(Text8(m.text), "There");
}

TEST_F(MapItemWindows, PickedColourReachesTheRecordAndTheButton) {
  Marker &m = scenario.localMap.markers.New();
  MapPath &road = AddRoad(u"r", {Vec2(0, 0), Vec2(1, 0)});
  openMapObjectEditor(marker, &m);
  openMapObjectEditor(path, &road);
  const Color picked(10, 200, 30, 128);
  for (MapColorWindow *w : {static_cast<MapColorWindow *>(&marker), static_cast<MapColorWindow *>(&path)}) {
    press(*w, u"color");
    ASSERT_TRUE(w->picker->visible);
    // The picker works in linear colour while the records hold sRGB bytes. The value is converted
    // on the way in, and the way back must give exactly 10, 200, 30, 128.
    w->picker->setColor(SRGBToLinear(picked));
    frame();
    EXPECT_EQ(w->get<Button>(u"color", GO_BUTTON).color, picked);
  }
  EXPECT_EQ(m.color, picked);
  EXPECT_EQ(road.color, picked);
}

// Opening a record shows it without writing it: values that lie outside a slider's span (a zone
// dragged wider than 2, a road read from a file) stay as they are.
TEST_F(MapItemWindows, OpeningKeepsValuesBeyondTheSliders) {
  Zone &z = scenario.localMap.zones.New();
  z.radius = 3.5f;
  MapPath &road = AddRoad(u"r", {Vec2(0, 0), Vec2(1, 0)});
  road.density = 150;
  Marker &m = scenario.localMap.markers.New();
  m.showTo = 12;
  openMapObjectEditor(zone, &z);
  openMapObjectEditor(path, &road);
  openMapObjectEditor(marker, &m);
  // Runs a frame so that anything opening the windows may have queued gets its chance to write
  // before the values are checked.
  frame();
  EXPECT_EQ(z.radius, 3.5f);
  EXPECT_EQ(road.density, 150);
  EXPECT_EQ(m.showTo, 12);
  // A radius of 3.5 on a span of 0 to 2 would be 1.75, so the slider stops at its end. Only the
  // position is limited; the record keeps 3.5.
  EXPECT_EQ(slider(zone, u"size").value, 1);
}

// A record the map no longer holds is forgotten, not written.
TEST_F(MapItemWindows, ARemovedRecordIsForgottenBeforeAnyWrite) {
  scenario.localMap.markers.New();
  openMapObjectEditor(marker, &scenario.localMap.markers[0]);
  // From here the window holds a pointer to a record that is gone, so its handler must check the
  // map's list before it touches the record.
  scenario.localMap.markers.clear();
  slider(marker, u"size").set(0.25f);
  EXPECT_EQ(marker.item, nullptr);
  Location &l = AddLocation(u"a");
  loc.open(&l);
  scenario.localMap.locations.clear();
  // The same rule reached through a button: the press must notice that the place has left the map
  // before it reads its position or links.
  press(loc, u"autoL");
  EXPECT_EQ(loc.location, nullptr);
}

// ------------------------------------------------------------------------------------------
// The map editor mode's link tool on the place the location window is open on.

TEST_F(MapItemWindows, TheLinkToolTogglesTheOpenPlacesLinksAndItsWindowShowsThem) {
  // A mode object of the test's own, driven through the global mouse. Its tool is a field of this
  // object, separate from the one the fixture saves.
  Mode_EditorMap m;
  Location &town = AddLocation(u"town", Vec2(0, 0));
  Location &farm = AddLocation(u"farm", Vec2(0.5f, 0));
  Location &mine = AddLocation(u"mine", Vec2(-0.5f, 0));
  Location &other = AddLocation(u"Farm", Vec2(0, 0.5f));  // only the exact key counts
  // Press and release are given to the mode in two separate updates, with the mouse state cleared
  // after each, so the second update sees the release without the earlier press.
  auto click = [&m](const Vec2 &at) {
    Mouse.position = at;
    Mouse.push(MOUSE_LEFT);
    m.update();
    Mouse.clear();
    Mouse.release(MOUSE_LEFT);
    m.update();
    Mouse.clear();
  };
  GUI.litObject = nullptr;
  m.kind = 1;
  m.tool = 1;
  click(town.mapPos);
  ASSERT_EQ(m.selectedLocation, &town);
  ASSERT_EQ(openLocationInEditor(), &town);
  EXPECT_TRUE(visible(loc, u""));

  // The same tool number the window's link button sets, so this is the state after pressing it.
  m.tool = 6;
  click(farm.mapPos);
  ASSERT_EQ(town.linkedLocations.count(), 1);
  EXPECT_EQ(Text8(town.linkedLocations[0]), "farm");
  // A linked place is lit at 20 and the rest stay at 0, including "Farm", whose key differs from
  // the linked one only in case.
  EXPECT_EQ(farm.linkHighlight, 20.0f);
  EXPECT_EQ(mine.linkHighlight, 0.0f);
  EXPECT_EQ(other.linkHighlight, 0.0f);
  // The window stays on the town and lists the new link.
  EXPECT_EQ(openLocationInEditor(), &town);
  EXPECT_EQ(keys(loc.linkRows), (std::vector<std::string>{"farm"}));

  click(mine.mapPos);
  EXPECT_EQ(town.linkedLocations.count(), 2);
  EXPECT_EQ(farm.linkHighlight, 20.0f);
  EXPECT_EQ(mine.linkHighlight, 20.0f);
  // Mine comes before farm although farm was linked first, so the rows do not follow the order of
  // the clicks.
  EXPECT_EQ(keys(loc.linkRows), (std::vector<std::string>{"mine", "farm"}));

  // A second click on a linked place takes the link away again. Mine has to keep both its link and
  // its highlight.
  click(farm.mapPos);
  ASSERT_EQ(town.linkedLocations.count(), 1);
  EXPECT_EQ(Text8(town.linkedLocations[0]), "mine");
  EXPECT_EQ(farm.linkHighlight, 0.0f);
  EXPECT_EQ(mine.linkHighlight, 20.0f);
  EXPECT_EQ(keys(loc.linkRows), (std::vector<std::string>{"mine"}));

  // A release on nothing clears every highlight.
  click(Vec2(1.5f, 0.9f));
  EXPECT_EQ(mine.linkHighlight, 0.0f);
}
}  // namespace
