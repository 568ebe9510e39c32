#include "game/editor/editor_windows.h"

#include "game/editor/editor_custom_workers.h"
#include "game/editor/editor_quests.h"
#include "game/editor/editor_residents.h"
#include "game/editor/people_editors.h"

using namespace Ko;

EditorWindow editorWindows[] = {
    {u"GUI_EditorResidents", &guiEditorResidents, [] { guiEditorResidents.create(); },
     [] { guiEditorResidents.open(); }},
    {u"GUI_EditorCustomWorkers", &guiEditorCustomWorkers, [] { guiEditorCustomWorkers.create(); },
     [] { guiEditorCustomWorkers.open(); }},
    {u"GUI_EditorQuests", &guiEditorQuests, [] { guiEditorQuests.create(); }, [] { guiEditorQuests.open(); }},
    {u"GUI_EditorSocialGroups", &guiEditorSocialGroups, [] { guiEditorSocialGroups.create(); },
     [] { guiEditorSocialGroups.open(); }},
    {u"GUI_EditorProfession", &guiEditorProfession, [] { guiEditorProfession.create(); },
     [] { guiEditorProfession.open(); }},
    {u"GUI_EditorTalks", &guiEditorTalks, [] { guiEditorTalks.create(); }, [] { guiEditorTalks.open(); }},
    {u"GUI_EditorMapResidents", &guiEditorMapResidents, [] { guiEditorMapResidents.create(); }},
    {u"GUI_EditorGossips", &guiEditorGossips, [] { guiEditorGossips.create(); }},
};
const Int EditorWindowCount = Int(sizeof(editorWindows) / sizeof(editorWindows[0]));

void createEditorWindows() {
  for (Int i = 0; i < EditorWindowCount; ++i)
    if (editorWindows[i].create) editorWindows[i].create();
}
