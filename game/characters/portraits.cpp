/*
 * Turns gender, age class, variant and index into the manifest key of a portrait, drawing at
 * random what is given as -1. pickPortrait settles gender and class, and FromTable then finds the
 * variant's list in the fixed table and settles the index.
 */
#include "game/characters/portraits.h"

#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/math/random.h"
#include "game/base/manifest_ids.h"

using namespace Ko;

namespace {
struct VariantList {
  Int variant;
  Int count;
  Int defaultIndex;
};

struct PortraitTable {
  const char *name;  // the manifest keys are "portrait." + name + ".v" + variant + "." + index
  Int low, high;     // the variants drawn when none is given
  VariantList lists[4];
};

// By gender (male, female), then age class 1 to 3; unused list slots have no portraits.
constexpr PortraitTable Tables[2][3] = {
    {{"m1", 0, 3, {{1, 19, 1}, {2, 23, 1}, {3, 9, 1}}},
     {"m2", 0, 3, {{0, 2, 1}, {1, 20, 2}, {2, 26, 5}, {3, 11, 1}}},
     {"m3", 0, 3, {{2, 34, 2}, {3, 2, 1}}}},
    {{"f1", 1, 3, {{1, 9, 1}, {2, 17, 1}, {3, 13, 1}}},
     {"f2", 1, 3, {{1, 2, 1}, {2, 19, 1}, {3, 8, 1}}},
     {"f3", 1, 3, {{1, 8, 1}, {2, 12, 1}, {3, 10, 1}}}},
};

CacheRef<Image> Portrait(const String &name) { return CacheRef<Image>(manifestId("Image", String(u"portrait.") + name)); }

CacheRef<Image> FromTable(const PortraitTable &t, Int variant, Int index) {
  if (variant == -1) variant = Random(t.low, t.high);
  for (const VariantList &l : t.lists) {
    // Unused slots are all zeros, so without the count test a variant 0 would match one: in "m3",
    // which has no list 0, it has to reach ".other".
    if (!l.count || l.variant != variant) continue;
    if (index == -1) index = Random(1, l.count);
    if (index < 1 || index > l.count) index = l.defaultIndex;
    return Portrait(String(t.name) + ".v" + String(variant) + "." + String(index));
  }
  return Portrait(String(t.name) + ".other");
}
}  // namespace

CacheRef<Image> pickPortrait(Int gender, Int ageClass, Int variant, Int index) {
  if (gender == -1) gender = Random(1, 2);
  if (gender != 1 && gender != 2) return Portrait(u"general");
  if (ageClass == -1) ageClass = Random(1, 3);
  if (ageClass < 1 || ageClass > 3) return Portrait(gender == 1 ? u"general" : u"female");
  // The women's tables have no list 0, and their lists are numbered apart from the variants passed
  // in. Class 2, variant 4 and index 5 give "portrait.f2.v3.5"; a variant of -1 passes through to
  // be drawn later.
  if (gender == 2) {
    if (variant == 0 || variant == 3) variant = 1;
    else if (variant == 4) variant = 3;
  }
  return FromTable(Tables[gender - 1][ageClass - 1], variant, index);
}
