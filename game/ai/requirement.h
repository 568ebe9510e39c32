#pragma once
// A condition a resident sets for the room it would rent: an object group or object present, a
// least quality, a style, a script condition or a cleanliness. The record as residents and guests
// store it, and its test against a room.
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"

namespace Ko {
class File;
}
class Room;

struct Requirement {
  Ko::String text;  // what the player is shown
  Ko::String name;  // the group, object key, style or condition, by kind
  Ko::String secondText;
  Ko::Flt value = 0;  // least quality or cleanliness, by kind
  Ko::UID icon;       // the icon's asset id; zero for none
  Ko::Int kind = 0;   // 0 to 5

  // By kind: 0 an object of the group stands in the room, 1 an object of the key, 2 a least
  // quality, 3 the style, 4 a script condition (an empty one is met; one that does not compile
  // or run is not), 5 a cleanliness; any other kind never.
  Ko::Bool isMetBy(const Room &room) const;

  // Version 4 and the end tag "Requirement".
  Ko::Bool save(Ko::File &f) const;
  // Versions 1 to 4 (any other reads nothing before the tag); false, logged, when the end tag
  // does not follow. A version-1 icon is named, not numbered: its name is read and dropped.
  Ko::Bool load(Ko::File &f);
};
