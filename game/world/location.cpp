/*
 * Builds, copies, saves and loads a place of the world map and turns its influence into rewards.
 * save writes the newest layout, while load reads versions 0 to 17 by testing the version from
 * field to field, so the order of its lines is the file format. The name in name_ is not stored
 * but looked up by updateName from key and kind. Events are stored as ids only, and relinkEvents
 * attaches the live ones after a load. addInfluence changes the place's own locks, offers and
 * discount, and also adds to the shared jobApplicants.
 */
#include "game/world/location.h"

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/io/file.h"
#include "engine/math/random.h"
#include "game/base/lang_texts.h"
#include "game/base/game_log.h"
#include "game/characters/job_market.h"
#include "game/script/scripted_event.h"
#include "game/tavern/tavern_records.h"
#include "game/world/map/map_io.h"

using namespace Ko;
using MapIo::Get;
using MapIo::Put;

namespace {
const Char LocationTag[] = u"Location";
// Part of stored records, so the spelling has to stay: loading compares it. Nine letters and a
// length byte make the 10 below.
const Char RewardTag[] = u"Influnace";
constexpr Int LocationVersion = 17;
// A stored reward entry: its version and its end tag at least.
constexpr ULong RewardMinBytes = 4 + 10;

Bool Fail(const Char *tag) {
  LogWarning(String(u"Loading failed at data: ") + tag);
  return false;
}

void AddCrierOffers(Memc<TownCrier> &criers, Int n) {
  for (Int i = 0; i < n; ++i) criers.New().generate();
}

Int HexDigit(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Pairs of hexadecimal digits, high digit first, up to the first character that is none; a
// lone high digit keeps a low half of 0 and every byte not reached is 0.
UID QuestIdFromText(const String &text) {
  UID id;
  for (Int i = 0; i < 16; ++i) {
    Int high = HexDigit(text[2 * i]);
    if (high < 0) break;
    Int low = HexDigit(text[2 * i + 1]);
    // For the text A3F the first byte is 0xA3; the second has only the F, becomes 0xF0 and ends
    // the loop.
    id.b[i] = Byte(high << 4 | (low < 0 ? 0 : low));
    if (low < 0) break;
  }
  return id;
}

void SaveStrings(File &f, const Memc<String> &list) {
  f.putUInt(UInt(list.count()));
  for (Int i = 0; i < list.count() && f.ok; ++i) f.putStr(list[i]);
}

// The rewards as stored: false only for a count that cannot be in the bytes left. A wrong tag
// (logged) or a short read empties the list and reading goes on.
Bool LoadRewards(File &f, Memc<InfluenceReward> &rewards) {
  Int n = 0;
  if (!MapIo::GetCount(f, n, RewardMinBytes)) {
    rewards.clear();
    return false;
  }
  rewards.setNum(n);
  for (Int i = 0; i < n; ++i) {
    InfluenceReward &r = rewards[i];
    if (Get<Int>(f) == 1) {
      f.getStr(r.key);
      UID icon = f.getUID();
      if (f.ok) MapIo::SetImage(r.icon, icon);
      r.level = Get<Int>(f);
      r.given = Get<Byte>(f);
      r.flag = Get<Byte>(f);
      r.kind = Get<Int>(f);
    }
    if (!f.getStrEqual(RewardTag)) {
      LogWarning(String(u"Loading failed at data: ") + RewardTag);
      rewards.clear();
      return true;
    }
  }
  if (!f.ok) rewards.clear();
  return true;
}
}  // namespace

// A new place gets a fresh id and that id's text as its key, so it can be told apart at once. load
// replaces the key from version 1 on and the id from version 13 on.
Location::Location() {
  UID fresh;
  fresh.makeNew();
  setId(fresh);
  key = fresh.toText();
  AddCrierOffers(criers, 5);
}

// Copies field by field, the id included, so afterwards both places share id and key; a new member
// needs its own line here.
Location &Location::operator=(const Location &src) {
  if (this == &src) return *this;
  setId(src.id());
  name_ = src.name_;
  icon = src.icon;
  flash = src.flash;
  events = src.events;
  kind = src.kind;
  key = src.key;
  linkedLocations = src.linkedLocations;
  criers = src.criers;
  iconScale = src.iconScale;
  markImage = src.markImage;
  advertRunning = src.advertRunning;
  shop = src.shop;
  town = src.town;
  haggle = src.haggle;
  spareValue = src.spareValue;
  nation = src.nation;
  discount = src.discount;
  influence = src.influence;
  influenceRewards = src.influenceRewards;
  marked = src.marked;
  nameText = src.nameText;
  descText = src.descText;
  showLabel = src.showLabel;
  mapPos = src.mapPos;
  screenPoint = src.screenPoint;
  labelStyle = src.labelStyle;
  recipe = src.recipe;
  recipeLocked = src.recipeLocked;
  furnitureLocked = src.furnitureLocked;
  tradeRoadLocked = src.tradeRoadLocked;
  randomRecipe = src.randomRecipe;
  spareCount = src.spareCount;
  recipeTag = src.recipeTag;
  randomFurniture = src.randomFurniture;
  spareText = src.spareText;
  furniture = src.furniture;
  merchants = src.merchants;
  merchandise = src.merchandise;
  labelMinZoom = src.labelMinZoom;
  labelMaxZoom = src.labelMaxZoom;
  locked = src.locked;
  visible = src.visible;
  tradeRoadOpen = src.tradeRoadOpen;
  questId = src.questId;
  spareTexts = src.spareTexts;
  residents = src.residents;
  market = src.market;
  linkHighlight = src.linkHighlight;
  commands = src.commands;
  return *this;
}

// With key cave1 and kind cave, the text location.cave1 is tried first, then map.cave; if both are
// missing the name is empty.
String Location::updateName() {
  String text = langTexts.get(String(u"location.") + key, false);
  if (!text.is()) text = langTexts.get(String(u"map.") + kind, false);
  name_ = text;
  return text;
}

// load leaves the event pointers null with only the ids set. An id with no live event keeps the
// pointer it had.
void Location::relinkEvents() {
  for (Int i = events.count() - 1; i >= 0; --i) {
    ScriptedEventRef &ref = events[i];
    if (!ref.id.valid()) continue;
    if (ScriptedEvent *live = findScriptedEvent(ref.id)) ref.event = live;
  }
}

// Only the start of the key counts: cave_2 is a site, oldcave is not.
Bool Location::isAdventureSite() const {
  for (const Char8 *prefix : {"cave", "mine", "tower", "ruins"})
    if (TextStartsWith(key, prefix)) return true;
  return false;
}

void Location::addInfluence(Flt amount) {
  influence += amount;
  if (influence < 0) influence = 0;
  else if (influence > 100) influence = 100;
  // Clamping came first, so level 5 is reached at exactly 100. Moving from 35 to 65 grants levels
  // 2 and 3 in one call, and the given mark keeps a reward from coming twice when influence falls
  // and rises again.
  for (Int i = influenceRewards.count() - 1; i >= 0; --i) {
    InfluenceReward &r = influenceRewards[i];
    if (r.given || influence < Flt(r.level) * 20) continue;
    r.given = 1;
    switch (r.kind) {
      case 1: recipeLocked = 0; break;
      case 2:
        for (Int n = 0; n < 3; ++n)
          jobApplicants.New().generate(String(), Random.randomFloat(0.0f, 3.0f));
        break;
      case 3: furnitureLocked = 0; break;
      case 6: AddCrierOffers(criers, 5); break;
      case 7: tradeRoadLocked = 0; break;
      case 8: discount += 10; break;
      default: break;  // 4, 5 and unknown kinds are granted without an effect
    }
  }
}

// Must match load's path for version 17 field by field. Criers, residents and the market are not
// written.
Bool Location::save(File &f) const {
  Put(f, LocationVersion);
  UID own = id();
  f.put(own.b, 16);
  f.putStr(kind);
  f.putStr(key);
  f.putStr(nameText);
  f.putStr(descText);
  Put(f, spareValue);
  f.putUID(icon.id());
  Put(f, mapPos);
  f.putStr(recipe);
  f.putStr(furniture);
  Put(f, iconScale);
  Put(f, labelMinZoom);
  Put(f, labelMaxZoom);
  for (Byte b : {visible, locked, tradeRoadOpen, showLabel, shop, town}) Put(f, b);
  f.putStr(nation);
  f.put(questId.b, 16);
  SaveStrings(f, linkedLocations);
  Put(f, spareTexts.count());
  for (const String &s : spareTexts) f.putStr(s);
  SaveRecords(f, merchandise);
  SaveRecords(f, merchants);
  f.putUInt(UInt(influenceRewards.count()));
  for (const InfluenceReward &r : influenceRewards) {
    Put<Int>(f, 1);
    f.putStr(r.key);
    f.putUID(r.icon.id());
    Put(f, r.level);
    Put(f, r.given);
    Put(f, r.flag);
    Put(f, r.kind);
    f.putStr(RewardTag);
  }
  Put(f, influence);
  Put(f, advertRunning);
  Put(f, haggle);
  Put(f, recipeLocked);
  Put(f, furnitureLocked);
  Put(f, tradeRoadLocked);
  Put(f, discount);
  Put(f, randomRecipe);
  Put(f, spareCount);
  f.putStr(recipeTag);
  Put(f, randomFurniture);
  f.putStr(spareText);
  f.putUInt(UInt(events.count()));
  for (Int i = 0; i < events.count(); ++i) f.put(events[i].id.b, 16);
  f.putStr(LocationTag);
  return true;
}

Bool Location::load(File &f) {
  Int v = Get<Int>(f);
  if (v == 109) v = 10;  // an old writer's number for the same record
  if (!f.ok || v < 0 || v > LocationVersion) return Fail(LocationTag);

  if (v >= 13) {
    // Before version 13 the record holds no id of its own, and the place keeps the one it has.
    UID stored;
    f.get(stored.b, 16);
    setId(stored);
  }
  f.getStr(kind);
  // The old name is read only to move past it: updateName below overwrites name_ in every version.
  // Version 0 has no key, so the place keeps its own.
  if (v == 0) f.getStr(name_);
  if (v >= 1) f.getStr(key);
  if (v == 1 || v == 2) f.getStr(name_);
  if (v >= 3) {
    f.getStr(nameText);
    f.getStr(descText);
  }
  // Needs kind and key, both read by now.
  updateName();
  if (v >= 4) spareValue = Get<Int>(f);
  UID iconId = f.getUID();
  if (f.ok) MapIo::SetImage(icon, iconId);
  mapPos = Get<Vec2>(f);
  f.getStr(recipe);
  if (v >= 9) f.getStr(furniture);
  iconScale = Get<Flt>(f);
  labelMinZoom = Get<Flt>(f);
  labelMaxZoom = Get<Flt>(f);
  if (v >= 2) {
    visible = Get<Byte>(f);
    locked = Get<Byte>(f);
    if (v >= 4) tradeRoadOpen = Get<Byte>(f);
    showLabel = Get<Byte>(f);
  }
  if (v >= 5) shop = Get<Byte>(f);
  if (v >= 10) town = Get<Byte>(f);
  if (v >= 7) f.getStr(nation);
  // Versions 12 and 13 hold the id as hexadecimal text, later ones as 16 bytes; older records
  // leave questId alone.
  if (v >= 14) f.get(questId.b, 16);
  else if (v == 12 || v == 13) questId = QuestIdFromText(f.getStr());

  Int n = 0;
  if (v >= 6) {
    if (!MapIo::GetCount(f, n, 1)) {
      linkedLocations.clear();
      return Fail(LocationTag);
    }
    linkedLocations.setNum(n);
    for (Int i = 0; i < n; ++i) f.getStr(linkedLocations[i]);
    if (!f.ok) linkedLocations.clear();
  }
  // Older writers stored numbers here: some versions keep them as texts, the others drop them.
  spareTexts.clear();
  // The smallest element size bounds the count: one byte for a text, four for an old number.
  if (!MapIo::GetCount32(f, n, v >= 8 ? 1 : 4)) return Fail(LocationTag);
  for (Int i = 0; i < n; ++i) {
    if (v >= 8) {
      f.getStr(spareTexts.New());
    } else {
      // Read even when dropped, as the stream has to move on.
      Int value = Get<Int>(f);
      if (v == 0 || v == 4 || v == 7) spareTexts.New() += value;
    }
  }

  if (!LoadRecords(f, merchandise, MerchandiseMinBytes) || !LoadRecords(f, merchants, MerchantMinBytes))
    return Fail(LocationTag);
  if (v >= 11 && !LoadRewards(f, influenceRewards)) return Fail(LocationTag);
  // Records older than one of these blocks leave its fields at the values they had.
  if (v >= 15) {
    influence = Get<Flt>(f);
    advertRunning = Get<Byte>(f);
    haggle = Get<Int>(f);
    recipeLocked = Get<Byte>(f);
    furnitureLocked = Get<Byte>(f);
    tradeRoadLocked = Get<Byte>(f);
    discount = Get<Int>(f);
  }
  if (v >= 16) {
    randomRecipe = Get<Byte>(f);
    spareCount = Get<Int>(f);
    f.getStr(recipeTag);
    randomFurniture = Get<Byte>(f);
    f.getStr(spareText);
  }
  if (v >= 17) {
    if (!MapIo::GetCount(f, n, 16)) {
      events.clear();
      return Fail(LocationTag);
    }
    events.setNum(n);
    for (Int i = 0; i < n; ++i) {
      // An entry already in the list could hold the event of its former id; relinkEvents fills the
      // pointer in again.
      events[i].event = nullptr;
      f.get(events[i].id.b, 16);
    }
    if (!f.ok) events.clear();
  }
  // Not part of the record, so it is set here.
  markImage.set(AssetIds::Image::world_markRing);
  if (!f.getStrEqual(LocationTag)) return Fail(LocationTag);
  return true;
}
