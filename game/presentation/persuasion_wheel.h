#pragma once
// The persuasion spin wheel: for each of the candidate's known traits the innkeeper spins a
// wheel of the five skills and stops it; the sector under the marker scores, once per sector.
#include "engine/core/cache.h"
#include "engine/graphics/color.h"
#include "engine/graphics/image.h"
#include "engine/math/vec.h"
#include "game/base/minigame_hooks.h"
#include "game/presentation/persuasion.h"

struct WannabeWorker;

// A wheel state; the mode's GUI draw runs its update, the spin button its next.
class PersuasionMinigameState : public MinigameState {
 public:
  Ko::Flt angle = 0;  // drawn this frame
  Ko::Flt iconAngleOffset = 2.1991148f;  // 0.7 pi: sector 0's icon against the wheel's angle
  Ko::Flt iconRadius = 0.3f;
  Ko::Flt iconSize = 0.16f;
  Ko::Vec2 wheelSize{0.77f, 0.77f};
  Ko::Color iconColor{0, 0, 0, 255};
  Ko::Color iconAddColor{0, 0, 0, 0};

  void update() override { checkDone(); }
  void drawGui() override { update(); }
  void card(Ko::Int /*index*/, Ko::Int /*flag*/) override { next(); }
  virtual void next() {}
  virtual void checkDone() {}
  virtual void drawIcons();
  // Where sector i's icon sits at the wheel's angle.
  Ko::Vec2 iconCentre(Ko::Int i) const;
  // The wheel turned by its angle, then the icons.
  void drawWheel();
};

class PersuasionMinigameState_Ready : public PersuasionMinigameState {
 public:
  void enter() override;
  void update() override;
  void next() override;
};
class PersuasionMinigameState_Spinning : public PersuasionMinigameState {
 public:
  void update() override;
  void next() override;
};
class PersuasionMinigameState_Decelerating : public PersuasionMinigameState {
 public:
  Ko::Flt initialSpeed = 0, currentSpeed = 0;  // radians per frame
  Ko::Flt duration = 0.5f;
  Ko::Dbl startTime = 0;
  void enter() override;
  void update() override;
  void next() override;
  void checkDone() override;
};
class PersuasionMinigameState_Reset : public PersuasionMinigameState {
 public:
  Ko::Flt returnDuration = 0.8f, pause = 0.6f, targetAngle = 3.1415927f;
  Ko::Flt startAngle = 0;
  Ko::Dbl startTime = 0;
  void enter() override;
  void update() override;
  void next() override;
  void checkDone() override;
  // The wheel's angle that far into the return: back to the target along the shorter arc.
  Ko::Flt angleAt(Ko::Dbl elapsed) const;
};
class PersuasionMinigameState_End : public PersuasionMinigameState {
 public:
  Ko::CacheRef<Ko::Image> successImage, failureImage;
  Ko::Flt displayTime = 2.0f;
  Ko::Dbl startTime = 0;
  Ko::Flt elapsed = 0;
  Ko::Bool active = false;
  void enter() override;
  void update() override;
  void next() override;
  void checkDone() override;
};

// A turn made: the trait played, the sector it stopped on and what that scored.
struct WheelTurn {
  Ko::String traitKey, traitName;
  Ko::Int sector = 0, score = 0;
};

// The wheel game's data beside the wheel mode's own.
struct PersuasionWheelGame {
  WannabeWorker *candidate = nullptr;
  PersuasionTarget target;
  Ko::Flt total = 0;
  Ko::Int lastRecorded = 0;  // the sector of the last turn, used from the next one on
  Ko::Memc<WheelTurn> turnsMade;  // since the game started
  Ko::CacheRef<Ko::Image> wheel, sectorIcons[PersuasionSkillCount], usedSector, resultIcons[5];
  PersuasionMinigameState_Ready ready;
  PersuasionMinigameState_Spinning spinning;
  PersuasionMinigameState_Decelerating decelerating;
  PersuasionMinigameState_Reset reset;
  PersuasionMinigameState_End end;

  // A new game for the candidate on its first known trait.
  void start(WannabeWorker &who);
  void loadPictures();
  // The turn's score shown on its face and counted; its sector kept.
  void recordTurn();
  // The next known trait, or the result from the average of the turns.
  void nextTurn();
  void finish();
  // Everything the game holds let go, the shared result's too: the shut-down counts every block
  // still held.
  void release();

  Ko::Int traitCount() const;
  Trait *trait(Ko::Int i) const;  // in key order; null past the last
  // The first trait from i on that is not hidden; the count when none is.
  Ko::Int knownFrom(Ko::Int i) const;
  PersuasionMinigameState *current() const;
  void setState(PersuasionMinigameState &state);
};
extern PersuasionWheelGame persuasionWheel;

// The wheel mode's tick: the interface click at the origin.
void installPersuasionWheelHooks();
// The wheel's window opened and closed (once created); the score of the sector under the marker
// for the trait in play; the band picture over the hub in that square (none out of range).
void openWheelWindow();
void closeWheelWindow();
Ko::Int wheelMeterValue();
void drawWheelBandPicture(Ko::Int picture, const Ko::Rect &square);
