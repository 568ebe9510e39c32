/*
 * Writes places to bytes and reads them back, and checks how a place gets its name, grants
 * influence rewards and finds its running events. WriteOld is the reference for the stored layout:
 * it writes the same village as any version from 0 to 17 would have, and the tests either load
 * that record whole or damage it at one spot first. Fields that a version lacks must keep the
 * values of a newly made place. The language texts and the list of scripted events are global, so
 * tests set them up before the call that reads them.
 */
#include "game/world/location.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/script/scripted_event.h"
#include "support/file_bytes.h"
#include "world_test_support.h"

namespace {
using namespace WorldTest;
using Ko::Int;
using Ko::UID;

class Locations : public World {};

// Comparing these bytes compares the stored fields in one step; what a place does not store, such
// as its offers or market, has to be checked separately.
std::vector<Ko::Byte> Saved(const Location &place) {
  Stream s;
  place.save(s.f);
  return Ko::Test::FileBytes(s.f);
}

const UID Icon = AssetIds::Image::icon_star0;
const UID RewardIcon = AssetIds::Image::icon_gold;

// The fields an old writer stored, in the order and the versions each had them.
void WriteOld(Stream &s, Int v, const char *questText = "0a0b") {
  s.i32(v);
  // 109 is an extra number for the layout of version 10, so the conditions below use r, while the
  // record itself carries v.
  Int r = v == 109 ? 10 : v;
  if (r >= 13) s.f.put(UID(1, 2, 3, 4).b, 16);
  s.str("village");
  // Version 0 has a name but no key. Versions 1 and 2 store the key and then the old name, and
  // from version 3 a name and a description take the old name's place.
  if (r == 0) s.str("Old Name");
  if (r >= 1) s.str("mossbridge");
  if (r == 1 || r == 2) s.str("Old Name");
  if (r >= 3) s.str("Moss Bridge").str("By the water");
  if (r >= 4) s.i32(7);
  s.uid(Icon).f32(1.5f).f32(2.5f).str("stew");
  if (r >= 9) s.str("bench");
  s.f32(2).f32(0.5f).f32(9);
  if (r >= 2) {
    // The flags are bare bytes, so their order is all that tells them apart. Version 4 put the
    // open trade road in front of the label flag, which moves that flag one byte further.
    s.u8(0).u8(1);
    if (r >= 4) s.u8(1);
    s.u8(1);
  }
  if (r >= 5) s.u8(0);
  if (r >= 10) s.u8(1);
  if (r >= 7) s.str("Sambria");
  // The quest id is 16 raw bytes from version 14; versions 12 and 13 wrote it as text in
  // hexadecimal digits.
  if (r >= 14) s.f.put(UID(9, 8, 7, 6).b, 16);
  else if (r == 12 || r == 13) s.str(questText);
  if (r >= 6) s.var(2).str("ford").str("mill");
  // The spare list begins with an integer count in every version, but holds texts from version 8
  // and plain integers before that.
  if (r >= 8) s.i32(1).str("spare");
  else s.i32(1).i32(42);
  s.var(1).i32(0).uid(Icon).str("salt").str("Salt (x10)").i32(30).i32(5).i32(1);  // goods
  s.var(1).i32(0).f32(1.5f).str("Merchant");                                        // traders
  if (r >= 11) s.var(1).i32(1).str("influanceDiscount").uid(RewardIcon).i32(3).u8(1).u8(0).i32(8).str("Influnace");
  if (r >= 15) s.f32(55).u8(1).i32(4).u8(0).u8(0).u8(0).i32(10);
  if (r >= 16) s.u8(1).i32(3).str("sweet").u8(1).str("left");
  if (r >= 17) {
    s.var(1);
    s.f.put(UID(5, 5, 5, 5).b, 16);
  }
  s.str("Location");
}

TEST_F(Locations, ANewestRecordReadIntoANewSlotKeepsEveryStoredField) {
  Location place;
  place.kind = u"town";
  place.key = u"greyhaven";
  place.nameText = u"Grey Haven";
  place.descText = u"A port";
  place.spareValue = 3;
  place.icon.set(Icon);
  place.mapPos = Ko::Vec2(3.5f, 7.25f);
  place.recipe = u"fishStew";
  place.furniture = u"barrel";
  place.iconScale = 1.5f;
  place.labelMinZoom = 0.5f;
  place.labelMaxZoom = 20;
  // The flags are set against their starting values, for example visible and shop, which begin as
  // 1, so a flag that is not stored or not read would show.
  place.visible = 0;
  place.locked = 1;
  place.tradeRoadOpen = 1;
  place.showLabel = 1;
  place.shop = 0;
  place.town = 1;
  place.nation = u"Yorevale";
  place.questId = UID(11, 12, 13, 14);
  place.linkedLocations.add(u"north");
  place.spareTexts.add(u"one");
  place.spareTexts.add(u"two");
  place.merchandise.New().set(u"salt", nullptr, 30, Merchandise::PACK, 4);
  place.merchandise.last().limit = 4;
  place.merchants.New().priceFactor = 1.25f;
  InfluenceReward &reward = place.influenceRewards.New();
  reward.key = u"influanceRecipe";
  reward.icon.set(RewardIcon);
  reward.level = 2;
  reward.given = 1;
  reward.kind = 1;
  reward.text = u"Recipe";
  place.influence = 42;
  place.advertRunning = 1;
  place.haggle = 5;
  place.recipeLocked = place.furnitureLocked = place.tradeRoadLocked = 0;
  place.discount = 10;
  place.randomRecipe = place.randomFurniture = 1;
  place.spareCount = 9;
  place.recipeTag = u"spicy";
  place.spareText = u"kept";
  place.events.New().id = UID(7, 7, 7, 7);
  place.market.getOrCreate(u"salt")->total = 1;
  // The offers are not stored: a loaded place draws offers of its own.
  place.criers[0].crierName = u"only in the original";
  place.criers[0].guests = 1;

  // The language text differs from the stored "Grey Haven" on purpose, and it is set before the
  // load because the name is worked out there.
  langTexts.set(u"location.greyhaven", u"Greyhaven", false);
  Stream s;
  place.save(s.f);
  Location loaded;
  ASSERT_TRUE(loaded.load(s.rewind()));
  // Saving the loaded place again and comparing the bytes covers the stored fields together; the
  // checks after it are about what is not in the record.
  EXPECT_EQ(Saved(loaded), Saved(place));
  EXPECT_EQ(loaded.id(), place.id());
  EXPECT_EQ(Text(loaded.name()), "Greyhaven");  // from the language, not stored
  ASSERT_EQ(loaded.influenceRewards.count(), 1);
  // A reward's text is not stored, while its icon is.
  EXPECT_FALSE(loaded.influenceRewards[0].text.is());
  EXPECT_EQ(loaded.influenceRewards[0].icon.get(), place.influenceRewards[0].icon.get());
  ASSERT_EQ(loaded.criers.count(), 5);
  EXPECT_NE(Text(loaded.criers[0].crierName), "only in the original");
  for (const TownCrier &offer : loaded.criers) EXPECT_GE(offer.guests, 5);  // drawn, not the defaults
  EXPECT_EQ(loaded.market.count(), 0);
  // Just the event's id is stored. The pointer stays null until relinkEvents finds a running event
  // with that id.
  EXPECT_EQ(loaded.events[0].event, nullptr);
  EXPECT_TRUE(loaded.markImage.is());
  EXPECT_EQ(Text(loaded.merchandise[0].limitText), "4");
}

// Each old version reads the fields it had; the others keep what a new place holds.
TEST_F(Locations, EveryOldVersionReadsTheFieldsItStored) {
  for (Int v : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 109, 11, 12, 13, 14, 15, 16, 17}) {
    SCOPED_TRACE(v);
    const Int r = v == 109 ? 10 : v;
    Stream s;
    WriteOld(s, v);
    Location place;
    // A new place makes its own id and key. They are noted before the load because records without
    // these fields must leave them as they are.
    const UID fresh = place.id();
    const std::string freshKey = Text(place.key);
    ASSERT_TRUE(place.load(s.rewind()));
    // No byte may be left over: a field read with the wrong size or in the wrong version would
    // shift what follows or leave a remainder.
    EXPECT_EQ(s.f.left(), 0);
    EXPECT_EQ(place.id(), r >= 13 ? UID(1, 2, 3, 4) : fresh);
    EXPECT_EQ(Text(place.kind), "village");
    EXPECT_EQ(Text(place.key), r >= 1 ? "mossbridge" : freshKey);
    // The old name of versions 0 to 2 is read but not kept, so the name text stays empty before
    // version 3.
    EXPECT_EQ(Text(place.nameText), r >= 3 ? "Moss Bridge" : "");
    EXPECT_EQ(place.spareValue, r >= 4 ? 7 : 0);
    EXPECT_EQ(place.icon.id(), Icon);
    EXPECT_EQ(place.mapPos, Ko::Vec2(1.5f, 2.5f));
    EXPECT_EQ(Text(place.furniture), r >= 9 ? "bench" : "");
    EXPECT_EQ(place.labelMaxZoom, 9);
    EXPECT_EQ(place.visible, r >= 2 ? 0 : 1);
    EXPECT_EQ(place.tradeRoadOpen, r >= 4 ? 1 : 0);
    EXPECT_EQ(place.showLabel, r >= 2 ? 1 : 0);
    EXPECT_EQ(place.shop, r >= 5 ? 0 : 1);
    EXPECT_EQ(place.town, r >= 10 ? 1 : 0);
    EXPECT_EQ(Text(place.nation), r >= 7 ? "Sambria" : "");
    UID quest;
    if (r >= 14) quest = UID(9, 8, 7, 6);
    // The text "0a0b" fills the first two bytes of the id, and the other fourteen stay zero.
    if (r == 12 || r == 13) quest.b[0] = 0x0a, quest.b[1] = 0x0b;
    EXPECT_EQ(place.questId, quest);
    const std::vector<std::string> linked = r >= 6 ? std::vector<std::string>{"ford", "mill"} : std::vector<std::string>();
    EXPECT_EQ(Texts(place.linkedLocations), linked);
    // Versions 0, 4 and 7 turn the stored number into the text "42". Versions 1, 2, 3, 5 and 6
    // read it past and leave the list empty, and from version 8 the texts are taken as they are.
    std::vector<std::string> spare;
    if (r >= 8) spare = {"spare"};
    else if (r == 0 || r == 4 || r == 7) spare = {"42"};
    EXPECT_EQ(Texts(place.spareTexts), spare);
    ASSERT_EQ(place.merchandise.count(), 1);
    EXPECT_EQ(place.merchandise[0].price, 30);
    EXPECT_EQ(Text(place.merchandise[0].limitText), "5");
    ASSERT_EQ(place.merchants.count(), 1);
    EXPECT_EQ(place.merchants[0].priceFactor, 1.5f);
    EXPECT_EQ(place.influenceRewards.count(), r >= 11 ? 1 : 0);
    EXPECT_EQ(place.influence, r >= 15 ? 55 : 0);
    EXPECT_EQ(place.discount, r >= 15 ? 10 : 0);
    EXPECT_EQ(place.spareCount, r >= 16 ? 3 : 1);
    EXPECT_EQ(Text(place.spareText), r >= 16 ? "left" : "");
    EXPECT_EQ(place.events.count(), r >= 17 ? 1 : 0);
    EXPECT_TRUE(place.markImage.is());
  }
}

TEST_F(Locations, VersionsTenAndOneHundredNineReadAlike) {
  Stream ten, old;
  WriteOld(ten, 10);
  WriteOld(old, 109);
  Location a, b;
  ASSERT_TRUE(a.load(ten.rewind()));
  ASSERT_TRUE(b.load(old.rewind()));
  // Version 10 stores no id, so each place has made its own; they are made equal here, or the
  // saved bytes would differ in the id alone.
  b.setId(a.id());
  EXPECT_EQ(Saved(a), Saved(b));
}

TEST_F(Locations, TheNameComesFromTheKeyElseFromTheKind) {
  langTexts.set(u"map.village", u"Village", false);
  Stream s;
  WriteOld(s, 0);
  Location fresh;
  ASSERT_TRUE(fresh.load(s.rewind()));
  // A version 0 record has no key, and no text exists for the new place's own key, so the name
  // falls back to "map." and the kind, here "village".
  EXPECT_EQ(Text(fresh.name()), "Village");  // the stored name is replaced
  langTexts.set(Ko::String(u"location.") + fresh.key, u"Somewhere", false);
  // Once a text exists for the key it goes before the one for the kind, but the name changes only
  // when updateName is called.
  EXPECT_EQ(Text(fresh.updateName()), "Somewhere");
}

TEST_F(Locations, AQuestTextOfOldVersionsStopsAtItsFirstNonDigit) {
  // Two digits make a byte, the first being the high half: "1G" stops at the G and gives 0x10, and
  // "AB1" gives 0xab and 0x10. An id has room for 32 digits, so the last four of the longest text
  // are ignored.
  const struct {
    const char *text;
    std::vector<Ko::Byte> bytes;
  } cases[] = {
      {"1G", {0x10}},
      {"ab12", {0xab, 0x12}},
      {"AB1", {0xab, 0x10}},
      {"x1", {}},
      {"00112233445566778899aabbccddeeff0011", {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa,
                                                0xbb, 0xcc, 0xdd, 0xee, 0xff}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    Stream s;
    WriteOld(s, 12, c.text);
    Location place;
    ASSERT_TRUE(place.load(s.rewind()));
    UID want;
    for (size_t i = 0; i < c.bytes.size(); ++i) want.b[i] = c.bytes[i];
    EXPECT_EQ(place.questId, want);
  }
}

TEST_F(Locations, AnUnknownVersionFailsAtOnceAndChangesNothing) {
  Location place;
  place.key = u"kept";
  const std::vector<Ko::Byte> before = Saved(place);
  // One past the newest version, a negative one, and the direct neighbour of 109, which shows that
  // 109 is accepted as a single number and not as part of a range.
  for (Int v : {18, -1, 108}) {
    Stream s;
    WriteOld(s, 17);
    // The rest of the record stays a well-formed version 17, so the version number alone is the
    // reason for the failure.
    s.f.pos(0);
    s.i32(v);
    EXPECT_FALSE(place.load(s.rewind()));
  }
  EXPECT_EQ(Saved(place), before);
  EXPECT_EQ(log.count(LocationFailed), 3);
}

TEST_F(Locations, ARewardWithAnotherTagEmptiesTheRewardsAndTheRestReads) {
  Location place;
  place.influenceRewards.New().key = u"old";
  Stream s;
  place.save(s.f);
  std::vector<Ko::Byte> bytes = Ko::Test::FileBytes(s.f);
  const std::string tag = "Influnace";
  auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
  ASSERT_NE(at, bytes.end());
  *at = 'X';  // the same length, another text
  Ko::File f(bytes.data(), Int(bytes.size()));
  // Changed after the save: getting 0 back proves that the loader carried on behind the damaged
  // reward and read the stored discount.
  place.discount = 99;
  ASSERT_TRUE(place.load(f));
  // A failing reward costs the whole list of rewards, even the one held before, but not the place.
  // A failing trader, by contrast, makes the load of the place fail.
  EXPECT_EQ(place.influenceRewards.count(), 0);
  EXPECT_EQ(place.discount, 0);  // the fields after the list still read
  EXPECT_EQ(log.count("WARRINING: Loading failed at data: Influnace"), 1);
  EXPECT_EQ(log.count(LocationFailed), 0);
}

TEST_F(Locations, FailingGoodsOrCountsPastTheBytesFailTheRecord) {
  // A trader with another end tag, a goods count past the end, a negative spare-text count.
  std::vector<Ko::Byte> good;
  {
    Stream s;
    WriteOld(s, 17);
    good = Ko::Test::FileBytes(s.f);
  }
  // Overwrites the first match in place with the same number of bytes, so that the fields behind
  // it do not move.
  auto replace = [&](const std::string &what, const std::vector<Ko::Byte> &with) {
    std::vector<Ko::Byte> b = good;
    auto at = std::search(b.begin(), b.end(), what.begin(), what.end());
    EXPECT_NE(at, b.end());
    std::copy(with.begin(), with.end(), at);
    return b;
  };
  std::vector<std::vector<Ko::Byte>> damaged = {
      replace("Merchant", {'M', 'e', 'r', 'c', 'h', 'a', 'n', 'x'}),
  };
  // The spare-text count sits right after the links' last text.
  const std::string mill = "mill";
  // The position of the "m" plus the four letters of "mill" is the first byte of the spare-text
  // count.
  const size_t count = size_t(std::search(good.begin(), good.end(), mill.begin(), mill.end()) - good.begin()) + 4;
  for (Int n : {-1, 0x7FFFFFFF}) {
    std::vector<Ko::Byte> b = good;
    std::memcpy(&b[count], &n, 4);
    damaged.push_back(b);
  }
  for (auto &b : damaged) {
    Location place;
    Ko::File f(b.data(), Int(b.size()));
    EXPECT_FALSE(place.load(f));
  }
  EXPECT_EQ(log.count(LocationFailed), 3);
}

TEST_F(Locations, AdventureSitesAreTheKeysThatStartWithTheirWords) {
  const struct {
    const char16_t *key;
    bool site;
  } cases[] = {{u"CAVES_1", true}, {u"Mine2", true},      {u"towerOfDusk", true}, {u"RUINS", true},
               {u"tavern_mine", false}, {u"cav", false}, {u"", false}};
  // The words count only at the start of the key and with letter case ignored: "CAVES_1" matches,
  // "tavern_mine" has its word too late and "cav" is too short.
  for (const auto &c : cases) {
    Location place;
    place.key = c.key;
    EXPECT_EQ(place.isAdventureSite(), c.site) << Text(place.key);
  }
}

TEST_F(Locations, InfluenceGrantsEachRewardItReachesOnce) {
  Location place;
  for (Int level = 1; level <= 5; ++level) {
    InfluenceReward &r = place.influenceRewards.New();
    r.level = level;
    r.kind = level == 1 ? 8 : (level == 2 ? 1 : (level == 3 ? 7 : (level == 4 ? 6 : 3)));
  }
  // A level is reached at 20 points each. 19.75 is still below level 1 and 20 is exactly on it;
  // quarters are exact in a float, so the comparison with 20 holds.
  place.influence = 19.5f;
  place.addInfluence(0.25f);
  EXPECT_EQ(place.influenceRewards[0].given, 0);
  place.addInfluence(0.25f);
  EXPECT_EQ(place.influence, 20);
  EXPECT_EQ(place.influenceRewards[0].given, 1);
  EXPECT_EQ(place.discount, 10);
  // One large step grants the remaining levels together, and influence stops at 100, which is
  // level 5.
  place.addInfluence(500);
  EXPECT_EQ(place.influence, 100);
  for (const InfluenceReward &r : place.influenceRewards) EXPECT_EQ(r.given, 1);
  EXPECT_EQ(place.recipeLocked + place.tradeRoadLocked + place.furnitureLocked, 0);
  EXPECT_EQ(place.criers.count(), 10);
  EXPECT_EQ(place.discount, 10);  // granted once
  // Influence does not go below 0, and losing it takes nothing back: the discount of 10 stays.
  place.addInfluence(-500);
  EXPECT_EQ(place.influence, 0);
  EXPECT_EQ(place.discount, 10);
}

TEST_F(Locations, RelinkingBindsStoredEventsToRunningOnes) {
  scriptedEvents.clear();
  ScriptedEvent &running = scriptedEvents.New();
  running.id = UID(1, 0, 0, 0);
  ScriptedEvent kept;
  Location place;
  place.events.New().id = UID(1, 0, 0, 0);
  place.events.New().id = UID(2, 0, 0, 0);
  // An event outside the running list, attached beforehand, shows that a search without a result
  // leaves the old pointer and does not null it.
  place.events.last().event = &kept;
  place.events.New();  // no id
  place.relinkEvents();
  EXPECT_EQ(place.events[0].event, &running);
  EXPECT_EQ(place.events[1].event, &kept);  // none found: kept
  EXPECT_EQ(place.events[2].event, nullptr);
  // The list is global, so the event made here is removed again before other tests run.
  scriptedEvents.clear();
}
}  // namespace
