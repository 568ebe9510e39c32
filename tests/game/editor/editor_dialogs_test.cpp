// Every dialog of the editor's windows, opened by its button over its opened window: in front of
// every other window on the desktop and taking the mouse and the keyboard.
#include <gtest/gtest.h>

#include "../gui/menu_fixture.h"
#include "editor_form.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/editor/editor_map_items.h"
#include "game/editor/editor_windows.h"
#include "game/editor/image_picker.h"

namespace {
using namespace Ko;
using EditorForm::Text8;

// Opens every dialog listed in a table by pushing its button in its own editor window, then checks
// that the dialog is the frontmost window and owns the mouse and the keyboard. The fixture builds
// all editor windows once per test over an emptied scenario, and Front() supplies the window to
// compare with. Control goes from the window's open, through a frame, a button push and another
// frame, to the checks. Windows and scenario are globals, so teardown has to delete them in order,
// before the base fixture ends.
class EditorDialogs : public MenuTest::MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    if (HasFatalFailure()) return;
    scenario.del();
    createEditorWindows();
  }
  void TearDown() override {
    for (Int i = 0; i < EditorWindowCount; ++i)
      if (editorWindows[i].window) editorWindows[i].window->del();
    // This pointer refers to a location inside the scenario, so it is cleared before
    // scenario.del() frees that record.
    guiEditorMapLocation.location = nullptr;
    scenario.del();
    MenuWindows::TearDown();
  }
  // The frontmost shown window of the desktop.
  static GuiObj *Front() {
    GuiObjChildren *all = GUI.desktop->children();
    // Later children lie in front, so the walk goes from the end and the first visible window
    // wins. Hidden windows and other kinds of object are passed over.
    for (Int i = all->count() - 1; i >= 0; --i) {
      GuiObj *o = (*all)[i];
      if (o->kind == GO_WINDOW && o->visible) return o;
    }
    return nullptr;
  }
};

TEST_F(EditorDialogs, EachOpensInFrontOfItsWindowAndTakesTheInput) {
  struct Row {
    const Char *window, *button, *dialog;
  } rows[] = {
      {u"GUI_EditorCalendar", u"addS", u"as"},         {u"GUI_EditorCalendar", u"addM", u"am"},
      {u"GUI_EditorChallange", u"newC", u"newC"},      {u"GUI_EditorConversation", u"nc", u"nc"},
      {u"GUI_EditorConversation", u"newSCRIPT", u"ns"}, {u"GUI_EditorConversation", u"addTip", u"tipHelper"},
      {u"GUI_EditorCustomWorkers", u"new", u"nw"},     {u"GUI_EditorCustomWorkers", u"addT", u"at"},
      {u"GUI_EditorCustomWorkers", u"showProf", u"prof"}, {u"GUI_EditorEvents", u"new", u"newEvent"},
      {u"GUI_EditorEvents", u"new_con", u"nc"},        {u"GUI_EditorMapLocation", u"choose", u"radd"},
      {u"GUI_EditorObjects", u"addT", u"editTrait"},   {u"GUI_EditorQuests", u"new", u"nr"},
      {u"GUI_EditorQuests", u"addRew", u"addRew"},     {u"GUI_EditorRecipes", u"new_R", u"new_R"},
      {u"GUI_EditorRecipes", u"addI", u"lr"},          {u"GUI_EditorResidents", u"new", u"nw"},
      {u"GUI_EditorResidents", u"setSg", u"sg"},       {u"GUI_EditorResidents", u"AddRR", u"rr"},
      {u"GUI_EditorResources", u"new", u"nr"},         {u"GUI_EditorScenario", u"new", u"ns"},
      {u"GUI_EditorScenario", u"addR", u"sr"},         {u"GUI_EditorScenario", u"addRec", u"src"},
      {u"GUI_EditorScriptsText", u"new", u"newScript"}, {u"GUI_EditorScriptsText", u"SearchInC", u"search"},
      {u"GUI_EditorSocialGroups", u"addFF", u"ff"},    {u"GUI_EditorTalks", u"add", u"addtext"},
      {u"GUI_EditorTranslation", u"add", u"addtext"},
  };
  Location &place = scenario.localMap.locations.New();
  place.key = u"town";
  for (const Row &r : rows) {
    SCOPED_TRACE(Text8(String(r.window)) + " " + Text8(String(r.dialog)));
    EditorWindow *row = findEditorWindow(r.window);
    ASSERT_NE(row, nullptr);
    // A row without an open function stands for the map location window, whose open needs a
    // location to edit; the town made above serves for that.
    if (row->open) row->open();
    else guiEditorMapLocation.open(&place);
    frame();
    row->window->get<Button>(r.button, GO_BUTTON).push();
    frame();
    GuiObj &dialog = row->window->get(r.dialog, GO_WINDOW);
    ASSERT_TRUE(dialog.visible);
    EXPECT_EQ(Front(), &dialog);
    // The centre may be covered by one of the dialog's own controls, so a hit on a descendant
    // counts as well as one on the dialog itself.
    const GuiObj *hit = GUI.objectAt(dialog.screenRect().center());
    EXPECT_TRUE(hit == &dialog || dialog.isAncestorOf(hit));
    EXPECT_TRUE(GUI.keyboard == &dialog || dialog.isAncestorOf(GUI.keyboard));
    // Both are hidden before the next row, or this dialog could still be in front when the next
    // one is checked.
    dialog.hide();
    hideEditorWindow(row);
  }
}

// The picker comes in front of the window that asked for an image.
TEST_F(EditorDialogs, ThePickerOpensInFrontOfTheWindowThatPicks) {
  createRecord(scenario.resources, String(u"flour"));
  EditorWindow *row = findEditorWindow(u"GUI_EditorResources");
  row->open();
  frame();
  row->window->get<Button>(u"changeImg", GO_BUTTON).push();
  frame();
  GuiObj &picker = imagePicker.objs.get(u"s", GO_WINDOW);
  ASSERT_TRUE(picker.visible);
  EXPECT_EQ(Front(), &picker);
}
}  // namespace
