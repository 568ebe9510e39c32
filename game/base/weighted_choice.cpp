/*
 * Turns weights and a roll into a choice in two passes: the first sums the weights, the second
 * adds up each element's percentage until it exceeds the roll. Overloads without a roll draw one
 * and pass it on, so the same list and roll give the same result.
 */
#include "game/base/weighted_choice.h"

#include "engine/math/random.h"

using namespace Ko;

WeightedOption &WeightedOption::set(Int v, Flt w) {
  value = v;
  weight = w;
  return *this;
}

WeightedName &WeightedName::set(const String &n, Flt w) {
  name = n;
  weight = w;
  return *this;
}

Int WeightedChoice::pickIndex(const WeightedOption *options, Int count, Flt roll) {
  if (count <= 0) return -1;
  Flt total = 0;
  for (Int i = 0; i < count; ++i) total += options[i].weight;
  // Written as a negation so that a NaN total is refused along with zero and negative ones.
  if (!(total > 0)) return -1;
  Flt running = 0;
  for (Int i = 0; i < count; ++i) {
    running += options[i].weight / total * 100;
    // Strictly greater: weights 1 and 3 run to 25 and 100, so a roll of 24 takes the first and 25
    // the second.
    if (running > roll) return options[i].value;
  }
  return options[count - 1].value;
}

Int WeightedChoice::pickIndex(const Memc<WeightedOption> &options) {
  if (options.count() <= 0) return -1;  // no draw for nothing to choose from
  return pickIndex(options, Random.randomFloat(100));
}

String WeightedChoice::pickName(const Memc<WeightedName> &names, Flt roll) {
  Flt total = 0;
  for (const WeightedName &n : names) total += n.weight;
  if (!(total > 0)) return String();
  Flt running = 0;
  for (const WeightedName &n : names) {
    running += n.weight / total * 100;
    if (running > roll) return n.name;
  }
  return names[names.count() - 1].name;
}

String WeightedChoice::pickName(const Memc<WeightedName> &names) {
  // Returns before drawing, so an empty list does not advance the random generator.
  if (names.count() <= 0) return String();
  return pickName(names, Random.randomFloat(100));
}

String WeightedChoice::pickVariableName(const Memc<Varible> &list, Flt roll) {
  Flt total = 0;
  for (Int i = 0; i < list.count(); ++i) {
    if (list[i].type != VARIBLE_FLOAT) return String();
    total += list[i].asFloat();
  }
  if (!(total > 0)) return String();
  Flt running = 0;
  for (Int i = 0; i < list.count(); ++i) {
    running += list[i].asFloat() / total * 100;
    if (running > roll) return list[i].name;
  }
  return String();
}

String WeightedChoice::pickVariableName(const Memc<Varible> &list) {
  if (list.count() <= 0) return String();
  return pickVariableName(list, Random.randomFloat(100));
}
