#pragma once
// The persuasion card game: the innkeeper lays cards of the five skills against each of the
// candidate's traits in turn and bets; more than half of the traits won persuades.
#include "game/base/minigame_hooks.h"
#include "game/gui/gui_effects.h"
#include "game/presentation/persuasion.h"

struct WannabeWorker;
class GUI_PersuasionCards;

class PersuasionMinigameCardsState : public MinigameState {
 public:
  void update() override { hook(); }
  virtual void advance() {}
  virtual void hook() {}
  virtual void play(Ko::Int /*skill*/, Ko::Int /*delta*/) {}
  void card(Ko::Int index, Ko::Int flag) override { play(index, flag); }
};

class PersuasionMinigameCardsState_NextTrait : public PersuasionMinigameCardsState {
 public:
  GuiImageTween flight;
  void enter() override;
  void drawGui() override;
  void advance() override;
};
class PersuasionMinigameCardsState_Selecting : public PersuasionMinigameCardsState {
 public:
  void advance() override;
  void play(Ko::Int skill, Ko::Int delta) override;
};
class PersuasionMinigameCardsState_Selected : public PersuasionMinigameCardsState {
 public:
  void enter() override;
  void advance() override;
};
class PersuasionMinigameCardsState_Score : public PersuasionMinigameCardsState {
 public:
  GuiImageTween flight;
  GuiNumberTween count;
  Ko::Flt countDuration = 1.0f;
  Ko::CacheRef<Ko::Image> flyingImage;
  Ko::Int traitIndex = 0;
  GuiFloatingText floats[PersuasionSkillCount];
  Ko::Dbl startTime = 0;
  Ko::Flt floatDuration = 1.2f, floatStagger = 0.25f, floatsStarted = 0, displayTime = 2.5f;
  Ko::Bool won = false;
  // The score's colour as it counts (white), then green when the trait is won, else red.
  Ko::Color scoreColor;
  void enter() override;
  void hook() override;
  void drawGui() override;
  void advance() override;
};
class PersuasionMinigameCardsState_End : public PersuasionMinigameCardsState {
 public:
  GuiObjNoise shake;
  Ko::Dbl startTime = 0;
  Ko::Flt displayTime = 2.0f;
  void enter() override;
  void hook() override;
  void drawGui() override;
};

// A trait bet on: the cards laid on each skill, the target and the score they made.
struct CardsTurn {
  Ko::String traitKey;
  Ko::Bool hidden = false, won = false;
  Ko::Int played[PersuasionSkillCount] = {};
  Ko::Int threshold = 0;
  Ko::Flt score = 0;
};

// The game's data, kept by the cards mode for the program's life.
struct PersuasionCardsGame {
  WannabeWorker *candidate = nullptr;
  PersuasionTarget target;
  Ko::Int traitIndex = 0;
  Ko::Int available[PersuasionSkillCount] = {}, played[PersuasionSkillCount] = {};
  Ko::Int traitsWon = 0;
  PersuasionMinigameCardsState_NextTrait nextTrait;
  PersuasionMinigameCardsState_Selecting selecting;
  PersuasionMinigameCardsState_Selected selected;
  PersuasionMinigameCardsState_Score score;
  PersuasionMinigameCardsState_End end;
  Ko::Memc<CardsTurn> turnsMade;  // since the game started

  // A new game for the candidate; no state runs until the start button.
  void start(WannabeWorker &who);
  void startButton();
  void layCard(Ko::Int skill) { forward(skill, +1); }
  void takeBack(Ko::Int skill) { forward(skill, -1); }
  void bet();
  // The trait counted, then the next trait, or the result when traits or cards run out.
  void afterScore();
  void finish();
  // What the game holds of its last candidate, its traits' texts and pictures, let go before the
  // caches close.
  void release();

  Ko::Int traitCount() const;
  Trait *trait(Ko::Int i) const;  // in key order; null past the last
  Ko::Bool won() const { return target.cardScore(played) >= Ko::Flt(target.threshold); }
  PersuasionMinigameCardsState *current() const;
  void setState(PersuasionMinigameCardsState &state);

 private:
  void forward(Ko::Int skill, Ko::Int delta);
};
extern PersuasionCardsGame persuasionCards;
// The offer window's persuade starts a game.
void installPersuasionCardsHooks();
// The cards mode's leave: the window closed (once created).
void closePersuasionCardsWindow();
