#pragma once
// The main menu with its looping film, and the campaign's introduction: its film with subtitles,
// then its picture, before the campaign starts. The menu windows a later layer builds come
// through MenuScreens; an empty hook is skipped.
#include "engine/app/state.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"
#include "engine/core/uid.h"
#include "game/base/intro_states.h"

struct MenuScreens {
  Ko::UID background;  // the film looping behind the menu
  Ko::UID picture;     // kept while the menu shows
  Ko::UID campaignPicture, campaignPicturePolish, campaignPictureGerman;
  Ko::UID subtitleStyle;  // the campaign film's subtitles; empty: the default style
  // The main menu window shown, with the three other menu windows refreshed.
  void (*showMainMenu)() = nullptr;
  void (*updateMainMenu)() = nullptr;
  // The main menu window and the three others hidden.
  void (*hideMenuWindows)() = nullptr;
  // The two menu windows a starting campaign leaves behind, hidden.
  void (*hideCampaignWindows)() = nullptr;
  // The content editor's entry that Ctrl+F2 opens; empty: the key does nothing.
  Ko::State *editorStart = nullptr;
};
extern MenuScreens menuScreens;

// The window the content editor asks for, not full screen.
constexpr Ko::Int EditorWindowWidth = 1856, EditorWindowHeight = 1044;
// The version the menu writes in its corner.
extern const Ko::Char *const VersionText;

// The campaign film's subtitle at s seconds: the language text of the line's key and a point;
// empty before the first line.
Ko::String campaignSubtitleText(const Ko::Memc<FilmSubtitle> &latestFirst, Ko::Flt s);
// The campaign picture for the options' language.
const Ko::UID &campaignPictureFor(const Ko::String &language);

extern Ko::State CampaignVideoState, CampaignPictureState;
