// The minigames in the real game, each in a sandbox game of its own: started from its place as a
// player starts it (the board's and the table's ring entries, the offer window's buttons),
// played to its end by clicks and keys through the window system with the random generator
// seeded, its result read from the game, and the game back in play mode.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/app/window.h"
#include "engine/core/string.h"
#include "engine/graphics/renderer/camera.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/gui.h"
#include "engine/graphics/display.h"
#include "engine/math/random.h"
#include "game/characters/job_market.h"
#include "game/characters/wannabe_worker.h"
#include "game/base/mode.h"
#include "game/base/modes.h"
#include "game/frame/world_modes.h"
#include "game/gui/game_gui.h"
#include "game/gui/game_windows.h"
#include "game/gui/interaction_ring.h"
#include "game/objects/game_object.h"
#include "game/presentation/darts_minigame.h"
#include "game/presentation/dice_game.h"
#include "game/presentation/persuasion.h"
#include "game/presentation/persuasion_cards.h"
#include "game/presentation/persuasion_wheel.h"
#include "support/play_session.h"

namespace {
using namespace Ko;

std::string Text8(const String &s) {
  std::string out;
  for (Int i = 0; i < s.length(); ++i) out += char(s[i] < 128 ? s[i] : '?');
  return out;
}

void Seed() {
  const Byte bytes[16] = {7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5, 2};
  Random.seed(bytes);
}

// A sandbox game in play mode, the generator seeded.
class PlayedGame {
 public:
  Play::Session game;
  bool ready = false;
  PlayedGame() {
    ready = game.started() && game.toMenu() && game.startSandbox();
    Seed();
  }

  // The left button pushed at the point in one frame and released in the next.
  void clickAt(const Vec2 &at) {
    Mouse.setPosition(at);
    game.frames(2);
    PostMouseButtonMessage(0, true);
    game.frame();
    PostMouseButtonMessage(0, false);
    game.frames(2);
  }
  void click(GuiObj &element) { clickAt(element.screenRect().center()); }
  // A button clicked where it shows; one the screen's layout leaves outside the screen (the
  // side menu keeps the places of a wide screen) is pushed as the click would push it.
  void press(Button &button) {
    const Vec2 c = button.screenRect().center();
    if (c.x > -D.half.x && c.x < D.half.x && c.y > -D.half.y && c.y < D.half.y) return click(button);
    button.push();
    game.frames(2);
  }
  void key(Byte k) {
    PostKeyMessage(k, true);
    game.frame();
    PostKeyMessage(k, false);
    game.frame();
  }
  bool mode(Int id, int frames = 120) {
    return game.until([id] { return currentModeId() == id; }, frames);
  }

  // The furniture placed as the scripts place it; the first object of the group then.
  GameObject *place(const char *key, const Char *group) {
    if (!game.steps(std::string("script FurnitureCreate(\"") + key + "\", 1, 0, 1)\n")) return nullptr;
    for (Int i = 0; i < GameObjects.count(); ++i)
      if (GameObjects[i].inGroup(group)) return &GameObjects[i];
    return nullptr;
  }

  // The object's ring opened as a click on it opens it, then its entry of the action clicked.
  bool choose(GameObject &object, Int action) {
    // An object whose look has no body yet cannot be hit by the mouse's ray: the ring opens at
    // the screen's centre as the click would open it there.
    if (object.actor.is()) {
      clickAt(PosToScreen(object.actor.pos()));
    } else {
      Mouse.setPosition(Vec2(0, 0));
      game.frame();
      interactionRing.open(&object, Mouse.position);
      game.frame();
    }
    if (!interactionRing.isOpen) return false;
    for (Int i = 0; i < interactionRing.entries.count(); ++i)
      if (interactionRing.entries[i].action == action) {
        clickAt(interactionRing.entryPos(i));
        return true;
      }
    return false;
  }
};

TEST(MinigamesPlayed, DartsFromTheBoardsEntryThroughFiveRoundsToTheTotalsAndBackToPlay) {
  PlayedGame play;
  ASSERT_TRUE(play.ready);
  GameObject *board = play.place("target1", u"darts");
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(play.choose(*board, 92));
  ASSERT_TRUE(play.mode(6));
  EXPECT_EQ(modeDarts.board.get(), board);
  EXPECT_EQ(board->visible, 0);
  ASSERT_TRUE(dartsGame.boardCopy);
  // The game stands paused around the board and still runs.
  play.game.steps("script GameSpeed(0)\n");

  DartsMinigame &g = dartsGame;
  Int throws = 0, summaries = 0;
  String totals;
  for (int frame = 0; frame < 20000 && currentModeId() == 6; ++frame) {
    DartsState *s = g.current;
    if (s == &g.player && g.player.canThrow()) {
      // Aimed at the board's centre, pushed in the frame the throw reads it.
      Mouse.setPosition(PosToScreen(g.boardCentre()));
      PostMouseButtonMessage(0, true);
      play.game.frame();
      PostMouseButtonMessage(0, false);
      ++throws;
    } else if (s == &g.roundSummary) {
      ++summaries;
      play.clickAt(Vec2(0, 0.5f));
    } else if (s == &g.summary) {
      totals = g.summary.text.text;
      play.clickAt(Vec2(0, 0.5f));
    }
    play.game.frame();
  }
  ASSERT_EQ(currentModeId(), 1);
  EXPECT_EQ(throws, 15);
  EXPECT_EQ(summaries, 5);
  // Five rounds of three darts a side, the player's aimed at the centre.
  ASSERT_EQ(modeDarts.playerScores.count(), 5);
  ASSERT_EQ(modeDarts.rivalScores.count(), 5);
  EXPECT_GT(modeDarts.playerTotal(), 0);
  EXPECT_GT(modeDarts.rivalTotal(), 0);
  EXPECT_EQ(g.params.round, 5);
  EXPECT_EQ(Text8(totals), "Your total: " + std::to_string(modeDarts.playerTotal()) +
                               "\nRival total: " + std::to_string(modeDarts.rivalTotal()));
  // The board of the tavern back, the game's own board and darts gone.
  EXPECT_EQ(board->visible, 1);
  EXPECT_FALSE(g.boardCopy);
  EXPECT_TRUE(g.darts.empty());
  EXPECT_EQ(g.current, nullptr);
}

TEST(MinigamesPlayed, DiceFromTheTablesEntryToTheResultAndBackToPlay) {
  PlayedGame play;
  ASSERT_TRUE(play.ready);
  GameObject *table = play.place("gameTable", u"gameTables");
  ASSERT_NE(table, nullptr);
  play.game.steps("script GameSpeed(0)\n");
  ASSERT_TRUE(play.choose(*table, 93));
  ASSERT_TRUE(play.mode(9));
  DiceGame &d = diceGame;
  // The camera's approach on the real clock, though the game stands.
  ASSERT_TRUE(play.game.until([&] { return d.step == DiceGame::AwaitThrow; }, 600));
  EXPECT_EQ(d.table, table);
  const Int played = d.gamesPlayed;
  play.clickAt(Vec2(0, 0));
  ASSERT_TRUE(play.game.until([&] { return d.step == DiceGame::Result; }, 600));
  for (Int i = 0; i < DiceGame::DicePerThrow; ++i) {
    EXPECT_GE(d.playerFaces[i], 1);
    EXPECT_LE(d.playerFaces[i], 6);
    EXPECT_GE(d.houseFaces[i], 1);
    EXPECT_LE(d.houseFaces[i], 6);
  }
  // The dice lie as they were rolled.
  for (Int i = 0; i < 2 * DiceGame::DicePerThrow; ++i) {
    ASSERT_TRUE(d.thrown[i]) << i;
    const Matrix m = d.thrown[i]->object.matrix();
    EXPECT_EQ(DiceGame::faceShown(m), d.thrown[i]->face) << i;
  }
  EXPECT_EQ(d.playerSum, d.playerFaces[0] + d.playerFaces[1]);
  EXPECT_EQ(d.houseSum, d.houseFaces[0] + d.houseFaces[1]);
  EXPECT_EQ(d.outcome, d.playerSum > d.houseSum ? 1 : d.playerSum < d.houseSum ? -1 : 0);
  EXPECT_EQ(d.gamesPlayed, played + 1);
  play.clickAt(Vec2(0, 0));
  ASSERT_TRUE(play.mode(1));
  EXPECT_FALSE(d.active);
  EXPECT_EQ(d.dice.count(), 0);
}

// Applicants made as the scripts make them; the offer of the first with two traits, one of them
// known, opened through the side menu, the staff list and the hiring window.
WannabeWorker *OpenOffer(PlayedGame &play) {
  for (int i = 0; i < 6; ++i) play.game.steps("script CreateJobSeeker(\"waiter\")\n");
  play.press(guiSideMenu.get<Button>(u"wrks", GO_BUTTON));
  play.press(guiWorkerList.get<Button>(u"hire", GO_BUTTON));
  GUI_WorkerHire &hiring = guiWorkerHire;
  for (Int i = 0; i < hiring.list.visCount; ++i) {
    const WannabeWorker *a = hiring.list.visToData(i);
    Int known = 0;
    for (Int k = 0; a && k < a->traits.count(); ++k) known += a->traits[k].hidden ? 0 : 1;
    if (!a || a->traits.count() < 2 || !known) continue;
    hiring.list.cursor = i;
    hiring.showSelected();
    break;
  }
  WannabeWorker *a = hiring.selected();
  if (!a) return nullptr;
  play.click(hiring.get(u"offer", GO_BUTTON));
  return guiWorkerOffer.applicant() == a ? a : nullptr;
}

struct Terms {
  Int salary, motivation, loyalty, level;
  explicit Terms(const WannabeWorker &a) : salary(a.salary), motivation(a.motivation), loyalty(a.loyalty), level(a.level) {}
};

// The result applied to the candidate: one term changed by the result's change, or none.
void ExpectResultApplied(const WannabeWorker &a, const Terms &before) {
  const PersuasionResult &r = persuasionResult;
  EXPECT_TRUE(a.persuaded);
  const Int now[4] = {a.salary, a.motivation, a.loyalty, a.level};
  const Int was[4] = {before.salary, before.motivation, before.loyalty, before.level};
  for (Int i = 0; i < 4; ++i) {
    if (r.kind != PersuasionResult::Failure && i == r.outcomeIndex) EXPECT_EQ(now[i] - was[i], r.change) << i;
    else EXPECT_EQ(now[i], was[i]) << i;
  }
  // The offer window back on the candidate, its arrow at the changed term.
  GUI_WorkerOffer &w = guiWorkerOffer;
  EXPECT_TRUE(w.get(u"", GO_WINDOW).visible);
  EXPECT_EQ(w.applicant(), &a);
  for (Int i = 0; i < 4; ++i) {
    String name(u"arrow");
    name += i;
    const Bool marked = w.get<GuiImage>(name(), GO_IMAGE).image.is();
    EXPECT_EQ(marked, r.kind != PersuasionResult::Failure && i == r.outcomeIndex) << i;
  }
}

TEST(MinigamesPlayed, TheCardGameFromTheOfferWindowToItsResultOnTheCandidate) {
  PlayedGame play;
  ASSERT_TRUE(play.ready);
  WannabeWorker *a = OpenOffer(play);
  ASSERT_NE(a, nullptr);
  ASSERT_GT(a->traits.count(), 0);
  const Terms before(*a);
  play.click(guiWorkerOffer.get(u"btn_persuade", GO_BUTTON));
  ASSERT_TRUE(play.mode(8));
  PersuasionCardsGame &g = persuasionCards;
  EXPECT_EQ(g.candidate, a);
  GUI_PersuasionCards &w = guiPersuasionCards;
  play.click(w.get(u"btn_start", GO_BUTTON));
  // Each trait gets one card of every skill that has one left, then the bet.
  for (int frame = 0; frame < 20000 && currentModeId() == 8; ++frame) {
    if (g.current() == &g.selecting) {
      Bool laid = false;
      for (Int i = 0; i < PersuasionSkillCount && !laid; ++i)
        if (g.available[i] > 0 && g.played[i] == 0) {
          play.click(*w.skillButtons[i]);
          laid = true;
        }
      if (!laid) play.click(w.get(u"btn_bet", GO_BUTTON));
    }
    play.game.frame();
  }
  ASSERT_EQ(currentModeId(), 1);
  EXPECT_EQ(modeCards.current, nullptr);
  ExpectResultApplied(*a, before);
}

TEST(MinigamesPlayed, TheWheelFromTheOfferWindowToItsResultOnTheCandidate) {
  PlayedGame play;
  ASSERT_TRUE(play.ready);
  WannabeWorker *a = OpenOffer(play);
  ASSERT_NE(a, nullptr);
  const Terms before(*a);
  play.click(guiWorkerOffer.get(u"btn_wheel", GO_BUTTON));
  ASSERT_TRUE(play.mode(7));
  EXPECT_EQ(persuasionWheel.candidate, a);
  GuiObj &spin = guiPersuasionWheel.get(u"spin_btn", GO_BUTTON);
  Int spins = 0;
  for (int frame = 0; frame < 20000 && currentModeId() == 7; ++frame) {
    PersuasionMinigameState *s = persuasionWheel.current();
    if (s == &persuasionWheel.ready && spin.visible) {
      play.click(spin);
      ++spins;
    } else if (s == &persuasionWheel.spinning) {
      play.game.frames(20);
      play.click(spin);
    }
    play.game.frame();
  }
  ASSERT_EQ(currentModeId(), 1);
  Int known = 0;
  for (Int i = 0; i < a->traits.count(); ++i) known += a->traits[i].hidden ? 0 : 1;
  EXPECT_EQ(modeWheel.spins, known);
  EXPECT_EQ(spins, known ? known : 1);
  ExpectResultApplied(*a, before);
}
}  // namespace
