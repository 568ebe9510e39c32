/*
 * Rebuilds the resource table from the built-in rows; the table is emptied first, so resources
 * added from elsewhere are dropped and pointers to the old records must not be used afterwards.
 */
#include "game/content/catalogues.h"
#include "game/content/scenario.h"
#include "game/content/tables/resource_table.h"

using namespace Ko;

void buildResources(Scenario &scenario) {
  scenario.resources.clear();
  for (Int i = 0; i < ResourceTableCount; ++i) {
    const ResourceRow &row = ResourceTable[i];
    String key = row.key;
    BaseResources &resource = *scenario.resources.getOrCreate(key);
    resource.key = key;
    CacheRef<Image> icon;
    icon.set(row.icon);
    resource.setup(row.price, row.fresh, icon, row.object);
    for (const Char8 *group : row.groups)
      if (group) resource.addGroup(group);
    if (row.uRec) resource.uRec = row.uRec;
  }
}
