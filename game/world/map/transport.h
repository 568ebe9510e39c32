#pragma once
// Everything that travels over the world map: cargo caravans, workers sent out and back, random
// caravans that only decorate the map, and adventurers on their way to a quest and home.
#include "engine/core/cache.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"
#include "game/world/map/merchant.h"

class Character;
class Location;
struct QuestAdventurer;
struct RouteNode;

class Transport : public TulObject {
 public:
  enum : Ko::Int { CARGO = 1, WORKER_TRIP = 2, RANDOM = 3, TO_QUEST = 5, FROM_QUEST = 6 };

  Ko::Vec pos() const override { return Ko::Vec(); }
  Ko::Int roomId() const override { return -1; }

  // Each start-up sets the icons, route and lengths, and all but the way home make the first
  // step, whose result the ones that report give.
  Ko::Bool startCargo(const Ko::Memc<Merchandise> &order, Location &origin, Location &home, Ko::Bool express);
  void startWorkerTrip(Character &worker, Location &origin, Location &destination, const Ko::String &script);
  Ko::Bool startRandom();
  Ko::Bool startQuestTraveller(Character *adventurer, Location &origin, const QuestAdventurer &quest);
  // Neither moves nor sets the start time; gives the route length.
  Ko::Flt startQuestReturn(Character *adventurer, Location &origin, Location *home, const Ko::UID &quest);

  // One movement step; false once the route is used up.
  Ko::Bool advance();
  // The arrival by kind; true when the transport is done.
  Ko::Bool arrive();
  // On the map screen, a map point p drawn at (p + offset) x scale.
  void draw(const Ko::Vec2 &offset, Ko::Flt scale);
  // The arrival text drawn while the cursor hovers a loaded caravan; empty otherwise.
  Ko::String hoverText(const Ko::Vec2 &cursor, const Ko::Vec2 &offset, Ko::Flt scale) const;

  // Version 3, then the end tag.
  void save(Ko::File &f) const;
  // Versions 0 to 3; false, logged, for a short file, a count the bytes left cannot hold or a
  // wrong end tag.
  Ko::Bool load(Ko::File &f);
  // The references bound again by id, and the route rebuilt from the position to the goal.
  void relink();

  Ko::CacheRef<Ko::Image> icon;
  Ko::Memc<Ko::CacheRef<Ko::Image>> landIcons;   // by direction
  Ko::Memc<Ko::CacheRef<Ko::Image>> waterIcons;
  Ko::Vec2 from, to;
  Ko::Byte onWater = 0;
  Ko::Int kind = 0;
  TulRef<Location> destination;
  Ko::String scriptKey;  // run when a worker trip arrives
  Ko::UID questId;
  TulRef<Character> worker;
  TulRef<Character> traveller;
  Ko::Memc<RouteNode *> route;  // the goal first, the next node last
  Ko::Memc<Ko::Vec2> waypoints;  // the next one last
  Ko::Vec2 position;
  Ko::Flt startTime = 0;  // total hours
  Ko::Flt speed = 0.05f;  // map units per game hour
  Ko::Flt totalLength = 0;
  Ko::Flt remaining = 0;
  Ko::Flt alpha = 1;
  Ko::Byte hidden = 0;
  Ko::Byte alwaysVisible = 0;
  Ko::Byte flag = 0;
  Ko::Memc<Merchandise> cargo;

 private:
  void addIcons(Ko::Bool caravan);
  void routeTo(const Ko::Vec2 &goal);
  void deliverCargo();
};

// Every transport of the map; addresses stay while others come and go.
extern Ko::Memx<Transport> transports;

// The trips the actions start from the home place: an adventurer to his quest (false for an
// unknown quest or a map without a home) and a worker to a place, its script run there. Both
// are away meanwhile and always shown.
Ko::Bool startQuestTrip(Character &adventurer, const Ko::UID &quest);
Ko::Bool sendWorkerToMap(Character &worker, Location &place, const Ko::String &script);

// The world tick's pass: every transport from the last steps, arrives and goes when done.
void updateTransports();
// The random caravans: one at a random time of 0.1 to 2 game hours while the map has three
// places or more.
void spawnRandomCaravans();
// The tavern state's list: a varint count, then the records.
void saveTransports(Ko::File &f);
Ko::Bool loadTransports(Ko::File &f);
void relinkTransports();
