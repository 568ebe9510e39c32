#pragma once
// What the story modes drive of the conversation windows; an empty hook is skipped.
#include "engine/core/hook_list.h"
#include "engine/core/types.h"
#include "engine/math/rect.h"

struct Conversation;
class ChrBase;

struct StoryHooks {
  // The dialogue window, or the event window when asked: faded in and started on the
  // conversation; its frame.
  void (*startConversation)(Ko::Bool eventWindow, Conversation &conversation) = nullptr;
  void (*updateConversation)(Ko::Bool eventWindow) = nullptr;
  // Both windows faded out.
  void (*fadeOutConversations)() = nullptr;
  // The left edge of the dialogue window's "bg", where the portrait hangs; empty: no portrait.
  Ko::Flt (*dialogueLeft)() = nullptr;
  // Scene staging: the pose window's character (null: none), the window opened on a character
  // with its lists filled; the scene-props panel's frame, which may hand over a new prop as the
  // held one.
  ChrBase *(*poseCharacter)() = nullptr;
  void (*openPose)(ChrBase &character) = nullptr;
  void (*updateSceneProps)() = nullptr;
  // The journal: opened on its quests page; its taverns page's frame; the taverns and guide
  // pages' own drawing, each while its main window shows.
  void (*openJournalQuests)() = nullptr;
  void (*updateJournalTaverns)() = nullptr;
  void (*drawJournalPages)() = nullptr;
};
KO_HOOKS(StoryHooks, startConversation, updateConversation, fadeOutConversations, dialogueLeft, poseCharacter,
         openPose, updateSceneProps, openJournalQuests, updateJournalTaverns, drawJournalPages)
inline StoryHooks storyHooks;

// The portrait's rectangle beside a dialogue window whose "bg" starts at x = left, on a screen
// of that half height.
Ko::Rect conversationPortraitRect(Ko::Flt left, Ko::Flt halfHeight);
