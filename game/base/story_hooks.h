#pragma once
// What scene staging opens on a character; an empty hook is skipped.
#include "engine/core/hook_list.h"
#include "engine/core/types.h"
#include "engine/math/rect.h"

class ChrBase;

struct StoryHooks {
  // Scene staging's right click on a worker or guest. Filled by game/frame's start-up with the
  // pose window's opener only when there is a desktop to make it on, and wrapped by game/gui's
  // developer tools to open their variables window beside it: a choice made at run time.
  void (*openPose)(ChrBase &character) = nullptr;
};
KO_HOOKS(StoryHooks, openPose)
inline StoryHooks storyHooks;

// The portrait's rectangle beside a dialogue window whose "bg" starts at x = left, on a screen
// of that half height.
Ko::Rect conversationPortraitRect(Ko::Flt left, Ko::Flt halfHeight);
