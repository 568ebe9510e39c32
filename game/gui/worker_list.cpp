// The staff road: the tavern's workers filtered by profession, leading to the worker card, the
// camera and the hiring window; and the job applicants with the trait reveal and the hire.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/character.h"
#include "game/characters/job_market.h"
#include "game/base/game_camera.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/window_shape.h"
#include "game/tavern/tavern_state.h"

// The list columns read fields of the workers in place.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
String Named(const Char *prefix, Int n) { return String(prefix) + n; }

// Indexed like the filters array and the buttons: index 2, button "w3", is cook here but guard in
// HireFilters. Changing the order in either array changes what that window's buttons filter.
const Char *const ListFilters[] = {u"laborer", u"waiter", u"cook", u"guard", u"croupier"};
const Char *const HireFilters[] = {u"laborer", u"waiter", u"guard", u"cook", u"croupier"};

template <typename T> void Load(T &w, const UID &id) {
  GameControlClasses classes;
  w.loadFile(id);
}

// The filter buttons "w1" .. "w5" as toggles calling back with their index.
template <typename T> void BindFilters(T &window, void (*onToggle)(void *index)) {
  for (Int i = 0; i < 5; ++i) {
    Button &b = window.template get<Button>(Named(u"w", i + 1)(), GO_BUTTON);
    b.mode = BUTTON_TOGGLE;
    // The index travels inside the pointer argument itself; the callbacks turn it back with the
    // opposite cast through intptr_t.
    b.func(onToggle, reinterpret_cast<void *>(intptr_t(i)));
  }
}

void BindFrameClose(GuiObjs &window) {
  Window &bg = window.get<Window>(u"bg", GO_WINDOW);
  bg.buttons[2].func(closeWindowCallback, &window);
  bg.buttons[2].show();
}
}  // namespace

// The worker list ------------------------------------------------------------------------------

Bool GUI_WorkerList::passes(const String &key, const Byte f[5]) {
  // The innkeeper and workers without a profession key stay listed whatever the toggles say.
  if (TextStartsWith(key, u"innkeeper", true) || !key.is()) return true;
  // Keys are compared by their beginning, so longer keys of one trade share its filter. With f =
  // {0, 0, 1, 0, 0} a key starting with "cook" passes and "guard" falls through to false.
  for (Int i = 0; i < 5; ++i)
    if (f[i] && TextStartsWith(key, ListFilters[i], true)) return true;
  return false;
}

void GUI_WorkerList::create() {
  release();
  Load(*this, AssetIds::Gui::WorkerList);
  BindFrameClose(*this);
  // The MEMBER_ columns find their value at a byte offset inside Worker, so tag, offset and size
  // have to change together with the field. The two lambda columns compute their text from the
  // worker. The count of six is repeated in setColumns and setTexts.
  ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Worker, professionIcon), sizeof(CacheRef<Image>), 0.08f,
                 Lang(u"listbasic.job"_tk)),
      ListColumn().create([](const void *w) { return static_cast<const Worker *>(w)->name(); }, 0.28f,
                          Lang(u"listbasic.name"_tk)),
      ListColumn().create([](const void *w) { return String() + shownSalary(*static_cast<const Worker *>(w)); }, 0.13f,
                          Lang(u"listbasic.salary"_tk)),
      ListColumn(MEMBER_INT, offsetof(Worker, level), sizeof(Int), 0.11f, Lang(u"listbasic.level"_tk)),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Worker, moodIcon), sizeof(CacheRef<Image>), 0.11f,
                 Lang(u"listbasic.mood"_tk)),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Worker, actionIcon), sizeof(CacheRef<Image>), 0.10f,
                 Lang(u"listbasic.action"_tk)),
  };
  // Has to come before the refresh further down, where passes reads these flags.
  for (Byte &f : filters) f = 1;
  list.create().setColumns(columns, 6, false);
  get(u"", GO_REGION).add(list);
  list.func([](void *) { guiWorkerList.onSelect(); });
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"details", GO_BUTTON).func([](void *) { guiWorkerList.details(); });
  get<Button>(u"locate", GO_BUTTON).func([](void *) { guiWorkerList.locate(); });
  get<Button>(u"hire", GO_BUTTON).func([](void *) { guiWorkerList.toHiring(); });
  BindFilters(*this, [](void *i) { guiWorkerList.onFilter(Int(reinterpret_cast<intptr_t>(i))); });
  for (const Char *name : {u"titleT", u"traitsT", u"name", u"desc"}) get(name, GO_TEXT);
  get(u"icon", GO_IMAGE);
  for (Int k = 1; k <= 6; ++k) get(Named(u"t", k)(), GO_IMAGE);
  get(u"CloseWindow", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  refresh();
  hide();
}

// Needs create to have run, as the header loop addresses the columns made there. Column 0, the
// profession picture, gets a blank heading in place of the job text from create.
void GUI_WorkerList::setTexts() {
  const Char *tips[] = {u"gui.laborer"_tk, u"gui.servant"_tk, u"gui.cook"_tk, u"gui.guard"_tk, u"gui.crupier"_tk};
  for (Int i = 0; i < 5; ++i) get(Named(u"w", i + 1)(), GO_BUTTON).setTooltip(Lang(tips[i]));
  get<Text>(u"titleT", GO_TEXT).code(Lang(u"gui.WLtitleT"_tk));
  get<Text>(u"traitsT", GO_TEXT).code(Lang(u"gui.WLtraitsT"_tk));
  get(u"hire", GO_BUTTON).setTooltip(Lang(u"gui.WLhire"_tk));
  get(u"details", GO_BUTTON).setTooltip(Lang(u"gui.WLdetails"_tk));
  get(u"locate", GO_BUTTON).setTooltip(Lang(u"gui.WLlocate"_tk));
  const Char *headers[] = {u"", u"listbasic.name"_tk, u"listbasic.salary"_tk, u"listbasic.level"_tk, u"listbasic.mood"_tk,
                           u"listbasic.action"_tk};
  for (Int i = 0; i < 6; ++i) list.column(i).setText(i ? Lang(headers[i]) : String());
}

// Rebuilds two parallel arrays with one entry per worker. A filtered-out worker keeps its row and
// gets a false in shown, so index i means the same worker in Workers, rows and shown. For a
// laborer, a cook and a guard with the cook filter off, shown is {1, 0, 1}.
void GUI_WorkerList::refresh() {
  list.clearData(1);
  rows.clear();
  shown.clear();
  for (Int i = 0; i < Workers.count(); ++i) {
    // Rows are addresses of the Workers elements, not copies, so refresh has to follow a change to
    // Workers before the list is read again.
    rows.add(&Workers[i]);
    shown.add(passes(Workers[i].professionKey, filters));
  }
  list.setRecords(rows, shown, true);
}

// The cursor counts visible rows, and visToData translates it to the record: with shown {1, 0, 1},
// cursor 1 is the third worker. The result can be null, which the callers test for.
Worker *GUI_WorkerList::selected() { return const_cast<Worker *>(list.visToData(list.cursor)); }

void GUI_WorkerList::onSelect() {
  Worker *w = selected();
  if (!w) return;
  get<Text>(u"name", GO_TEXT).set(w->name());
  get<Text>(u"desc", GO_TEXT).set(w->descriptionText());
  get<GuiImage>(u"icon", GO_IMAGE).image = w->portrait;
  showTraitPictures(*this, u"t", 6, w->traits);
}

// Copies the toggle's present state instead of flipping the stored flag, so button and filter
// can't drift apart. The index starts at 0 and the button names at 1: index 2 reads "w3".
void GUI_WorkerList::onFilter(Int index) {
  filters[index] = get<Button>(Named(u"w", index + 1)(), GO_BUTTON).on ? 1 : 0;
  refresh();
}

void GUI_WorkerList::details() {
  if (Worker *w = selected()) openWorkerCard(*w);
}

void GUI_WorkerList::locate() {
  Worker *w = selected();
  if (!w) return;
  gameCamera.setFollowTarget(TulRef<TulObject>(w), 1);
  w->flash = 3.0f;
}

void GUI_WorkerList::toHiring() {
  hide();
  guiWorkerHire.open();
  // Lines up the upper left corners of both frames. The top edge is max.y: a frame from (0.2, 0.1)
  // to (0.9, 0.8) puts the hiring window's corner at (0.2, 0.8).
  const Rect here = get(u"bg", GO_WINDOW).rect_;
  guiWorkerHire.get(u"bg", GO_WINDOW).moveLeftTopTo(Vec2(here.min.x, here.max.y));
}

void GUI_WorkerList::update() {
  followCloseWindow(*this, u"CloseWindow", 0.77f);
  if (const void *row = rowUnderRightRelease(list))
    openWorkerCard(*const_cast<Worker *>(static_cast<const Worker *>(row)));
}

void GUI_WorkerList::release() {
  list.clear();
  rows.freeAll();
  shown.freeAll();
}

// The hiring window ----------------------------------------------------------------------------

void GUI_WorkerHire::create() {
  release();
  Load(*this, AssetIds::Gui::WorkerHire);
  BindFrameClose(*this);
  ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(WannabeWorker, portrait), sizeof(CacheRef<Image>), 0.08f, String(u" ")),
      ListColumn(MEMBER_STRING, offsetof(WannabeWorker, name), sizeof(String), 0.22f, Lang(u"listbasic.name"_tk)),
      ListColumn(MEMBER_STRING, offsetof(WannabeWorker, professionTitle), sizeof(String), 0.25f,
                 Lang(u"listbasic.job"_tk)),
      ListColumn(MEMBER_INT, offsetof(WannabeWorker, salary), sizeof(Int), 0.12f, Lang(u"listbasic.salary"_tk)),
  };
  // Every filter starts set, the croupiers' too, as the five toggles are drawn.
  for (Byte &f : filters) f = 1;
  // The columns are field offsets into WannabeWorker, which works because refresh hands the list
  // jobApplicants itself. The 4 has to match the array above and the header loop in setTexts.
  list.create().setColumns(columns, 4, false);
  get(u"", GO_REGION).add(list);
  list.func([](void *) { guiWorkerHire.showSelected(); });
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  refresh();
  get<Button>(u"back", GO_BUTTON).func([](void *) { guiWorkerHire.back(); });
  get<Button>(u"unlock", GO_BUTTON).func([](void *) { guiWorkerHire.reveal(); });
  BindFilters(*this, [](void *i) { guiWorkerHire.onFilter(Int(reinterpret_cast<intptr_t>(i))); });
  // QUIET sets the buttons without calling onFilter, which would rebuild the list for filters that
  // are already set.
  for (Int i = 1; i <= 5; ++i) get<Button>(Named(u"w", i)(), GO_BUTTON).set(true, QUIET);
  get<Button>(u"hire", GO_BUTTON).func([](void *) { guiWorkerHire.hire(); });
  get<Button>(u"offer", GO_BUTTON).func([](void *) { guiWorkerHire.talk(); });
  for (const Char *name : {u"title", u"traitT", u"utT", u"title2T", u"name", u"desc", u"level", u"pay"})
    get(name, GO_TEXT);
  get(u"icon", GO_IMAGE);
  for (Int k = 1; k <= 4; ++k) get(Named(u"t", k)(), GO_IMAGE);
  get(u"CloseWindow", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_WorkerHire::setTexts() {
  get<Text>(u"title", GO_TEXT).code(Lang(u"gui.WHtitle"_tk));
  get<Text>(u"traitT", GO_TEXT).code(Lang(u"gui.WHtraitT"_tk));
  get<Text>(u"title2T", GO_TEXT).code(Lang(u"gui.WHtitle2T"_tk));
  get<Text>(u"utT", GO_TEXT).set(Lang(u"gui.WHutT"_tk));
  static const Char *const Tabs[5] = {u"gui.WHw1"_tk, u"gui.WHw2"_tk, u"gui.WHw3"_tk, u"gui.WHw4"_tk, u"gui.WHw5"_tk};
  for (Int i = 1; i <= 5; ++i) get(Named(u"w", i)(), GO_BUTTON).setTooltip(langTexts.get(String(Tabs[i - 1]), false));
  const Char *headers[] = {u"", u"listbasic.name"_tk, u"listbasic.job"_tk, u"listbasic.salary"_tk};
  for (Int i = 0; i < 4; ++i) list.column(i).setText(i ? Lang(headers[i]) : String());
}

// Shows an applicant when its key starts with the prefix of a set filter; the inner loop stops at
// the first match. Unlike GUI_WorkerList::passes, it lets no key through unconditionally.
void GUI_WorkerHire::refresh() {
  const Int cursor = list.cursor;
  shown.clear();
  for (Int i = 0; i < jobApplicants.count(); ++i) {
    Bool show = false;
    for (Int f = 0; f < 5 && !show; ++f)
      show = filters[f] && TextStartsWith(jobApplicants[i].professionKey, HireFilters[f], true);
    shown.add(show);
  }
  list.setData(jobApplicants, shown, true);
  // The selection is kept by position, not by person, so the same cursor may now point at someone
  // else. With three visible rows, cursor 1 stays 1 and cursor 4 becomes -1, meaning no selection.
  list.cursor = cursor < list.visCount ? cursor : -1;
}

void GUI_WorkerHire::open() {
  refresh();
  showSelected();
  show();
}

WannabeWorker *GUI_WorkerHire::selected() {
  return const_cast<WannabeWorker *>(list.visToData(list.cursor));
}

void GUI_WorkerHire::showSelected() {
  WannabeWorker *a = selected();
  GuiImage &icon = get<GuiImage>(u"icon", GO_IMAGE);
  if (!a) {
    for (const Char *name : {u"name", u"desc", u"level", u"pay"}) get<Text>(name, GO_TEXT).set(String());
    icon.image.clear();
    for (Int k = 1; k <= 4; ++k) showTraitPicture(*this, Named(u"t", k), nullptr);
    return;
  }
  get<Text>(u"name", GO_TEXT).set(a->name);
  get<Text>(u"desc", GO_TEXT).set(langTexts.get(a->descriptionKey, false));
  icon.image = a->portrait;
  get<Text>(u"level", GO_TEXT).set(String() + a->level);
  get<Text>(u"pay", GO_TEXT).set(String() + a->salary);
  showTraitPictures(*this, u"t", 4, a->traits);
}

void GUI_WorkerHire::update() { followCloseWindow(*this, u"CloseWindow", 0.77f); }

void GUI_WorkerHire::onFilter(Int index) {
  filters[index] = get<Button>(Named(u"w", index + 1)(), GO_BUTTON).on ? 1 : 0;
  refresh();
}

void GUI_WorkerHire::reveal() {
  WannabeWorker *a = selected();
  if (!a || tavernState.gossipPolitical < RevealCost) return;
  // Each call uncovers the first trait still hidden, in list order, then returns. With hidden
  // flags {0, 1, 1} the first call opens index 1, the second index 2, and a third costs nothing,
  // as the payment sits inside the match.
  for (Int i = 0; i < a->traits.count(); ++i)
    if (a->traits[i].hidden) {
      GUI.playClickSound();
      tavernState.gossipPolitical -= RevealCost;
      a->traits[i].hidden = 0;
      showSelected();
      return;
    }
}

void GUI_WorkerHire::hire() {
  // The job market's hire refreshes this list and clears its selection; an applicant that yields
  // no worker stays.
  if (!hireApplicant(selected())) return;
  // The selection is gone by now, so this empties the detail pane.
  showSelected();
}

void GUI_WorkerHire::talk() {
  WannabeWorker *a = selected();
  if (!a || !gameWindow(GameWindowId::GUI_WorkerOffer).created) return;
  GUI.playClickSound();
  // False leaves the persuaded flag alone: looking at an offer doesn't use up the attempt.
  guiWorkerOffer.open(false, a);
}

void GUI_WorkerHire::back() {
  hide();
  // People may have been hired meanwhile, so the list is rebuilt before it appears.
  guiWorkerList.refresh();
  guiWorkerList.show();
}

void GUI_WorkerHire::release() {
  list.clear();
  shown.freeAll();
}
