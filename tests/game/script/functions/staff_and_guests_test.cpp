// Scripts on the staff (skills, the job market, firing, worker questions) and on the guests
// (counts, tenancy, favour, tips, patience, panic and brawl stats).
#include <gtest/gtest.h>

#include <algorithm>

#include "character_functions_support.h"
#include "game/ai/brawl_fights.h"
#include "game/characters/innkeeper_skills.h"
#include "game/characters/job_market.h"
#include "game/characters/profession.h"
#include "game/ai/fighting_module.h"
#include "game/characters/social_group.h"
#include "game/characters/trait.h"
#include "game/content/name_database.h"
#include "game/base/lang_texts.h"
#include "game/gui/game_windows.h"
#include "game/base/notification_messages.h"
#include "game/tavern/tavern_records.h"
#include "support/placeholder_assets.h"
#include "tests/game/characters/body_assets.h"

namespace {
using namespace CharacterScriptTest;
using ScriptTest::Results;

// Runs short script calls against a small staff and a few guests, and checks both what the calls
// return and what they leave in the game. Results spells a returned value with a letter for its
// type, as f:65, i:3, b:true or s: for a text, so a changed type fails as surely as a changed
// value. ScriptStaff prepares skills, texts, message lists and an empty job market; ScriptHiring
// adds what it takes to make a worker with a body. Nearly all of this state is global, so each
// TearDown undoes its own part and then calls its base.
class ScriptStaff : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    innkeeperSkills.create();
    // The list is not emptied, only marked: rows from before stay, the tests read from mainMark_
    // on, and TearDown removes what lies past startMark_.
    startMark_ = mainMark_ = notificationMessages.entries.count();
    windowConversation.log.entries.clear();
    // Its style may hold the font of a test before, gone with that test's assets.
    windowConversation.log.style = Ko::TextStyle();
    // Of the skills' names only Wisdom gets a text, so a rise of any other skill is posted with an
    // empty name.
    for (auto [key, text] : {std::pair{u"gui.failure", u"Failed"}, {u"gui.success", u"Passed"},
                             {u"reward.skillRise", u"#name1 rises"}, {u"gui.wisdom", u"Wisdom"}})
      langTexts.set(key, text, false);
    jobApplicants.clear();
    jobMarket = JobMarket();
  }
  void TearDown() override {
    for (const Char *key : {u"gui.failure", u"gui.success", u"reward.skillRise", u"gui.wisdom"}) langTexts.map.removeKey(key);
    jobApplicants.clear();
    jobMarket = JobMarket();
    innkeeperSkills.skills.clear();
    scenario.icons.clear();
    scenario.socialGroups.clear();
    scenario.customWorkers.clear();
    // Taken from the end, so the rows before the mark keep their places.
    while (notificationMessages.entries.count() > startMark_)
      notificationMessages.entries.remove(notificationMessages.entries.count() - 1, true);
    notificationMessages.refresh();
    windowConversation.log.entries.clear();
    Fixture::TearDown();
  }
  // The main message list's rows of the first filter since the mark, oldest first; the game's
  // own notifications (the skill's rise among them) have filters of their own.
  Strings mainMessages() const {
    Strings rows;
    for (Int i = mainMark_; i < notificationMessages.entries.count(); ++i)
      if (notificationMessages.entries[i].category == 0)
        rows.push_back(std::string(String8(notificationMessages.entries[i].text)()));
    return rows;
  }
  // Moves the reading mark and deletes nothing; startMark_ stays, so TearDown still removes the
  // rows skipped here.
  void clearMainMessages() { mainMark_ = notificationMessages.entries.count(); }
  // The conversation log's text lines, as the log frames them.
  static Strings conversationMessages() {
    Strings lines;
    for (const ChatMessages::Entry &e : windowConversation.log.entries) lines.push_back(std::string(String8(e.text)()));
    return lines;
  }
  // The script must finish without an error, so calls that are meant to be ignored are also shown
  // not to fail.
  static void Run(const char *source) {
    Script s;
    s.key = u"staff";
    s.source = source;
    EXPECT_TRUE(s.run()) << source;
  }
  static SocialGroup &Group(const Char *key, Flt favor) {
    SocialGroup &g = *scenario.socialGroups.getOrCreate(key);
    g.key = key;
    g.favor = favor;
    return g;
  }
  Ko::Test::PlaceholderAssets assets;
  Int startMark_ = 0, mainMark_ = 0;
};

TEST_F(ScriptStaff, SkillChancesByDifficultyWordOrNumber) {
  // At level 10 the word 'd5' and the number 17 give the same 65, while 40 and 0 reach the ends, 0
  // and 100. No difficulty counts like 0, an unknown skill gives -1 and no skill at all returns
  // nothing.
  innkeeperSkills.find(u"oratory")->level = 10;
  const struct {
    const char *call;
    Strings result;
  } cases[] = {
      {"Skill('oratory', 'd5')", {"f:65"}}, {"Skill('oratory', 40)", {"f:0"}},   {"Skill('oratory', 0)", {"f:100"}},
      {"Skill('oratory', 17)", {"f:65"}},   {"Skill('oratory')", {"f:100"}},     {"Skill('singing', 5)", {"f:-1"}},
      {"Skill()", {}},                      {"SkillValue('oratory')", {"f:10"}}, {"SkillValue('singing')", {"f:-1"}},
  };
  for (const auto &c : cases) EXPECT_EQ(Results(c.call), c.result) << c.call;
  EXPECT_EQ(innkeeperSkills.find(u"oratory")->points, 0);  // asking raises nothing
}

TEST_F(ScriptStaff, TestsRaiseTheirSkillAndPostTheOutcomeAndTheRise) {
  // An unknown skill fails its test, yet a rise is still posted, with nothing before ' rises', and
  // an icon entry is made under its key.
  EXPECT_EQ(Results("TestSkill('singing', 1)"), (Strings{"b:false"}));
  EXPECT_EQ(mainMessages(), (std::vector<std::string>{"[col=300000]Failed[/col]", "[col=003000] rises[/col]"}));
  EXPECT_NE(scenario.icons.find(u"skill.singing"), nullptr);

  clearMainMessages();
  // A difficulty below zero is passed for certain, which makes the posted outcome predictable.
  EXPECT_EQ(Results("SkillTest('wisdom', -5)"), (Strings{"b:true"}));
  EXPECT_EQ(mainMessages(), (std::vector<std::string>{"[col=003000]Passed[/col]", "[col=003000]Wisdom rises[/col]"}));
  EXPECT_EQ(innkeeperSkills.find(u"wisdom")->points, 3);

  clearMainMessages();
  const Int before = innkeeperSkills.find(u"deception")->points;
  Run("TestWorkers() TestWorkers(30)");
  // Two calls, 3 points each, with a difficulty or without one.
  EXPECT_EQ(innkeeperSkills.find(u"deception")->points, before + 6);
  Run("SkillRise('passion', 2.9)");
  // 2.9 loses its fraction: points are whole numbers.
  EXPECT_EQ(innkeeperSkills.find(u"passion")->points, 2);
  // Neither TestWorkers nor SkillRise posts a row of the first filter.
  EXPECT_TRUE(mainMessages().empty());

  // In conversation mode the outcome and the rise go to the conversation's log, and the main list
  // stays empty.
  currentMode = &modeConversation;
  EXPECT_EQ(Results("TestSkill()"), (Strings{"b:false"}));
  // Put back before the first ASSERT, which could leave the test early with the global mode still
  // set.
  currentMode = nullptr;
  const Strings logged = conversationMessages();
  EXPECT_EQ(logged.size(), 2u);
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged[0], "[color=531]       [col=300000]Failed[/col][/color]");
  EXPECT_TRUE(mainMessages().empty());
  // A call without a skill works with an empty key, and its icon is filed under the bare prefix.
  EXPECT_NE(scenario.icons.find(u"skill."), nullptr);
}

TEST_F(ScriptStaff, TheJobMarketSettingsAndSeekers) {
  // The value comes back as it was stored, so the 7 shows that the fraction is gone before the
  // pool size is set.
  EXPECT_EQ(Results("JobSeekersMax(7.9)"), (Strings{"f:7"}));
  EXPECT_EQ(jobMarket.poolSize, 7);
  EXPECT_EQ(Results("JobSeekersQuality(1.5)"), (Strings{"f:1.5"}));
  EXPECT_EQ(Results("JobSeekersRotation()"), (Strings{"f:1"}));
  EXPECT_FLOAT_EQ(jobMarket.levelSpread, 1.5f);

  WannabeWorker &maid = *scenario.customWorkers.getOrCreate(u"maid");
  maid.name = u"Marta";
  maid.level = 4;
  EXPECT_EQ(Results("AddJobSeeker('maid')"), (Strings{"b:true"}));
  EXPECT_EQ(Results("AddJobSeeker('butler')"), (Strings{"b:false"}));
  ASSERT_EQ(jobApplicants.count(), 1);
  EXPECT_EQ(jobApplicants[0].name, u"Marta");
  EXPECT_EQ(jobApplicants[0].level, 4);
  // The applicant is a copy with an id of its own; the catalogue's entry can be added again.
  EXPECT_NE(jobApplicants[0].id, maid.id);
  // The hook's lambda captures nothing, so its counter has to be static. A static keeps its value
  // when the test is repeated in one process, hence the reset by hand.
  static int refreshed;
  refreshed = 0;
  jobMarketHooks.refreshHireWindow = [] { ++refreshed; };
  Run("ClearSeekers()");
  jobMarketHooks.refreshHireWindow = nullptr;
  EXPECT_EQ(jobApplicants.count(), 0);
  EXPECT_EQ(refreshed, 1);
}

// Hiring over professions whose workers wear a body of the in-memory mesh. The hired go to the
// game's worker list after the fixture's cook "Bram" and guard "Oda", the present staff.
class ScriptHiring : public ScriptStaff {
 protected:
  void SetUp() override {
    ScriptStaff::SetUp();
    createProfessions();
    buildWorkerTraitCatalogue();
    // Built by the first test that finds it empty and then kept: TearDown leaves it alone.
    if (!NameDatabase.count()) buildNameDatabase(NameDatabase);
    ChrAssets::MakeSkeleton(skeleton);
    ChrAssets::MakeMesh(mesh, skeleton);
    for (const Char *job : {u"cook1", u"waiter1"}) {
      // The references are kept in the fixture, so the objects the workers' bodies are made from
      // last as long as the test.
      models.emplace_back(professionOf(String(job)).model);
      ChrAssets::MakeObject(*models.back().get(), &mesh, Matrix(Vec()));
    }
    professionOf(String(u"juggler")).model = UID();  // nothing to make a body from
  }
  void TearDown() override {
    // The selection is dropped before the base class takes the characters down, and the models
    // before the mesh they were built from.
    scriptList.currentCharacter.clear();
    models.clear();
    // Makes the catalogue anew, since the tests and SetUp change professions in place.
    createProfessions();
    ScriptStaff::TearDown();
  }
  static WannabeWorker &Seeker(const Char *profession, const Char *name) {
    WannabeWorker &a = jobApplicants.New();
    a.generate(String(profession), 0);
    // Set after generate, so the applicant has this name whatever was drawn before.
    a.name = name;
    return a;
  }
  // The fixture's cook and guard, listed before anyone hired.
  static constexpr Int Staff = 2;
  // Null both when nothing is selected and when the selected character is a guest, not a worker.
  static ::Worker *Current() { return dynamic_cast<::Worker *>(scriptList.currentCharacter.get()); }
  Skeleton skeleton;
  Mesh mesh;
  std::vector<CacheRef<Object>> models;
};

TEST_F(ScriptHiring, HireTakesTheCatalogueSeekerOnceItsNameIsFree) {
  WannabeWorker &maid = *scenario.customWorkers.getOrCreate(u"maid");
  maid.name = u"Marta";
  maid.professionKey = u"waiter1";
  maid.level = 4;
  maid.salary = 30;
  WannabeWorker &twin = *scenario.customWorkers.getOrCreate(u"twin");
  twin.name = u"Bram";  // the cook's name
  twin.professionKey = u"cook1";
  // Its profession has no model, so the refusal comes from the missing body and not from the name
  // or the key.
  WannabeWorker &juggler = *scenario.customWorkers.getOrCreate(u"juggler");
  juggler.professionKey = u"juggler";
  // An applicant in the pool that Hire must leave there.
  Seeker(u"cook1", u"Pia");

  EXPECT_EQ(Results("Hire('butler')"), (Strings{"b:false"}));
  EXPECT_EQ(Results("Hire('twin', true)"), (Strings{"b:false"}));
  EXPECT_EQ(Results("Hire('juggler', true)"), (Strings{"b:false"}));
  // The three refusals, for an unknown key, a taken name and a missing body, leave neither a
  // worker nor a selection behind.
  EXPECT_EQ(Workers.count(), Staff);
  EXPECT_EQ(Current(), nullptr);

  // The key is found whatever its case.
  EXPECT_EQ(Results("Hire('MAID')"), (Strings{"b:true"}));
  ASSERT_EQ(Workers.count(), Staff + 1);
  EXPECT_EQ(Workers[Staff].name(), u"Marta");
  EXPECT_EQ(Workers[Staff].professionKey, u"waiter1");
  EXPECT_EQ(Workers[Staff].level, 4);
  EXPECT_EQ(Workers[Staff].salary, 30);
  EXPECT_EQ(Current(), nullptr);  // only a boolean true selects
  EXPECT_NE(scenario.customWorkers.find(u"maid"), nullptr);
  EXPECT_EQ(jobApplicants.count(), 1);  // the pool is not where it came from

  // The catalogue entry stays after a hire, but Marta is on the staff now; under a new name the
  // same entry can be hired again.
  maid.name = u"Mira";
  EXPECT_EQ(Results("Hire('maid', 1)"), (Strings{"b:true"}));
  EXPECT_EQ(Current(), nullptr);
  maid.name = u"Mona";  // Mira is on the staff now
  EXPECT_EQ(Results("Hire('maid', true)"), (Strings{"b:true"}));
  ASSERT_EQ(Workers.count(), Staff + 3);
  // Marta, Mira and Mona follow the two present staff, so the third hire is at Staff + 2.
  EXPECT_EQ(Current(), &Workers[Staff + 2]);
}

TEST_F(ScriptHiring, HireRandomTakesAnApplicantOutOfThePool) {
  static int refreshed;
  refreshed = 0;
  jobMarketHooks.refreshHireWindow = [] { ++refreshed; };
  // An empty pool gives an empty text, not a missing value, and the hire window is not refreshed
  // for nothing.
  EXPECT_EQ(Results("HireRandom()"), (Strings{"s:"}));
  EXPECT_EQ(Workers.count(), Staff);
  EXPECT_EQ(refreshed, 0);

  Seeker(u"cook1", u"Pia");
  Seeker(u"waiter1", u"Ula");
  const Strings first = Results("HireRandom('Ula')");
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(Workers.count(), Staff + 1);
  // Which of the two was taken is left open: the returned name must be the new worker's, and the
  // applicant still in the pool must be the other one.
  EXPECT_EQ(first[0], "s:" + std::string(String8(Workers[Staff].name())()));
  ASSERT_EQ(jobApplicants.count(), 1);
  EXPECT_NE(jobApplicants[0].name, Workers[Staff].name());
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(Current(), nullptr);

  // A boolean of either value selects the worker; the last applicant empties the pool.
  EXPECT_EQ(Results("HireRandom('', false)"), (Strings{"s:" + std::string(String8(jobApplicants[0].name)())}));
  ASSERT_EQ(Workers.count(), Staff + 2);
  EXPECT_EQ(Current(), &Workers[Staff + 1]);
  EXPECT_EQ(jobApplicants.count(), 0);
  EXPECT_EQ(Results("HireRandom('', true)"), (Strings{"s:"}));
  EXPECT_EQ(Workers.count(), Staff + 2);
  jobMarketHooks = JobMarketHooks();
}

TEST_F(ScriptHiring, CreateWorkerMakesAndSelectsAWorkerOfTheProfession) {
  const Strings result = Results("CreateWorker('cook1', 0, false)");
  ASSERT_EQ(Workers.count(), Staff + 1);
  ::Worker &hired = Workers[Staff];
  ASSERT_TRUE(hired.name().is());
  EXPECT_EQ(result, (Strings{"s:" + std::string(String8(hired.name())())}));
  EXPECT_EQ(hired.professionKey, u"cook1");
  // A level value of 0 adds nothing to the starting level of 1.
  EXPECT_EQ(hired.level, 1);
  // Selected although the third argument is false.
  EXPECT_EQ(Current(), &hired);
  EXPECT_TRUE(hired.controller.actor.ccd());
  EXPECT_EQ(jobApplicants.count(), 0);  // made outside the pool

  // The level value lifts the level by up to its square root.
  Int highest = 0;
  for (Int i = 0; i < 3; ++i) {
    // The square root of 400 is 20, so the level lies between 1 and 1 + 20 = 21. A single draw may
    // add nothing, therefore only the highest of three has to be above 1.
    Run("CreateWorker('cook1', 400)");
    highest = std::max(highest, Workers[Workers.count() - 1].level);
    EXPECT_LE(Workers[Workers.count() - 1].level, 21);
  }
  EXPECT_GT(highest, 1);

  // With a worker selected beforehand, a failed creation that cleared the selection would show.
  Select(cook);
  EXPECT_EQ(Results("CreateWorker('juggler')"), (Strings{"s:"}));
  EXPECT_EQ(Workers.count(), Staff + 4);
  EXPECT_EQ(Current(), cook);

  // A key the catalogue lacks (a group's name, not a profession's) is refused with a warning:
  // that worker would have no duties. The catalogue gains no empty entry by the attempt.
  ScriptTest::LogCapture log;
  EXPECT_EQ(Results("CreateWorker('cook')"), (Strings{"s:"}));
  EXPECT_EQ(Workers.count(), Staff + 4);
  EXPECT_EQ(findProfession(String(u"cook")), nullptr);
  EXPECT_EQ(log.count("WARRINING: CreateWorker: no profession cook"), 1) << log.text();
}

TEST_F(ScriptStaff, WorkersByNameAndProfessionAndFiring) {
  EXPECT_EQ(Results("WorkersNumber()"), (Strings{"f:2"}));
  EXPECT_EQ(Results("WorkersNumber('cook1')"), (Strings{"f:1"}));
  EXPECT_EQ(Results("WorkerInTavern('Oda')"), (Strings{"b:true"}));
  // A hidden worker is still on the staff but does not count as being in the tavern.
  guard->hidden = 1;
  EXPECT_EQ(Results("WorkerInTavern('Oda')"), (Strings{"b:false"}));
  professionOf(u"cook1").tier = 1;
  Select(cook);
  Run("WorkerAddExp(5.7)");
  EXPECT_EQ(cook->experience, 5);
  // With a guest selected, both calls have no worker to act on; they do nothing and raise no
  // script error.
  Select(first);
  Run("WorkerAddExp(5)");
  Run("RemoveWorker()");
  EXPECT_EQ(cook->fired, 0);
  Run("RemoveWorker('Bram')");
  // Firing marks the worker and changes its default state; it is not deleted on the spot, so the
  // pointer can still be read here.
  EXPECT_EQ(cook->fired, 1);
  EXPECT_EQ(cook->dismissPending, 1);
  EXPECT_EQ(cook->defaultState, u"fired");
  EXPECT_EQ(guard->fired, 0);
}

TEST_F(ScriptStaff, FavourChangesShareTheRestAndSettingStoresUnclamped) {
  Group(u"a", 95);
  Group(u"b", 50);
  Group(u"c", 50);
  Group(u"d", 50);
  Group(u"hidden", 50).special = 1;
  // 95 + 10 stops at 100, and in this case the other groups give nothing up.
  EXPECT_EQ(Results("ChangeFavor('a', 10)"), (Strings{"f:100"}));
  EXPECT_FLOAT_EQ(scenario.socialGroups.find(u"b")->favor, 50);
  scenario.socialGroups.find(u"a")->favor = 50;
  EXPECT_EQ(Results("ChangeFavor('a', 10)"), (Strings{"f:60"}));
  // The 10 gained is paid by the three others, 3.33 each, so 50 becomes 46.67 and the four
  // together stay at 200. The special group takes no part.
  for (const Char *other : {u"b", u"c", u"d"}) EXPECT_FLOAT_EQ(scenario.socialGroups.find(other)->favor, 50 - 10.f / 3);
  EXPECT_FLOAT_EQ(scenario.socialGroups.find(u"hidden")->favor, 50);
  EXPECT_EQ(Results("ChangeFavor('none', 10)"), (Strings{"f:-1"}));
  // SetFavor does not keep to the limit of 100 that ChangeFavor observes.
  EXPECT_EQ(Results("SetFavor('b', 150)"), (Strings{"f:150"}));
  EXPECT_EQ(Results("GetFavor('b')"), (Strings{"f:150"}));
  EXPECT_EQ(Results("SetFavor()"), (Strings{"f:-1"}));
}

TEST_F(ScriptStaff, GuestQuestionsAndSettings) {
  statistics.guestsHappy.values.clear();
  for (Flt v : {1.f, 2.f, 3.5f, 4.f}) statistics.guestsHappy.values.add(v);
  EXPECT_EQ(Results("guestsHappy(0)"), (Strings{"f:-1"}));
  // The newest three, 2 + 3.5 + 4 = 9.5, come back as 9 and all four, 10.5, as 10. The oldest
  // three would make only 6.5.
  EXPECT_EQ(Results("guestsHappy(3)"), (Strings{"f:9"}));
  EXPECT_EQ(Results("guestsHappy()"), (Strings{"f:10"}));
  statistics.guestsHappy.values.clear();

  EXPECT_EQ(Results("GuestInTavern('twin')"), (Strings{"b:true"}));
  EXPECT_EQ(Results("ResidentInTavern('aunt')"), (Strings{"b:false"}));
  EXPECT_EQ(Results("GuestRentedRoomId('lady1')"), (Strings{"i:" + std::to_string(room->id)}));
  // With a worker selected there is no guest to ask about, which gives -1 like a guest without a
  // room.
  Select(cook);
  EXPECT_EQ(Results("GuestRentedRoomId()"), (Strings{"i:-1"}));
  EXPECT_EQ(Results("TenantCount('folk')"), (Strings{"i:0"}));
  EXPECT_EQ(Results("TenantCount('nobles')"), (Strings{"i:1"}));

  EXPECT_EQ(Results("GuestTipLocked()"), (Strings{"b:true"}));
  EXPECT_EQ(Results("GuestTipLocked(false)"), (Strings{"b:false"}));
  // The script speaks of locked and the game stores unlocked, so false from the script is kept as
  // 1.
  EXPECT_EQ(tavernState.tipsUnlocked, 1);
  EXPECT_EQ(Results("GuestsPatience('x')"), (Strings{"f:3"}));
  EXPECT_EQ(Results("GuestPatience(1.5)"), (Strings{"f:1.5"}));

  Select(tenant);
  Run("TerminateTenant()");
  // A tenancy is recorded on both sides, and both must be released: the guest's room number and
  // the room's renter.
  EXPECT_EQ(tenant->rentedRoom, -1);
  EXPECT_FALSE(room->renter.valid());
  EXPECT_EQ(tenant->defaultState, u"wonderGuest");
}

TEST_F(ScriptStaff, PanicEmptiesTheGuestsAndBrawlStatsGoToTheCardsCharacter) {
  // Something waiting to be said, so that the emptied queue is a real change for this guest.
  first->chat.add(u"chats.hi");
  Run("GuestsPanick()");
  for (const ::Guest *g : {first, second, tenant}) {
    EXPECT_EQ(g->running, 1);
    EXPECT_EQ(g->ai.actions.count(), 0);
    EXPECT_EQ(g->chat.queue.count(), 0);
    // The panic line replaces the pool and is not added to it, so the guests have nothing else
    // left to pick from.
    ASSERT_EQ(g->chat.randomPool.count(), 1);
    EXPECT_EQ(g->chat.randomPool[0], u"chats.fire");
  }

  EXPECT_EQ(Results("SetBrawlStat('speed', 3)"), (Strings{}));  // no card open
  // The card open on the second guest.
  guiGuest.guest.set(second);
  guiGuest.open_ = 1;
  // The card's guest fights with its resident's module.
  ASSERT_NE(second->fightingModule(), nullptr);
  FightingModule &m = *second->fightingModule();
  EXPECT_EQ(Results("SetBrawlStat('speed', 3)"), (Strings{"i:3"}));
  EXPECT_FLOAT_EQ(m.speed, 3);
  // The stat's name is matched whatever its case. Endurance sets the current value and its maximum
  // together, and an unknown stat is passed over without an error.
  Run("SetBrawlStat('Endurance', 12) SetBrawlStat('colour', 2)");
  EXPECT_FLOAT_EQ(m.endurance, 12);
  EXPECT_FLOAT_EQ(m.enduranceMax, 12);
  Run("SetGuestFightable(false)");
  Run("SetBrawlsActive(false)");
  EXPECT_EQ(brawlController.active, 0);
  // Also leaves brawls switched on in the global controller when the test ends.
  Run("SetBrawlsActive(true)");
  EXPECT_EQ(brawlController.active, 1);
}
}  // namespace
