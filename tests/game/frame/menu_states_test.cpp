/*
 * Runs the main menu and campaign intro states a frame at a time and checks what each leaves in
 * PendingState and chosenStarter. The fixture swaps the global hook tables for recorders that
 * append to the shared calls list, so a test can compare the effects in order. It saves the
 * globals it replaces and puts them back afterwards, but scenario and langTexts are not among
 * them, so tests that fill those clean up themselves.
 */
#include "game/frame/menu_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/display_link.h"
#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "game/content/scenario.h"
#include "game/base/game_hooks.h"
#include "game/base/game_state.h"
#include "game/base/intro_states.h"
#include "game/base/lang_texts.h"
#include "game/base/settings.h"
#include "game/frame/starters.h"
#include "game/base/states.h"

namespace {
using namespace Ko;

std::vector<std::string> calls;
// Only its address matters: a test compares PendingState with it and never runs it.
State editorEntry(nullptr, nullptr);

class MenuStates : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    saved_ = menuScreens;
    savedMedia_ = introMedia;
    // Only these recorders: a start-up wired by an earlier test fills the rest, pictures and
    // films of the archive among them.
    menuScreens = MenuScreens();
    introMedia = IntroMedia();
    before_ = PendingState;
    starter_ = chosenStarter;
    resolution_ = DisplayServices.resolution;
    full_ = DisplayServices.fullScreenWanted;
    menuScreens.updateMainMenu = [] { calls.push_back("main menu updated"); };
    menuScreens.hideCampaignWindows = [] { calls.push_back("menu windows hidden"); };
    // Null here lets a test tell a state or starter that was requested from one left by an earlier
    // test.
    PendingState = nullptr;
    chosenStarter = nullptr;
  }
  void TearDown() override {
    menuScreens = saved_;
    introMedia = savedMedia_;
    PendingState = before_;
    chosenStarter = starter_;
    DisplayServices.resolution = resolution_;
    DisplayServices.fullScreenWanted = full_;
    // The campaign picture test ends with the right button still down, so it is let go here before
    // the next test.
    Mouse.release(MOUSE_RIGHT);
    Mouse.clear();
    Keyboard.releaseAll(false);
    Keyboard.update();
    Keyboard.clear();
  }
  // One frame of the state with these keys pushed in it.
  void Frame(State &state, std::initializer_list<Byte> keys) {
    for (Byte k : keys) Keyboard.push(k, -1);
    // The pushes are taken in before the state looks at the keyboard; the releases follow its
    // update, so no key stays held into the next frame.
    Keyboard.update();
    state.update();
    for (Byte k : keys) Keyboard.release(k);
    Keyboard.update();
    Keyboard.clear();
  }
  MenuScreens saved_;
  IntroMedia savedMedia_;
  State *before_ = nullptr;
  Initializer *starter_ = nullptr;
  VecI2 resolution_;
  Bool full_ = false;
};

constexpr Byte Ctrl = KEY_LCTRL, F2 = 113;

TEST_F(MenuStates, CtrlF2ClearsTheScenarioAsksForTheEditorWindowAndOpensTheEditor) {
  menuScreens.editorStart = &editorEntry;
  DisplayServices.fullScreenWanted = true;
  scenario.name = u"A tavern";

  Frame(MenuState, {F2});  // without Control the key is nobody's
  EXPECT_EQ(PendingState, nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{"main menu updated"});

  Frame(MenuState, {Ctrl, F2});
  EXPECT_EQ(PendingState, &editorEntry);
  EXPECT_EQ(DisplayServices.resolution, VecI2(EditorWindowWidth, EditorWindowHeight));
  EXPECT_EQ(EditorWindowWidth, 1856);
  EXPECT_EQ(EditorWindowHeight, 1044);
  EXPECT_FALSE(DisplayServices.fullScreenWanted);
  EXPECT_FALSE(scenario.name.is());
}

TEST_F(MenuStates, WithoutAnEditorCtrlF2ChangesNothing) {
  scenario.name = u"A tavern";
  Frame(MenuState, {Ctrl, F2});
  EXPECT_EQ(PendingState, nullptr);
  EXPECT_EQ(scenario.name, String(u"A tavern"));
  // The fixture does not restore the scenario, so the name would otherwise stay for later tests.
  scenario.name.free();
}

TEST_F(MenuStates, TheCampaignFilmThenItsPictureLeadIntoTheCampaign) {
  ASSERT_TRUE(CampaignVideoState.init());
  Frame(CampaignVideoState, {});
  EXPECT_EQ(PendingState, nullptr);
  Frame(CampaignVideoState, {'A'});
  EXPECT_EQ(PendingState, &CampaignPictureState);
  EXPECT_EQ(chosenStarter, &initializerCampaign);
  EXPECT_EQ(calls, std::vector<std::string>{"menu windows hidden"});
  CampaignVideoState.shut();

  calls.clear();
  // Both are emptied again so the second half proves that the picture state sets the starter
  // itself and does not inherit it from the film.
  PendingState = nullptr;
  chosenStarter = nullptr;
  ASSERT_TRUE(CampaignPictureState.init());
  Frame(CampaignPictureState, {});
  EXPECT_EQ(PendingState, nullptr);
  // Frame handles only keys, so the button is pushed and the state updated directly.
  Mouse.push(MOUSE_RIGHT);
  CampaignPictureState.update();
  EXPECT_EQ(PendingState, &GameState::state);
  EXPECT_EQ(chosenStarter, &initializerCampaign);
  EXPECT_EQ(calls, std::vector<std::string>{"menu windows hidden"});
  CampaignPictureState.shut();
}

TEST_F(MenuStates, SubtitlesShowTheLanguagesTextWithItsPoint) {
  // German and the empty language both read the MovieAng line; only Polish has its own here.
  struct Case {
    const Char *language, *key;
  } cases[] = {{u"german", u"MovieAng_1_1."}, {u"polish", u"MoviePL_1_1."}, {u"", u"MovieAng_1_1."}};
  for (const Case &c : cases) {
    // Each text contains its own key, so the line returned shows which key was looked up, final
    // point included.
    langTexts.set(c.key, String(u"line of ") + c.key, false);
    Memc<FilmSubtitle> lines = campaignSubtitles(c.language);
    EXPECT_FALSE(campaignSubtitleText(lines, 4.7f).is());
    EXPECT_EQ(campaignSubtitleText(lines, 5.0f), String(u"line of ") + c.key);
  }
  langTexts.map.freeAll();
}

TEST_F(MenuStates, TheCampaignPictureFollowsTheLanguage) {
  menuScreens.campaignPicture = UID(1, 0, 0, 0);
  menuScreens.campaignPicturePolish = UID(2, 0, 0, 0);
  menuScreens.campaignPictureGerman = UID(3, 0, 0, 0);
  EXPECT_EQ(campaignPictureFor(u""), UID(1, 0, 0, 0));
  EXPECT_EQ(campaignPictureFor(u"polish"), UID(2, 0, 0, 0));
  EXPECT_EQ(campaignPictureFor(u"german"), UID(3, 0, 0, 0));
  // A language without a picture of its own gets the default one.
  EXPECT_EQ(campaignPictureFor(u"french"), UID(1, 0, 0, 0));
}
}  // namespace
