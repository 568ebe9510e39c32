// The editor modes: the map editor's tools on a small world map, the story graph of a
// conversation, the "_a" autosave at a mode's entry and the editor's start state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "engine/io/text_data.h"
#include "engine/platform/os/system_linux.h"
#include "game/content/scenario.h"
#include "game/frame/editor_start_state.h"
#include "game/editor/editor_state.h"
#include "game/base/modes.h"
#include "game/base/save_game.h"
#include "game/frame/starters.h"
#include "game/frame/world_modes.h"
#include "play_fixture.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using PlayTest::Call;
using PlayTest::calls;

using Ko::Test::Text;

class EditorModes : public PlayTest::PlayFixture {
 protected:
  void SetUp() override {
    PlayTest::PlayFixture::SetUp();
    oldHalf_ = D.half;
    D.half = Vec2(16.0f / 9, 1);
    GUI.litObject = GUI.wheelObject = nullptr;
  }
  void TearDown() override {
    LocalMap &map = scenario.localMap;
    map.home = nullptr;
    map.locations.clear();
    map.paths.clear();
    map.markers.clear();
    map.zones.clear();
    map.routes.clear();
    scenario.conversations.clear();
    scenario.filePath.free();
    gameStateRows = GameStateRows();
    FailNextFileOp(FILE_FAULT_NONE);
    shutEditorModes();
    GUI.litObject = GUI.wheelObject = nullptr;
    D.half = oldHalf_;
    PlayTest::PlayFixture::TearDown();
  }

  // A frame with the mouse at the point (zoom 1 and no pan: the map point is the screen point).
  enum Button { Push, Hold, Release, None };
  static void Frame(Mode &mode, const Vec2 &at, Button button, Byte which = MOUSE_LEFT) {
    Mouse.position = at;
    if (button == Push) Mouse.push(which);
    if (button == Release) Mouse.release(which);
    mode.update();
    Mouse.clear();
  }
  static void Click(Mode &mode, const Vec2 &at) {
    Frame(mode, at, Push);
    Frame(mode, at, Release);
  }

  static Location &AddLocation(const char *key, const Vec2 &at) {
    Location &l = scenario.localMap.locations.New();
    l.key = String(key);
    l.mapPos = at;
    return l;
  }
  static MapPath &AddRoad(const char *key, std::initializer_list<Vec2> points) {
    MapPath &road = *scenario.localMap.paths(String(key));
    road.name = String(key);
    for (const Vec2 &p : points) road.points.add(p);
    road.resample();
    return road;
  }

 private:
  Vec2 oldHalf_;
};

// Delete and divide on the open road: the point under the mouse, what is left of the roads and
// which kind the tools then act on.
TEST_F(EditorModes, TheOpenRoadsPointToolsRemoveSplitOrLeaveTheRoad) {
  const struct {
    const char *what;
    Int tool, points, at;  // the road's points lie 0.5 apart on x; the mouse over point `at`
    Int roads, kind, openPoints;
  } cases[] = {
      {"deleting the only point", 4, 1, 0, 0, 3, -1},
      {"deleting one of two", 4, 2, 1, 1, 4, 1},
      {"dividing at the first point", 5, 3, 0, 1, 4, 3},
      {"dividing in the middle", 5, 3, 1, 2, 4, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Mode_EditorMap m;
    MapPath &road = AddRoad("road", {});
    for (Int i = 0; i < c.points; ++i) road.points.add(Vec2(-0.5f + 0.5f * Flt(i), 0));
    road.resample();
    m.kind = 4;
    m.tool = c.tool;
    m.openRoad = &road;
    Click(m, Vec2(-0.5f + 0.5f * Flt(c.at), 0.01f));
    EXPECT_EQ(scenario.localMap.paths.count(), c.roads);
    EXPECT_EQ(m.kind, c.kind);
    if (c.openPoints < 0) EXPECT_EQ(m.openRoad, nullptr);
    else ASSERT_EQ(m.openRoad->points.count(), c.openPoints);
    scenario.localMap.paths.clear();
  }
}

TEST_F(EditorModes, SelectingARoadOpensItAtThePointUnderTheMouseAndEscClosesIt) {
  Mode_EditorMap m;
  MapPath &road = AddRoad("road", {Vec2(0, 0), Vec2(0.4f, 0), Vec2(0.8f, 0)});
  m.tool = 1;
  m.kind = 3;
  m.locationTemplate = String(u"village");
  Click(m, Vec2(0.41f, 0.02f));
  EXPECT_EQ(m.kind, 4);
  EXPECT_EQ(m.openRoad, &road);
  EXPECT_EQ(m.pointIndex, 1);

  PlayTest::Push({27});
  m.update();
  PlayTest::ReleaseAll();
  EXPECT_EQ(m.kind, 3);
  EXPECT_EQ(m.openRoad, nullptr);
  EXPECT_FALSE(m.locationTemplate.is());

  // A road the path window removed is no longer open at the next frame.
  Click(m, Vec2(0.41f, 0.02f));
  ASSERT_EQ(m.openRoad, &road);
  scenario.localMap.paths.clear();
  m.tool = 3;
  Frame(m, Vec2(0.41f, 0.02f), Push);
  Frame(m, Vec2(0.5f, 0.1f), Hold);
  EXPECT_EQ(m.openRoad, nullptr);
  EXPECT_EQ(m.kind, 3);
}

// A new road starts at the nearer end of a road closer than home, and both record the link;
// then a point inserted with Ctrl snaps to a place within reach.
TEST_F(EditorModes, ANewRoadStartsFromTheNearestRoadEndAndInsertedPointsSnapWithCtrl) {
  Mode_EditorMap m;
  LocalMap &map = scenario.localMap;
  map.home = &AddLocation("home", Vec2(-0.8f, 0));
  AddLocation("mill", Vec2(0.9f, 0.5f));
  AddRoad("old", {Vec2(0, 0), Vec2(0.5f, 0)});
  m.tool = 2;
  m.kind = 3;
  Click(m, Vec2(0.6f, 0.1f));
  ASSERT_EQ(map.paths.count(), 2);
  ASSERT_NE(m.openRoad, nullptr);
  MapPath &added = *m.openRoad;
  MapPath &old = *map.paths.find(String(u"old"));
  EXPECT_EQ(m.kind, 4);
  ASSERT_EQ(added.points.count(), 2);
  EXPECT_EQ(added.points[0], Vec2(0.5f, 0));
  EXPECT_EQ(added.points[1], Vec2(0.6f, 0.1f));
  EXPECT_EQ(added.name.length(), UIDTextLength);
  ASSERT_EQ(old.endLinks.count(), 1);
  EXPECT_TRUE(Equal(old.endLinks[0], added.name));
  EXPECT_EQ(old.startLinks.count(), 0);
  ASSERT_EQ(added.startLinks.count(), 1);
  EXPECT_TRUE(Equal(added.startLinks[0], String(u"old")));

  // After the current point: with Ctrl onto the mill 0.04 away, without it where the mouse is.
  PlayTest::Push({KEY_LCTRL});
  Click(m, Vec2(0.93f, 0.52f));
  PlayTest::ReleaseAll();
  Click(m, Vec2(1.2f, 0.3f));
  ASSERT_EQ(added.points.count(), 4);
  EXPECT_EQ(added.points[2], Vec2(0.9f, 0.5f));
  EXPECT_EQ(added.points[3], Vec2(1.2f, 0.3f));
  EXPECT_EQ(m.pointIndex, 3);

  // Far from any road the start is home.
  map.paths.clear();
  m.kind = 3;
  Click(m, Vec2(-0.8f, 0.9f));
  ASSERT_NE(m.openRoad, nullptr);
  EXPECT_EQ(m.openRoad->points[0], Vec2(-0.8f, 0));
}

TEST_F(EditorModes, TheLocationToolsDoNothingOnAnEmptyMapOrUnderAWindow) {
  for (Int tool : {1, 3, 4, 6}) {
    Mode_EditorMap m;
    m.tool = tool;
    Frame(m, Vec2(0.1f, 0.1f), Push);
    Frame(m, Vec2(0.2f, 0.1f), Hold);
    Frame(m, Vec2(0.2f, 0.1f), Release);
    EXPECT_EQ(scenario.localMap.locations.count(), 0);
    EXPECT_EQ(m.selectedLocation, nullptr);
  }

  Location &l = AddLocation("inn", Vec2(0.3f, 0));
  Mode_EditorMap m;
  m.tool = 3;
  GuiObj window;
  // A push over a window takes nothing.
  GUI.litObject = &window;
  Frame(m, Vec2(0.3f, 0), Push);
  Frame(m, Vec2(0.5f, 0.2f), Hold);
  Frame(m, Vec2(0.5f, 0.2f), Release);
  EXPECT_EQ(l.mapPos, Vec2(0.3f, 0));
  // Taken on the map, dragged over a window: it stays until the mouse leaves the window.
  GUI.litObject = nullptr;
  Frame(m, Vec2(0.3f, 0), Push);
  GUI.litObject = &window;
  Frame(m, Vec2(0.5f, 0.2f), Hold);
  EXPECT_EQ(l.mapPos, Vec2(0.3f, 0));
  GUI.litObject = nullptr;
  Frame(m, Vec2(0.6f, -0.1f), Hold);
  EXPECT_EQ(l.mapPos, Vec2(0.6f, -0.1f));
  Frame(m, Vec2(0.6f, -0.1f), Release);

  // The delete tool removes on the push.
  m.tool = 4;
  Frame(m, Vec2(0.6f, -0.1f), Push);
  EXPECT_EQ(scenario.localMap.locations.count(), 0);
  EXPECT_EQ(m.hoveredLocation, nullptr);
  Frame(m, Vec2(0.6f, -0.1f), Release);
}

TEST_F(EditorModes, ZonesAreDrawnOutByAHoldAndRemovalsKeepTheSelectionOnItsItem) {
  Mode_EditorMap m;
  LocalMap &map = scenario.localMap;
  editorState.resourceKey = String(u"iron");
  m.tool = 2;
  m.kind = 5;
  Frame(m, Vec2(0.2f, 0.1f), Push);
  Frame(m, Vec2(0.5f, 0.5f), Hold);
  Frame(m, Vec2(0.5f, 0.5f), Release);
  ASSERT_EQ(map.zones.count(), 1);
  EXPECT_EQ(map.zones[0].position, Vec2(0.2f, 0.1f));
  EXPECT_NEAR(map.zones[0].radius, 0.5f, 1e-6f);
  EXPECT_EQ(Text(map.zones[0].resource), "iron");
  EXPECT_EQ(m.selectedZone, 0);
  // With a zone selected a push makes no other.
  Click(m, Vec2(-0.5f, 0));
  EXPECT_EQ(map.zones.count(), 1);

  // Two markers; the second selected, the first deleted: the selection follows its marker.
  m.kind = 2;
  Click(m, Vec2(-0.5f, 0));
  Click(m, Vec2(0.5f, 0));
  ASSERT_EQ(map.markers.count(), 2);
  EXPECT_EQ(map.markers[1].position, Vec2(0.5f, 0));
  m.tool = 1;
  Click(m, Vec2(0.51f, 0));
  EXPECT_EQ(m.selectedMarker, 1);
  m.tool = 4;
  Click(m, Vec2(-0.5f, 0.01f));
  ASSERT_EQ(map.markers.count(), 1);
  EXPECT_EQ(m.selectedMarker, 0);
  EXPECT_EQ(map.markers[0].position, Vec2(0.5f, 0));
}

TEST_F(EditorModes, NExportsThePlacesSourceTextsByKey) {
  Mode_EditorMap m;
  const char *places[][3] = {{"mill", "Mill", "grinds"}, {"", "Nameless", "-"}, {"mill", "Old mill", "ruined"}};
  for (auto &p : places) {
    Location &l = AddLocation(p[0], Vec2());
    l.nameText = String(p[1]);
    l.descText = String(p[2]);
  }
  PlayTest::Push({'N'});
  m.update();
  PlayTest::ReleaseAll();
  TextData data;
  ASSERT_TRUE(data.load(String(u"map.txt")));
  ASSERT_EQ(data.nodes.count(), 1);  // the keyless place is left out, the two mills share a node
  const TextNode &mill = data.nodes[0];
  EXPECT_EQ(Text(mill.name), "mill");
  std::vector<std::string> values;
  for (const TextNode &v : mill.nodes) values.push_back(Text(v.name) + "=" + Text(v.value));
  // From the last place to the first.
  EXPECT_EQ(values, (std::vector<std::string>{"name=Old mill", "desc=ruined", "name=Mill", "desc=grinds"}));
}

TEST_F(EditorModes, TheZoomStaysBetweenAHalfAndEightAndAHalf) {
  Mode_EditorMap m;
  Mode_EditorStory story;
  story.graphShown = 1;
  for (Mode *mode : {static_cast<Mode *>(&m), static_cast<Mode *>(&story)})
    for (Flt wheel : {80.0f, -80.0f, -80.0f, 3.0f}) {
      Mouse.wheel = Vec2(0, wheel);
      Frame(*mode, Vec2(), None);
      Mouse.wheel = Vec2();
    }
  EXPECT_NEAR(m.zoom, 0.5f * 1.3f, 1e-5f);
  EXPECT_NEAR(story.zoom, 0.5f * 1.3f, 1e-5f);
  Mouse.wheel = Vec2(0, 200);
  Frame(m, Vec2(), None);
  Mouse.wheel = Vec2();
  EXPECT_EQ(m.zoom, 8.5f);
}

// ---------------------------------------------------------------------------------------------

class StoryGraph : public EditorModes {
 protected:
  Conversation &talk(const char *start, std::initializer_list<std::pair<const char *, std::vector<const char *>>> lines) {
    Conversation &c = *scenario.conversations(String(u"talk"));
    c.startLineKey = String(start);
    for (const auto &[key, answers] : lines) {
      DialogueLine &line = *c.lines(String(key));
      line.key = String(key);
      line.text = String(key) + u" text";
      for (const char *a : answers) line.answers.add(String(a));
    }
    editorState.conversation = &c;
    return c;
  }
  const StoryNode &node(const char *key) {
    const StoryNode *n = story.nodes.find(String(key));
    EXPECT_NE(n, nullptr) << key;
    static StoryNode none;
    return n ? *n : none;
  }
  Mode_EditorStory story;
};

TEST_F(StoryGraph, ALoopBackToAnEarlierLinePlacesEveryNodeOnce) {
  // s -> a, c; a -> b; b -> s and a; c is a dead end; x is reached from nowhere.
  Conversation &c = talk("s", {{"s", {"a", "c"}}, {"a", {"b"}}, {"b", {"s", "a"}}, {"c", {}}, {"x", {"s"}}});
  story.refreshFromStory();
  EXPECT_EQ(story.nodes.count(), 5);
  const struct {
    const char *key;
    Int level;
    Vec2 layout;
  } placed[] = {
      {"s", 0, Vec2(0, 0)},
      {"c", 1, Vec2(0, 0.1f)},  // the last link is laid out first
      {"a", 1, Vec2(0.1f, 0.1f)},
      {"b", 2, Vec2(0, 0.2f)},
      {"x", -1, Vec2()},
  };
  for (const auto &p : placed) {
    SCOPED_TRACE(p.key);
    EXPECT_EQ(node(p.key).level, p.level);
    EXPECT_NEAR(node(p.key).layout.x, p.layout.x, 1e-6f);
    EXPECT_NEAR(node(p.key).layout.y, p.layout.y, 1e-6f);
    EXPECT_EQ(c.lines.find(String(p.key))->reachable, p.level >= 0);
  }
  EXPECT_EQ(*story.levelCounts.find(1), 2);
  EXPECT_EQ(*story.levelCounts.find(2), 1);
  EXPECT_EQ(Text(node("a").text), "a text");
}

TEST_F(StoryGraph, ALinkToAMissingKeyAddsAnEmptyReachableLine) {
  Conversation &c = talk("s", {{"s", {"gone"}}, {"old", {}}});
  c.lines.find(String(u"old"))->reachable = 1;
  story.refreshFromStory();
  DialogueLine *added = c.lines.find(String(u"gone"));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Text(added->key), "gone");
  EXPECT_FALSE(added->text.is());
  EXPECT_EQ(added->reachable, 1);
  EXPECT_EQ(c.lines.find(String(u"old"))->reachable, 0);
  EXPECT_EQ(node("gone").level, 1);

  // Without a selected conversation the graph is empty.
  editorState.conversation = nullptr;
  story.refreshFromStory();
  EXPECT_EQ(story.nodes.count(), 0);
  EXPECT_EQ(story.levelCounts.count(), 0);
}

TEST_F(StoryGraph, AVeryLongChainOfLinesIsLaidOut) {
  Conversation &c = *scenario.conversations(String(u"talk"));
  const Int n = 100000;
  for (Int i = 0; i < n; ++i) {
    DialogueLine &line = *c.lines(String(i));
    line.key = String(i);
    line.answers.add(String(i + 1 < n ? i + 1 : 0));
  }
  c.startLineKey = String(0);
  editorState.conversation = &c;
  story.refreshFromStory();
  EXPECT_EQ(story.nodes.count(), n);
  EXPECT_EQ(story.nodes.find(String(n - 1))->level, n - 1);
}

TEST_F(StoryGraph, ARightPushSelectsTheEarliestNodeInReachAndALeftDragMovesOne) {
  talk("a", {{"a", {"b"}}, {"b", {}}});
  story.refreshFromStory();
  // b moved beside a, so that both lie within reach of the mouse.
  story.nodes.find(String(u"b"))->custom = 1;
  story.nodes.find(String(u"b"))->customPos = Vec2(0.02f, 0);
  Frame(story, Vec2(0.01f, 0.01f), Push, MOUSE_RIGHT);
  Frame(story, Vec2(0.01f, 0.01f), Release, MOUSE_RIGHT);
  // Both lie in reach: b is selected, then a, which stays.
  EXPECT_EQ(Text(editorState.lineKey), "a");
  EXPECT_EQ(scenario.conversations.find(String(u"talk"))->lines.count(), 2);

  // The left push takes the first node from the last within reach; it follows until released.
  Frame(story, Vec2(0.03f, 0), Push);
  ASSERT_NE(story.dragged, nullptr);
  EXPECT_EQ(Text(story.dragged->key), "b");
  story.zoom = 2;
  story.panX = 0.1f;
  Frame(story, Vec2(0.4f, 0.2f), Hold);
  const StoryNode &b = node("b");
  EXPECT_EQ(b.custom, 1);
  EXPECT_NEAR(b.customPos.x, 0.4f / 2 - 0.1f, 1e-6f);
  EXPECT_NEAR(b.customPos.y, 0.1f, 1e-6f);
  Frame(story, Vec2(0.4f, 0.2f), Release);
  EXPECT_EQ(story.dragged, nullptr);
  Frame(story, Vec2(0.0f, 0.0f), Hold);
  EXPECT_NEAR(b.customPos.x, 0.1f, 1e-6f);
}

// ---------------------------------------------------------------------------------------------

class Autosave : public EditorModes {
 protected:
  void SetUp() override {
    EditorModes::SetUp();
    gameStateRows.scenario.save = [](File &f) {
      f.putStr(scenario.name);
      return f.ok;
    };
    gameStateRows.scenario.load = [](File &f) { return f.ok; };
    scenario.filePath = String(path("P").c_str());
  }
  void TearDown() override {
    scenario.name.free();
    editorState.snapshot().name.free();
    EditorModes::TearDown();
  }
  std::string autosaved() {
    File f;
    if (!f.read(String(path("P_a").c_str()))) return "<none>";
    return Text(f.getStr());
  }
};

TEST_F(Autosave, EnteringAnEditorModeWritesTheScenarioBesideItsFileAndACutWriteKeepsTheOld) {
  scenario.name = String(u"first");
  modeEditorData.enter();
  EXPECT_EQ(autosaved(), "first");
  EXPECT_FALSE(std::filesystem::exists(path("P_a@new")));

  scenario.name = String(u"second, longer");
  for (FILE_FAULT fault : {FILE_FAULT_WRITE, FILE_FAULT_CREATE, FILE_FAULT_FLUSH, FILE_FAULT_REPLACE}) {
    FailNextFileOp(fault, 1, 3);
    modeEditorStory.enter();
    EXPECT_EQ(autosaved(), "first") << int(fault);
  }
  FailNextFileOp(FILE_FAULT_NONE);
  EXPECT_FALSE(std::filesystem::exists(path("P_a@new")));
  EXPECT_TRUE(log().find("autosave could not be written") != std::string::npos);

  // Without a writer or without a path the file stays as it was.
  gameStateRows.scenario.save = nullptr;
  EXPECT_FALSE(editorAutosave());
  gameStateRows.scenario.save = [](File &f) { return f.ok; };
  scenario.filePath.free();
  EXPECT_FALSE(editorAutosave());
  EXPECT_EQ(autosaved(), "first");
}

TEST_F(Autosave, APendingCopyReplacesTheScenarioBeforeTheAutosave) {
  scenario.name = String(u"edited");
  static Conversation talk;
  editorState.conversation = &talk;
  editorState.snapshot().name = String(u"copy");
  editorState.snapshot().filePath = scenario.filePath;
  editorState.snapshotPending = true;
  modeEditorData.enter();
  EXPECT_EQ(Text(scenario.name), "copy");
  EXPECT_FALSE(editorState.snapshotPending);
  EXPECT_EQ(editorState.conversation, nullptr);  // the data editor drops it
  EXPECT_EQ(autosaved(), "copy");

  // Without a copy the selection stays.
  editorState.conversation = &talk;
  modeEditorData.enter();
  EXPECT_EQ(editorState.conversation, &talk);
}

TEST_F(Autosave, TheEditorStartChoosesTheEditorAndLeavesForTheGame) {
  chosenStarter = nullptr;
  State *pending = PendingState;
  ASSERT_TRUE(EditorStartState.init());
  EXPECT_EQ(inEditor, 1);
  EXPECT_EQ(chosenStarter, &initializerEditor);
  const char *extensions[] = {"map", "dat", "event", "dialog", "scenario|scenario_b|scenario_a", ""};
  for (Int i = 0; i < EditorFileDialogCount; ++i) EXPECT_EQ(Text(editorState.fileDialogs[i].extension), extensions[i]);
  ASSERT_TRUE(EditorStartState.update());
  EXPECT_EQ(PendingState, &GameState::state);
  scenario.name = String(u"at shut");
  EditorStartState.shut();
  EXPECT_EQ(autosaved(), "at shut");
  chosenStarter = nullptr;
  PendingState = pending;
}
}  // namespace
