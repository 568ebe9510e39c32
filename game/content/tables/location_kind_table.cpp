// The kinds of places, in build order; "randomMerchant" shares the icon of "randomTown" and
// "Embessy" that of "bank".
#include "game/content/tables/location_kind_table.h"

#include "content/asset_ids.h"

using namespace AssetIds;

// Values are matched to the fields of LocationKindRow by position, so the two Byte flags or the
// two floats at the end can be swapped without a compile error. For "randomTown", 1.25f is
// labelMinZoom and 1.5f is iconScale; it is the one row whose scale is not 1. The town and shop
// flags are set together, on "village", "town", "city" and "castle" only. Display names repeat
// ("Port" stands in two rows, "Vineyard" in four), so only the key tells such rows apart. A
// labelMinZoom of 0 appears on "tavern", "tavernBurned", "rival" and "castle"; the other rows
// range from 1.25 to 1.75.
const LocationKindRow LocationKindTable[] = {
    {u"tavern", u"Tavern", Image::locationKind_tavern, 0, 0, 0.0f, 1.0f},
    {u"tavernBurned", u"Burned Tavern", Image::locationKind_tavernBurned, 0, 0, 0.0f, 1.0f},
    {u"vineyardBurned", u"Burned Vineyard", Image::locationKind_vineyardBurned, 0, 0, 1.75f, 1.0f},
    {u"rival", u"Rival", Image::locationKind_rival, 0, 0, 0.0f, 1.0f},
    {u"village", u"Village", Image::locationKind_village, 1, 1, 1.25f, 1.0f},
    {u"town", u"Town", Image::locationKind_town, 1, 1, 1.25f, 1.0f},
    {u"city", u"City", Image::locationKind_city, 1, 1, 1.25f, 1.0f},
    {u"farm", u"Farm", Image::locationKind_farm, 0, 0, 1.75f, 1.0f},
    {u"tower", u"Guardtower", Image::locationKind_tower, 0, 0, 1.75f, 1.0f},
    {u"cave", u"Cave", Image::locationKind_cave, 0, 0, 1.75f, 1.0f},
    {u"castle", u"Castle", Image::locationKind_castle, 1, 1, 0.0f, 1.0f},
    {u"bank", u"Bank", Image::locationKind_bank, 0, 0, 1.75f, 1.0f},
    {u"advert", u"Town Crier", Image::locationKind_advert, 0, 0, 1.75f, 1.0f},
    {u"port", u"Port", Image::locationKind_port, 0, 0, 1.75f, 1.0f},
    {u"port2", u"Port", Image::locationKind_port2, 0, 0, 1.75f, 1.0f},
    {u"market", u"Market", Image::locationKind_market, 0, 0, 1.5f, 1.0f},
    {u"military", u"Military Camp", Image::locationKind_military, 0, 0, 1.5f, 1.0f},
    {u"randomTown", u"Random Town", Image::locationKind_randomTown, 0, 0, 1.25f, 1.5f},
    {u"randomMerchant", u"Random Merchant", Image::locationKind_randomTown, 0, 0, 1.75f, 1.0f},
    {u"vineyard", u"Vineyard", Image::locationKind_vineyard, 0, 0, 1.75f, 1.0f},
    {u"vineyard1", u"Vineyard", Image::locationKind_vineyard1, 0, 0, 1.75f, 1.0f},
    {u"vineyard2", u"Vineyard", Image::locationKind_vineyard2, 0, 0, 1.75f, 1.0f},
    {u"vineyard3", u"Vineyard", Image::locationKind_vineyard3, 0, 0, 1.75f, 1.0f},
    {u"bandit", u"Bandit Camp", Image::locationKind_bandit, 0, 0, 1.75f, 1.0f},
    {u"bridge", u"Bridge", Image::locationKind_bridge, 0, 0, 1.75f, 1.0f},
    {u"mine_closed", u"Closed Mine", Image::locationKind_mine_closed, 0, 0, 1.75f, 1.0f},
    {u"mine", u"Mine", Image::locationKind_mine, 0, 0, 1.75f, 1.0f},
    {u"bakery", u"Bakery", Image::locationKind_bakery, 0, 0, 1.75f, 1.0f},
    {u"house", u"House", Image::locationKind_house, 0, 0, 1.75f, 1.0f},
    {u"noble", u"Noble House", Image::locationKind_noble, 0, 0, 1.75f, 1.0f},
    {u"monestary", u"Monestary", Image::locationKind_monestary, 0, 0, 1.75f, 1.0f},
    {u"ruins", u"Ruins", Image::locationKind_ruins, 0, 0, 1.75f, 1.0f},
    {u"thievs", u"Thievs Den", Image::locationKind_thievs, 0, 0, 1.75f, 1.0f},
    {u"stables", u"Stables", Image::locationKind_stables, 0, 0, 1.75f, 1.0f},
    {u"Embessy", u"Embessy", Image::locationKind_bank, 0, 0, 1.75f, 1.0f},
};
// Dividing the size of the whole array by that of one row gives 35 here, so valid indexes run from
// 0 to 34, and the count follows when a row is added or removed. The table has no end marker, and
// the header declares it without a bound, so code elsewhere cannot work out the length and needs
// this constant. The header must stay included above: its extern declaration gives the two const
// objects external linkage, and without it they would be private to this source file and other
// users would fail to link.
const Ko::Int LocationKindTableCount = sizeof(LocationKindTable) / sizeof(LocationKindTable[0]);
