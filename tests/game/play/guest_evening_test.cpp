// Guests in a tavern a player built, on the real start-up: the first part of the played day's
// step file builds, furnishes and staffs the room and prices the menu through the windows; the
// tavern then stays open for two game days at the fastest speed. Guests must come as the arrival
// rules promise, drinks must be served, every sale must be paid at its menu price into the
// day's book, and no order is left open by a guest who has gone. The staff keep the tavern going
// meanwhile: the goods lying at the road are all stored by the second day, the stove's meals use
// up their stored ingredients, a stain made on the second afternoon is wiped soon after a laborer
// is back at work, no worker on duty stands idle for an hour while a task of his waits, and every
// worker is paid his wage. Every four game hours a line tells how the evening goes (who came, the
// orders by state, the goods still lying outside, what the menu offers, the stock of the meal's
// ingredients), and the end tells what was served.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/action.h"
#include "game/ai/actions/action_base.h"
#include "game/ai/actions/device_actions.h"
#include "game/ai/task.h"
#include "game/ai/task_manager.h"
#include "game/characters/character.h"
#include "game/characters/character_states.h"
#include "game/characters/guest.h"
#include "game/base/game_clock.h"
#include "game/objects/game_object.h"
#include "game/play/played_day.h"
#include "game/tavern/item.h"
#include "game/tavern/room.h"
#include "game/tavern/storage.h"
#include "game/tavern/tavern_records.h"
#include "game/tavern/tavern_state.h"
#include "support/play_session.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

// Over every item in the world: the stores and packs, and what people carry.
template <class Count> Int EveryItem(Count count) {
  Int n = 0;
  for (Int i = 0; i < GameObjects.count(); ++i)
    for (Int p = 0; p < GameObjects[i].storages.count(); ++p)
      for (Int s = 0; s < GameObjects[i].storages[p].items.count(); ++s) n += count(GameObjects[i].storages[p].items[s]);
  auto carried = [&](Character &c) {
    for (Int s = 0; s < c.inventory.count(); ++s) n += count(c.inventory[s]);
  };
  for (Int i = 0; i < Workers.count(); ++i) carried(Workers[i]);
  for (Int i = 0; i < Guests.count(); ++i) carried(Guests[i]);
  return n;
}

// Units of the resource; only cooking uses the meal's ingredients up.
Int Units(const Char *key) {
  const String k(key);
  return EveryItem([&](Item &item) { return item.isResource(k) ? item.value : 0; });
}

// Garlic breads made and not yet eaten.
Int MealsWaiting() {
  const String k(u"garlicBread");
  return EveryItem([&](Item &item) { return item.isDishOf(k) ? 1 : 0; });
}

Int PacksLying() {
  // Packs carry the group in their own list; the group catalogue does not hold them.
  Int lying = 0;
  for (Int i = 0; i < GameObjects.count(); ++i)
    for (Int k = 0; k < GameObjects[i].groups.count(); ++k) lying += GameObjects[i].groups[k] == u"resources";
  return lying;
}

// The room the player built: the one with a door.
Room *Tavern() {
  for (Int i = 0; i < Rooms.count(); ++i)
    if (Rooms[i].id >= 0 && Rooms[i].hasDoor()) return &Rooms[i];
  return nullptr;
}

// A worker with nothing to do: no Action, or only an idle filler of the working state. Sweeping,
// a chat and a trait's break are things to do.
Bool Idle(Worker &w) { return !w.ai.actions.count() || isIdleFiller(w.ai.actions.last()); }

// A task of the board the worker would take if he looked now: the check and the score his own
// look runs.
// The one he would take is named in `which`, with its score and his Action.
Bool TaskWaitsFor(Worker &w, std::string *which = nullptr) {
  taskManager.collectReady(w);
  const Task *best = nullptr;
  Flt top = 0;
  for (Int i = 0; i < TaskManager::readyTasks.count(); ++i) {
    Task &task = *TaskManager::readyTasks[i];
    if (!task.prototype->action) continue;
    const Flt score = task.scoreFor(w);
    if (score > top) best = &task, top = score;
  }
  if (best && which) {
    char text[200];
    std::snprintf(text, sizeof text, "task %s score %.1f posted %.2f h, action %s", Text(best->prototype->key).c_str(), double(top),
                  double(best->postedTime), w.ai.actions.count() ? Text(w.ai.actions.last().key).c_str() : "none");
    *which = text;
  }
  return best != nullptr;
}

// A laborer at work: the cleaning duty without the waiting one, and not on a break.
Bool CleanerAtWork() {
  for (Int i = 0; i < Workers.count(); ++i)
    if (Workers[i].hasDuty(1) && !Workers[i].hasDuty(7) && Equal(Workers[i].ai.state.currentKey, u"working")) return true;
  return false;
}

Int Wages() {
  Int paid = 0;
  if (const Statistic *wages = statistics.costs.find(2))
    for (Int d = 0; d < wages->values.count(); ++d) paid += Int(wages->values[d]);
  return paid;
}

// How long each character has stood on one spot (within half a metre) outside a seat or a bed,
// looked at every tenth of a game hour; the longest such stretch and who stood it.
class StillWatch {
 public:
  void look(Character &c, const char *who) {
    const UID id = static_cast<TulObject &>(c).id();
    Spot &spot = spots_[{id.l[0], id.l[1]}];
    const Vec at = static_cast<TulObject &>(c).pos();
    const Dbl now = gameClock.totalHours;
    if (c.occupiesSlotOf(String()) || spot.since < 0 || Dist(at, spot.at) > 0.5f) {
      spot = {at, c.occupiesSlotOf(String()) ? -1 : now};
      return;
    }
    if (now - spot.since > longest) {
      longest = now - spot.since;
      char where[160];
      std::snprintf(where, sizeof where, " at (%.2f, %.2f) from %.2f h", double(at.x), double(at.z), double(spot.since));
      what = std::string(who) + where + ", state " + Text(c.ai.state.currentKey);
      if (c.ai.actions.count()) {
        const Action &a = c.ai.actions.last();
        char state[160];
        const TulObject *target = a.target.get();
        std::snprintf(state, sizeof state, ", arrived %d, performed %d, attempts %d, target %s (%.2f, %.2f)", int(a.arrived),
                      int(a.performed), int(a.attempts), target ? "set" : "none", target ? double(target->pos().x) : 0.0,
                      target ? double(target->pos().z) : 0.0);
        what += ", action " + (a.prototype ? Text(a.prototype->key) : std::string("?")) + state;
      }
      what += ", move " + std::to_string(int(c.moveState)) + ", path " + std::to_string(int(c.path.count())) +
              ", attention " + std::to_string(int(c.attention.valid())) + "; the last lines:";
      for (Int l = Max(0, c.log.count() - 8); l < c.log.count(); ++l) what += "\n  " + Text(c.log[l]);
    }
  }
  Dbl longest = 0;
  std::string what;

 private:
  struct Spot {
    Vec at;
    Dbl since = -1;
  };
  std::map<std::pair<ULong, ULong>, Spot> spots_;
};

// Guests that must come in two open days. The chance guests of an open tavern come when their
// countdown runs out: it runs at 0.2, 0.4 and 0.8 of the game's time in the day's second, third
// and last quarter, and is set anew to at most 2 x G / fame seconds, G the guests present. From
// 8 o'clock of the first day to midnight of the second that is 200 + 210 = 410 seconds of
// countdown (an hour is 25 seconds: 4 h x 0.2 + 6 h x 1.2 on the first day, 6 h x 0.2 + 6 h x
// 1.2 on the second); with A arrivals G stays at most A, so A x 2A >= 410 and at least 15 come.
constexpr Int kLeastEntered = 15;

TEST(GuestEvening, TwoOpenDaysBookEverySaleAtItsMenuPriceAndKeepTheStaffAtWork) {
  Play::Session game;
  ASSERT_TRUE(game.started());
  const std::string setUp = PlayedDay::SetUp();
  ASSERT_FALSE(setUp.empty()) << "the played day's step file has no opening";
  std::string error;
  ASSERT_TRUE(game.steps(setUp, &error)) << error;
  // A new sandbox tavern's guests only drink: hunger comes with fame. The need unlocked as a
  // scenario's script unlocks it, so that the menu's meal is ordered too.
  ASSERT_TRUE(game.steps("script NeedLock('Eat', false)\nclick GUI_Hud openClose 1 30\nscript GameSpeed(4)\nframes 2\n",
                         &error))
      << error;
  ASSERT_TRUE(tavernState.tavernOpen);
  // The menu's prices as the player set them; nothing changes them while the days run.
  std::vector<std::pair<String, Int>> prices;
  for (Int m = 0; m < tavernState.menuPositions.count(); ++m)
    prices.emplace_back(tavernState.menuPositions[m].key, tavernState.menuPositions[m].price);
  ASSERT_EQ(prices.size(), 2u);
  std::printf("hired:");
  for (Int i = 0; i < Workers.count(); ++i) std::printf(" %s", Text(Workers[i].professionKey).c_str());
  std::printf("\n");

  const Int wagesBefore = Wages();
  Int salaries = 0;
  for (Int i = 0; i < Workers.count(); ++i) salaries += Workers[i].salary;
  // Taken at the second day's start: the packs then lying, the meals sold, the ingredients.
  Bool secondDay = false;
  Int lyingThen = -1, mealsThen = 0, breadThen = 0, garlicThen = 0, waitingThen = 0;
  // The stain of the second afternoon, when it was made and the game hours it lay.
  Bool stained = false;
  Dbl stainedAt = 0, stainHour = 0, cleanedAfter = -1;
  // Only the stain made here counts: a drunk guest may soil the floor meanwhile.
  std::vector<const TulObject *> ourStains;
  std::string cleanersThen;
  auto mealsSoldYet = [&] {
    Int sold = 0;
    for (Int m = 0; m < tavernState.menuPositions.count(); ++m)
      if (tavernState.menuPositions[m].kind == 0) sold += Max(0, statistics.recipeTotal(tavernState.menuPositions[m].key, -1));
    return sold;
  };

  // The longest stretch each worker stood idle on duty while a task of his waited, looked at
  // every tenth of a game hour.
  const size_t staff = size_t(Workers.count());
  std::vector<Dbl> idleSince(staff, -1), longestIdle(staff);
  std::vector<std::string> idleWhat(staff);
  Dbl nextLook = 0;
  StillWatch still;
  double nextLine = 0;
  const bool ran = game.until(
      [&] {
        if (gameClock.totalHours >= nextLook) {
          nextLook = gameClock.totalHours + 0.1;
          for (Int i = 0; i < Workers.count(); ++i) still.look(Workers[i], "a worker");
          for (Int i = 0; i < Guests.count(); ++i) still.look(Guests[i], "a guest");
          // The cleaners and the task, every look while the stain lies (up to three hours).
          if (stained && cleanedAfter < 0 && Tavern() && gameClock.totalHours - stainedAt < 3) {
            char line[300];
            std::snprintf(line, sizeof line, "\n %.2f:", gameClock.totalHours);
            cleanersThen += line;
            for (const TaskRef &ref : Tavern()->tasks)
              if (const Task *t = ref.get(); t && t->prototype && Equal(t->prototype->key, u"cleanStains")) {
                std::snprintf(line, sizeof line, " task fin %d blk %d posted %.2f delay %.2f assigned %d", int(t->finished), int(t->blocked),
                              double(t->postedTime), double(t->delay), int(t->assignedWorker.valid()));
                cleanersThen += line;
                // Who holds it, in what state, and what lies on his stack above its wipe.
                if (Character *by = t->assignedWorker.get()) {
                  cleanersThen += " to " + Text(by->name()) + " (" + Text(by->ai.state.currentKey) + ":";
                  for (Int a = 0; a < by->ai.actions.count(); ++a) cleanersThen += " " + Text(by->ai.actions[a].key);
                  cleanersThen += ")";
                }
                cleanersThen += ";";
              }
            for (Int i = 0; i < Workers.count(); ++i)
              if (Workers[i].hasDuty(1) && !Workers[i].hasDuty(7)) {
                std::string which;
                TaskWaitsFor(Workers[i], &which);
                cleanersThen += " [" + Text(Workers[i].ai.state.currentKey) + " " +
                                (Workers[i].ai.actions.count() ? Text(Workers[i].ai.actions.last().key) : std::string("-")) + " / " + which + "]";
              }
          }
          for (size_t k = 0; k < staff && Int(k) < Workers.count(); ++k) {
            Worker &w = Workers[Int(k)];
            std::string which;
            if (Equal(w.ai.state.currentKey, u"working") && Idle(w) && TaskWaitsFor(w, &which)) {
              if (idleSince[k] < 0) idleSince[k] = gameClock.totalHours;
              if (gameClock.totalHours - idleSince[k] >= longestIdle[k]) {
                // With his last lines: what he started and ended meanwhile.
                idleWhat[k] = which + "; his last lines:";
                for (Int l = Max(0, w.log.count() - 10); l < w.log.count(); ++l) idleWhat[k] += "\n  " + Text(w.log[l]);
              }
              longestIdle[k] = Max(longestIdle[k], gameClock.totalHours - idleSince[k]);
            } else {
              idleSince[k] = -1;
            }
          }
        }
        if (!secondDay && gameClock.day >= 2) {
          secondDay = true;
          lyingThen = PacksLying();
          mealsThen = mealsSoldYet();
          breadThen = Units(u"bread");
          garlicThen = Units(u"garlic");
          waitingThen = MealsWaiting();
        }
        // From the second noon, once a laborer is back from his break.
        if (!stained && gameClock.day >= 2 && gameClock.hourOfDay >= 12 && CleanerAtWork()) {
          stained = true;
          if (Room *room = Tavern()) {
            // The room's cleaning wipes its stains one by one in their order, a new one last: the
            // guests' stains lying already are wiped here as a wipe does, so the time measured is
            // that of this one stain, not of the queue before it.
            for (Int i = 0; i < room->stains.count(); ++i)
              if (TulObject *lying = room->stains[i].stain.get(); lying && room->stains[i].amount > 0) cleanStain(*lying);
            const Int before = room->stains.count();
            room->spawnStains(2, Matrix(Vec(-4.5f, 0, 7.8f)), 1, 0, 0.6f, 1);
            for (Int i = before; i < room->stains.count(); ++i) ourStains.push_back(room->stains[i].stain.get());
          }
          stainedAt = gameClock.totalHours;
          stainHour = gameClock.hourOfDay;
        }
        if (stained && cleanedAfter < 0 && Tavern()) {
          Bool left = false;
          const Room &room = *Tavern();
          for (Int i = 0; i < room.stains.count(); ++i)
            left |= std::find(ourStains.begin(), ourStains.end(), room.stains[i].stain.get()) != ourStains.end();
          if (!left) {
            cleanedAfter = gameClock.totalHours - stainedAt;
            // What the cleaners did meanwhile, should it have taken long.
            for (Int i = 0; i < Workers.count(); ++i)
              if (Workers[i].hasDuty(1)) {
                cleanersThen += "\n a cleaner, his last lines:";
                for (Int l = Max(0, Workers[i].log.count() - 30); l < Workers[i].log.count(); ++l)
                  cleanersThen += "\n  " + Text(Workers[i].log[l]);
              }
          }
        }
        if (gameClock.totalHours >= nextLine) {
          nextLine = gameClock.totalHours + 4;
          Int status[6] = {};
          for (Int i = 0; i < orderList.count(); ++i) ++status[Max(0, Min(5, orderList[i].status))];
          const Int lying = PacksLying();
          std::printf("day %d %05.2f: entered %d, income %d, orders %d %d %d %d %d %d, packs lying %d, menu", int(gameClock.day),
                      double(gameClock.hourOfDay), int(statistics.guestVisits.sumOfLast(-1)), int(tavernState.totalIncome),
                      int(status[0]), int(status[1]), int(status[2]), int(status[3]), int(status[4]), int(status[5]), int(lying));
          for (Int m = 0; m < tavernState.menuPositions.count(); ++m)
            std::printf(" %s %d", Text(tavernState.menuPositions[m].key).c_str(), int(tavernState.menuPositions[m].available));
          std::printf(", bread %d garlic %d\n", int(Units(u"bread")), int(Units(u"garlic")));
          std::fflush(stdout);
        }
        return gameClock.day >= 3;
      },
      400000);
  ASSERT_TRUE(ran) << "the two days did not pass";

  const Int entered = statistics.guestVisits.sumOfLast(-1);
  // What was served, by the book of sales: closed orders leave the order list.
  Int meals = 0, drinks = 0;
  for (Int m = 0; m < tavernState.menuPositions.count(); ++m) {
    const MenuPosition &p = tavernState.menuPositions[m];
    (p.kind == 0 ? meals : drinks) += Max(0, statistics.recipeTotal(p.key, -1));
  }
  std::printf("entered %d, meals %d, drinks %d, income %d\n", int(entered), int(meals), int(drinks),
              int(tavernState.totalIncome));
  EXPECT_GE(entered, kLeastEntered);
  // The lager is carried in by the first afternoon, and the waiter takes orders from then on;
  // the garlic bread is cooked from the stored ingredients.
  EXPECT_GT(drinks, 0);
  EXPECT_GT(meals, 0);
  // Who stood longest on one spot outside a seat or a bed.
  std::printf("longest standing on one spot: %.2f game hours, %s\n", double(still.longest), still.what.c_str());

  // Every sale paid its menu price into the day's book, and nothing else came in (tips are
  // still locked in a new sandbox).
  ASSERT_FALSE(tavernState.tipsUnlocked);
  Int paid = 0;
  for (const auto &[key, price] : prices) paid += Max(0, statistics.recipeTotal(key, -1)) * price;
  EXPECT_EQ(tavernState.totalIncome, paid);
  double book = 0;
  for (Int i = 0; i < statistics.income.count(); ++i)
    for (Int d = 0; d < statistics.income[i].values.count(); ++d) book += statistics.income[i].values[d];
  EXPECT_EQ(book, double(paid));

  // The staff. Every pack lay stored by the second day.
  ASSERT_TRUE(secondDay && stained);
  EXPECT_EQ(lyingThen, 0);
  // A garlic bread takes one bread and one garlic: what the second day used up is what its
  // cooks made, and with the breads already waiting at its start that covers the meals it sold.
  const Int breadUsed = breadThen - Units(u"bread"), garlicUsed = garlicThen - Units(u"garlic");
  const Int mealsSold = mealsSoldYet() - mealsThen;
  std::printf("second day: meals sold %d, bread used %d, garlic used %d; stain at %.2f cleaned after %.2f h; wages %d of %d\n",
              int(mealsSold), int(breadUsed), int(garlicUsed), double(stainHour), double(cleanedAfter), int(Wages() - wagesBefore), int(salaries));
  // At either count one ingredient may be on its way into a dish, taken while the other is not
  // yet: so the two may part by one, and the count of breads made by one. The dish on the stove
  // at the second day's start was made of the first day's ingredients and was not waiting yet.
  EXPECT_NEAR(breadUsed, garlicUsed, 1);
  EXPECT_GE(Max(breadUsed, garlicUsed) + waitingThen + 1, mealsSold);
  // The laborer ends the carry or the sweep he is on, walks to the stain and wipes it within the
  // hour; should it take longer, the timeline names the task's holder and his stack.
  EXPECT_GE(cleanedAfter, 0) << "the stain of the second afternoon was never cleaned" << cleanersThen;
  EXPECT_LE(cleanedAfter, 1.0) << cleanersThen;
  // Wages fall due with each new day and are paid at the hour of hiring: once in the two days.
  // An order still open belongs to a guest still here: one who went closed his own.
  Int strays = 0;
  for (Int i = 0; i < orderList.count(); ++i) strays += !orderList[i].closed && !orderList[i].guest.get();
  EXPECT_EQ(strays, 0) << "open orders of guests who have gone";

  // An idle worker looks at the board again whenever his walk about or his standing ends.
  std::printf("longest idle on duty while a task of his waited (game hours):");
  for (size_t k = 0; k < staff; ++k) {
    std::printf(" %.2f", double(longestIdle[k]));
    EXPECT_LE(longestIdle[k], 1.0) << "worker " << k << " stood idle while a task of his waited: " << idleWhat[k];
  }
  std::printf("\n");

  EXPECT_EQ(Wages() - wagesBefore, salaries);
  for (Int i = 0; i < Workers.count(); ++i)
    for (Int m = 0; m < Workers[i].moods.count(); ++m) EXPECT_NE(Text(Workers[i].moods[m].key), "noSalary");
}
}  // namespace
