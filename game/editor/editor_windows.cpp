/*
 * Ties the editor's windows to their class names through one table of function pointers, so that
 * other code can create, show, hide, refresh and update them without knowing their types. A name
 * goes through a lookup to a row, and the row's callbacks act on a global window object; a name
 * without a made window is handed on to the game's own windows. Creation has to come first,
 * because showing and hiding by name treat a window with no controls as absent. Loading another
 * scenario calls for the working copies to be dropped, and shut-down rebuilds the globals at the
 * same addresses, which keeps the table's pointers good.
 */
#include "game/editor/editor_windows.h"

#include <new>

#include "engine/core/string.h"
#include "game/editor/editor_calendar.h"
#include "game/editor/editor_challenges.h"
#include "game/editor/editor_conversation.h"
#include "game/editor/editor_custom_workers.h"
#include "game/editor/editor_data.h"
#include "game/editor/economy_editors.h"
#include "game/editor/editor_events.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_map.h"
#include "game/editor/editor_map_items.h"
#include "game/editor/editor_quests.h"
#include "game/editor/editor_residents.h"
#include "game/editor/editor_scenario.h"
#include "game/editor/editor_scripts.h"
#include "game/editor/editor_support.h"
#include "game/editor/editor_world.h"
#include "game/editor/event_file.h"
#include "game/editor/image_picker.h"
#include "game/editor/people_editors.h"
#include "game/gui/game_gui.h"

using namespace Ko;

// The fields are positional: name, window, create, open, hide, refresh, update. Callbacks left off
// the end are null, and a gap in the middle needs an explicit nullptr, or the next lambda lands in
// the wrong slot without a compile error, since the callbacks share one type. The map location,
// marker, path and zone rows have no open, and their hide passes a null object to the window's
// opening call.
EditorWindow editorWindows[] = {
    {u"GUI_EditorMap", &guiEditorMap, [] { guiEditorMap.create(); }, [] { guiEditorMap.open(); }},
    {u"GUI_EditorConversation", &guiEditorConversation, [] { guiEditorConversation.create(); },
     [] { guiEditorConversation.open(); }, nullptr, [] { guiEditorConversation.refresh(); }},
    {u"GUI_EditorWorld", &guiEditorWorld, [] { guiEditorWorld.create(); }, [] { guiEditorWorld.open(); }},
    {u"GUI_EditorScenario", &guiEditorScenario, [] { guiEditorScenario.create(); },
     [] { guiEditorScenario.open(); }, [] { guiEditorScenario.close(); }, [] { guiEditorScenario.refresh(); }},
    {u"GUI_EditorMapLocation", &guiEditorMapLocation, [] { guiEditorMapLocation.create(); }, nullptr,
     [] { guiEditorMapLocation.open(nullptr); }, [] { guiEditorMapLocation.refresh(); }},
    {u"GUI_EditorMapMarker", &guiEditorMapMarker, [] { guiEditorMapMarker.create(); }, nullptr,
     [] { openMapObjectEditor(guiEditorMapMarker, static_cast<Marker *>(nullptr)); },
     [] { guiEditorMapMarker.refresh(); }},
    {u"GUI_EditorMapPath", &guiEditorMapPath, [] { guiEditorMapPath.create(); }, nullptr,
     [] { openMapObjectEditor(guiEditorMapPath, static_cast<MapPath *>(nullptr)); },
     [] { guiEditorMapPath.refresh(); }},
    {u"GUI_EditorMapZone", &guiEditorMapZone, [] { guiEditorMapZone.create(); }, nullptr,
     [] { openMapObjectEditor(guiEditorMapZone, static_cast<Zone *>(nullptr)); }, [] { guiEditorMapZone.refresh(); }},
    {u"GUI_EditorMapResidents", &guiEditorMapResidents, [] { guiEditorMapResidents.create(); }},
    {u"GUI_EditorData", &guiEditorData, [] { guiEditorData.create(); }, [] { guiEditorData.open(); }},
    {u"GUI_EditorCalendar", &guiEditorCalendar, [] { guiEditorCalendar.create(); }, [] { guiEditorCalendar.open(); }},
    {u"GUI_EditorRecipes", &guiEditorRecipes, [] { guiEditorRecipes.create(); }, [] { guiEditorRecipes.open(); },
     nullptr, [] { guiEditorRecipes.refresh(); }},
    {u"GUI_EditorResources", &guiEditorResources, [] { guiEditorResources.create(); },
     [] { guiEditorResources.open(); }, nullptr, [] { guiEditorResources.refresh(); }, [] { guiEditorResources.update(); }},
    {u"GUI_EditorScriptsText", &guiEditorScriptsText, [] { guiEditorScriptsText.create(); },
     [] { guiEditorScriptsText.open(); }, nullptr, [] { guiEditorScriptsText.refresh(); }},
    {u"GUI_EditorSocialGroups", &guiEditorSocialGroups, [] { guiEditorSocialGroups.create(); },
     [] { guiEditorSocialGroups.open(); }, nullptr, [] { guiEditorSocialGroups.refresh(); }},
    {u"GUI_EditorResidents", &guiEditorResidents, [] { guiEditorResidents.create(); },
     [] { guiEditorResidents.open(); }, nullptr, [] { guiEditorResidents.refresh(); }},
    {u"GUI_EditorGossips", &guiEditorGossips, [] { guiEditorGossips.create(); }, [] { guiEditorGossips.open(); },
     nullptr, [] { guiEditorGossips.refresh(); }},
    {u"GUI_EditorCustomWorkers", &guiEditorCustomWorkers, [] { guiEditorCustomWorkers.create(); },
     [] { guiEditorCustomWorkers.open(); }, nullptr, [] { guiEditorCustomWorkers.refresh(); }},
    {u"GUI_EditorTranslation", &guiEditorTranslation, [] { guiEditorTranslation.create(); },
     [] { guiEditorTranslation.open(); }, nullptr, [] { guiEditorTranslation.refresh(); }},
    {u"GUI_EditorObjects", &guiEditorObjects, [] { guiEditorObjects.create(); }, [] { guiEditorObjects.open(); },
     nullptr, [] { guiEditorObjects.refresh(); }},
    {u"GUI_EditorEvents", &guiEditorEvents, [] { guiEditorEvents.create(); }, [] { guiEditorEvents.open(); }, nullptr,
     [] { guiEditorEvents.refresh(); }},
    {u"GUI_EditorEventsLoad", &guiEditorEventsLoad, [] { guiEditorEventsLoad.create(); }, nullptr, nullptr, nullptr,
     [] { guiEditorEventsLoad.update(); }},
    {u"GUI_EditorEventsSave", &guiEditorEventsSave, [] { guiEditorEventsSave.create(); }, nullptr, nullptr, nullptr,
     [] { guiEditorEventsSave.update(); }},
    {u"GUI_EditorProfession", &guiEditorProfession, [] { guiEditorProfession.create(); },
     [] { guiEditorProfession.open(); }, nullptr, [] { guiEditorProfession.refresh(); }},
    {u"GUI_EditorChallange", &guiEditorChallange, [] { guiEditorChallange.create(); },
     [] { guiEditorChallange.open(); }, nullptr, [] { guiEditorChallange.refresh(); }},
    {u"GUI_EditorTalks", &guiEditorTalks, [] { guiEditorTalks.create(); }, [] { guiEditorTalks.open(); }, nullptr,
     [] { guiEditorTalks.refresh(); }},
    {u"GUI_EditorUpgrades", &guiEditorUpgrades, [] { guiEditorUpgrades.create(); },
     [] { guiEditorUpgrades.open(); }, nullptr, [] { guiEditorUpgrades.refresh(); }, [] { guiEditorUpgrades.updateView(); }},
    {u"GUI_EditorQuests", &guiEditorQuests, [] { guiEditorQuests.create(); }, [] { guiEditorQuests.open(); },
     nullptr, [] { guiEditorQuests.refresh(); }},
    {u"ImagePicker", &imagePicker.objs, [] { imagePicker.create(); }},
    {u"EditorContextMenu", &editorContextMenu.objs, [] { editorContextMenu.create(); }, nullptr,
     [] { editorContextMenu.hide(); }},
};
// Taken from the array itself, so a new row is counted without further edits. The header declares
// the array without a bound, so sizeof works only here, after the definition.
const Int EditorWindowCount = Int(sizeof(editorWindows) / sizeof(editorWindows[0]));

// Linear search in which the first match wins, so a second row with the same name would never be
// reached. The result points into the static table and stays valid while the program runs.
EditorWindow *findEditorWindow(const Char *name) {
  for (Int i = 0; i < EditorWindowCount; ++i)
    if (Compare(editorWindows[i].name, name, false) == 0) return &editorWindows[i];
  return nullptr;
}

// Table order is creation order, so moving a row also moves its window's creation.
void createEditorWindows() {
  for (Int i = 0; i < EditorWindowCount; ++i)
    if (editorWindows[i].create) editorWindows[i].create();
}

// A row without an open is left alone here, while showWindowByName falls back to a plain show for
// it.
void openEditorWindow(const EditorWindow *row) {
  if (row && row->window && row->open) row->open();
}

// The row's own hide takes the place of the general one and does not run in addition to it. A
// row's hide callback must therefore take its window off the screen by itself.
void hideEditorWindow(const EditorWindow *row) {
  if (!row || !row->window) return;
  if (row->hide) row->hide();
  else row->window->hide();
}

namespace {
// A row whose window is not made (outside the editor) has nothing to open or hide.
const EditorWindow *BuiltRow(const Char *name) {
  // The null test comes first because findEditorWindow passes the name straight to Compare.
  const EditorWindow *row = name ? findEditorWindow(name) : nullptr;
  // The entry count tells a made window from one not yet created or already released. Both of the
  // latter give null, so the callers treat the name as one the table lacks.
  return row && row->window && row->window->entries.count() ? row : nullptr;
}
}  // namespace

// Three outcomes: a made window with an open runs it, as GUI_EditorMap does; a made window without
// one, such as GUI_EditorMapResidents, is just shown; any other name, null included, goes to
// showGameWindow.
void showWindowByName(const Char *name) {
  if (const EditorWindow *row = BuiltRow(name)) {
    if (row->open) openEditorWindow(row);
    else row->window->show();
  } else {
    showGameWindow(name);
  }
}

void hideWindowByName(const Char *name) {
  if (const EditorWindow *row = BuiltRow(name)) hideEditorWindow(row);
  else gameGui.hideWindow(name);
}

// Looks only at the row's pointers, not at whether the window has controls, unlike the two
// functions that go by name.
void refreshEditorWindow(const EditorWindow *row) {
  if (row && row->window && row->refresh) row->refresh();
}

// Runs each frame of the data mode, yet few rows fill in an update: the resources, upgrades and
// the two event file windows. Visibility is not tested here, so a callback also runs while its
// window is hidden.
void updateEditorWindows() {
  for (Int i = 0; i < EditorWindowCount; ++i)
    if (editorWindows[i].window && editorWindows[i].update) editorWindows[i].update();
}

// Each copy is overwritten with a default-constructed record, which leaves no key from the old
// scenario to apply under. A window that gains a working copy or a pointer into the scenario needs
// a line here too.
void forgetEditorRecords() {
  guiEditorRecipes.copy = Recipe();
  guiEditorResources.copy = BaseResources();
  guiEditorObjects.copy = ObjectBase();
  guiEditorChallange.workingCopy = Challenge();
  guiEditorCustomWorkers.workingCopy = WannabeWorker();
  guiEditorEvents.workingCopy = EventDef();
  guiEditorQuests.workingCopy = QuestBase();
  guiEditorResidents.workingCopy = Resident();
  guiEditorScriptsText.workingCopy = Script();
  guiEditorSocialGroups.copy = SocialGroup();
  guiEditorProfession.working = Profession();
  guiEditorGossips.working = LoreEntry();
  // These point into the old scenario's tables.
  guiEditorTalks.current = nullptr;
  // The variation is cleared along with its talk, so that neither pointer outlives the tables it
  // was taken from.
  guiEditorTalks.currentVariation = nullptr;
  guiEditorUpgrades.selected = nullptr;
}

namespace {
// The object built again in place: its controls, rows and copies freed, as before the editor ran.
template <class T> void Renew(T &o) {
  // The destructor is called by hand because these are globals whose storage stays in place. T is
  // deduced from the argument, so it must be the object's real type and have a default
  // constructor.
  o.~T();
  // Building a new object at the same address keeps the table's window pointers valid, and it
  // leaves a live object for the global's own destructor to run on at program exit.
  new (&o) T();
}
}  // namespace

// The list is written out by hand, because a table row knows its window only as GuiObjs and Renew
// needs the full type. A window added to the table must be added here as well.
void releaseEditorWindows() {
  // Controls detach from their parents as they go, so the order does not matter.
  Renew(guiEditorMap), Renew(guiEditorConversation), Renew(guiEditorWorld), Renew(guiEditorScenario);
  Renew(guiEditorMapLocation), Renew(guiEditorMapMarker), Renew(guiEditorMapPath), Renew(guiEditorMapZone);
  Renew(guiEditorMapResidents), Renew(guiEditorData), Renew(guiEditorCalendar), Renew(guiEditorRecipes);
  Renew(guiEditorResources), Renew(guiEditorScriptsText), Renew(guiEditorSocialGroups), Renew(guiEditorResidents);
  Renew(guiEditorGossips), Renew(guiEditorCustomWorkers), Renew(guiEditorTranslation), Renew(guiEditorObjects);
  Renew(guiEditorEvents), Renew(guiEditorEventsLoad), Renew(guiEditorEventsSave), Renew(guiEditorProfession);
  Renew(guiEditorChallange), Renew(guiEditorTalks), Renew(guiEditorUpgrades), Renew(guiEditorQuests);
  // Apart from the image picker these have no row in the table, so a loop over the rows would miss
  // them.
  Renew(imagePicker), Renew(editorModeBar), Renew(groundMarker), Renew(eventFileContents);
  // The start-up's hook outlives the menu's controls.
  const auto runAction = editorContextMenu.runAction;
  // Rebuilding resets runAction along with the controls, which is why it is copied out before this
  // call and put back after it. Without that, the menu would lose its action handler after a
  // release.
  Renew(editorContextMenu);
  editorContextMenu.runAction = runAction;
  answerClipboard.freeAll();
  releaseEditorFileDialogs();
}
