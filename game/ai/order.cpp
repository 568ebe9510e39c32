#include "game/ai/task.h"

#include "engine/core/string.h"
#include "game/frame/game_clock.h"
#include "game/frame/lang_texts.h"
#include "game/tavern/tavern_records.h"

using namespace Ko;

Order &Order::fromMenuPosition(const MenuPosition &position) {
  name = langTexts.get(String(u"recipe.") + position.key, false);
  icon = position.icon;
  category = position.kind;
  price = position.price;
  valueA = position.priceState;
  valueB = position.priceFactor;
  dishKey = position.key;
  status = 1;
  time = Flt(gameClock.totalHours);
  return *this;
}
