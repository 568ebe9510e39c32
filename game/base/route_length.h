#pragma once
// The length of a map route: the straight distances between its consecutive nodes, not the
// lengths of the roads it follows; 0 for fewer than two nodes.
#include "engine/core/memc.h"
#include "engine/core/types.h"

struct RouteNode;

Ko::Flt routeLength(const Ko::Memc<RouteNode *> &route);
