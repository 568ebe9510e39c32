#pragma once
// Weighted random choices shared by the game modules: each element weighs its share of the
// total, and one roll in [0, 100] picks the element whose running percentage first exceeds it.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "game/base/varible.h"

// A choice by number.
struct WeightedOption {
  Ko::Int value = 0;
  Ko::Flt weight = 0;

  WeightedOption &set(Ko::Int value, Ko::Flt weight);
};

// A choice by name.
struct WeightedName {
  Ko::String name;
  Ko::Flt weight = 0;

  WeightedName &set(const Ko::String &name, Ko::Flt weight);
};

namespace WeightedChoice {
// The value of the chosen option; -1 for an empty list or one without any weight. A roll that
// no running percentage exceeds (the roll at 100, or a sum that rounds just below it) takes the
// last option, so a list with weight always gives a choice.
Ko::Int pickIndex(const WeightedOption *options, Ko::Int count, Ko::Flt roll);
inline Ko::Int pickIndex(const Ko::Memc<WeightedOption> &options, Ko::Flt roll) {
  return pickIndex(options.data(), options.count(), roll);
}
// The same with one roll of the global random generator.
Ko::Int pickIndex(const Ko::Memc<WeightedOption> &options);
// The chosen name by the same rule; empty for an empty list or one without any weight.
Ko::String pickName(const Ko::Memc<WeightedName> &names, Ko::Flt roll);
Ko::String pickName(const Ko::Memc<WeightedName> &names);

// The name of the chosen float variable, its value the weight; empty when any variable is not a
// float, when nothing weighs, or when no running percentage exceeds the roll.
Ko::String pickVariableName(const Ko::Memc<Varible> &list, Ko::Flt roll);
Ko::String pickVariableName(const Ko::Memc<Varible> &list);
}  // namespace WeightedChoice
