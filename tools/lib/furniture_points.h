#pragma once
// The named points a furniture piece's skeleton carries, by its groups and shape: a seat on each
// sitting place ("Seat0".., facing the front, +z; a hostess's bed has four along its foot), the
// places for plates along a table's edges ("Table 0".., on its top), and for a device the spot
// where a worker stands ("Action0") and where a guest comes to it ("guest"). A counter is served
// from behind and reached from the front; a light has its flame ("Light 0"). Pieces that are only
// looked at carry none. The content tool writes them; the tests read them back.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/skeleton.h"
#include "engine/math/scalar.h"

namespace Ko::Tool {
inline constexpr const Char8 *FurnitureBone = "Root";
// How far in front of a piece a character stands, and how far inside a table's edge a plate lies.
inline constexpr Flt FurnitureStandOff = 0.4f, FurniturePlateInset = 0.15f;

inline bool FurnitureInGroup(const std::vector<std::string> &groups, const char *name) {
  for (const std::string &g : groups)
    if (g.size() == std::strlen(name) &&
        std::equal(g.begin(), g.end(), name, [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return true;
  return false;
}

inline std::vector<SkelBone> FurnitureBones(Flt height) {
  SkelBone root;
  std::strncpy(root.name, FurnitureBone, SkelNameSize - 1);
  static_cast<OrientP &>(root) = OrientP(Orient(Vec(0, 1, 0), Vec(0, 0, 1)), Vec(0, 0, 0));
  root.length = height;
  return {root};
}

// The height a shape of the given height is sat on.
inline Flt FurnitureSeatHeight(const std::string &look, Flt h) { return look == "chair" ? h * 0.48f : h; }

inline std::vector<SkelSlot> FurniturePointRecords(const std::vector<std::string> &groups, const std::string &look,
                                                   Flt w, Flt h, Flt d) {
  std::vector<SkelSlot> slots;
  auto add = [&](const char *name, const Vec &at, const Vec &dir) {
    SkelSlot s;
    std::strncpy(s.name, name, SkelNameSize - 1);
    static_cast<OrientP &>(s) = OrientP(Orient(dir, Vec(0, 1, 0)), at);
    s.bone = s.bone2 = 0;
    slots.push_back(s);
  };
  const Vec front(0, 0, 1);
  // Places side by side across the piece's width, facing the front.
  auto seats = [&](int places, Flt y, Flt z) {
    char name[] = "Seat0";
    for (int i = 0; i < places; ++i) {
      name[4] = char('0' + i);
      add(name, Vec(w * ((i + 0.5f) / places - 0.5f), y, z), front);
    }
  };
  if (FurnitureInGroup(groups, "seats") || FurnitureInGroup(groups, "chairs")) {
    // A bench seats one a person's width, up to four.
    seats(std::clamp(int(w / 0.6f), 1, 4), FurnitureSeatHeight(look, h), 0);
    return slots;
  }
  // A hostess's bed: four places along its foot, where she and her guest sit side by side; it
  // stays a bed besides.
  if (FurnitureInGroup(groups, "vedetaBeds")) seats(4, std::min(h, 0.5f), d / 2 - 0.3f);
  if (FurnitureInGroup(groups, "tables")) {
    char name[] = "Table 0";
    if (look == "roundTable") {
      const Flt r = std::min(w, d) / 2 - FurniturePlateInset;
      for (int i = 0; i < 4; ++i) {
        name[6] = char('0' + i);
        const Flt a = Pi / 2 * i;
        add(name, Vec(r * std::sin(a), h, r * std::cos(a)), Vec(std::sin(a), 0, std::cos(a)));
      }
    } else {
      // Two places along each long side, facing out.
      const Flt z = d / 2 - FurniturePlateInset;
      int i = 0;
      for (Flt side : {1.0f, -1.0f})
        for (Flt x : {-w / 4, w / 4}) {
          name[6] = char('0' + i++);
          add(name, Vec(x, h, side * z), Vec(0, 0, side));
        }
    }
    return slots;
  }
  // Things only looked at, walked on or hung up need nobody to stand at them.
  static const char *const plain[] = {"decoration", "rugs", "signs", "trellis", "platforms"};
  bool used = false;
  for (const std::string &g : groups)
    if (std::none_of(std::begin(plain), std::end(plain), [&](const char *p) { return FurnitureInGroup({g}, p); }))
      used = true;
  if (!used) return slots;
  // A light shines from its flame.
  if (FurnitureInGroup(groups, "lights")) {
    Vec flame(0, h * 0.9f, 0);
    if (look == "lantern") flame = Vec(0, h * 0.4f, 0);
    else if (look == "torch") flame = Vec(0, h * 0.88f, d * 0.25f);
    else if (look == "lamppost") flame = Vec(w * 0.38f, h * 0.7f, 0);
    else if (look == "chandelier") flame = Vec(0, h * 0.32f, 0);
    else if (look == "fireplace") flame = Vec(0, 0.35f, d * 0.2f);
    add("Light 0", flame, front);
  }
  const Flt out = d / 2 + FurnitureStandOff;
  if (FurnitureInGroup(groups, "counters")) {
    add("Action0", Vec(0, 0, -out), front);
    add("guest", Vec(0, 0, out), -front);
  } else {
    add("Action0", Vec(0, 0, out), -front);
    add("guest", Vec(0, 0, out), -front);
  }
  return slots;
}
}  // namespace Ko::Tool
