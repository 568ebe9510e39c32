#pragma once
// The darts game at a tavern board: the difficulty record, the camera-sway transition, the
// thrown darts and the five states the darts mode drives through its hooks.
#include <memory>
#include <vector>

#include "engine/gui/controls/button.h"
#include "engine/gui/controls/text.h"
#include "engine/math/matrix.h"
#include "game/objects/game_object.h"
#include "game/presentation/knife_game_object.h"

// The camera-sway amplitude moving to a new value over a time (seconds).
struct DartsTween {
  Ko::Flt from = 0, to = 0, current = 0, elapsed = 0, duration = 0;
  void start(Ko::Flt target, Ko::Flt seconds);
  void update(Ko::Flt step);
  Ko::Flt value() const { return current; }
};

// The difficulty: bases from the difficulty, factors from the rounds each side has won.
struct DartsParams {
  Ko::Flt rivalAccuracyBase = 0, rivalRoundsFactor = 0;
  Ko::Flt swayAmplitudeBase = 0, swayAmplitudeFactor = 0;
  Ko::Flt swayFrequencyBase = 0, swayFrequencyFactor = 0;
  Ko::Flt cameraSwayAmplitudeBase = 0, cameraSwayAmplitudeFactor = 0;
  Ko::Flt cameraSwayFrequencyBase = 0, cameraSwayFrequencyFactor = 0;
  Ko::Int difficulty = 1;  // 0 "Easy", 1 "Medium", 2 "Hard"
  Ko::Flt rivalAccuracy = 0;
  Ko::Int round = 0;
  Ko::Flt swayAmplitude = 0, swayFrequency = 0;
  Ko::Flt cameraSwayAmplitude = 0, cameraSwayFrequency = 0;
  Ko::Int playerRounds = 0, rivalRounds = 0;

  void setDifficulty(Ko::Int d);
  void setPlayerRounds(Ko::Int n);
  void setRivalRounds(Ko::Int n);
  void setRound(Ko::Int r);
  // The products, and the camera sway on its way to the new amplitude.
  void recompute();
};

class DartsState {
 public:
  virtual ~DartsState() = default;
  virtual void enter() {}
  virtual void leave() {}
  virtual void update() {}
  virtual void renderPrepare() {}
  virtual void renderBlend() {}
  virtual void renderOutline() {}
  virtual void draw() {}
  virtual void drawGui() {}
  virtual void renderShadow() {}
};

class DartsState_Start : public DartsState {
 public:
  // The choices a game starts with; nothing puts them on screen yet.
  Ko::Int selectedDifficulty = 1;
  Ko::Bool soloSwitch = false;
  void enter() override;
};

// What both throwing sides share.
class DartsState_Game : public DartsState {
 public:
  Ko::Vec2 swayOffset;
  KnifeGameObject *currentDart = nullptr;
  Ko::Int nextState = 0;
  Ko::Flt throwDelay = 0.5f, delayTimer = 0;
  Ko::Bool thrown = false, promptOpen = false, savedCursorVisible = true, firstOfPair = false;
  Ko::Text promptText;
  Ko::Button yes, no;

  virtual void addScore(Ko::Int points) = 0;
  virtual Ko::Bool trigger() = 0;
  virtual void aim(Ko::Vec &origin, Ko::Vec &direction) = 0;
  virtual Ko::Int dartsThrown() = 0;
  virtual void setDartsThrown(Ko::Int n) = 0;
  virtual Ko::Bool canThrow();

  void enter() override;
  void leave() override;
  // Esc and the prompt, the darts' frames, the throw and the end of the turn.
  void update() override;
  void throwDart();
  void openPrompt();
  void closePrompt();
};

class DartsState_GamePlayer : public DartsState_Game {
 public:
  Ko::Flt swayFrequency = 0, swayAmplitude = 0;
  // Versus play alternates the sides.
  DartsState_GamePlayer() { nextState = 2; }
  void addScore(Ko::Int points) override;
  Ko::Bool trigger() override;
  void aim(Ko::Vec &origin, Ko::Vec &direction) override;
  Ko::Int dartsThrown() override;
  void setDartsThrown(Ko::Int n) override;
  void enter() override;
  void leave() override;
  void update() override;
};

class DartsState_GameRival : public DartsState_Game {
 public:
  Ko::Flt thinkTime = 0.5f, thinkCountdown = 0, accuracy = 0;
  DartsState_GameRival() { nextState = 1; }
  void addScore(Ko::Int points) override;
  Ko::Bool trigger() override;
  void aim(Ko::Vec &origin, Ko::Vec &direction) override;
  Ko::Int dartsThrown() override;
  void setDartsThrown(Ko::Int n) override;
  Ko::Bool canThrow() override;
  void enter() override;
  void update() override;
};

class DartsState_RoundSummary : public DartsState {
 public:
  Ko::Text text;
  Ko::Bool lastRound = false, playerStartsNext = false;
  void enter() override;
  void leave() override;
  // A left click scores the round and opens the next, or the final summary after the last;
  // Esc leaves the game.
  void update() override;
};

class DartsState_Summary : public DartsState {
 public:
  Ko::Text text;
  void enter() override;
  // The game played to its end: its result goes to the notifications, at the board.
  void leave() override;
  // A left click or Esc leaves the game.
  void update() override;
};

// A dart thrown in the current game: whose, in which round, whether it hit the board, how far
// from the centre it landed and what it scored.
struct DartsThrow {
  Ko::Bool player = false, board = false;
  Ko::Int round = 0, points = 0;
  Ko::Flt distance = 0;
};

class DartsMinigame {
 public:
  static constexpr Ko::Flt TransitionTime = 0.2f;
  DartsState *current = nullptr;
  DartsState_Start start;
  DartsState_GamePlayer player;
  DartsState_GameRival rival;
  DartsState_RoundSummary roundSummary;
  DartsState_Summary summary;

  DartsParams params;
  DartsTween sway;
  Ko::Int dartsPerRound = 3, rounds = 5;
  Ko::Int playerThrown = 0, rivalThrown = 0;
  Ko::Bool solo = false;
  std::vector<std::unique_ptr<KnifeGameObject>> darts;  // addresses stay while others are added
  std::unique_ptr<GameObject> boardCopy;
  Ko::Flt throwDistance = 2.0f;
  std::vector<DartsThrow> throwsMade;  // since the game started

  DartsState *state(Ko::Int index);
  void setState(Ko::Int index);
  // The scores, the darts, the rounds and the sway noise of a new game.
  void resetForNewGame();
  // The board's centre and its frame facing the thrower.
  Ko::Vec boardCentre() const;
  const Ko::Matrix &throwFrame() const;
  // The camera sway towards the current amplitude, or to rest.
  void cameraSway(Ko::Bool on);
  // Points of a hit that far from the centre.
  static Ko::Int points(Ko::Flt distance);

  // What the darts mode drives. The aim: its amplitude within a limit, its frame and its
  // amplitude now; the sway's amplitude and speed; the sway back to rest.
  void setAim(Ko::Flt amplitude, Ko::Flt limit);
  void updateAim();
  Ko::Flt aimAmplitude() const { return sway.value(); }
  Ko::Flt swayAmplitude() const { return params.cameraSwayAmplitude; }
  Ko::Flt swaySpeed() const { return params.cameraSwayFrequency; }
  void resetSway() { sway = DartsTween(); }
  // The board the game is played on, made at the world board's matrix (collision group 11),
  // with the dart asset kept; and taken out of the world. The thrown darts emptied.
  void createBoard(const Ko::Matrix &at);
  void removeBoard() { boardCopy.reset(); }
  void clearDarts() { darts.clear(); }
  // The game in its first state; the current state's slots. The board and the thrown darts
  // draw themselves in drawPrepare, draw and drawShadow before the state does.
  void begin() { setState(0); }
  void update();
  void leave();
  void drawPrepare();
  void drawBlend();
  void drawOutline();
  void draw();
  void drawGui();
  void drawShadow();
  void hideWindow();  // GUI_Darts
  // Everything the game still holds (the texts of its summaries and prompts, the throws, the
  // boards and darts), at shut-down.
  void release();

 private:
  void drawBoardAndDarts(Ko::Bool shadow);
};
extern DartsMinigame dartsGame;
