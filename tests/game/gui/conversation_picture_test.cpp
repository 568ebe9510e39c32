// The normal conversation window with a portrait and three answers, drawn on the OpenGL device
// from the game's archive, and written as a picture into the test output folder to be looked at.
#include "engine/graphics/display.h"
#include "game/content/scenario.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/base/story_hooks.h"
#include "game/gui/game_gui.h"
#include "game/content/conversation.h"
#include "game/gui/gui_element_images.h"
#include "gui_picture_fixture.h"

namespace {
using namespace Ko;

class ConversationPicture : public Ko::Test::GuiPicture {
 protected:
  void SetUp() override {
    openGui();
    if (HasFatalFailure()) return;
    story_ = storyHooks;
    storyHooks = StoryHooks();
    installConversationHooks();
    // The answers take their label style from the button table, as at start-up.
    initGuiElementAssets();
    createWindows({GameWindowId::Window_Conversation, GameWindowId::Window_ConversationEvent, GameWindowId::GUI_Tip});
    layOut();
  }
  void TearDown() override {
    if (currentMode == &modeConversation) currentMode->leave();
    currentMode = nullptr;
    modeConversation.portrait.clear();
    scenario.conversations.clear();
    scenario.icons.clear();
    storyHooks = story_;
    guiElementImages.map.clear();
    Ko::Test::GuiPicture::TearDown();
  }
  // The GUI, then the conversation mode's portrait fully faded in.
  std::vector<Byte> drawTalk() {
    D.clear(Color(0, 0, 0, 255));
    GUI.draw();
    modeConversation.fade = 1;
    if (currentMode == &modeConversation) modeConversation.drawGui();
    Batcher.end();
    return pixels();
  }

 private:
  StoryHooks story_;
};

TEST_F(ConversationPicture, TheWindowShowsTheLineItsAnswersAndThePortraitBesideIt) {
  Conversation &c = *scenario.conversations.getOrCreate(String(u"talk"));
  c.key = u"talk";
  c.startLineKey = u"q";
  auto line = [&](const Char *key, const Char *text, std::initializer_list<const Char *> answers) -> DialogueLine & {
    DialogueLine &l = *c.lines.getOrCreate(String(key));
    l.key = key;
    l.text = text;
    for (const Char *a : answers) l.answers.add(String(a));
    return l;
  };
  DialogueLine &q = line(u"q", u"The road north is closed, traveller. What brings you here?", {u"a", u"b", u"c"});
  q.displayedName = u"Innkeeper";
  q.imageKey = u"face";
  line(u"a", u"A bed for the night.", {u"q"});
  line(u"b", u"Rumours of the old mill.", {u"q"});
  line(u"c", u"Nothing. Goodbye.", {});
  scenario.icons.getOrCreate(String(u"face"))->set(AssetIds::Image::workerCard_shift1_normal, String());

  const std::vector<Byte> before = drawTalk();
  modeConversation.conversation = &c;
  setMode(10);
  ASSERT_EQ(currentModeId(), 10);
  windowConversation.show();
  const std::vector<Byte> talk = drawTalk();

  // The third answer's label is drawn where the button lies right of the portrait.
  const Rect third = windowConversation.get(u"a2", GO_BUTTON).screenRect();
  const Flt right = conversationPortraitRect(dialogueWindowLeft(), D.half.y).max.x;
  Int changed = 0;
  for (Flt x = std::max(third.min.x, right) + 0.005f; x < third.max.x; x += 0.005f)
    for (Flt y = third.min.y + 0.005f; y < third.max.y; y += 0.005f)
      changed += brightness(at(before, Vec2(x, y))) != brightness(at(talk, Vec2(x, y)));
  EXPECT_GT(changed, 20);
  const Rect portrait = conversationPortraitRect(dialogueWindowLeft(), D.half.y);
  const Vec2 face(portrait.center().x, std::max(portrait.center().y, -D.half.y + 0.1f));
  EXPECT_NE(brightness(at(before, face)), brightness(at(talk, face)));
  writePicture(talk, "conversation_window.png");
}
}  // namespace
