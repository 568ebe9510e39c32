#pragma once
// A scripted event's definition, an entry of the scenario's event catalogue: what starts it, whom
// it waits for and the conversation that plays it.
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
class File;
}
struct ListElm;

// Target kinds.
enum EVENT_TARGET : Ko::Int {
  EVENT_TARGET_NONE = 0,
  EVENT_TARGET_GUEST = 1,
  EVENT_TARGET_WORKER = 2,
  EVENT_TARGET_ANY_CHARACTER = 3,
  EVENT_TARGET_OBJECT = 4,
  EVENT_TARGET_ANIMAL = 5,
  EVENT_TARGET_LOCATION = 6,
  EVENT_TARGET_ROAD = 7,
};

struct EventDef {
  Ko::String name;
  Ko::String condition;  // Lua expression; empty: always met
  Ko::String key;
  Ko::String c_key;  // the conversation that plays the event
  Ko::String extraEfect;  // run when the event is attached to a character
  Ko::String ignore;      // run when an ignorable occurrence's wait runs out
  Ko::Byte canBeignored = 0;
  Ko::Flt ignoreWait = 8;  // game hours
  Ko::Flt minFame = 0;     // a candidate of the periodic pick only up to this fame
  Ko::Int target = EVENT_TARGET_NONE;
  Ko::String extra;  // target filter
  Ko::String specific;
  Ko::Byte showP = 0;  // the ordinary conversation window rather than the event one
  Ko::Byte lock = 0;   // never picked by the event manager
  Ko::Byte force = 0;  // starts on its first tick
  Ko::Flt weight = 100;
  Ko::Int rest = 0;
  Ko::String swName, swDesc, swIcon;  // the world map's send-worker window
  Ko::String cmdIcon;

  // Version 9 with the end tag "event".
  Ko::Bool save(Ko::File &f) const;
  // Versions 0 to 9; fields a version lacks keep what they held. False, logged, for a wrong end
  // tag or a record cut short.
  Ko::Bool load(Ko::File &f);
  // An editor row: the name, the key and the padlock while locked; false for no definition.
  static Ko::Bool fillListRow(ListElm &row, const EventDef *def);
};

// The end tag of a stored definition.
extern const Ko::Char8 EventDefModuleName[];
