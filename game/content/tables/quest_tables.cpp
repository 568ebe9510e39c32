// The built-in quest tables, in build order.
#include "game/content/tables/quest_tables.h"

#include "content/asset_ids.h"
#include "game/base/text_keys.h"

using namespace AssetIds;

// Five rows for each stat value from 1 to 5. The last column is the low end of a range that runs
// to 10, so str_thug with 7 spans 7 to 10, while str_corridor with 1 spans 1 to 10. The place
// lists and the campaign quests below name these rows by key as plain strings, which the compiler
// does not check: renaming a key here means renaming it there too.
const QuestThreatRow QuestThreatTable[] = {
    {"str_door", 1, u"Wzmocnione Drzwi", 5},
    {"str_windows", 1, u"Kraty w oknach", 6},
    {"str_thug", 1, u"Olbrzymi Osiłek", 7},
    {"str_bear", 1, u"Niedzwiedz", 8},
    {"str_corridor", 1, u"Zawalony Korytarz", 1},
    {"dex_dark", 2, u"Ciemne korytarze", 5},
    {"dex_bush", 2, u"Gęste Krzewy", 6},
    {"dex_traps", 2, u"Liczne Pułapki", 7},
    {"dex_guard", 2, u"Czujny straznik", 8},
    {"dex_tight", 2, u"Ciasny Przesmyk", 1},
    {"int_guards", 3, u"Regularne Warty", 5},
    {"int_corridor", 3, u"Kręte korytarze", 6},
    {"int_docs", 3, u"Zaszyfrowane Dokumenty", 7},
    {"int_locks", 3, u"Skomplikowane zamki w drzwiach", 8},
    {"int_secret", 3, u"Ukryte Przejscia", 1},
    {"cha_tired", 4, u"Zmęczeni Strażnicy", 5},
    {"cha_loyal", 4, u"Nielojalna Służba", 6},
    {"cha_guards", 4, u"Pijani strażnicy", 7},
    {"cha_greed", 4, u"Przekupni Strażnicy", 8},
    {"cha_dog", 4, u"Pies Strażniczy", 1},
    {"end_stairs", 5, u"Wysokie Schody", 5},
    {"end_walls", 5, u"Wysokie Mury", 6},
    {"end_fall", 5, u"Przejście po grzymsie", 7},
    {"end_climb", 5, u"Wspinaczka po linie", 8},
    {"end_poison", 5, u"Trujące Opary", 1},
};
// Counted here because only this file sees the complete array. The header declares it without a
// bound, so sizeof does not work on it elsewhere and other code has to loop with this count. It
// follows added or removed rows by itself.
const Ko::Int QuestThreatTableCount = sizeof(QuestThreatTable) / sizeof(QuestThreatTable[0]);

// The last column is 1 for rew_front alone and 0 for the other rows.
const QuestRewardRow QuestRewardTable[] = {
    {"rew_money1", u"Small amout of money", Image::quest_rew_money1, 0},
    {"rew_money2", u"Medium amout of money", Image::quest_rew_money2, 0},
    {"rew_money3", u"Large amout of money", Image::quest_rew_money3, 0},
    {"rew_obj", u"New Object", Image::quest_rew_obj, 0},
    {"rew_rec", u"New Recipe", Image::quest_rew_rec, 0},
    {"rew_thx", u"Thank you note", Image::quest_rew_thx, 0},
    {"rew_infl", u"Locals Gratitude", Image::quest_rew_infl, 0},
    {"rew_front", u"Front oddala się od karczmy", Image::quest_rew_front, 1},
};
const Ko::Int QuestRewardTableCount = sizeof(QuestRewardTable) / sizeof(QuestRewardTable[0]);

namespace {
// Ends with a null pointer instead of carrying a count, so a reader stops there; a list without it
// would be read past its end. Both act2camp places point at this one array, so an edit changes
// both.
const Ko::Char8 *const CampThreats[] = {"str_thug", "str_bear", "dex_bush", "dex_guard", "int_guards",
                                        "cha_tired", "cha_greed", "end_climb", nullptr};
// Seventeen keys and the closing null. Three rows of the place table share this array, so a key
// added here reaches all of them.
const Ko::Char8 *const InfiltrationThreats[] = {
    "str_door", "str_windows", "str_thug", "str_corridor", "dex_tight", "int_secret",
    "int_guards", "int_docs", "cha_tired", "end_fall", "end_stairs", "end_climb",
    "end_walls", "dex_dark", "cha_greed", "int_locks", "int_corridor", nullptr};
// The infiltration list without dex_dark, int_locks and int_corridor, which leaves fourteen keys
// before the null.
const Ko::Char8 *const SiegeThreats[] = {"str_door", "str_windows", "str_thug", "str_corridor", "dex_tight",
                                         "int_secret", "int_guards", "int_docs", "cha_tired", "end_fall",
                                         "end_stairs", "end_climb", "end_walls", "cha_greed", nullptr};
}  // namespace

// The nine places up to tower2 carry no list of their own, which is a null pointer and not a list
// holding only the closing null. The act2 rows point at the static arrays above.
const QuestPlaceRow QuestPlaceTable[] = {
    {"cave1", nullptr},
    {"cave2", nullptr},
    {"bandit1", nullptr},
    {"bandit2", nullptr},
    {"bandit3", nullptr},
    {"mansion1", nullptr},
    {"mansion2", nullptr},
    {"tower1", nullptr},
    {"tower2", nullptr},
    {"act2campBad", CampThreats},
    {"act2campGood", CampThreats},
    {"act2infGood", InfiltrationThreats},
    {"act2infBad", InfiltrationThreats},
    {"act2siegeGood", InfiltrationThreats},
    {"act2siegeBad", SiegeThreats},
};
const Ko::Int QuestPlaceTableCount = sizeof(QuestPlaceTable) / sizeof(QuestPlaceTable[0]);

// Titles are put together from the parts: act1campA gives the text of "quest.act1camp" followed by
// " 2", act1pictureA gives picture text, " - " and the text of "quest.westW", and act2camp, with a
// null titleKey, takes the text of "quest.act2camp". The repeat 2147483647 is the largest 32-bit
// signed value. The act2guine rows fill all four threat slots and so have no null key: a reader
// must stop after four entries as well as at a null.
const CampaignQuestRow CampaignQuestTable[] = {
    {"act1campA", "quest.act1camp", u" 2", nullptr, 2147483647,
     {{"str_thug", 3}, {"str_bear", 3}, {"cha_dog", 2}, {nullptr, 0}}, u"q.act1camp.succ"_tk, nullptr},
    {"act1campB", "quest.act1camp", u" 1", nullptr, 1,
     {{"cha_tired", 1}, {"str_thug", 2}, {"dex_tight", 8}, {nullptr, 0}}, u"q.act1camp.fail"_tk, u"q.act1camp.fail"_tk},
    {"act1campC", "quest.act1camp", u" 3", nullptr, 1,
     {{"dex_bush", 5}, {"int_guards", 7}, {"dex_traps", 8}, {nullptr, 0}}, u"q.act1camp.fail"_tk, u"q.act1camp.fail"_tk},
    {"act1pictureA", "quest.act1picture", u" - ", "quest.westW", 2147483647,
     {{"dex_guard", 2}, {"int_secret", 2}, {nullptr, 0}}, u"q.act1picture.succ"_tk, nullptr},
    {"act1pictureB", "quest.act1picture", u" - ", "quest.northW", 1,
     {{"str_windows", 5}, {"cha_dog", 6}, {nullptr, 0}}, u"q.act1picture.fail"_tk, u"q.act1picture.fail"_tk},
    {"act1pictureC", "quest.act1picture", u" - ", "quest.eastW", 1,
     {{"end_stairs", 2}, {"end_fall", 8}, {nullptr, 0}}, u"q.act1picture.fail"_tk, u"q.act1picture.fail"_tk},
    {"act2camp", nullptr, u"", nullptr, 2147483647,
     {{"cha_guards", 3}, {"str_thug", 3}, {"dex_guard", 3}, {nullptr, 0}}, u"q.act2camp.succ"_tk, nullptr},
    {"act2castle", nullptr, u"", nullptr, 2147483647,
     {{"cha_dog", 3}, {"str_thug", 3}, {"dex_tight", 3}, {nullptr, 0}}, u"q.act2castle.succ"_tk, nullptr},
    {"act2guineA", "quest.act2guine", u" - ", "quest.southG", -1,
     {{"int_guards", 2}, {"int_docs", 3}, {"cha_guards", 3}, {"cha_loyal", 3}}, u"q.act2guine.succ"_tk, nullptr},
    {"act2guineB", "quest.act2guine", u" - ", "quest.westG", -1,
     {{"int_locks", 2}, {"dex_tight", 3}, {"dex_guard", 3}, {"str_windows", 3}}, u"q.act2guine.succ"_tk, nullptr},
    {"act2guineC", "quest.act2guine", u" - ", "quest.eastG", -1,
     {{"end_stairs", 2}, {"str_door", 3}, {"str_door", 3}, {"end_fall", 3}}, u"q.act2guine.succ"_tk, nullptr},
};
const Ko::Int CampaignQuestTableCount = sizeof(CampaignQuestTable) / sizeof(CampaignQuestTable[0]);
