// Script functions of the conversations: starting one by key, the window's name and picture.
#include <lua.hpp>

#include "game/content/scenario.h"
#include "game/base/image_get.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/script/script_functions.h"
#include "game/gui/game_gui.h"

using namespace Ko;

// Connects scripts to the conversation mode: one call opens a conversation found by key, and the
// others read the speaker's name and set the portrait in modeConversation. The conversation is
// stored before the mode is switched, so it is in place when the mode starts.
int Lua_CallConversation(lua_State *L) {
  if (ScriptArgCount(L) < 1) return ScriptReturnLast(L);
  Conversation *conversation = scenario.conversations.find(ScriptArgText(L, 1));
  if (!conversation) return ScriptReturnFlag(L, false);
  modeConversation.conversation = conversation;
  setMode(ModeId::Conversation);
  return ScriptReturnFlag(L, true);
}

int Lua_ConvName(lua_State *L) {
  return ScriptReturnText(L, conversationSpeakerName());
}

int Lua_ConversationImg(lua_State *L) {
  // Cleared first, so an unknown key removes the old portrait instead of keeping it.
  modeConversation.portrait.clear();
  if (const ImageGet *entry = scenario.icons.find(ScriptArgText(L, 1))) modeConversation.portrait = entry->image();
  return 0;
}
