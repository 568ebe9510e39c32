#pragma once
// A place on the world map: the player's tavern, rival taverns, villages, towns, farms, ports,
// mines, caves and the other kinds. The map owns its places and saves each as one versioned
// record; scripts, quests, adverts, trade and the editor find them by their text key.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"
#include "game/tavern/tavern_records.h"
#include "game/world/map/merchant.h"

namespace Ko {
class File;
}

// A reward that unlocks at an influence level of its place.
struct InfluenceReward {
  Ko::Int level = 1;  // 1..5: unlocks at influence level x 20
  Ko::CacheRef<Ko::Image> icon;
  Ko::Byte given = 0;
  Ko::Byte flag = 0;  // stored, read by nothing
  Ko::Int kind = 0;
  Ko::String key;   // its text key, e.g. "influanceRecipe"
  Ko::String text;  // the translated "basic." + key, filled when the entry is built

  // Kind, level, icon (a reference taken), key and the translated text of "basic." + key.
  void set(Ko::Int kind, Ko::Int level, const Ko::CacheRef<Ko::Image> &icon, const Ko::String &key);
};

// A kind of place: what a new location of the kind starts with, and the menu entries every
// location of the kind adds.
struct LocationKind {
  Ko::String key;
  Ko::String defaultName;  // English, for the editor's list
  Ko::CacheRef<Ko::Image> icon;
  Ko::Byte town = 0;
  Ko::Byte shop = 0;
  Ko::Flt iconScale = 1.0f;
  Ko::Flt labelMinZoom = 1.75f;
  Ko::Flt labelMaxZoom = 100.0f;
  Ko::Memc<CentextMenuElem> extraMenu;
};
// The kinds by key, built once at start-up.
inline Ko::Map<Ko::String, LocationKind> locationKinds;

// A resource found around a place.
struct MarketEntry {
  Ko::String text;  // the resource's display name
  Ko::CacheRef<Ko::Image> icon;
  Ko::String resource;
  Ko::Flt total = 0;  // summed closeness of the zones
  Ko::Int count = 0;  // zones that contribute
};

class Location : public TulObject {
 public:
  // A new id with its text as the key, and five advert offers.
  Location();
  Location(const Location &) = delete;
  // Every field, the selectable part's id, name, icon and event references included.
  Location &operator=(const Location &src);

  // The map plane's point as a world point: (x, 0, z).
  Ko::Vec pos() const override { return Ko::Vec(mapPos.x, 0, mapPos.y); }
  Ko::Int roomId() const override { return -1; }
  Ko::Vec2 screenPos() const override { return screenPoint; }
  // The entries the place offers now, "basic.about" first; a stale advert flag is cleared first.
  Ko::Memc<CentextMenuElem> menu() override;
  // Performs the entry's action; an action the place does not know does nothing.
  void onMenuChoice(CentextMenuElem choice) override;
  // The map screen's draw at the pan offset and zoom; a hidden place without a quest draws
  // nothing and keeps its screen point.
  void drawOnMap(const Ko::Vec2 &offset, Ko::Flt zoom, Ko::Bool showRecipe, Ko::Bool showFurniture);
  // The map editor's: every place, tinted by its state, always labelled.
  void drawInEditor(const Ko::Vec2 &offset, Ko::Flt zoom, Ko::Bool showRecipe, Ko::Bool showFurniture);
  // The name under the cursor, for a shown place.
  void drawHoverName(const Ko::Vec2 &offset, Ko::Flt zoom);

  // The record in its newest version; true (a write failure shows in the stream's ok flag).
  Ko::Bool save(Ko::File &f) const;
  // A record of any version over this place; false (logged) for an unknown version, a list
  // that cannot be in the bytes left, failing goods or traders, or a wrong end tag.
  Ko::Bool load(Ko::File &f);

  // The language text of "location." + key, else of "map." + kind, stored as the name.
  Ko::String updateName();
  // The attached events bound again by their ids to the running events; a reference without a
  // running event keeps what it held.
  void relinkEvents();
  // The key starts with "cave", "mine", "tower" or "ruins", letter case ignored.
  Ko::Bool isAdventureSite() const;
  void unmark() { marked = 0; }
  // Influence changed and clamped to 0..100; every reward it reaches is granted once, the
  // last entry first.
  void addInfluence(Ko::Flt amount);
  // The rewards replaced by the five of one set drawn at random.
  void buildInfluenceRewards();

  // Fills the kind catalogue, in its order.
  static void buildCatalogue();
  // A place just put on the map by the editor takes the kind's look and flags.
  void setFromCatalogue(const LocationKind &kind, const Ko::Vec2 &position);

  // The resources of the zones whose radius holds the place, summed by closeness.
  void rebuildMarket();
  // The market, then one default merchant and its goods.
  void restock();
  // The day's refresh: goods, one crier offer replaced, a random furniture for a town lacking one.
  void newDay();
  // The mission's furniture and recipe drawn where their random flags are set.
  void randomizeMissions();
  // The places a bought trade road reveals: shown, peopled from a town, and their roads unhidden.
  void openTradeRoad();
  // The name again, and the goods' labels in the current language.
  void refreshTexts();
  // Every linked place pulses.
  void highlightLinked();
  // The places the route graph joins to this one over roads (at most 9 nodes deep); each pulses.
  Ko::Memc<Location *> reachableLocations();

  Ko::String kind;  // location kind of the catalogue, e.g. "village"
  Ko::String key;
  Ko::Memc<Ko::String> linkedLocations;  // places a trade road opened here reveals
  Ko::Memc<TownCrier> criers;            // never saved
  Ko::Flt iconScale = 1.0f;
  Ko::CacheRef<Ko::Image> markImage;  // the ring around a marked place; set by every load
  Ko::Byte advertRunning = 0;
  Ko::Byte shop = 1;
  Ko::Byte town = 0;
  Ko::Int haggle = 0;  // percent
  Ko::Int spareValue = 0;
  Ko::String nation;
  Ko::Int discount = 0;  // percent
  Ko::Flt influence = 0;
  Ko::Memc<InfluenceReward> influenceRewards;
  Ko::Byte marked = 0;
  Ko::String nameText;  // the designer's source texts
  Ko::String descText;
  Ko::Byte showLabel = 0;
  Ko::Vec2 mapPos;
  Ko::Vec2 screenPoint;  // where the icon was last drawn
  Ko::TextStyle labelStyle;
  Ko::String recipe;  // learnt by a worker sent here
  Ko::Byte recipeLocked = 1;
  Ko::Byte furnitureLocked = 1;
  Ko::Byte tradeRoadLocked = 1;
  Ko::Byte randomRecipe = 0;
  Ko::Int spareCount = 1;
  Ko::String recipeTag;
  Ko::Byte randomFurniture = 0;
  Ko::String spareText;
  Ko::String furniture;
  Ko::Memc<Merchant> merchants;
  Ko::Memc<Merchandise> merchandise;
  Ko::Flt labelMinZoom = 1.25f;
  Ko::Flt labelMaxZoom = 100.0f;
  Ko::Byte locked = 0;   // not yet discovered
  Ko::Byte visible = 1;  // drawn and clickable on the map
  Ko::Byte tradeRoadOpen = 0;
  Ko::UID questId;  // the adventurer quest placed here
  Ko::Memc<Ko::String> spareTexts;
  Ko::Memc<Ko::String> residents;  // keys of the residents generated here; never saved
  Ko::Map<Ko::String, MarketEntry> market;  // never saved, rebuilt
  Ko::Flt linkHighlight = 0;  // the map editor's mark of a linked place; 0: none; never saved
  Ko::Memc<CentextMenuElem> commands;  // talk entries and commands scripts add; never saved
};

// The least bytes a stored place takes (a version-0 record with empty texts and lists).
inline constexpr Ko::ULong LocationMinBytes = 43;

// -1, 0 or 1 by the entries' totals.
Ko::Int compareMarketEntries(const MarketEntry &a, const MarketEntry &b);
