// The sandbox's world map as the content tool reads its table and writes it into the Sandbox
// scenario: every place on the map and joined to the home by roads, the zones and markers, the
// places' names in the language; and the table's faults refused with where they are.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "content/asset_ids.h"
#include "content_fixtures.h"
#include "engine/io/file.h"
#include "engine/io/file_text.h"
#include "engine/io/text_data.h"
#include "engine/world/object.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/world/local_map.h"
#include "tools/kocontent/world_map.h"
#include "tools/kocontent/references.h"
#include "tools/lib/utf8_text.h"

namespace Ko::ContentTest {
namespace {
const std::string kTable = std::string(KO_SOURCE_DIR) + "/content/tables/world_map.txt";

// The text goes in through memory under the name map.txt, so a case needs no file on disk. Text
// that does not load as text data ends here with an error that lacks the "map.txt: " prefix; a
// fault case must therefore be well formed and fail only inside ReadWorldMap.
bool ReadText(const std::string &text, Tool::WorldMapRows &rows, std::string &error) {
  FileText f;
  // EF BB BF is the UTF-8 byte order mark.
  const std::string bytes = "\xEF\xBB\xBF" + text;
  f.readMem(bytes.data(), Int(bytes.size()));
  TextData data;
  if (!data.load(f)) {
    error = "not text data";
    return false;
  }
  return Tool::ReadWorldMap(data, "map.txt", rows, error);
}
}  // namespace

TEST(ContentWorldMap, TheSandboxScenarioHoldsTheTablesMapJoinedByRoads) {
  Tool::WorldMapRows rows;
  std::string error;
  ASSERT_TRUE(Tool::ReadWorldMap(kTable, rows, error)) << error;
  ASSERT_GE(rows.places.size(), 3u);

  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  Tool::ReferenceCaches references(GameManifest());
  File f;
  ASSERT_TRUE(f.read(AssetIds::Scenario::Sandbox));
  std::unique_ptr<Scenario> s = std::make_unique<Scenario>();
  ASSERT_TRUE(s->load(f, false));
  // The message reads unknown[0] only when the expectation fails, which is when the list has an
  // entry, so an empty list is never indexed.
  EXPECT_TRUE(references.unknown.empty()) << references.unknown[0];
  LocalMap &map = s->localMap;
  // Equal counts, a lookup by key for each row and distinct ids together mean that the map holds
  // no place the table lacks.
  ASSERT_EQ(map.locations.count(), Int(rows.places.size()));
  ASSERT_EQ(map.paths.count(), Int(rows.roads.size()));
  EXPECT_EQ(map.zones.count(), Int(rows.zones.size()));
  EXPECT_EQ(map.markers.count(), Int(rows.markers.size()));
  // The loop below reads home->mapPos, so a null home has to end the test here.
  ASSERT_NE(map.home, nullptr);
  EXPECT_EQ(Tool::Utf8(map.home->key), rows.home);

  // Gathers the ids over the whole loop; insert gives false in second when an earlier place
  // already had the same one.
  std::set<std::string> ids;
  for (const Tool::WorldMapPlace &p : rows.places) {
    SCOPED_TRACE(p.key);
    Location *l = map.findLocation(Tool::FromUtf8(p.key));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(Tool::Utf8(l->kind), p.kind);
    EXPECT_TRUE(l->icon.is());
    // The table says hidden and the map says visible, so the flag turns over: hidden=1 is expected
    // as visible 0.
    EXPECT_EQ(l->visible, p.hidden ? 0 : 1);
    EXPECT_TRUE(ids.insert(Tool::Utf8(l->id().toText())).second) << "two places share an id";
    // The home is where each route starts, and a route to itself need not have the two nodes asked
    // for below. Its kind, icon, visibility and id have been checked by now.
    if (p.key == rows.home) continue;
    // Over roads: from a node on the home to a node on the place, each step along a segment of
    // the graph, never the straight line a route without roads falls back to.
    Memc<RouteNode *> route;
    // The nodes come back in reverse: the call names the home first, yet route[0] lies at the
    // place and the last node at the home.
    map.findRoute(route, map.home->mapPos, l->mapPos);
    // An assertion, since route[0] and last() are read next and an empty route has neither.
    ASSERT_GE(route.count(), 2);
    EXPECT_LT(Dist(route[0]->position, l->mapPos), 1e-4f);
    EXPECT_LT(Dist(route.last()->position, map.home->mapPos), 1e-4f);
    // Looks at neighbouring pairs: a route of 3 nodes gives the pairs 0-1 and 1-2.
    for (Int i = 0; i + 1 < route.count(); ++i) {
      bool joined = false;
      // One segment whose other end is the next node is enough. Once joined is true the || no
      // longer calls other(), so later edges cannot undo it.
      for (const RouteSegment *segment : route[i]->edges) joined = joined || segment->other(route[i]) == route[i + 1];
      EXPECT_TRUE(joined) << Tool::Utf8(route[i]->name) << " to " << Tool::Utf8(route[i + 1]->name);
    }
  }
  for (const Tool::WorldMapRoad &r : rows.roads) {
    const MapPath *road = map.paths.find(Tool::FromUtf8(r.name));
    ASSERT_NE(road, nullptr) << r.name;
    // Roads keep the table's sense of hidden, unlike the places, whose flag is inverted.
    EXPECT_EQ(road->hidden, r.hidden ? 1 : 0);
    EXPECT_GT(road->length, 0);
  }
}

TEST(ContentWorldMap, ThePlacesNamesAreInTheLanguage) {
  Tool::WorldMapRows rows;
  std::string error;
  ASSERT_TRUE(Tool::ReadWorldMap(kTable, rows, error)) << error;
  Mounted mounted(KO_PROJECT_PAK);
  ASSERT_TRUE(mounted.ok);
  LangTexts english;
  ASSERT_TRUE(english.load(AssetIds::Language::English));
  for (const Tool::WorldMapPlace &p : rows.places) {
    SCOPED_TRACE(p.key);
    // The texts are found by the place's key: a place "inn" would have its name under location.inn
    // and its description under location.innDesc. Renaming a key in the table therefore needs both
    // language entries renamed too.
    EXPECT_EQ(Tool::Utf8(english.get(Tool::FromUtf8("location." + p.key), false)), p.name);
    EXPECT_EQ(Tool::Utf8(english.get(Tool::FromUtf8("location." + p.key + "Desc"), false)), p.desc);
  }
}

TEST(ContentWorldMap, ATableFaultIsRefusedWithWhereItIs) {
  // Read first and expected to pass, so that the refusals below come from what each case changes
  // and not from the form they share.
  const std::string good = "home=a\nplaces={a={kind=tavern at=[0 0] name=A} b={kind=village at=[1 0] name=B}}\n";
  const struct {
    // Only a piece of the message is given; rewording the rest of it does not break the case.
    const char *text, *expected;
  } cases[] = {
      {"home=c\nplaces={a={kind=tavern at=[0 0] name=A}}\n", "home"},
      {"home=a\nplaces={a={kind=castleX at=[0 0] name=A}}\n", "no place kind"},
      {"home=a\nplaces={a={kind=tavern at=[0] name=A}}\n", "not two numbers"},
      {"home=a\nplaces={a={kind=tavern name=A}}\n", "no position"},
      {"home=a\nplaces={a={kind=tavern at=[0 0] name=A hidden=2}}\n", "not 0 or 1"},
      {"home=a\nplaces={a={kind=tavern at=[0 0] name=A colour=red}}\n", "no field \"colour\""},
      {"home=a\nplaces={a={kind=tavern at=[0 0] name=A links=[a]}}\n", "the link \"a\""},
      {"home=a\nplaces={a={kind=tavern at=[0 0] name=A} a={kind=tavern at=[1 0] name=B}}\n", "listed twice"},
      {"home=a\nplaces={a={kind=tavern at=[0 0] name=A}}\nroads={r={from=a to=z}}\n", "\"z\" is no place"},
      {"home=a\nplaces={a={kind=tavern at=[0 0] name=A}}\nroads={r={from=a to=a via=[1]}}\n", "x y pairs"},
      {"home=a\nplaces={a={kind=tavern at=[0 0] name=A}}\nzones={z={resource=gold at=[0 0]}}\n", "no resource"},
      {"home=a\nplaces={a={kind=tavern at=[0 0] name=A}}\nzones={z={resource=lager at=[0 0] radius=0}}\n",
       "radius"},
      {"home=a\nplaces={a={kind=tavern at=[nan 0] name=A}}\n", "holds \"nan\""},
      {"home=a\nrivers={}\n", "no such group"},
  };
  Tool::WorldMapRows rows;
  std::string error;
  ASSERT_TRUE(ReadText(good, rows, error)) << error;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // Without this a message left by the case before could satisfy the search below.
    error.clear();
    EXPECT_FALSE(ReadText(c.text, rows, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the very start, so this asks that the
    // message begin with the file's name.
    EXPECT_EQ(error.rfind("map.txt: ", 0), 0u) << error;
  }
}
}  // namespace Ko::ContentTest
