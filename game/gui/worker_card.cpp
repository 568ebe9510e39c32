// The worker card: the main page and its gauges, the duties page with shifts and focus, the
// health page with the effect window, and how the card follows its frame.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/character.h"
#include "game/ai/action.h"
#include "game/ai/actions/sleep_actions.h"
#include "game/characters/job_market.h"
#include "game/characters/profession.h"
#include "game/characters/worker_hooks.h"
#include "game/base/text_keys.h"
#include "game/base/lang_texts.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/window_shape.h"
#include "game/tavern/tavern_state.h"

// The list columns read fields of records with virtual functions in place.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;
using W = GameWindowId;

namespace {
String Lang(const String &key) { return langTexts.get(key, false); }
String Number(Int n) { return String() + n; }
Flt Clamp01(Flt v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

const Char *const Pages[] = {u"main", u"duties", u"mood", u"sicknessWindow"};
// The index is the duty level itself, 0 to 3. With the row number behind it the prefix names the
// box, so level 2 in row 5 is "bn5".
const Char *const BoxPrefixes[] = {u"bo", u"bl", u"bn", u"bh"};  // off, low, medium, high

// The user pointers of the level boxes: their row and their level.
struct LevelBox {
  Int row, level;
};
// Kept outside create because the boxes' handlers hold pointers into it after create has returned.
// Row r, level l sits at (r - 1) * 4 + l: row 3, level 2 is entry 10.
LevelBox LevelBoxes[GUI_Worker::DutyRows * 4];

String Named(const Char *prefix, Int n) { return String(prefix) + n; }

// The button number counts from 1 and is not checked here; both tables hold six pictures, so it
// must stay within 1 to 6.
UID ShiftPicture(Int button, Bool selected) {
  namespace I = AssetIds::Image;
  static const UID normal[] = {I::workerCard_shift1_normal, I::workerCard_shift2_normal, I::workerCard_shift3_normal,
                               I::workerCard_shift4_normal, I::workerCard_shift5_normal, I::workerCard_shift6_normal};
  static const UID chosen[] = {I::workerCard_shift1_selected, I::workerCard_shift2_selected,
                               I::workerCard_shift3_selected, I::workerCard_shift4_selected,
                               I::workerCard_shift5_selected, I::workerCard_shift6_selected};
  return selected ? chosen[button - 1] : normal[button - 1];
}
}  // namespace

// Loads the window, wires its controls and leaves it hidden. The handlers capture nothing, so they
// reach the card through guiWorker, and those that need a number or a record get it through the
// user pointer. The lists must be created before refresh runs, since it hands them data.
void GUI_Worker::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Worker);
  }
  get<Button>(u"close", GO_BUTTON).func([](void *) { guiWorker.hide(); });
  get<Button>(u"debug", GO_BUTTON).func([](void *) {
    if (guiWorker.worker) GUI_DevGuestLikes::showDebug(guiWorker.worker);
  });

  {
    ListColumn columns[] = {
        ListColumn(MEMBER_STRING, offsetof(Mood, text), sizeof(String), 0.4f, Lang(u"listbasic.altname"_tk)),
        ListColumn(MEMBER_STRING, offsetof(Mood, timeText), sizeof(String), 0.21f, Lang(u"listbasic.time"_tk)),
        ListColumn(MEMBER_INT, offsetof(Mood, value), sizeof(Int), 0.15f, Lang(u"listbasic.bonus"_tk)),
    };
    moodList.create().setColumns(columns, 3, false);
    get(u"moods", GO_REGION).add(moodList);
  }
  {
    ListColumn columns[] = {
        ListColumn(MEMBER_STRING, offsetof(Sickness, text), sizeof(String), 0.4f, Lang(u"listbasic.altname"_tk)),
        ListColumn(MEMBER_STRING, offsetof(Sickness, percentText), sizeof(String), 0.2f, Lang(u"listbasic.power"_tk)),
        ListColumn(MEMBER_STRING, offsetof(Sickness, secondText), sizeof(String), 0.15f, Lang(u"listbasic.cure"_tk)),
    };
    sicknessList.create().setColumns(columns, 3, false);
    get(u"sicknessRegion", GO_REGION).add(sicknessList);
  }
  {
    ListColumn columns[] = {
        ListColumn(MEMBER_STRING, offsetof(PositiveStatus, text), sizeof(String), 0.4f, Lang(u"listbasic.altname"_tk)),
        ListColumn(MEMBER_STRING, offsetof(PositiveStatus, percentText), sizeof(String), 0.2f,
                   Lang(u"listbasic.power"_tk)),
    };
    fortuneList.create().setColumns(columns, 2, false);
    get(u"fortunesRegion", GO_REGION).add(fortuneList);
  }
  {
    ListColumn columns[] = {
        ListColumn(MEMBER_STRING, offsetof(StatusEffect, displayName), sizeof(String), 0.3f, String()),
        ListColumn(MEMBER_STRING, offsetof(StatusEffect, text), sizeof(String), 5.0f, String()),
    };
    effectList.create().setColumns(columns, 2, false);
    Region &effects = get<Region>(u"sicknessEffectRegion", GO_REGION);
    effects.add(effectList);
    effectList.setLayoutFlag(1);
    effects.removeSlideBars();
  }

  for (Int i = 1; i <= 4; ++i) {
    Button &tab = get<Button>(Named(u"b", i)(), GO_BUTTON);
    tab.mode = BUTTON_TOGGLE;
    tab.func([](void *page) { guiWorker.showPage(Int(reinterpret_cast<intptr_t>(page))); },
             reinterpret_cast<void *>(intptr_t(i)));
    tab.set(i == 1, QUIET);
    get(Named(u"ic", i)(), GO_IMAGE);
  }
  get<GuiImage>(u"ic1", GO_IMAGE).image = CacheRef<Image>(AssetIds::Image::workerCard_tab_active);
  // The mood page is offered nowhere; its list is kept current all the same.
  get(u"b3", GO_BUTTON).hide();
  get(u"ic3", GO_IMAGE).hide();

  get<Button>(u"workerLevelUp", GO_BUTTON).func([](void *) { guiWorker.onLevelUp(); });
  get<Button>(u"fire", GO_BUTTON).func([](void *) { guiWorker.onFire(); });
  Button &illnesses = get<Button>(u"illnessesBtn", GO_BUTTON), &fortunes = get<Button>(u"fortunesBtn", GO_BUTTON);
  illnesses.mode = fortunes.mode = BUTTON_TOGGLE;
  illnesses.func([](void *) { guiWorker.showIllnesses(); });
  fortunes.func([](void *) { guiWorker.showFortunes(); });
  illnesses.set(false, QUIET);
  fortunes.set(true, QUIET);
  get(u"sicknessRegion", GO_REGION).show();
  get(u"fortunesRegion", GO_REGION).hide();
  for (Int i = 0; i < 3; ++i)
    get<Slider>(Named(u"f", i + 1)(), GO_SLIDER)
        .func([](void *index) { guiWorker.onFocus(Int(reinterpret_cast<intptr_t>(index))); },
              reinterpret_cast<void *>(intptr_t(i)), true);
  for (Int row = 1; row <= DutyRows; ++row)
    for (Int level = 0; level < 4; ++level) {
      LevelBox &b = LevelBoxes[(row - 1) * 4 + level];
      b = {row, level};
      get<CheckBox>(Named(BoxPrefixes[level], row)(), GO_CHECKBOX).func([](void *box) {
        const LevelBox &l = *static_cast<LevelBox *>(box);
        guiWorker.setDutyLevel(l.row, l.level);
      }, &b);
    }
  for (Int i = 1; i <= ShiftButtons; ++i)
    get<Button>(Named(u"sh", i)(), GO_BUTTON).func([](void *button) {
      guiWorker.selectShift(Int(reinterpret_cast<intptr_t>(button)));
    }, reinterpret_cast<void *>(intptr_t(i)));
  get<CheckBox>(u"shifts", GO_CHECKBOX).func([](void *) { guiWorker.onShiftsBox(); });
  for (const Char *name : {u"h", u"d"})
    for (Int row = 1; row <= DutyRows; ++row) get(Named(name, row)(), name[0] == u'h' ? GO_BUTTON : GO_TEXT);
  for (const Char *name : {u"foqD", u"fosD", u"focD"}) get(name, GO_BUTTON);

  {
    const ListColumn column(MEMBER_IMAGE_REF, offsetof(Item, icon), sizeof(CacheRef<Image>), 0.3f, String(u"Icon"));
    itemList.create().setColumns(&column, 1, true);
    get(u"items", GO_REGION).add(itemList);
    itemList.setLayoutFlag(1);
    itemList.imageSize(Vec2(64, 64), 1.0f / 1280, Rect(0, 0, 0, 0));
  }

  // Every element the card's steps name, looked up here so that a file lacking one stops now.
  for (const Char *name : {u"MovingWindowWorker", u"CloseWindow", u"MovingRegionW", u"main", u"duties", u"mood",
                           u"sicknessWindow", u"relations", u"debug", u"sicknessEffectWindow"})
    get(name, GO_WINDOW);
  for (const Char *name : {u"icon", u"job", u"action", u"inHand"}) get(name, GO_IMAGE);
  for (Int k = 1; k <= 6; ++k) get(Named(u"t", k)(), GO_IMAGE);
  // A name can belong to several elements of different types: "mood" is a page window and a gauge,
  // "loyality" a gauge and a text. The type argument tells them apart.
  for (const Char *name : {u"tiredness", u"mood", u"loyality", u"exp"}) get(name, GO_PROGRESS);
  for (const Char *name : {u"name", u"desc", u"level", u"salary", u"loyality", u"tireT", u"moodT", u"actT", u"salT",
                           u"fireT", u"upgradeT", u"desc2", u"traitsT", u"Sicknesses", u"duties", u"foqT", u"fosT",
                           u"focT", u"offT", u"lowT", u"medT", u"highT", u"shiftT", u"effActiveText",
                           u"noSymptomsText"})
    get(name, GO_TEXT);
  get(u"sicknessEffectRegionBG", GO_REGION);

  get(u"mood", GO_WINDOW).hide();
  get(u"main", GO_WINDOW).show();
  get(u"duties", GO_WINDOW).hide();
  get(u"sicknessWindow", GO_WINDOW).hide();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // With no worker set yet this returns at once. After a rebuild it fills the card again from the
  // worker it held, as release leaves that pointer alone.
  refresh();
  GuiObjs::hide();
  open_ = 0;
}

// The text key is "gui.W" plus the element's name, so renaming an element means renaming its text.
// The traits heading is set on its own because its key, "gui.WtraitT", does not follow from its
// name, "traitsT".
void GUI_Worker::setTexts() {
  for (const Char *name : {u"tireT", u"moodT", u"actT", u"foqT", u"fosT", u"focT", u"salT", u"fireT", u"upgradeT",
                           u"duties", u"offT", u"lowT", u"medT", u"highT", u"shiftT", u"Sicknesses", u"effActiveText",
                           u"desc2"})
    get<Text>(name, GO_TEXT).code(Lang(String(u"gui.W") + name));
  get<Text>(u"loyality", GO_TEXT).code(Lang(u"gui.Wloyality"_tk));
  get<Text>(u"traitsT", GO_TEXT).code(Lang(u"gui.WtraitT"_tk));
  for (const Char *name : {u"foqD", u"fosD", u"focD", u"illnessesBtn", u"fortunesBtn"})
    get(name, GO_BUTTON).setTooltip(Lang(String(u"gui.W") + name));
  // The tooltips are put together from the trait's texts at the moment they are set, so new texts
  // reach them only by setting the pictures again.
  if (worker) showTraitPictures(*this, u"t", 6, worker->traits);
  const Char *moods[] = {u"listbasic.altname"_tk, u"listbasic.time"_tk, u"listbasic.bonus"_tk};
  const Char *sicknesses[] = {u"listbasic.altname"_tk, u"listbasic.power"_tk, u"listbasic.cure"_tk};
  for (Int i = 0; i < 3; ++i) {
    moodList.column(i).setText(Lang(moods[i]));
    sicknessList.column(i).setText(Lang(sicknesses[i]));
  }
  for (Int i = 0; i < 2; ++i) fortuneList.column(i).setText(Lang(sicknesses[i]));
}

// The worker has to be stored first, as refresh reads it and does nothing without one. The card
// keeps a bare pointer and does not own the worker, so a worker that is removed must be passed to
// forget, or the next update would still read it.
void GUI_Worker::showFor(Worker &w) {
  worker = &w;
  refresh();
  open();
}

void GUI_Worker::open() {
  for (W other : {W::GUI_Guest, W::GUI_Room, W::GUI_Object}) gameGui.hide(other);
  open_ = 1;
  show();
  showPage(1);
  for (const Char *name : {u"relations", u"debug", u"sicknessEffectWindow"}) get(name, GO_WINDOW).hide();
}

void GUI_Worker::hide() {
  GuiObjs::hide();
  open_ = 0;
}

// The tab counts from 1 and must lie within 1 to 4, as the last line builds an element name from
// it. The buttons are set quietly, since their own handlers lead back here.
void GUI_Worker::showPage(Int tab) {
  for (Int i = 1; i <= 4; ++i) {
    get<Button>(Named(u"b", i)(), GO_BUTTON).set(i == tab, QUIET);
    get<GuiImage>(Named(u"ic", i)(), GO_IMAGE).image = CacheRef<Image>(AssetIds::Image::workerCard_tab_idle);
    GuiObj &page = get(Pages[i - 1], GO_WINDOW);
    if (i == tab) page.show();
    else page.hide();
  }
  get<GuiImage>(Named(u"ic", tab)(), GO_IMAGE).image = CacheRef<Image>(AssetIds::Image::workerCard_tab_active);
}

// Brings the whole card in line with the worker, with update doing the part that changes without a
// click. The order counts: fillDuties shows the boxes of each used row, setDutyLevel ticks them,
// and refreshShifts comes after both because it may hide the boxes of row 1 again.
void GUI_Worker::refresh() {
  if (!worker) return;
  Worker &w = *worker;
  get<GuiImage>(u"icon", GO_IMAGE).image = w.portrait;
  get<Text>(u"name", GO_TEXT).set(w.name());
  get<Text>(u"desc", GO_TEXT).set(w.descriptionText());
  GuiObj &fire = get(u"fire", GO_BUTTON);
  if (w.eternal) fire.hide();
  else fire.show();
  fillDuties();
  update();
  for (Int i = 0; i < 3; ++i) get<Slider>(Named(u"f", i + 1)(), GO_SLIDER).set(w.focus[i], QUIET);
  showTraitPictures(*this, u"t", 6, w.traits);
  // Slot 0 holds the levels of a worker without shifts, slots 1 to 4 those of the single shifts.
  // setDutyLevel picks the slot by the same rule, so the value read here is written back to where
  // it came from.
  const Int slot = w.shiftsEnabled ? shiftSlot : 0;
  for (Int i = w.duties.count() - 1; i >= 0; --i) {
    // Levels go to the row given by order, while fillDuties writes the names by position. The two
    // meet only if the duty at index i has order i + 1.
    const Int row = w.duties[i].order;
    if (row >= 1 && row <= DutyRows) setDutyLevel(row, w.duties[i].slotValue(slot));
  }
  refreshShifts();
  const Profession *p = findProfession(w.professionKey);
  GuiImage &job = get<GuiImage>(u"job", GO_IMAGE);
  if (p) job.image = p->icon;
  else job.image.clear();
  moodList.setData(w.moods, MemPtr<Bool>(), true);
  sicknessList.setData(w.sicknesses, MemPtr<Bool>(), true);
  fortuneList.setData(w.positiveStatuses, MemPtr<Bool>(), true);
  get(u"workerLevelUp", GO_BUTTON).enabled(w.canPromote());
}

void GUI_Worker::update() {
  if (!worker) return;
  Worker &w = *worker;
  GuiImage &inHand = get<GuiImage>(u"inHand", GO_IMAGE);
  if (Item *item = w.carried.get()) inHand.image = item->icon;
  else inHand.image.clear();
  moodList.setData(w.moods, MemPtr<Bool>(), true);
  sicknessList.setData(w.sicknesses, MemPtr<Bool>(), true);
  fortuneList.setData(w.positiveStatuses, MemPtr<Bool>(), true);
  itemList.setData(w.inventory, MemPtr<Bool>(), true);
  // First the tab, then the hover: when the last status has just ended, the health page is closed
  // before the hover test looks whether it is open.
  updateHealthTab();
  updateEffectHover();

  get<Text>(u"level", GO_TEXT).set(Number(w.level));
  // The gauge shows how rested the worker is: tiredness 0 fills it, 5 gives 0.75, and 20 or more
  // empties it.
  get<Progress>(u"tiredness", GO_PROGRESS).set(Clamp01(1 - w.tiredness * 0.05f));
  get<Text>(u"salary", GO_TEXT).set(Number(shownSalary(w)));
  // A mood sum of 0 sits in the middle. A sum of 10 gives 0.7, and the gauge is full from 25 up
  // and empty from -25 down.
  get<Progress>(u"mood", GO_PROGRESS).set(Clamp01(w.moodSum * 0.02f + 0.5f));
  // A level takes 1000 points times its number: at level 3, 1500 points fill half of 3000. The
  // test for needed > 0 keeps a level of 0 from dividing by zero.
  const Int needed = w.level * 1000;
  Progress &exp = get<Progress>(u"exp", GO_PROGRESS);
  exp.set(needed > 0 ? Clamp01(Flt(w.experience) / Flt(needed)) : 0.0f);
  exp.setTooltip(Number(w.experience) + u"/" + needed);
  GuiImage &action = get<GuiImage>(u"action", GO_IMAGE);
  if (w.ai.actions.count()) {
    const Action &top = w.ai.actions[w.ai.actions.count() - 1];
    action.image = top.icon;
    action.setTooltip(top.displayName());
  } else {
    action.image.clear();
  }
  get<Progress>(u"loyality", GO_PROGRESS).set(Clamp01(w.loyalty * 0.01f));

  // The card is made of several windows, and only their offsets from the frame's top left corner
  // hold them together. Y grows upwards, so the minus sign places the pages below the top edge.
  // Doing this in each update keeps them attached when the frame has moved.
  const Rect frame = get(u"MovingWindowWorker", GO_WINDOW).rect_;
  const Flt left = frame.min.x, top = frame.max.y;
  get(u"CloseWindow", GO_WINDOW).moveLeftTopTo(Vec2(left + 0.74f, top + 0.01f));
  get(u"MovingRegionW", GO_WINDOW).moveLeftTopTo(Vec2(left + 0.86f, top - 0.57f));
  for (const Char *page : {u"main", u"duties", u"mood", u"debug"})
    get(page, GO_WINDOW).moveLeftTopTo(Vec2(left + 0.01f, top - 0.448f));
  get(u"sicknessEffectWindow", GO_WINDOW).moveLeftTopTo(Vec2(left + 0.02f, top - 0.448f));
  get(u"sicknessWindow", GO_WINDOW).moveLeftTopTo(Vec2(left + 0.015f, top - 0.448f));
}

// Duties, shifts and focus -----------------------------------------------------------------------

void GUI_Worker::fillDuties() {
  // The rows are all hidden first, so those left over from a worker with more duties disappear.
  // With 5 duties, rows 1 to 5 come back and rows 6 to 8 stay hidden.
  for (Int row = DutyRows; row >= 1; --row) showDutyRow(row, false);
  if (!worker) return;
  // The card has eight rows; later duties stay off it.
  const Int n = Min(worker->duties.count(), DutyRows);
  for (Int i = 0; i < n; ++i) {
    const String key = String(u"diuties.") + worker->duties[i].name;
    showDutyRow(i + 1, true);
    get<Text>(Named(u"d", i + 1)(), GO_TEXT).set(Lang(key));
    get(Named(u"h", i + 1)(), GO_BUTTON).setTooltip(Lang(key + u"Desc"));
  }
}

void GUI_Worker::showDutyRow(Int row, Bool visible) {
  GuiObj *parts[] = {&get(Named(u"h", row)(), GO_BUTTON), &get(Named(u"d", row)(), GO_TEXT),
                     &get(Named(u"bo", row)(), GO_CHECKBOX), &get(Named(u"bl", row)(), GO_CHECKBOX),
                     &get(Named(u"bn", row)(), GO_CHECKBOX), &get(Named(u"bh", row)(), GO_CHECKBOX)};
  for (GuiObj *o : parts) {
    if (visible) o->show();
    else o->hide();
  }
}

// Serves both a click on a box and refresh. The four boxes act as one choice: all are cleared and
// the chosen one is set, so a click on a box already ticked leaves it ticked. A row or level out
// of range changes nothing.
void GUI_Worker::setDutyLevel(Int row, Int level) {
  if (row < 1 || row > DutyRows || level < 0 || level > 3) return;
  if (worker)
    for (Int i = 0; i < worker->duties.count(); ++i) {
      DutyEntry &d = worker->duties[i];
      if (d.order == row) d.slots[worker->shiftsEnabled ? shiftSlot : 0] = level;
    }
  for (Int l = 0; l < 4; ++l) get<CheckBox>(Named(BoxPrefixes[l], row)(), GO_CHECKBOX).set(false, QUIET);
  get<CheckBox>(Named(BoxPrefixes[level], row)(), GO_CHECKBOX).set(true, QUIET);
}

// Settles three cases. While shifts are locked for the tavern, the box, the shift buttons and the
// level boxes of row 1 are hidden, with or without a worker. If they are unlocked but this worker
// does not use them, only the box shows, unticked. Otherwise the box is ticked and the buttons and
// row 1 appear.
void GUI_Worker::refreshShifts() {
  CheckBox &shifts = get<CheckBox>(u"shifts", GO_CHECKBOX);
  shifts.show();
  auto rowOne = [&](Bool visible) {
    for (const Char *prefix : BoxPrefixes) {
      GuiObj &box = get(Named(prefix, 1)(), GO_CHECKBOX);
      if (visible) box.show();
      else box.hide();
    }
  };
  auto buttons = [&](Int shownUpTo) {
    for (Int i = 1; i <= ShiftButtons; ++i) {
      Button &b = get<Button>(Named(u"sh", i)(), GO_BUTTON);
      if (i <= shownUpTo) b.show();
      else b.hide();
    }
  };
  if (!tavernState.shiftsUnlocked) {
    shifts.hide();
    buttons(0);
    rowOne(false);
    return;
  }
  if (!worker) return;
  if (!worker->shiftsEnabled) {
    shifts.set(false, QUIET);
    buttons(0);
    rowOne(false);
    return;
  }
  rowOne(true);
  shifts.set(true, QUIET);
  // Four six-hour shifts, as the duty lookup reads them: "sh1" to "sh4" stand for slots 1 to 4.
  buttons(4);
  for (Int i = 1; i <= ShiftButtons; ++i)
    get<Button>(Named(u"sh", i)(), GO_BUTTON).image = CacheRef<Image>(ShiftPicture(i, i == shiftSlot));
}

// Only 1 to 4 are taken as slots; another number leaves the choice as it was. The refresh then
// reloads the level boxes from the chosen slot.
void GUI_Worker::selectShift(Int button) {
  if (button >= 1 && button <= 4) shiftSlot = button;
  refresh();
}

void GUI_Worker::onShiftsBox() {
  if (worker) worker->shiftsEnabled = get<CheckBox>(u"shifts", GO_CHECKBOX).on ? 1 : 0;
  refresh();
}

void GUI_Worker::onFocus(Int index) {
  // The refresh writes all three sliders back from worker->focus, so the card shows what setFocus
  // stored and not just where the slider was dropped.
  if (worker) worker->setFocus(index, get<Slider>(Named(u"f", index + 1)(), GO_SLIDER).value);
  refresh();
}

// The health page ----------------------------------------------------------------------------

void GUI_Worker::updateHealthTab() {
  if (!worker) return;
  if (worker->sicknesses.count() || worker->positiveStatuses.count()) {
    get(u"b4", GO_BUTTON).show();
    get(u"ic4", GO_IMAGE).show();
    return;
  }
  get(u"b4", GO_BUTTON).hide();
  get(u"ic4", GO_IMAGE).hide();
  GuiObj &page = get(u"sicknessWindow", GO_WINDOW);
  // Past this point the health page is open but has just lost its tab, so the card returns to page
  // 1. The effect window is a window of its own and does not close with the page, so it is hidden
  // separately.
  if (!page.visible) return;
  page.hide();
  showPage(1);
  GuiObj &effects = get(u"sicknessEffectWindow", GO_WINDOW);
  if (effects.visible) effects.hide();
}

void GUI_Worker::updateEffectHover() {
  if (!worker || !get(u"sicknessWindow", GO_WINDOW).visible) return;
  const Int n = healthMode ? worker->sicknesses.count() : worker->positiveStatuses.count();
  if (!n) {
    hideEffects();
    return;
  }
  const Vec2 at = Mouse.position;
  GuiObj &effects = get(u"sicknessEffectWindow", GO_WINDOW);
  // Leaving the effect window closes it. The row search below still runs, so if the mouse is over
  // a row by then, that row's effects are shown straight away.
  if (effects.visible) {
    const Rect r = effects.screenRect();
    if (at.x < r.min.x || at.x > r.max.x || at.y < r.min.y || at.y > r.max.y) hideEffects();
  }
  Region &region = get<Region>(u"sicknessRegion", GO_REGION);
  const Rect r = region.screenRect();
  Flt width = r.w();
  // The slide bar takes up part of the region, so its width is taken off; otherwise pointing at
  // the bar would count as pointing at a row.
  if (ScrollArea::InUse(region.area.vertical)) width -= region.area.vertical.rect_.w();
  for (Int i = 0; i < n; ++i) {
    if (!(at.x > r.min.x && at.x < r.min.x + width)) break;
    // Rows are 0.05 high, and the topmost 0.05 of the region belongs to no row. With the top at
    // 0.8, row 0 spans 0.75 down to 0.70 and row 2 spans 0.65 down to 0.60.
    if (at.y > r.max.y - 0.05f * (i + 2) && at.y < r.max.y - 0.05f * (i + 1)) {
      if (healthMode) showSicknessEffects(i);
      else showFortuneEffects(i);
    }
  }
}

// Fills the effect window for either kind of status and returns the width it worked out, from
// which showFortuneEffects sizes the window. The width is 0.025 for each counted letter but at
// least minWidth: 40 letters give 1.0.
Flt GUI_Worker::fillEffects(CharacterStatus &status, Flt minWidth) {
  get(u"sicknessEffectWindow", GO_WINDOW).fadeIn();
  effectList.setData(status.activeEffects);
  Int m = 0;
  for (Int i = 0; i < status.activeEffects.count(); ++i) {
    const StatusEffect &e = status.activeEffects[i];
    if (m < e.text.length()) m = e.text.length() + e.displayName.length();
  }
  const Flt w = Max(0.025f * Flt(m), minWidth);
  GuiObj &heading = get(u"effActiveText", GO_TEXT);
  heading.moveLeftTopTo(Vec2((w + 0.04f) * 0.5f - 0.18f, heading.rect_.max.y));
  GuiObj &none = get(u"noSymptomsText", GO_TEXT);
  if (status.activeEffects.count()) none.hide();
  else none.show();
  return w;
}

void GUI_Worker::showSicknessEffects(Int row) {
  if (!worker || row < 0 || row >= worker->sicknesses.count()) return;
  fillEffects(worker->sicknesses[row], 0.7f);
}

void GUI_Worker::showFortuneEffects(Int row) {
  if (!worker || row < 0 || row >= worker->positiveStatuses.count()) return;
  PositiveStatus &status = worker->positiveStatuses[row];
  const Flt w = fillEffects(status, 0.6f);
  const Int k = status.activeEffects.count();
  GuiObj &region = get(u"sicknessEffectRegion", GO_REGION), &background = get(u"sicknessEffectRegionBG", GO_REGION);
  GuiObj &window = get(u"sicknessEffectWindow", GO_WINDOW);
  // Each effect adds 0.05 to the height: 3 effects give a region of 0.18 and a background of 0.24.
  // Without effects both get a fixed height, and fillEffects has put up noSymptomsText instead.
  if (k) {
    region.size(w, 0.05f * k + 0.03f);
    background.size(w, 0.05f * k + 0.09f);
    window.size(w + 0.04f, window.rect_.h());
  } else {
    region.size(w, 0.06f);
    background.size(w, 0.12f);
    window.size(0.93f, window.rect_.h());
  }
}

void GUI_Worker::hideEffects() { get(u"sicknessEffectWindow", GO_WINDOW).fadeOut(); }

// Of the two buttons, the one that is off stands for the list being shown. healthMode has to
// change along with the regions, as updateEffectHover picks its rows by it.
void GUI_Worker::showIllnesses() {
  get<Button>(u"illnessesBtn", GO_BUTTON).set(false, QUIET);
  get<Button>(u"fortunesBtn", GO_BUTTON).set(true, QUIET);
  healthMode = 1;
  get(u"sicknessRegion", GO_REGION).show();
  get(u"fortunesRegion", GO_REGION).hide();
}

void GUI_Worker::showFortunes() {
  get<Button>(u"illnessesBtn", GO_BUTTON).set(true, QUIET);
  get<Button>(u"fortunesBtn", GO_BUTTON).set(false, QUIET);
  healthMode = 0;
  get(u"sicknessRegion", GO_REGION).hide();
  get(u"fortunesRegion", GO_REGION).show();
}

// Firing and promotion -------------------------------------------------------------------------

void GUI_Worker::onFire() {
  if (!worker) return;
  guiFireWorker.show();
  guiFireWorker.open(worker);
}

void GUI_Worker::onLevelUp() {
  if (!worker) return;
  guiLevelUp.open(worker);
  guiLevelUp.show();
}

// Only the address is compared, so this also works for a worker that no longer exists. Clearing
// the pointer is what stops update and refresh from reading it later.
void GUI_Worker::forget(const Worker *gone) {
  if (!gone || worker != gone) return;
  worker = nullptr;
  hide();
}

void GUI_Worker::release() {
  for (_List *list : std::initializer_list<_List *>{&moodList, &sicknessList, &fortuneList, &effectList, &itemList})
    list->clear();
}

void forgetWorkerInWindows(const Worker *gone) {
  guiWorker.forget(gone);
  if (guiFireWorker.worker.pointer() == gone) {
    guiFireWorker.worker.clear();
    guiFireWorker.hide();
  }
  if (guiLevelUp.worker.pointer() == gone) {
    guiLevelUp.worker.clear();
    guiLevelUp.hide();
  }
  if (gameWindow(W::GUI_WorkerList).created) {
    guiWorkerList.refresh();
    guiWorkerList.update();
  }
}

// The hook may be called before the card has been created. Nothing is opened then, since showFor
// looks up elements that create loads.
void showWorkerCardFor(Worker &worker) {
  if (gameWindow(W::GUI_Worker).created) guiWorker.showFor(worker);
}

void installStaffWindowHooks() {
  WorkerHooks &workers = workerHooks;
  Fill(workers.openCard, showWorkerCardFor);
  Fill(workers.refreshCard, [] { guiWorker.refresh(); });
  SleepActionHooks &sleep = sleepActionHooks;
  Fill(sleep.shownOnWorkerCard, [](const Worker &w) { return guiWorker.worker == &w; });
  Fill(sleep.hideWorkerCard, [] {
    // The pointer is passed by value, so the fire and level-up windows are still compared with the
    // right worker after the card has cleared its own.
    if (guiWorker.worker) forgetWorkerInWindows(guiWorker.worker);
    else guiWorker.hide();
  });
  Fill(workers.removed, forgetWorkerInWindows);
  JobMarketHooks &market = jobMarketHooks;
  Fill(market.refreshHireWindow, [] {
    if (gameWindow(W::GUI_WorkerHire).created) guiWorkerHire.refresh();
  });
  Fill(market.clearHireSelection, [] { guiWorkerHire.list.cursor = -1; });
}
