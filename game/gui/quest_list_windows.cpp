// The quest list, a taken quest's report and the gossip pools.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/guest.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "game/base/quest_adventurer.h"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

void ShowObject(GuiObjs &w, const Char *name, Byte kind, Bool show) {
  GuiObj &o = w.get(name, kind);
  if (show) o.show();
  else o.hide();
}

// Shared set-up for lists of quest rows. The column's offset is into QuestDesc, so the array given
// to setData() must hold that type.
void QuestRowsList(List<QuestDesc> &list, Region &region) {
  const ListColumn text(MEMBER_STRING, offsetof(QuestDesc, text), sizeof(String), -2, String());
  list.create().setColumns(&text, 1, false);
  region.add(list);
}
}  // namespace

// Builds one row per quest, the last quest first, for both the quest list and the gossip window. A
// row keeps the quest's id and no pointer, so it can outlive the quest. A place named Mill gives
// the text "Mill: ", and an unknown location leaves just ": ".
void fillQuestRows(Memc<QuestDesc> &rows) {
  rows.clear();
  const Memx<QuestAdventurer> &quests = tavernState.adventurerQuests;
  for (Int i = quests.count() - 1; i >= 0; --i) {
    QuestDesc &row = rows.New();
    row.id = quests[i].id;
    row.location = quests[i].location;
    const Location *place = scenario.localMap.findLocation(row.location);
    row.text = (place ? place->name() : String()) + u": ";
  }
}

// The quest list.

void GUI_QuestList::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::QuestList);
  }
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  Button &details = get<Button>(u"QuestDetails", GO_BUTTON);
  details.func([](void *w) { static_cast<GUI_QuestList *>(w)->showDetails(); }, this);
  // Nothing is selected yet, and onSelect() enables the button once a row is.
  details.disabled(true);
  get(u"ShowQuestOnMap", GO_BUTTON);
  get(u"QuestForAdventurersTitle", GO_TEXT);
  QuestRowsList(list, get<Region>(u"QuestsList", GO_REGION));
  // The rows are filled after QuestRowsList() has given the list its column.
  refresh();
  list.func([](void *w) { static_cast<GUI_QuestList *>(w)->onSelect(); }, this);
  list.selectMode = 2;
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_QuestList::setTexts() { get<Text>(u"QuestForAdventurersTitle", GO_TEXT).code(Lang(u"gui.QuestsTitle"_tk)); }

// setData() has to follow each refill, because fillQuestRows() empties and regrows the array,
// which may move its elements.
void GUI_QuestList::refresh() {
  fillQuestRows(rows);
  list.setData(rows);
}

void GUI_QuestList::onSelect() {
  // The callback can also run with no row under the cursor, and both buttons are then disabled
  // again.
  const Bool selected = list.visToData(list.cursor) != nullptr;
  get(u"QuestDetails", GO_BUTTON).disabled(!selected);
  get(u"ShowQuestOnMap", GO_BUTTON).disabled(!selected);
}

// Goes from the row back to the live quest by its id. If the quest has been removed since the last
// refresh, found stays null and the details window opens without a quest.
void GUI_QuestList::showDetails() {
  const QuestDesc *row = list.visToData(list.cursor);
  if (!row) return;
  QuestAdventurer *found = nullptr;
  Memx<QuestAdventurer> &quests = tavernState.adventurerQuests;
  for (Int i = quests.count() - 1; i >= 0 && !found; --i)
    if (quests[i].id == row->id) found = &quests[i];
  guiQuestAdventurer.setQuest(found);
  guiQuestAdventurer.open();
}

void GUI_QuestList::release() {
  // The list is cleared first because it still refers to the rows.
  list.clear();
  // With their memory: the shut-down counts every block still held.
  rows.freeAll();
}

// The quest's report.

void GUI_QuestLog::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::QuestLog);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
  get<Button>(u"AcceptButton", GO_BUTTON).func([](void *w) { static_cast<GUI_QuestLog *>(w)->accept(); }, this);
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(QuestJournalLog, icon), sizeof(CacheRef<Image>), 0.1f, String()),
      ListColumn(MEMBER_STRING, offsetof(QuestJournalLog, text), sizeof(String), -1, String()),
  };
  list.create().setColumns(columns, 2, false);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  get(u"Outcome", GO_REGION).add(list);
  get(u"Title", GO_TEXT);
  get(u"name", GO_TEXT);
  get(u"icon", GO_IMAGE);
  get(u"closeWindow", GO_WINDOW);
}

void GUI_QuestLog::setTexts() { get<Text>(u"Title", GO_TEXT).code(Lang(u"gui.QuestsTitle"_tk)); }

// Keeps the id instead of the pointer, so the report cannot be left holding a removed quest. Null
// stores an invalid id, which quest() answers with null.
void GUI_QuestLog::setQuest(QuestAdventurer *q) { questId = q ? q->id : UID(); }

QuestAdventurer *GUI_QuestLog::quest() const {
  return questId.valid() ? tavernState.findQuest(questId) : nullptr;
}

// Follows quest, adventurer, guest and resident in turn, and a null at any step ends in an empty
// name and a cleared icon. The list shows the quest's own journal, so it is detached as soon as
// the quest can no longer be found.
void GUI_QuestLog::refresh() {
  QuestAdventurer *q = quest();
  if (q) list.setData(q->journal);
  else list.clearData();
  const Guest *who = q ? asGuest(q->adventurer.get()) : nullptr;
  const Resident *r = who ? who->validResident() : nullptr;
  GuiImage &icon = get<GuiImage>(u"icon", GO_IMAGE);
  if (r) icon.image = r->portrait;
  else icon.image.clear();
  get<Text>(u"name", GO_TEXT).set(r ? r->name : String());
}

void GUI_QuestLog::open() {
  show();
  refresh();
}

// Refreshing on each update makes new journal entries appear while the window is open, and drops a
// quest that has ended in the meantime.
void GUI_QuestLog::update() {
  refresh();
  followCloseWindow(*this, u"closeWindow", 0.75f);
}

// Only the window forgets the quest here; its entry in tavernState is not touched. The journal is
// detached too, so the hidden list keeps no reference to it.
void GUI_QuestLog::accept() {
  hide();
  questId = UID();
  list.clearData();
}

void GUI_QuestLog::release() {
  list.clear();
  questId = UID();
}

// The gossip pools.

void GUI_Gossips::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Gossips);
  }
  for (const Char *t : {u"g1", u"g2", u"g3", u"QuestForAdventurersTitle"}) get(t, GO_TEXT);
  for (const Char *w : {u"wrk", u"QuestsAdventurers"}) get(w, GO_WINDOW);
  for (const Char *i : {u"ic1", u"ic2", u"ic3", u"ic4"}) get(i, GO_IMAGE);
  for (const Char *b : {u"sb1", u"sb2", u"sb4"}) get(b, GO_BUTTON);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_Gossips::setTexts() {}

void GUI_Gossips::refresh() {
  get<Text>(u"g1", GO_TEXT).set(String(tavernState.gossipPolitical));
  get<Text>(u"g2", GO_TEXT).set(String(tavernState.gossipEconomic));
  get<Text>(u"g3", GO_TEXT).set(String(tavernState.gossipAdventure));
  get<Text>(u"QuestForAdventurersTitle", GO_TEXT).set(Lang(u"adventurer.questsForAdventurers"_tk));
  // The rows are rebuilt along with the numbers, so they are as current as the last refresh.
  fillQuestRows(rows);
}

// The parts are switched after show(), so each opening starts from the same picture: ic1 and sb1
// visible, the other icons, sb2 and both inner windows hidden. sb4 depends on
// randomAdventuresUnlocked and is tested anew each time.
void GUI_Gossips::open() {
  show();
  refresh();
  ShowObject(*this, u"wrk", GO_WINDOW, false);
  ShowObject(*this, u"QuestsAdventurers", GO_WINDOW, false);
  ShowObject(*this, u"ic1", GO_IMAGE, true);
  for (const Char *i : {u"ic2", u"ic3", u"ic4"}) ShowObject(*this, i, GO_IMAGE, false);
  ShowObject(*this, u"sb1", GO_BUTTON, true);
  ShowObject(*this, u"sb2", GO_BUTTON, false);
  ShowObject(*this, u"sb4", GO_BUTTON, tavernState.randomAdventuresUnlocked != 0);
}

// The list is cleared before the memory of the rows is given back.
void GUI_Gossips::release() {
  list.clear();
  rows.freeAll();
}
