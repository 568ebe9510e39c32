/*
 * Turns roads and places into a graph of nodes and segments and searches it for routes. build()
 * first makes the road ends, then joins touching roads, then adds the places, because the later
 * steps look the road ends up by key. Nodes and segments point at each other, so they are cleared
 * together. findRoute() keeps its state in the nodes themselves and in the shared open list, so
 * two searches cannot run interleaved on one graph.
 */
#include "game/world/map/route_graph.h"

#include "game/world/location.h"
#include "game/world/map/map_path.h"

using namespace Ko;

namespace {
String StartKey(const String &road) { return String(u"p_s.") + road; }
String EndKey(const String &road) { return String(u"p_e.") + road; }
const Vec2 &Last(const MapPath &r) { return r.points[r.points.count() - 1]; }

RouteNode &MakeNode(Map<String, RouteNode> &nodes, const String &key, Int kind, const String &owner,
                    const Vec2 &position) {
  // A key already present gives the same node back: its fields are overwritten, its edges stay.
  RouteNode &node = *nodes.getOrCreate(key);
  node.name = key;
  node.kind = kind;
  node.owner = owner;
  node.position = position;
  return node;
}
}  // namespace

RouteGraph::RouteGraph() = default;

void RouteGraph::clear() {
  open.clear();
  segments.clear();
  nodes.clear();
  counter_ = 0;
}

void RouteGraph::freeAll() {
  open.freeAll();
  segments.freeAll();
  nodes.freeAll();
  counter_ = 0;
}

RouteSegment &RouteGraph::join(RouteNode &a, RouteNode &b, Flt cost) {
  String key;
  // The running number makes the key unique within a build, so getOrCreate() makes a new segment
  // each time. clear() may restart it at 0 because it empties the segments too.
  key += counter_++;
  RouteSegment &s = *segments.getOrCreate(key);
  s.name = key;
  s.cost = cost;
  s.ends[0] = &a;
  s.ends[1] = &b;
  a.edges.add(&s);
  b.edges.add(&s);
  return s;
}

void RouteGraph::build(const Map<String, MapPath> &roads, const Memx<Location> &places) {
  clear();
  // The two ends of every road, and the road between them.
  for (Int i = roads.count() - 1; i >= 0; --i) {
    const MapPath &r = roads[i];
    if (!r.points.count()) continue;
    RouteNode &s = MakeNode(nodes, StartKey(r.name), RouteNode::ROAD_END, r.name, r.points[0]);
    RouteNode &e = MakeNode(nodes, EndKey(r.name), RouteNode::ROAD_END, r.name, Last(r));
    join(s, e, r.length);
  }
  // The joints, from both sides; a road lists itself too, which gives loops the search skips.
  auto joints = [&](const Memc<String> &links, const String &fromKey, const Vec2 &from) {
    RouteNode *a = nodes.find(fromKey);
    for (Int j = links.count() - 1; j >= 0; --j) {
      const MapPath *q = roads.find(links[j]);
      if (!q || !q->points.count() || !a) continue;
      // Just the nearer end of the linked road is joined, at the cost of the gap: ends at (1, 0)
      // and (1, 0.02) get a segment of 0.02.
      Bool toStart = q->startIsNearer(from);
      RouteNode *b = nodes.find(toStart ? StartKey(q->name) : EndKey(q->name));
      if (b) join(*a, *b, Dist(from, toStart ? q->points[0] : Last(*q)));
    }
  };
  for (Int i = roads.count() - 1; i >= 0; --i) {
    const MapPath &r = roads[i];
    if (!r.points.count()) continue;
    joints(r.startLinks, StartKey(r.name), r.points[0]);
    joints(r.endLinks, EndKey(r.name), Last(r));
  }
  // Every place, joined to the road ends that lie on it.
  for (Int i = places.count() - 1; i >= 0; --i) {
    const Location &place = places[i];
    RouteNode &node = MakeNode(nodes, String(u"l.") + place.key, RouteNode::PLACE, place.key, place.mapPos);
    for (Int j = roads.count() - 1; j >= 0; --j) {
      const MapPath &r = roads[j];
      if (!r.points.count()) continue;
      // Both ends are tested on their own, so a road that starts and ends near a place gets two
      // segments to it. An end 0.03 away is joined at cost 0.03, one at exactly 0.05 is not.
      Flt d = Dist(r.points[0], place.mapPos);
      if (d < RoutePlaceReach)
        if (RouteNode *end = nodes.find(StartKey(r.name))) join(node, *end, d);
      d = Dist(Last(r), place.mapPos);
      if (d < RoutePlaceReach)
        if (RouteNode *end = nodes.find(EndKey(r.name))) join(node, *end, d);
    }
  }
}

void RouteGraph::findRoute(Memc<RouteNode *> &route, const Vec2 &start, const Vec2 &goal) {
  route.clear();
  open.clear();
  if (!nodes.count()) return;
  RouteNode *from = nullptr, *to = nullptr;
  Flt fromDist = 0, toDist = 0;
  for (Int i = nodes.count() - 1; i >= 0; --i) {
    RouteNode &n = nodes[i];
    // Wipes what the last search, or another walk using the mark, left behind. Cost and estimate
    // need no reset: they are written when a node enters the open list.
    n.closed = 0;
    n.parent = nullptr;
    n.openAt = -1;
    Flt ds = Dist(n.position, start), dg = Dist(n.position, goal);
    if (!from || ds < fromDist) from = &n, fromDist = ds;
    if (!to || dg < toDist) to = &n, toDist = dg;
  }

  from->cost = 0;
  from->estimate = Dist(from->position, to->position);
  from->openAt = 0;
  open.add(from);
  while (open.count()) {
    Int best = 0;
    for (Int i = 1; i < open.count(); ++i)
      if (open[i]->estimate < open[best]->estimate) best = i;
    RouteNode *n = open[best];
    if (n == to) {
      // Parents always lead to nodes closed earlier, so the walk ends at the start.
      for (RouteNode *p = to; p; p = p->parent) route.add(p);
      return;
    }
    RouteNode *moved = open.last();
    open[best] = moved;
    // The last entry fills the gap. If the best node is itself the last one, this line writes its
    // own index, so its openAt may be set to -1 only afterwards.
    moved->openAt = best;
    open.removeLast();
    n->openAt = -1;
    // Closed before its edges are walked, so a segment that leads back to the same node is skipped
    // below.
    n->closed += 1;
    for (Int e = n->edges.count() - 1; e >= 0; --e) {
      const RouteSegment &s = *n->edges[e];
      RouteNode *o = s.other(n);
      if (o->closed) continue;
      // Reaching a node by cost 3 and a segment of 2 gives 5: an open neighbour holding 6 is taken
      // over with a new parent, one holding 5 is left as it is.
      Flt cost = n->cost + s.cost;
      if (o->openAt < 0) {
        o->openAt = open.count();
        open.add(o);
      } else if (!(cost < o->cost)) {
        continue;
      }
      o->parent = n;
      o->cost = cost;
      o->estimate = cost + Dist(o->position, to->position);
    }
  }
  // The open list ran dry without meeting the goal. The pair has the same order as a real route,
  // so a transport can still follow it, straight across the map.
  route.add(to);
  route.add(from);
}
