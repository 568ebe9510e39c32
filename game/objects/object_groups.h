#pragma once
// The registry from group names to the placed objects of each group, through which the AI and
// the actions find furniture: by count, at random, nearest by walking path or by straight
// distance. Also the catalogue's random picks of locked entries.
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/string.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"

class Character;
class GameObject;

// The objects of one group, each with the id it had when it joined.
struct ObjectGroup {
  Ko::Memx<ObjRef<GameObject>> objects{32};
};

// Group names compare without regard to letter case.
inline Ko::Map<Ko::String, ObjectGroup> objectGroupMap;

class ObjectGroups {
 public:
  // The group of the name, made when missing.
  static ObjectGroup &group(const Ko::String &name);
  // Into each of its groups (last to first), unless the group lists its id already.
  static void add(GameObject &object);
  // Out of each of its groups, every entry of its address.
  static void removeObject(GameObject &object);
  static Ko::Int count(const Ko::String &group);
  // One uniform draw among the group's entries, as stored; null for an empty group.
  static GameObject *random(const Ko::String &group);
  // Every group emptied (a load, a new tavern).
  static void clear();
  // The same with the registry's memory (the shut-down).
  static void freeAll();
};

// The group's object with the shortest walking path from the point; null when none is reached.
GameObject *findNearestObjectByPath(const Ko::Vec &from, const Ko::String &group);
// The same after the filters: broken (condition below 1), burning ("onFire"), not usable by the
// character (none: any); a path longer than maxLength skips the object unless maxLength is
// negative.
GameObject *findNearestUsableObject(const Ko::Vec &from, const Ko::String &group, Ko::Bool usable,
                                    const Character *character, Ko::Bool skipBroken, Ko::Bool skipBurning,
                                    Ko::Flt maxLength);
// The same filters, by straight distance and without paths; a distance beyond maxDistance skips
// the object unless maxDistance is 0.
GameObject *findNearestObjectByDistance(const Ko::Vec &from, const Ko::String &group, Ko::Bool usable,
                                        const Character *character, Ko::Bool skipBroken, Ko::Bool skipBurning,
                                        Ko::Flt maxDistance);

// Keys of the current scenario's locked furniture, drawn with equal chances; empty when none
// qualifies. The style and group picks leave out the group "plot".
Ko::String randomLockedObjectKey();
Ko::String randomLockedObjectKeyOfStyle(const Ko::String &style);
Ko::String randomLockedObjectKeyInGroup(const Ko::String &group);
