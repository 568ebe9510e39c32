// The named special guests: what the builder writes (and writes again), the bards' songs after a
// load, the choice by kind, and the arrival timer.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/asset_ids.h"
#include "game/characters/portal.h"
#include "game/characters/status_catalogue.h"
#include "game/content/special_guests.h"
#include "game/base/lang_texts.h"
#include "tests/game/characters/guest_bodies.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {

// Fixture for tests that work on global state: portals, the list of open ones, the unlocked kinds
// and the interval factor are set to a known state before and after each test. The base fixture is
// set up first and torn down last, so its state is there throughout.
class SpecialGuests : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    Portals.clear();
    tavernState.openPortals.clear();
    tavernState.unlockedSpecialGuests.clear();
    tavernState.specialGuestIntervalFactor = 1;
  }
  void TearDown() override {
    Portals.clear();
    tavernState.openPortals.clear();
    tavernState.unlockedSpecialGuests.clear();
    tavernState.specialGuestIntervalFactor = 1;
    GuestFixture::TearDown();
  }
  static Portal &Entrance(Bool open) {
    Portal &p = Portals.New();
    p.set(Vec(3, 0, 4), open, u"Left");
    // The open list is kept apart from the portals and has to be rebuilt after an entrance is
    // added, or spawning would work from the old list.
    tavernState.rebuildOpenPortalList();
    return p;
  }
  static const Resident &Entry(const char *key) {
    const Resident *r = scenario.residents.find(String(key));
    EXPECT_NE(r, nullptr) << key;
    // A missing key is reported as a failure, and the empty resident lets the test go on without
    // dereferencing null.
    static Resident none;
    return r ? *r : none;
  }
  // The id the manifest gives that kind and key, read off the whole table.
  static UID TableId(const char *kind, const std::string &key) {
    for (const AssetIds::Entry &e : AssetIds::Table)
      if (!std::strcmp(e.kind, kind) && e.key == key) return e.id;
    // An unknown name gives an empty id, which cannot match a model that has already been checked
    // as valid.
    return UID();
  }
  // The pick varies, so it is repeated and the distinct keys are collected; an empty pick counts
  // as the key "". With six equally likely guests, the chance that 200 rounds miss one is about 6
  // * (5/6)^200, far below one in a billion.
  static std::set<std::string> Picks(const char *kind, int rounds = 200) {
    std::set<std::string> keys;
    for (int i = 0; i < rounds; ++i) {
      String key;
      keys.insert(Text(pickSpecialGuestKey(key, String(kind))));
    }
    return keys;
  }
  Ko::Test::GuestBodies bodies_;
};

TEST_F(SpecialGuests, BuiltTwiceTheTwentyEntriesHoldOnlyTheirTable) {
  Person("local", "Travelers");
  buildSpecialGuests();
  // The second build must overwrite this name, which is checked further down.
  scenario.residents.find(u"Kii")->name = u"changed";
  buildSpecialGuests();
  // Twenty special guests plus the one local person, who must survive both builds.
  EXPECT_EQ(scenario.residents.count(), 21);

  std::map<std::string, int> kinds;
  for (Int i = 0; i < scenario.residents.count(); ++i) {
    const Resident &r = scenario.residents[i];
    if (Text(r.key) == "local") continue;
    kinds[Text(r.special)]++;
    EXPECT_EQ(r.tenant, 1) << Text(r.key);
    std::set<std::string> barks, requirements, songs;
    // insert reports false for a repeated value, so a second build that appended to the lists
    // instead of refilling them fails here.
    for (Int b = 0; b < r.barks.count(); ++b) EXPECT_TRUE(barks.insert(Text(r.barks[b])).second) << Text(r.key);
    for (Int q = 0; q < r.requirements.count(); ++q) {
      const Requirement &req = r.requirements[q];
      // Kind and name together identify a requirement; either may repeat on its own.
      EXPECT_TRUE(requirements.insert(std::to_string(req.kind) + Text(req.name)).second) << Text(r.key);
      EXPECT_TRUE(req.icon.valid());
      EXPECT_EQ(req.value, 0);
    }
    for (Int s = 0; s < r.bardRepertoire.songs.count(); ++s)
      EXPECT_TRUE(songs.insert(Text(r.bardRepertoire.songs[s].key)).second) << Text(r.key);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    const bool ghost = Text(r.key).rfind("ghost", 0) == 0;
    EXPECT_EQ(r.barks.count(), ghost ? 0 : 5) << Text(r.key);
    EXPECT_EQ(r.bardRepertoire.songs.count(), r.special == u"bard" ? 4 : 0) << Text(r.key);
    // Ladies have three requirements, bards three, and the three bards named here one more, as the
    // comparison adds 1 when true. Ghosts and adventurers have two.
    EXPECT_EQ(r.requirements.count(), r.special == u"lady" ? 3 : r.special == u"bard" ? 3 + (Text(r.key) == "Bongo" || Text(r.key) == "KingLudo" || Text(r.key) == "Winton") : 2)
        << Text(r.key);
    EXPECT_TRUE(r.customModel.valid());
    EXPECT_EQ(r.customModel, TableId("Object", "character.special." + Text(r.key))) << Text(r.key);
    if (r.special == u"bard") {
      EXPECT_EQ(r.bardRepertoire.extraB, TableId("Sound", "bard." + Text(r.key) + ".music2")) << Text(r.key);
    }
  }
  // The two entries without a kind are the ghosts: 2 + 6 + 6 + 6 makes the twenty.
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"", 2}, {"adventurer", 6}, {"bard", 6}, {"lady", 6}}));

  EXPECT_EQ(Text(Entry("Kii").name), "Kii");
  EXPECT_EQ(Entry("Alteu").isMale, 1);
  // The kind does not decide the sex: this guest is male and still of the kind "lady".
  EXPECT_EQ(Entry("Alteu").special, u"lady");
  for (const char *bard : {"HubuGross", "Bongo", "KingLudo", "Letima", "Nillesio", "Winton"})
    EXPECT_EQ(Entry(bard).isMale, std::string(bard) == "Letima" ? 0 : 1) << bard;
  std::vector<std::string> barks;
  for (Int i = 0; i < Entry("Nillesio").barks.count(); ++i) barks.push_back(Text(Entry("Nillesio").barks[i]));
  EXPECT_EQ(barks, (std::vector<std::string>{"Nilessio1", "Nilessio2", "Nilessio3", "Nilessio4", "Nilessio5"}));
  EXPECT_EQ(Text(Entry("Nillesio").bardRepertoire.songs[0].key), "Nillesio1");
  // Index 3 is the fourth requirement, the one that only three of the bards have.
  const Requirement &bongo = Entry("Bongo").requirements[3];
  EXPECT_EQ(bongo.kind, 5);
  EXPECT_EQ(Text(bongo.name), "16");
  EXPECT_EQ(Text(Entry("KingLudo").requirements[3].name), "Townfolks");
  EXPECT_EQ(Text(Entry("ghost2").name), "Lady Shrik");
  EXPECT_FALSE(Entry("ghost").portrait.is());
  EXPECT_TRUE(Entry("Kobi").portrait.is());
  EXPECT_FLOAT_EQ(Entry("Gala").stats.stat5, 7);
  EXPECT_FLOAT_EQ(Entry("Letima").bardRepertoire.values.find(u"nobles")->value, 1.8f);
  EXPECT_FLOAT_EQ(Entry("Lulu").hostess.groupFactors.find(u"distressed")->value, 1.8f);
  EXPECT_TRUE(Entry("Bongo").bardRepertoire.flag);
  EXPECT_FALSE(Entry("Winton").bardRepertoire.flag);
}

TEST_F(SpecialGuests, UntitledSongsTakeTheirStatusNameAndKeepTheTitleOtherwise) {
  // The status text has to be in place before the build, because the songs take their titles while
  // they are being built.
  positiveStatusOf(u"HubuGross3").text = u"Motivating song";
  buildSpecialGuests();
  const Memx<BardSong> &songs = Entry("HubuGross").bardRepertoire.songs;
  EXPECT_EQ(Text(songs[0].title), "Folk song");
  EXPECT_EQ(Text(songs[2].title), "Motivating song");
  EXPECT_EQ(songs[2].locked, 1);

  BardSong song;
  song.title = u"kept";
  // With no such status the old title stays, but key, weight and lock are still written.
  song.setFromStatus(u"no such status", 0.4f, u"info", 1);
  EXPECT_EQ(Text(song.title), "kept");
  EXPECT_EQ(Text(song.key), "no such status");
  EXPECT_FLOAT_EQ(song.weight, 0.4f);
  EXPECT_EQ(song.locked, 1);
  // The catalogue is global, so the entry made for this test is taken out again.
  positiveStatusCatalogue.removeKey(u"HubuGross3");
}

TEST_F(SpecialGuests, AfterALoadTheBardsSongsAreTheTableAgainAndAMissingBardStaysMissing) {
  buildSpecialGuests();
  Resident &letima = *scenario.residents.find(u"Letima");
  // Each change spoils a different part: the sex, a song's weight, the number of songs and a sound
  // id. The refresh has to mend them all.
  letima.isMale = 1;
  letima.bardRepertoire.songs[0].weight = 0.05f;
  letima.bardRepertoire.songs.New().key = u"extra";
  letima.bardRepertoire.extraA = UID();
  // A bard removed from the scenario must not be brought back by the refresh, which only repairs
  // entries that exist.
  scenario.residents.removeKey(u"Winton");
  refreshBardSongs();
  EXPECT_EQ(scenario.residents.find(u"Winton"), nullptr);
  EXPECT_EQ(letima.isMale, 0);
  EXPECT_TRUE(letima.bardRepertoire.extraA.valid());
  for (const char *bard : {"HubuGross", "Bongo", "KingLudo", "Letima", "Nillesio"}) {
    const Memx<BardSong> &songs = Entry(bard).bardRepertoire.songs;
    // Four again means the extra song was dropped and the table's songs were not added on top of
    // the old ones.
    ASSERT_EQ(songs.count(), 4) << bard;
    for (Int i = 0; i < songs.count(); ++i) EXPECT_FLOAT_EQ(songs[i].weight, 0.6f) << bard;
  }
}

TEST_F(SpecialGuests, NoKindPicksAGhostALockedOrAPresentGuest) {
  buildSpecialGuests();
  bodies_.scenarioModels();
  // Kinds match in any case. The empty kind matters most, since the ghosts' own kind is empty and
  // a plain comparison would let them through.
  for (const char *kind : {"bard", "LADY", "adventurer", ""})
    for (const std::string &key : Picks(kind)) EXPECT_EQ(key.rfind("ghost", 0), std::string::npos) << kind;
  EXPECT_EQ(Picks("bard").size(), 6u);

  // Locking four of the six bards leaves Nillesio and Winton; each then drops out once he is
  // present as a visitor.
  for (const char *bard : {"HubuGross", "Bongo", "KingLudo", "Letima"}) scenario.residents.find(String(bard))->locked = 1;
  Visitor(scenario.residents.find(u"Nillesio"));
  EXPECT_EQ(Picks("bard"), (std::set<std::string>{"Winton"}));
  Visitor(scenario.residents.find(u"Winton"));
  // With no candidate left the key comes back empty, and spawning that kind returns null even
  // through an open door.
  EXPECT_EQ(Picks("bard"), (std::set<std::string>{""}));
  Portal &door = Entrance(true);
  EXPECT_EQ(spawnSpecialGuest(&door, u"bard"), nullptr);
  const Guest *lady = spawnSpecialGuest(&door, u"lady");
  ASSERT_NE(lady, nullptr);
  EXPECT_EQ(lady->validResident()->special, u"lady");
}

TEST_F(SpecialGuests, TheTimerRestartsWithinItsRangeAndBringsAGuestOnlyThroughAnOpenEntrance) {
  buildSpecialGuests();
  bodies_.scenarioModels();
  // One update now takes a whole hour, so a wait of 0.5 runs out at once.
  gameClock.frameHours = 1;
  tavernState.specialGuestIntervalFactor = 0.5f;
  // The new wait is drawn from a range, so one round could land inside it by luck; fifty test the
  // bounds better.
  for (int round = 0; round < 50; ++round) {
    specialGuestTimer.arrivalIn = 0.5f;
    specialGuestTimer.update();
    EXPECT_GE(specialGuestTimer.arrivalIn, 12.f);
    EXPECT_LE(specialGuestTimer.arrivalIn, 60.f);
  }
  EXPECT_EQ(Guests.count(), 0);  // nothing unlocked

  tavernState.unlockedSpecialGuests.add(String(u"bard"));
  Entrance(false);
  specialGuestTimer.arrivalIn = 0.5f;
  specialGuestTimer.update();
  // The timer restarts even though no guest could enter, so a closed entrance uses up that arrival
  // instead of holding it back.
  EXPECT_GE(specialGuestTimer.arrivalIn, 12.f);
  EXPECT_EQ(Guests.count(), 0);  // every entrance closed

  specialGuestTimer.arrivalIn = 2;
  specialGuestTimer.update();
  // 2 hours less the one that passed leaves 1: the timer has not run out, so it only counts down.
  EXPECT_FLOAT_EQ(specialGuestTimer.arrivalIn, 1);
  Entrance(true);
  specialGuestTimer.arrivalIn = 0.5f;
  specialGuestTimer.update();
  ASSERT_EQ(Guests.count(), 1);
  // Only bards are unlocked, so the guest who arrives must be one.
  EXPECT_EQ(Guests[0].validResident()->special, u"bard");
}

}  // namespace
}  // namespace GuestTest
