#include "game/editor/editor_windows.h"

#include "game/editor/people_editors.h"

using namespace Ko;

EditorWindow editorWindows[] = {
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
