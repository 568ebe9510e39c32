// The cart of a location's trade on the world map: the goods picked there priced with transport,
// options and the discount of the place and of haggling, paid and sent home as a caravan.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"
#include "game/content/scenario.h"
#include "game/base/game_helpers.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"
#include "game/world/map/transport.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }
constexpr Int HaggleCost = 5;  // economic gossip points

Location *TradeWindowLocation() { return guiLocationTrade.location; }
}  // namespace

// A replaceable source of the place being traded with: percent, onHaggle and onBuy ask it anew at
// each call, and cope with both an unset pointer and a null answer.
Location *(*GUI_ShoppingList::tradedLocation)() = TradeWindowLocation;

// Starts with release, so a repeated call begins from an empty cart and list.
void GUI_ShoppingList::create() {
  release();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::ShoppingList);
  }
  // The list reads its cells straight out of Merchandise by byte offset, so the member kind,
  // offset and size given here must keep matching the field's declared type.
  const ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Merchandise, image), sizeof(CacheRef<Image>), 0.1f, String(u"Icon")),
      ListColumn(MEMBER_STRING, offsetof(Merchandise, name), sizeof(String), 0.35f, String(u"Name")),
      ListColumn(MEMBER_INT, offsetof(Merchandise, price), sizeof(Int), 0.1f, String(u"Price")),
  };
  list.create().setColumns(columns, 3, true);
  get(u"m", GO_REGION).add(list);
  get<Button>(u"haggle", GO_BUTTON).func([](void *) { guiShoppingList.onHaggle(); });
  get<Button>(u"buy", GO_BUTTON).func([](void *) { guiShoppingList.onBuy(); });
  get<Button>(u"clear", GO_BUTTON).func([](void *) { guiShoppingList.clear(); });
  for (const Char *option : {u"express", u"protection"})
    get<CheckBox>(option, GO_CHECKBOX).func([](void *) { guiShoppingList.recompute(); });
  for (const Char *name : {u"g", u"c1", u"c2", u"c3", u"dis", u"space", u"titleT", u"sumT", u"discT", u"haggleT",
                           u"transT", u"expressT", u"protT", u"totalT"})
    get(name, GO_TEXT);
  list.elmHeight(0.1f);
  list.textSize(0.05f);
  setRows();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_ShoppingList::setTexts() {
  static const struct {
    const Char *name, *key;
  } texts[] = {{u"titleT", u"gui.ShLtitleT"_tk},   {u"space", u"gui.ShLspace"_tk},     {u"sumT", u"gui.ShLsumT"_tk},
               {u"discT", u"gui.ShLdiscT"_tk},     {u"haggleT", u"gui.ShLhaggleT"_tk}, {u"transT", u"gui.ShLtransT"_tk},
               {u"expressT", u"gui.ShLexpressT"_tk}, {u"protT", u"gui.ShLprotT"_tk},   {u"totalT", u"gui.ShLtotalT"_tk}};
  for (const auto &t : texts) get<Text>(t.name, GO_TEXT).code(Lang(t.key));
  get<Button>(u"clear", GO_BUTTON).setText(Lang(u"gui.ShLclear"_tk));
}

void GUI_ShoppingList::setRows() {
  list.setData(entries);
  updateBuy();
}

void GUI_ShoppingList::updateBuy() { get(u"buy", GO_BUTTON).enabled(entries.count() > 0); }

// Adds the place's standing discount to what haggling has won: 10 and 20 give 30. With no place it
// is 0, so the cart can still be priced.
Int GUI_ShoppingList::percent() const {
  const Location *place = tradedLocation ? tradedLocation() : nullptr;
  return place ? place->discount + place->haggle : 0;
}

// Brings rows, prices and the buy button in line with the cart and the check boxes. The handlers
// here that change the cart or the haggled discount end with it.
void GUI_ShoppingList::recompute() {
  setRows();
  Text &cost = get<Text>(u"g", GO_TEXT);
  // Must show the same number as HaggleCost, which onHaggle charges.
  cost.set(String(u"5"));
  const UID style = tavernState.gossipEconomic >= HaggleCost ? AssetIds::TextStyle::transport_arrival
                                                              : AssetIds::TextStyle::shopping_unaffordable;
  acquireOptional(cost.textStyle, style);

  sum = 0;
  for (Int i = 0; i < entries.count(); ++i) sum += entries[i].price;
  get<Text>(u"c1", GO_TEXT).set(String(sum));
  // Transport starts at 100 and each ticked option adds 50, whatever the cart holds; an empty cart
  // therefore still has a transport price.
  transport = 100;
  if (get<CheckBox>(u"express", GO_CHECKBOX).on) transport += 50;
  if (get<CheckBox>(u"protection", GO_CHECKBOX).on) transport += 50;
  get<Text>(u"c2", GO_TEXT).set(String(transport));

  const Int p = percent();
  // The percentage covers transport as well as goods, and the fraction is dropped: goods of 240
  // with express make 390, and 15 percent of that is 58.5, kept as 58.
  discount = Int(Flt(p * (transport + sum)) * 0.01f);
  // Leaves at least 1 to pay: at 100 percent of 390 the discount becomes 389. The percentage shown
  // below stops at 99 for the same reason.
  if (discount >= transport + sum) discount = transport + sum - 1;
  get<Text>(u"space", GO_TEXT)
      .set(Lang(u"gui.ShLspace"_tk) + u" " + String(entries.count()) + u"/" + String(tavernState.cargoLimit));
  get<Text>(u"dis", GO_TEXT).set(String(u"-") + String(p < 99 ? p : 99) + u"%  (" + String(discount) + u")");
  get<Text>(u"c3", GO_TEXT).set(String(total()));
  updateBuy();
}

void GUI_ShoppingList::clear() {
  entries.clear();
  recompute();
}

// Returns false and changes nothing once the cart holds cargoLimit goods. Otherwise it stores a
// copy of the good, opening the window if it was closed.
Bool GUI_ShoppingList::add(const Merchandise &good) {
  if (entries.count() >= tavernState.cargoLimit) return false;
  entries.New() = good;
  if (!get(u"bg", GO_WINDOW).visible) show();
  recompute();
  return true;
}

void GUI_ShoppingList::update() {
  if (!Mouse.br(MOUSE_LEFT) || GUI.litObject != &list) return;
  const Int v = list.indexAtScreen(Mouse.position);
  const Merchandise *row = list.visToData(v);
  if (!row) return;
  // Finds the clicked entry by address, not by value, so with the same good in the cart twice the
  // one clicked is the one that goes.
  for (Int i = 0; i < entries.count(); ++i)
    if (&entries[i] == row) {
      // The list's rows point into entries, so it lets go of them before the removal shifts or
      // frees them; recompute attaches them again.
      list.clearData();
      entries.remove(i, true);
      break;
    }
  recompute();
}

void GUI_ShoppingList::onHaggle() {
  Location *place = tradedLocation ? tradedLocation() : nullptr;
  // Tested before adding, so haggle goes 10, 20, 30 and the next try is refused. Three rounds take
  // 15 gossip points.
  if (!place || place->haggle > 20 || tavernState.gossipEconomic < HaggleCost) return;
  tavernState.gossipEconomic -= HaggleCost;
  place->haggle += 10;
  recompute();
}

void GUI_ShoppingList::onBuy() {
  if (!entries.count()) return;
  Location *place = tradedLocation ? tradedLocation() : nullptr;
  if (!place) return;
  LocalMap &map = scenario.localMap;
  map.findHome();
  if (!map.home) return;
  // Paying is the last condition tested: without goods, a place or a home no gold is taken, and
  // without enough gold no caravan is made.
  if (!tavernState.spendGold(total(), CostKind::Resources)) return;
  Memc<Merchandise> order;
  // The order is a container of its own, as the cart is emptied below.
  for (Int i = 0; i < entries.count(); ++i) order.add(entries[i]);
  Transport &caravan = transports.New();
  caravan.startCargo(order, *place, *map.home, get<CheckBox>(u"express", GO_CHECKBOX).on != 0);
  caravan.alwaysVisible = 1;
  // What was haggled counts for one purchase; clear leaves it in force.
  place->haggle = 0;
  list.clearData();
  entries.clear();
  recompute();
}

void GUI_ShoppingList::release() {
  list.clear();
  entries.freeAll();
}
