/*
 * Adds up the distances between neighbouring route nodes; fewer than two give 0.
 */
#include "game/base/route_length.h"

#include "game/world/map/route_graph.h"

using namespace Ko;

Flt routeLength(const Memc<RouteNode *> &route) {
  Flt sum = 0;
  for (Int i = 1; i < route.count(); ++i) sum += Dist(route[i - 1]->position, route[i]->position);
  return sum;
}
