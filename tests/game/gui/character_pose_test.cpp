// Scene staging's pose window, made from the game's archive, on bodies with the in-memory
// skeleton and animations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text_line.h"
#include "engine/io/pak_set.h"
#include "engine/math/animated_skeleton.h"
#include "game/characters/animation_catalogue.h"
#include "game/characters/inventory.h"
#include "game/gui/game_gui.h"
#include "gui_test_support.h"
#include "tests/game/characters/body_fixture.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;
using ChrTest::Body;

// SetUp registers kSwing with the in-memory animations. kUnbound is never added, so a row that
// carries it names an animation the skeleton does not have.
const UID kSwing(11, 0, 0, 77), kUnbound(99, 0, 0, 77);

std::string Text8(const Ko::String &s) { return Ko::Test::Text(s); }

class PoseWindow : public ChrTest::BodyTest {
 protected:
  // The archive is added before the window table, because the windows are made from it. Both
  // catalogues are filled last, and openOn copies their rows into the window's lists.
  void SetUp() override {
    BodyTest::SetUp();
    animations.add(kSwing);
    ASSERT_TRUE(Paks.addFile(String(KO_PROJECT_PAK)));
    table_ = std::make_unique<GuiTest::WindowTable>(true);
    // The catalogue is a global, so it is emptied first. The tests count on exactly three rows.
    AnimationCatalogue.clear();
    // Keys sort so the reversed rows read c, b, a.
    for (const auto &[key, id] : {std::pair{u"a_none", UID()}, {u"b_swing", kSwing}, {u"c_lost", kUnbound}}) {
      AnimationEntry &e = *AnimationCatalogue.getOrCreate(String(key));
      e.key = e.name = String(key);
      e.animationId = id;
    }
    createPropCatalogue();
  }
  // The window is a global that outlives each test, so its character reference is cleared by hand.
  // The table goes before the archive its windows came from, and the base fixture comes down last.
  void TearDown() override {
    guiCharacterPose.character.clear();
    table_.reset();
    Paks.del();
    freeAnimationCatalogue();
    PropCatalogue.clear();
    BodyTest::TearDown();
  }
  GUI_CharacterPose &w = guiCharacterPose;
  std::string freezeText() { return Text8(w.get<Button>(u"freeze", GO_BUTTON).text); }
  std::string varText() { return Text8(w.get<TextLine>(u"var", GO_TEXTLINE).text); }
  // The row of the key chosen in the animation list, the slider at the share.
  void choose(const Char *key, Flt share) {
    // Starting from -1 makes a key that is not in the list fail the check below instead of
    // silently keeping the previous choice.
    w.animationList.cursor = -1;
    // The cursor counts visible rows, so the index into the animations is converted with absToVis.
    for (Int i = 0; i < w.animations.count(); ++i)
      if (w.animations[i].key == String(key)) w.animationList.cursor = w.animationList.absToVis(i);
    // A failed ASSERT leaves only this helper. The calling test goes on with the slider unchanged.
    ASSERT_GE(w.animationList.cursor, 0);
    w.get<Slider>(u"a1", GO_SLIDER).value = share;
  }
  const Orient &spine(Body &b) { return b.skeleton.bones[1].orient; }

  std::unique_ptr<GuiTest::WindowTable> table_;
};

TEST_F(PoseWindow, OpeningOnACharacterMakesTheWindowOnceAndLabelsItFromTheCharacter) {
  struct Case {
    Int variation;
    Byte frozen;
    const char *freeze;
  } cases[] = {{3, 0, "Freeze"}, {12, 1, "Unfreeze"}};
  // Both passes open the same global window on a new body, so the second shows that the labels and
  // rows are replaced: 3 becomes 12 while the list stays at three rows.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.variation);
    Body &b = make();
    b.meshVariation = c.variation;
    b.frozen = c.frozen;
    GUI_CharacterPose::openOn(b);
    EXPECT_TRUE(gameWindow(GameWindowId::GUI_CharacterPose).created);
    EXPECT_TRUE(w.get(u"bg", GO_WINDOW).visible);
    EXPECT_EQ(w.character.get(), &b);
    EXPECT_EQ(freezeText(), c.freeze);
    EXPECT_EQ(varText(), std::to_string(c.variation));
    EXPECT_EQ(w.animations.count(), 3);  // filled again, not added to
  }
  // A character whose slot now holds another object: the label is reset and "var" keeps what
  // it showed.
  static_cast<TulObject &>(*bodies.back()).setId(UID(5, 0, 0, 5));
  // Unlike openOn, open takes no body. The window looks up the reference it kept, which no longer
  // resolves once the id has changed.
  w.open();
  EXPECT_EQ(w.character.get(), nullptr);
  EXPECT_EQ(freezeText(), "Freeze");
  EXPECT_EQ(varText(), "12");
}

TEST_F(PoseWindow, TheListsHoldBothCataloguesInReverse) {
  GUI_CharacterPose::openOn(make());
  ASSERT_EQ(w.animations.count(), 3);
  EXPECT_EQ(Text8(w.animations[0].key), "c_lost");
  EXPECT_EQ(w.animations[0].id, kUnbound);
  EXPECT_EQ(Text8(w.animations[1].name), "b_swing");
  EXPECT_EQ(w.animations[2].id, UID());
  ASSERT_EQ(w.props.count(), PropCatalogue.count());
  for (Int i = 0; i < w.props.count(); ++i) {
    // Row 0 comes from the last catalogue entry and the last row from entry 0.
    const Int from = PropCatalogue.count() - 1 - i;
    EXPECT_EQ(w.props[i].key, PropCatalogue.key(from));
    EXPECT_EQ(w.props[i].name, PropCatalogue[from].name);
    EXPECT_EQ(w.props[i].id, PropCatalogue[from].model);
  }
  // The loop only compares the window with the catalogue, so one literal key fixes which end comes
  // first.
  EXPECT_EQ(Text8(w.props[0].key), "tray");
  EXPECT_EQ(w.animationList.absCount, 3);
  EXPECT_EQ(w.propList.absCount, w.props.count());
  EXPECT_EQ(w.propList2.absCount, w.props.count());
}

TEST_F(PoseWindow, APoseTakesTheChosenAnimationAtTheSlidersShareOfItsLength) {
  Body &b = make();
  GUI_CharacterPose::openOn(b);
  // The spine is keyed upright at 0 and tilted at 0.5 of the one-second animation.
  choose(u"b_swing", 0.5f);
  // Half of one second is 0.5, the tilted key, whose direction (0, 0.8, 0.6) has length 1.
  w.applyPose();
  EXPECT_NEAR(spine(b).dir.y, 0.8f, 1e-3f);
  EXPECT_NEAR(spine(b).dir.z, 0.6f, 1e-3f);
  // The first pose is cleared away so that the second reading depends on the slider at 0 alone.
  b.skeleton.clear();
  choose(u"b_swing", 0);
  w.applyPose();
  EXPECT_NEAR(spine(b).dir.y, 1, 1e-3f);
}

TEST_F(PoseWindow, WithoutAnAnimationOnlyTheOrientationIsReapplied) {
  Body &b = make();
  GUI_CharacterPose::openOn(b);
  const Matrix before = b.skeleton.root.matrix;
  b.yaw = 1.2f;
  choose(u"a_none", 0.5f);
  w.applyPose();
  EXPECT_EQ(spine(b).dir, Vec());  // nothing blended in
  EXPECT_GT(Dist(b.skeleton.root.matrix.z, before.z), 0.1f);
  // No character: nothing happens.
  w.character.clear();
  // The root still stands at a yaw of 1.2, so a pose applied by mistake would turn it and break
  // the equality below.
  b.yaw = 0;
  const Matrix turned = b.skeleton.root.matrix;
  w.applyPose();
  EXPECT_EQ(b.skeleton.root.matrix.z, turned.z);
}

TEST_F(PoseWindow, ARowTheSkeletonHasNotBoundEndsTheProgram) {
  Body &b = make();
  GUI_CharacterPose::openOn(b);
  choose(u"c_lost", 0.5f);
  // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. The
  // message is matched against what the child writes to stderr.
  EXPECT_EXIT(w.applyPose(), ::testing::ExitedWithCode(255), "not found in skeleton");
}

}  // namespace
