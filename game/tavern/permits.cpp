/*
 * Fills the permit catalogue from a fixed table, copying name, cost and time row by row. Clearing
 * it first keeps a second call from doubling the rows; no row sets an icon.
 */
#include "game/tavern/permits.h"

using namespace Ko;

Memc<Concession> permitCatalogue;

void buildPermitCatalogue() {
  static const struct {
    const Char *name;
    Int cost;
    Flt time;
  } permits[] = {
      {u"Permision to sell Food", 800, 4.0f},
      {u"Permision to sell Nicotura", 1500, 8.0f},
      {u"Permision to sell Strong Alcohol", 6000, 24.0f},
      {u"Permision to sell Venison", 2000, 12.0f},
      {u"Authorization for the use of forests", 1000, 6.0f},
      {u"Permision to brew alcohols", 2000, 12.0f},
  };
  permitCatalogue.clear();
  for (const auto &p : permits) {
    Concession &c = permitCatalogue.New();
    c.name = p.name;
    c.cost = p.cost;
    c.time = p.time;
  }
}
