// Hiring job applicants: the worker made from one, the hire button over the pool, the editor's
// list rows and the applicant's description.
#include <string>
#include <vector>

#include "engine/io/file.h"
#include "game/characters/character.h"
#include "game/characters/job_market.h"
#include "game/characters/portal.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/characters/worker_hooks.h"
#include "game/base/game_hooks.h"
#include "game/base/lang_texts.h"
#include "game/base/save_game.h"
#include "game/content/list_elm.h"
#include "tests/game/characters/body_fixture.h"
#include "support/utf8_text.h"

namespace ChrTest {
namespace {
using Ko::Test::Text;

// Fixture for everything that turns an applicant into a worker. The hooks and the applicant,
// worker and portal lists are globals, so they are emptied both before and after each test; a hook
// left set would run a lambda of an earlier test.
class Hiring : public BodyTest {
 protected:
  void SetUp() override {
    BodyTest::SetUp();
    workerHooks = WorkerHooks();
    jobMarketHooks = JobMarketHooks();
    createProfessions();
    buildWorkerTraitCatalogue();
    jobApplicants.clear();
    Workers.clear();
    Portals.clear();
    tavernState.openPortals.clear();
    // The waiters' shared model carries the fixture's mesh.
    waiterModel = CacheRef<Object>(professionOf(String(u"waiter1")).model);
    // The mesh goes into the object waiterModel refers to, and that reference is held until
    // TearDown. A hire that follows the profession's model id then arrives at this mesh.
    ChrAssets::MakeObject(*waiterModel.get(), &mesh, Matrix(Vec()));
  }
  void TearDown() override {
    // The workers, and further down the model reference, go before BodyTest::TearDown, because
    // they refer to the mesh of the base fixture.
    Workers.clear();
    jobApplicants.clear();
    Portals.clear();
    tavernState.openPortals.clear();
    jobMarketHooks = JobMarketHooks();
    workerHooks = WorkerHooks();
    waiterModel.clear();
    BodyTest::TearDown();
  }
  static Portal &Entrance(const Vec &at, Bool open) {
    Portal &p = Portals.New();
    p.set(at, open, u"Left");
    // Has to follow set(), since the list of open portals is rebuilt from the flag just given.
    tavernState.rebuildOpenPortalList();
    return p;
  }
  // Returns a reference to the entry inside jobApplicants, so it must not be used once that entry
  // has been taken out.
  static WannabeWorker &Waiter() {
    WannabeWorker &a = jobApplicants.New();
    a.generate(String(u"waiter2"), 0);
    return a;
  }
  CacheRef<Object> waiterModel;
};

TEST_F(Hiring, AHiredWaiterStandsAtAnOpenEntranceWithTheApplicantsTermsAndLook) {
  // The closed entrance is added first, so a hire that simply took the first portal would stand at
  // (9, 9) instead of (3, 4).
  Entrance(Vec(9, 0, 9), false);
  Entrance(Vec(3, 0, 4), true);
  // The pay hour is the hour cut down, not rounded: 14.6 gives 14, where rounding would give 15.
  gameClock.hourOfDay = 14.6f;
  WannabeWorker &a = Waiter();
  a.loyalty = 40;
  a.motivation = 20;
  a.eternal = true;
  a.headVariant = 4;
  a.bodyVariant = 3;
  const Profession &job = professionOf(String(u"waiter2"));

  Worker *w = a.hire();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(Workers.count(), 1);
  EXPECT_EQ(w, &Workers[0]);
  EXPECT_EQ(jobApplicants.count(), 1);  // the caller takes it out
  EXPECT_NEAR(w->pos().x, 3, 1e-3f);
  EXPECT_NEAR(w->pos().z, 4, 1e-3f);
  EXPECT_EQ(w->payHour, 14);
  EXPECT_EQ(w->level, 11);
  EXPECT_EQ(w->salary, a.salary);
  EXPECT_FLOAT_EQ(w->loyalty, 40);
  EXPECT_EQ(w->eternal, 1);
  EXPECT_EQ(w->male, 0);
  EXPECT_EQ(Text(w->name()), Text(a.name));
  EXPECT_EQ(Text(w->professionKey), "waiter2");
  // The applicant's motivation of 20 arrives as a mood of that value with 72 left to run. The null
  // check is an ASSERT because the next two lines dereference the result.
  ASSERT_NE(w->findMood(String(u"Very motivated")), nullptr);
  EXPECT_EQ(w->findMood(String(u"Very motivated"))->value, 20);
  EXPECT_FLOAT_EQ(w->findMood(String(u"Very motivated"))->timeLeft, 72);
  EXPECT_EQ(w->ai.events.count(), 1);  // tiredness; no look-out for a waiter
  // The drawn look: head and body variants, the parts a middle-aged head leaves, an outfit.
  EXPECT_EQ(w->meshVariation, 4);
  EXPECT_EQ(w->bodyVariant, 3);
  EXPECT_EQ(w->accessoryVariant, 3);
  EXPECT_EQ(w->baseParts, 4);
  ASSERT_GT(job.outfits.count(), 0);
  Bool outfit = false;
  // Which outfit is drawn is not fixed, so any listed one will do, but mesh and parts must come
  // from the same entry. The head's base part is added by OR: head 4 gives base part 4, so an
  // outfit with parts 3 would be worn as 3 | 4 = 7.
  for (const Outfit &o : job.outfits) outfit |= o.meshId == w->lookMesh && (o.parts | 4) == w->lookParts;
  EXPECT_TRUE(outfit);
  EXPECT_EQ(w->bodyDrawMask, w->lookParts);
}

TEST_F(Hiring, TheHeadSetsTheBasePartsAndAnUnsetLookIsDrawn) {
  // Heads up to 2 give part 2, heads 3 and 4 give part 4, and heads 5 and 6 give part 8. Each
  // value is a single bit, so it can be joined with an outfit's parts.
  const struct {
    Int head, parts;
  } cases[] = {{0, 2}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {6, 8}};
  for (const auto &c : cases) {
    WannabeWorker a;
    a.professionKey = u"laborer1";
    a.headVariant = c.head;
    a.bodyVariant = 1;
    // Laborers wear the waiters' model here: theirs has no mesh in this fixture.
    professionOf(String(u"laborer1")).model = professionOf(String(u"waiter1")).model;
    Worker *w = a.hire();
    ASSERT_NE(w, nullptr) << c.head;
    EXPECT_EQ(w->baseParts, c.parts) << c.head;
    EXPECT_EQ(w->meshVariation, c.head) << c.head;
    // Laborers carry one of their accessories, in the body's variant.
    const Profession &job = professionOf(String(u"laborer1"));
    // With an empty list the loop below could match nothing, and the failure would point at the
    // worker instead of the profession.
    ASSERT_GT(job.accessories.count(), 0);
    Bool listed = false;
    for (const UID &id : job.accessories) listed |= id == w->accessoryMesh;
    EXPECT_TRUE(listed) << c.head;
    EXPECT_EQ(w->accessoryVariant, 1) << c.head;
  }
  // Neither variant is set here, so hire() has to choose them. Both bounds are inclusive, 0 to 6
  // for the head and 0 to 4 for the body; forty hires give a value outside them a fair chance to
  // show.
  WannabeWorker drawn;
  drawn.professionKey = u"waiter1";
  for (Int i = 0; i < 40; ++i) {
    Worker *w = drawn.hire();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->meshVariation, 0);
    EXPECT_LE(w->meshVariation, 6);
    EXPECT_GE(w->bodyVariant, 0);
    EXPECT_LE(w->bodyVariant, 4);
  }
}

TEST_F(Hiring, ALoadedApplicantIsAManAndKeepsItsPortrait) {
  WannabeWorker &a = Waiter();
  // Makes sure the comparison at the end is between two real ids and not between two empty ones.
  ASSERT_TRUE(a.portrait.id().valid());
  File m;
  m.writeMem();
  ASSERT_TRUE(a.save(m));
  // Back to the start of the memory file; the position stands behind the written record after
  // save().
  m.pos(0);
  WannabeWorker loaded;
  ASSERT_TRUE(loaded.load(m));
  // The sex does not come back from the file: a waiter2 applicant is hired with male 0 in the
  // first test, yet the loaded one is male.
  EXPECT_TRUE(loaded.male);
  Worker *w = loaded.hire();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->male, 1);
  EXPECT_EQ(w->portrait.id(), a.portrait.id());
  // No entrance open: it keeps the position its model gave it.
  EXPECT_NEAR(w->pos().x, 0, 1e-3f);
}

TEST_F(Hiring, AnOwnModelIsWornBareAndOneWithoutAMeshFallsBackToTheProfessions) {
  CacheRef<Object> own(professionOf(String(u"guard1")).model);
  Mesh other;
  ChrAssets::MakeMesh(other, skeleton);
  // The guard's model gets a mesh different from the fixture's, so the mesh pointer alone tells
  // whether the applicant's model or the profession's was used.
  ChrAssets::MakeObject(*own.get(), &other, Matrix(Vec()));
  WannabeWorker a;
  a.professionKey = u"waiter1";
  a.model = professionOf(String(u"guard1")).model;
  Worker *w = a.hire();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mesh.get(), &other);
  EXPECT_FALSE(w->lookMesh.valid());  // no outfit over a model of its own
  EXPECT_FALSE(w->clothesMesh.is());

  a.model = UID(9, 9, 9, 9);  // no such asset
  w = a.hire();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->mesh.get(), &mesh);
  // Declared before the local mesh, this reference would otherwise outlive it.
  own.clear();
}

TEST_F(Hiring, NoModelToMakeABodyFromHiresNobodyAndKeepsTheApplicant) {
  WannabeWorker &a = jobApplicants.New();
  a.professionKey = u"juggler";  // unknown: an empty profession without a model
  // Static, so that the lambda can count without a capture. It is set to 0 separately because a
  // static keeps its value when the test is repeated in one process.
  static Int refreshed = 0;
  refreshed = 0;
  jobMarketHooks.refreshHireWindow = [] { ++refreshed; };
  EXPECT_EQ(a.hire(), nullptr);
  // The failed hire leaves an entry under the unknown key. The second attempt therefore finds a
  // profession, but one without a model, and must fail in the same way.
  EXPECT_NE(findProfession(String(u"juggler")), nullptr);
  EXPECT_EQ(hireApplicant(&a), nullptr);
  EXPECT_EQ(jobApplicants.count(), 1);
  EXPECT_EQ(Workers.count(), 0);
  // The windows are told only after a successful hire.
  EXPECT_EQ(refreshed, 0);
}

TEST_F(Hiring, TheHireButtonTakesTheApplicantOutKeepingTheOthersOrder) {
  static std::vector<std::string> calls;
  calls.clear();
  jobMarketHooks.refreshHireWindow = [] { calls.push_back("refresh"); };
  jobMarketHooks.clearHireSelection = [] { calls.push_back("clear"); };
  EXPECT_EQ(hireApplicant(nullptr), nullptr);
  EXPECT_TRUE(calls.empty());

  WannabeWorker *pool[4];
  for (WannabeWorker *&a : pool) a = &Waiter();
  // The names are copied before the hire, since removing pool[1] changes the list these pointers
  // lead into. Afterwards old entries 0, 2 and 3 must stand at 0, 1 and 2.
  const std::string names[] = {Text(pool[0]->name), Text(pool[2]->name), Text(pool[3]->name)};
  const std::string hiredName = Text(pool[1]->name);
  Worker *w = hireApplicant(pool[1]);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->name()), hiredName);
  ASSERT_EQ(jobApplicants.count(), 3);
  for (Int i = 0; i < 3; ++i) EXPECT_EQ(Text(jobApplicants[i].name), names[i]);
  EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "clear"}));

  // An applicant from outside the pool is hired and leaves the pool alone.
  WannabeWorker outside;
  outside.professionKey = u"waiter1";
  EXPECT_NE(hireApplicant(&outside), nullptr);
  EXPECT_EQ(jobApplicants.count(), 3);
  EXPECT_EQ(Workers.count(), 2);
}

TEST_F(Hiring, ListRowsAndTheDescription) {
  ListElm row;
  row.text = u"kept";
  // A null entry returns false and leaves the row as it was.
  EXPECT_FALSE(WannabeWorker::copyToListRow(row, nullptr));
  EXPECT_EQ(Text(row.text), "kept");
  WannabeWorker a;
  a.key = u"brom";
  a.name = u"Brom";
  // The same function, this time through the generic callback call, which has to hand on both the
  // row and the applicant.
  EXPECT_TRUE(invokeEntryCallback(row, &WannabeWorker::copyToListRow, &a));
  EXPECT_EQ(Text(row.key), "brom");
  EXPECT_EQ(Text(row.text), "Brom");

  a.descriptionKey = u"workers.rndDescM7";
  langTexts.set(String(u"workers.rndDescM7"), String(u"Quiet and strong."), false);
  EXPECT_EQ(Text(a.descriptionText()), "Quiet and strong.");
  // langTexts is global and is not reset by this fixture, so the test takes its own key out again.
  langTexts.map.removeKey(String(u"workers.rndDescM7"));
}
TEST_F(Hiring, TheWorkerListIsWalkedSavedAndReadBack) {
  // The table of save rows is global: it is kept here and put back at the end. Emptying it first
  // means that a filled workers row can only come from installWorkerList().
  const GameStateRows rows = gameStateRows;
  gameStateRows = GameStateRows();
  installWorkerList();
  // Laborers in the waiters' model, every accessory of theirs carrying a mesh.
  Profession &laborer = professionOf(String(u"laborer1"));
  laborer.model = professionOf(String(u"waiter1")).model;
  Mesh tool;
  ChrAssets::MakeMesh(tool, skeleton);
  std::vector<CacheRef<Object>> tools;
  // The hire may pick any of the accessories, so each one gets the mesh.
  for (const UID &id : laborer.accessories) {
    tools.emplace_back(id);
    ChrAssets::MakeObject(*tools.back().get(), &tool, Matrix(Vec()));
  }
  WannabeWorker a;
  a.professionKey = u"laborer1";
  a.bodyVariant = 2;
  a.name = u"Ilse";
  a.level = 4;
  ASSERT_NE(a.hire(), nullptr);
  // One applicant serves for both hires. The first worker keeps its name and level, as the values
  // read back below show.
  a.name = u"Jorn";
  a.level = 7;
  ASSERT_NE(a.hire(), nullptr);
  ASSERT_EQ(Workers.count(), 2);
  markSalariesDue();
  EXPECT_EQ(Workers[0].salaryDue, 1);
  EXPECT_EQ(Workers[1].salaryDue, 1);

  const SaveListRow &row = gameStateRows.workers;
  ASSERT_TRUE(row.filled());
  File m;
  m.writeMem();
  for (Int i = 0; i < row.count(); ++i) ASSERT_TRUE(row.save(i, m));
  // The count is already 2, yet the workers are replaced: the first one's level goes from 4 back
  // to 1. What is checked after loading can therefore only come from the file.
  row.resize(2);
  EXPECT_EQ(Workers[0].level, 1);  // made anew
  m.pos(0);
  // The records lie one behind the other, so they are read in the order they were written.
  for (Int i = 0; i < 2; ++i) ASSERT_TRUE(row.load(i, m)) << i;
  EXPECT_EQ(Text(Workers[0].name()), "Ilse");
  EXPECT_EQ(Workers[1].level, 7);
  // Loading alone does not restore the accessory's mesh; relinkWorkersAfterLoad() does, and so has
  // to run after the rows are loaded.
  EXPECT_FALSE(Workers[1].thirdMesh.is());
  relinkWorkersAfterLoad();
  // The accessory is worn again in its variant.
  EXPECT_EQ(Workers[1].thirdMesh.get(), &tool);
  EXPECT_EQ(Workers[1].thirdVariation, 2);

  // The world tick's removal tells the windows which worker went; an index past the end is none.
  static const Worker *told;
  told = nullptr;
  workerHooks.removed = [](const Worker *gone) { told = gone; };
  const Worker *first = &Workers[0];
  // With two workers the valid indexes are 0 and 1, so 2 is the first one past the end.
  removeWorkerAt(2);
  EXPECT_EQ(told, nullptr);
  removeWorkerAt(0);
  // Only the address is compared; the worker behind it has been removed and must not be read.
  EXPECT_EQ(told, first);
  ASSERT_EQ(Workers.count(), 1);
  EXPECT_EQ(Text(Workers[0].name()), "Jorn");
  // The workers wear the local mesh, so they are cleared here while it still exists and not left
  // to TearDown.
  Workers.clear();
  tools.clear();
  gameStateRows = rows;
}
}  // namespace
}  // namespace ChrTest
