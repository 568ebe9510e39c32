// The guest card, which follows one live guest, and the guest list of every visiting guest.
#include <cmath>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/core/text.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/characters/guest.h"
#include "game/characters/resident.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/base/game_log.h"
#include "game/gui/window_shape.h"
#include "game/objects/display_lookups.h"
#include "game/world/local_map.h"
#include "game/world/location.h"

// The list columns read fields of the rows in place.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;
using W = GameWindowId;

// The position in this array is the group's number throughout the guest list: filters[i] and
// button w(i+1) belong to entry i, and the GLperson tooltips are listed in the same order.
// Reordering one without the others makes a button filter a different group than its tooltip
// tells.
const Char *const GuestGroupKeys[5] = {u"Distressed", u"Townfolks", u"Nobles", u"Outlaws", u"Travelers"};

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
// Joins an element name from a prefix and a number, so Named(u"b", 3) gives "b3". Callers take the
// character pointer from a temporary String, which lives only to the end of that statement, so the
// pointer must not be kept.
String Named(const Char *prefix, Int n) { return String(prefix) + n; }


// The resident of a guest for a field that must come from it: a missing one is told in the log.
Resident *ResidentFor(Guest &guest) {
  if (Resident *r = guest.validResident()) return r;
  LogWarning(String(u"NULL POINTER ERROR"));
  return nullptr;
}

// The window pointer is followed only once the created flag is set, so this may be called before
// the other window has been built.
void HideIfBuilt(W id) {
  if (gameWindow(id).created) gameWindow(id).window->hide();
}
}  // namespace

// The guest card -------------------------------------------------------------------------------

CacheRef<Image> GUI_Guest::nationEmblem(const String &nation) { return regionIcon(nation); }

// Builds the card once from its gui file, binds the lists to it and leaves it hidden. Everything a
// former build left in the lists is released first, so create can run again.
void GUI_Guest::create() {
  release();
  {
    // The braces end this object's life right after loadFile, so it is in force only while the
    // file's controls are made.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Guest);
  }
  Window &main = get<Window>(u"main", GO_WINDOW);
  main.buttons[2].func([](void *) { guiGuest.hide(); });
  main.buttons[2].show();

  // Columns find their value by byte offset and size within a row, so a field whose type changes
  // in ListElm needs its column changed as well.
  const ListColumn needColumns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.15f, String(u"Icon")),
  };
  // Icons side by side: a heading over them would stand over the first alone.
  list.create().setColumns(needColumns, 1, true);
  get(u"n", GO_REGION).add(list);
  list.setTooltipMember(Int(offsetof(ListElm, text)));
  list.setImageColorMember(Int(offsetof(ListElm, colour)));
  list.setLayoutFlag(LIST_FLOW);
  // A tile of the column's width whatever the icon's pixel size: an icon of 660 pixels at 1/4400
  // fills it, a smaller one is fitted inside instead of shrinking to a dot.
  list.imageSize(Vec2(0.15f, 0.15f), 0, Rect(0, 0, 0, 0));

  get<Button>(u"watch", GO_BUTTON).func([](void *) { guiGuest.toggleWatch(); });
  get<Button>(u"debug", GO_BUTTON).func([](void *) { guiGuest.showDebug(); });
  get<Button>(u"close", GO_BUTTON).func([](void *) { guiGuest.hide(); });
  // The tab number travels inside the callback's pointer argument and is cast back there; it is
  // never dereferenced. Button b3 thus calls showTab(3).
  for (Int t = 1; t <= 5; ++t)
    get<Button>(Named(u"b", t)(), GO_BUTTON).func([](void *tab) { guiGuest.showTab(Int(reinterpret_cast<intptr_t>(tab))); },
                                                  reinterpret_cast<void *>(intptr_t(t)));

  const ListColumn moodColumns[] = {
      ListColumn(MEMBER_STRING, offsetof(Mood, text), sizeof(String), 0.5f, String(u"Name")),
      ListColumn(MEMBER_INT, offsetof(Mood, value), sizeof(Int), 0.15f, String(u"Bonus")),
  };
  moodList.create().setColumns(moodColumns, 2, false);
  get(u"moods", GO_REGION).add(moodList);
  // The bonus column goes through a function that casts the row back to Impression and converts
  // its value to Int before making text of it, where the mood list reads its Int field directly.
  const ListColumn impressionColumns[] = {
      ListColumn(MEMBER_STRING, offsetof(Impression, text), sizeof(String), 0.6f, String(u"Name")),
      ListColumn().create([](const void *i) { return String() + Int(static_cast<const Impression *>(i)->value); }, 0.1f,
                          String(u"Bonus")),
  };
  impressionList.create().setColumns(impressionColumns, 2, false);
  get(u"impresions", GO_REGION).add(impressionList);
  impressionList.elmHeight(0.075f);
  impressionList.textSize(0.035f);

  // Every element the card fills, so that a file without one stops the program here.
  for (const Char *name : {u"bg", u"basic", u"mood", u"skills", u"tenant", u"stats", u"close"}) get(name, GO_WINDOW);
  for (const Char *name : {u"icon", u"faction", u"mood", u"advert", u"watch", u"reg", u"nation"}) get(name, GO_IMAGE);
  for (const Char *name : {u"name", u"from", u"reg"}) get(name, GO_TEXT);
  for (Int k = 1; k <= 9; ++k) {
    get(Named(u"n", k)(), GO_PROGRESS);
    get(Named(u"n", k)(), GO_IMAGE);
  }
  for (Int k = 1; k <= 6; ++k) get(Named(u"t", k)(), GO_IMAGE);
  for (Int k = 1; k <= 5; ++k) {
    get(Named(u"item", k)(), GO_IMAGE);
    get(Named(u"at", k)(), GO_IMAGE);
    get(Named(u"ic", k)(), GO_IMAGE);
  }
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  // With no guest set this returns at once; a guest kept from before a rebuild has its details
  // filled in again. Either way the card ends up closed below.
  refresh();
  open_ = 0;
  GuiObjs::hide();
}

// The table holds keys rather than texts, so each call looks the words up afresh and can be
// repeated when the texts change.
void GUI_Guest::setTexts() {
  static const struct {
    const Char *element, *key;
  } texts[] = {
      {u"moodT", u"gui.GuestMoodT"_tk},         {u"groupT", u"gui.GuestGroupT"_tk},     {u"traitsT", u"gui.GuestTraitsT"_tk},
      {u"from", u"gui.GuestFromT"_tk},          {u"needsT", u"gui.GuestNeedsT"_tk},     {u"opinionsT", u"gui.GuestOpinionsT"_tk},
      {u"tenantT", u"gui.GuestTenantT"_tk},     {u"impresT", u"gui.GuestImpresT"_tk},   {u"skillsT", u"gui.GuestSkillsT"_tk},
      {u"goldSpend", u"gui.GuestGoldSpend"_tk}, {u"visitsT", u"gui.GuestVisitsT"_tk},   {u"opinionT", u"gui.GuestOpinionT"_tk},
      {u"treatmentT", u"gui.GuestTreatmentT"_tk}, {u"inventoryT", u"gui.GuestInventoryT"_tk},
  };
  for (const auto &t : texts) get<Text>(t.element, GO_TEXT).code(Lang(t.key));
}

// Places every part relative to the top left corner of bg. As y grows upwards, the offsets are
// subtracted from the top. It runs on each update, so the parts follow bg when that moves.
void GUI_Guest::layout() {
  const Rect bg = get(u"bg", GO_WINDOW).rect_;
  const Flt left = bg.min.x, top = bg.max.y;
  get(u"main", GO_WINDOW).moveLeftTopTo(Vec2(left + 0.028f, top - 0.05f));
  // The five panels take the same spot, since showTab leaves just one of them visible.
  for (const Char *panel : {u"basic", u"mood", u"skills", u"tenant", u"stats"})
    get(panel, GO_WINDOW).moveLeftTopTo(Vec2(left + 0.028f, top - 0.4f));
  for (Int k = 1; k <= 5; ++k) {
    GuiObj &icon = get(Named(u"ic", k)(), GO_IMAGE);
    // Tab icons stand in a column 0.14 apart: the first is 0.25 below the top, the third 0.25 +
    // 0.14 * 2 = 0.53. Each button is then set from its icon's rectangle, so the icon must be
    // moved first.
    icon.moveLeftTopTo(Vec2(left + 0.818f, top - 0.25f - 0.14f * Flt(k - 1)));
    get(Named(u"b", k)(), GO_BUTTON).moveLeftTopTo(Vec2(icon.rect_.min.x + 0.03f, icon.rect_.max.y - 0.02f));
  }
  get(u"close", GO_WINDOW).moveLeftTopTo(Vec2(left + 0.698f, top));
  keepOverFrame(*this, {u"main", u"basic", u"mood", u"skills", u"tenant", u"stats", u"close"});
}

// Shows the panel of one tab and presses its button alone. The array gives the meaning of the
// numbers: 2 is stats and 4 is tenant, an order that differs from the panel lists in open and
// layout. A number outside 1 to 5 hides all the panels.
void GUI_Guest::showTab(Int tab) {
  static const Char *const panels[5] = {u"basic", u"stats", u"mood", u"tenant", u"skills"};
  for (Int t = 1; t <= 5; ++t) {
    GuiObj &panel = get(panels[t - 1], GO_WINDOW);
    t == tab ? panel.show() : panel.hide();
    // These buttons have showTab as their own callback, which is why the state is set with QUIET
    // here.
    get<Button>(Named(u"b", t)(), GO_BUTTON).set(t == tab, QUIET);
  }
}

// Shows the card for the guest already set, after hiding the room, object and worker windows. The
// whole card is shown first and the unwanted parts are hidden afterwards; in the other order the
// show would bring them back.
void GUI_Guest::open() {
  HideIfBuilt(W::GUI_Room);
  HideIfBuilt(W::GUI_Object);
  if (gameWindow(W::GUI_Worker).created) guiWorker.hide();
  GuiObjs::show();
  for (const Char *panel : {u"mood", u"tenant", u"stats", u"skills"}) get(panel, GO_WINDOW).hide();
  // The tabs for stats and mood lose both button and icon for every guest, so a user reaches at
  // most tabs 1, 4 and 5.
  for (const Char *name : {u"b2", u"b3"}) get(name, GO_BUTTON).hide();
  for (const Char *name : {u"ic2", u"ic3"}) get(name, GO_IMAGE).hide();
  const Guest *g = guest.get();
  // A negative rentedRoom means no room, while room 0 is a real one. Only a guest with a room gets
  // the tenant and skills tabs.
  const Bool tenant = g && g->rentedRoom >= 0;
  for (const Char *name : {u"b4", u"b5"}) tenant ? get(name, GO_BUTTON).show() : get(name, GO_BUTTON).hide();
  for (const Char *name : {u"ic4", u"ic5"}) tenant ? get(name, GO_IMAGE).show() : get(name, GO_IMAGE).hide();
  open_ = 1;
}

// Copies the guest's present state into the controls, anew on each update. Without a guest it
// returns and leaves the controls as they were, so update has to close the card itself.
void GUI_Guest::refresh() {
  Guest *g = guest.get();
  if (!g) return;
  get<Text>(u"name", GO_TEXT).set(g->name());
  get<GuiImage>(u"icon", GO_IMAGE).image = g->icon;
  if (SocialGroup *group = g->socialGroup()) {
    GuiImage &faction = get<GuiImage>(u"faction", GO_IMAGE);
    faction.image = group->icon;
    faction.setTooltip(group->title);
  }
  GuiImage &mood = get<GuiImage>(u"mood", GO_IMAGE);
  mood.image = moodIcon(g->mood);
  mood.setTooltip(moodText(g->mood));
  GuiImage &advert = get<GuiImage>(u"advert", GO_IMAGE);
  if (g->fromAdvert) advert.image = AssetIds::Image::mark_advert;
  else advert.image.clear();

  // The resident can be missing while the guest is valid. Each later use of r therefore tests it
  // and falls back to a cleared picture, an empty text or a hidden mark.
  Resident *r = ResidentFor(*g);
  GuiImage &watch = get<GuiImage>(u"watch", GO_IMAGE);
  if (r && r->watched) watch.image = AssetIds::Image::mark_watch;
  else watch.image.clear();

  rows.clear();
  // Walks from the back, so the newest entry at the end of the array comes first. Needs A, B and C
  // with B satisfied give the rows C, A; a need already ordered stays in the list but is tinted
  // grey.
  for (Int i = g->needs.count() - 1; i >= 0; --i) {
    const Need &need = g->needs[i];
    if (need.satisfied) continue;
    ListElm &row = rows.New();
    row.image = need.icon;
    row.text = need.text;
    row.colour = need.ordered ? Color(128, 128, 128, 255) : Color(255, 255, 255, 255);
  }
  // The list reads these rows in place, so they are kept in a member that outlives this call.
  list.setData(rows, MemPtr<Bool>(), true);

  const Bool patron = r && r->patron;
  // The text and the image share the name reg and are told apart by kind only, so both have to be
  // switched.
  for (Byte kind : {Byte(GO_TEXT), Byte(GO_IMAGE)}) patron ? get(u"reg", kind).show() : get(u"reg", kind).hide();
  moodList.setData(g->moods, MemPtr<Bool>(), true);
  impressionList.setData(g->impressions, MemPtr<Bool>(), true);

  get<GuiImage>(u"nation", GO_IMAGE).image = r ? nationEmblem(r->nation) : CacheRef<Image>();
  Text &from = get<Text>(u"from", GO_TEXT);
  // Emptied first, so a guest whose resident or home place is not found does not keep the previous
  // guest's home.
  from.set(String());
  if (r)
    if (Location *home = scenario.localMap.findLocation(r->homePlace)) from.set(home->name());

  showTraitPictures(*this, u"t", 6, g->traits);
  for (Int k = 1; k <= 5; ++k) {
    GuiImage &item = get<GuiImage>(Named(u"item", k)(), GO_IMAGE);
    // Slots count from 1 and the inventory from 0. With two items, item1 and item2 are filled and
    // the other three cleared of what an earlier guest carried; items past the fifth are not
    // shown.
    if (k <= g->inventory.count()) item.image = g->inventory[k - 1].icon;
    else item.image.clear();
  }

  // The rest fills the tenant and skills panels, whose tabs open hides for a guest without a room,
  // so their old contents can stay.
  if (g->rentedRoom < 0) return;
  Memc<Need> &needs = g->requirements.needs;
  for (Int k = 1; k <= 9; ++k) {
    Progress &bar = get<Progress>(Named(u"n", k)(), GO_PROGRESS);
    GuiImage &icon = get<GuiImage>(Named(u"n", k)(), GO_IMAGE);
    if (k > needs.count()) {
      bar.hide();
      icon.image.clear();
      continue;
    }
    bar.show();
    // A weight of 40 fills the bar, since 40 * 0.025 = 1; 20 gives half. Heavier weights stay at
    // full and negative ones at empty.
    bar.set(Min(Max(needs[k - 1].weight * 0.025f, 0.0f), 1.0f));
    icon.image = needs[k - 1].icon;
  }
  // The five attributes as number pictures: strength, dexterity, intelligence, charisma, endurance.
  const Flt *attributes = r ? residentStats(*g) : nullptr;
  for (Int k = 1; k <= 5; ++k) {
    GuiImage &at = get<GuiImage>(Named(u"at", k)(), GO_IMAGE);
    // The conversion drops the fraction, so an attribute of 7.9 shows the picture for 7.
    if (attributes) at.image = levelIcon(Int(attributes[k - 1]));
    else at.image.clear();
  }
}

void GUI_Guest::update() {
  if (!guest.valid()) {
    // The guest has left: the card closes rather than show a stranger.
    hide();
    return;
  }
  refresh();
  layout();
}

void GUI_Guest::hide() {
  open_ = 0;
  GuiObjs::hide();
}

void GUI_Guest::toggleWatch() {
  Guest *g = guest.get();
  if (!g) return;
  // The flag lives in the resident, not in the card, so it outlasts the card; the refresh below
  // makes the mark follow at once.
  if (Resident *r = ResidentFor(*g)) r->watched ^= 1;
  refresh();
}

void GUI_Guest::showDebug() {
  if (Guest *g = guest.get()) GUI_DevGuestLikes::showDebug(g);
}

// The order matters: refresh and open both read the guest, open to decide on the tenant tabs, and
// showTab must come last because open shows and hides whole groups of parts without setting the
// tab buttons.
void GUI_Guest::showFor(Guest &shown) {
  guest.set(&shown);
  refresh();
  open();
  showTab(1);
}

void GUI_Guest::release() {
  // The list is emptied before the rows it reads are freed. The rows of the other two lists belong
  // to the guest, so here they are only let go of.
  list.clear();
  moodList.clear();
  impressionList.clear();
  rows.freeAll();
}

// The guest list ------------------------------------------------------------------------------

Bool GUI_GuestList::passes(const String &groupKey, const Byte f[5]) {
  // A group passes when its own filter is on: with only f[2] set, just Nobles pass. A key that is
  // none of the five fails whatever the filters are, and with all filters off nothing passes.
  for (Int i = 0; i < 5; ++i)
    if (f[i] && Equal(groupKey, GuestGroupKeys[i], false)) return true;
  return false;
}

void GUI_GuestList::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::GuestList);
  }
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.15f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.3f, String(u"name")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image2), sizeof(CacheRef<Image>), 0.15f, String(u"Job")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image3), sizeof(CacheRef<Image>), 0.15f, String(u"Mood")),
  };
  list.create().setColumns(columns, 4, false);
  get(u"n", GO_REGION).add(list);
  list.setTooltipMember(Int(offsetof(ListElm, text2)));
  list.elmHeight(0.075f);
  list.textSize(0.035f);
  list.func([](void *) { guiGuestList.onSelect(); });
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"details", GO_BUTTON).func([](void *) { guiGuestList.details(); });
  get<Button>(u"locate", GO_BUTTON).func([](void *) { guiGuestList.locate(); });
  for (Int i = 0; i < 5; ++i) {
    Button &b = get<Button>(Named(u"w", i + 1)(), GO_BUTTON);
    b.mode = BUTTON_TOGGLE;
    // The callback carries the index from 0 while the element names count from 1, so w1 sends 0;
    // onFilter adds the 1 back.
    b.func([](void *index) { guiGuestList.onFilter(Int(reinterpret_cast<intptr_t>(index))); },
           reinterpret_cast<void *>(intptr_t(i)));
    // The buttons start pressed to agree with the filters, which are all set to 1 further down.
    // The two starting states must be changed together.
    b.set(true, QUIET);
  }
  for (const Char *name : {u"name", u"desc", u"title", u"traitsT"}) get(name, GO_TEXT);
  for (const Char *name : {u"icon", u"mood", u"nation"}) get(name, GO_IMAGE);
  for (Int k = 1; k <= 4; ++k) get(Named(u"t", k)(), GO_IMAGE);
  get(u"bg", GO_WINDOW);
  get(u"CloseWindow", GO_WINDOW);
  for (Byte &f : filters) f = 1;
  selected = TulRef<Guest>();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  refreshDetails();
  hide();
}

void GUI_GuestList::setTexts() {
  get<Text>(u"title", GO_TEXT).code(Lang(u"gui.GLtitle"_tk));
  get<Text>(u"traitsT", GO_TEXT).code(Lang(u"gui.GLtraitsT"_tk));
  static const Char *const Groups[5] = {u"gui.GLperson1"_tk, u"gui.GLperson2"_tk, u"gui.GLperson3"_tk,
                                        u"gui.GLperson4"_tk, u"gui.GLperson5"_tk};
  for (Int i = 1; i <= 5; ++i) get(Named(u"w", i)(), GO_BUTTON).setTooltip(langTexts.get(String(Groups[i - 1]), false));
  get(u"details", GO_BUTTON).setTooltip(Lang(u"gui.GLdetails"_tk));
  get(u"locate", GO_BUTTON).setTooltip(Lang(u"gui.GLlocate"_tk));
}

void GUI_GuestList::open() {
  HideIfBuilt(W::GUI_Room);
  if (gameWindow(W::GUI_Worker).created) guiWorker.hide();
  show();
  refresh();
}

// Rebuilds the rows from the live guests on each update, so arrivals, departures and moods show
// without any notice. Residents not marked as visiting are left out altogether.
void GUI_GuestList::refresh() {
  rows.clear();
  shown.clear();
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    Guest &g = Guests[i];
    Resident *r = g.validResident();
    if (!r || !r->visiting) continue;
    ListElm &row = rows.New();
    row.text = g.name();
    row.image = g.icon;
    // The resident's name is what onSelect later uses to find the guest behind a row.
    row.key = r->name;
    const SocialGroup *group = g.socialGroup();
    if (group) row.image2 = group->icon;
    row.image3 = moodIcon(g.mood);
    // Each row needs exactly one entry here, in the same order; the skip above comes before both,
    // which keeps them in step. A filtered guest keeps its row but is marked hidden, and one
    // without a social group stays hidden under any filter.
    shown.add(group && passes(group->key, filters));
  }
  list.setData(rows, shown, true);
}

void GUI_GuestList::onSelect() {
  selected = TulRef<Guest>();
  // The cursor counts visible rows, so it is mapped back to the data row. With the first row
  // filtered out, cursor 0 stands for the second.
  const ListElm *row = list.visToData(list.cursor);
  if (!row) return;
  // The search runs from the back and keeps the last match: the one nearest the front.
  for (Int i = Guests.count() - 1; i >= 0; --i) {
    Resident *r = Guests[i].validResident();
    if (r && r->name == row->key) selected.set(&Guests[i]);
  }
  if (selected.valid()) refreshDetails();
}

// Fills the details from the selected guest. It runs on a selection and not on each update, so the
// texts and pictures show the guest as it was when picked.
void GUI_GuestList::refreshDetails() {
  Guest *g = selected.get();
  if (!g) return;
  get<Text>(u"name", GO_TEXT).set(g->name());
  get<Text>(u"desc", GO_TEXT).set(g->description);
  get<GuiImage>(u"icon", GO_IMAGE).image = g->icon;
  GuiImage &mood = get<GuiImage>(u"mood", GO_IMAGE);
  mood.image = moodIcon(g->mood);
  mood.setTooltip(moodText(g->mood));
  GuiImage &nation = get<GuiImage>(u"nation", GO_IMAGE);
  const Resident *r = g->validResident();
  const String key = r ? r->nation : String();
  nation.image = GUI_Guest::nationEmblem(key);
  nation.setTooltip(String(u"Nation: ") + key);
  for (Int k = 1; k <= 4; ++k) {
    GuiImage &t = get<GuiImage>(Named(u"t", k)(), GO_IMAGE);
    // Unused slots lose both picture and tooltip, or a guest with two traits would show the third
    // and fourth of the one before.
    if (k > g->traits.count()) {
      t.image.clear();
      t.setTooltip(String());
      continue;
    }
    Trait &trait = g->traits[k - 1];
    t.image = trait.iconImage();
    t.setTooltip(trait.description());
  }
}

void GUI_GuestList::update() {
  followCloseWindow(*this, u"CloseWindow", 0.77f);
  refresh();
}

void GUI_GuestList::onFilter(Int index) {
  // Takes the button's state after the click rather than flipping the filter, so the two cannot
  // drift apart. The index must be 0 to 4, as create hands it out.
  filters[index] = get<Button>(Named(u"w", index + 1)(), GO_BUTTON).on ? 1 : 0;
  refresh();
}

void GUI_GuestList::details() {
  // The selection is a reference that may have lost its guest since the click, so it is resolved
  // again here, and nothing happens when it is gone.
  Guest *g = selected.get();
  if (g && gameWindow(W::GUI_Guest).created) guiGuest.showFor(*g);
}

void GUI_GuestList::locate() {
  if (Guest *g = selected.get()) gameCamera.setFollowTarget(TulRef<TulObject>(g), 1);
}

void GUI_GuestList::release() {
  // The list lets go of the rows and the visibility flags before their memory is freed.
  list.clear();
  rows.freeAll();
  shown.freeAll();
}
