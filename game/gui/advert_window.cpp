/*
 * Shows the town criers of one location one at a time and hires the one on show. The window holds
 * a location and an index into its crier list; open starts at the first crier, the next and prev
 * buttons move the index round the list, and each change ends in refresh, which copies the crier
 * into the controls. The callbacks receive the window as an untyped pointer. The location has to
 * be set before open, since nothing here sets it.
 */
#include "content/asset_ids.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/ai/need.h"
#include "game/characters/social_group.h"
#include "game/content/scenario.h"
#include "game/base/lang_texts.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"
#include "game/world/location.h"

using namespace Ko;

namespace {
String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The icons of the keys into the three slots; a key without an icon leaves its slot empty.
template <typename IconOf>
void FillSlots(GUI_Advert &w, const Char *prefix, const Memc<String> &keys, IconOf iconOf) {
  // Slots are numbered from 1, so with the prefix sg the key at index 0 goes to sg1. Keys past the
  // third are ignored.
  for (Int i = 0; i < keys.count() && i < 3; ++i)
    if (const CacheRef<Image> *icon = iconOf(keys[i]))
      w.get<GuiImage>((String(prefix) + (i + 1))(), GO_IMAGE).image = *icon;
}
}  // namespace

void GUI_Advert::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Advert);
  }
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  // The results are dropped: the lookups are there so that a missing control shows up at creation
  // and not at first use.
  for (const Char *name : {u"Title", u"aff", u"eff", u"need", u"townBonus", u"time", u"costT", u"confirm", u"name",
                           u"cost", u"power"})
    get(name, GO_TEXT);
  for (const Char *name : {u"affDesc", u"needDesc", u"tbDesc", u"effDesc", u"timeDesc"}) get(name, GO_BUTTON);
  for (const Char *name : {u"sg1", u"sg2", u"sg3", u"n1", u"n2", u"n3"}) get(name, GO_IMAGE);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this).show();
  get<Button>(u"start", GO_BUTTON).func(start, this);
  get<Button>(u"next", GO_BUTTON).func(next, this);
  get<Button>(u"prev", GO_BUTTON).func(prev, this);
  hide();
}

void GUI_Advert::open() {
  show();
  offer = 0;
  refresh();
}

void GUI_Advert::setTexts() {
  static const struct {
    const Char *name, *key;
  } texts[] = {{u"Title", u"gui.advTitle"_tk},       {u"aff", u"gui.advAff"_tk},   {u"eff", u"gui.advEff"_tk},
               {u"need", u"gui.advNeed"_tk},         {u"townBonus", u"gui.advTownbonus"_tk},
               {u"time", u"gui.advTime"_tk},         {u"costT", u"gui.advCost"_tk}, {u"confirm", u"gui.advConfirm"_tk}},
    tips[] = {{u"affDesc", u"gui.advAffDesc"_tk}, {u"needDesc", u"gui.advNeedDesc"_tk}, {u"tbDesc", u"gui.advTBDesc"_tk},
              {u"effDesc", u"gui.advEffDesc"_tk}, {u"timeDesc", u"gui.advTimeDesc"_tk}, {u"start", u"gui.advStart"_tk},
              {u"prev", u"gui.advPerv"_tk},       {u"next", u"gui.advNext"_tk}};
  for (const auto &t : texts) get<Text>(t.name, GO_TEXT).code(Lang(t.key));
  for (const auto &t : tips) get(t.name, GO_BUTTON).setTooltip(Lang(t.key));
}

void GUI_Advert::update() { followCloseWindow(*this, u"close", 1.125f); }

void GUI_Advert::refresh() {
  if (!location || !location->criers.count()) return;
  // The list can have shrunk since the index was set; an index past its end goes back to the first
  // crier.
  if (offer < 0 || offer >= location->criers.count()) offer = 0;
  const TownCrier &crier = location->criers[offer];
  get<Text>(u"name", GO_TEXT).set(crier.crierName);
  get<Text>(u"cost", GO_TEXT).set(String() + crier.price);
  // FillSlots writes a slot only when it has an icon, so without this the icons of the crier shown
  // before would stay.
  for (const Char *name : {u"sg1", u"sg2", u"sg3", u"n1", u"n2", u"n3"}) get<GuiImage>(name, GO_IMAGE).image.clear();
  FillSlots(*this, u"sg", crier.targetGroups, [](const String &key) -> const CacheRef<Image> * {
    const SocialGroup *g = scenario.socialGroups.find(key);
    return g ? &g->icon : nullptr;
  });
  FillSlots(*this, u"n", crier.wantedNeeds, [](const String &key) -> const CacheRef<Image> * {
    const NeedBase *n = needCatalogue.find(key);
    return n ? &n->icon : nullptr;
  });
  get<Text>(u"power", GO_TEXT).set(String() + crier.guests);
}

void GUI_Advert::next(void *window) {
  auto &w = *static_cast<GUI_Advert *>(window);
  const Int n = w.location ? w.location->criers.count() : 0;
  // On the last of 4 criers, index 3, the test 4 >= 4 gives 0; an empty list also gives 0.
  w.offer = w.offer + 1 >= n ? 0 : w.offer + 1;
  w.refresh();
}

void GUI_Advert::prev(void *window) {
  auto &w = *static_cast<GUI_Advert *>(window);
  const Int n = w.location ? w.location->criers.count() : 0;
  // From index 0 with 4 criers, -1 wraps to 3; with no criers the index stays 0.
  w.offer = w.offer - 1 < 0 ? (n > 0 ? n - 1 : 0) : w.offer - 1;
  w.refresh();
}

void GUI_Advert::start(void *window) {
  auto &w = *static_cast<GUI_Advert *>(window);
  if (w.location) hireAdvert(*w.location, w.offer);
  w.hide();
}
