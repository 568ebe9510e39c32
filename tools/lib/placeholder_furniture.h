#pragma once
// The placeholder furniture Objects that stand in for the content until it is designed: for the
// manifest's Object "furniture.<key>" one with the parameters "name" (the key), "icon" (the id of
// the manifest's Image "object.<key>"), "price" (drawn from the Object's id) and "groups"
// ("furniture"), which the tests' asset provider makes; the content tool gives the same
// Objects the prices and groups of the furniture table.
#include <string>

#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/world/object.h"

namespace Ko::Tool {
inline constexpr char FurnitureObjectPrefix[] = "furniture.";
inline constexpr char FurnitureIconPrefix[] = "object.";

// The catalogue key of a furniture Object's manifest key; empty for any other key.
inline std::string FurnitureKeyOf(const std::string &manifest_key) {
  const std::string prefix = FurnitureObjectPrefix;
  return manifest_key.compare(0, prefix.size(), prefix) == 0 ? manifest_key.substr(prefix.size()) : std::string();
}

// 10 to 500 in steps of 10, the same for the same id.
inline Int PlaceholderFurniturePrice(const UID &object_id) { return 10 + Int(object_id.b[0] % 50) * 10; }

// The furniture Object of the catalogue key with its icon, price and groups (comma-separated).
inline void MakeFurnitureObject(Object &o, const String &key, const UID &icon, Int price, const String &groups) {
  o.del();
  ObjParam p;
  p.name = u"name";
  o.addParam(p.setText(key));
  p.del();
  p.name = u"icon";
  o.addParam(p.setID(icon));
  p.del();
  p.name = u"price";
  o.addParam(p.setInt(price));
  p.del();
  p.name = u"groups";
  o.addParam(p.setText(groups));
}

inline void MakePlaceholderFurniture(Object &o, const String &key, const UID &object_id, const UID &icon) {
  MakeFurnitureObject(o, key, icon, PlaceholderFurniturePrice(object_id), u"furniture");
}
}  // namespace Ko::Tool
