/*
 * Checks the guests' needs and the tavern's orders: how needs unlock and cool down, when closed
 * orders are dropped, and how the records of both, with the menu positions, are saved and loaded.
 * Current records are written into a memory File, read into a fresh object and written again, and
 * the two byte vectors must match. Old versions are laid out by hand, field by field, because the
 * classes write their current layout. Damaged input is made by changing bytes of a good record.
 * The catalogue, language texts, order list and clock are globals, so a test builds or sets what
 * it needs first.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "game/base/lang_texts.h"
#include "game/content/list_elm.h"
#include "game/tavern/tavern_records.h"
#include "tests/game/ai/work_fixture.h"

namespace AITest {
namespace {

class NeedsOrders : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    // initSteps is global; the copy lets TearDown undo whatever a test or a hook it installs
    // changes there.
    steps_ = initSteps;
  }
  void TearDown() override {
    initSteps = steps_;
    WorkFixture::TearDown();
  }
  InitSteps steps_;
};

// The writer is any callable that takes the File. The result is a plain vector, so two writes can
// be compared with == and single bytes can be spoiled.
template <typename Write> std::vector<Byte> Written(Write write) {
  File f;
  f.writeMem();
  write(f);
  return Ko::Test::RewoundBytes(f);
}

// Reads what the writer wrote into a fresh record of the type.
template <typename T> Bool ReadBack(const std::vector<Byte> &bytes, T &into) {
  File f(bytes.data(), Int(bytes.size()));
  return into.load(f);
}

TEST_F(NeedsOrders, TheCatalogueUnlocksWithFameAndKeepsItsStatesAcrossRebuilds) {
  buildNeedCatalogue();
  ASSERT_EQ(needCatalogue.count(), 20);
  unlockNeeds(0);
  for (Int i = 0; i < needCatalogue.count(); ++i) EXPECT_TRUE(needCatalogue[i].notUnlocked) << Text(needCatalogue.key(i));
  unlockNeeds(0.01f);
  std::vector<std::string> unlocked;
  for (Int i = 0; i < needCatalogue.count(); ++i)
    if (!needCatalogue[i].notUnlocked) unlocked.push_back(Text(needCatalogue.key(i)));
  EXPECT_EQ(unlocked, std::vector<std::string>{"Drink"});
  EXPECT_TRUE(needCatalogue.find(String(u"Drink"))->isActive());
  EXPECT_FALSE(needCatalogue.find(String(u"Arson"))->isAvailable());

  // A new language: texts change, unlocking stays.
  const String saved = langTexts.get(String(u"gui.NeedsDrink"), false);
  langTexts.set(String(u"gui.NeedsDrink"), String(u"Trinken"), false);
  buildNeedCatalogue();
  EXPECT_EQ(Text(needCatalogue.find(String(u"Drink"))->text), "Trinken");
  EXPECT_FALSE(needCatalogue.find(String(u"Drink"))->notUnlocked);
  EXPECT_TRUE(needCatalogue.find(String(u"Eat"))->notUnlocked);
  // langTexts outlives this test, so the old text has to go back or later tests would read
  // "Trinken".
  langTexts.set(String(u"gui.NeedsDrink"), saved, false);

  // The saved flags come back onto the same entries.
  File f;
  f.writeMem();
  saveNeedFlags(f);
  f.pos(0);
  // A Need points straight at its catalogue entry through base, so loading the flags must write
  // into the existing entries. Entries created anew would leave such pointers dangling.
  NeedBase *drink = needCatalogue.find(String(u"Drink"));
  // Fame rises far above the 0.01 the flags were saved under, so that Eat being locked afterwards
  // has to come from the file.
  unlockNeeds(1000);
  ASSERT_TRUE(loadNeedFlags(f));
  EXPECT_EQ(needCatalogue.find(String(u"Drink")), drink);
  EXPECT_FALSE(drink->notUnlocked);
  EXPECT_TRUE(needCatalogue.find(String(u"Eat"))->notUnlocked);
}

TEST_F(NeedsOrders, NeedsCoolForTwelveHoursAndAnUnknownKeyHasNoBase) {
  buildNeedCatalogue();
  Need drink(String(u"Drink"), nullptr);
  ASSERT_EQ(drink.base, needCatalogue.find(String(u"Drink")));
  EXPECT_GE(drink.weight, 5);
  EXPECT_LE(drink.weight, 20);
  EXPECT_TRUE(drink.isReady());
  drink.cooling = 1;
  drink.coolingStart = Flt(gameClock.totalHours);
  // The limit itself still counts as cooling: at exactly 12 hours the need is not ready, at 12.01
  // it is. Nothing but isReady() is called on the need before cooling is found cleared, so the
  // question itself ends the cooling.
  Advance(12);
  EXPECT_FALSE(drink.isReady());
  Advance(0.01);
  EXPECT_TRUE(drink.isReady());
  EXPECT_FALSE(drink.cooling);

  ListElm row;
  // Being disabled shows only in the row's colour; the row is still filled and the result stays
  // true. A null need gives false.
  drink.disabled = 1;
  EXPECT_TRUE(Need::toListElement(row, &drink));
  EXPECT_EQ(row.colour.r, 128);
  EXPECT_EQ(Text(row.text), Text(drink.text));
  EXPECT_FALSE(Need::toListElement(row, nullptr));

  // An unknown key leaves base null and logs one message. isReady() has to cope with the null base
  // and adds no second message.
  Need odd(String(u"Juggle"), nullptr);
  EXPECT_EQ(odd.base, nullptr);
  EXPECT_FALSE(odd.isReady());
  EXPECT_EQ(log_.count("Incorrect need base"), 1);

  // The mirror's action is found by the kind's own key.
  EXPECT_EQ(Need::actionPrototype(needCatalogue.find(String(u"Mirror"))), findActionClass("ActionGeust_Mirror"));
  EXPECT_EQ(Need::actionPrototype(needCatalogue.find(String(u"Drink"))), findAction(String(u"guestTakeOrder")));
}

TEST_F(NeedsOrders, NeedRecordsRoundTripAndOldVersionsReadTheirFields) {
  buildNeedCatalogue();
  Need eat(String(u"Eat"), nullptr);
  eat.cooling = 1;
  eat.coolingStart = 7.5f;
  // The values all differ, so two fields swapped between save and load would show up when the
  // bytes are compared.
  eat.factor1 = 2, eat.factor2 = 3, eat.factor3 = 4, eat.weight = 12;
  const std::vector<Byte> bytes = Written([&](File &f) { eat.save(f); });
  Need back;
  ASSERT_TRUE(ReadBack(bytes, back));
  EXPECT_EQ(back.id, eat.id);
  EXPECT_EQ(back.base, eat.base);
  // Comparing a second write also covers the fields that have no check of their own, such as the
  // three factors.
  EXPECT_EQ(Written([&](File &f) { back.save(f); }), bytes);

  // Version 1: text, icon, cooling, disabled; no key, so never ready.
  File v1;
  v1.writeMem();
  const Int one = 1;
  v1.put(&one, 4);
  v1.putStr(String(u"Thirst"));
  v1.putUID(UID());
  Byte cooling = 0, disabled = 0;
  v1.put(&cooling, 1);
  v1.put(&disabled, 1);
  v1.putStr(String(u"Need"));
  const std::vector<Byte> old = Ko::Test::RewoundBytes(v1);
  Need a, b;
  ASSERT_TRUE(ReadBack(old, a));
  ASSERT_TRUE(ReadBack(old, b));
  EXPECT_EQ(Text(a.text), "Thirst");
  EXPECT_FALSE(a.isReady());
  // Version 1 stores no id. Two needs read from the same bytes must still be told apart, so each
  // keeps an id of its own.
  EXPECT_NE(a.id, b.id);

  // A wrong tag fails with the warning.
  std::vector<Byte> bad = bytes;
  // The tag closes the record, so a changed last byte leaves the fields before it readable, and
  // load() must fail all the same.
  bad[bad.size() - 1] = 'X';
  Need c;
  EXPECT_FALSE(ReadBack(bad, c));
  EXPECT_EQ(log_.count("WARRINING: Loading failed at data: Need"), 1);
}

// A version-3 order with its menu position inside.
std::vector<Byte> OldOrder(Int version) {
  File f;
  f.writeMem();
  // Writes the raw bytes of its argument, so the cast at each call decides how wide the field is:
  // put(Byte(1)) adds one byte, put(Int(1)) four.
  auto put = [&](auto v) { f.put(&v, sizeof(v)); };
  put(Int(version));
  UID id = UID().makeNew();
  f.put(&id, 16);
  put(Byte(1));     // cooked
  put(Int(4));      // status
  put(Int(9));      // price
  // This comes back as valueA, which stays 0 for a version 1 record.
  if (version >= 2) put(Int(3));
  put(Flt(11.5f));  // start time
  put(Byte(0));     // flag
  if (version >= 3)
    for (int i = 0; i < 4; ++i) {
      UID ref = UID().makeNew();
      f.put(&ref, 16);
    }
  // The position sits between the order's fields and its tag. The loader has to read past exactly
  // this much, or the tag would not match.
  MenuPosition position;
  position.key = u"stew";
  position.save(f);
  f.putStr(String(u"Order"));
  return Ko::Test::RewoundBytes(f);
}

TEST_F(NeedsOrders, OrderRecordsRoundTripAndOldOnesDropTheirMenuPosition) {
  Order order;
  order.status = 4;
  order.price = 12;
  order.valueA = 3;
  order.time = 8;
  order.endTime = 9.5f;
  order.closed = 1;
  order.name = u"Ale";
  order.dishKey = u"ale";
  order.category = 1;
  order.setQuality(3);
  Guest guest;
  Hand taker, cook, server;
  order.guest.set(&guest);
  order.taker.set(&taker);
  order.cook.set(&cook);
  order.server.set(&server);
  const std::vector<Byte> bytes = Written([&](File &f) { order.saveTagged(f); });
  Order back;
  ASSERT_TRUE(ReadBack(bytes, back));
  EXPECT_EQ(back.id, order.id);
  // A loaded reference carries only the stored id and is not yet bound to an object. That is why
  // valid() is false although the guest still exists, and why ids are compared here.
  EXPECT_EQ(back.guest.storedId(), guest.id());
  EXPECT_EQ(back.taker.storedId(), taker.id());
  EXPECT_EQ(back.cook.storedId(), cook.id());
  EXPECT_EQ(back.server.storedId(), server.id());
  EXPECT_FALSE(back.guest.valid());
  EXPECT_EQ(back.quality, 3);
  EXPECT_EQ(Written([&](File &f) { back.saveTagged(f); }), bytes);
  EXPECT_EQ(Text(Order::statusText(back)), "Completed");
  // Status 6 has no text, and the answer is an empty string.
  back.status = 6;
  EXPECT_EQ(Text(Order::statusText(back)), "");

  for (Int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    Order old;
    ASSERT_TRUE(ReadBack(OldOrder(version), old));
    EXPECT_EQ(old.price, 9);
    EXPECT_FLOAT_EQ(old.time, 11.5f);
    EXPECT_EQ(Text(old.name), "");
    // The old record's position had the key "stew"; an empty dishKey shows that it was not carried
    // over.
    EXPECT_EQ(Text(old.dishKey), "");
    EXPECT_EQ(old.category, 0);
    EXPECT_EQ(old.valueA, version >= 2 ? 3 : 0);
  }
}

TEST_F(NeedsOrders, AClosedOrderStaysTwoDaysAndGoesWithTheNextNewDay) {
  Order &closed = orderList.New();
  closed.closed = 1;
  closed.endTime = 10;
  Order &open = orderList.New();
  open.status = 2;
  // Copied because the check comes after the list has changed, when the reference may no longer
  // lead to this order.
  const UID openId = open.id;
  // The cut-off is 58 - 48 = 10, equal to endTime, and the order stays. At 58.5 it is 10.5,
  // endTime lies before it, and the closed order goes.
  Clock(58, 0);
  dropOldOrders(gameClock.totalHours - 48);
  EXPECT_EQ(orderList.count(), 2);
  Clock(58.5, 0);
  dropOldOrders(gameClock.totalHours - 48);
  ASSERT_EQ(orderList.count(), 1);
  EXPECT_EQ(orderList[0].id, openId);
}

TEST_F(NeedsOrders, TheOrderListInASaveReadsBackAndADamagedOneStopsThere) {
  tavernHooks = TavernHooks();
  installWorkHooks();
  // Without the order rows the two saves below would have no orders to differ in.
  ASSERT_TRUE(gameStateRows.orders.filled());
  File none;
  none.writeMem();
  ASSERT_TRUE(saveGameState(none));
  const std::vector<Byte> empty = Ko::Test::RewoundBytes(none);

  orderList.New().name = u"Ale";
  orderList.New().name = u"Stew";
  File two;
  two.writeMem();
  ASSERT_TRUE(saveGameState(two));
  const std::vector<Byte> full = Ko::Test::RewoundBytes(two);
  orderList.clear();
  {
    File f(full.data(), Int(full.size()));
    ASSERT_TRUE(loadGameState(f));
    ASSERT_EQ(orderList.count(), 2);
    EXPECT_EQ(Text(orderList[1].name), "Stew");
  }

  // Where the lists differ first is the order count: asking there for far more orders than the
  // bytes hold fails before the list is touched.
  size_t at = 0;
  while (at < empty.size() && empty[at] == full[at]) ++at;
  // The count is stored lowest byte first, 0 in one save and 2 in the other, so the first
  // difference is the count's first byte.
  ASSERT_LT(at, empty.size());
  std::vector<Byte> huge = empty;
  // The save is cut off at the count, and 0x0fffffff, or 268435455, is put there with no order
  // data behind it. The number is positive, so a test for negative counts would not stop it. The
  // two orders found afterwards are those loaded above.
  huge.erase(huge.begin() + Long(at));
  const Byte count[] = {0xff, 0xff, 0xff, 0x0f};
  huge.insert(huge.begin() + Long(at), std::begin(count), std::end(count));
  {
    File f(huge.data(), Int(huge.size()));
    EXPECT_FALSE(loadGameState(f));
    EXPECT_EQ(orderList.count(), 2);
  }

  // A wrong tag after the first order ends the list with the warning.
  std::vector<Byte> bad = full;
  const char tag[] = "Order";
  // Starting at the count skips any earlier "Order" in the save, so the first hit is the first
  // order's tag. The range tag + 5 leaves out the terminating zero.
  auto found = std::search(bad.begin() + Long(at), bad.end(), tag, tag + 5);
  ASSERT_NE(found, bad.end());
  found[0] = 'X';
  const int warned = log_.count("WARRINING: Loading failed at data: Order");
  {
    File f(bad.data(), Int(bad.size()));
    EXPECT_FALSE(loadGameState(f));
    // Unlike the oversized count, this failure comes while orders are being read, and it leaves
    // the list empty: neither the earlier two nor a half-read one remain.
    EXPECT_EQ(orderList.count(), 0);
    // The record's own line, then the list's.
    EXPECT_EQ(log_.count("WARRINING: Loading failed at data: Order"), warned + 2);
  }
}

TEST_F(NeedsOrders, AMenuPositionKeepsWhatOldVersionsLackAndItsIconByName) {
  MenuPosition position;
  position.key = u"stew";
  position.price = 7;
  position.priceState = 1;
  position.priceFactor = 0.25f;
  position.icon.set(AssetIds::Image::need_Eat);
  const std::vector<Byte> bytes = Written([&](File &f) { position.save(f); });
  MenuPosition back;
  ASSERT_TRUE(ReadBack(bytes, back));
  EXPECT_EQ(back.price, 7);
  EXPECT_EQ(back.priceState, 1);
  EXPECT_FLOAT_EQ(back.priceFactor, 0.25f);
  // The same pointer is expected: the stored name leads back to the very image the first record
  // uses.
  EXPECT_EQ(back.icon.get(), position.icon.get());
  EXPECT_EQ(Written([&](File &f) { back.save(f); }), bytes);

  // An icon the cache cannot load is logged and left out.
  File f;
  f.writeMem();
  auto put = [&](auto v) { f.put(&v, sizeof(v)); };
  put(Int(1));
  f.putStr(String());
  f.putStr(String(u"no/such/icon"));
  put(Int(4));
  put(Int(0));
  put(Byte(1));
  put(Int(-1));
  f.putStr(String(u"ale"));
  f.putStr(String(u"MenuPosition"));
  MenuPosition old;
  ASSERT_TRUE(ReadBack(Ko::Test::RewoundBytes(f), old));
  EXPECT_EQ(old.icon.get(), nullptr);
  // Neither 3 nor 0.5 was written above; version 1 lacks both fields, so they do not come from the
  // file.
  EXPECT_EQ(old.priceState, 3);
  EXPECT_FLOAT_EQ(old.priceFactor, 0.5f);
  // The key stands after the icon name, so reading it correctly shows that the missing icon did
  // not put the loader out of step.
  EXPECT_EQ(Text(old.key), "ale");
  EXPECT_EQ(log_.count("WARRINING: Icon not found: no/such/icon"), 1);
}
}  // namespace
}  // namespace AITest
