/*
 * Holds the global scenario record and the operations that treat it as a whole: copying, partial
 * and full emptying, and refilling with defaults. The built-in tables come through function hooks,
 * and an empty hook is skipped. The field lists in the assignment and in del are written by hand,
 * so a new member of Scenario has to be added to both.
 */
#include "game/content/scenario.h"

#include <initializer_list>

#include "game/content/calendar_defaults.h"
#include "game/base/season_music.h"

using namespace Ko;

namespace {
// A new script catalogue entry carries its key.
Bool MakeScript(Script &script, const String &key, void *) {
  script.key = key;
  return true;
}

// Script variables are told apart by letter case.
Int CompareExactly(const String &a, const String &b) { return Compare(a, b, true); }

void SetList(Memc<String> &list, std::initializer_list<const Char8 *> keys) {
  list.clear();
  for (const Char8 *key : keys) list.New() = key;
}
}  // namespace

Scenario scenario;

// MakeScript gives a script its key when the table creates it, so addScript needs no step of its
// own. With CompareExactly, "Gold" and "gold" are two variables.
Scenario::Scenario() : scripts(64, &MapCompare<String>, &MakeScript), variables(64, &CompareExactly) {}

// Scenario::load reads into a temporary copy and takes it over through this assignment, so a field
// missing from the list would be read from the file and then lost.
Scenario &Scenario::operator=(const Scenario &src) {
  if (this == &src) return *this;
  label = src.label;
  name = src.name;
  desc = src.desc;
  ver = src.ver;
  newDayScript = src.newDayScript;
  loadGameScript = src.loadGameScript;
  filePath = src.filePath;
  gold = src.gold;
  musicTheme = src.musicTheme;
  startingRes = src.startingRes;
  startingRec = src.startingRec;
  localMap = src.localMap;
  recipes = src.recipes;
  resources = src.resources;
  socialGroups = src.socialGroups;
  customWorkers = src.customWorkers;
  scripts = src.scripts;
  events = src.events;
  lore = src.lore;
  professions = src.professions;
  variables = src.variables;
  icons = src.icons;
  furniture = src.furniture;
  calendar = src.calendar;
  residents = src.residents;
  talks = src.talks;
  conversations = src.conversations;
  wallFinishes = src.wallFinishes;
  challenges = src.challenges;
  upgrades = src.upgrades;
  whims = src.whims;
  quests = src.quests;
  return *this;
}

void Scenario::reset() {
  name.clear();
  localMap.clear();
  recipes.clear();
  resources.clear();
  variables.clear();
  fillDefaultCalendar(calendar);
  customWorkers.clear();
  scripts.clear();
  conversations.clear();
}

void Scenario::del() {
  for (String *text : {&label, &name, &desc, &newDayScript, &loadGameScript, &filePath, &musicTheme}) text->free();
  // These two numbers repeat the member initialisers of the class and must change together with
  // them.
  ver = 1;
  gold = 5000;
  startingRes.freeAll();
  startingRec.freeAll();
  // The tables first: their records may point into the map's places.
  recipes.freeAll();
  resources.freeAll();
  socialGroups.freeAll();
  customWorkers.freeAll();
  scripts.freeAll();
  events.freeAll();
  lore.freeAll();
  professions.freeAll();
  variables.freeAll();
  icons.freeAll();
  furniture.freeAll();
  residents.freeAll();
  talks.freeAll();
  conversations.freeAll();
  wallFinishes.freeAll();
  challenges.freeAll();
  upgrades.freeAll();
  whims.freeAll();
  quests.freeAll();
  localMap.del();
  // As constructed: those blocks belong to the global from before the program starts, and its
  // destructor gives them back.
  calendar.reset();
}

void Scenario::setDefaults() {
  // Resources come before dishes, whose ingredients are added with scenario.resources. Icons come
  // last because they are built from the other tables.
  if (ScenarioBuildResources) ScenarioBuildResources(*this);
  if (ScenarioBuildDishes) ScenarioBuildDishes(*this);
  if (ScenarioBuildSocialGroups) ScenarioBuildSocialGroups(*this);
  if (ScenarioBuildIcons) ScenarioBuildIcons(*this);
  SetList(startingRec, {"oatmeal", "mashBrowns", "friedEggs", "kasha", "lager"});
  SetList(startingRes, {"lager", "mugs", "plates", "cereals", "bread"});
}

void Scenario::playMusicTheme() {
  static const struct {
    const Char8 *word;
    SEASON_PLAYLIST season;
  } themes[] = {{"spring", SEASON_SPRING},
                {"summer", SEASON_SUMMER},
                {"fall", SEASON_AUTUMN},
                {"autumn", SEASON_AUTUMN},
                {"winter", SEASON_WINTER}};
  // The first matching word ends the search; "fall" and "autumn" both lead to SEASON_AUTUMN. While
  // the playlist hook is empty, a match changes nothing.
  for (const auto &theme : themes)
    if (Equal(musicTheme, theme.word)) {
      if (PlaySeasonPlaylist) PlaySeasonPlaylist(theme.season);
      return;
    }
}

void Scenario::addDefaultEvents() {
  EventDef *event = events.getOrCreate(u"learnRecipe");
  // An event that exists already gets its lock set again too.
  event->key = u"learnRecipe";
  event->lock = 1;
}

Script *Scenario::addScript(const String &key) { return scripts.getOrCreate(key); }
