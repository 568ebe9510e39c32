/*
 * Runs the window that pairs an adventurers' quest with a lodging guest, and sets up the window of
 * profession priorities. Selecting a row stores a quest or an adventurer, and refreshDetails()
 * redraws pictures, texts and chances from those two pointers. The reveal buttons spend the gossip
 * points in tavernState, while accept() assigns the quest and puts a start action at the front of
 * the guest's queue. The quest pointer refers straight into tavernState.adventurerQuests, but
 * guest rows hold ids that are looked up again on use. The lists must let go of their rows before
 * those are emptied or freed.
 */
#include "game/base/text_keys.h"
#include "game/gui/game_windows.h"

#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/guest.h"
#include "game/characters/profession.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"
#include "game/world/location.h"
#include "game/base/quest_adventurer.h"

using namespace Ko;

// Multiplies the chances of the threats as fractions and returns a percentage. Threats of 50 and
// 80 percent give 1 * 0.5 * 0.8 * 100 = 40, and a quest without threats gives 100. Threats beyond
// ShownThreats do not count. stats may be null when no adventurer is chosen and is passed on as it
// is.
Flt GUI_QuestAdventurer::totalChance(const QuestAdventurer &quest, const Flt *stats) {
  Flt total = 1;
  Int n = quest.threats.count() < ShownThreats ? quest.threats.count() : ShownThreats;
  for (Int k = 0; k < n; ++k) total *= QuestThreat::chance(quest.threats[k], stats) * 0.01f;
  return total * 100;
}

String GUI_QuestAdventurer::percentText(Flt percent) { return FormatReal(percent, -1) + u"%"; }

// Uncovers the next hidden threat or reward and charges the caller's points through the reference.
// With two threats that both fit the window, one of them revealed, and points equal to RevealCost,
// the call leaves 0 points and 2 revealed. The next call returns false and changes nothing.
Bool GUI_QuestAdventurer::reveal(QuestAdventurer &quest, Bool threat, Int &points) {
  Int shown = threat ? quest.threats.count() : quest.rewards.count();
  Int slots = threat ? ShownThreats : ShownRewards;
  // Limiting the count to the window's slots keeps the player from paying for an entry that could
  // not be shown.
  if (shown > slots) shown = slots;
  // This is a reference into the quest, so the increment below is stored in the quest itself and
  // outlasts the window.
  Int &revealed = threat ? quest.revealedThreats : quest.revealedRewards;
  // Once everything the window can show is known, a press costs nothing.
  if (points < RevealCost || revealed >= shown) return false;
  points -= RevealCost;
  ++revealed;
  return true;
}

namespace {
GUI_QuestAdventurer &Self(void *w) { return *static_cast<GUI_QuestAdventurer *>(w); }
String Lang(const Char *key) { return langTexts.get(String(key), false); }
// Builds the names of numbered controls: the prefix aa with 3 gives aa3. The numbers start at 1.
String Numbered(const Char *prefix, Int n) { return String(prefix) + n; }

// The order is fixed by use: refreshDetails() indexes this table with a threat's stat minus 1, so
// stat 2 picks the dexterity key.
const Char *const AttributeKeys[] = {u"quest.strength"_tk, u"quest.dexterity"_tk, u"quest.inteligence"_tk, u"quest.charisma"_tk,
                                     u"quest.endurance"_tk};

void ClearImage(GuiObjs &w, const String &name) {
  GuiImage &image = w.get<GuiImage>(name(), GO_IMAGE);
  image.image.clear();
  image.desc.clear();
}
// Leaving out the tip also wipes the control's old one, because desc is assigned in each call.
void SetText(GuiObjs &w, const String &name, const String &text, const String &tip = String()) {
  Text &t = w.get<Text>(name(), GO_TEXT);
  t.set(text);
  t.desc = tip;
}
// Accepts null because release() leaves both panel pointers null.
void ShowPanel(GuiObj *panel, Bool show) {
  if (!panel) return;
  if (show) panel->show();
  else panel->hide();
}
}  // namespace

// Looks the guest up by id on each call, so a row stays usable after its guest has left: the
// result is then null, and callers must check for it.
Guest *AdventurerDetails::guest() const {
  if (!id.valid()) return nullptr;
  for (Int i = Guests.count() - 1; i >= 0; --i)
    if (Guests[i].id() == id) return &Guests[i];
  return nullptr;
}

void GUI_QuestAdventurer::create() {
  // Starting with release() lets create() run again without old rows or stale panel pointers.
  release();
  {
    // The inner block ends the life of this object right after the load, before the controls are
    // wired.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::QuestAdventurer);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
  // The offset is into AdventurerDetails, so this list may be given no other row type.
  const ListColumn name(MEMBER_STRING, offsetof(AdventurerDetails, name), sizeof(String), 0.45f, String(u"Name"));
  adventurers.create().setColumns(&name, 1, false);
  adventurers.elmHeight(0.075f);
  adventurers.textSize(0.035f);
  adventurers.func([](void *w) { Self(w).onAdventurerSelected(); }, this);
  get(u"AdventurersList", GO_REGION).add(adventurers);
  ListColumn columns[] = {
      ListColumn(MEMBER_STRING, offsetof(QuestAdventurer, name), sizeof(String), 0.6f, String(u"Quest")),
      ListColumn(MEMBER_INT, offsetof(QuestAdventurer, level), sizeof(Int), 0.1f, String(u"Quest")),
  };
  quests.create().setColumns(columns, 2, false);
  quests.elmHeight(0.075f);
  quests.textSize(0.035f);
  quests.func([](void *w) { Self(w).onQuestSelected(); }, this);
  get(u"quests", GO_REGION).add(quests);
  get<Button>(u"CloseButton", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"AcceptButton", GO_BUTTON).func([](void *w) { Self(w).accept(); }, this);
  get<Button>(u"find", GO_BUTTON).func([](void *w) { Self(w).findOnMap(); }, this);
  get(u"discover", GO_BUTTON);
  get(u"threats", GO_BUTTON);
  // Both pointers refer to controls of the layout just loaded, so they have to be fetched again
  // after each load.
  questsPanel = &get(u"windowQuestsAvailable", GO_WINDOW);
  adventurerPanel = &get(u"windowAdventurerAvailable", GO_WINDOW);
  for (const Char *w : {u"QuestAdventurerWindow", u"bg", u"close"}) get(w, GO_WINDOW);
  for (const Char *t : {u"TitleText", u"AdventurerText", u"chanceS", u"advName", u"Gossips"}) get(t, GO_TEXT);
  get(u"icon", GO_IMAGE);
  // Slot 2, for example, uses aa2, t2, c2 and a2, and also r2 if ShownRewards reaches that far.
  for (Int k = 1; k <= ShownThreats; ++k) {
    for (const Char *p : {u"aa", u"t", u"c"}) get(Numbered(p, k)(), GO_TEXT);
    get(Numbered(u"a", k)(), GO_IMAGE);
    if (k <= ShownRewards) get(Numbered(u"r", k)(), GO_IMAGE);
  }
}

// Pairs a control name with a text key. find() is used because a caption may be absent from the
// layout, and it is then skipped. refreshDetails() later writes AdventurerText again, and
// TitleText too once a quest is chosen.
void GUI_QuestAdventurer::setTexts() {
  static const Char *const captions[][2] = {
      {u"TitleText", u"gui.QATitleText"_tk}, {u"AdventurerText", u"gui.QAAdventurerText"_tk},
      {u"rewardT", u"gui.QArewardT"_tk},     {u"threatsT", u"gui.QAthreatsT"_tk},
      {u"cosT", u"gui.QAcosT"_tk},           {u"raportT", u"gui.QAraportT"_tk},
      {u"strT", u"quest.strength"_tk},       {u"dexT", u"quest.dexterity"_tk},
      {u"intT", u"quest.inteligence"_tk},    {u"chaT", u"quest.charisma"_tk},
      {u"endT", u"quest.endurance"_tk},
  };
  for (const auto &c : captions)
    if (Text *t = find<Text>(c[0], GO_TEXT)) t->code(Lang(c[1]));
}

void GUI_QuestAdventurer::open() {
  show();
  refreshDetails();
}

void GUI_QuestAdventurer::openFromNotification() {
  // Clearing the quest first makes refreshDetails() skip the quest part, and refreshQuests() then
  // selects no row and hides the quest panel.
  quest = nullptr;
  open();
  refreshLists();
}

// A null guest, or one without a valid resident, clears the current adventurer.
void GUI_QuestAdventurer::setAdventurerFromGuest(Guest *guest) {
  Resident *r = guest ? guest->validResident() : nullptr;
  adventurer = r;
}

void GUI_QuestAdventurer::refreshLists() {
  refreshQuests();
  refreshAdventurers();
}

// The list shows the tavern's own quest array through a parallel array of flags, one per quest,
// that hides the finished ones. Array index and visible row therefore differ: without sorting, if
// quest 0 is finished, quest 2 sits in visible row 1.
void GUI_QuestAdventurer::refreshQuests() {
  Memx<QuestAdventurer> &all = tavernState.adventurerQuests;
  questShown.clear();
  for (Int i = 0; i < all.count(); ++i) questShown.add(!all[i].finished);
  quests.setData(all, questShown);
  ShowPanel(questsPanel, all.count() > 0 && quest);
  quests.cursor = -1;
  // The selection is restored by address, not by name. absToVis() is negative for a quest that is
  // filtered out, and the cursor then stays at -1.
  if (quest)
    for (Int i = 0; i < all.count(); ++i)
      if (&all[i] == quest && quests.absToVis(i) >= 0) {
        quests.cursor = quests.absToVis(i);
        quests.scrollTo(quests.cursor);
      }
}

void GUI_QuestAdventurer::refreshAdventurers() {
  // The list is detached before its rows are emptied, and gets them back after the loop.
  adventurers.clearData();
  adventurerRows.clear();
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    Guest &g = Guests[i];
    // Room 0 is a real room, so only a negative number means that the guest rents none.
    if (g.rentedRoom < 0 || g.hidden) continue;
    AdventurerDetails &row = adventurerRows.New();
    row.id = g.id();
    // A guest without a valid resident still gets a row with its id, but key and name are not
    // filled in.
    if (Resident *r = g.validResident()) {
      row.key = r->key;
      row.name = r->name;
    }
  }
  adventurers.setData(adventurerRows);
  ShowPanel(adventurerPanel, adventurerRows.count() > 0 && adventurer);
  adventurers.cursor = -1;
  // Rows are matched by name, so of two guests with the same name the first visible one is
  // selected.
  if (adventurerRows.count() && adventurer)
    for (Int v = 0; v < adventurers.visCount; ++v)
      if (adventurers.visToData(v)->name == adventurer->name) {
        adventurers.cursor = v;
        adventurers.scrollTo(v);
        break;
      }
}

void GUI_QuestAdventurer::onAdventurerSelected() {
  const AdventurerDetails *row = adventurers.visToData(adventurers.cursor);
  // The guest may have left since the rows were built. The previous adventurer and details then
  // stay as they are.
  if (Guest *g = row ? row->guest() : nullptr) {
    setAdventurerFromGuest(g);
    refreshDetails();
  }
  ShowPanel(adventurerPanel, adventurerRows.count() > 0 && adventurer);
}

void GUI_QuestAdventurer::onQuestSelected() {
  const QuestAdventurer *row = quests.visToData(quests.cursor);
  // The row is an element of tavernState.adventurerQuests, which is not const, so the cast is
  // legal. Write access is needed for revealing and assigning. An empty selection sets quest to
  // null.
  quest = const_cast<QuestAdventurer *>(row);
  refreshDetails();
  ShowPanel(questsPanel, tavernState.adventurerQuests.count() > 0 && quest);
}

void GUI_QuestAdventurer::refreshDetails() {
  SetText(*this, u"AdventurerText", Lang(u"adventurer.adventurer"_tk));
  get<Button>(u"discover", GO_BUTTON).func([](void *w) { Self(w).revealReward(); }, this);
  get<Button>(u"threats", GO_BUTTON).func([](void *w) { Self(w).revealThreat(); }, this);
  // The address of stat1 is used as an array of five values, stats[0] to stats[4]. The five fields
  // must therefore stay next to each other, in this order and of type Flt.
  const Flt *stats = adventurer ? &adventurer->stats.stat1 : nullptr;
  if (quest) {
    SetText(*this, u"TitleText", quest->name);
    const CacheRef<Image> hidden(AssetIds::Image::quest_hiddenEntry);
    // Each slot is cleared first, because the quest shown before may have had more rewards than
    // this one.
    for (Int k = 1; k <= ShownRewards; ++k) ClearImage(*this, Numbered(u"r", k));
    for (Int k = 1; k <= ShownRewards && k <= quest->rewards.count(); ++k) {
      GuiImage &image = get<GuiImage>(Numbered(u"r", k)(), GO_IMAGE);
      const QuestReward &reward = quest->rewards[k - 1];
      // Slots count from 1, so the slot number compares directly with the number revealed: with
      // revealedRewards at 1, slot 1 shows its icon and slot 2 the hidden picture.
      image.image = k <= quest->revealedRewards ? reward.icon : hidden;
      image.desc = k <= quest->revealedRewards ? reward.name : String(u"Unknow");
    }
    for (Int k = 1; k <= ShownThreats; ++k) {
      ClearImage(*this, Numbered(u"a", k));
      SetText(*this, Numbered(u"t", k), String());
      SetText(*this, Numbered(u"c", k), String());
    }
    const String challenge = Lang(u"quest.challange"_tk) + u" : ";
    for (Int k = 1; k <= ShownThreats && k <= quest->threats.count(); ++k) {
      const QuestThreat &threat = quest->threats[k - 1];
      const Flt p = QuestThreat::chance(threat, stats);
      GuiImage &image = get<GuiImage>(Numbered(u"a", k)(), GO_IMAGE);
      if (k <= quest->revealedThreats) {
        const String text = Lang((String(u"quest.") + threat.key)());
        image.image = threat.icon;
        image.desc = text;
        SetText(*this, Numbered(u"t", k), text);
        // A stat outside 1 to 5 gives an empty attribute instead of reading past the key table.
        const String attribute = threat.stat >= 1 && threat.stat <= 5 ? Lang(AttributeKeys[threat.stat - 1]) : String();
        SetText(*this, Numbered(u"c", k),
                challenge + attribute + String(threat.difficulty) + u" (" + FormatReal(p, -1) + u"%)");
      } else {
        image.image = hidden;
        image.desc = u"Unknow";
        SetText(*this, Numbered(u"t", k), Lang(u"quest.unknow"_tk));
        SetText(*this, Numbered(u"c", k), challenge + Lang(u"quest.unknow"_tk));
      }
    }
    // The total includes threats that are still hidden, so it can be lower than the visible ones
    // suggest.
    SetText(*this, u"chanceS", percentText(totalChance(*quest, stats)));
  }
  GuiImage &icon = get<GuiImage>(u"icon", GO_IMAGE);
  if (adventurer) {
    SetText(*this, u"advName", adventurer->name);
    icon.image = adventurer->portrait;
    // stats cannot be null in this branch, since it is set from the same adventurer. The cast cuts
    // off the fraction, so 7.9 is shown as 7.
    for (Int k = 1; k <= 5; ++k) SetText(*this, Numbered(u"aa", k), String(Int(stats[k - 1])));
  } else {
    SetText(*this, u"advName", String());
    icon.image.clear();
  }
  get(u"AcceptButton", GO_BUTTON).enabled(quests.cursor >= 0 && adventurers.cursor >= 0);
}

void GUI_QuestAdventurer::update() { followCloseWindow(*this, u"close", 1.68f); }

// Uses find() and tests the result, so a call without a loaded window does nothing. A hidden
// window is not updated either.
void GUI_QuestAdventurer::gossipsChanged(Int points) {
  GuiObj *w = find(u"QuestAdventurerWindow", GO_WINDOW);
  if (w && w->visible) SetText(*this, u"Gossips", String(points));
}

void GUI_QuestAdventurer::revealThreat() {
  // The result of reveal() is not needed: after a refused press the redraw just shows the same
  // state.
  if (quest) reveal(*quest, true, tavernState.gossipAdventure);
  refreshDetails();
}

void GUI_QuestAdventurer::revealReward() {
  if (quest) reveal(*quest, false, tavernState.gossipAdventure);
  refreshDetails();
}

// The guest is taken from the selected row and looked up again, not from the adventurer pointer,
// which is a Resident. If the quest or the guest is gone, nothing changes and the window stays
// open.
void GUI_QuestAdventurer::accept() {
  const AdventurerDetails *row = adventurers.visToData(adventurers.cursor);
  Guest *guest = row ? row->guest() : nullptr;
  if (!quest || !guest) return;
  quest->assign(guest);
  if (const ActionBase *kind = findActionClass("Action_StartQuest")) {
    // Index 0 puts the action ahead of whatever the guest has queued. Its text carries the quest's
    // id in hex and is filled in before start(), so the action can find it there.
    Action &action = guest->ai.actions.insertNew(0);
    action.setup(*kind, *guest, false);
    action.extra.text = quest->id.toHex();
    action.start(true);
  }
  // This runs even when the action class is not found, so the guest leaves its current state
  // either way.
  guest->ai.state.switchTo(guest->defaultState(), false);
  hide();
}

void GUI_QuestAdventurer::findOnMap() {
  if (!quest) return;
  setMode(ModeId::Map);
  // The pan is the negated map position: a place at (3, -2) gives a pan of (-3, 2). For an unknown
  // location the map still opens, with its view left alone.
  if (Location *place = scenario.localMap.findLocation(quest->location)) {
    modeMap.panX = -place->mapPos.x;
    modeMap.panY = -place->mapPos.y;
    modeMap.zoom = 1.5f;
  }
}

void GUI_QuestAdventurer::release() {
  adventurers.clear();
  quests.clear();
  // Their memory goes too: the shut-down counts every block still held.
  adventurerRows.freeAll();
  questShown.freeAll();
  // The panels belong to the loaded layout, so the pointers are dropped here rather than left for
  // a later load to outdate.
  questsPanel = adventurerPanel = nullptr;
}

// The profession priorities.

namespace {
// The position in this table is the priority value, and create() starts the boxes at 2, Normal.
// Its length is passed by hand as 5.
const Char *const PriorityTexts[] = {u"None - Unactive", u"Low", u"Normal", u"High", u"Very High"};
}

void GUI_Professions::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Professions);
  }
  Window &root = get<Window>(u"", GO_WINDOW);
  root.buttons[2].func(closeWindowCallback, this);
  root.buttons[2].show();
  const ListColumn name(MEMBER_STRING, offsetof(Profession, title), sizeof(String), 0.4f, String(u"Name"));
  list.create().setColumns(&name, 1, false);
  get(u"", GO_REGION).add(list);
  for (Int k = 1; k <= 6; ++k) {
    ComboBox &box = get<ComboBox>(Numbered(u"s", k)(), GO_COMBOBOX);
    box.menu.setData(PriorityTexts, 5);
    box.set(2, QUIET);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  TextLine &line = get<TextLine>(u"name", GO_TEXTLINE);
  // visToData() gives null when no row is under the cursor, and the name line then keeps its
  // loaded text.
  if (const Profession *p = list.visToData(list.cursor)) line.set(p->title);
  hide();
}

void GUI_Professions::release() { list.clear(); }
