/*
 * Checks the graph that relink() builds from a map's places and roads, and the routes findRoute()
 * takes through it. Places become nodes named "l.", and the two ends of a road become "p_s." and
 * "p_e."; segments join the ends of one road, ends of different roads that nearly touch, and
 * places to road ends close by. A search starts and finishes at the nodes nearest to the two given
 * points and lists its nodes from the goal back to the start. The graph does not follow later
 * changes to the map, so each test calls relink() after adding places and roads.
 */
#include "game/world/map/route_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/route_length.h"
#include "../world_test_support.h"

namespace {
using namespace WorldTest;
using Ko::Int;
using Ko::Vec2;
using Keys = std::vector<std::string>;

class Routes : public World {
 protected:
  // Copies the names out of the found nodes, so the keys can still be compared after a relink has
  // rebuilt the graph. The goal comes first.
  Keys route(const Vec2 &from, const Vec2 &to) {
    map.findRoute(found, from, to);
    Keys keys;
    for (RouteNode *n : found) keys.push_back(Text(n->name));
    return keys;
  }
  // Every node key with its segments' other ends, and every segment with its cost.
  std::string graph() const {
    // Nodes, edges and segments are written in their stored order, so two graphs with the same
    // content in another order compare as different.
    std::string out;
    const RouteGraph &g = map.routes;
    for (Int i = 0; i < g.nodes.count(); ++i) {
      out += Text(g.nodes[i].name) + ":";
      for (const RouteSegment *s : g.nodes[i].edges) out += " " + Text(s->name) + ">" + Text(s->other(&g.nodes[i])->name);
      out += "\n";
    }
    for (Int i = 0; i < g.segments.count(); ++i) out += Text(g.segments[i].name) + "=" + std::to_string(g.segments[i].cost) + "\n";
    return out;
  }
  LocalMap map;
  Ko::Memc<RouteNode *> found;
};

TEST_F(Routes, APlaceAtEachEndOfARoadRoutesAlongIt) {
  AddPlace(map, u"mill", Vec2(0, 0));
  AddPlace(map, u"ford", Vec2(1, 0));
  AddRoad(map, u"r", {Vec2(0.01f, 0), Vec2(0.5f, 0.2f), Vec2(0.99f, 0)});
  map.relink();
  EXPECT_EQ(route(Vec2(0, 0), Vec2(1, 0)), (Keys{"l.ford", "p_e.r", "p_s.r", "l.mill"}));
  EXPECT_EQ(route(Vec2(1, 0), Vec2(0, 0)), (Keys{"l.mill", "p_s.r", "p_e.r", "l.ford"}));
  RouteNode &end = *map.routes.findNode(u"p_e.r");
  EXPECT_EQ(end.kind, RouteNode::ROAD_END);
  EXPECT_EQ(Text(end.owner), "r");
  EXPECT_EQ(map.routes.findNode(u"l.ford")->kind, RouteNode::PLACE);
  // A road end lying exactly on a place wins the tie: the route starts at the end itself.
  EXPECT_EQ(route(Vec2(0.01f, 0), Vec2(1, 0)).back(), "p_s.r");
}

TEST_F(Routes, TheCheaperOfTwoRoadsIsTaken) {
  AddPlace(map, u"a", Vec2(0, 0));
  AddPlace(map, u"b", Vec2(2, 0));
  // Measured straight between its ends, this road would win: 0.01 + 1.98 + 0.01 = 2.0 against 2.04
  // for the other. It loses because a road costs its length along the bends, more than 6 here
  // against little more than 2.
  AddRoad(map, u"long", {Vec2(0.01f, 0), Vec2(1, 3), Vec2(1.99f, 0)});
  AddRoad(map, u"short", {Vec2(0, 0.02f), Vec2(1, 0.5f), Vec2(2, 0.02f)});
  map.relink();
  EXPECT_EQ(route(Vec2(0, 0), Vec2(2, 0)), (Keys{"l.b", "p_e.short", "p_s.short", "l.a"}));
  EXPECT_NEAR(routeLength(found), 0.02f + 2 + 0.02f, 1e-5f);  // straight between the nodes
}

TEST_F(Routes, RoadsJoinAcrossEndsCloserThanTheLinkDistance) {
  const struct {
    float gap;
    Keys keys;
  } cases[] = {
      {0.02f, {"l.b", "p_e.second", "p_s.second", "p_e.first", "p_s.first", "l.a"}},
      {0.03f, {"l.b", "l.a"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.gap);
    // The cases reuse the same keys, so the map is emptied before each one.
    map.clear();
    AddPlace(map, u"a", Vec2(0, 0));
    AddPlace(map, u"b", Vec2(2, 0));
    // The link distance is 0.025: a gap of 0.02 joins the two roads, while 0.03 leaves no way
    // through and the route is just the goal and the start.
    AddRoad(map, u"first", {Vec2(0.01f, 0), Vec2(1, 0)});
    AddRoad(map, u"second", {Vec2(1 + c.gap, 0), Vec2(1.99f, 0)});
    map.relink();
    EXPECT_EQ(route(Vec2(0, 0), Vec2(2, 0)), c.keys);
  }
}

TEST_F(Routes, APlaceAwayFromEveryRoadEndIsIsolated) {
  AddPlace(map, u"port", Vec2(2.01f, 0));
  AddPlace(map, u"cave", Vec2(1, 0.05f));  // just at the reach of the road's start
  AddRoad(map, u"r", {Vec2(1, 0), Vec2(2, 0)});
  map.relink();
  EXPECT_EQ(map.routes.findNode(u"l.cave")->edges.count(), 0);
  EXPECT_EQ(route(Vec2(2.01f, 0), Vec2(1, 0.05f)), (Keys{"l.cave", "l.port"}));
  // With no way between them the two nodes stand alone in the list, so the length is the straight
  // line from one to the other.
  EXPECT_NEAR(routeLength(found), Dist(Vec2(2.01f, 0), Vec2(1, 0.05f)), 1e-6f);
}

TEST_F(Routes, StartAndGoalNearOneNodeGiveThatNodeAndAnEmptyGraphNothing) {
  map.relink();
  EXPECT_EQ(route(Vec2(0, 0), Vec2(1, 1)), Keys{});
  EXPECT_EQ(routeLength(found), 0);
  AddPlace(map, u"inn", Vec2(0, 0));
  // A second node, so that the single result comes from both points being nearest to the inn and
  // not from a lack of choice.
  AddPlace(map, u"far", Vec2(3, 3));
  map.relink();
  EXPECT_EQ(route(Vec2(0.001f, 0), Vec2(0, 0.002f)), (Keys{"l.inn"}));
  EXPECT_EQ(routeLength(found), 0);
}

TEST_F(Routes, RebuildingGivesTheSameGraphAndRoutes) {
  AddPlace(map, u"a", Vec2(0, 0));
  AddPlace(map, u"b", Vec2(2, 1));
  AddPlace(map, u"c", Vec2(1, 2));
  AddRoad(map, u"x", {Vec2(0, 0), Vec2(1, 1)});
  AddRoad(map, u"y", {Vec2(1.01f, 1), Vec2(2, 1)});
  // This start is about 0.014 from the start of y, within the link distance, so the two roads join
  // directly. That beats the 0.02 by way of the end of x, which is why x is missing from the route
  // between b and c.
  AddRoad(map, u"z", {Vec2(1, 1.01f), Vec2(1, 2)});
  map.relink();
  const std::string first = graph();
  const Keys a = route(Vec2(0, 0), Vec2(2, 1)), b = route(Vec2(2, 1), Vec2(1, 2));
  map.relink();
  EXPECT_EQ(graph(), first);
  EXPECT_EQ(route(Vec2(0, 0), Vec2(2, 1)), a);
  EXPECT_EQ(route(Vec2(2, 1), Vec2(1, 2)), b);
  // The places lie exactly on road ends, and of equal nodes the road ends are taken.
  EXPECT_EQ(b, (Keys{"p_e.z", "p_s.z", "p_s.y", "p_e.y"}));
}
}  // namespace
