// What scripts hang on characters and map spots (chats, commands, talks, requirements, events,
// the spot's requests) and the conversation functions.
#include <gtest/gtest.h>

#include "character_functions_support.h"
#include "game/base/mode.h"
#include "game/world/location.h"
#include "support/placeholder_assets.h"
#include "support/utf8_text.h"

namespace {
using namespace CharacterScriptTest;
using ScriptTest::Results;
using Ko::Test::Text;

// Runs scripts that attach menu entries, chats, requirements and events to the selected character
// or the current map spot, then reads the stored entries back. Calls with too few arguments or an
// unknown key are expected to change nothing and raise no error, so the tests check counts after
// them. Icons are looked up by key in the scenario and must be registered before the script runs.
// The conversation test goes further and follows the switch of the game's current mode.
class ScriptMenus : public Fixture {
 protected:
  void TearDown() override {
    scriptList.currentSpot.clear();
    scenario.icons.clear();
    Fixture::TearDown();
  }
  // Stands in for the base fixture's Run under another script key. A script error fails the test,
  // so a call the tests expect to be refused must be refused quietly.
  static void Run(const char *source) {
    Script s;
    s.key = u"menus";
    s.source = source;
    EXPECT_TRUE(s.run()) << source;
  }
  Ko::Test::PlaceholderAssets assets;
};

TEST_F(ScriptMenus, CommandsNeedFourArgumentsAndGoByKeyIgnoringCase) {
  ImageGet &icon = *scenario.icons.getOrCreate(u"star");
  icon.set(AssetIds::Image::editor_padlock, String());
  Select(first);
  Run("ChrAddCommand('open', 'star', 'Open')");
  EXPECT_EQ(first->commands.count(), 0);
  // The second command repeats the first key in capitals and is still added, so keys need not be
  // unique. Its icon is unknown, which leaves the entry without a picture but does not stop it.
  Run("ChrAddCommand('open', 'star', 'Open', 'Gold(5)') ChrAddCommand('OPEN', 'none', 'Again', 'x')"
      " ChrAddTalk('chat', 'missing', 'Talk', 'hello')");
  ASSERT_EQ(first->commands.count(), 3);
  const CentextMenuElem &command = first->commands[0];
  // Commands are stored with action 85 and talks with action 86; the last argument becomes the
  // parameter in both.
  EXPECT_EQ(command.action, 85);
  EXPECT_TRUE(command.icon.is());
  EXPECT_EQ(Text(command.label), "Open");
  EXPECT_EQ(Text(command.param.toText()), "Gold(5)");
  EXPECT_FALSE(first->commands[1].icon.is());
  EXPECT_EQ(first->commands[2].action, 86);
  EXPECT_FALSE(first->commands[2].icon.is());
  EXPECT_EQ(Text(first->commands[2].param.toText()), "hello");
  // One call removes both 'open' and 'OPEN', as letter case is ignored: 3 - 2 leaves only the
  // talk.
  Run("ChrRemoveCmd('Open')");
  ASSERT_EQ(first->commands.count(), 1);
  EXPECT_EQ(Text(first->commands[0].key), "chat");
  EXPECT_EQ(second->commands.count(), 0);
}

TEST_F(ScriptMenus, ChatsQueueAndPoolOnTheCurrentCharacter) {
  Select(cook);
  Run("ChrAddChat('chats.hi') ChrAddChatRandom('chats.later')");
  ASSERT_EQ(cook->chat.queue.count(), 1);
  EXPECT_EQ(Text(cook->chat.queue[0]), "chats.hi");
  // Read from the end, so anything already in the pool does not matter.
  EXPECT_EQ(Text(cook->chat.randomPool[cook->chat.randomPool.count() - 1]), "chats.later");
  Run("ChrChatClear('ignored')");
  EXPECT_EQ(cook->chat.queue.count(), 0);
}

TEST_F(ScriptMenus, RequirementsGoToGuestsOnlyAndTheScriptIsOptional) {
  Select(cook);
  // A worker takes the call without an error but gets no requirement.
  Run("ChrAddRequirement(1, 'x', 5)");
  Select(first);
  Run("ChrAddRequirement(1, 'x')");
  EXPECT_EQ(first->tenantEntries.count(), 0);
  // Three arguments are enough. The icon and the second text, which are not given, stay invalid
  // and empty.
  Run("ChrAddRequirement(1, 'x', 5)");
  ASSERT_EQ(first->tenantEntries.count(), 1);
  const Requirement &r = first->tenantEntries[0];
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(Text(r.name), "x");
  EXPECT_FLOAT_EQ(r.value, 5);
  EXPECT_FALSE(r.icon.valid());
  EXPECT_EQ(Text(r.secondText), "");
}

TEST_F(ScriptMenus, RemovingEventsFinishesOnlyTheLiveOccurrences) {
  Def(u"visit");
  Select(first);
  // The unknown key adds no reference, so the count below is 1.
  Run("ChrAddEvent('visit') ChrAddEvent('unknown')");
  Step(0.1f);  // the occurrence marks its target
  ASSERT_EQ(first->events.count(), 1);
  EXPECT_EQ(first->hasEvent, 1);
  ScriptedEvent *live = first->events[0].event;
  // A reference whose occurrence was replaced by another in the same slot.
  Select(second);
  Run("ChrAddEvent('visit')");
  Step(0.1f);
  ASSERT_EQ(second->events.count(), 1);
  ScriptedEvent *other = second->events[0].event;
  Select(first);
  // The pointer leads to the second guest's running occurrence but the id does not match it. Only
  // a comparison of ids can tell that this reference is out of date.
  ScriptedEventRef &stale = first->events.New();
  stale.event = other;
  stale.id = UID(1, 2, 3, 4);
  Run("ChrRemoveEvents()");
  // The matching occurrence is finished and the other guest's is left running, yet both references
  // leave the list and the mark is taken off.
  EXPECT_EQ(live->finished, 1);
  EXPECT_EQ(other->finished, 0);
  EXPECT_EQ(first->events.count(), 0);
  EXPECT_EQ(first->hasEvent, 0);
}

TEST_F(ScriptMenus, SpotEntriesAndRequestsNeedASpot) {
  EXPECT_EQ(Results("SpotFurniture()"), (Strings{"s:"}));
  EXPECT_EQ(Results("SpotFurniture('bench')"), (Strings{"s:"}));
  Location place;
  scriptList.currentSpot.set(&place);
  // The talk entry takes its label from this text, since SpotAddCmdTalk is given only the
  // parameter. The text table is global, so the key is removed at the end.
  langTexts.set(u"basic.talk", u"Talk", false);
  Run("SpotAddCmdTalk('')");
  EXPECT_EQ(place.commands.count(), 0);
  // Three calls make two entries: the SpotAddCommand with two arguments is refused.
  Run("SpotAddCmdTalk('elder') SpotAddCommand('k', 'Pray') SpotAddCommand('k', 'Pray', 'Gold(1)')");
  ASSERT_EQ(place.commands.count(), 2);
  EXPECT_EQ(place.commands[0].action, 86);
  EXPECT_EQ(Text(place.commands[0].label), "Talk");
  EXPECT_TRUE(place.commands[0].icon.is());
  EXPECT_EQ(Text(place.commands[0].param.toText()), "elder");
  EXPECT_EQ(place.commands[1].action, 85);
  // The 'k' passed as first argument does not become the entry's key, unlike with ChrAddCommand.
  EXPECT_EQ(Text(place.commands[1].key), "");
  EXPECT_EQ(Text(place.commands[1].param.toText()), "Gold(1)");
  // With an argument the function stores the request and returns it; without one it returns what
  // is stored, which is empty after the clear.
  EXPECT_EQ(Results("SpotFurniture('bench')"), (Strings{"s:bench"}));
  EXPECT_EQ(Results("SpotRecipe('stew')"), (Strings{"s:stew"}));
  Run("SpotFurnitureClear() SpotRecipeClear()");
  EXPECT_EQ(Results("SpotFurniture()"), (Strings{"s:"}));
  EXPECT_EQ(Results("SpotRecipe()"), (Strings{"s:"}));
  langTexts.map.removeKey(u"basic.talk");
}

TEST_F(ScriptMenus, ConversationsStartByKnownKeyAndThePictureFollowsTheIcon) {
  Conv(u"talk");
  Mode *before = currentMode;
  // An unknown key leaves both the mode and the conversation as they were. A known one sets the
  // two together, and the base fixture resets them afterwards.
  EXPECT_EQ(Results("CallConversation('none')"), (Strings{"b:false"}));
  EXPECT_EQ(currentMode, before);
  EXPECT_EQ(modeConversation.conversation, nullptr);
  EXPECT_EQ(Results("CallConversation('talk')"), (Strings{"b:true"}));
  EXPECT_EQ(modeConversation.conversation, scenario.conversations.find(u"talk"));
  EXPECT_EQ(currentMode, static_cast<Mode *>(&modeConversation));

  scenario.icons.getOrCreate(u"face")->set(AssetIds::Image::editor_padlock, String());
  Run("ConversationImg('face')");
  EXPECT_TRUE(modeConversation.portrait.is());
  // An empty key takes the picture away again.
  Run("ConversationImg('')");
  EXPECT_FALSE(modeConversation.portrait.is());

  // No conversation window yet: no name (the window's name is in the conversation window tests).
  EXPECT_EQ(Results("ConvName(), ConversationName()"), (Strings{"s:", "s:"}));
}
}  // namespace
