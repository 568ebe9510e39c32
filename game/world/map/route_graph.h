#pragma once
// The graph that caravans and travellers route over: every road gives its two ends as nodes and
// itself as a segment, touching ends are joined by short segments and every place by segments to
// the road ends on it. A best-first search with the straight distance as its estimate finds a
// route, the goal first and the start last.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/math/vec.h"

class Location;
class MapPath;
struct RouteSegment;

struct RouteNode {
  enum : Ko::Int { PLACE = 1, ROAD_END = 2 };

  Ko::String name;  // its key: "p_s." or "p_e." + road name, "l." + location key
  Ko::Memc<RouteSegment *> edges;  // in creation order
  Ko::Int kind = 0;
  Ko::String owner;  // the location key or the road name
  Ko::Vec2 position;
  // The search's state; other walks of the graph use `closed` as their visited mark.
  Ko::Int closed = 0;
  Ko::Flt cost = 0;
  Ko::Flt estimate = 3.4028235e38f;
  RouteNode *parent = nullptr;
  Ko::Int openAt = -1;  // its place in the open list during a search; -1 outside it
};

struct RouteSegment {
  Ko::String name;  // the decimal number of its creation
  Ko::Flt cost = 0;  // map units
  RouteNode *ends[2] = {nullptr, nullptr};

  // The end that is not the given node (the first end for a node at neither).
  RouteNode *other(const RouteNode *node) const { return node == ends[0] ? ends[1] : ends[0]; }
};

class RouteGraph {
 public:
  RouteGraph();
  RouteGraph(const RouteGraph &) = delete;
  RouteGraph &operator=(const RouteGraph &) = delete;

  // From scratch over the roads (with their links) and places; pointers into the graph stay
  // valid until the next build.
  void build(const Ko::Map<Ko::String, MapPath> &roads, const Ko::Memx<Location> &places);
  // The route between the nodes nearest to the two points, the goal node first; just the two
  // when no road joins them, the one node when both are nearest to it, nothing without nodes.
  void findRoute(Ko::Memc<RouteNode *> &route, const Ko::Vec2 &start, const Ko::Vec2 &goal);
  void clear();
  void freeAll();

  RouteNode *findNode(const Ko::String &key) const { return nodes.find(key); }

  Ko::Map<Ko::String, RouteNode> nodes;
  Ko::Map<Ko::String, RouteSegment> segments;
  Ko::Memc<RouteNode *> open;  // reused by every search

 private:
  RouteSegment &join(RouteNode &a, RouteNode &b, Ko::Flt cost);
  Ko::Int counter_ = 0;
};

// The distance a place's node reaches to a road end, and a road end's to another's.
inline constexpr Ko::Flt RoutePlaceReach = 0.05f;
