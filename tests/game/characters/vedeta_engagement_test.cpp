// A lady's engagement: the escort state over her services, the score of each step, the client's
// pay and mood at the end, and the engagement found again after a load.
#include "tests/game/characters/guest_fixture.h"

#include "game/characters/world_shows.h"
#include "game/characters/vedeta.h"
#include "game/objects/game_object.h"

using namespace GuestTest;

namespace {

class Engagement : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    Rooms.getOrCreate(2)->id = 2;
    // The lady's room holds a changing screen, a bed with a seat and a dresser.
    screen = &Placed(u"changingScreens");
    bed = &Placed(u"vedetaBeds");
    dresser = &Placed(u"dressers");
    bed->seats.New();
    Group("Nobles").budgetMin = 100;
    scenario.socialGroups.find(String(u"Nobles"))->budgetMax = 201;
    client = &Visitor(&Person("client", "Nobles"));
    lady = &Visitor(&Person("lady"));
    lady->kind = u"lady";
    lady->rentedRoom = 2;
    hostess = &lady->validResident()->hostess;
    tavernState.gold = 0;
  }
  void TearDown() override {
    tavernState.gold = 0;
    GuestFixture::TearDown();
  }
  // The escort as the guest menu starts it.
  void Escort() {
    lady->ai.state.switchTo(String(u"escorting"), false);
    lady->ai.state.partner.set(client);
    client->ai.state.switchTo(String(u"escorted"), false);
    client->ai.state.partner.set(lady);
  }
  static std::string Top(Character &c) { return c.ai.actions.count() ? Text(c.ai.actions.last().key) : "none"; }

  // An object of the group standing in room 2.
  static GameObject &Placed(const char16_t *group) {
    GameObject &o = GameObjects.New();
    o.setId(UID().makeNew());
    o.groups.add(String(group));
    o.room = 2;
    return o;
  }

  GameObject *screen = nullptr, *bed = nullptr, *dresser = nullptr;
  Guest *client = nullptr, *lady = nullptr;
  Vedeta *hostess = nullptr;
};

TEST_F(Engagement, TheEscortBeckonsThenSeatsThePairThenPerformsAndEndsAfterFourHours) {
  hostess->score = 3;
  Escort();
  EXPECT_EQ(hostess->engaged, 1);
  EXPECT_EQ(hostess->score, 0);
  EXPECT_EQ(hostess->services.count(), 5);
  EXPECT_EQ(hostess->bed.get(), static_cast<TulObject *>(bed));
  EXPECT_EQ(bed->canSell, 0);
  EXPECT_EQ(bed->fixedInPlace, 1);
  EXPECT_EQ(Text(lady->defaultState), "rent");

  // The client is out of her room: she calls him in and waits while busy.
  EXPECT_TRUE(lady->ai.state.update());
  EXPECT_EQ(hostess->client.get(), static_cast<TulObject *>(client));
  EXPECT_EQ(hostess->busy, 1);
  EXPECT_EQ(Top(*lady), "vedetaBeckon");
  EXPECT_EQ(lady->ai.actions.last().target.get(), static_cast<TulObject *>(client));
  // The four hours run from her call.
  EXPECT_FLOAT_EQ(lady->ai.state.timeLimit, 4);
  // Her actions gone without a word (a walk that failed): the step is over, and she pauses
  // before she calls again.
  lady->ai.actions.clear();
  EXPECT_TRUE(lady->ai.state.update());
  EXPECT_EQ(hostess->busy, 0);
  EXPECT_EQ(lady->ai.actions.count(), 0);
  hostess->lastStepTime -= 10;
  EXPECT_TRUE(lady->ai.state.update());
  EXPECT_EQ(Top(*lady), "vedetaBeckon");
  lady->ai.actions.clear();
  hostess->lastStepTime -= 10;

  // Seated, but not ready: nothing is performed yet.
  hostess->busy = 0;
  hostess->seated = 1;
  EXPECT_TRUE(lady->ai.state.update());
  EXPECT_FLOAT_EQ(lady->ai.state.timeLimit, 4);
  EXPECT_EQ(lady->ai.actions.count(), 0);

  // Ready: a murder always takes "Sex", which wants slots apart; both are sent to the bed first.
  hostess->ready = 1;
  hostess->murder = 1;
  hostess->ladySlot = hostess->clientSlot = 0;
  EXPECT_TRUE(lady->ai.state.update());
  ASSERT_NE(hostess->current(), nullptr);
  EXPECT_EQ(Text(hostess->current()->name), "Sex");
  EXPECT_EQ(hostess->ladySlot, 3);
  EXPECT_EQ(hostess->clientSlot, 1);
  EXPECT_EQ(Top(*lady), "sitOnBed");
  EXPECT_EQ(lady->ai.actions.last().extra.number, 3);
  EXPECT_EQ(Top(*client), "sitOnBed");
  EXPECT_EQ(client->ai.actions.last().extra.number, 1);

  // Now apart: performed at the next step, dressed, so a strip runs first.
  lady->ai.actions.clear();
  client->ai.actions.clear();
  EXPECT_TRUE(lady->ai.state.update());
  EXPECT_EQ(hostess->current(), nullptr);
  EXPECT_EQ(hostess->busy, 1);
  EXPECT_EQ(Top(*lady), "strip");
  EXPECT_EQ(Top(*client), "strip");
  std::vector<std::string> ladyKeys;
  for (Int i = 0; i < lady->ai.actions.count(); ++i) ladyKeys.push_back(Text(lady->ai.actions[i].key));
  EXPECT_EQ(ladyKeys, (std::vector<std::string>{"Murder", "sitOnBed", "strip"}));

  // Past the four hours, dressed: her default becomes "rent" and the escort is over.
  hostess->busy = 0;
  hostess->murder = 0;
  lady->ai.state.timeInState = 4.5f;
  EXPECT_FALSE(lady->ai.state.update());
}

TEST_F(Engagement, AStepScoresWithHerMoodsAndTheClientsGroupAndPausesTwoToThreeUnits) {
  Escort();
  hostess->client.set(client);
  hostess->busy = 1;
  lady->setMood(String(u"Perfumed"), 5, 6);
  hostess->serviceStep(2);
  EXPECT_FLOAT_EQ(hostess->score, 2 * 1.25f);
  EXPECT_EQ(hostess->busy, 0);
  EXPECT_GE(hostess->stepDelay, 2);
  EXPECT_LE(hostess->stepDelay, 3);
  EXPECT_FLOAT_EQ(hostess->lastStepTime, Flt(gameClock.timeUnits));
  EXPECT_FLOAT_EQ(hostess->services[0].weight, 0.4f + 2.5f * (6 - 0.4f) / 5);

  // A factor of 0 for the client's group takes the step's score away; no client, no score.
  hostess->score = 0;
  hostess->groupFactors.getOrCreate(String(u"Nobles"))->value = 0;
  hostess->serviceStep(2);
  EXPECT_FLOAT_EQ(hostess->score, 0);
  hostess->groupFactors.clear();
  hostess->client.clear();
  hostess->serviceStep(2);
  EXPECT_FLOAT_EQ(hostess->score, 0);
}

TEST_F(Engagement, HerRoomIsInUseFromTheEscortToTheEnd) {
  Escort();
  EXPECT_EQ(Rooms.find(2)->serviceBusy, 1);
  hostess->client.set(client);
  lady->ai.state.switchTo(String(u"rent"), false);
  EXPECT_EQ(Rooms.find(2)->serviceBusy, 0);
}

TEST_F(Engagement, TheEndPaysByScoreAndGroupAndGivesTheClientItsMood) {
  client->pos(Vec(1, 0, 2));
  struct Case {
    Flt score;
    const char *mood;
    Int value;
    Int goldMin, goldMax;  // m = (100 + 201) / 2 / 2 = 75
  };
  for (const Case c : {Case{2, "vedetaServicePoor", -3, 0, 0}, Case{6, "vedetaService", 6, 102, 153},
                       Case{9, "vedetaService", 9, 102, 153}, Case{3, "vedetaService", 3, 60, 90}}) {
    SCOPED_TRACE(c.score);
    tavernState.gold = 0;
    client->moods.clear();
    worldShows.clear();
    bubbles.clear();
    Escort();
    hostess->client.set(client);
    hostess->score = c.score;
    hostess->undressed = 1;
    lady->ai.state.switchTo(String(u"rent"), false);
    const Mood *mood = client->findMood(String(c.mood));
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->value, c.value);
    ASSERT_NE(mood->icon.get(), nullptr);
    EXPECT_EQ(mood->icon.get(), CacheRef<Image>(AssetIds::Image::vedeta_service).get());
    // The paid client shows the coin bubble over his head; a poor service pays nothing.
    takeWorldShows();
    ASSERT_EQ(bubbles.count(), c.goldMax ? 1 : 0);
    if (bubbles.count()) {
      const Bubble &coin = bubbles[0];
      EXPECT_EQ(coin.worldPos, client->pos() + Vec(0, 1.5f, 0));
      EXPECT_EQ(coin.strip.image.id(), AssetIds::Image::guest_coinStrip);
      EXPECT_TRUE(coin.animated && coin.strip.frames == 12 && coin.strip.speed == 12 && coin.strip.pingPong);
    }
    EXPECT_GE(tavernState.gold, c.goldMin);
    EXPECT_LE(tavernState.gold, c.goldMax);
    EXPECT_EQ(hostess->engaged, 0);
    EXPECT_EQ(hostess->undressed, 0);
    EXPECT_FALSE(hostess->client.valid());
    EXPECT_EQ(bed->canSell, 1);
    EXPECT_EQ(bed->fixedInPlace, 0);
    EXPECT_EQ(lady->bodyDrawMask, 2);
  }
}

TEST_F(Engagement, NobodySitsWithoutADresserAndFinishNeedsBothCharacters) {
  dresser->room = -1;  // taken out of the room
  hostess->lady.set(lady);
  hostess->client.set(client);
  hostess->sitOnBed(*lady, 3);
  EXPECT_EQ(lady->ai.actions.count(), 0);
  EXPECT_EQ(hostess->ladySlot, 0);

  hostess->lady.clear();
  hostess->engaged = 1;
  hostess->score = 6;
  hostess->finish();
  EXPECT_EQ(hostess->engaged, 1);
  EXPECT_EQ(tavernState.gold, 0);
  EXPECT_EQ(client->findMood(String(u"vedetaService")), nullptr);
}

TEST_F(Engagement, AfterALoadTheReferencesTheServiceAndTheDressComeBack) {
  // The bed of a loaded game stands in the furniture list, where its id is looked up.
  GameObject &placedBed = GameObjects.New();
  placedBed.setId(UID().makeNew());
  Vedeta v;
  v.client.setId(client->id());
  v.lady.setId(lady->id());
  v.bed.setId(placedBed.id());
  v.buildDefaultServices();
  v.currentService = 4;  // "Lapdance"
  v.undressed = 1;
  v.relink();
  EXPECT_EQ(v.clientChr(), client);
  EXPECT_EQ(v.ladyChr(), lady);
  EXPECT_EQ(v.bed.get(), static_cast<TulObject *>(&placedBed));
  ASSERT_EQ(v.services.count(), 5);
  ASSERT_NE(v.current(), nullptr);
  EXPECT_EQ(Text(v.current()->name), "Lapdance");
  EXPECT_EQ(v.services[4].weight, 0);
  EXPECT_EQ(lady->bodyDrawMask, 8);
}
TEST_F(Engagement, FlirtAndMassagePlayTheAnimationOfTheTwoSexes) {
  using namespace AssetIds::Animation;
  struct Case {
    Byte ladyMale, clientMale;
    UID flirt, massage;
  };
  const Case cases[] = {
      {0, 0, vedeta_flirtFemaleFemale, vedeta_massageFemaleFemale},
      {0, 1, vedeta_flirtFemaleMale, vedeta_massageFemaleMale},
      {1, 0, vedeta_flirtMaleFemale, vedeta_massageMaleFemale},
      {1, 1, vedeta_flirtMaleMale, vedeta_massageMaleMale},
  };
  hostess->lady.set(lady);
  hostess->client.set(client);
  hostess->buildDefaultServices();
  for (const Case &c : cases) {
    SCOPED_TRACE(Int(c.ladyMale) * 2 + c.clientMale);
    lady->male = c.ladyMale;
    client->male = c.clientMale;
    for (Int i = 0; i < hostess->services.count(); ++i) {
      const VedetaAction &service = hostess->services[i];
      const Bool flirt = Equal(service.name, u"Flirt");
      if (!flirt && !Equal(service.name, u"Massage")) continue;
      lady->ai.actions.clear();
      service.perform(*hostess);
      ASSERT_EQ(lady->ai.actions.count(), 1);
      EXPECT_EQ(lady->ai.actions[0].animation, flirt ? c.flirt : c.massage);
    }
  }
}

// The four substitute looks wear the mug's mesh.
Bool SubstituteObject(Object &object, const String &name, void *) {
  object.del();
  for (const UID &id : {AssetIds::Object::vedeta_substituteLook1, AssetIds::Object::vedeta_substituteLook2,
                        AssetIds::Object::vedeta_substituteLook3, AssetIds::Object::vedeta_substituteLook4})
    if (name == id.toText()) {
      object.mesh.set(AssetIds::Mesh::guest_mug, nullptr);
      return true;
    }
  return false;
}

TEST_F(Engagement, AnUndressedClientWearsASubstituteLookOnlyWhenHeHasNoneOfHisOwn) {
  Objects.setLoadUser(SubstituteObject, nullptr);
  hostess->lady.set(lady);
  hostess->client.set(client);
  hostess->setUndressed(true, true);
  EXPECT_EQ(lady->bodyDrawMask, 8);
  EXPECT_EQ(client->undressed, 1);
  EXPECT_EQ(hostess->clientLookSwapped, 1);
  ASSERT_TRUE(client->underwearMesh.is());
  EXPECT_EQ(client->underwearMesh.id(), AssetIds::Mesh::guest_mug);
  hostess->setUndressed(false, true);
  EXPECT_EQ(lady->bodyDrawMask, 2);
  EXPECT_EQ(client->undressed, 0);
  EXPECT_EQ(hostess->clientLookSwapped, 0);
  EXPECT_FALSE(client->underwearMesh.is());

  // His own look stays with him when he dresses again.
  client->underwearMesh.set(AssetIds::Mesh::guest_cutlery, nullptr);
  hostess->setUndressed(true, true);
  EXPECT_EQ(hostess->clientLookSwapped, 0);
  EXPECT_EQ(client->underwearMesh.id(), AssetIds::Mesh::guest_cutlery);
  hostess->setUndressed(false, true);
  EXPECT_EQ(client->underwearMesh.id(), AssetIds::Mesh::guest_cutlery);

  // Without the client only the lady changes.
  hostess->setUndressed(true, false);
  EXPECT_EQ(client->undressed, 0);
}

TEST_F(Engagement, EachServiceGivesItsActionsSoThatTheFirstStepRunsLast) {
  struct Case {
    const char *service;
    std::vector<std::string> lady, client;  // first given first; the last runs first
  };
  const Case cases[] = {
      {"Dance", {"sitOnBed", "vedetaDance"}, {}},
      {"Lapdance", {"sitOnBed", "vedetaLapDance", "strip"}, {}},
      {"Massage", {"massage"}, {"getMassage"}},
      {"Flirt", {"vedetaFlirt"}, {"getFlirt"}},
      {"Sex", {"vedetaSex", "sitOnBed", "strip"}, {"vedetaSex", "sitOnBed", "strip"}},
  };
  auto keys = [](Character &c) {
    std::vector<std::string> k;
    for (Int i = 0; i < c.ai.actions.count(); ++i) k.push_back(Text(c.ai.actions[i].key));
    return k;
  };
  hostess->lady.set(lady);
  hostess->client.set(client);
  hostess->buildDefaultServices();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.service);
    lady->ai.actions.clear();
    client->ai.actions.clear();
    hostess->busy = 0;
    for (Int i = 0; i < hostess->services.count(); ++i)
      if (Equal(hostess->services[i].name, String(c.service))) hostess->services[i].perform(*hostess);
    EXPECT_EQ(hostess->busy, 1);
    EXPECT_EQ(keys(*lady), c.lady);
    EXPECT_EQ(keys(*client), c.client);
  }
}
TEST_F(Engagement, TheGoldIsTheServicesIncomeOfTheClientsGroup) {
  statistics.clear();
  Escort();
  hostess->client.set(client);
  hostess->score = 7;
  hostess->undressed = 1;
  lady->ai.state.switchTo(String(u"rent"), false);
  ASSERT_GT(tavernState.gold, 0);
  const Statistic *services = statistics.income.find(9);
  ASSERT_NE(services, nullptr);
  EXPECT_FLOAT_EQ(services->today(), Flt(tavernState.gold));
  const Statistic *group = statistics.incomeByGroup.find(String(u"Nobles"));
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->today(), Flt(tavernState.gold));
  statistics.clear();
}

TEST_F(Engagement, AMurderLeavesTheClientUndressedAtTheEnd) {
  for (const Byte murder : {Byte(1), Byte(0)}) {
    SCOPED_TRACE(Int(murder));
    hostess->lady.set(lady);
    hostess->client.set(client);
    hostess->setUndressed(true, true);
    hostess->murder = murder;
    hostess->finish();
    EXPECT_EQ(lady->bodyDrawMask, 2);
    EXPECT_EQ(hostess->undressed, 0);
    EXPECT_EQ(client->undressed, murder ? 1 : 0);
    hostess->murder = 0;
  }
}

TEST_F(Engagement, EveryServiceButSexSeatsTheLadyAtZeroBesideTheClientAtOne) {
  hostess->lady.set(lady);
  hostess->client.set(client);
  hostess->buildDefaultServices();
  for (Int i = 0; i < hostess->services.count(); ++i) {
    const std::string name = Text(hostess->services[i].name);
    SCOPED_TRACE(name);
    lady->ai.actions.clear();
    client->ai.actions.clear();
    hostess->busy = 0;
    hostess->seated = hostess->ready = 1;
    hostess->lastStepTime = -100;
    hostess->stepDelay = 0;
    // Seated for the other kind of service: apart for the side-by-side ones, side by side for "Sex".
    const Bool apart = hostess->services[i].sideBySide;
    hostess->ladySlot = apart ? 3 : 0;
    hostess->clientSlot = 1;
    hostess->currentService = i;
    Flt countdown = 4;
    EXPECT_TRUE(hostess->escortStep(countdown, 0, client));
    EXPECT_EQ(hostess->currentService, i);
    EXPECT_EQ(hostess->ladySlot, name == "Sex" ? 3 : 0);
    EXPECT_EQ(hostess->clientSlot, 1);
    ASSERT_EQ(Top(*lady), "sitOnBed");
    EXPECT_EQ(lady->ai.actions.last().extra.number, name == "Sex" ? 3 : 0);
  }
}

// A client whose guest lost its resident: the step still scores without the group's factor, and
// the end pays nothing while the client still gets its mood.
TEST_F(Engagement, AClientWithoutAResidentScoresWithoutHisGroupAndPaysNothing) {
  hostess->groupFactors.getOrCreate(String(u"Nobles"))->value = 0;
  hostess->lady.set(lady);
  hostess->client.set(client);
  client->resident = nullptr;
  ScriptTest::LogCapture log;
  hostess->serviceStep(2);
  EXPECT_FLOAT_EQ(hostess->score, 2);
  EXPECT_GE(log.count("WARRINING: NULL POINTER ERROR"), 1);

  for (const Flt score : {6.0f, 2.0f}) {
    SCOPED_TRACE(score);
    tavernState.gold = 0;
    client->moods.clear();
    hostess->lady.set(lady);
    hostess->client.set(client);
    hostess->score = score;
    hostess->finish();
    EXPECT_EQ(tavernState.gold, 0);
    const Mood *mood = client->findMood(String(score > 2 ? u"vedetaService" : u"vedetaServicePoor"));
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->value, score > 2 ? 6 : -3);
  }
}
}  // namespace
