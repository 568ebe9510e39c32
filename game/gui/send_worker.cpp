// Sending one worker of the tavern on a trip to a place of the world map: to learn a recipe or
// a furniture, on a place's mission, or to a physician.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/ai/action.h"
#include "game/ai/actions/action_registry.h"
#include "game/characters/character.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/gui/window_shape.h"

// The list columns read fields of the workers in place.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The selected worker's trip to the target for the errand: at the top of its actions (done
// next) or at the bottom (after what it has queued). The target and the errand are set before
// the start, so the trip's begin sees both.
void SendOnTrip(RecordList<Worker> &list, TulObject *target, const String &errand, Bool next) {
  // A cursor below 0 means that no row is picked.
  if (list.cursor < 0) return;
  Worker *worker = const_cast<Worker *>(list.visToData(list.cursor));
  // The kind is looked up by name. If it is not found, the method leaves before the worker's
  // actions are touched, so no half-made action stays queued.
  const ActionBase *kind = findActionClass("Action_GoToMap");
  if (!worker || !kind) return;
  guiWorker.worker = worker;
  Action &action = next ? worker->ai.pushAction() : worker->ai.actions.insertNew(0);
  action.setup(*kind, *worker, false);
  action.target.set(target);
  // The trip's kind reads the place and the errand from the extra.
  action.extra.other.set(target);
  action.extra.text = errand;
  action.start(true);
}

// The tavern's workers in order with a flag each.
template <typename Pass> void ListWorkers(RecordList<Worker> &list, Memc<Worker *> &rows, Memc<Bool> &shown, Pass pass) {
  // The list lets go of its rows before the two arrays it was given are emptied and refilled.
  list.clearData(1);
  rows.clear();
  shown.clear();
  // Every worker gets a row, and the flag at the same index tells whether it is seen. With three
  // workers of whom the second is hidden, rows holds three pointers and shown holds true, false,
  // true. The two arrays must stay equally long.
  for (Int i = 0; i < Workers.count(); ++i) {
    Worker &w = Workers[i];
    rows.add(&w);
    shown.add(!w.hidden && pass(w));
  }
  list.setRecords(rows, shown, false);
}

// Opens the card of the worker whose row was right-clicked. The list hands out rows as untyped
// constant pointers, hence the two casts; null means there is no such row.
void RightClickCard(RecordList<Worker> &list) {
  if (const void *row = rowUnderRightRelease(list)) openWorkerCard(*const_cast<Worker *>(static_cast<const Worker *>(row)));
}

// Shared by both windows: the control classes object lives until loadFile has returned.
template <typename T> void Load(T &w, const UID &id) {
  GameControlClasses classes;
  w.loadFile(id);
}
}  // namespace

// The send-worker window -----------------------------------------------------------------------

void GUI_SendWorker::create() {
  // Empties what an earlier load left, so create can run again. The filter goes too, so the
  // refreshList below starts without one.
  release();
  Load(*this, AssetIds::Gui::SendWorker);
  Window &bg = get<Window>(u"bg", GO_WINDOW);
  bg.buttons[2].func(closeWindowCallback, this);
  bg.buttons[2].show();
  get(u"close", GO_WINDOW);
  // The name "close" is used for a window and a button; the type given to get tells them apart.
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"send", GO_BUTTON).func(send, this);
  get<Button>(u"exit", GO_BUTTON).func(closeWindowCallback, this);
  for (const Char *name : {u"any", u"desc", u"name", u"descT"}) get(name, GO_TEXT);
  for (const Char *name : {u"icon", u"i1", u"i2", u"i3", u"i4", u"i5", u"i6", u"sg"}) get(name, GO_IMAGE);
  // The job icon is a field and is read in place by its offset. The name comes from a method, so
  // that column calls a function for each row.
  ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Worker, professionIcon), sizeof(CacheRef<Image>), 0.15f,
                 Lang(u"listbasic.job"_tk)),
      ListColumn().create([](const void *w) { return static_cast<const Worker *>(w)->name(); }, 0.3f,
                          Lang(u"listbasic.name"_tk)),
  };
  list.create().setColumns(columns, 2, false);
  get(u"", GO_REGION).add(list);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  refreshList();
  hide();
}

// The headings given in create keep the wording of that moment, so they are looked up again here
// along with the description.
void GUI_SendWorker::setTexts() {
  get<Text>(u"desc", GO_TEXT).code(Lang(u"gui.SWdesc"_tk));
  list.column(0).setText(Lang(u"listbasic.job"_tk));
  list.column(1).setText(Lang(u"listbasic.name"_tk));
}

void GUI_SendWorker::update() {
  RightClickCard(list);
  followCloseWindow(*this, u"close", 0.84f);
}

// An empty filter lets each worker through; otherwise the key of the worker's profession must
// begin with it. Hidden workers are dropped by ListWorkers in either case.
void GUI_SendWorker::refreshList() {
  const String prefix = filter;
  ListWorkers(list, rows, shown, [&](Worker &w) { return !prefix.is() || TextStartsWith(w.professionKey(), prefix(), false); });
  if (GuiObj *any = find(u"any", GO_TEXT)) any->visible = rows.count() == 0;
}

// The filter must be set before this call, because the list is built here. The errand is read
// later, when the send button is pressed.
void GUI_SendWorker::openFor(TulObject *place) {
  target = place;
  refreshList();
  show();
}

// An unknown key leaves the window as it was.
void GUI_SendWorker::showRecipe(const String &key) {
  const Recipe *recipe = scenario.recipes.find(key);
  if (!recipe) return;
  get<GuiImage>(u"icon", GO_IMAGE).image = recipe->icon;
  get<Text>(u"name", GO_TEXT).set(recipe->displayName());
  get<Text>(u"descT", GO_TEXT).set(langTexts.get(String(u"recipe.") + key + u"Desc", false));
  // All six icons are cleared first, or a recipe with few ingredients would keep some from the one
  // shown before.
  for (Int i = 1; i <= 6; ++i) get<GuiImage>((String(u"i") + i)(), GO_IMAGE).image.clear();
  Int shownCount = 0;
  // The slot number grows only when a resource is found, so the icons close up: if the second of
  // three ingredients is unknown, the first and third fill "i1" and "i2". Ingredients past the
  // sixth icon are not shown.
  for (Int i = 0; i < recipe->ingredients.count() && shownCount < 6; ++i)
    if (const BaseResources *res = scenario.resources.find(recipe->ingredients[i])) {
      ++shownCount;
      get<GuiImage>((String(u"i") + shownCount)(), GO_IMAGE).image = res->icon;
    }
  GuiImage &group = get<GuiImage>(u"sg", GO_IMAGE);
  if (const SocialGroup *g = scenario.socialGroups.find(recipe->likedBy)) group.image = g->icon;
  else group.image.clear();
}

// Shares its elements with showRecipe. Furniture has no ingredients or social group here, so those
// pictures are cleared.
void GUI_SendWorker::showFurniture(const String &key) {
  const ObjectBase *entry = scenario.findFurniture(key);
  if (!entry) return;
  get<GuiImage>(u"icon", GO_IMAGE).image = entry->icon;
  get<Text>(u"name", GO_TEXT).set(langTexts.get(String(u"object.") + key, false));
  get<Text>(u"descT", GO_TEXT).set(langTexts.get(String(u"object.") + key + u"Desc", false));
  for (Int i = 1; i <= 6; ++i) get<GuiImage>((String(u"i") + i)(), GO_IMAGE).image.clear();
  get<GuiImage>(u"sg", GO_IMAGE).image.clear();
}

// Button callback; the pointer is the window given to func in create. Without a picked row the
// window stays open.
void GUI_SendWorker::send(void *window) {
  auto &w = *static_cast<GUI_SendWorker *>(window);
  if (w.list.cursor < 0) return;
  // False puts the trip behind what the worker already has queued.
  SendOnTrip(w.list, w.target, w.errand, false);
  w.hide();
}

void GUI_SendWorker::release() {
  // The list goes first, since it still refers to rows and shown. The rows are only pointers; the
  // workers themselves stay in Workers.
  list.clear();
  // Their memory goes too: the shut-down counts every block still held.
  rows.freeAll();
  shown.freeAll();
  for (String &t : texts) t.free();
  errand.free();
  filter.free();
  target = nullptr;
}

// The send-to-physician window -----------------------------------------------------------------

void GUI_SendToPhysician::create() {
  release();
  Load(*this, AssetIds::Gui::SendToPhysician);
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"send", GO_BUTTON).func(send, this);
  get<Button>(u"exit", GO_BUTTON).func(closeWindowCallback, this);
  for (const Char *name : {u"desc", u"name", u"costT", u"timeT", u"confirmT"}) get(name, GO_TEXT);
  ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Worker, icon), sizeof(CacheRef<Image>), 0.15f, Lang(u"listbasic.icon"_tk)),
      ListColumn().create([](const void *w) { return static_cast<const Worker *>(w)->name(); }, 0.3f,
                          Lang(u"listbasic.name"_tk)),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Worker, professionIcon), sizeof(CacheRef<Image>), 0.15f,
                 Lang(u"listbasic.job"_tk)),
  };
  // The third column, the job icon, sets this list apart from the one in the send-worker window.
  list.create().setColumns(columns, 3, true);
  get(u"", GO_REGION).add(list);
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  refreshList();
  hide();
}

// Pairs each text element with its language key; a new caption needs only a new entry here,
// provided the layout has the element.
void GUI_SendToPhysician::setTexts() {
  const struct {
    const Char *name, *key;
  } texts[] = {{u"desc", u"gui.STPdesc"_tk},   {u"name", u"gui.STPname"_tk},         {u"costT", u"gui.STPcostT"_tk},
               {u"timeT", u"gui.STPtimeT"_tk}, {u"confirmT", u"gui.STPconfirmT"_tk}};
  for (const auto &t : texts) get<Text>(t.name, GO_TEXT).code(Lang(t.key));
}

void GUI_SendToPhysician::update() {
  RightClickCard(list);
  followCloseWindow(*this, u"close", 0.714f);
}

// Only workers with at least one sickness are seen; the healthy keep a row whose flag is off.
void GUI_SendToPhysician::refreshList() {
  ListWorkers(list, rows, shown, [](Worker &w) { return w.sicknesses.count() >= 1; });
}

// The rows are rebuilt at each opening, as workers may have fallen ill or recovered since the last
// one.
void GUI_SendToPhysician::openFor(TulObject *place) {
  target = place;
  refreshList();
  show();
}

void GUI_SendToPhysician::send(void *window) {
  auto &w = *static_cast<GUI_SendToPhysician *>(window);
  if (w.list.cursor < 0) return;
  // True puts the trip on top of the worker's actions, so a sick worker leaves before doing what
  // is queued. The send-worker window passes false.
  SendOnTrip(w.list, w.target, w.actionKey, true);
  w.hide();
}

void GUI_SendToPhysician::release() {
  // As in the other window, the list lets go before its arrays are freed.
  list.clear();
  rows.freeAll();
  shown.freeAll();
  text.free();
  target = nullptr;
}
