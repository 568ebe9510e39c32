// A job seeker's offer with persuasion, trait reveal and hire; and the applicants of one
// profession paged one at a time.
#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/job_market.h"
#include "game/characters/profession.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/mode.h"
#include "game/base/minigame_hooks.h"
#include "game/base/modes.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"

using namespace Ko;
using W = GameWindowId;

namespace {
String Named(const Char *prefix, Int n) { return String(prefix) + n; }

void ClickSound() { GUI.playClickSound(); }

// The index of the applicant among the job market's valid ones; -1 when it has gone.
Int MarketIndex(const UID &id) {
  if (!id.valid()) return -1;
  for (Int i = 0; i < jobApplicants.count(); ++i)
    if (jobApplicants[i].id == id) return i;
  return -1;
}

// The i-th trait of the applicant in its list order.
Trait *TraitAt(WannabeWorker &a, Int i) { return i < a.traits.count() ? &a.traits[i] : nullptr; }

// Whether one of the traits the window shows is still hidden; its index in j.
Bool ShownHidden(WannabeWorker &a, Int &j) {
  // Looks at the window's own slots only. On false, j keeps the caller's value.
  for (Int i = 0; i < a.traits.count() && i < GUI_WorkerOffer::Traits; ++i)
    if (a.traits[i].hidden) {
      j = i;
      return true;
    }
  return false;
}
}  // namespace

// The worker offer ------------------------------------------------------------------------------

void GUI_WorkerOffer::create() {
  release();
  loadFile(AssetIds::Gui::WorkerOffer);
  counter = &get<Text>(u"scrollsText", GO_TEXT);
  arrowUp = CacheRef<Image>(AssetIds::Image::workerOffer_arrowUp);
  arrowDown = CacheRef<Image>(AssetIds::Image::workerOffer_arrowDown);
  get(u"btn_persuade", GO_BUTTON).setTooltip(String(u"Attempt to persuade for a better deal"));
  get(u"btn_wheel", GO_BUTTON).setTooltip(String(u"Spin the wheel to persuade for a better deal"));
  get(u"btn_discover", GO_BUTTON).setTooltip(String(u"Reveal the hidden traits of this employee (cost: 5 gossips)"));
  get(u"btn_hire", GO_BUTTON).setTooltip(String(u"Hire this person"));
  get<Button>(u"close", GO_BUTTON).func([](void *) { guiWorkerOffer.close(); });
  get<Button>(u"btn_persuade", GO_BUTTON).func([](void *) { guiWorkerOffer.persuade(); });
  get<Button>(u"btn_wheel", GO_BUTTON).func([](void *) { guiWorkerOffer.spinWheel(); });
  get<Button>(u"btn_discover", GO_BUTTON).func([](void *) { guiWorkerOffer.discover(); });
  get<Button>(u"btn_hire", GO_BUTTON).func([](void *) { guiWorkerOffer.hire(); });
  for (const Char *name : {u"name", u"profession", u"description", u"salary", u"motivation", u"loyality", u"level"})
    get(name, GO_TEXT);
  get(u"portrait", GO_IMAGE);
  for (Int i = 0; i < Traits; ++i) get(Named(u"trait", i)(), GO_IMAGE);
  for (Int i = 0; i < 4; ++i) get(Named(u"arrow", i)(), GO_IMAGE);
  get(u"", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// The window remembers an id, not an address, because the pool can change while it is open. Each
// use looks the person up again, and the pointer returned holds only until the pool changes. A
// failed lookup also clears the id.
WannabeWorker *GUI_WorkerOffer::applicant() {
  const Int i = MarketIndex(applicantId);
  if (i < 0) {
    applicantId.zero();
    return nullptr;
  }
  return &jobApplicants[i];
}

// A null given keeps the applicant chosen earlier. markUsed sets persuaded before refresh, so both
// persuasion buttons are drawn as spent at once; arrows left from an earlier result are cleared.
void GUI_WorkerOffer::open(Bool markUsed, WannabeWorker *given) {
  if (given) applicantId = given->id;
  if (markUsed)
    if (WannabeWorker *a = applicant()) a->persuaded = true;
  refresh();
  for (Int i = 0; i < 4; ++i) get<GuiImage>(Named(u"arrow", i)(), GO_IMAGE).image.clear();
  show();
}

// Sets one arrow out of four: term is its index, and a change of 0 counts as up. With term 2 and
// change -1, "arrow2" gets the down picture and the other three are emptied. The attempt is marked
// as used before refresh so the buttons show it.
void GUI_WorkerOffer::showPersuasionResult(Int term, Int change) {
  if (WannabeWorker *a = applicant()) a->persuaded = true;
  refresh();
  for (Int i = 0; i < 4; ++i) {
    CacheRef<Image> &arrow = get<GuiImage>(Named(u"arrow", i)(), GO_IMAGE).image;
    if (i == term) arrow = change >= 0 ? arrowUp : arrowDown;
    else arrow.clear();
  }
  show();
}

void GUI_WorkerOffer::refresh() {
  WannabeWorker *a = applicant();
  if (!a) return;
  get<Text>(u"name", GO_TEXT).set(a->name);
  get<Text>(u"profession", GO_TEXT).set(a->professionTitle);
  get<Text>(u"description", GO_TEXT).set(langTexts.get(a->descriptionKey, false));
  get<Text>(u"salary", GO_TEXT).set(String() + a->salary);
  get<Text>(u"motivation", GO_TEXT).set(String() + a->motivation);
  get<Text>(u"loyality", GO_TEXT).set(String() + a->loyalty);
  get<Text>(u"level", GO_TEXT).set(String() + a->level);
  get<GuiImage>(u"portrait", GO_IMAGE).image = a->portrait;
  for (Int i = 0; i < Traits; ++i) {
    GuiImage &picture = get<GuiImage>(Named(u"trait", i)(), GO_IMAGE);
    // Emptied first, so a slot beyond the applicant's last trait doesn't keep the previous
    // applicant's picture or tooltip.
    picture.image.clear();
    picture.setTooltip(String());
    Trait *t = TraitAt(*a, i);
    if (!t) continue;
    if (t->hidden) {
      picture.image = CacheRef<Image>(AssetIds::Image::chrTrait_hidden);
      picture.setTooltip(String(u"Hidden"));
    } else {
      picture.image = t->icon;
      picture.setTooltip(t->description());
    }
  }
  Int hidden = -1;
  namespace I = AssetIds::Image;
  get<Button>(u"btn_discover", GO_BUTTON).image =
      CacheRef<Image>(ShownHidden(*a, hidden) ? I::workerOffer_discover_active : I::workerOffer_discover_spent);
  // One flag drives both buttons: cards and wheel share a single attempt per applicant.
  for (const Char *name : {u"btn_persuade", u"btn_wheel"})
    get<Button>(name, GO_BUTTON).image =
        CacheRef<Image>(a->persuaded ? I::workerOffer_persuade_spent : I::workerOffer_persuade_active);
  // The total can exceed the price: with 12 gossips this reads "12/5".
  counter->set(String() + tavernState.gossipPolitical + u"/5");
}

void GUI_WorkerOffer::drawEffect() { tween.update(); }

void GUI_WorkerOffer::close() {
  ClickSound();
  hide();
}

void GUI_WorkerOffer::persuade() {
  WannabeWorker *a = applicant();
  if (!a || a->persuaded || tween.isRunning()) return;
  ClickSound();
  // The mode gets the id, and the optional hook the applicant, before the switch. The persuaded
  // flag isn't set here; open with markUsed or showPersuasionResult does that.
  modeCards.applicant = a->id;
  if (persuasionHooks.startCards) persuasionHooks.startCards(*a);
  setMode(ModeId::Cards);
}

void GUI_WorkerOffer::spinWheel() {
  WannabeWorker *a = applicant();
  if (!a || a->persuaded || tween.isRunning()) return;
  ClickSound();
  modeWheel.start(*a);
  setMode(ModeId::Wheel);
}

void GUI_WorkerOffer::discover() {
  WannabeWorker *a = applicant();
  Int j = -1;
  // Only a trait the window shows is revealed: a seventh stays hidden and costs nothing.
  if (!a || tavernState.gossipPolitical < DiscoverCost || !ShownHidden(*a, j) || tween.isRunning()) return;
  ClickSound();
  tavernState.gossipPolitical -= DiscoverCost;
  Vec2 from;
  if (GuiObj *gi2 = guiHud.find(u"gi2", GO_IMAGE)) {
    const Rect r = gi2->screenRect();
    from = Vec2(r.min.x, r.max.y);
  }
  const Rect to = get(Named(u"trait", j)(), GO_IMAGE).screenRect();
  CacheRef<Image> icon(AssetIds::Image::icon_gossip2);
  // The refresh handed to the flight repaints slot, counter and buttons; until it runs, this
  // window still shows the trait as hidden, although the flag below is cleared at once. It finds
  // the applicant by id again, so it copes with one who has left.
  tween.start(icon.get(), from, to.center(), [] { guiWorkerOffer.refresh(); }, 0.09f, 1.5f, 4.0f, 0.04f, 0.5f);
  a->traits[j].hidden = 0;
  // The hiring window may show the same applicant and doesn't wait for the flight.
  if (gameWindow(W::GUI_WorkerHire).created) guiWorkerHire.showSelected();
}

void GUI_WorkerOffer::hire() {
  WannabeWorker *a = applicant();
  if (!a) return;
  // The job market's hire plays the click, takes the applicant out of the pool and refreshes
  // the hiring window; an applicant that yields no worker stays.
  if (!hireApplicant(a)) return;
  applicantId.zero();
  hide();
}

void GUI_WorkerOffer::release() {
  counter = nullptr;
  arrowUp.clear();
  arrowDown.clear();
  // Drops the flying picture and both running marks, so a flight cut short doesn't go on in a
  // window created again.
  tween.image.clear();
  tween.flying = tween.popping = 0;
}

// The hiring offers ---------------------------------------------------------------------------

namespace {
// Ties a button name to a profession key. The button numbers have gaps, so a table takes the place
// of a counting loop.
struct ProfessionButton {
  const Char *button, *profession;
};
const ProfessionButton ProfessionButtons[] = {
    {u"w1", u"laborer"}, {u"w3", u"waiter"}, {u"w4", u"cook"}, {u"w5", u"guard"}, {u"w7", u"croupier"},
};
}  // namespace

void GUI_HireOffers::create() {
  release();
  loadFile(AssetIds::Gui::HireOffers);
  Window &root = get<Window>(u"", GO_WINDOW);
  root.buttons[2].func(closeWindowCallback, this);
  root.buttons[2].show();
  refresh();
  get<Button>(u"R_next", GO_BUTTON).func([](void *) { guiHireOffers.next(); });
  get<Button>(u"R_prev", GO_BUTTON).func([](void *) { guiHireOffers.previous(); });
  get<Button>(u"hire", GO_BUTTON).func([](void *) { guiHireOffers.hire(); });
  for (const ProfessionButton &p : ProfessionButtons) {
    Button &b = get<Button>(p.button, GO_BUTTON);
    b.mode = BUTTON_TOGGLE;
    // The key's address itself is the callback data; it points at a string literal, which lasts as
    // long as the program.
    b.func([](void *key) { guiHireOffers.choose(static_cast<const Char *>(key)); },
           const_cast<Char *>(p.profession));
  }
  get<Button>(u"w0", GO_BUTTON).set(true, QUIET);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// Makes the table's toggles act as a radio group: the button whose key equals profession goes on,
// the others off. QUIET matters, as choose is these buttons' own callback and would otherwise be
// called again from here. The page number is left for refresh to check.
void GUI_HireOffers::choose(const Char *profession) {
  text = profession;
  for (const ProfessionButton &p : ProfessionButtons)
    get<Button>(p.button, GO_BUTTON).set(Compare(p.profession, profession, true) == 0, QUIET);
  refresh();
}

void GUI_HireOffers::refresh() {
  offers.clear();
  const Profession *profession = scenario.professions.find(text);
  get<Text>(u"prof", GO_TEXT).set(profession ? profession->title : String());
  // Collects positions in jobApplicants, highest first: with waiter, cook, waiter and text
  // "waiter", offers becomes {2, 0}. The positions hold only until the pool changes, so refresh
  // has to follow a hire.
  for (Int i = jobApplicants.count() - 1; i >= 0; --i)
    if (Equal(jobApplicants[i].professionKey, text)) offers.add(i);
  const Bool paging = offers.count() > 1;
  for (const Char *name : {u"R_next", u"R_prev"}) {
    GuiObj &b = get(name, GO_BUTTON);
    if (paging) b.show();
    else b.hide();
  }
  Text &name = get<Text>(u"nameR", GO_TEXT), &gender = get<Text>(u"gender", GO_TEXT),
       &salary = get<Text>(u"salary", GO_TEXT);
  if (!offers.count()) {
    name.set(String(u"None"));
    gender.set(String());
    salary.set(String());
    for (Int i = 1; i <= 6; ++i) {
      Text &t = get<Text>(Named(u"t", i)(), GO_TEXT);
      t.set(String());
      t.setTooltip(String());
    }
    return;
  }
  // A shorter list can leave number past its end: with two offers left, 2 goes back to 0 and 1
  // stays.
  if (number > offers.count() - 1) number = 0;
  WannabeWorker &a = jobApplicants[offers[number]];
  name.set(a.name);
  gender.set(String(a.male ? u"Gender: Male" : u"Gender: Female"));
  for (Int i = 1; i <= 6; ++i) {
    Text &t = get<Text>(Named(u"t", i)(), GO_TEXT);
    // Slots are counted from 1 and traits from 0. TraitAt gives null past the last trait, which
    // blanks the remaining slots.
    Trait *trait = TraitAt(a, i - 1);
    t.set(trait ? trait->displayName() : String());
    t.setTooltip(trait ? trait->description() : String());
  }
  salary.set(String(u"Salary: ") + a.salary);
}

void GUI_HireOffers::next() {
  // Wraps round: with three offers, 2 becomes 3 and then 0.
  if (++number >= offers.count()) number = 0;
  refresh();
}

void GUI_HireOffers::previous() {
  // Wraps the other way: with three offers, 0 becomes -1 and then 2.
  if (--number < 0) number = offers.count() - 1;
  refresh();
}

void GUI_HireOffers::hire() {
  if (!offers.count() || number >= offers.count()) return;
  // The job market's hire makes the worker and takes the applicant out of the pool; the position
  // stays, showing whoever the rebuilt list holds there.
  hireApplicant(&jobApplicants[offers[number]]);
  refresh();
}

void GUI_HireOffers::release() {
  offers.freeAll();
  // A window created again starts at the first offer; the profession held in text is kept.
  number = 0;
}
