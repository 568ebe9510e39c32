/*
 * Shows the scenario calendar's seasons and months in two lists and writes the designer's input
 * straight into the calendar, with no working copy in between. Building the window loads its
 * layout, gives both lists their columns and binds the buttons. Each handler then changes the
 * calendar and hands the list concerned its container again. An entry is added in two steps: one
 * button opens an input window, and the confirm button in it reads the fields and appends the
 * record.
 */
#include "game/editor/editor_calendar.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/number_text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/content/scenario.h"
#include "game/content/calendar_defaults.h"

using namespace Ko;

GUI_EditorCalendar guiEditorCalendar;

namespace {
// The buttons pass their callback an untyped pointer. The cast holds because create() registers
// its own `this` with them.
GUI_EditorCalendar &Self(void *window) { return *static_cast<GUI_EditorCalendar *>(window); }
Calendar &TheCalendar() { return scenario.calendar; }
}  // namespace

// The result is at once a valid month length: "0" gives 1, "30" stays 30 and "12000" gives 9999.
Int monthDaysOf(const String &typed) {
  const Int n = ParseInt(typed());
  if (n >= MonthDaysMax) return MonthDaysMax;
  if (n < MonthDaysMin) return MonthDaysMin;
  return n;
}

void GUI_EditorCalendar::create() {
  release();
  loadFile(AssetIds::Gui::EditorCalendar);
  // A column finds its value by byte offset inside the record, so the member kind and size given
  // here must match the member's real type.
  const ListColumn seasonColumns[] = {
      ListColumn(MEMBER_STRING, offsetof(Season, name), sizeof(String), 0.4f, String(u"Name")),
  };
  seasonList.create().setColumns(seasonColumns, 1, false);
  get(u"ls", GO_REGION).add(seasonList);
  const ListColumn monthColumns[] = {
      ListColumn(MEMBER_STRING, offsetof(Month, name), sizeof(String), 0.4f, String(u"Name")),
      ListColumn(MEMBER_INT, offsetof(Month, days), sizeof(Int), 0.1f, String(u"Days")),
  };
  monthList.create().setColumns(monthColumns, 2, false);
  get(u"lm", GO_REGION).add(monthList);
  get<Button>(u"ds", GO_BUTTON).func([](void *w) { Self(w).onDefaultSeasons(); }, this);
  get<Button>(u"addS", GO_BUTTON).func([](void *w) { openEditorDialog(Self(w).get(u"as", GO_WINDOW)); }, this);
  get<Button>(u"scf", GO_BUTTON).func([](void *w) { Self(w).onConfirmSeason(); }, this);
  get<Button>(u"dm", GO_BUTTON).func([](void *w) { Self(w).onDefaultMonths(); }, this);
  get<Button>(u"addM", GO_BUTTON).func([](void *w) { openEditorDialog(Self(w).get(u"am", GO_WINDOW)); }, this);
  get<Button>(u"mcf", GO_BUTTON).func([](void *w) { Self(w).onConfirmMonth(); }, this);
  for (const Char *field : {u"seasonKey", u"seasonName", u"monthKey", u"monthName", u"monthDays"}) get(field, GO_TEXTLINE);
  // Without a desktop the window is still built, but it is attached to nothing.
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  showLists();
  hide();
}

void GUI_EditorCalendar::open() {
  get(u"", GO_WINDOW).show();
  showLists();
}

void GUI_EditorCalendar::showLists() {
  seasonList.setData(TheCalendar().seasons);
  monthList.setData(TheCalendar().months);
}

void GUI_EditorCalendar::onConfirmSeason() {
  get(u"as", GO_WINDOW).hide();
  const String &key = get<TextLine>(u"seasonKey", GO_TEXTLINE).text;
  // An empty key adds no season, though the input window has closed by then.
  if (key.is()) {
    Season &s = TheCalendar().seasons.New();
    s.key = key;
    s.name = get<TextLine>(u"seasonName", GO_TEXTLINE).text;
  }
  seasonList.setData(TheCalendar().seasons);
}

void GUI_EditorCalendar::onConfirmMonth() {
  get(u"am", GO_WINDOW).hide();
  Calendar &c = TheCalendar();
  const String &key = get<TextLine>(u"monthKey", GO_TEXTLINE).text;
  if (key.is()) {
    Month &m = c.months.New();
    m.key = key;
    m.name = get<TextLine>(u"monthName", GO_TEXTLINE).text;
    m.days = monthDaysOf(get<TextLine>(u"monthDays", GO_TEXTLINE).text);
  }
  // The year length depends on the months, so it is computed again once the new month has its
  // days.
  c.computeYearLength();
  monthList.setData(c.months);
}

void GUI_EditorCalendar::onDefaultSeasons() {
  fillDefaultSeasons(TheCalendar());
  seasonList.setData(TheCalendar().seasons);
}

void GUI_EditorCalendar::onDefaultMonths() {
  fillDefaultMonths(TheCalendar());
  monthList.setData(TheCalendar().months);
}

void GUI_EditorCalendar::release() {
  seasonList.clear();
  monthList.clear();
}
