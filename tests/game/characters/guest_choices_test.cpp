// What a guest orders by its needs and the menu, what it pays and tips, and the opinions prices
// and rooms give it.
#include <map>
#include <set>

#include "tests/game/characters/guest_fixture.h"
#include "tests/game/characters/test_character.h"

namespace GuestTest {
namespace {

class Choices : public GuestFixture {
 protected:
  static Flt Income(Int category) {
    const Statistic *s = statistics.income.find(category);
    return s ? s->today() : 0;
  }
};

TEST_F(Choices, TheNationsLikedDishIsChosenNineTimesInTen) {
  Group("sailors");
  Resident &r = Person("anna", "sailors");
  r.nation = u"coast";
  Recipe &rum = RecipeOf("rum", 2);
  rum.region = u"coast";
  rum.likedBy = u"sailors";
  RecipeOf("water", 2);
  Dish("water", 1);
  Dish("rum", 1);
  Dish("stew", 0);
  Guest &g = Visitor(&r);

  std::map<std::string, int> picked;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    Bool failed = false;
    Order *o = g.chooseOrder(String(u"Drink"), failed);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(failed);
    ++picked[Text(o->dishKey)];
    // The order is the guest's and points back at it.
    EXPECT_EQ(g.order.get(), o);
    EXPECT_EQ(o->guest.get(), static_cast<TulObject *>(&g));
    EXPECT_EQ(o->status, 1);
  }
  EXPECT_EQ(picked.count("stew"), 0u);
  EXPECT_NEAR(picked["rum"] / double(n), 0.9, 0.02);
  EXPECT_NEAR(picked["water"] / double(n), 0.1, 0.02);
  EXPECT_EQ(orderList.count(), n);
}

TEST_F(Choices, TheNeedDecidesTheCandidates) {
  Recipe &cake = RecipeOf("cake", 1);
  cake.tags.getOrCreate(String(u"sweet"))->set(Int(1));
  RecipeOf("bread", 1);
  Recipe &ale = RecipeOf("ale", 2);
  ale.tags.getOrCreate(String(u"alkohol"))->set(Int(1));
  RecipeOf("milk", 2);
  Dish("bread", 0);
  Dish("cake", 0);
  Dish("milk", 1);
  Dish("ale", 1);
  Dish("noRecipe", 0);
  Dish("cakeGone", 0).available = 0;
  struct Case {
    const char *need;
    std::set<std::string> dishes;
  };
  const Case cases[] = {
      {"Eat", {"bread", "cake"}},  // the menu is refreshed first: a dish without its recipe is off
      {"Eat_Sweet", {"cake"}},
      {"Drink", {"milk", "ale"}},
      {"Drunk", {"ale"}},
  };
  Guest &g = Visitor(&Person("anna"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.need);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
      Bool failed = false;
      Order *o = g.chooseOrder(String(c.need), failed);
      ASSERT_NE(o, nullptr);
      seen.insert(Text(o->dishKey));
    }
    EXPECT_EQ(seen, c.dishes);
  }
  // Without a key the first need decides, and with none the guest eats.
  NeedOn(g, "Drunk");
  Bool failed = false;
  EXPECT_EQ(Text(g.chooseOrder(String(), failed)->dishKey), "ale");
  g.needs.clear();
  EXPECT_EQ(g.chooseOrder(String(), failed)->category, 0);
  // A need the menu does not serve gives nothing and no failure; sleeping never orders here.
  for (const char *need : {"Toilet", "Sleep"}) {
    failed = false;
    EXPECT_EQ(g.chooseOrder(String(need), failed), nullptr);
    EXPECT_FALSE(failed);
  }
}

TEST_F(Choices, AnEmptyMenuFailsTheNeedWithItsComplaint) {
  SocialGroup &nobles = Group("nobles");
  Like(nobles, "noFood", -3, 0);
  Like(nobles, "noDrink", -2, 0);
  Guest &g = Visitor(&Person("anna", "nobles"));
  Dish("milk", 1).available = 0;

  Bool failed = false;
  EXPECT_EQ(g.chooseOrder(String(u"Eat"), failed), nullptr);
  EXPECT_TRUE(failed);
  EXPECT_EQ(orderList.count(), 0);
  EXPECT_EQ(g.order.get(), nullptr);
  ASSERT_EQ(world.voices.heard().size(), 1u);
  // The sound bank lets the line play again only after its 35 seconds.
  EXPECT_EQ(world.voices.heard()[0], (std::pair<std::string, Int>{"VedadeL15", 35}));
  EXPECT_EQ(g.chat.queue.count(), 1);
  EXPECT_FLOAT_EQ(g.mood, -3);

  failed = false;
  EXPECT_EQ(g.chooseOrder(String(u"Drink"), failed), nullptr);
  EXPECT_TRUE(failed);
  EXPECT_EQ(world.voices.heard().back(), (std::pair<std::string, Int>{"VedadeL14", 35}));
  EXPECT_FLOAT_EQ(g.mood, -5);

  // Without voice notifications no line is asked for; a guest of no group only complains aloud.
  userSettings.voiceNotifications = false;
  Guest &h = Visitor(&Person("bert"));
  failed = false;
  EXPECT_EQ(h.chooseOrder(String(u"Eat"), failed), nullptr);
  EXPECT_TRUE(failed);
  EXPECT_EQ(world.voices.heard().size(), 2u);
  EXPECT_EQ(h.chat.queue.count(), 0);
  EXPECT_EQ(h.impressions.count(), 0);
}

TEST_F(Choices, TheServersLevelMoodAndTheGradeMakeTheTipChance) {
  tavernState.tipsUnlocked = 1;
  TestWorker waiter;
  waiter.level = 2;
  waiter.moodSum = 8;
  // Chance 2 + 8 + 30 = 40: the first draw decides the tip, the second makes it half again.
  struct Case {
    bool first, second;
    const char *text;
    Int tip;
  };
  const Case cases[] = {{true, false, "+50 + 10", 10}, {true, true, "+50 + 15", 15}, {false, true, "+50", 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Guests.clear();
    worldShows.clear();
    floatingTexts.clear();
    statistics.clear();
    Guest &g = Visitor(&Person("anna"));
    g.gold = 20;
    Order o;
    o.price = 50;
    o.quality = 3;
    o.category = 1;
    SeedWhere([&](RandomGenerator &r) { return (Int(r(100u)) < 40) == c.first && (Int(r(100u)) < 40) == c.second; });
    g.pay(o, &waiter);
    EXPECT_EQ(FloatingTexts(), std::vector<std::string>{c.text});
    EXPECT_EQ(Income(2), 50);
    EXPECT_EQ(Income(6), c.tip);
    // The price is paid even beyond the guest's gold.
    EXPECT_EQ(g.gold, -30);
  }
}

TEST_F(Choices, TheGradeBonusAndTheGroupsTipFactor) {
  tavernState.tipsUnlocked = 1;
  TestWorker waiter;
  waiter.level = 0;
  waiter.moodSum = 0;
  SocialGroup &misers = Group("misers");
  misers.tipFactor = 0.5f;
  Guest &g = Visitor(&Person("anna", "misers"));
  Order o;
  o.price = 100;
  o.category = 0;
  // Grade 1 gives a chance of -10: never a tip.
  o.quality = 1;
  for (int i = 0; i < 50; ++i) g.pay(o, &waiter);
  EXPECT_EQ(Income(6), 0);
  EXPECT_EQ(Income(1), 5000);
  // Grade 2 gives 10; a tip of 20 is halved by the group, 30 would be 15.
  o.quality = 2;
  SeedWhere([](RandomGenerator &r) { return Int(r(100u)) < 10 && Int(r(100u)) >= 10; });
  g.pay(o, &waiter);
  EXPECT_EQ(Income(6), 10);
  ASSERT_TRUE(statistics.incomeByGroup.find(String(u"misers")));
}

TEST_F(Choices, TipsOffShowOnlyThePriceAndEveryKindBooksItsCategory) {
  TestWorker waiter;
  waiter.level = 100;
  Guest &g = Visitor(&Person("anna"));
  const std::pair<Int, Int> kinds[] = {{0, 1}, {1, 2}, {2, 3}, {5, 4}, {6, 7}};
  for (const auto &[kind, category] : kinds) {
    Order o;
    o.price = 7;
    o.category = kind;
    g.pay(o, &waiter);
    EXPECT_EQ(Income(category), 7) << kind;
  }
  EXPECT_EQ(Income(6), 0);
  EXPECT_EQ(FloatingTexts(), std::vector<std::string>(5, "+7"));
}

TEST_F(Choices, OnlyAPriceFactorOutsideTheMiddleGivesAPriceOpinion) {
  SocialGroup &g = Group("folk");
  Like(g, "lowPrice", 2, 0);
  Like(g, "highPrice", -2, 0);
  struct Case {
    Flt factor;
    const char *key;  // the impression, or none
  };
  const Case cases[] = {{0.44f, "likes.lowPrice"}, {0.45f, nullptr}, {0.5f, nullptr},
                        {0.55f, nullptr},          {0.56f, "likes.highPrice"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.factor);
    Guests.clear();
    Guest &guest = Visitor(&Person("anna", "folk"));
    Order o;
    o.valueB = c.factor;
    guest.pay(o, nullptr);
    if (!c.key) {
      EXPECT_EQ(guest.impressions.count(), 0);
      continue;
    }
    ASSERT_EQ(guest.impressions.count(), 1);
    EXPECT_EQ(Text(guest.impressions[0].key), c.key);
    EXPECT_EQ(guest.impressions[0].negative, c.factor > 0.5f ? 1 : 0);
  }
}

TEST_F(Choices, ALargerChanceMakesAnImpressionRarer) {
  SocialGroup &g = Group("folk");
  Like(g, "lowPrice", 1, 75);
  Guest &guest = Visitor(&Person("anna", "folk"));
  Order o;
  o.valueB = 0.25f;  // factor (1.25 - 0.25) x 2 = 2: a chance of 150 is never beaten
  for (int i = 0; i < 100; ++i) guest.pay(o, nullptr);
  EXPECT_EQ(guest.impressions.count(), 0);
  Like(g, "lowPrice", 1, 10);  // 20 of 100
  for (int i = 0; i < 1000; ++i) guest.pay(o, nullptr);
  EXPECT_NEAR(guest.impressions.count(), 800, 50);
  // The mood is the sum of them all.
  EXPECT_FLOAT_EQ(guest.mood, Flt(guest.impressions.count()));
}

TEST_F(Choices, ARoomIsJudgedByItsDirtQualityStyleAndLight) {
  SocialGroup &g = Group("folk");
  for (const char *key : {"cleaness", "dirtness", "poorRoom", "richRoom", "likeStyle", "dislikeStyle", "darkRoom"})
    Like(g, key, 1, 0);
  Room &room = *Rooms.getOrCreate(1);
  auto keysOf = [](const Guest &guest) {
    std::set<std::string> keys;
    for (Int i = 0; i < guest.impressions.count(); ++i) keys.insert(Text(guest.impressions[i].key));
    return keys;
  };
  room.id = 1;
  // What stands in the room: its worth, its style and whether it is a lit light.
  const auto furnish = [](Flt value, const char *style, Bool lit) {
    GameObject &o = GameObjects.New();
    o.room = 1;
    o.value = value;
    if (style) {
      o.style = style;
      o.styleNumber = 1;
    }
    if (lit) {
      o.groups.add(String(u"lights"));
      o.switchedOn = 1;
    }
  };
  // Clean, poor, unlit: whatever the draws.
  room.dirt = 5;
  furnish(5, nullptr, false);
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    Guests.clear();
    Guest &guest = Visitor(&Person("anna", "folk"));
    guest.judgeRoom(room);
    const std::set<std::string> keys = keysOf(guest);
    EXPECT_TRUE(keys.count("cleaness") && keys.count("poorRoom") && keys.count("darkRoom"));
    EXPECT_FALSE(keys.count("dirtness") || keys.count("richRoom") || keys.count("likeStyle"));
    seen.insert(keys.begin(), keys.end());
  }
  // A plain room tests about half the guests for disliking its style, never for liking it.
  EXPECT_TRUE(seen.count("dislikeStyle"));
  // Filthy (a stain counts too) and rich, lit, in the group's own style: four styled pieces pass
  // the threshold of 35.
  GameObjects.clear();
  room.dirt = 80;
  room.stains.New().amount = 15;
  for (int i = 0; i < 4; ++i) furnish(23.75f, "folk", i < 2);
  seen.clear();
  for (int i = 0; i < 40; ++i) {
    Guests.clear();
    Guest &guest = Visitor(&Person("anna", "folk"));
    guest.judgeRoom(room);
    const std::set<std::string> keys = keysOf(guest);
    EXPECT_TRUE(keys.count("dirtness") && keys.count("richRoom"));
    EXPECT_FALSE(keys.count("cleaness") || keys.count("poorRoom") || keys.count("darkRoom") ||
                 keys.count("dislikeStyle"));
    seen.insert(keys.begin(), keys.end());
  }
  EXPECT_TRUE(seen.count("likeStyle"));
  // A guest of no group has no opinion of rooms.
  Guests.clear();
  Guest &nobody = Visitor(&Person("bert"));
  nobody.judgeRoom(room);
  EXPECT_EQ(nobody.impressions.count(), 0);
}

TEST_F(Choices, EnteringARoomJudgesItTheFirstTimeOnly) {
  SocialGroup &g = Group("folk");
  Like(g, "darkRoom", -1, 0);
  Rooms.getOrCreate(1)->id = 1;
  Guest &guest = Visitor(&Person("anna", "folk"));
  guest.room = 1;
  for (int i = 0; i < 3; ++i) guest.onRoomChanged(-1);
  EXPECT_EQ(guest.impressions.count(), 1);
  EXPECT_EQ(*guest.roomVisits.find(1), 3);
}
}  // namespace
}  // namespace GuestTest
