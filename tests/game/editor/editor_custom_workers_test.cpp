// The custom workers editor made from the game's archive: new workers never take a held key,
// numbers are truncated, traits are added once, and commits reach only the selected entry.
#include <gtest/gtest.h>

#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text_line.h"
#include "engine/math/random.h"
#include "game/characters/profession.h"
#include "game/characters/trait.h"
#include "game/content/scenario.h"
#include "game/editor/editor_custom_workers.h"
#include "tests/game/gui/menu_fixture.h"

namespace {
using namespace Ko;
using MenuTest::Text8;

// Opens the custom workers editor on two made workers, "ann" and "bob", with "bob" selected, and
// checks which edits reach the stored entries. Controls are filled with QUIET and the handler is
// then called by hand; it changes the working copy, which is committed to the entry it was taken
// from. The scenario's workers and professions are saved before the test and restored once the
// window is closed.
class CustomWorkersEditor : public MenuTest::MenuWindows {
 protected:
  GUI_EditorCustomWorkers &w = guiEditorCustomWorkers;

  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    workers_ = scenario.customWorkers;
    professions_ = scenario.professions;
    scenario.customWorkers.clear();
    scenario.professions.clear();
    for (const Char *key : {u"ann", u"bob"}) {
      WannabeWorker &made = *scenario.customWorkers.getOrCreate(String(key));
      made.key = key;
      made.name = key;
    }
    // The trait tests read this catalogue, both for adding by key and for the excluded pairs.
    buildWorkerTraitCatalogue();
    w.create();
    w.open();
    select(u"bob");
  }
  void TearDown() override {
    w.release();
    w.del();
    // The working copy outlives the window and could otherwise be committed into the next test's
    // workers.
    w.workingCopy = WannabeWorker();
    scenario.customWorkers = workers_;
    scenario.professions = professions_;
    MenuWindows::TearDown();
  }
  // Rebuilds the rows first, since tests change workers directly. Moving to another worker also
  // commits the pending edits of the one before.
  void select(const Char *key) {
    w.rebuildWorkerList();
    for (Int v = 0; v < w.workerList.visCount; ++v)
      if (Equal(w.workerList.visToData(v)->key, key)) {
        w.workerList.cursor = v;
        w.onSelectWorker();
        return;
      }
    FAIL() << "no row " << Text8(String(key));
  }
  // The key must exist, as the result of find is used unchecked. Tests of removal ask contains
  // instead.
  WannabeWorker &stored(const Char *key) { return *scenario.customWorkers.find(String(key)); }
  TextLine &line(const Char *name) { return w.get<TextLine>(name, GO_TEXTLINE); }

 private:
  ContentMap<WannabeWorker> workers_;
  ContentMap<Profession> professions_;
};

TEST_F(CustomWorkersEditor, CreateWithAnEmptyOrHeldKeyMakesANewKeyAndKeepsTheHeldWorker) {
  line(u"nw_name").set(String(u"Cid"), QUIET);
  // "BOB" matches the held "bob" because case is ignored. Both rounds must make a new key, which
  // gives four workers with the two from SetUp.
  for (const Char *typed : {u"", u"BOB"}) {
    line(u"nw_key").set(String(typed), QUIET);
    w.onCreate();
  }
  ASSERT_EQ(scenario.customWorkers.count(), 4);
  EXPECT_EQ(Text8(stored(u"bob").name), "bob");
  Int made = 0;
  for (Int i = 0; i < scenario.customWorkers.count(); ++i) {
    const WannabeWorker &c = scenario.customWorkers[i];
    if (Equal(c.key, u"ann") || Equal(c.key, u"bob")) continue;
    ++made;
    EXPECT_EQ(c.key.length(), UIDTextLength);
    EXPECT_EQ(Text8(c.name), "Cid");
  }
  EXPECT_EQ(made, 2);
  EXPECT_EQ(w.workerRows.count(), 4);
}

TEST_F(CustomWorkersEditor, NumbersAreTruncatedTowardZero) {
  const struct {
    const Char *element, *text;
    Int want;
  } cases[] = {{u"level", u"3.9", 3}, {u"level", u"-2.5", -2}, {u"salary", u"120.99", 120}, {u"salary", u"x", 0}};
  for (const auto &c : cases) {
    line(c.element).set(String(c.text), QUIET);
    w.onField();
    const WannabeWorker &b = stored(u"bob");
    EXPECT_EQ(Equal(String(c.element), u"level") ? b.level : b.salary, c.want) << Text8(String(c.text));
  }
}

TEST_F(CustomWorkersEditor, AddingAHeldTraitRenewsItsTextsInsteadOfAddingASecond) {
  ASSERT_GT(WorkerTraitCatalogue.count(), 0);
  const TraitDefinition &def = WorkerTraitCatalogue[0];
  line(u"nt").set(def.key, QUIET);
  w.onAddTrait();
  ASSERT_EQ(stored(u"bob").traits.count(), 1);
  // Spoils the texts in the working copy, so the second add has to fetch them from the catalogue
  // again to pass.
  w.workingCopy.traits[0].name = u"edited";
  w.workingCopy.traits[0].desc = u"edited";
  w.onAddTrait();
  ASSERT_EQ(stored(u"bob").traits.count(), 1);
  EXPECT_EQ(Text8(stored(u"bob").traits[0].name), Text8(def.name));
  EXPECT_EQ(Text8(stored(u"bob").traits[0].desc), Text8(def.desc));
  EXPECT_EQ(w.traitRows.count(), 1);

  // An unknown trait key adds nothing and leaves the held trait alone.
  line(u"nt").set(String(u"no such trait"), QUIET);
  w.onAddTrait();
  EXPECT_EQ(stored(u"bob").traits.count(), 1);
}

TEST_F(CustomWorkersEditor, NewLooksSurviveTheNextSelection) {
  Profession &job = *scenario.professions.getOrCreate(String(u"cook"));
  job.key = u"cook";
  w.workingCopy.professionKey = u"cook";
  // The profession is committed first, so the look is the one change still pending when "ann" is
  // selected.
  w.commit();
  // A fixed seed makes the drawn look the same on each run.
  Random.seed(UID(7, 7, 7, 7));
  w.onRandomLook();
  const Int head = w.workingCopy.headVariant, body = w.workingCopy.bodyVariant;
  EXPECT_TRUE(head >= 0 && head < 7);
  EXPECT_TRUE(body >= 0 && body < 5);
  // The stored entry still has -1, because the new look so far exists in the working copy alone.
  EXPECT_EQ(stored(u"bob").headVariant, -1);  // no commit yet
  select(u"ann");
  EXPECT_EQ(stored(u"bob").headVariant, head);
  EXPECT_EQ(stored(u"bob").bodyVariant, body);
}

TEST_F(CustomWorkersEditor, EditsAfterRemovingTheCopiedWorkerChangeNoEntry) {
  w.onRemove();
  EXPECT_FALSE(scenario.customWorkers.contains(String(u"bob")));
  // The window still shows the removed worker. Typing must neither bring "bob" back nor write the
  // name into "ann".
  line(u"name").set(String(u"Ghost"), QUIET);
  w.onField();
  EXPECT_FALSE(scenario.customWorkers.contains(String(u"bob")));
  EXPECT_EQ(Text8(stored(u"ann").name), "ann");
  EXPECT_EQ(scenario.customWorkers.count(), 1);
}

TEST_F(CustomWorkersEditor, AModelTextOfNoIdFormStoresTheZeroId) {
  line(u"model").set(String(u"UID(5, 6, 7, 8)"), QUIET);
  w.onField();
  EXPECT_TRUE(stored(u"bob").model == UID(5, 6, 7, 8));
  // Text that can't be read as an id replaces the earlier valid one instead of leaving it, and
  // refresh then shows the zero id as an empty field.
  line(u"model").set(String(u"my model"), QUIET);
  w.onField();
  EXPECT_FALSE(stored(u"bob").model.valid());
  w.refresh();
  EXPECT_EQ(Text8(line(u"model").text), "");
}

TEST_F(CustomWorkersEditor, RandomTraitsAtFullQualityDrawAtMostFourCompatibleOnes) {
  w.get<Slider>(u"", GO_SLIDER).set(1, QUIET);
  for (UInt seed = 1; seed <= 20; ++seed) {
    // The slider at 1 must match generateTraits(40). Seeding again with the same values before the
    // second draw lets the two trait lists be compared entry by entry.
    WannabeWorker expected;
    Random.seed(UID(seed, 3, 5, 9));
    expected.generateTraits(40);
    Random.seed(UID(seed, 3, 5, 9));
    w.onRandomTraits();
    const Map<String, Trait> &traits = stored(u"bob").traits;
    ASSERT_EQ(traits.count(), expected.traits.count());
    for (Int i = 0; i < traits.count(); ++i) EXPECT_EQ(Text8(traits.key(i)), Text8(expected.traits.key(i)));
    EXPECT_LE(traits.count(), 4);
    EXPECT_EQ(w.traitRows.count(), traits.count());
    for (Int i = 0; i < traits.count(); ++i)
      for (const TraitDefinition &def : WorkerTraitCatalogue)
        if (Equal(def.key, traits.key(i))) {
          // Looks up the definition of each drawn trait and checks that none of the traits it
          // excludes was drawn with it.
          for (const String &excluded : def.excludes)
            EXPECT_FALSE(traits.contains(excluded)) << Text8(def.key) << " with " << Text8(excluded);
        }
  }
}
}  // namespace
