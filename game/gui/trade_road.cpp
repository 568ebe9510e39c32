// The trade road offer, a caravan's hover card and the tavern panel.
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/gui.h"
#include "game/ai/actions/goods_actions.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/route_length.h"
#include "game/base/text_keys.h"
#include "game/gui/game_gui.h"
#include "game/objects/rating_icon.h"
#include "game/tavern/permits.h"
#include "game/tavern/tavern_state.h"
#include "game/world/local_map.h"
#include "game/world/location.h"
#include "game/world/map/transport.h"

// The list columns read fields of the rows in place.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

using namespace Ko;

namespace {
// Looks up the text for a key in langTexts; the window texts and column titles below go through
// it.
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The frame's own close button, shown, hides the window.
void BindFrameClose(GuiObjs &window, const Char *frame) {
  Window &bg = window.get<Window>(frame, GO_WINDOW);
  bg.buttons[2].func(closeWindowCallback, &window);
  bg.buttons[2].show();
}

// What a bought road does, however it was paid.
void OpenRoad(GUI_TradeRoad &w) {
  w.location->tradeRoadOpen = 1;
  w.location->openTradeRoad();
  addSimpleStat(u"tradeRoadsOpen", 1);
  w.hide();
}
}  // namespace

// The trade road ---------------------------------------------------------------------------------

Int GUI_TradeRoad::costOf(Flt length) {
  // The price rises in steps of 50, because the fraction is cut off before multiplying. A length
  // of 0.5 gives 10.25, cut to 10, so 500; a length of 0.2 gives 3.2, so 150.
  Flt steps = length * 23.5f - 1.5f;
  Int c = 50 * Int(steps);
  // Short roads cost at least 100. A length of 0 gives -1.5, cut to -1, hence -50, and is raised
  // to 100.
  return c < 100 ? 100 : c;
}

void GUI_TradeRoad::create() {
  loadFile(AssetIds::Gui::TradeRoad);
  BindFrameClose(*this, u"bg");
  get(u"close", GO_WINDOW);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get<Button>(u"create", GO_BUTTON).func(onCreate, this);
  get<Button>(u"gossip", GO_BUTTON).func(onGossip, this);
  for (const Char *name : {u"titleT", u"popResT", u"city1", u"cost", u"gossip"}) get(name, GO_TEXT);
  // The image names count from 1, tl1 to tl6; fill adds 1 to its zero-based index to match them.
  for (Int n = 1; n <= 6; ++n) get((String(u"tl") + n)(), GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_TradeRoad::setTexts() {
  get<Text>(u"titleT", GO_TEXT).code(Lang(u"gui.TRtitleT"_tk));
  get<Text>(u"popResT", GO_TEXT).code(Lang(u"gui.TRpopResT"_tk));
}

void GUI_TradeRoad::update() { followCloseWindow(*this, u"close", 0.74f); }

// Remembers the place, prices its road and fills in the offer. A null place changes nothing, so
// the previous offer stays. Showing the window is left to the caller.
void GUI_TradeRoad::open(Location *place) {
  if (!place) return;
  location = place;
  LocalMap &map = scenario.localMap;
  Memc<RouteNode *> route;
  // Without a home on the map the route starts at the place itself, so start and end are the same
  // point.
  const Vec2 home = map.home ? map.home->mapPos : place->mapPos;
  map.findRoute(route, home, place->mapPos);
  // The cost must be known before fill, which prints it, and it is kept because both payment
  // callbacks charge by it later.
  cost = costOf(routeLength(route));
  fill();
}

void GUI_TradeRoad::fill() {
  if (!location) return;
  // Empties the six images first, so a market with fewer goods does not keep icons of the place
  // shown before.
  for (Int n = 0; n < 6; ++n) get<GuiImage>((String(u"tl") + (n + 1))(), GO_IMAGE).image.clear();
  // Shows at most the first six goods. A market of 4 runs n from 3 to 0 and sets tl4 down to tl1;
  // an empty market starts at -1 and sets none.
  for (Int n = (location->market.count() < 6 ? location->market.count() : 6) - 1; n >= 0; --n)
    get<GuiImage>((String(u"tl") + (n + 1))(), GO_IMAGE).image = location->market[n].icon;
  get<Text>(u"city1", GO_TEXT).set(location->name());
  get<Text>(u"cost", GO_TEXT).set(String() + cost);
  // The price in gossip is a twenty-fifth of the gold price: 500 gold or 20 points. It divides
  // evenly, since costOf yields multiples of 50.
  get<Text>(u"gossip", GO_TEXT).set(String() + cost / 25);
}

void GUI_TradeRoad::onCreate(void *window) {
  auto &w = *static_cast<GUI_TradeRoad *>(window);
  // The location is tested first, so no gold is spent without a place, and the road opens only if
  // spendGold succeeds.
  if (w.location && tavernState.spendGold(w.cost, CostKind::Other)) OpenRoad(w);
}

void GUI_TradeRoad::onGossip(void *window) {
  auto &w = *static_cast<GUI_TradeRoad *>(window);
  // Must stay the same formula as in fill, or the points charged would differ from the points
  // shown.
  const Int points = w.cost / 25;
  // Checks before subtracting, so paying cannot take the points below zero; having exactly the
  // price is enough.
  if (!w.location || tavernState.gossipEconomic < points) return;
  tavernState.gossipEconomic -= points;
  OpenRoad(w);
}

// The caravan's card -----------------------------------------------------------------------------

void GUI_Transport::create() {
  loadFile(AssetIds::Gui::Transport);
  BindFrameClose(*this, u"");
  // The offsets are those of Merchandise, so the list can show a caravan's cargo directly, without
  // building separate rows.
  ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Merchandise, image), sizeof(CacheRef<Image>), 0.12f, String()),
      ListColumn(MEMBER_STRING, offsetof(Merchandise, name), sizeof(String), 0.35f, String()),
      ListColumn(MEMBER_INT, offsetof(Merchandise, price), sizeof(Int), 0.1f, String()),
  };
  list.create().setColumns(columns, 3, true);
  get(u"m", GO_REGION).add(list);
  list.elmHeight(0.08f);
  list.textSize(0.05f);
  for (const Char *name : {u"titleT", u"statT", u"status", u"help", u"costHelp"}) get(name, GO_TEXT);
  get(u"yes", GO_BUTTON);
  get(u"help", GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_Transport::setTexts() {
  get<Text>(u"titleT", GO_TEXT).code(Lang(u"gui.TransTitleT"_tk));
  get<Text>(u"statT", GO_TEXT).code(Lang(u"gui.TransStatT"_tk));
  get<Text>(u"status", GO_TEXT).code(Lang(u"gui.TransStatus"_tk));
  get<Text>(u"help", GO_TEXT).code(Lang(u"gui.TransHelp"_tk));
}

// Keeps the caravan's address and gives its cargo to the list, so the caravan must stay alive
// while the card uses it.
void GUI_Transport::open(Transport &caravan) {
  transport = &caravan;
  list.setData(caravan.cargo);
  fill();
}

void GUI_Transport::fill() {
  // Without a caravan the status text is left alone, but the button and help elements below are
  // hidden either way.
  if (transport) {
    // A caravan standing still has no arrival time to count.
    const Flt hours = transport->speed > 0 ? transport->remaining / transport->speed : 0;
    // Whole hours only, cut off and not rounded: 10 remaining at speed 4 is 2.5 and reads "2h".
    get<Text>(u"status", GO_TEXT).set(String(u"Will Arrive in ") + Int(hours) + u"h");
  }
  get(u"yes", GO_BUTTON).hide();
  get(u"help", GO_TEXT).hide();
  get(u"help", GO_IMAGE).hide();
  get(u"costHelp", GO_TEXT).hide();
}

// The tavern panel -------------------------------------------------------------------------------

void GUI_Concessions::create() {
  loadFile(AssetIds::Gui::Concessions);
  BindFrameClose(*this, u"");
  get<Button>(u"open", GO_BUTTON).func(onOpenToggle, this);
  for (const Char *name : {u"gold", u"income", u"fame"}) get(name, GO_TEXT);
  for (const Char *name : {u"fame1", u"fame2"}) get(name, GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  ListColumn columns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(Concession, icon), sizeof(CacheRef<Image>), 0.12f, Lang(u"listbasic.icon"_tk)),
      ListColumn(MEMBER_STRING, offsetof(Concession, name), sizeof(String), 0.85f, Lang(u"listbasic.altname"_tk)),
      ListColumn(MEMBER_REAL, offsetof(Concession, time), sizeof(Flt), 0.15f, Lang(u"listbasic.time"_tk)),
      ListColumn(MEMBER_INT, offsetof(Concession, cost), sizeof(Int), 0.15f, Lang(u"listbasic.cost"_tk)),
  };
  list.create().setColumns(columns, 4, false);
  get(u"per", GO_REGION).add(list);
  // Comes after the list is created and placed, because fill also gives the list its data.
  fill();
  hide();
}

// Reads gold, income and fame from tavernState anew each time, so it has to be called again
// whenever those should show their new values.
void GUI_Concessions::fill() {
  get<Button>(u"open", GO_BUTTON).setText(Lang(tavernState.tavernOpen ? u"gui.open"_tk : u"gui.close"_tk));
  get<Text>(u"gold", GO_TEXT).set(String(u"Gold: ") + tavernState.gold);
  get<Text>(u"income", GO_TEXT).set(String(u"Income: ") + tavernState.totalIncome);
  get<Text>(u"fame", GO_TEXT).set(String(u"Fame: ") + String(tavernState.fame));
  const Flt fame = tavernState.fame;
  GuiImage &bar1 = get<GuiImage>(u"fame1", GO_IMAGE), &bar2 = get<GuiImage>(u"fame2", GO_IMAGE);
  // Fame is spread over two icons of ten points, each rated from 0 to 100. Fame 7 gives 70 and 0;
  // fame 13.5 gives a full first icon and 35 on the second. At exactly 10 the first is full and
  // the second empty.
  if (fame >= 10) {
    bar2.image = ratingIcon((fame - 10) * 10);
    bar1.image = ratingIcon(100);
  } else {
    bar1.image = ratingIcon(fame * 10);
    bar2.image = ratingIcon(0);
  }
  list.setData(permitCatalogue);
}

// Flips the state first, then refills so that the button's label follows it. The window is used
// without a null test; create registers it with this.
void GUI_Concessions::onOpenToggle(void *window) {
  tavernState.tavernOpen = !tavernState.tavernOpen;
  static_cast<GUI_Concessions *>(window)->fill();
}
