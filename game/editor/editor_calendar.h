#pragma once
// The calendar editor: the scenario calendar's seasons and months shown straight from its own
// lists, entries added through two small input windows, and the defaults brought back.
#include "engine/gui/controls/list.h"
#include "game/content/calendar.h"
#include "game/editor/gui_editor.h"

// A typed month length as the calendar keeps it: below 1 gives 1, from 9999 on 9999.
Ko::Int monthDaysOf(const Ko::String &typed);

class GUI_EditorCalendar : public GuiEditor {
 public:
  Ko::List<Season> seasonList;
  Ko::List<Month> monthList;

  void create();
  void open();
  // Both lists given the calendar's containers again.
  void showLists();

  void onConfirmSeason();
  void onConfirmMonth();
  void onDefaultSeasons();
  void onDefaultMonths();
  void release();
};
extern GUI_EditorCalendar guiEditorCalendar;
