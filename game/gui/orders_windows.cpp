// The guests' orders and the patron groups: two windows that share a tab bar with the guest list.
#include <cmath>
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/ai/task.h"
#include "game/characters/character.h"
#include "game/characters/resident.h"
#include "game/content/scenario.h"
#include "game/base/game_camera.h"
#include "game/base/game_clock.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/objects/display_lookups.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;
using W = GameWindowId;

namespace {
String Named(const Char *prefix, Int n) { return String(prefix) + n; }

// The patron toggles' groups, in the toggles' order.
const Char *const PatronGroups[5] = {u"distressed", u"townfolks", u"nobles", u"travelers", u"outlaws"};

// Wires the frame's third button to the shared close callback with the window as its argument, and
// shows that button.
void BindFrameClose(GuiObjs &window) {
  Window &bg = window.get<Window>(u"bg", GO_WINDOW);
  bg.buttons[2].func(closeWindowCallback, &window);
  bg.buttons[2].show();
}

void ToGuestList(void *window) {
  // Serves both windows, so the one to hide arrives as the argument. The guest list opens only if
  // it has been created.
  static_cast<GuiObjs *>(window)->hide();
  if (gameWindow(W::GUI_GuestList).created) guiGuestList.open();
}

// A reference that leads to no object gives an empty string, so the details clear that line
// instead of keeping the name from the order shown before.
String NameOf(const TulRef<TulObject> &ref) {
  const TulObject *o = ref.get();
  return o ? o->name() : String();
}
}  // namespace

void layoutOrdersTabBar(GuiObjs &window) {
  static const struct {
    const Char *name;
    Byte kind;
    Flt x, y;
  } places[] = {
      {u"bg", GO_WINDOW, -1.1f, -0.8f},  {u"bg", GO_IMAGE, -1.18f, -0.75f}, {u"ics1", GO_IMAGE, -1.32f, -1.23f},
      {u"ics2", GO_IMAGE, -1.32f, -1.38f}, {u"ics3", GO_IMAGE, -1.32f, -1.53f}, {u"sb1", GO_BUTTON, -1.24f, -1.25f},
      {u"sb2", GO_BUTTON, -1.24f, -1.4f}, {u"sb3", GO_BUTTON, -1.24f, -1.55f},
  };
  // Places are offsets from the point (D.half.x, D.half.y), so the bar follows the screen's size.
  // With a half size of 1.6 by 1.0, sb1 lands at 0.36, -0.25. A control the window lacks is
  // skipped, which lets windows with different parts share the table.
  for (const auto &p : places)
    if (GuiObj *o = window.find(p.name, p.kind)) o->moveLeftTopTo(Vec2(D.half.x + p.x, D.half.y + p.y));
}

// The orders -----------------------------------------------------------------------------------

void GUI_Orders::create() {
  // A repeated create must first detach the list from the controls of the earlier load, which
  // loadFile is about to replace.
  release();
  {
    // The inner block limits this object to the load: it exists while loadFile runs and is
    // destroyed before the controls are set up.
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Orders);
  }
  // The list reads these members straight out of each Order by offset, so type, offset and size
  // must agree with the member, and the count passed to setColumns with the number of entries.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Order, icon), sizeof(CacheRef<Image>), 0.08f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(Order, name), sizeof(String), 0.4f, String(u"Order")),
      ListColumn(MEMBER_STRING, offsetof(Order, text2), sizeof(String), 0.19f, String(u"Status")),
      ListColumn(MEMBER_INT, offsetof(Order, price), sizeof(Int), 0.09f, String(u"Price")),
      ListColumn(MEMBER_IMAGE_REF, offsetof(Order, qualityIcon), sizeof(CacheRef<Image>), 0.05f, String(u"Quality")),
  };
  list.create().setColumns(columns, 5, false);
  get(u"", GO_REGION).add(list);
  list.elmHeight(0.08f);
  list.textSize(0.035f);
  // The callbacks without an argument reach the window through the global guiOrders, so this class
  // works only as that one instance.
  list.func([](void *) { guiOrders.onSelect(); });
  BindFrameClose(*this);
  get<Button>(u"find", GO_BUTTON).func([](void *) { guiOrders.find(); });
  get<Button>(u"sb1", GO_BUTTON).func(ToGuestList, this);
  get<Button>(u"sb2", GO_BUTTON).func([](void *) {
    guiOrders.hide();
    if (gameWindow(W::GUI_OrdersGroups).created) guiOrdersGroups.open();
  });
  for (const Char *name : {u"status", u"orderName", u"gold", u"q", u"time", u"orderG", u"workerN", u"workerC", u"workerS"})
    get(name, GO_TEXT);
  get(u"icon", GO_IMAGE);
  fill();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

// The selection is kept as an id and looked up on each call, because orders can leave the list.
// The returned pointer is for immediate use, not for keeping across changes to orderList.
Order *GUI_Orders::selected() const {
  if (!selectedId.valid()) return nullptr;
  for (Int i = 0; i < orderList.count(); ++i)
    if (orderList[i].id == selectedId) return &orderList[i];
  return nullptr;
}

void GUI_Orders::open() {
  show();
  fill();
}

void GUI_Orders::fill() {
  // The status column shows text2, which is only a stored copy, so it is rewritten for every order
  // before the list gets the data.
  for (Int i = 0; i < orderList.count(); ++i) orderList[i].text2 = Order::statusText(orderList[i]);
  list.setData(orderList, MemPtr<Bool>(), true);
  // An order that has left the list takes the selection with it.
  if (selectedId.valid() && !selected()) {
    selectedId.zero();
    list.cursor = -1;
  }
}

void GUI_Orders::onSelect() {
  // The cursor counts rows as displayed, so visToData finds the order behind it. No row means no
  // selection, and fillDetails then returns early.
  const Order *o = list.visToData(list.cursor);
  if (o) selectedId = o->id;
  else selectedId.zero();
  fillDetails();
}

void GUI_Orders::fillDetails() {
  Order *o = selected();
  if (!o) return;
  get<Text>(u"status", GO_TEXT).set(String(u"Status:") + Order::statusText(*o));
  get<Text>(u"orderName", GO_TEXT).set(o->name);
  get<GuiImage>(u"icon", GO_IMAGE).image = o->icon;
  get<Text>(u"gold", GO_TEXT).set(String(u"Price:") + o->price);
  static const Char *const qualities[4] = {u"Quality: ", u"Quality: Bad", u"Quality: Normal", u"Quality: Great"};
  // The test keeps the index inside the four labels; quality 0 shows the bare label without a
  // grade.
  if (o->quality >= 0 && o->quality <= 3) get<Text>(u"q", GO_TEXT).set(String(qualities[o->quality]));
  // A closed order has a fixed span and an open one keeps ageing. Placed at 30.5 and closed at 32,
  // it shows 1.5; still open when the clock reads 34, it shows 3.5.
  const Flt age = o->closed ? o->endTime - o->time : Flt(gameClock.totalHours) - o->time;
  get<Text>(u"time", GO_TEXT).set(String(u"Time: ") + timeSpanText(age));
  get<Text>(u"orderG", GO_TEXT).set(NameOf(o->guest));
  get<Text>(u"workerN", GO_TEXT).set(NameOf(o->taker));
  get<Text>(u"workerC", GO_TEXT).set(NameOf(o->cook));
  get<Text>(u"workerS", GO_TEXT).set(NameOf(o->server));
}

void GUI_Orders::find() {
  Order *o = selected();
  TulObject *guest = o ? o->guest.get() : nullptr;
  // dynamic_cast of a null pointer gives null, so the one test below covers no selection, no guest
  // and a guest that is not a Character.
  Character *c = dynamic_cast<Character *>(guest);
  if (!c) return;
  gameCamera.jumpTo(c->pos());
  c->flash = 3.0f;
}

void GUI_Orders::release() {
  list.clear();
  selectedId.zero();
}

// The patron groups ----------------------------------------------------------------------------

void GUI_OrdersGroups::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::OrdersGroups);
  }
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(ListElm, image), sizeof(CacheRef<Image>), 0.08f, String(u" ")),
      ListColumn(MEMBER_STRING, offsetof(ListElm, text), sizeof(String), 0.22f,
                 langTexts.get(String(u"listbasic.altname"_tk), false)),
  };
  list.create().setColumns(columns, 2, false);
  get(u"", GO_REGION).add(list);
  list.elmHeight(0.08f);
  list.textSize(0.035f);
  list.func([](void *) { guiOrdersGroups.onSelect(); });
  BindFrameClose(*this);
  for (Int i = 0; i < 5; ++i) {
    // Buttons are named w1 to w5 while the filters count from 0, hence the added 1.
    Button &b = get<Button>(Named(u"w", i + 1)(), GO_BUTTON);
    b.mode = BUTTON_TOGGLE;
    // The argument carries the filter index itself, widened to pointer size, and not an address;
    // it must be cast back and never dereferenced.
    b.func([](void *index) { guiOrdersGroups.onFilter(Int(reinterpret_cast<intptr_t>(index))); },
           reinterpret_cast<void *>(intptr_t(i)));
    b.set(true, QUIET);
  }
  // Matches the toggles, which were just switched on, and must precede fill, which reads the
  // filters.
  for (Byte &f : filters) f = 1;
  get<Button>(u"sb1", GO_BUTTON).func(ToGuestList, this);
  get<Button>(u"sb3", GO_BUTTON).func([](void *) {
    guiOrdersGroups.hide();
    if (gameWindow(W::GUI_Orders).created) guiOrders.open();
  });
  get(u"icon", GO_IMAGE);
  fill();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_OrdersGroups::open() {
  show();
  fill();
}

void GUI_OrdersGroups::fill() {
  rows.clear();
  ContentMap<Resident> &residents = scenario.residents;
  for (Int i = 0; i < residents.count(); ++i) {
    const Resident &r = residents[i];
    if (!r.patron) continue;
    Bool shown = false;
    // The toggles keep their keys' order; a key matches whatever its letter case.
    for (Int f = 0; f < 5 && !shown; ++f) shown = filters[f] && Equal(r.socialGroup, PatronGroups[f], false);
    if (!shown) continue;
    ListElm &row = rows.New();
    row.text = r.name;
    row.image = r.portrait;
    row.key = residents.key(i);
  }
  list.setData(rows, MemPtr<Bool>(), true);
}

void GUI_OrdersGroups::onFilter(Int index) {
  // The filter copies the button's state instead of flipping its own, so the two cannot drift
  // apart. The index must be 0 to 4, as create passes it.
  filters[index] = get<Button>(Named(u"w", index + 1)(), GO_BUTTON).on ? 1 : 0;
  fill();
}

void GUI_OrdersGroups::onSelect() {
  if (const ListElm *row = list.visToData(list.cursor)) get<GuiImage>(u"icon", GO_IMAGE).image = row->image;
}

void GUI_OrdersGroups::release() {
  // The list was given these rows, so it lets go of them before their memory is freed.
  list.clear();
  rows.freeAll();
}
